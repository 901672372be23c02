#pragma once
// Everything an importer and the pipeline need from outside, passed in once:
// the user and the units, the date filter, the defaults, the time zone in which
// the device recorded, the store, the clock, the prompt and the progress report.
// The import dialog fills it from its controls; tests fill it by hand.

#include "ImportPrompt.h"
#include "ImportTypes.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <functional>
#include <memory>

class TdbModule;
struct TMainState;

// What an import's find-or-create calls made, and what they could not make.
struct TImportReferenceTally {
    int courses = 0;
    int eventTypes = 0;
    int gear = 0;
    QStringList failures;   // one line per item that could not be made, with the reason
    // What the import made that its file did not name (a gear type that the
    // data file lacked), one line each; the day's import log lists them once
    // the import is kept.
    QStringList notes;
};

// What an import made, by name, for its later events: the caches learn of it
// only from the store's notice when the import commits, so the import looks
// here first. A rolled-back import leaves nothing of it in memory but this,
// which goes with its run.
struct TImportMadeNames {
    QHash<QString, int> courses;      // by case-folded name
    QHash<QString, int> eventTypes;   // by case-folded name
    QHash<QString, int> gear;         // by upper-case name, as GetGearID compares
};

struct TImportContext {
    int userId = -1;
    QString userWeight;          // the user's default weight, a number text
    int userWeightScaleId = 0;   // its unit: lookup id of SCALE_TYPE_IMP or SCALE_TYPE_MET (the user's own system)
    int measurementScale = MEASURE_IMPERIAL;   // today's measurement system
    int distanceScaleId = 0;     // lookup id of the user's distance unit (miles or kilometres)
    int temperatureScale = TEMP_FAHRENHEIT;

    TImportFilter filter;
    TImportDefaults defaults;
    // The zone where the device recorded its UTC times: its offset from UTC,
    // daylight saving included, at each moment.
    QTimeZone ImportTimeZoneOffset = QTimeZone::utc();

    TdbModule *store = nullptr;          // required
    TImportPrompt *prompt = nullptr;     // required
    QString programFolder;               // the day's import error log goes here (ends with '/')
    std::function<QDateTime()> clock;    // the present moment; the system clock when empty
    // Called now and then during long work with the part done; false stops
    // the import after the current event. Optional.
    std::function<bool(qint64 done, qint64 total)> progress;

    // Copies of a context share one tally: the pipeline works on its own copy
    // and the caller reads what it made.
    std::shared_ptr<TImportReferenceTally> created = std::make_shared<TImportReferenceTally>();
    // Copies share it too; each pipeline starts a record of its own, so that
    // nothing made by an earlier run (perhaps rolled back) is found.
    std::shared_ptr<TImportMadeNames> made = std::make_shared<TImportMadeNames>();

    QDateTime Now() const { return clock ? clock() : QDateTime::currentDateTime(); }

    // Reference data by name (any letter case): what this import made, else
    // the caches; -1 when neither knows the name. Implemented in
    // ImportReference.cpp, as are the calls below.
    int CourseID(const QString &name) const;
    int EventTypeID(const QString &name) const;
    int GearID(const QString &name) const;

    // Reference data by name as above, made on this context's store when
    // missing, inside the import's transaction: each creation is a savepoint
    // of its own and is noted in `made` (the caches are not touched before the
    // commit), so the next event naming it finds it. The identifier, or -1
    // when the item could not be made; the reason is then added to
    // created->failures and nothing of it is left in the store.
    int FindOrCreateCourse(const QString &name, const QString &description, double lengthMetres) const;
    int FindOrCreateCourse(const QString &name, const QString &description, const QString &length,
                           int lengthScaleId) const;
    int FindOrCreateEventType(const QString &name, const QString &description, int eventClass) const;
    // Gear is made active, of the gear type of that name, bought today, in
    // the given distance scale. A gear type of that name that the data file
    // lacks (or has only as deleted) is made with it and noted in `notes`.
    int FindOrCreateGear(const QString &name, const QString &gearTypeName, int scaleId) const;

    // A context for the user and units of the given state, on the store and
    // program folder given; filter, defaults, zone, clock and prompt are left
    // for the caller.
    static TImportContext ForUser(const TMainState &state, TdbModule *store, const QString &programFolder);
};
