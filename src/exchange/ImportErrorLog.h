#pragma once
// The day's import error log: events that could not be imported are appended
// to "YYYYMMDD.log" in the program folder, one block each.

#include <QDate>
#include <QString>
#include <QStringList>

// The log of a day in a folder (the folder ends with '/').
QString ImportErrorLogPath(const QString &folder, const QDate &day);
// The lines of one block, with why the event failed.
QStringList ImportErrorBlock(const QString &startTime, int lapCount, const QString &notes, const QString &reason);
// Appends the block of one event that could not be imported, from whichever
// importer it came (the Training Center files' failures too); false when the
// file could not be written. The import dialog sends the user to the log once,
// when the import ends.
bool WriteXMLImportError(const QString &logPath, const QString &startTime, int lapCount, const QString &notes,
                         const QString &reason);
// The block of an event that was stored without some of its values, one line
// for each value left out; appends it like WriteXMLImportError.
QStringList ImportLeftOutBlock(const QString &startTime, const QStringList &leftOut);
bool WriteImportLeftOutEntry(const QString &logPath, const QString &startTime, const QStringList &leftOut);
// The block of what an import made that its file did not name, one line
// each; appends it like WriteXMLImportError.
QStringList ImportNoteBlock(const QStringList &notes);
bool WriteImportNoteEntry(const QString &logPath, const QStringList &notes);
// The message that sends the user to the log.
QString ImportErrorLogMessage(const QString &logPath);
