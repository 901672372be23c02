#pragma once
// Comma-separated files (".CSV": one event a line, eight fields, no header)
// and Cool Running logs (".CGI": a header line, then one run a line of
// seventeen tab-separated fields). Both carry local dates and times.

#include "Importer.h"

#include <QDate>
#include <QString>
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

class TCsvImporter final : public TImporter {
public:
    void Import(const QString &path, TImportPipeline &pipeline) override;
};

class TCoolRunningImporter final : public TImporter {
public:
    void Import(const QString &path, TImportPipeline &pipeline) override;
};

// The lines of a text file, decoded (UTF-8, else Latin-1); throws TImportError
// when the file cannot be read.
QStringList ReadImportLines(const QString &path);
