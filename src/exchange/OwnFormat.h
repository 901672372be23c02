#pragma once
// The program's own event file ("HalvoraEvents"): how an athlete moves a
// training log to another computer. The writer streams the events into the
// file one at a time; the importer reads it back with a pull parser and hands
// each event to the import pipeline as soon as it is read, so that neither
// holds the whole log in memory.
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
#include <memory>
#include <vector>

class QIODevice;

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

// True when the file is XML whose document element is "HalvoraEvents".
bool IsOwnFormatFile(const QString &path);

class TOwnFormatImporter final : public TImporter {
public:
    void Import(const QString &path, TImportPipeline &pipeline) override;
};

// The message for a file that is not one of the program's own.
QString InvalidOwnFormatMessage();

// One element of the file as the reader hands it over: its text and its child
// elements, kept to the depth the format has (deeper elements are skipped).
struct TOwnFormatNode {
    QString name;
    QString text;
    std::vector<TOwnFormatNode> children;
    // The first child of that name; null when there is none.
    const TOwnFormatNode *Child(QLatin1String childName) const;
    // The text of the first child of that name; empty when there is none.
    QString Value(QLatin1String childName) const;
};

// Pulls the courses, event types and events out of a file one at a time.
// The device is read twice: Check() walks it whole first, so that a file
// that is not well-formed, or that declares a document type (and with it
// entities), is refused before anything of it is stored.
class TOwnFormatReader {
public:
    enum TItem { Course, EventType, Event, End };

    // fileName names the file in messages. The device must be open and seekable.
    TOwnFormatReader(QIODevice &device, const QString &fileName);
    ~TOwnFormatReader();
    TOwnFormatReader(const TOwnFormatReader &) = delete;
    TOwnFormatReader &operator=(const TOwnFormatReader &) = delete;

    // Walks the whole file; throws TImportError with the message for the
    // user (InvalidOwnFormatMessage for a file that is not the program's own).
    // The number of events in the file.
    int Check();
    // The next item, filled into node ("Course", "EventType" or "EventInfo"
    // with its children); End after the last. Call Check() first.
    TItem Next(TOwnFormatNode &node);

private:
    struct TPrivate;
    std::unique_ptr<TPrivate> d;
};
