#pragma once
// The vocabulary of the import pipeline: the neutral event record that every
// importer hands over, the date filter, the defaults chosen in the import
// dialog and the result of one import. Nothing here knows about widgets.

#include "EventFields.h"
#include "Records.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

// A failure that ends the import of a whole file (it cannot be opened, it is
// not of the expected kind). The message is shown to the user once.
class TImportError : public std::runtime_error {
public:
    explicit TImportError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The date filter of an import and of the export, on whole days. Every kind
// includes its bounds: "Before Date" and "After Date" keep the picked day, as
// the dialogs' hints tell the user and as the main window's searches of the
// same kinds do; "Between Dates" keeps both of its days.
struct TImportFilter {
    int ImportDateKind = SEARCH_ALL_DATES;   // SEARCH_* of Records.h
    QDate start;
    QDate end;
    bool Passes(const QDate &day) const;
};

// The defaults the user chose in the import dialog.
struct TImportDefaults {
    int eventTypeId = -1;      // the default event type
    int eventClass = -1;       // that event type's class
    int courseId = -1;         // the default course
    int importClass = -1;      // the dialog's class choice; -1 = no class filter
    // Event types of the legs of a multisport event (-1 = none chosen).
    int msRunTypeId = -1;
    int msBikeTypeId = -1;
    int msOtherTypeId = -1;
};

// The values of an imported event that a file may hold in a form the
// importer cannot read. What such a value does is decided by its field, in
// one place (ImportFieldFailsEvent in ImportPipeline.h).
enum class TImportField {
    // Values without which the event cannot be placed or measured: an
    // unreadable one fails the event.
    Date,
    StartTime,
    Distance,
    Duration,
    Status,
    EventClass,
    LapCount,
    LapDuration,
    LapDistance,
    // Values the event can do without: an unreadable one is left out (the
    // event keeps what the importer set, its "none" or default) and the day's
    // import log names it.
    DistanceOrZero,   // the program's own files read a distance that is no number as 0
    Calories,
    LapCalories,
    Temperature,
    Vital,            // one of the vitals described in EventFields.h, named by TImportValue::vital
    LapHeartRate,
    TrackHeartRate,
    Transition,
    WeatherValue,
};

// A value handed to the pipeline: its text, and, when the importer already
// found that it cannot be read, why.
struct TImportValue {
    TImportField field = TImportField::Calories;
    QString text;
    QString why;   // empty: the pipeline reads the text by its field
    const TVitalField *vital = nullptr;   // the vital, for TImportField::Vital
};

// The vitals of an imported event before anything is read: each one none.
inline TVitalStatsStructure NoImportedVitals()
{
    TVitalStatsStructure v;
    for (const TVitalField &f : kVitalFields) {
        if (f.whole)
            v.*f.whole = f.kind == TVitalKind::WeightUnit ? 0 : -1;
        else if (f.kind == TVitalKind::Number)
            v.*f.text = QStringLiteral("-1");
        else if (f.kind == TVitalKind::ZoneTime)
            v.*f.text = QStringLiteral("00:00:00.00");
    }
    return v;
}

// One event as an importer read it, before the pipeline filters, checks and
// stores it. Texts "-1" and integers -1 mean "none", as in the stored record.
struct TImportedEvent {
    // Local start. When utcStamp or utcStart is given, the pipeline replaces
    // date and startTime with the local day and time of the chosen zone.
    QDate date;
    QTime startTime;
    // A device time stamp in UTC, "yyyy-mm-ddThh:mm:ss..." (characters 1-10
    // the date, 12-19 the time; the rest is ignored).
    QString utcStamp;
    QDateTime utcStart;        // the same as a moment (invalid = not given)

    QString elapsed = QStringLiteral("00:00:00.00");   // "00:00:00.00"
    QString distance;          // user's unit, text from ImportDistanceText
    QString notes;
    QString title;             // stored as given (empty for most formats)
    float calories = 0;
    int eventTypeId = -1;
    int eventClass = -1;
    int courseId = -1;
    std::vector<TEventLapStructure> laps;   // empty = no laps

