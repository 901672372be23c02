#pragma once
// The program's own event file ("HalvoraEvents"): how an athlete moves a
// training log to another computer. The writer builds the document from event
// records; the importer reads it back through the binding impOrvanta and the
// import pipeline.
//
// Dates and times are day numbers: days since 30 December 1899, the fraction
// the time of day. Distances and lengths are metres. Numbers are written with
// '.' and read with '.' or ','.

#include "Importer.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>

#include <functional>
#include <vector>

// ---- day numbers
double DateToDayNumber(const QDate &date);
double TimeToDayFraction(const QTime &time);
// The day of a day number (its whole part); invalid for values out of range.
QDate DayNumberToDate(double value);
// The time of day of a day number's fraction, rounded to the nearest second.
QTime DayFractionToTime(double value);

// ---- writing
// Which events of a list go into the file. Every date kind includes its bounds.
struct TExportFilter {
    enum TKind { AllEvents, LoggedOnly, PlannedOnly };
    TKind kind = AllEvents;
    int dateKind = SEARCH_ALL_DATES;
    QDate start;
    QDate end;
    int eventClass = -1;        // -1 = every class
    int eventTypeId = -1;       // -1 = every type (only with a class)
    bool Passes(const TEventInfoStructure &record) const;
};

// The document of the events, in the order given; count = events written.
// The records must have their laps, gear and weather loaded.
QByteArray BuildOwnFormatDocument(const std::vector<TEventInfoStructure> &events, const QString &userName,
                                  const QString &appVersion);

// Writes the bytes to the file: the old file is replaced only once the new one
// is completely written. Throws std::runtime_error with the reason.
void SaveExportFile(const QString &path, const QByteArray &bytes);

// ---- reading
// True when the file is XML whose document element is "HalvoraEvents".
bool IsOwnFormatFile(const QString &path);

class TOwnFormatImporter final : public TImporter {
public:
    void Import(const QString &path, TImportPipeline &pipeline) override;
};

// The message for a file that is not one of the program's own.
QString InvalidOwnFormatMessage();
