#pragma once
// The main window's image list: one icon per index of the IMG_* constants (and
// the few unnamed command images), drawn from our own SVG set in the resources.
// A disabled index shows its enabled picture greyed.

#include <QIcon>
#include <QImage>
#include <QString>
#include <QVector>

QIcon MainImage(int index);

// The resource path of the picture an index shows (for a disabled index, the
// path of its enabled picture); empty when the index has no picture.
QString MainImagePath(int index);

// True for the indexes that show a greyed picture.
bool IsDisabledImage(int index);

// Every index that has a picture, in ascending order.
QVector<int> MainImageIndexes();

// The picture of one index rendered at size x size pixels, greyed when the
// index is a disabled one; a null image when the index has none.
QImage RenderMainImage(int index, int size);
