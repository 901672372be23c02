/*
 * Builds the text blocks of the day's import log and appends them to its file. Each Write function
 * builds its block with the matching builder and passes it to AppendBlock, which appends the
 * lines, newline-joined, to the file. The builders need no file, so a block's lines can be checked
 * on their own; the pipeline writes failures with WriteXMLImportError, left-out values with
 * WriteImportLeftOutEntry and the import's notes with WriteImportNoteEntry.
 */
#include "ImportErrorLog.h"

#include "Records.h"

#include <QDir>
#include <QFile>

QString ImportErrorLogPath(const QString &folder, const QDate &day)
{
    // The folder is joined without a separator, so it must already end with '/'; the name is the
    // day's eight digits (year, month, day) and ".log".
    return folder + day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log");
}

QStringList ImportErrorBlock(const QString &startTime, int lapCount, const QString &notes, const QString &reason)
{
    // The block ends with a line of 52 stars and an empty line, so blocks in the file are
    // separated by a blank line.
    return {
        QStringLiteral("******************** EVENT DATA ********************"),
        QStringLiteral("The following event data was unable to be imported."),
        QStringLiteral("Please check the data for accuracy and try again."),
        QString(),
        QStringLiteral("Event Start Time:") + gblTab + startTime,
        QStringLiteral("Number of Laps:") + gblTab + gblTab + QString::number(lapCount),
        QStringLiteral("Event Notes:") + gblTab + gblTab + notes,
        QStringLiteral("Reason:") + gblTab + gblTab + reason,
        QString(52, QLatin1Char('*')),
        QString(),
    };
}

namespace {
// Appends the lines of one block to the day's log; false when they could not
// all be written.
bool AppendBlock(const QString &logPath, const QStringList &block)
{
    QFile file(logPath);
    // Append keeps the blocks already written that day; Text lets the platform write its own line
    // ends for '\n'.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return false;
    // The block's last element is empty, so joining ends with the star line's '\n'; the added '\n'
    // ends the empty line itself.
    const QByteArray text = block.join(QLatin1Char('\n')).toUtf8() + '\n';
    // A partial write counts as failure, even though part of the block may be in the file.
    if (file.write(text) != text.size())
        return false;
    return file.flush();
}
} // namespace

bool WriteXMLImportError(const QString &logPath, const QString &startTime, int lapCount, const QString &notes,
                         const QString &reason)
{
    return AppendBlock(logPath, ImportErrorBlock(startTime, lapCount, notes, reason));
}

QStringList ImportLeftOutBlock(const QString &startTime, const QStringList &leftOut)
{
    QStringList lines{
        QStringLiteral("******************** EVENT DATA ********************"),
        QStringLiteral("The following values of an imported event were left out."),
        QStringLiteral("The event was imported without them."),
        QString(),
        QStringLiteral("Event Start Time:") + gblTab + startTime,
    };
    for (const QString &value : leftOut)
        lines << gblTab + value;
    lines << QString(52, QLatin1Char('*')) << QString();
    return lines;
}

bool WriteImportLeftOutEntry(const QString &logPath, const QString &startTime, const QStringList &leftOut)
{
    return AppendBlock(logPath, ImportLeftOutBlock(startTime, leftOut));
}

QStringList ImportNoteBlock(const QStringList &notes)
{
    QStringList lines{
        QStringLiteral("******************* IMPORT NOTES *******************"),
        QStringLiteral("The import created the following, which its file did not name."),
        QString(),
    };
    for (const QString &note : notes)
        lines << gblTab + note;
    lines << QString(52, QLatin1Char('*')) << QString();
    return lines;
}

bool WriteImportNoteEntry(const QString &logPath, const QStringList &notes)
{
    return AppendBlock(logPath, ImportNoteBlock(notes));
}

QString ImportErrorLogMessage(const QString &logPath)
{
    return QStringLiteral("An error has occurred processing the data.  Please check the log file located at:")
           + gblLineBreak + gblLineBreak + QDir::toNativeSeparators(logPath);
}
