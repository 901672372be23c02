// The event editor's rules without its window: what each mode means, the
// required and refused entries with their messages, the records built from
// the entries in each unit, the change set of a modify, and the save.

#include "TestSupportCore.h"

#include "AppState.h"
#include "Conversions.h"
#include "DataModule.h"
#include "EventEditor.h"
#include "EventEditorDefaults.h"
#include "Lookups.h"
#include "Settings.h"

#include <QTest>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>

namespace {

using TEdit = std::function<void(TEventEntry &)>;

// Looks up an event type's id by its name in the type lists that init() loads.
int TypeId(const char *name) { return GetEventTypeID(QString::fromLatin1(name)); }

// A run entered in full: Long Run on General, 5 miles in 50 minutes.
TEventEntry RunEntry()
{
    // The title has spaces around it, so trimming shows: the new record keeps them, while the
    // result and planned records drop them.
    TEventEntry e;
    e.eventClass = EVENT_CLASS_RUN;
    e.title = QStringLiteral("  Park loop ");
    e.date = QDate(2024, 3, 9);
    e.startTime = QTime(6, 45);
    e.eventTypeId = TypeId("Long Run");
    e.eventTypeClass = EVENT_CLASS_RUN;
    e.courseId = GetCourseID(QStringLiteral("General"));
    e.distance = QStringLiteral("5");
    // The unit's display name selects the distance scale that is stored.
    e.distanceUnit = QStringLiteral("Mile(s)");
    // The shown text and the normalized time start equal; tests that change only elapsed make them
    // differ.
    e.elapsedShown = e.elapsed = QStringLiteral("00:50:00.00");
    e.notes = QStringLiteral("Windy");
    e.hrTime = QStringLiteral("00:00:00.00");
    return e;
}

// A triathlon entered with its legs: a swim, a transition and a ride.
TEventEntry TriathlonEntry()
{
    // Starts from the run so the shared fields stay equal, then makes it a multisport event whose
    // calories come from its legs.
    TEventEntry e = RunEntry();
    e.eventClass = EVENT_CLASS_MULTISPORT;
    e.eventTypeId = TypeId("Triathlon");
    e.eventTypeClass = EVENT_CLASS_MULTISPORT;
    // Each row holds number, listed time, distance with unit, type name, notes and full time; the
    // transition has zero distance and no unit, and the ride's notes carry spaces to be trimmed.
    e.laps = {{"1", "20:00", "0.5 Mile(s)", "Laps", "", "00:20:00.00"},
              {"2", "2:00", "0 ", "Transition", "", "00:02:00.00"},
              {"3", "38:00", "9.5 Mile(s)", "Ride", " fast ", "00:38:00.00"}};
    return e;
}

// The members of a change set that hold a change.
QStringList Changed(const TEventChanges &c)
{
    // Collects the names of the engaged change-set members in a fixed order; the expected lists in
    // ChangeCases() are compared whole, so they must use this same order.
    QStringList names;
    auto note = [&](bool given, const char *name) {
        if (given)
            names << QString::fromLatin1(name);
    };
    note(c.date.has_value(), "date");
    note(c.title.has_value(), "title");
    note(c.startTime.has_value(), "startTime");
    note(c.eventTypeId.has_value(), "eventTypeId");
    note(c.courseId.has_value(), "courseId");
    note(c.distance.has_value(), "distance");
    note(c.scaleId.has_value(), "scaleId");
    note(c.elapsed.has_value(), "elapsed");
    note(c.calories.has_value(), "calories");
    note(c.notes.has_value(), "notes");
    note(c.conditionId.has_value(), "conditionId");
    note(c.status.has_value(), "status");
    note(c.gearIds.has_value(), "gearIds");
    // removeAllWeather is a flag and weather a list, so they count when set or non-empty rather
    // than by has_value.
    note(c.removeAllWeather, "removeAllWeather");
    note(!c.weather.empty(), "weather");
    note(c.vitals.hrResting.has_value(), "hrResting");
    note(c.vitals.hrChron.has_value(), "hrChron");
    note(c.vitals.hrMax.has_value(), "hrMax");
    note(c.vitals.hrInZone.has_value(), "hrInZone");
    note(c.vitals.hrScaleId.has_value(), "hrScaleId");
    note(c.vitals.hrTime.has_value(), "hrTime");
    note(c.vitals.hrNotes.has_value(), "hrNotes");
    note(c.vitals.weight.has_value(), "weight");
    note(c.vitals.weightScaleId.has_value(), "weightScaleId");
    note(c.vitals.sleep.has_value(), "sleep");
    note(c.vitals.bodyFat.has_value(), "bodyFat");
    note(c.laps.has_value(), "laps");
    return names;
}

// One change-set case: the row name, the editor mode, the edit applied to the loaded entry, and
// the members expected in the set.
struct TChangeCase {
    const char *name;
    int mode;
    TEdit edit;
    QStringList changed;
};

std::vector<TChangeCase> ChangeCases()
{
    // Most cases run in modify mode; the last two show how the planned modify and the logging mode
    // build their sets.
    const int modify = FORM_MODE_MODIFY_EVENT;
    return {
        {"nothing", modify, [](TEventEntry &) {}, {}},
        {"changed and undone", modify,
         [](TEventEntry &e) {
             // Setting the rate away and back leaves no change, because the set comes from
             // comparing the two entries, not from tracking edits.
             e.hrRestValue = 55;
             e.hrRestValue = 50;
         },
         {}},
        {"title", modify, [](TEventEntry &e) { e.title = QStringLiteral("Hills"); }, {"title"}},
        {"type", modify, [](TEventEntry &e) { e.eventTypeId = TypeId("Tempo"); }, {"eventTypeId", "calories"}},
        {"distance", modify, [](TEventEntry &e) { e.distance = QStringLiteral("8"); }, {"distance", "calories"}},
        {"unit", modify, [](TEventEntry &e) { e.distanceUnit = QStringLiteral("Kilometer(s)"); },
         {"scaleId", "calories"}},
        {"time", modify, [](TEventEntry &e) { e.elapsed = QStringLiteral("00:75:00.00"); }, {"elapsed", "calories"}},
        {"course", modify, [](TEventEntry &e) { e.courseId = GetCourseID(QStringLiteral("Treadmill")); }, {"courseId"}},
        {"notes", modify, [](TEventEntry &e) { e.notes = QStringLiteral("Calm"); }, {"notes"}},
        {"weather unchecked", modify, [](TEventEntry &e) { e.weather = false; }, {"conditionId", "removeAllWeather"}},
        {"temperature", modify, [](TEventEntry &e) { e.temperatureValue = 18; }, {"weather"}},
        {"resting rate unchecked", modify, [](TEventEntry &e) { e.hrRest = false; }, {"hrResting"}},
        {"weight checked", modify,
         [](TEventEntry &e) {
             // Checking the weight with a value also brings its unit into the set, as the stored
             // weight carries its measurement system.
             e.weight = true;
             e.weightText = QStringLiteral("71.5");
         },
         {"weight", "weightScaleId"}},
        {"gear", modify, [](TEventEntry &e) { e.checkedGear.clear(); }, {"gearIds"}},
        {"laps of a single sport", modify, [](TEventEntry &e) { e.laps.pop_back(); }, {"laps"}},
        // A multisport event's calories are its legs'.
        {"legs of a multisport", modify,
         [](TEventEntry &e) {
             // The same edit as the single-sport laps case, but in a multisport event the calories
             // also enter the set.
             e.eventClass = EVENT_CLASS_MULTISPORT;
             e.laps.pop_back();
         },
         {"calories", "laps"}},
        // A planned event keeps all but its row's columns.
        {"planned: title and weather", FORM_MODE_MODIFY_PLANNED_EVENT,
         [](TEventEntry &e) {
             // Of these three edits only the title reaches the set of a planned event.
             e.title = QStringLiteral("Hills");
             e.weather = false;
             e.notes.clear();
         },
         {"title"}},
        // Logging stores every weather and vitals value shown.
        {"logging unchanged", FORM_MODE_LOG_PLANNED_EVENT, [](TEventEntry &) {},
         {"calories", "conditionId", "status", "removeAllWeather", "weather", "hrResting", "hrChron", "hrMax",
          "hrInZone", "hrScaleId", "hrTime", "hrNotes", "weight", "weightScaleId", "sleep", "bodyFat"}},
    };
}

} // namespace

class TestEventEditor : public QObject {
    Q_OBJECT

private:
    // Recreated by init() for each test, so every test sees a fresh database and report recorder.
    std::unique_ptr<TTestDatabase> m_db;
    std::unique_ptr<TRecordingReports> m_reports;
    // Gear ids inserted by init(): the trail shoes with 10 and m_retired with 0, both in miles.
    int m_trail = 0;
    // LoadedRun does not list m_retired, so changeSetValues can show that its link is kept.
    int m_retired = 0;

    // Builds a context for the current user; the weight text feeds the calorie figures, 70 by
    // default, and store points into m_db, which must still exist whenever the context is used.
    TEditorContext Context(const QString &weight = QStringLiteral("70"))
    {
        TEditorContext c;
        c.user = frmMainState().CurrentUser;
        c.userWeight = weight;
        c.store = &m_db->db();
        return c;
    }

    // Dereferences the lookup result, so the id must be in the gear info that init() loads.
    TGearInfoStructure Gear(int id) { return *GetGearInformation(id); }

    // A run with a resting rate, sleep, a condition, a temperature and two
    // laps on the trail shoes, as the form loads a stored one.
    TEventEntry LoadedRun()
    {
        TEventEntry e = RunEntry();
        e.weather = true;
        e.conditionId = 1;
        e.temperature = true;
        e.temperatureValue = 60;
        e.hrRest = true;
        e.hrRestValue = 50;
        e.sleep = true;
        e.sleepText = QStringLiteral("7");
        // The trail shoes are both listed and checked; gear outside listedGearIds keeps its link
        // whatever is checked.
        e.checkedGear = {Gear(m_trail)};
        e.listedGearIds = {m_trail};
        // Two laps of 25 minutes and 2.5 miles each split the 50-minute run.
        e.laps = {{"1", "25:00", "2.5 Mile(s)", "Long Run", "", "00:25:00.00"},
                  {"2", "25:00", "2.5 Mile(s)", "Long Run", "", "00:25:00.00"}};
        return e;
    }

private slots:
    void init()
    {
        m_db = std::make_unique<TTestDatabase>();
        m_reports = std::make_unique<TRecordingReports>();
        m_db->addUser();
        // Event types are read again after GetTransitionEventTypeID, so the loaded list is the one
        // present after that call.
        gblGetEventTypes();
        GetTransitionEventTypeID();
        gblGetEventTypes();
        gblGetCourseInfo();
        const int mi = ScaleId("SCALE_DISTANCE_MI");
        m_trail = InsertGear(QStringLiteral("Trail Shoes"), QStringLiteral("10"), mi);
        m_retired = InsertGear(QStringLiteral("Old Shoes"), QStringLiteral("0"), mi);
        // The gear lists are read after both items are inserted, so Gear() finds them.
        gblGetGearTypes();
        gblGetGearInfo();
    }

