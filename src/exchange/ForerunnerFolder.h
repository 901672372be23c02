#pragma once
// The Forerunner logbook folder: the device maker's logbook program keeps one
// ".bin" file per logbook there. Only files of at least 2048 bytes hold runs.

#include <QString>
#include <QStringList>

// The logbook names (file names without ".bin") of the folder, in name order.
QStringList ListForerunnerFiles(const QString &folder);
// True when the folder holds a logbook file that the list offers.
bool HasForerunnerFiles(const QString &folder);
// The file of a listed name: the folder, a separator, the name and ".bin".
// Empty when the name would leave the folder.
QString ForerunnerFilePath(const QString &folder, const QString &name);
