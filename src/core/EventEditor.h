#pragma once
// TEventEditor: the rules of the event editor without its window. The five
// modes (new event, new planned event, modify, modify planned, log planned)
// and what each means; which entries are missing before OK is offered and
// which entered values are refused, with the messages the user is shown; the
// records stored and handed back from the values entered; the change set of
// a modify; the save itself; the entries a stored event fills the form with;
// and the lap list's rules. The form copies its controls into a TEventEntry,
// asks, and shows the answer; the tests call the same rules. The weather and
// vitals remembered between events are in EventEditorDefaults.h.
//
// The user, the units and the store come in as values (TEditorContext); the
// class reads no window state and no clock.

#include "EventChanges.h"
#include "EventEditorDefaults.h"
#include "Records.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <memory>
#include <vector>

class TdbModule;

// The routine that stores what the editor holds.
enum class TSaveRoutine { None, NewEvent, NewPlannedEvent, EventChanges, PlannedEventChanges };

// What a mode means for the editor.
struct TEditorMode {
    int mode = FORM_MODE_NONE;
    QString caption;              // empty: the form keeps its own ("Add New Event")
    bool logged = false;          // a logged event: laps, gear, weather and vitals
    bool planned = false;         // a planned event: none of those, no notes
    bool stored = false;          // edits a stored event, which fills the entries
    bool storedDetails = false;   // ... with its notes, calories, weather, vitals, laps and gear,
                                  // in place of the remembered weather and vitals
    bool okEnabledAtStart = false;
    bool saveNewShown = false;    // Save/New is offered
    bool viewButtonsShown = false;   // the switch between the short and the long form
    bool courseGivesDistance = false;   // choosing a course offers its length and unit
    bool logging = false;         // OK makes the stored planned event a logged one
    bool nextEventClearsDetails = false;   // Save/New clears laps, gear and notes too
    TSaveRoutine okSave = TSaveRoutine::None;
    TSaveRoutine saveNewSave = TSaveRoutine::None;
};

// The user and units the rules work with, read when they are asked.
struct TEditorContext {
    int user = -1;
    QString userWeight = QStringLiteral("0");   // the calories are counted with it
    int measurementScale = MEASURE_IMPERIAL;    // the unit of a weight entered
    int temperatureScale = TEMP_FAHRENHEIT;     // the scale of a temperature entered
    TdbModule *store = nullptr;                 // where saving writes; the connected one when null
};

// A row of the lap list, as the list shows it.
struct TLapEntry {
    QString lap;        // the lap number
    QString time;       // "25:00"
    QString distance;   // "2.5 Mile(s)"
    QString type;       // the lap's event type name
    QString notes;
    QString fullTime;   // "00:25:00.00"
    // Which of the stored event's laps the row shows (its place among them);
    // -1 for a lap entered in the editor.
    int storedLap = -1;
    bool operator==(const TLapEntry &) const = default;
};

// The values entered, as the controls hold them. An unchosen list entry is
// -1 or an empty text; a time is what its box reads (ReadTypedDuration),
// empty when the box holds no duration.
struct TEventEntry {
    int eventClass = EVENT_CLASS_NONE;
    QString title;
    QDate date;
    QTime startTime;
    int eventTypeId = -1;
    int eventTypeClass = EVENT_CLASS_NONE;
    int courseId = -1;
    QString distance;
    QString distanceUnit;   // "Mile(s)"
    QString elapsedShown;   // as typed
    QString elapsed;
    QString notes;

    bool weather = false;
    int conditionId = -1;
    bool precipitation = false;
    int precipitationValue = 0;
    QString precipitationUnit;
    bool temperature = false;
    int temperatureValue = 0;
    bool humidity = false;
    int humidityValue = 0;
    bool winds = false;
    int windBand = -1;

    bool hrRest = false;
    int hrRestValue = 0;
    bool hrChron = false;
    int hrChronValue = 0;
    bool hrMax = false;
    int hrMaxValue = 0;
    bool hrZone = false;
    int hrZoneValue = 0;
    QString hrZoneName;
    QString hrTime;
    QString hrTimeShown;    // as typed
    bool weight = false;
    QString weightText;
    bool sleep = false;
    QString sleepText;
    bool bodyFat = false;
    QString bodyFatText;
    QString hrNotes;

    std::vector<TGearInfoStructure> checkedGear;   // in list order
    std::vector<int> listedGearIds;                // every item of the list
    std::vector<TLapEntry> laps;
};

// The required entries: which are missing, and whether OK may be offered.
struct TEntryCheck {
    bool typeMissing = false;
    bool courseMissing = false;
    bool timeMissing = false;
    bool distanceMissing = false;
    int missing = 0;
    bool Complete() const { return missing == 0; }
};

// The lap entry line as typed.
struct TLapInput {
    QString number;
    QString time;           // as the time box reads it ("00:12:30.00"); empty when it is no time
    QString timeShown;      // as typed ("12:30")
    QString distance;
    QString distanceUnit;   // "" when none is chosen
    QString type;           // the lap type's name; "" when none is chosen
    int typeClass = EVENT_CLASS_NONE;
    QString notes;
};

