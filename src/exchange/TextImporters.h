#pragma once
// Comma-separated files (".CSV": one event a line, eight fields, no header)
// and Cool Running logs (".CGI": a header line, then one run a line of
// seventeen tab-separated fields). Both carry local dates and times.

#include "Importer.h"

#include <QDate>
#include <QIODevice>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QTime>

// The eight fields of a comma-separated line. Not RFC 4180: a field that
// begins with a double quote runs to the next double quote, commas included,
// and the comma after it is skipped; any other field runs to the next comma.
// Values are trimmed, and a value that still begins with a quote loses it.
// Missing fields are empty; text after the eighth field is ignored.
QStringList GetLineValue(const QString &line);
// The seventeen fields of a Cool Running line: the first sixteen up to the
// next tab each, trimmed; the seventeenth is the rest of the line, untrimmed.
QStringList GetCoolRunningLineValue(const QString &line);
// The lookup id of a distance unit word ("MILE", "YD", "KM", "MTR", upper
// case); -1 for any other text.
int GetScaleID(const QString &unitText);
// Dates "MM/DD/YYYY" (one-digit month and day allowed) and times of day
// "h:mm", "h:mm:ss" with an optional AM/PM; invalid when they are not.
QDate ReadImportDate(const QString &text);
QTime ReadImportTime(const QString &text);
// A duration brought to "00:00:00.00"; empty when it is not a duration.
QString ReadImportDuration(const QString &text);

// The importers of the two formats (see Importer.h).
void ImportCSVFile(const QString &path, TImportPipeline &pipeline);
void ImportCoolRunningFile(const QString &path, TImportPipeline &pipeline);

// The lines of a text file, one at a time, so that a file of any size is read
// in little memory. The text is UTF-16 (little or big endian) or UTF-8 when
// the file starts with that byte-order mark; without one it is UTF-8 when the
// whole file is valid UTF-8, else Latin-1 (older files were written in an
// 8-bit code page). Lines end with CR LF, LF or CR.
//
// A line longer than the bound is over-long: Next gives its first characters
// (up to the bound) and passes over the rest, so the line can fail alone and
// the lines after it are read.
class TImportLineReader {
public:
    static constexpr qsizetype kMaxLineLength = 64 * 1024;   // characters

    // The device must be open for reading and allow seeking.
    explicit TImportLineReader(QIODevice &device, qsizetype maxLineLength = kMaxLineLength);

    // The next line without its line end; false after the last one.
    bool Next(QString &line, bool &overLong);
    // How far the reading has got, and the whole size (both in bytes).
    qint64 Position() const { return m_device.pos(); }
    qint64 Size() const { return m_device.size(); }

private:
    bool Fill();

    QIODevice &m_device;
    qsizetype m_max;
    QStringDecoder m_decoder;
    QString m_pending;        // decoded text; from m_start on not yet handed out
    qsizetype m_start = 0;
    bool m_atEnd = false;
    bool m_skipLineFeed = false;   // the last line ended with CR: a LF next is part of it
};
