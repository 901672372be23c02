#pragma once
// The import pipeline: every importer hands each event it reads to one
// TImportPipeline, which
//   1. turns a device time in UTC into the local day and time of the chosen zone,
//   2. applies the date filter,
//   3. looks for an equal stored event and asks the user what to do with it
//      (the answers "Yes to All" and "No to All" hold for the rest of the import),
//   4. builds the event record, decides planned or logged, and stores it with
//      its laps, vitals, weather and gear in one transaction,
//   5. counts it, and keeps the stored record for the main window.
// An event that cannot be read or stored is written to the day's import error
// log ("YYYYMMDD.log" in the program folder) and the import goes on.
//
// How an importer uses it (see Importer.h):
//     for each event in the file:
//         if (!pipeline.ImportEvent(day)) continue;      // optional early skip
//         TImportedEvent e; ... fill it ...
//         pipeline.Submit(std::move(e));
//     an event that cannot be read: pipeline.EventFailed(startText, laps, notes, reason)
//     now and then: if (!pipeline.Progress(done, total)) break;

#include "ImportContext.h"
#include "ImportTypes.h"

#include <QDate>
#include <QString>
#include <QTime>

class TImportPipeline {
public:
    enum TOutcome { Stored, Filtered, Duplicate, Failed };

    explicit TImportPipeline(const TImportContext &context);

    const TImportContext &Context() const { return m_context; }
    // The moment the import started; every decision of the import uses it.
    const QDateTime &Now() const { return m_now; }

    // The date filter on a whole day.
    bool ImportEvent(const QDate &day) const;

    // A device stamp in UTC ("yyyy-mm-ddThh:mm:ss", fractions and zone letters
    // after the seconds ignored) as the local day and time of the chosen zone;
    // false, leaving day and time alone, when the stamp cannot be read.
    bool ParseLapDateTime(const QString &utcStamp, QDate &day, QTime &time) const;
    QDateTime ToLocal(const QDateTime &utc) const;

    // The event type chosen for a multisport leg by its upper-case sport name:
    // "RUNNING", "BIKING" or "OTHER"; -1 for any other name.
    int GetDefaultEventTypeID(const QString &sport) const;

    // True when the event is to be stored: no equal event exists, or the user
    // chose to import it anyway. The distance and elapsed texts must be those
    // that will be stored.
    bool CheckDuplicateEventExists(const QString &elapsed, const QString &distance, const QDate &date,
                                   const QTime &startTime, bool ownFormat = false, int eventClass = -1);

    // Runs the whole pipeline for one event.
    TOutcome Submit(TImportedEvent event);

    // An event that could not be read: logged to the day's import error log
    // and counted as failed.
    void EventFailed(const QString &startText, int lapCount, const QString &notes, const QString &reason);

    // Progress of the importer; false when the user asked to stop or the
    // import was stopped (see Stopped).
    bool Progress(qint64 done, qint64 total);
    bool Cancelled() const { return m_result.cancelled || m_stopped; }
    // True once the import's user turned out not to exist any more: the
    // import ends, and every later event is passed over without a word (the
    // result's fileError says it once).
    bool Stopped() const { return m_stopped; }

    // A note for the user, shown once when the import ends.
    void Information(const QString &text) { m_result.information << text; }
    // What the file holds by class, from an importer that reads by class.
    void FileContents(TClassContents contents) { m_result.contents = std::move(contents); }

    const TImportResult &Result() const { return m_result; }
    TImportResult TakeResult() { return std::move(m_result); }

private:
    TImportContext m_context;
    TImportResult m_result;
    int DuplicateAnswer = -1;     // the duplicate question's remembered answer: -1 ask, 0 no to all, 1 yes to all
    bool m_stopped = false;
    QDateTime m_now;              // the moment the import started

    // True when the store holds an equal event of the user: the same kind
    // (planned or logged) that this one would be stored as.
    bool CheckForDuplicateEvents(const QString &elapsed, const QString &distance, const QDate &date,
                                 const QTime &startTime, bool ownFormat, int eventClass) const;
    TEventInfoStructure BuildRecord(TImportedEvent &event, bool planned) const;
    QString DuplicateQuestion(const QString &distance, const QDate &date, const QTime &startTime) const;
};

// The one rule for a value that is written but cannot be read: true when
// it fails its event (dates, start times, distances and durations read as
// numbers, the status and class, lap counts, lap times and lap distances);
// false when the event comes in without it and the day's import log names it.
bool ImportFieldFailsEvent(TImportField field);
// The field's name in the import log ("Resting heart rate").
QString ImportFieldName(TImportField field);
// Reads the values handed over with the event into its fields and applies
// the rule to those that cannot be read: the reason when one fails the event,
// else empty, with a line in leftOut for each value left out.
QString ReadImportValues(TImportedEvent &event, QStringList &leftOut);

// The note for an import that read by class and stored nothing because the
// file holds no event of the chosen class, though it holds others: what it
// holds and which class reads each kind. Empty for every other import,
// including one that ended with a failure or was stopped.
QString NoneOfClassMessage(const TImportResult &result);

// Holds an imported event to what the event editor accepts. A distance or
// elapsed time that the editor would refuse, a lap distance or time likewise,
// or more laps than the editor allows fail the event: the answer is the
// reason. A heart rate, weight, sleep, body fat, calorie or weather value that
// cannot be read or lies outside its range is set back to its "none" value
// and named in leftOut; the answer is then empty.
QString CheckImportLimits(TImportedEvent &event, QStringList &leftOut);

// The one rule that decides whether an imported event comes in as planned:
// a day after today, or a distance or elapsed time that is not valid (for the
// program's own files only for classes below Other). The duplicate test uses
// it too, so it looks for the same kind of event that would be stored.
bool IsPlannedImport(const QDateTime &now, const QDate &date, const QString &distance, const QString &elapsed,
                     bool ownFormat, int eventClass);