// A lap entry accepted (message empty) with the row it makes, or refused
// with the message the user is shown.
struct TLapCheck {
    QString message;
    TLapEntry row;
    bool Accepted() const { return message.isEmpty(); }
};

// What choosing a course offers: its length (empty when it has none) and the
// name of its unit (empty when it is no distance unit).
struct TCourseOffer {
    QString distance;
    QString unitName;
};

using TEventTypeList = std::vector<std::shared_ptr<TEventTypeStructure>>;

// The kinds of weather measurement a stored event may list.
enum class TWeatherKind { Temperature, Humidity, Winds, Precipitation };

// The entries a stored event fills the controls with. What the event lacks
// is an unchecked entry, and the form leaves such a control as it is: an
// unchecked rate, weight or measurement keeps the value the controls hold.
// The precipitation is written without its box checked (precipitationUnit
// is then the unit's name).
struct TStoredEntry {
    TEventEntry entry;
    std::vector<TWeatherKind> measured;   // the weather measurements in the record's order
    int precipitationUnitIndex = -1;      // 0 centimeters, 1 inches, 2 feet
    bool vitalsUsed = false;              // a vital statistic or the HR notes are given
    // The weight as stored, in its own unit; entry.weightText shows it in
    // today's (empty when the event has none).
    TTypedWeight weight;
    // The temperature as stored, in its own scale, which the box shows as it
    // is (the scale unknown when the event has none).
    TTypedTemperature temperature;
    // A measurement that is not a number: it is the last one listed, its box
    // checked but its value not read, and nothing after the weather is in
    // the entry.
    QString failure;
    // Whether the i-th measurement listed has its value read.
    bool Valued(size_t i) const { return failure.isEmpty() || i + 1 < measured.size(); }
};

// What storing did, for the place where the user acted to report it.
struct TStoreOutcome {
    bool stored = false;     // stored, and its result record handed back unless resultFailure says otherwise
    QString failure;         // the store failed and nothing was stored
    QString resultFailure;   // the result record could not be built
    QString weightNote;      // the calories were counted as 0 for a user weight that is not a number
};

class TEventEditor {
public:
    // stored: the stored event of the modify and log modes (ignored in the
    // adding modes); the editor keeps a copy and never changes it.
    TEventEditor(int mode, const TEventInfoStructure *stored);

    static TEditorMode RulesOf(int mode);
    const TEditorMode &Rules() const { return m_rules; }
    bool HasStored() const { return m_hasStored; }
    // The stored event's title as stored (the tree's copy of an event
    // captioned by the template, as one just imported is, holds none), and
    // its laps, gear and weather when they were never read, so that a save
    // keeps them. Throws when the store fails.
    void LoadStoredDetails(TdbModule &store);
    // The entries the stored event fills the controls with; a weight stored
    // with the unit of the other measurement system is offered in
    // measurementScale. Throws when there is no stored event.
    TStoredEntry StoredEntry(int measurementScale) const;
    // The unit a weight is stored with: the lookup identifier of the
    // measurement system it was entered in (SCALE_TYPE_IMP, SCALE_TYPE_MET),
    // and the system of such an identifier (-1 for any other).
    static int WeightScaleId(int measurementScale);
    static int MeasurementOfWeightScale(int scaleId);
    // A stored weight as the user reads it in measurementScale: converted
    // from the system of its unit (weightScaleId) as the editor offers it;
    // a weight stored without a unit stays as it is.
    static QString WeightShown(const QString &weight, int weightScaleId, int measurementScale);

    // ---- validation
    TEntryCheck CheckEntries(const TEventEntry &entry) const;
    // A time text holds a part that is not zero; a character other than a
    // digit or a separator is reported and makes it no time.
    static bool IsValidTime(const QString &text);
    // The message for a checked weight, sleep or body fat that is not a
    // number; empty when they are numbers.
    static QString VitalNumbersMessage(const TEventEntry &entry);
    // Whether the lap entry is complete enough to be added or saved.
    static bool LapEntryReady(int eventClass, const TLapInput &lap);
    // The row a lap entry makes; adding a lap carries its time into range
    // first, a changed row is taken as typed.
    static TLapCheck CheckLapEntry(const TLapInput &lap, bool carryTime);
    // The lap entry line a row fills when it is chosen to be changed: its
    // time read as the time box reads it, its distance split into the number
    // and the unit's name.
    static TLapInput LapInputOfRow(const TLapEntry &row);
    // Whether the Laps sheet asks for laps: a multisport event has none.
    static bool LapsMissing(int eventClass, size_t lapCount);

