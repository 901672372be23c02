#pragma once
// The files the program itself lives on: the data file and its journals, the
// settings file, the error log and whatever else it holds open. Nothing the
// user names as a place to write (an export, a PDF) may be one of them, or a
// link to one: writing there would wipe the training log or the settings.

#include <QString>
#include <QStringList>

#include <stdexcept>

class TProgramFileError : public std::runtime_error {
public:
    explicit TProgramFileError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

struct TProgramFile {
    QString path;   // where the program keeps it, links resolved
    QString role;   // "data file", "settings file", ...
};

// The program's own files, each with links resolved (a file that does not
// exist yet, such as a journal, by its folder and name).
QList<TProgramFile> ProgramFiles();

// Where a path leads once links are resolved: the file itself when it
// exists, else its resolved folder and its name.
QString ResolvedFilePath(const QString &path);

// Empty when the program may write to target; else the message that names
// the program file it would overwrite.
QString ProgramFileRefusal(const QString &target);
// Throws TProgramFileError with that message.
void RefuseProgramFile(const QString &target);
