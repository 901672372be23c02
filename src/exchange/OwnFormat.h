#pragma once
// The program's own event file ("HalvoraEvents"): how an athlete moves a
// training log to another computer. The writer streams the events into the
// file one at a time; the importer reads it back through the file's binding,
// one top-level element at a time, and hands each event to the import
// pipeline as soon as it is read, so that neither holds the whole log in
// memory.
//
// Dates and times are day numbers: days since 30 December 1899, the fraction
// the time of day. Distances and lengths are metres. Numbers are written with
// '.' and read with '.' or ','.

#include "Importer.h"

#include <QByteArray>
#include <QDate>
#include <QFileDevice>
#include <QString>
#include <QTime>

#include <functional>

class QIODevice;

// ---- day numbers
double DateToDayNumber(const QDate &date);
double TimeToDayFraction(const QTime &time);
// The day of a day number (its whole part); invalid for values out of range.
QDate DayNumberToDate(double value);
// The time of day of a day number's fraction, rounded to the nearest second.
QTime DayFractionToTime(double value);

// ---- writing
// Which events of a list go into the file. The dates are those of an import
// (TImportFilter): every date kind includes its bounds, so "Before Date" and
// "After Date" keep the picked day.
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

// Takes the events of an export one at a time, in file order. The records
// must have their laps, gear and weather loaded.
using TExportSink = std::function<void(const TEventInfoStructure &)>;
// Hands every event of an export to the sink. The writer walks it twice: once
// for the event types and courses that the file lists before the events, once
// to write the events; both walks must give the same events.
using TExportFeed = std::function<void(const TExportSink &)>;

// Writes the document to an open device as the events come; the number of
// events written. Throws std::runtime_error naming fileName when the device
// fails (ExportWriteFailureMessage).
int WriteOwnFormat(QIODevice &device, const QString &fileName, const TExportFeed &feed, const QString &userName,
                   const QString &appVersion);
// Writes the file through a save file: an old file is replaced only once the
// new one is complete, and is left as it was on any failure; the program's own
// files are refused, by whatever path they are named. The number of events
// written; throws std::runtime_error with the reason.
int ExportOwnFormatFile(const QString &path, const TExportFeed &feed, const QString &userName,
                        const QString &appVersion);
// What the user reads when the file could not be written: what happened and
// what to do, naming the file.
QString ExportWriteFailureMessage(const QString &path, QFileDevice::FileError error, const QString &reason);

// True for a character that XML 1.0 can hold.
bool IsXmlChar(char32_t c);
// The text with the characters that XML 1.0 cannot hold left out (controls
// other than tab, line feed and carriage return, U+FFFE, U+FFFF and halves of
// surrogate pairs); everything else is kept.
QString XmlSafeText(const QString &text);

// ---- reading
// The most attributes one element of a file may carry. The format itself
// writes none; a file with an element of more is refused whole before it is
// parsed, since checking an element's attributes for duplicates takes time
// with the square of their number.
inline constexpr int kMaxOwnFormatAttributes = 64;
// The most elements the import keeps of one "EventInfo", itself included. It
// keeps only what it reads: some twenty values, "LapInfo" with up to
// kEventMaxLaps laps of six, the weather, eleven vitals and the names of the
// gear; anything else of the event, and the laps past its "LapCount", are read
// past without being kept. The bound leaves room for every value of an event
// of the most laps and thousands of pieces of gear; an event that keeps more
// is refused as soon as it passes the bound, while it is read, so that one
// event of a file never takes more memory than the largest the program can
// store.
inline constexpr int kMaxOwnFormatEventElements = 20000;

// True when the file is XML whose document element is "HalvoraEvents".
bool IsOwnFormatFile(const QString &path);

// The importer (see Importer.h): reads the file through its binding
// (OwnFormatReader.h) into the import pipeline.
void ImportHalvoraEvents(const QString &path, TImportPipeline &pipeline);

// The message for a file that is not one of the program's own.
QString InvalidOwnFormatMessage();

// ---- the weight's unit
// The element that carries a weight's unit beside "Weight" in "VitalInfo";
// the binding's getters pass over it. A file without it holds its weights in
// the importing user's units of today.
inline constexpr const char *kOwnFormatWeightUnitElement = "WeightUnit";
// Its text for a measurement system (MEASURE_IMPERIAL "lb", MEASURE_METRIC
// "kg"), and the system of a text (any letter case; -1 for any other text).
QString OwnFormatWeightUnit(int measurementScale);
int OwnFormatWeightMeasurement(const QString &unit);