    // The vitals, each none (-1, "-1") until read. The weight's unit is the
    // lookup id of the measurement system it is in (SCALE_TYPE_IMP or
    // SCALE_TYPE_MET); 0 = the user's units of today, as a number a file
    // holds without a unit is read.
    TVitalStatsStructure vitals = NoImportedVitals();

    // A temperature in the user's scale ("-1" = none), or, for the program's
    // own files, the weather measurements as read (these win when not empty).
    QString temperature = QStringLiteral("-1");
    std::vector<TWeatherInfoStructure> weather;
    int wxId = -1;             // weather condition
    // Gear by name ("-1" = none), or gear records as read.
    QString gearName = QStringLiteral("-1");
    std::vector<TGearInfoStructure> gear;

    // The program's own files: planned only for a future day, or for classes
    // below Other without a valid distance or time.
    bool ownFormat = false;

    // Values handed over as text (the pipeline reads them into the fields
    // above, where a readable text replaces what the importer set), and values
    // the importer could not read. See Hand and Unreadable.
    std::vector<TImportValue> values;
    // Hands over a value's text; an empty text is absent and changes nothing.
    // Fields read from text: Calories, Temperature, and each vital but the notes.
    void Hand(TImportField field, const QString &text) { values.push_back({field, text, QString()}); }
    void Hand(const TVitalField &vital, const QString &text)
    {
        values.push_back({TImportField::Vital, text, QString(), &vital});
    }
    // A value of the field that the importer could not read, and why.
    void Unreadable(TImportField field, const QString &text, const QString &why)
    {
        values.push_back({field, text, why});
    }

    // What else the import log names for a stored event, one line each
    // ("Event type \"Tempo\" (...)"), with the values left out.
    QStringList leftOut;

    // What the import error log shows when this event fails.
    QString logStartText;      // empty = the stamp, else the local date and time
};

// What a file holds, for an importer whose class choice decides which of its
// events it reads (the Training Center files): each kind of event in it, a
// sport's activities or the multisport sessions, with how many there are and
// the class that reads them.
struct TClassContents {
    struct TKind {
        QString sport;                   // as the file names it ("Running"); empty for multisport sessions
        int readBy = EVENT_CLASS_NONE;   // the class that reads them (EVENT_CLASS_MULTISPORT: the
                                         // sessions); EVENT_CLASS_NONE: no class does
        int count = 0;
        // The sports that no class reads make one kind, however many there
        // are; it names its sport only while there is one.
        bool severalSports = false;
    };
    bool byClass = false;                // the import read by class
    int chosenClass = EVENT_CLASS_NONE;  // the class it read with
    std::vector<TKind> kinds;            // in the order the file holds them first

    // Counts one more event of the kind.
    void Add(const QString &sport, int readBy)
    {
        for (TKind &kind : kinds)
            if (kind.readBy == readBy && (kind.sport == sport || readBy == EVENT_CLASS_NONE)) {
                ++kind.count;
                kind.severalSports = kind.severalSports || kind.sport != sport;
                return;
            }
        kinds.push_back({sport, readBy, 1, false});
    }
    // How many events of the file a class reads.
    int ReadBy(int eventClass) const
    {
        int n = 0;
        for (const TKind &kind : kinds)
            if (kind.readBy == eventClass)
                n += kind.count;
        return n;
    }
};

// What one import did.
struct TImportResult {
    std::vector<TEventInfoStructure> imported;   // stored events, in storing order
    int plannedCount = 0;       // how many of them came in as planned
    int filteredCount = 0;      // left out by the date filter
    int duplicateCount = 0;     // left out as duplicates
    int failedCount = 0;        // events that could not be read or stored
    // The day's import error log, and whether every failed event reached it.
    QString errorLogPath;
    bool errorLogWritten = false;
    QStringList unloggedFailures;   // failures that could not be written to the log
    QString fileError;          // a failure that ended the import of the file
    QStringList information;    // notes for the user at the end (missing start times...)
    bool cancelled = false;
    // What the file holds by class, when the import read by class.
    TClassContents contents;
};