    // ---- what the lists offer
    // The event types of a class (all but Transition when no class is
    // chosen) and the types its laps may have, each sorted by name, without
    // deleted types.
    static TEventTypeList EventTypesOffered(int eventClass, const TEventTypeList &types);
    static TEventTypeList LapTypesOffered(int eventClass, const TEventTypeList &types);
    // Throws when the course's length is not a number.
    static TCourseOffer CourseOffer(const TCourseInfoStructure &course);
    // The seven wind bands, the stored wind value being the index, in the
    // units of the measurement system.
    static QStringList WindBandNames(int measurementScale);
    // The user's own weight and the measurement system it is kept in: the
    // one the user was made with (measurementScale when the store has no row).
    static TTypedWeight UserWeight(TdbModule *store, int user, const QString &weight, int measurementScale);
    // The caption of the weight's box in the measurement system.
    static QString WeightCaption(int measurementScale);
    // The gear a new event may use: the active items, sorted by name.
    static std::vector<std::shared_ptr<TGearInfoStructure>>
    GearOffered(std::vector<std::shared_ptr<TGearInfoStructure>> gear);

    // The order of the pages as the user set it (three digits): for each
    // place from the first, the page that goes there (1 Vitals, 2 Laps,
    // 3 Notes; 0 for a digit that names none). A character that is not a
    // digit ends the order and is named in failure.
    static std::vector<int> PageOrder(const QString &order, QString &failure);
    // Whether the laps take the event's type when it is chosen: those of a
    // single-sport event do; without a chosen class the event counts as one.
    static bool LapsTakeEventType(bool classChosen, int eventClass);

    // ---- records
    // The record stored for a new logged event, its calories counted.
    TEventInfoStructure NewEventRecord(const TEventEntry &entry, const TEditorContext &context) const;
    TEventInfoStructure PlannedEventRecord(const TEventEntry &entry, const TEditorContext &context) const;
    // The record handed back for an event stored with this id and these calories.
    TEventInfoStructure ResultRecord(const TEventEntry &entry, const TEditorContext &context, int eventId,
                                     float calories) const;
    // What OK stores for the stored event: each part whose entries differ
    // from those loaded, so that a change made and undone is no change.
    TEventChanges BuildChanges(const TEventEntry &loaded, const TEventEntry &now,
                               const TEditorContext &context) const;
    // The calories of the event as entered, and of one of its lap rows.
    static float EventCalories(const TEventEntry &entry, const TEditorContext &context);
    static float LapCalories(const TEventEntry &entry, const TLapEntry &lap, const TEditorContext &context);
    // The calories a lap row is stored with: a stored lap whose time,
    // distance and, for a multisport leg, type are as stored keeps the
    // calories it was stored with (a device's own among them); any other lap
    // is counted (LapCalories).
    float LapCaloriesToStore(const TEventEntry &entry, const TLapEntry &lap, const TEditorContext &context) const;

    // ---- saving
    // The message for entries the routine refuses to store (vital numbers
    // that are not numbers); empty when it takes them.
    static QString RefusedEntries(TSaveRoutine routine, const TEventEntry &entry);
    // Stores the entries with the routine; loaded: the entries as the stored
    // event filled them. Throws, with nothing stored, when the store fails.
    void Save(TSaveRoutine routine, const TEventEntry &loaded, const TEventEntry &entry,
              const TEditorContext &context);
    // The four routines: a new logged event (its calories counted), a new
    // planned event, and the changes to a stored logged (or logged-now
    // planned) event or to a stored planned event, each part written only
    // when it differs from what the event was loaded with.
    void SaveNewEvent(const TEventEntry &entry, const TEditorContext &context);
    void SavePlannedEvent(const TEventEntry &entry, const TEditorContext &context);
    void SaveEventChanges(const TEventEntry &loaded, const TEventEntry &entry, const TEditorContext &context);
    void SavePlannedEventChanges(const TEventEntry &loaded, const TEventEntry &entry, const TEditorContext &context);
    // Save, then UpdateEventInfo. A user weight that cannot be read (a user row
    // written by another program without one) counts no calories: the event
    // is still stored, and a save that counted calories says so.
    TStoreOutcome Store(TSaveRoutine routine, const TEventEntry &loaded, const TEventEntry &entry,
                        TEditorContext context);
    // Hands back the record of the event stored last, in SavedEvents.
    void UpdateEventInfo(const TEventEntry &entry, const TEditorContext &context);
    // The name under which a failure of the routine is reported.
    static const char *ProcedureOf(TSaveRoutine routine);

    // ---- results, read by the caller once the dialog has closed
    int EventID = 0;           // the stored event's identifier
    int NewEventID = 0;        // the last event stored by an adding mode
    float Calories = 0;        // the stored event's calories, then those stored last
    bool CaloriesCounted = false;   // the last save computed the calories it stored
    bool DataChanged = false;
    std::vector<TEventInfoStructure> SavedEvents;
    int SavedEventCount() const { return int(SavedEvents.size()); }

private:
    TEditorMode m_rules;
    // The stored event of the modify and log modes, as the tree's node holds
    // it, with its title as stored and its details once they are loaded: the
    // editor's own copy, which fills the entries and which no save changes.
    TEventInfoStructure EventNode;
    bool m_hasStored = false;
};