    void cleanup()
    {
        // The recorder is released before the database.
        m_reports.reset();
        m_db.reset();
    }

    // ------------------------------------------------------------ modes

    void eachModeMeansItsOwnEditor_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("kind");        // logged / planned
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("details");
        QTest::addColumn<bool>("saveNew");
        QTest::addColumn<bool>("courseGivesDistance");
        QTest::addColumn<int>("okSave");
        QTest::addColumn<int>("saveNewSave");
        // Routines are carried as ints in the data table.
        const auto r = [](TSaveRoutine routine) { return int(routine); };
        // New: a logged event not yet stored, with save-new shown, a chosen course filling in the
        // distance, and both buttons saving a new event.
        QTest::newRow("new") << int(FORM_MODE_NEW_EVENT) << "Add New Event" << "logged" << false << false << true
                             << true << r(TSaveRoutine::NewEvent) << r(TSaveRoutine::NewEvent);
        // Modify keeps the stored event and its details, hides save-new (routine None), and a
        // chosen course does not fill in the distance.
        QTest::newRow("modify") << int(FORM_MODE_MODIFY_EVENT) << "Modify Event" << "logged" << true << true << false
                                << false << r(TSaveRoutine::EventChanges) << r(TSaveRoutine::None);
        QTest::newRow("new planned") << int(FORM_MODE_NEW_PLANNED_EVENT) << "Add Planned Event" << "planned" << false
                                     << false << true << true << r(TSaveRoutine::NewPlannedEvent)
                                     << r(TSaveRoutine::NewPlannedEvent);
        // Modifying a planned event keeps the stored event but not its details, and OK saves
        // through the planned-changes routine.
        QTest::newRow("modify planned") << int(FORM_MODE_MODIFY_PLANNED_EVENT) << "Modify Planned Event" << "planned"
                                        << true << false << false << true << r(TSaveRoutine::PlannedEventChanges)
                                        << r(TSaveRoutine::None);
        // Logging a planned event is a logged, already stored event, saved through the same
        // change-set routine as a modify.
        QTest::newRow("log planned") << int(FORM_MODE_LOG_PLANNED_EVENT) << "Log Planned Event" << "logged" << true
                                     << false << false << true << r(TSaveRoutine::EventChanges)
                                     << r(TSaveRoutine::None);
    }

    void eachModeMeansItsOwnEditor()
    {
        QFETCH(int, mode);
        QFETCH(QString, kind);
        QFETCH(bool, stored);
        QFETCH(bool, details);
        // A stored record with 210 calories and id 41 shows which modes take the id and which take
        // the calories.
        TEventInfoStructure record = TEventBuilder().Calories(210).Build();
        record.evt_id = 41;
        const TEventEditor editor(mode, &record);
        const TEditorMode &m = editor.Rules();
        QTEST(m.caption, "caption");
        QCOMPARE(m.logged, kind == QLatin1String("logged"));
        QCOMPARE(m.planned, kind == QLatin1String("planned"));
        QCOMPARE(m.stored, stored);
        QCOMPARE(m.storedDetails, details);
        QTEST(m.saveNewShown, "saveNew");
        QTEST(m.courseGivesDistance, "courseGivesDistance");
        QTEST(int(m.okSave), "okSave");
        QTEST(int(m.saveNewSave), "saveNewSave");
        // OK starts enabled only in modify mode; the view buttons follow the planned flag, and
        // only a new event clears details on the next one.
        QCOMPARE(m.okEnabledAtStart, mode == FORM_MODE_MODIFY_EVENT);
        QCOMPARE(m.viewButtonsShown, !m.planned);
        QCOMPARE(m.logging, mode == FORM_MODE_LOG_PLANNED_EVENT);
        QCOMPARE(m.nextEventClearsDetails, mode == FORM_MODE_NEW_EVENT);
        // Only the modes that edit a stored event take it; only a modify
        // starts from its calories.
        QCOMPARE(editor.HasStored(), stored);
        QCOMPARE(editor.EventID, stored ? 41 : 0);
        QCOMPARE(editor.Calories, details ? 210.0f : 0.0f);
    }

    // ------------------------------------------------------------ validation

    void requiredEntries_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("edit");
        QTest::addColumn<QString>("missing");   // flags of the missing entries; "none", or "other" for an unflagged one
        // The rows come from three parallel arrays that must keep the order of the switch in
        // requiredEntries; 13 is their length.
        const int logged = FORM_MODE_NEW_EVENT;
        const int planned = FORM_MODE_NEW_PLANNED_EVENT;
        const char *names[] = {"complete",     "no type",          "no course",      "no unit",
                               "zero time",    "hours overflow",   "zero distance",  "distance too large",
                               "not a number", "other: type only", "multisport without laps",
                               "planned: distance only", "planned: neither"};
        const int modes[] = {logged, logged, logged, logged, logged, logged, logged,
                             logged, logged, logged, logged, planned, planned};
        const char *missing[] = {"none", "type", "course", "other", "time", "time", "distance",
                                 "distance", "distance", "none", "other", "none", "time distance"};
        for (int i = 0; i < 13; ++i)
            QTest::newRow(names[i]) << modes[i] << i << QString::fromLatin1(missing[i]);
    }

    void requiredEntries()
    {
        QFETCH(int, mode);
        QFETCH(int, edit);
        QFETCH(QString, missing);
        // Each edit starts from the complete run entry and breaks one thing.
        TEventEntry e = RunEntry();
        switch (edit) {
        // -1 marks no type or course chosen.
        case 1: e.eventTypeId = -1; break;
        case 2: e.courseId = -1; break;
        // A missing unit raises no flag of its own, so its row expects "other".
        case 3: e.distanceUnit.clear(); break;
        case 4: e.elapsedShown = e.elapsed = QStringLiteral("00:00:00.00"); break;
        // Hours of 99 overflow the time, which then counts as missing.
        case 5: e.elapsedShown = e.elapsed = QStringLiteral("99:99:99.99"); break;
        case 6: e.distance = QStringLiteral("0"); break;
        // Just above 100000 is refused like a zero distance.
        case 7: e.distance = QStringLiteral("100000.01"); break;
        case 8: e.distance = QStringLiteral("1.2.3"); break;
        // An Other-class event is complete with a type alone: course, unit, distance and time may
        // all be empty.
        case 9:
            e.eventClass = EVENT_CLASS_OTHER;
            e.eventTypeId = TypeId("Hiking");
            e.courseId = -1;
            e.distanceUnit.clear();
            e.distance = QStringLiteral("0");
            e.elapsedShown = e.elapsed = QStringLiteral("00:00:00.00");
            break;
        // A multisport entry without legs is incomplete with no flag set, as laps are asked for
        // separately.
        case 10: e = TriathlonEntry(); e.laps.clear(); break;
        // A planned event needs only one of time or distance; with neither, both flags are set.
        case 11: e.elapsedShown = e.elapsed = QStringLiteral("00:00:00.00"); break;
        case 12:
            e.elapsedShown = e.elapsed = QStringLiteral("00:00:00.00");
            e.distance = QStringLiteral("0");
            break;
        default: break;
        }
        // Adding modes take no stored event, hence the null record.
        const TEntryCheck c = TEventEditor(mode, nullptr).CheckEntries(e);
        QStringList flags;
        if (c.typeMissing)
            flags << QStringLiteral("type");
        if (c.courseMissing)
            flags << QStringLiteral("course");
        if (c.timeMissing)
            flags << QStringLiteral("time");
        if (c.distanceMissing)
            flags << QStringLiteral("distance");
        // Incomplete with no flag means a check outside the four flagged ones failed.
        if (flags.isEmpty() && !c.Complete())
            flags << QStringLiteral("other");
        QCOMPARE(flags.isEmpty() ? QStringLiteral("none") : flags.join(QLatin1Char(' ')), missing);
        QCOMPARE(c.Complete(), missing == QLatin1String("none"));
        QVERIFY(m_reports->reports.empty());
    }

    void refusedEntriesAndTheirMessages()
    {
        // Vital numbers: only the routines that store vitals read them.
        TEventEntry e = RunEntry();
        e.sleep = true;
        e.sleepText = QStringLiteral("7.5.1");
        const QString sleep = QStringLiteral("The hours of sleep \"7.5.1\" is not a valid number.");
        // New events and changes read the sleep value and planned routines do not, so the same
        // entry is refused or passed depending on the routine.
        QCOMPARE(TEventEditor::RefusedEntries(TSaveRoutine::NewEvent, e), sleep);
        QCOMPARE(TEventEditor::RefusedEntries(TSaveRoutine::EventChanges, e), sleep);
        QCOMPARE(TEventEditor::RefusedEntries(TSaveRoutine::PlannedEventChanges, e), QString());
        QCOMPARE(TEventEditor::RefusedEntries(TSaveRoutine::NewPlannedEvent, e), QString());
        e.sleep = false;
        e.weight = true;
        e.weightText = QStringLiteral("heavy");
        QCOMPARE(TEventEditor::VitalNumbersMessage(e), QStringLiteral("The weight \"heavy\" is not a valid number."));
        // A decimal comma is read as a number.
        e.weightText = QStringLiteral("71,5");
        QCOMPARE(TEventEditor::VitalNumbersMessage(e), QString());
        // A time in zone that is no duration is refused, not stored as nothing.
        e.hrZone = true;
        e.hrTimeShown = QStringLiteral("1:45:30:50");
        // Four colon-separated parts are no duration; the stored form is whatever
        // ReadTypedDuration made of the shown text.
        e.hrTime = ReadTypedDuration(e.hrTimeShown);
        QVERIFY(TEventEditor::RefusedEntries(TSaveRoutine::NewEvent, e).startsWith(
            QStringLiteral("The time in zone \"1:45:30:50\" is not valid.")));
        QVERIFY(!TEventEditor::RefusedEntries(TSaveRoutine::EventChanges, e).isEmpty());
        // Two parts read as minutes and seconds and pass.
        e.hrTimeShown = QStringLiteral("30:00");
        e.hrTime = ReadTypedDuration(e.hrTimeShown);
        QCOMPARE(TEventEditor::RefusedEntries(TSaveRoutine::NewEvent, e), QString());

        // Lap entries.
        const QString numberRule = gblLineBreak + QStringLiteral("A lap number is a whole number from 1 to 500.");
        const QString timeRule = gblLineBreak + QStringLiteral("Hours must be below 24, and minutes and seconds below 60.");
        const QString typedRule =
            gblLineBreak + QStringLiteral("Type it as minutes and seconds (12:30) or hours, minutes and seconds (1:05:00).");
        // With carry set, minutes and seconds beyond 59 are carried into hours, so 75 minutes
        // become 1:15:00; hours of 24 or more are refused either way.
        const struct {
            const char *number, *time, *distance;
            bool carry;
            QString message;
        } laps[] = {
            {"0", "00:25:00.00", "2.5", true, QStringLiteral("The lap number \"0\" is not valid.") + numberRule},
            {"501", "00:25:00.00", "2.5", true, QStringLiteral("The lap number \"501\" is not valid.") + numberRule},
            {"x", "00:25:00.00", "2.5", true, QStringLiteral("The lap number \"x\" is not valid.") + numberRule},
            {"3", "24:00:00.00", "2.5", true, QStringLiteral("The lap time \"24:00:00.00\" is not valid.") + timeRule},
            // A changed row is taken as typed, not carried.
            {"3", "00:75:00.00", "2.5", false, QStringLiteral("The lap time \"00:75:00.00\" is not valid.") + timeRule},
            {"3", "00:25:00.00", "1..2", true, QStringLiteral("The lap distance \"1..2\" is not a valid number.")},
            {"3", "1:45:30:50", "2.5", true, QStringLiteral("The lap time \"1:45:30:50\" is not valid.") + typedRule},
        };
        // As the form does, each input's stored time comes from ReadTypedDuration of the shown
        // text.
        for (const auto &lap : laps) {
            TLapInput input;
            input.number = QString::fromLatin1(lap.number);
            input.timeShown = QString::fromLatin1(lap.time);
            input.time = ReadTypedDuration(input.timeShown);
            input.distance = QString::fromLatin1(lap.distance);
            QCOMPARE(TEventEditor::CheckLapEntry(input, lap.carry).message, lap.message);
        }
        TLapInput input;
        // The number is trimmed to 7, and the carried 75 minutes become 1:15:00 in the listed time
        // and 01:15:00.00 in the full one; this input has no shown text, so only the stored form
        // is checked.
        input.number = QStringLiteral(" 7 ");
        input.time = QStringLiteral("00:75:00.00");
        input.distance = QStringLiteral("2.5");
        input.distanceUnit = QStringLiteral("Mile(s)");
        input.type = QStringLiteral("Ride");
        input.notes = QStringLiteral("windy");
        const TLapCheck carried = TEventEditor::CheckLapEntry(input, true);
        QVERIFY(carried.Accepted());
        QCOMPARE(carried.row, (TLapEntry{"7", "1:15:00", "2.5 Mile(s)", "Ride", "windy", "01:15:00.00"}));
        QVERIFY(m_reports->reports.empty());
    }

    // The lap entry line is complete when it has a type (for a leg), a
    // distance, a unit and a time; a transition needs its type only.
    void lapEntryReady_data()
    {
        QTest::addColumn<int>("eventClass");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("typeClass");
        QTest::addColumn<QString>("distance");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("ready");
        const int run = EVENT_CLASS_RUN;
        const int multi = EVENT_CLASS_MULTISPORT;
        // Run rows: each field a lap needs is missing in turn.
        QTest::newRow("complete lap") << run << "Long Run" << run << "2.5" << "Mile(s)" << "00:25:00.00" << true;
        QTest::newRow("zero distance") << run << "Long Run" << run << "0" << "Mile(s)" << "00:25:00.00" << false;
        QTest::newRow("no unit") << run << "Long Run" << run << "2.5" << "" << "00:25:00.00" << false;
        QTest::newRow("zero time") << run << "Long Run" << run << "2.5" << "Mile(s)" << "00:00:00.00" << false;
        QTest::newRow("empty time") << run << "Long Run" << run << "2.5" << "Mile(s)" << "" << false;
        // A short zero time is still zero.
        QTest::newRow("zero typed short") << run << "Long Run" << run << "2.5" << "Mile(s)" << "0:00" << false;
        // Offered, so that Add says why the time is refused.
        QTest::newRow("no duration") << run << "Long Run" << run << "2.5" << "Mile(s)" << "1:45:30:50" << true;
        // In a multisport event a leg must have its type; its class is NONE when none is chosen.
        QTest::newRow("leg without type") << multi << "" << int(EVENT_CLASS_NONE) << "2.5" << "Mile(s)"
                                          << "00:25:00.00" << false;
        // A transition is ready with its type alone, with zero distance, no unit and zero time.
        QTest::newRow("transition") << multi << "Transition" << int(EVENT_CLASS_OTHER) << "0" << ""
                                    << "00:00:00.00" << true;
    }

    void lapEntryReady()
    {
        QFETCH(int, eventClass);
        TLapInput lap;
        QFETCH(QString, type);
        lap.type = type;
        QFETCH(int, typeClass);
        lap.typeClass = typeClass;
        QFETCH(QString, distance);
        lap.distance = distance;
        QFETCH(QString, unit);
        lap.distanceUnit = unit;
        QFETCH(QString, time);
        lap.timeShown = time;
        // The stored time is derived from the shown text, so an unreadable text reaches
        // LapEntryReady in that derived form.
        lap.time = ReadTypedDuration(time);
        QTEST(TEventEditor::LapEntryReady(eventClass, lap), "ready");
    }

    void chosenLapRowFillsTheEntryLine_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("distance");
        QTest::addColumn<QString>("timeShown");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("unit");
        // Each row: the listed time and distance in, and the shown time, distance number and unit
        // expected on the entry line.
        QTest::newRow("minutes in miles") << "25:00" << "2.5 Mile(s)" << "00:25:00.00" << "2.5" << "Mile(s)";
        QTest::newRow("hours and tenths in kilometers")
            << "1:02:03.5" << "10 Kilometer(s)" << "01:02:03.50" << "10" << "Kilometer(s)";
        // The transition's "0 " splits into 0 and an empty unit.
        QTest::newRow("a transition without distance") << "2:00" << "0 " << "00:02:00.00" << "0" << "";
    }

    void chosenLapRowFillsTheEntryLine()
    {
        QFETCH(QString, time);
        QFETCH(QString, distance);
        QFETCH(QString, timeShown);
        QFETCH(QString, number);
        QFETCH(QString, unit);
        // The row's last field is the full time from FormatTime, as a stored lap row holds it;
        // 1:02:03.5 becomes 01:02:03.50.
        const TLapInput lap = TEventEditor::LapInputOfRow({"7", time, distance, "Ride", "steady", FormatTime(time)});
        QCOMPARE(lap.number, QStringLiteral("7"));
        QCOMPARE(lap.timeShown, timeShown);
        // Both time fields take the full form, so the line shows hours and hundredths even for a
        // minutes-only listing.
        QCOMPARE(lap.time, timeShown);
        QCOMPARE(lap.distance, number);
        QCOMPARE(lap.distanceUnit, unit);
        QCOMPARE(lap.type, QStringLiteral("Ride"));
        QCOMPARE(lap.notes, QStringLiteral("steady"));
        // What the line holds makes the same row again.
        if (!unit.isEmpty())
            QCOMPARE(TEventEditor::CheckLapEntry(lap, true).row.distance, distance);

        // Only a multisport event asks for laps, and only while it has none.
        QVERIFY(TEventEditor::LapsMissing(EVENT_CLASS_MULTISPORT, 0));
        QVERIFY(!TEventEditor::LapsMissing(EVENT_CLASS_MULTISPORT, 1));
        QVERIFY(!TEventEditor::LapsMissing(EVENT_CLASS_RUN, 0));
    }

    void listsOfferTypesAndCoursesTheirDistance()
    {
        TEventTypeList types;
        auto add = [&](const char *name, int eventClass, bool deleted = false) {
            auto t = std::make_shared<TEventTypeStructure>();
            t->et_name = QString::fromLatin1(name);
            t->et_class = eventClass;
            t->et_deleted = deleted;
            types.push_back(t);
        };
        // Mixed case and a deleted type show how the lists are filtered and sorted.
        add("tempo", EVENT_CLASS_RUN);
        add("Hills", EVENT_CLASS_RUN);
        add("Old Run", EVENT_CLASS_RUN, true);
        add("Ride", EVENT_CLASS_BIKE);
        add("Triathlon", EVENT_CLASS_MULTISPORT);
        add("Transition", EVENT_CLASS_OTHER);
        const auto names = [](const TEventTypeList &list) {
            QStringList n;
            for (const auto &t : list)
                n << t->et_name;
            return n.join(QLatin1Char(','));
        };
        // Run offers only the run types not deleted, sorted without regard to case: Hills before
        // tempo.
        QCOMPARE(names(TEventEditor::EventTypesOffered(EVENT_CLASS_RUN, types)), QStringLiteral("Hills,tempo"));
        // With no class every type is offered except deleted ones and the Other-class transition;
        // case-blind sorting puts tempo before Triathlon, which byte order would reverse.
        QCOMPARE(names(TEventEditor::EventTypesOffered(EVENT_CLASS_NONE, types)),
                 QStringLiteral("Hills,Ride,tempo,Triathlon"));
        QCOMPARE(names(TEventEditor::LapTypesOffered(EVENT_CLASS_RUN, types)), QStringLiteral("Hills,tempo"));
        // Multisport legs may be any single-sport type or the transition, but not the multisport
        // type itself or a deleted one.
        QCOMPARE(names(TEventEditor::LapTypesOffered(EVENT_CLASS_MULTISPORT, types)),
                 QStringLiteral("Hills,Ride,tempo,Transition"));

        TCourseInfoStructure course;
        course.crs_length = QStringLiteral("5");
        course.crs_length_type = ScaleId("SCALE_DISTANCE_KM");
        // A 5 km course offers its length and the kilometre unit's name.
        QCOMPARE(TEventEditor::CourseOffer(course).distance, QStringLiteral("5"));
        QCOMPARE(TEventEditor::CourseOffer(course).unitName, QStringLiteral("Kilometer(s)"));
        // A course 0 long offers its unit only; a unit that is no distance, nothing.
        course.crs_length = QStringLiteral("0");
        course.crs_length_type = ScaleId("SCALE_HUMIDITY");
        QCOMPARE(TEventEditor::CourseOffer(course).distance, QString());
        QCOMPARE(TEventEditor::CourseOffer(course).unitName, QString());
        // A length that is not a number throws instead of offering nothing.
        course.crs_length = QStringLiteral("five");
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, TEventEditor::CourseOffer(course));
    }

    // ------------------------------------------------------------ records

    void recordInEachUnit_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("scaleCode");
        QTest::addColumn<int>("temperatureScale");
        QTest::addColumn<QString>("temperatureCode");
        QTest::addColumn<QString>("weight");
        QTest::addColumn<float>("calories");
        // 0.075 x weight x 50 minutes, rounded ties to even.
        QTest::newRow("miles, Fahrenheit") << "Mile(s)" << "SCALE_DISTANCE_MI" << int(TEMP_FAHRENHEIT)
                                           << "SCALE_TEMP_FAHR" << "70" << 262.0f;
        // 0.075 x 80 x 50 = 300 exactly; the distance unit plays no part in the calories, only the
        // weight does.
        QTest::newRow("kilometres, Celsius") << "Kilometer(s)" << "SCALE_DISTANCE_KM" << int(TEMP_CELSIUS)
                                             << "SCALE_TEMP_CEL" << "80" << 300.0f;
        QTest::newRow("metres") << "Meter(s)" << "SCALE_DISTANCE_MTR" << int(TEMP_CELSIUS) << "SCALE_TEMP_CEL"
                                << "70" << 262.0f;
        QTest::newRow("yards") << "Yard(s)" << "SCALE_DISTANCE_YD" << int(TEMP_FAHRENHEIT) << "SCALE_TEMP_FAHR"
                               << "70" << 262.0f;
    }

    void recordInEachUnit()
    {
        QFETCH(QString, unit);
        QFETCH(QString, scaleCode);
        QFETCH(int, temperatureScale);
        QFETCH(QString, temperatureCode);
        QFETCH(QString, weight);
        QFETCH(float, calories);
        // The scale id of the expected distance unit, from the row's code.
        const int scale = ScaleId(scaleCode.toLatin1().constData());
        TEventEntry e = RunEntry();
        e.distanceUnit = unit;
        e.elapsed = QStringLiteral("00:49:60.00");   // carried into 00:50:00.00
        e.weather = true;
        e.conditionId = 3;
        e.temperature = true;
        // 18 in the user's scale, which decides the scale of the stored reading.
        e.temperatureValue = 18;
        e.winds = true;   // without a chosen band
        e.hrZone = true;
        e.hrZoneValue = 140;
        // The zone name is the display value of the aerobic zone; the record stores that zone's
        // scale id.
        e.hrZoneName = GetHRZoneValue(ScaleId("SCALE_HRZONE_AEROBIC"));
        e.checkedGear = {Gear(m_trail)};
        // One 25-minute lap in the row's unit, with notes to be trimmed.
        e.laps = {{"1", "25:00", QStringLiteral("2.5 ") + unit, "Tempo", " first ", "00:25:00.00"}};
        TEditorContext context = Context(weight);
        // The user's temperature scale for this row, so the stored reading's scale can be checked.
        context.temperatureScale = temperatureScale;

        const TEventEditor editor(FORM_MODE_NEW_EVENT, nullptr);
        const TEventInfoStructure r = editor.NewEventRecord(e, context);
        QCOMPARE(r.evt_type, EVENT_LOGGED);
        QCOMPARE(r.evt_user_id, context.user);
        QCOMPARE(r.evt_title, e.title);   // the store trims it
        QCOMPARE(r.evt_scale_id, scale);
        QCOMPARE(r.evt_end_time, QStringLiteral("00:50:00.00"));
        QCOMPARE(r.evt_calories, calories);
        QCOMPARE(r.evt_crs_id, e.courseId);
        QCOMPARE(r.lap_count, 1);
        QCOMPARE(r.laps[0].el_scale_id, scale);
        // The lap's distance text loses its unit, which goes into el_scale_id instead.
        QCOMPARE(r.laps[0].el_distance, QStringLiteral("2.5"));
        // A single-sport event's laps carry the event's own type.
        QCOMPARE(r.laps[0].el_et_id, e.eventTypeId);
        // Half the event's calories, as the lap is 25 of the 50 minutes: 0.075 x 70 x 25 = 131.25,
        // stored as 131.
        QCOMPARE(r.laps[0].el_calories, calories / 2);
        QCOMPARE(r.vitals.ev_hr_in_zone, 140);
        QCOMPARE(r.vitals.ev_hr_scale_id, ScaleId("SCALE_HRZONE_AEROBIC"));
        // -1 and the text "-1" mark vitals left unchecked.
        QCOMPARE(r.vitals.ev_hr_resting, -1);
        QCOMPARE(r.vitals.ev_weight, QStringLiteral("-1"));
        QCOMPARE(r.gear.size(), size_t(1));
        QCOMPARE(r.evt_wx_id, 3);
        // The temperature in the user's scale; no wind without a band.
        QCOMPARE(r.weather.size(), size_t(1));
        QCOMPARE(r.weather[0].text, QStringLiteral("18"));
        QCOMPARE(r.weather[0].scale_id, ScaleId(temperatureCode.toLatin1().constData()));

        // The record handed back carries the stored id and the lap's full time.
        const TEventInfoStructure result = editor.ResultRecord(e, context, 77, r.evt_calories);
        QCOMPARE(result.evt_id, 77);
        QCOMPARE(result.evt_title, QStringLiteral("Park loop"));
        QCOMPARE(result.laps[0].el_evt_id, 77);
        QCOMPARE(result.laps[0].el_calories, calories / 2);
        QCOMPARE(result.weather.size(), size_t(2));   // the result keeps the unchosen wind
        QVERIFY(result.gear[0].gear_type && result.gear[0].gear_type != e.checkedGear[0].gear_type);   // its own copy
    }

    void recordsOfOtherClassesAndPlannedEvents()
    {
        const TEditorContext context = Context();
        // Other: no course, no calories of its own.
        TEventEntry other = RunEntry();
        other.eventClass = EVENT_CLASS_OTHER;
        other.eventTypeId = TypeId("Hiking");
        other.eventTypeClass = EVENT_CLASS_OTHER;
        const TEventEditor logged(FORM_MODE_NEW_EVENT, nullptr);
        // -1 marks no course for an Other-class event.
        QCOMPARE(logged.NewEventRecord(other, context).evt_crs_id, -1);
        QCOMPARE(logged.NewEventRecord(other, context).evt_calories, 0.0f);

        // Multisport: each leg its own type and calories, a transition none;
        // the event's calories are the legs' whole sum.
        const TEventInfoStructure tri = logged.NewEventRecord(TriathlonEntry(), context);
        QCOMPARE(tri.laps[0].el_et_id, TypeId("Laps"));
        QCOMPARE(tri.laps[1].el_et_id, TypeId("Transition"));
        QCOMPARE(tri.laps[0].el_calories, 94.0f);    // 0.067 x 70 x 20 = 93.8
        QCOMPARE(tri.laps[1].el_calories, 0.0f);
        QCOMPARE(tri.laps[2].el_calories, 130.0f);   // 0.049 x 70 x 38 = 130.34
        // 224 is the sum of the rounded legs, 94 + 0 + 130; EventCalories gives the same figure
        // without building the record.
        QCOMPARE(tri.evt_calories, 224.0f);
        QCOMPARE(TEventEditor::EventCalories(TriathlonEntry(), context), 224.0f);

        // Planned: trimmed title, corrected time, no calories, and a result
        // that claims no vitals, laps, gear or weather.
        TEventEntry plan = LoadedRun();
        // 75 minutes are carried into 01:15:00.00 in the planned record too.
        plan.elapsed = QStringLiteral("00:75:00.00");
        const TEventEditor planned(FORM_MODE_NEW_PLANNED_EVENT, nullptr);
        const TEventInfoStructure p = planned.PlannedEventRecord(plan, context);
        QCOMPARE(p.evt_type, EVENT_PLANNED);
        QCOMPARE(p.evt_title, QStringLiteral("Park loop"));
        QCOMPARE(p.evt_end_time, QStringLiteral("01:15:00.00"));
        QCOMPARE(p.evt_calories, 0.0f);
        const TEventInfoStructure result = planned.ResultRecord(plan, context, 5, 0);
        QCOMPARE(result.node_type, EVENT_PLANNED);
        QVERIFY(result.laps.empty() && result.gear.empty() && result.weather.empty());
        QCOMPARE(result.evt_wx_id, -1);
        QCOMPARE(result.vitals.ev_hr_resting, -1);
        QCOMPARE(result.vitals.ev_sleep, QStringLiteral("-1"));
    }

    // ------------------------------------------------------------ a stored event's entries

    void storedEventEntries()
    {
        TVitalStatsStructure vitals = NoVitals();
        vitals.ev_hr_resting = 48;
        vitals.ev_hr_in_zone = 140;
        vitals.ev_hr_scale_id = ScaleId("SCALE_HRZONE_AEROBIC");
        vitals.ev_hr_time = QStringLiteral("20:00");
        vitals.ev_weight = QStringLiteral("71.5");
        vitals.ev_sleep = QStringLiteral("-1");
        vitals.ev_body_fat = QString();
        // Built but not stored: StoredEntry reads the record given to the editor, with the
        // builder's own date and time.
        const TEventInfoStructure record = TEventBuilder()
                                               .Title(QStringLiteral("Hills"))
                                               .Distance(QStringLiteral("5"), "SCALE_DISTANCE_KM")
                                               .Notes(QStringLiteral("Windy"))
                                               .Condition(2)
                                               .Weather(QStringLiteral("3"), "SCALE_PRECIP_IN")
                                               .Weather(QStringLiteral("55.6"), "SCALE_TEMP_FAHR")
                                               .Weather(QStringLiteral("2"), "SCALE_WINDS")
                                               .Weather(QStringLiteral("61"), "SCALE_TEMP_CEL")
                                               .Vitals(vitals)
                                               .Lap(1, QStringLiteral("25:00"), QStringLiteral("2.5"), "SCALE_DISTANCE_KM",
                                                    TypeId("Long Run"), QStringLiteral("first"))
                                               .Gear(m_trail)
                                               .Build();
        const TStoredEntry s = TEventEditor(FORM_MODE_MODIFY_EVENT, &record).StoredEntry(MEASURE_IMPERIAL);
        const TEventEntry &e = s.entry;
        QCOMPARE(e.title, QStringLiteral("Hills"));
        QCOMPARE(e.date, QDate(2005, 6, 24));
        // The builder's default time, in the full form of hours, minutes, seconds and hundredths.
        QCOMPARE(e.elapsed, QStringLiteral("00:27:10.50"));
        QCOMPARE(e.distanceUnit, QStringLiteral("Kilometer(s)"));
        QCOMPARE(e.notes, QStringLiteral("Windy"));
        // Weather: the measurements in the record's order, a later one of a
        // kind overwriting; the precipitation comes without its box.
        QVERIFY(e.weather);
        QCOMPARE(e.conditionId, 2);
        QCOMPARE(s.measured, (std::vector<TWeatherKind>{TWeatherKind::Precipitation, TWeatherKind::Temperature,
                                                        TWeatherKind::Winds, TWeatherKind::Temperature}));
        QVERIFY(e.temperature && e.winds && !e.humidity && !e.precipitation);
        // 61 is the later Celsius reading, taken as it stands; the earlier 55.6 Fahrenheit one is
        // lost.
        QCOMPARE(e.temperatureValue, 61);
        QCOMPARE(e.windBand, 2);
        // The inches reading selects unit index 1, and its amount of 3 fills the value.
        QCOMPARE(s.precipitationUnitIndex, 1);
        QCOMPARE(e.precipitationValue, 3);
        QVERIFY(s.failure.isEmpty());
        // Vitals: a rate above 0 and a text other than "-1" or empty is checked.
        QVERIFY(e.hrRest && !e.hrChron && !e.hrMax && e.hrZone);
        QCOMPARE(e.hrRestValue, 48);
        QCOMPARE(e.hrZoneValue, 140);
        QCOMPARE(e.hrZoneName, GetHRZoneValue(vitals.ev_hr_scale_id));
        // "20:00" is read as minutes and seconds and given in the full form.
        QCOMPARE(e.hrTime, QStringLiteral("00:20:00.00"));
        QVERIFY(e.weight && !e.sleep && !e.bodyFat);
        QCOMPARE(e.weightText, QStringLiteral("71.5"));
        QVERIFY(e.sleepText.isEmpty());
        QVERIFY(s.vitalsUsed);
        // Laps as the list shows them, each with its place among the stored
        // laps, and the gear checked.
        QCOMPARE(e.laps, (std::vector<TLapEntry>{
                             {"1", "25:00", "2.5 Kilometer(s)", "Long Run", "first", "00:25:00.00", 0}}));
        QCOMPARE(e.checkedGear.size(), size_t(1));
        QCOMPARE(e.checkedGear[0].gear_id, m_trail);
    }

    void storedEventWithoutDetailsOrUnreadable()
    {
        // No weather, no vitals: nothing checked, vitals unused.
        const TEventInfoStructure plain = TEventBuilder().Build();
        const TStoredEntry none = TEventEditor(FORM_MODE_MODIFY_EVENT, &plain).StoredEntry(MEASURE_IMPERIAL);
        QVERIFY(!none.entry.weather && none.measured.empty());
        QVERIFY(!none.entry.hrRest && !none.entry.weight && !none.vitalsUsed);

        // HR notes alone are vitals used.
        TVitalStatsStructure notes = NoVitals();
        notes.ev_hr_notes = QStringLiteral("tired");
        const TEventInfoStructure noted = TEventBuilder().Vitals(notes).Build();
        QVERIFY(TEventEditor(FORM_MODE_MODIFY_EVENT, &noted).StoredEntry(MEASURE_IMPERIAL).vitalsUsed);

        // A measurement that is not a number is listed last, checked without
        // its value, and the vitals and laps after it are not read.
        TVitalStatsStructure rest = NoVitals();
        rest.ev_hr_resting = 50;
        const TEventInfoStructure bad = TEventBuilder()
                                            .Weather(QStringLiteral("40"), "SCALE_HUMIDITY")
                                            .Weather(QStringLiteral("warm"), "SCALE_TEMP_CEL")
                                            .Weather(QStringLiteral("1"), "SCALE_WINDS")
                                            .Vitals(rest)
                                            .Lap(1, QStringLiteral("25:00"), QStringLiteral("2.5"))
                                            .Build();
        const TStoredEntry s = TEventEditor(FORM_MODE_MODIFY_EVENT, &bad).StoredEntry(MEASURE_IMPERIAL);
        QCOMPARE(s.failure, QStringLiteral("\"warm\" is not a valid number."));
        QCOMPARE(s.measured, (std::vector<TWeatherKind>{TWeatherKind::Humidity, TWeatherKind::Temperature}));
        QCOMPARE(s.entry.humidityValue, 40);
        // The temperature box is checked but keeps 0, and the wind after it stays unchecked.
        QVERIFY(s.entry.temperature && s.entry.temperatureValue == 0 && !s.entry.winds);
        QVERIFY(!s.entry.hrRest && s.entry.laps.empty());

        // The adding modes have no stored event.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, TEventEditor(FORM_MODE_NEW_EVENT, nullptr).StoredEntry(MEASURE_IMPERIAL));
    }

    // A stored measurement beyond what an up-down holds is not a number to
    // show: it fails like a word, never coming back wrapped.
    void storedMeasurementBeyondAWholeNumber_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("1e300") << "1e300";
        QTest::newRow("-1e300") << "-1e300";
        QTest::newRow("2^31") << "2147483648";
    }

    void storedMeasurementBeyondAWholeNumber()
    {
        QFETCH(QString, stored);
        // The huge humidity is stored as text; reading it must fail instead of converting it to an
        // int.
        const TEventInfoStructure record = TEventBuilder().Weather(stored, "SCALE_HUMIDITY").Build();
        const TStoredEntry s = TEventEditor(FORM_MODE_MODIFY_EVENT, &record).StoredEntry(MEASURE_IMPERIAL);
        QCOMPARE(s.failure, QStringLiteral("\"%1\" is not a valid number.").arg(stored));
        // The box keeps 0 rather than a truncated or wrapped value.
        QCOMPARE(s.entry.humidityValue, 0);
        // A kept temperature far beyond any converts to the end of the range.
        QCOMPARE(TemperatureInScale(2000000000, TEMP_CELSIUS, TEMP_FAHRENHEIT), std::numeric_limits<int>::max());
        // At the low end the Celsius value, about -1.19 billion, fits; it is computed in double
        // and then rounded.
        QCOMPARE(TemperatureInScale(std::numeric_limits<int>::min(), TEMP_FAHRENHEIT, TEMP_CELSIUS),
                 int(std::lround((double(std::numeric_limits<int>::min()) - 32) * 5 / 9)));
    }

    // ------------------------------------------------------------ remembered weather and vitals

    void rememberedWeather_data()
    {
        QTest::addColumn<QVariantMap>("kept");
        QTest::addColumn<int>("scale");   // of today
        QTest::addColumn<int>("conditionId");      // -99: absent
        QTest::addColumn<int>("conditionIndex");
        QTest::addColumn<int>("temperature");
        const int none = -99;
        const int c = TEMP_CELSIUS, f = TEMP_FAHRENHEIT;
        QTest::newRow("nothing kept") << QVariantMap{} << f << none << none << 0;
        // The identity wins over the place when both are kept, so the index stays absent.
        QTest::newRow("condition by identity")
            << QVariantMap{{"ConditionsID", 3}, {"Conditions", 5}} << f << 3 << none << 0;
        QTest::newRow("an older version's place") << QVariantMap{{"Conditions", 5}} << f << none << 5 << 0;
        // 68 F read under Celsius is 20; below, -5 C under Fahrenheit is 23.
        QTest::newRow("fahrenheit offered in celsius")
            << QVariantMap{{"Temperature", 68}, {"TemperatureScale", f}} << c << none << none << 20;
        QTest::newRow("celsius offered in fahrenheit")
            << QVariantMap{{"Temperature", -5}, {"TemperatureScale", c}} << f << none << none << 23;
        QTest::newRow("the same scale") << QVariantMap{{"Temperature", 21}, {"TemperatureScale", c}} << c << none << none << 21;
        // Without a kept scale the number is taken in today's scale, so 68 under Celsius stays 68.
        QTest::newRow("no scale kept") << QVariantMap{{"Temperature", 68}} << c << none << none << 68;
    }

    void rememberedWeather()
    {
        QFETCH(QVariantMap, kept);
        QFETCH(int, scale);
        QFETCH(int, conditionId);
        QFETCH(int, conditionIndex);
        QFETCH(int, temperature);
        // Kept values are written into the WxConditions group before reading.
        auto s = OpenSettingsKey(QStringLiteral("WxConditions"));
        for (auto it = kept.cbegin(); it != kept.cend(); ++it)
            s->setValue(it.key(), it.value());
        // Today's scale decides whether the kept temperature is converted.
        const TWeatherDefaults d = ReadWeatherDefaults(*s, scale);
        QCOMPARE(d.conditionId.value_or(-99), conditionId);
        QCOMPARE(d.conditionIndex.value_or(-99), conditionIndex);
        // Every row expects a temperature value; with nothing kept it is 0.
        QCOMPARE(d.temperatureValue, std::optional<int>(temperature));
        // What was not kept is absent, and written with its default.
        if (kept.isEmpty()) {
            QVERIFY(!d.weather && !d.precipitation && !d.precipitationUnitIndex && !d.windBand && !d.conditionIndex);
            QCOMPARE(s->value(QStringLiteral("Conditions")).toInt(), -1);
            QCOMPARE(s->value(QStringLiteral("PrecipIndex")).toInt(), -1);
            QCOMPARE(s->value(QStringLiteral("UseWinds")).toBool(), false);
            QVERIFY(!s->contains(QStringLiteral("ConditionsID")));
        }
    }

    void rememberedWeatherRoundTrip()
    {
        auto s = OpenSettingsKey(QStringLiteral("WxConditions"));
        TWeatherDefaults d;
        d.weather = true;
        d.conditionId = 4;
        d.conditionIndex = 2;
        d.precipitation = false;
        d.precipitationValue = 3;
        d.precipitationUnitIndex = 1;
        d.temperature = true;
        d.temperatureValue = 12;
        d.humidity = true;
        d.humidityValue = 80;
        d.winds = false;
        // Unchecked boxes keep their values: band 5 comes back with winds false.
        d.windBand = 5;
        WriteWeatherDefaults(*s, d, TEMP_CELSIUS);
        // Written under Celsius and read under Fahrenheit: 12 C is 53.6 F, offered as 54.
        const TWeatherDefaults back = ReadWeatherDefaults(*s, TEMP_FAHRENHEIT);
        QCOMPARE(back.weather, std::optional<bool>(true));
        QCOMPARE(back.conditionId, std::optional<int>(4));
        QCOMPARE(back.precipitation, std::optional<bool>(false));
        QCOMPARE(back.precipitationValue, std::optional<int>(3));
        QCOMPARE(back.precipitationUnitIndex, std::optional<int>(1));
        QCOMPARE(back.temperature, std::optional<bool>(true));
        QCOMPARE(back.temperatureValue, std::optional<int>(54));   // 12 C
        QCOMPARE(back.humidityValue, std::optional<int>(80));
        QCOMPARE(back.winds, std::optional<bool>(false));
        QCOMPARE(back.windBand, std::optional<int>(5));
        // A condition without an identity drops the kept one: its place counts.
        d.conditionId.reset();
        WriteWeatherDefaults(*s, d, TEMP_CELSIUS);
        const TWeatherDefaults placed = ReadWeatherDefaults(*s, TEMP_CELSIUS);
        QVERIFY(!placed.conditionId);
        QCOMPARE(placed.conditionIndex, std::optional<int>(2));
    }

    void rememberedVitalsPerUser()
    {
        const QString userWeight = QStringLiteral("64");
        // Nothing kept: the user's weight is offered, the rest absent, and
        // the texts' defaults are written.
        auto first = OpenVitalDefaults(1);
        const TVitalDefaults none = ReadVitalDefaults(*first, userWeight, MEASURE_IMPERIAL);
        QCOMPARE(none.weightText, std::optional<QString>(userWeight));
        QVERIFY(!none.hrRest && !none.hrRestValue && !none.hrZoneIndex && !none.sleepText && !none.weight);
        QCOMPARE(first->value(QStringLiteral("Sleep")).toString(), QStringLiteral("0"));
        QCOMPARE(first->value(QStringLiteral("TargetHRZone")).toInt(), -1);

        // Every vital is set, some checked and some not, then written and read back in the same
        // system.
        TVitalDefaults d;
        d.hrRest = true;
        d.hrRestValue = 48;
        d.hrZone = true;
        d.hrZoneValue = 140;
        d.hrZoneIndex = 2;
        d.hrMax = false;
        d.hrMaxValue = 0;
        d.hrChron = true;
        d.hrChronValue = 55;
        d.weight = true;
        d.weightText = QStringLiteral("71.5");
        d.sleep = true;
        d.sleepText = QStringLiteral("7");
        d.bodyFat = false;
        d.bodyFatText = QString();
        WriteVitalDefaults(*first, d, MEASURE_IMPERIAL);
        const TVitalDefaults back = ReadVitalDefaults(*first, userWeight, MEASURE_IMPERIAL);
        QCOMPARE(back.hrRestValue, std::optional<int>(48));
        QCOMPARE(back.hrZoneIndex, std::optional<int>(2));
        QCOMPARE(back.hrChron, std::optional<bool>(true));
        QCOMPARE(back.hrChronValue, std::optional<int>(55));
        QCOMPARE(back.weightText, std::optional<QString>(QStringLiteral("71.5")));
        QCOMPARE(back.sleepText, std::optional<QString>(QStringLiteral("7")));
        QCOMPARE(back.bodyFat, std::optional<bool>(false));
        // An unchecked body fat with an empty text comes back as an engaged empty string, not as
        // absent.
        QCOMPARE(back.bodyFatText, std::optional<QString>(QString()));

        // An empty weight kept offers the user's; another user has his own.
        d.weightText = QString();
        WriteVitalDefaults(*first, d, MEASURE_IMPERIAL);
        QCOMPARE(ReadVitalDefaults(*first, userWeight, MEASURE_IMPERIAL).weightText, std::optional<QString>(userWeight));
        // User 2's group is separate, so nothing written for user 1 shows there.
        const TVitalDefaults second = ReadVitalDefaults(*OpenVitalDefaults(2), userWeight, MEASURE_IMPERIAL);
        QVERIFY(!second.hrRest && !second.sleepText);
    }

    // A remembered number is taken only when its box can show it: one past
    // the range of int is not wrapped into it, and one outside the box's
    // range is not remembered. The box's bounds themselves are kept. A
    // temperature is checked as the box gets it, in today's scale.
    void rememberedNumbersOutsideTheirBoxes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kept");   // as the settings file holds it
        QTest::addColumn<int>("read");       // -99: not remembered
        QTest::addColumn<int>("keptIn");     // the scale a temperature was kept in
        QTest::addColumn<int>("shownIn");    // and the scale of today
        const int none = -99, c = TEMP_CELSIUS, f = TEMP_FAHRENHEIT;
        // Each row: settings key, kept text, expected value or -99, the scale kept in and today's
        // scale, both defaulting to Celsius.
        const auto row = [](const char *tag, const char *name, const char *kept, int read, int keptIn = TEMP_CELSIUS,
                            int shownIn = TEMP_CELSIUS) {
            QTest::newRow(tag) << QString::fromLatin1(name) << QString::fromLatin1(kept) << read << keptIn << shownIn;
        };
        // 2147483648 is one past int's maximum.
        row("temperature 2147483648", "Temperature", "2147483648", none);
        // 4294967316 would wrap to 20 in 32 bits, a value the box could show; it must be refused
        // instead.
        row("temperature 4294967316", "Temperature", "4294967316", none);
        row("temperature -2147483649", "Temperature", "-2147483649", none);
        // The temperature box spans -20 to 130 in whichever scale is shown.
        row("temperature just below the box", "Temperature", "-21", none);
        row("temperature just above the box", "Temperature", "131", none);
        row("temperature at the box's bottom", "Temperature", "-20", -20);
        row("temperature at the box's top", "Temperature", "130", 130);
        // A change of scale: the bounds hold for the converted value, not
        // for the one kept.
        row("-20 F under Celsius is -29", "Temperature", "-20", none, f, c);
        row("-10 F under Celsius is -23", "Temperature", "-10", none, f, c);
        // (-4 - 32) x 5/9 = -20 exactly, the bottom.
        row("-4 F under Celsius is the box's bottom", "Temperature", "-4", -20, f, c);
        row("266 F under Celsius is the box's top", "Temperature", "266", 130, f, c);
        // (267 - 32) x 5/9 = 130.6, rounded to 131, above the top.
        row("267 F under Celsius is 131", "Temperature", "267", none, f, c);
        row("2147483647 F under Celsius", "Temperature", "2147483647", none, f, c);
        // 55 x 9/5 + 32 = 131, above the top.
        row("55 C under Fahrenheit is 131", "Temperature", "55", none, c, f);
        row("54 C under Fahrenheit is 129", "Temperature", "54", 129, c, f);
        // -29 x 9/5 + 32 = -20.2, offered as -20.
        row("-29 C under Fahrenheit is -20", "Temperature", "-29", -20, c, f);
        row("-30 C under Fahrenheit is -22", "Temperature", "-30", none, c, f);
        row("humidity just above the box", "Humidity", "101", none);
        row("humidity at the box's top", "Humidity", "100", 100);
        row("precipitation just above the box", "Preciptation", "33", none);
        row("precipitation at the box's top", "Preciptation", "32", 32);
        // 4294967346 would wrap to 50 in 32 bits.
        row("resting heart rate 4294967346", "HRResting", "4294967346", none);
        row("heart rate in zone below the box", "HRInZone", "-1", none);
        row("average heart rate at the box's bottom", "HRChron", "0", 0);
        row("maximum heart rate just above the box", "HRMax", "251", none);
        row("maximum heart rate at the box's top", "HRMax", "250", 250);
    }
    void rememberedNumbersOutsideTheirBoxes()
    {
        QFETCH(QString, name);
        QFETCH(QString, kept);
        QFETCH(int, read);
        QFETCH(int, keptIn);
        QFETCH(int, shownIn);
        auto wx = OpenSettingsKey(QStringLiteral("WxConditions"));
        auto vs = OpenVitalDefaults(1);
        // Each box ticked when the value was kept.
        const std::map<QString, const char *> ticks{
            {"Temperature", "UseTemperature"}, {"Humidity", "UseHumidity"}, {"Preciptation", "UsePecipitation"},
            {"HRResting", "UseHRResting"},     {"HRInZone", "UseHRInZone"}, {"HRChron", "UseHRChron"},
            {"HRMax", "UseHRMax"}};
        // Both groups get the value, the kept scale and the tick, so whichever group reads the
        // name sees a ticked box holding the kept text.
        for (QSettings *s : {wx.get(), vs.get()}) {
            s->setValue(name, kept);
            s->setValue(QStringLiteral("TemperatureScale"), keptIn);
            s->setValue(QString::fromLatin1(ticks.at(name)), true);
        }
        const TWeatherDefaults w = ReadWeatherDefaults(*wx, shownIn);
        const TVitalDefaults v = ReadVitalDefaults(*vs, QStringLiteral("64"), MEASURE_METRIC);
        // Pairs each name with its read value and tick, as they came from the group that reads
        // that name.
        const std::map<QString, std::pair<std::optional<int>, std::optional<bool>>> remembered{
            {"Temperature", {w.temperatureValue, w.temperature}},
            {"Humidity", {w.humidityValue, w.humidity}},
            {"Preciptation", {w.precipitationValue, w.precipitation}},
            {"HRResting", {v.hrRestValue, v.hrRest}},
            {"HRInZone", {v.hrZoneValue, v.hrZone}},
            {"HRChron", {v.hrChronValue, v.hrChron}},
            {"HRMax", {v.hrMaxValue, v.hrMax}}};
        // A box without a remembered number is offered unticked: ticked, it
        // would store the 0 it shows.
        QCOMPARE(remembered.at(name).second, std::optional<bool>(read != -99));
        // A temperature not remembered sets its box to 0, in today's scale.
        const bool temperature = name == QLatin1String("Temperature");
        std::optional<int> expected;
        // Remembered gives the kept value; not remembered gives 0 for a temperature and absent for
        // any other number.
        if (read != -99 || temperature)
            expected = read != -99 ? read : 0;
        QCOMPARE(remembered.at(name).first, expected);
        // The typed temperature behind the box is the kept value in its kept scale, or 0 in
        // today's scale when refused.
        if (temperature)
            QCOMPARE(w.temperatureTyped, std::optional(read != -99 ? TTypedTemperature{kept.toInt(), keptIn}
                                                                   : TTypedTemperature{0, shownIn}));
        // What is kept stays kept.
        QCOMPARE(wx->value(name).toString(), kept);
    }

    // A weight keeps its meaning across a change of units: remembered, stored
    // and offered again, it carries the measurement system it was entered in.
    void weightKeepsItsUnit_data()
    {
        QTest::addColumn<QString>("weight");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("converted");
        const int imperial = MEASURE_IMPERIAL, metric = MEASURE_METRIC;
        // 150 lb is 68.04 kg, offered as 68.
        QTest::newRow("pounds to kilograms") << "150" << imperial << metric << "68";
        // 70 kg is 154.32 lb, offered as 154.3.
        QTest::newRow("kilograms to pounds") << "70" << metric << imperial << "154.3";
        // 68,5 with a decimal comma is 68.5 kg, or 151.0 lb, offered as 151.
        QTest::newRow("decimal comma") << "68,5" << metric << imperial << "151";
        QTest::newRow("same system") << "150" << imperial << imperial << "150";
        // -1 is no known system: the text stays as it is, and the stored weight scale below is 0.
        QTest::newRow("unknown system") << "150" << -1 << metric << "150";
        QTest::newRow("no number") << "heavy" << imperial << metric << "heavy";
    }

    void weightKeepsItsUnit()
    {
        QFETCH(QString, weight);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, converted);
        // The conversion of the text alone.
        QCOMPARE(WeightInMeasurement(weight, from, to), converted);

        // Remembered in one system, offered in the other.
        auto kept = OpenVitalDefaults(7);
        TVitalDefaults d;
        d.weight = true;
        d.weightText = weight;
        // Remembered in the from system, then read in the to system.
        WriteVitalDefaults(*kept, d, from);
        QCOMPARE(ReadVitalDefaults(*kept, QStringLiteral("64"), to).weightText, std::optional<QString>(converted));

        // Stored with its unit, offered in the other system when modified.
        TVitalStatsStructure vitals = NoVitals();
        vitals.ev_weight = weight;
        // Stored with the from system's weight scale id, so StoredEntry converts it into today's
        // system.
        vitals.ev_weight_scale_id = from < 0 ? 0 : TEventEditor::WeightScaleId(from);
        const TEventInfoStructure record = TEventBuilder().Vitals(vitals).Build();
        QCOMPARE(TEventEditor(FORM_MODE_MODIFY_EVENT, &record).StoredEntry(to).entry.weightText, converted);
    }

    // Shown in the other system and closed untouched, the remembered weight
    // is the one typed, however often the units switch; a weight typed anew
    // in the other system is kept in that system.
    void rememberedWeightKeepsTheWeightTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("typedIn");
        QTest::addColumn<QString>("shown");     // in the other system
        QTest::addColumn<QString>("retyped");   // in the other system; empty: left as shown
        QTest::addColumn<QString>("back");      // in the system typed in
        const int imperial = MEASURE_IMPERIAL, metric = MEASURE_METRIC;
        // 150 lb is offered as 68 kg and left alone; 68 converted back would give 149.9, so 150
        // returns only because the typed value travels with the box.
        QTest::newRow("150 lbs") << "150" << imperial << "68" << "" << "150";
        QTest::newRow("999.9 lbs") << "999.9" << imperial << "453.5" << "" << "999.9";
        QTest::newRow("0.1 lbs") << "0.1" << imperial << "0.05" << "" << "0.1";
        QTest::newRow("68 kgs") << "68" << metric << "149.9" << "" << "68";
        QTest::newRow("70.3 kgs") << "70.3" << metric << "155" << "" << "70.3";
        // 70 kg typed over the offered 68 becomes the remembered weight, read back as 154.3 lb.
        QTest::newRow("typed anew") << "150" << imperial << "68" << "70" << "154.3";
    }

    void rememberedWeightKeepsTheWeightTyped()
    {
        QFETCH(QString, typed);
        QFETCH(int, typedIn);
        QFETCH(QString, shown);
        QFETCH(QString, retyped);
        QFETCH(QString, back);
        // The system the value is offered in after the switch.
        const int other = typedIn == MEASURE_IMPERIAL ? MEASURE_METRIC : MEASURE_IMPERIAL;
        auto kept = OpenVitalDefaults(9);
        TVitalDefaults d;
        d.weight = true;
        d.weightText = typed;
        WriteVitalDefaults(*kept, d, typedIn);
        // Two rounds, since each round writes the settings again; a retyped value ends the loop
        // after one.
        for (int round = 0; round < 2; ++round) {
            const TVitalDefaults offered = ReadVitalDefaults(*kept, QStringLiteral("64"), other);
            QCOMPARE(offered.weightText, std::optional<QString>(shown));
            QVERIFY(offered.weightTyped.has_value());
            // Closed in the other system with the box as the user left it.
            TVitalDefaults left = offered;
            left.weightText = retyped.isEmpty() ? shown : retyped;
            // WeightBehindBox keeps the typed weight while the box still shows the offered text,
            // and otherwise takes the box's text as newly typed.
            left.weightTyped = WeightBehindBox(*offered.weightTyped, shown, *left.weightText);
            WriteVitalDefaults(*kept, left, other);
            QCOMPARE(ReadVitalDefaults(*kept, QStringLiteral("64"), typedIn).weightText, std::optional<QString>(back));
            if (!retyped.isEmpty())
                break;
        }
    }

    // A remembered temperature keeps its meaning as the weight does: shown in
    // the other scale and closed untouched, it is the temperature typed,
    // however often the scale switches; one typed anew is kept in the scale
    // it was typed in; one kept by an older version without its scale is
    // taken in the scale of the day it is read.
    void rememberedTemperatureKeepsTheValueTyped_data()
    {
        QTest::addColumn<QVariantMap>("kept");   // as the settings hold it
        QTest::addColumn<int>("other");          // the scale switched to
        QTest::addColumn<int>("shown");          // in the other scale
        QTest::addColumn<int>("retyped");        // in the other scale; -99: left as shown
        QTest::addColumn<int>("back");           // in the scale it was kept in
        const int c = TEMP_CELSIUS, f = TEMP_FAHRENHEIT, left = -99;
        // 48 F is 8.9 C, offered as 9; 9 C converted back is 48.2 F, 48.
        QTest::newRow("48 F") << QVariantMap{{"Temperature", 48}, {"TemperatureScale", f}} << c << 9 << left << 48;
        // 49 F is 9.4 C, also offered as 9; converting 9 back gives 48, so 49 comes back only
        // through the kept typed value.
        QTest::newRow("49 F") << QVariantMap{{"Temperature", 49}, {"TemperatureScale", f}} << c << 9 << left << 49;
        QTest::newRow("130 F") << QVariantMap{{"Temperature", 130}, {"TemperatureScale", f}} << c << 54 << left << 130;
        QTest::newRow("-4 F") << QVariantMap{{"Temperature", -4}, {"TemperatureScale", f}} << c << -20 << left << -4;
        QTest::newRow("21 C") << QVariantMap{{"Temperature", 21}, {"TemperatureScale", c}} << f << 70 << left << 21;
        QTest::newRow("-5 C") << QVariantMap{{"Temperature", -5}, {"TemperatureScale", c}} << f << 23 << left << -5;
        // 20 C typed anew is 68 F.
        QTest::newRow("typed anew") << QVariantMap{{"Temperature", 48}, {"TemperatureScale", f}} << c << 9 << 20 << 68;
        // An older version's value: 50 read under Celsius is 50 C from then on.
        QTest::newRow("no scale kept") << QVariantMap{{"Temperature", 50}} << c << 50 << left << 122;
        // Nothing kept: 0 under Celsius, which reads as 32 F.
        QTest::newRow("no temperature kept") << QVariantMap{} << c << 0 << left << 32;
    }

    void rememberedTemperatureKeepsTheValueTyped()
    {
        QFETCH(QVariantMap, kept);
        QFETCH(int, other);
        QFETCH(int, shown);
        QFETCH(int, retyped);
        QFETCH(int, back);
        // The rows' values were kept in the scale opposite to the one switched to.
        const int keptIn = other == TEMP_CELSIUS ? TEMP_FAHRENHEIT : TEMP_CELSIUS;
        auto s = OpenSettingsKey(QStringLiteral("WxConditions"));
        for (auto it = kept.cbegin(); it != kept.cend(); ++it)
            s->setValue(it.key(), it.value());
        for (int round = 0; round < 2; ++round) {
            const TWeatherDefaults offered = ReadWeatherDefaults(*s, other);
            QCOMPARE(offered.temperatureValue, std::optional<int>(shown));
            QVERIFY(offered.temperatureTyped.has_value());
            // Closed in the other scale with the box as the user left it.
            TWeatherDefaults closed = offered;
            closed.temperatureValue = retyped == -99 ? shown : retyped;
            closed.temperatureTyped = TemperatureBehindBox(*offered.temperatureTyped, shown, *closed.temperatureValue);
            WriteWeatherDefaults(*s, closed, other);
            QCOMPARE(ReadWeatherDefaults(*s, keptIn).temperatureValue, std::optional<int>(back));
            // A retyped value ends after one round, and so does a value kept without a scale,
            // since the write gives it one and a second round would start from different settings.
            if (retyped != -99 || !kept.contains(QStringLiteral("TemperatureScale")))
                break;
        }
    }

    // New and changed events store the weight's unit; metric is a unit too,
    // never the "none" of 0.
    void weightIsStoredWithItsUnit()
    {
        // Both systems have a positive scale id, as 0 marks no weight scale.
        QVERIFY(TEventEditor::WeightScaleId(MEASURE_IMPERIAL) > 0);
        QVERIFY(TEventEditor::WeightScaleId(MEASURE_METRIC) > 0);
        QVERIFY(TEventEditor::WeightScaleId(MEASURE_METRIC) != TEventEditor::WeightScaleId(MEASURE_IMPERIAL));
        QCOMPARE(TEventEditor::WeightScaleId(MEASURE_METRIC), ScaleId("SCALE_TYPE_MET"));
        // For each system, the new record and a modify's change set store that system's weight
        // scale id, and the id maps back to the system.
        for (const int system : {MEASURE_IMPERIAL, MEASURE_METRIC}) {
            TEditorContext context = Context();
            context.measurementScale = system;
            TEventEntry e = RunEntry();
            e.weight = true;
            e.weightText = QStringLiteral("71.5");
            const TEventEditor adding(FORM_MODE_NEW_EVENT, nullptr);
            QCOMPARE(adding.NewEventRecord(e, context).vitals.ev_weight_scale_id, TEventEditor::WeightScaleId(system));
            QCOMPARE(TEventEditor::MeasurementOfWeightScale(TEventEditor::WeightScaleId(system)), system);

            const TEventEntry loaded = LoadedRun();
            TEventEntry now = loaded;
            now.weight = true;
            now.weightText = QStringLiteral("72");
            // The set's weight unit is an optional holding an optional: the outer one engaged
            // means a change, the inner one holds the id.
            const TEventChanges c = TEventEditor(FORM_MODE_MODIFY_EVENT, nullptr).BuildChanges(loaded, now, context);
            QVERIFY(c.vitals.weightScaleId.has_value());
            QCOMPARE(*c.vitals.weightScaleId, std::optional<int>(TEventEditor::WeightScaleId(system)));
        }
        TEventEntry unweighed = RunEntry();
        // An unchecked weight stores 0.
        QCOMPARE(TEventEditor(FORM_MODE_NEW_EVENT, nullptr).NewEventRecord(unweighed, Context()).vitals.ev_weight_scale_id, 0);
    }

    // ------------------------------------------------------------ the change set

    void changeSetHoldsWhatDiffers_data()
    {
        QTest::addColumn<int>("index");
        const auto cases = ChangeCases();
        for (size_t i = 0; i < cases.size(); ++i)
            QTest::newRow(cases[i].name) << int(i);
    }

    void changeSetHoldsWhatDiffers()
    {
        QFETCH(int, index);
        // Rebuilt from ChangeCases() by index, as in the data function.
        const TChangeCase c = ChangeCases()[size_t(index)];
        // The editor gets a plain stored record with id 9; the differences come from the two
        // entries passed to BuildChanges.
        TEventInfoStructure stored = TEventBuilder().Build();
        stored.evt_id = 9;
        const TEventEditor editor(c.mode, &stored);
        const TEventEntry loaded = LoadedRun();
        TEventEntry now = loaded;
        c.edit(now);
        QCOMPARE(Changed(editor.BuildChanges(loaded, now, Context())), c.changed);
    }

    void changeSetValues()
    {
        // Two gear links are stored, but LoadedRun lists only the trail shoes, so the m_retired
        // link is outside what the form shows.
        TEventInfoStructure stored = TEventBuilder().Gear(m_trail).Gear(m_retired).Build();
        stored.evt_id = 9;
        const TEventEditor editor(FORM_MODE_MODIFY_EVENT, &stored);
        const TEventEntry loaded = LoadedRun();
        TEditorContext context = Context();
        // Metric and Celsius today, so the weight and the temperature are written in those units.
        context.measurementScale = MEASURE_METRIC;
        context.temperatureScale = TEMP_CELSIUS;

        TEventEntry now = loaded;
        // Spaces alone make the title NULL.
        now.title = QStringLiteral("  ");
        // The distance changes, but the calories below follow the time alone.
        now.distance = QStringLiteral("8");
        now.elapsed = QStringLiteral("00:75:00.00");
        now.temperatureValue = 18;
        now.weight = true;
        now.weightText = QStringLiteral("71.5");
        now.checkedGear.clear();
        now.laps[1].notes = QStringLiteral(" second ");
        const TEventChanges c = editor.BuildChanges(loaded, now, context);
        QVERIFY(c.title && !*c.title);   // an empty title is NULL
        QCOMPARE(*c.elapsed, QStringLiteral("01:15:00.00"));
        QCOMPARE(*c.calories, 394.0f);   // 0.075 x 70 x 75 = 393.75
        // The temperature is rewritten whole, in the user's scale now.
        QCOMPARE(c.weather.size(), size_t(1));
        // Both temperature scales are removed, so the earlier Fahrenheit reading cannot remain
        // beside the new Celsius one.
        QCOMPARE(c.weather[0].removeScaleIds, (std::vector<int>{ScaleId("SCALE_TEMP_CEL"), ScaleId("SCALE_TEMP_FAHR")}));
        QCOMPARE(*c.weather[0].value, 18.0);
        QCOMPARE(c.weather[0].scaleId, ScaleId("SCALE_TEMP_CEL"));
        QCOMPARE(**c.vitals.weight, 71.5);
        // A metric weight is stored with its unit, not with the 0 that reads as none.
        QCOMPARE(**c.vitals.weightScaleId, ScaleId("SCALE_TYPE_MET"));
        // Unlisted gear (retired) keeps its link; the listed one follows its mark.
        QCOMPARE(*c.gearIds, std::vector<int>{m_retired});
        // Laps are stored whole, for the event, with their calories and trimmed notes.
        QCOMPARE(c.laps->size(), size_t(2));
        QCOMPARE((*c.laps)[1].el_notes, QStringLiteral("second"));
        QCOMPARE((*c.laps)[1].el_evt_id, 9);
        QCOMPARE((*c.laps)[1].el_calories, 131.0f);   // 131.25

        // Changes that cannot be stored are refused with their reason.
        const auto refusal = [&](const TEdit &edit) {
            TEventEntry bad = loaded;
            edit(bad);
            try {
                editor.BuildChanges(loaded, bad, context);
            } catch (const std::exception &e) {
                return QString::fromUtf8(e.what());
            }
            return QString();
        };
        QCOMPARE(refusal([](TEventEntry &e) { e.eventTypeId = -1; }), QStringLiteral("No event type is selected."));
        QCOMPARE(refusal([](TEventEntry &e) {
                     // LoadedRun has sleep checked, so the text is read and refused.
                     e.sleepText = QStringLiteral("lots");
                 }),
                 QStringLiteral("The hours of sleep \"lots\" is not a valid number."));
        // The change set's lap message says "integer", worded unlike the lap entry check's "not
        // valid".
        QCOMPARE(refusal([](TEventEntry &e) { e.laps[0].lap = QStringLiteral("one"); }),
                 QStringLiteral("The lap number \"one\" is not a valid integer."));
    }

    // ------------------------------------------------------------ saving

    void saveStoresAndHandsBackTheRecord()
    {
        TdbModule &db = m_db->db();
        const TEditorContext context = Context();

        // A stored event whose details were never read reads them, so that
        // a save keeps them; one that has them is not read again.
        TEventInfoStructure unread = TEventBuilder().Lap(1, QStringLiteral("00:30:00.00"), QStringLiteral("3")).Build();
        // The lap is stored, but the record lacks it and has lap_count -1, which marks details not
        // yet read.
        unread.evt_id = TEventBuilder().Lap(1, QStringLiteral("00:30:00.00"), QStringLiteral("3")).Store();
        unread.laps.clear();
        unread.lap_count = -1;
        TEventEditor reading(FORM_MODE_MODIFY_EVENT, &unread);
        // LoadStoredDetails fetches the stored lap because lap_count is -1.
        reading.LoadStoredDetails(db);
        QCOMPARE(reading.StoredEntry(MEASURE_IMPERIAL).entry.laps.size(), size_t(1));
        // With lap_count 0 the record counts as read, so nothing is fetched and no lap appears.
        unread.lap_count = 0;
        TEventEditor keeping(FORM_MODE_MODIFY_EVENT, &unread);
        keeping.LoadStoredDetails(db);
        QVERIFY(keeping.StoredEntry(MEASURE_IMPERIAL).entry.laps.empty());

        TEventEditor adding(FORM_MODE_NEW_EVENT, nullptr);
        // Adding has no earlier entry, so the loaded side is empty; UpdateEventInfo then builds
        // the records handed back.
        adding.Save(adding.Rules().okSave, {}, LoadedRun(), context);
        adding.UpdateEventInfo(LoadedRun(), context);
        QVERIFY(adding.NewEventID > 0);
        QVERIFY(adding.DataChanged);
        QCOMPARE(adding.SavedEventCount(), 1);
        QCOMPARE(adding.SavedEvents[0].evt_id, adding.NewEventID);
        // LoadedRun's 50 minutes at weight 70 give 262.
        QCOMPARE(adding.SavedEvents[0].evt_calories, 262.0f);
        QCOMPARE(QueryCell(db, QStringLiteral("select evt_calories from event where evt_id = ?"), {adding.NewEventID})
                     .toDouble(),
                 262.0);

        // A planned event stored alone does not count as a change yet.
        TEventEditor planning(FORM_MODE_NEW_PLANNED_EVENT, nullptr);
        planning.Save(planning.Rules().okSave, {}, RunEntry(), context);
        // Stored after the first event, so its id is larger.
        QVERIFY(planning.NewEventID > adding.NewEventID);
        QVERIFY(!planning.DataChanged);
        QCOMPARE(QueryCell(db, QStringLiteral("select evt_type from event where evt_id = ?"), {planning.NewEventID})
                     .toInt(),
                 EVENT_PLANNED);

        // A modify stores the change set and reads the calories back.
        TEventInfoStructure stored = TEventBuilder().Build();
        stored.evt_id = adding.NewEventID;
        TEventEditor modifying(FORM_MODE_MODIFY_EVENT, &stored);
        TEventEntry now = LoadedRun();
        now.distance = QStringLiteral("6");
        // Modify passes the entry as loaded and as it is now; only the distance differs.
        modifying.Save(modifying.Rules().okSave, LoadedRun(), now, context);
        modifying.UpdateEventInfo(now, context);
        QCOMPARE(QueryCell(db, QStringLiteral("select evt_distance from event where evt_id = ?"), {stored.evt_id}),
                 QStringLiteral("6"));
        // Calories stay 262: distance plays no part in the figure and the time is unchanged.
        QCOMPARE(modifying.Calories, 262.0f);
        QCOMPARE(modifying.SavedEvents[0].evt_id, stored.evt_id);

        // A store that fails throws and hands back nothing.
        db.RunSQL(QStringLiteral("alter table event rename to broken"));
        TEventEditor failing(FORM_MODE_NEW_EVENT, nullptr);
        QVERIFY_THROWS_EXCEPTION(std::exception, failing.Save(TSaveRoutine::NewEvent, {}, RunEntry(), context));
        QVERIFY(!failing.DataChanged);
        QCOMPARE(failing.SavedEventCount(), 0);
        // The table gets its name back before the test ends.
        db.RunSQL(QStringLiteral("alter table broken rename to event"));
        // Maps a save routine to its procedure name.
        QCOMPARE(QString::fromLatin1(TEventEditor::ProcedureOf(TSaveRoutine::PlannedEventChanges)),
                 QStringLiteral("SavePlannedEventChanges"));
    }
};

QTEST_MAIN(TestEventEditor)
#include "test_eventeditor.moc"
