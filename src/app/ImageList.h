#pragma once
// The main window's image list: one icon per index of the IMG_* constants,
// drawn once so the program ships no icon files of its own.

#include <QIcon>

QIcon MainImage(int index);
