// Event persistence: round trips with every optional part, the "none" values,
// gear totals through save, delete and reconcile, and all-or-nothing failures.

#include "AppState.h"
#include "DataModule.h"
#include "EventChanges.h"
#include "Lookups.h"
#include "TestSupportCore.h"

#include <QtTest>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <functional>

namespace {
// Returns the stored gear_total_distance as the text the query yields, so the tests compare totals
// as SQLite prints them, such as "104.83", rather than as floating-point values.
QString GearTotal(int gearId)
{
    return QueryCell(QStringLiteral("select gear_total_distance from gear where gear_id = ?"), {gearId});
}

// Builds a gear entry with only the identifier set. The saves in these tests link gear by id
// alone; name, buy date and type come back only through GetEventDetails.
TGearInfoStructure GearRef(int gearId)
{
    TGearInfoStructure g;
    g.gear_id = gearId;
    return g;
}

// A plain logged run: no title, notes, weather, vitals, laps or gear.
TEventInfoStructure PlainEvent(const QString &distance = QStringLiteral("3"), int scaleId = -1)
{
    // The date, start time, elapsed time, calories, course and event type that later tests expect
    // all come from the builder's defaults, since only the distance is set here.
    TEventInfoStructure e = TEventBuilder().Distance(distance).Build();
    // A scale id of zero or below keeps the builder's own scale, so callers pass a real scale only
    // when unit conversion matters to the test.
    if (scaleId > 0)
        e.evt_scale_id = scaleId;
    return e;
}

// Searches every week group for the event and returns a pointer into the caller's vector. The
// pointer is only valid while that vector lives, and it is null when the loader did not return the
// event.
const TLoadedEventNode *FindLoaded(const std::vector<TWeekGroup> &weeks, int eventId)
{
    for (const auto &w : weeks)
        for (const auto &n : w.events)
            if (n.record.evt_id == eventId)
                return &n;
    return nullptr;
}
} // namespace

// Each test function builds its own TTestDatabase and user. Most also hold a TRecordingReports so
// they can check that the store signalled failures by throwing and did not report them itself.
class TestEvents : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this before every test function, so each test starts with gblEventTypes empty,
    // whatever an earlier test's database left in it.
    void init() { gblEventTypes.clear(); }

    // Saves one event with a title, notes, weather, full vitals, two laps and a gear link. It then
    // checks the stored SQL forms, the tree loader's record and the details read separately.
    void roundTripWithEveryPart()
    {
        TTestDatabase t;
        TRecordingReports reports;
        t.addUser();
        const int km = ScaleId("SCALE_DISTANCE_KM");
        // The gear is kept in miles while the event's laps use km, so the save has to link gear
        // whose scale differs from the event's.
        const int gearId = InsertGear(QStringLiteral("Trainers"), QStringLiteral("10"), ScaleId("SCALE_DISTANCE_MI"));

        TEventInfoStructure e = PlainEvent(QStringLiteral("5.0"));
        e.evt_title = QStringLiteral("  Morning tempo  ");
        e.evt_notes = QStringLiteral(" felt good ");
        e.evt_wx_id = 2;
        e.vitals.ev_hr_resting = 48;
        e.vitals.ev_hr_chron = 60;
        e.vitals.ev_hr_max = 181;
        e.vitals.ev_hr_in_zone = 150;
        e.vitals.ev_hr_scale_id = ScaleId("SCALE_HRZONE_AEROBIC");
        e.vitals.ev_hr_time = QStringLiteral(" 00:20:00.00 ");
        e.vitals.ev_hr_notes = QStringLiteral("steady");
        e.vitals.ev_weight = QStringLiteral("70.5");
        e.vitals.ev_weight_scale_id = 3;
        e.vitals.ev_sleep = QStringLiteral("7.5");
        e.vitals.ev_body_fat = QStringLiteral("12.5");
        // The laps are listed second then first, and the lap of only spaces is expected back with
        // NULL notes. This checks both the lap ordering on read and the trimming of lap notes.
        TEventLapStructure lap2{0, 0, 2, QStringLiteral("00:13:10.25"), {}, QStringLiteral("2.5"), 1, km, 150.5f,
                                QStringLiteral("  ")};
        TEventLapStructure lap1{0, 0, 1, QStringLiteral("14:00.25"), {}, QStringLiteral("2.5"), 1, km, 160.f,
                                QStringLiteral(" first ")};
        e.laps = {lap2, lap1};
        e.gear = {GearRef(gearId)};
        e.weather = {{0, QStringLiteral("21.5"), ScaleId("SCALE_TEMP_CEL")}, {0, QStringLiteral("60"), ScaleId("SCALE_HUMIDITY")}};

        // SaveNewEvent both returns the new id and writes it into e.evt_id, which the next
        // comparison relies on.
        const int id = t.db().SaveNewEvent(e);
        QVERIFY(id > 0);
        QCOMPARE(e.evt_id, id);
        QCOMPARE(reports.reports.size(), size_t(0));

        // Stored forms: distance as typed text, ISO date, hh:mm:ss time, trimmed title, notes untrimmed.
        QCOMPARE(QueryCell(QStringLiteral("select evt_distance || '|' || typeof(evt_distance) || '|' || evt_date || '|' || "
                                     "evt_start_time || '|' || evt_title || '|' || evt_notes from event")),
                 QStringLiteral("5.0|text|2005-06-24|07:15:30|Morning tempo| felt good "));
        // The surrounding spaces of the heart-rate time are trimmed, and the weight text "70.5" is
        // stored as a SQLite real rather than as text.
        QCOMPARE(QueryCell(QStringLiteral("select ev_hr_time || '|' || typeof(ev_weight) from event_vitals")),
                 QStringLiteral("00:20:00.00|real"));
        // Exactly one lap row has NULL notes: the one whose notes were only spaces. The " first "
        // notes are kept, trimmed.
        QCOMPARE(QueryCell(QStringLiteral("select count(*) from event_lap where el_notes is null")), QStringLiteral("1"));

        // Read back through the tree loader...
        const auto weeks = UserEvents(t.db(), EVENT_LOGGED);
        // UserEvents returns logged events grouped by week, and FindLoaded finds this one among
        // them.
        const TLoadedEventNode *node = FindLoaded(weeks, id);
        QVERIFY(node);
        const TEventInfoStructure &r = node->record;
        // The loader uses the trimmed title as the node's caption.
        QCOMPARE(node->caption, QStringLiteral("Morning tempo"));
        QCOMPARE(r.evt_title, QStringLiteral("Morning tempo"));
        QCOMPARE(r.evt_crs_id, 1);
        QCOMPARE(r.evt_et_id, 1);
        QCOMPARE(r.evt_wx_id, 2);
        QCOMPARE(r.evt_distance, QStringLiteral("5.0"));
        QCOMPARE(r.evt_scale_id, e.evt_scale_id);
        QCOMPARE(r.evt_date, QDate(2005, 6, 24));
        QCOMPARE(r.evt_start_time, QTime(7, 15, 30));
        QCOMPARE(r.evt_end_time, QStringLiteral("00:27:10.50"));
        QCOMPARE(r.evt_notes, QStringLiteral(" felt good "));
        QCOMPARE(r.evt_calories, 310.5f);
        QCOMPARE(r.evt_type, EVENT_LOGGED);
        QCOMPARE(r.node_type, EVENT_LOGGED);
        // The loader leaves laps unread, and lap_count -1 marks that. GetEventDetails below sets
        // the real count of 2.
        QCOMPARE(r.lap_count, -1);
        QVERIFY(r.vitals.ev_id > 0);
        QCOMPARE(r.vitals.ev_hr_resting, 48);
        QCOMPARE(r.vitals.ev_hr_chron, 60);
        QCOMPARE(r.vitals.ev_hr_max, 181);
        QCOMPARE(r.vitals.ev_hr_in_zone, 150);
        QCOMPARE(r.vitals.ev_hr_scale_id, e.vitals.ev_hr_scale_id);
        QCOMPARE(r.vitals.ev_hr_time, QStringLiteral("00:20:00.00"));
        QCOMPARE(r.vitals.ev_hr_notes, QStringLiteral("steady"));
        QCOMPARE(r.vitals.ev_weight, QStringLiteral("70.5"));
        QCOMPARE(r.vitals.ev_weight_scale_id, 3);
        QCOMPARE(r.vitals.ev_sleep, QStringLiteral("7.5"));
        QCOMPARE(r.vitals.ev_body_fat, QStringLiteral("12.5"));

        // ...and its details, laps in lap order.
        TEventInfoStructure details = r;
        // It works on a copy, so the loaded record r stays as the loader returned it.
        t.db().GetEventDetails(details);
        QCOMPARE(details.lap_count, 2);
        QCOMPARE(details.laps.size(), size_t(2));
        // Lap 1 comes first even though it was saved second, so details come back ordered by lap
        // number.
        QCOMPARE(details.laps[0].el_lap_id, 1);
        QCOMPARE(details.laps[0].el_evt_id, id);
        QCOMPARE(details.laps[0].el_time, QStringLiteral("14:00.25"));
        // el_time keeps the short "14:00.25" form as typed, while display_time pads it with zero
        // hours to "00:14:00.25".
        QCOMPARE(details.laps[0].display_time, QStringLiteral("00:14:00.25"));
        QCOMPARE(details.laps[0].el_notes, QStringLiteral("first"));
        QCOMPARE(details.laps[1].el_distance, QStringLiteral("2.5"));
        QCOMPARE(details.laps[1].el_scale_id, km);
        QCOMPARE(details.laps[1].el_calories, 150.5f);
        QCOMPARE(details.laps[1].el_notes, QString());
        QCOMPARE(details.gear.size(), size_t(1));
        QCOMPARE(details.gear[0].gear_id, gearId);
        QCOMPARE(details.gear[0].gear_name, QStringLiteral("Trainers"));
        // The buy date and gear type come from the gear row that InsertGear wrote, not from the
        // event, since GearRef set only the id.
        QCOMPARE(details.gear[0].gear_buy_date, QDate(2005, 1, 2));
        QVERIFY(details.gear[0].gear_active);
        QVERIFY(details.gear[0].gear_type);
        QCOMPARE(details.gear[0].gear_type->gt_id, 1);
        QCOMPARE(details.weather.size(), size_t(2));
        // The weather entries come back in the order they were saved, temperature before humidity.
        QCOMPARE(details.weather[0].text, QStringLiteral("21.5"));
        QCOMPARE(details.weather[0].scale_id, ScaleId("SCALE_TEMP_CEL"));
        QCOMPARE(details.weather[1].text, QStringLiteral("60"));
    }

    // Blank or whitespace-only texts, and vitals with nothing to keep, write NULL or no row at
    // all. The loader then returns -1 or empty values for them.
    void noneValuesStoreNothing()
    {
        TTestDatabase t;
        TRecordingReports reports;
        t.addUser();
        TEventInfoStructure e = PlainEvent();
        e.evt_title = QStringLiteral("   ");
        e.evt_notes = QStringLiteral(" \t ");
        // Neither the scale nor the time of the heart-rate zone has an in-zone rate with it, so
        // neither keeps the vitals row alive.
        e.vitals.ev_hr_scale_id = 25;   // a zone without a heart rate in it is not stored
        e.vitals.ev_hr_time = QStringLiteral("00:10:00.00");
        e.vitals.ev_hr_notes = QStringLiteral("  ");
        e.vitals.ev_weight = QString();   // empty counts as none as well
        const int id = t.db().SaveNewEvent(e);
        QVERIFY(id > 0);
        // The default weather id is also stored as NULL, as the middle "NULL" shows, alongside the
        // whitespace-only title and notes.
        QCOMPARE(QueryCell(QStringLiteral("select coalesce(evt_title, 'NULL') || coalesce(evt_wx_id, 'NULL') || "
                                     "coalesce(evt_notes, 'NULL') from event")),
                 QStringLiteral("NULLNULLNULL"));
        QCOMPARE(TableCount(QStringLiteral("event_vitals")), 0);
        QCOMPARE(TableCount(QStringLiteral("event_lap")) + TableCount(QStringLiteral("event_gear")) +
                     TableCount(QStringLiteral("event_weather")),
                 0);

        const auto weeks = UserEvents(t.db(), EVENT_LOGGED);
        const TLoadedEventNode *node = FindLoaded(weeks, id);
        QVERIFY(node);
        // NULL columns come back as -1 for ids and icon, 0 for counts and an empty string for
        // texts, and vitals.ev_id is -1 when no vitals row exists.
        QCOMPARE(node->record.evt_wx_id, -1);
        QCOMPARE(node->record.vitals.ev_id, -1);
        QCOMPARE(node->record.vitals.ev_hr_resting, 0);
        QCOMPARE(node->record.vitals.ev_weight, QString());
        QCOMPARE(node->record.evt_icon, -1);
    }

    // Each vitals value given alone writes one row with NULL everywhere else.
    void singleVitalsValue_data()
    {
        // Each row names one vitals field to set and the full column string expected in
        // event_vitals.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");   // the stored columns, NULL as "-"
        QTest::newRow("body fat") << "body_fat" << "-|-|-|-|-|-|-|-|-|-|12.5";
        QTest::newRow("resting") << "resting" << "52|-|-|-|-|-|-|-|-|-|-";
        // Zone scale and time are stored here because they come with an in-zone rate. Compare
        // noneValuesStoreNothing, where the same scale and time alone write no row.
        QTest::newRow("in zone") << "in_zone" << "-|-|-|140|25|00:12:00.00|-|-|-|-|-";
        QTest::newRow("hr notes") << "notes" << "-|-|-|-|-|-|easy|-|-|-|-";
        // The value " 71.25 " is trimmed before it is stored.
        QTest::newRow("weight") << "weight" << "-|-|-|-|-|-|-|71.25|-|-|-";
        QTest::newRow("weight scale") << "weight_scale" << "-|-|-|-|-|-|-|-|4|-|-";
        // "8" comes back as "8.0" because the sleep value is stored as a real, and SQLite prints a
        // whole real with ".0".
        QTest::newRow("sleep") << "sleep" << "-|-|-|-|-|-|-|-|-|8.0|-";
    }
    // Sets only the field named by the data row. The rest keep the builder's defaults, which count
    // as none and must stay NULL.
    void singleVitalsValue()
    {
        QFETCH(QString, field);
        QFETCH(QString, expected);
        TTestDatabase t;
        TRecordingReports reports;
        t.addUser();
        TEventInfoStructure e = PlainEvent();
        TVitalStatsStructure &v = e.vitals;
        if (field == QLatin1String("body_fat")) v.ev_body_fat = QStringLiteral("12.5");
        if (field == QLatin1String("resting")) v.ev_hr_resting = 52;
        if (field == QLatin1String("in_zone")) {
            v.ev_hr_in_zone = 140;
            v.ev_hr_scale_id = 25;
            v.ev_hr_time = QStringLiteral("00:12:00.00");
        }
        if (field == QLatin1String("notes")) v.ev_hr_notes = QStringLiteral(" easy ");
        if (field == QLatin1String("weight")) v.ev_weight = QStringLiteral(" 71.25 ");
        if (field == QLatin1String("weight_scale")) v.ev_weight_scale_id = 4;
        if (field == QLatin1String("sleep")) v.ev_sleep = QStringLiteral("8");
        QVERIFY(t.db().SaveNewEvent(e) > 0);
        // Exactly one vitals row is written for a single value, whichever field it is.
        QCOMPARE(TableCount(QStringLiteral("event_vitals")), 1);
        // Columns are joined in the order of the expected strings in the data function, with '-'
        // standing for NULL.
        QCOMPARE(QueryCell(QStringLiteral(
                     "select coalesce(ev_hr_resting, '-') || '|' || coalesce(ev_hr_chron, '-') || '|' || "
                     "coalesce(ev_hr_max, '-') || '|' || coalesce(ev_hr_in_zone, '-') || '|' || "
                     "coalesce(ev_hr_scale_id, '-') || '|' || coalesce(ev_hr_time, '-') || '|' || "
                     "coalesce(ev_hr_notes, '-') || '|' || coalesce(ev_weight, '-') || '|' || "
                     "coalesce(ev_weight_scale_id, '-') || '|' || coalesce(ev_sleep, '-') || '|' || "
                     "coalesce(ev_body_fat, '-') from event_vitals")),
                 expected);
    }

    // A course id of 0 is stored as NULL for a planned event but kept as 0 for a logged one, and
    // the loader reads the NULL back as -1.
    void courseOfPlannedAndLoggedEvents()
    {
        TTestDatabase t;
        TRecordingReports reports;
        t.addUser();
        TEventInfoStructure planned = PlainEvent();
        planned.evt_type = EVENT_PLANNED;
        planned.evt_crs_id = 0;
        // This goes through SaveNewEvent with evt_type set to planned, not through
        // SavePlannedEvent, so the planned rule for the course applies on the general save path
        // too.
        const int plannedId = t.db().SaveNewEvent(planned);
        TEventInfoStructure logged = PlainEvent();
        logged.evt_crs_id = 0;
        const int loggedId = t.db().SaveNewEvent(logged);
        QCOMPARE(QueryCell(QStringLiteral("select coalesce(evt_crs_id, 'NULL') from event where evt_id = ?"), {plannedId}),
                 QStringLiteral("NULL"));
        QCOMPARE(QueryCell(QStringLiteral("select evt_crs_id from event where evt_id = ?"), {loggedId}), QStringLiteral("0"));

        const auto weeks = UserEvents(t.db(), EVENT_PLANNED);
        const TLoadedEventNode *node = FindLoaded(weeks, plannedId);
        QVERIFY(node);
        QCOMPARE(node->record.evt_crs_id, -1);
        QCOMPARE(node->record.evt_type, EVENT_PLANNED);
    }

    // The planned-event insert returns the new identifier and puts it on the
    // record, so the event can be handled right away.
    void savePlannedEventReturnsItsId()
    {
        TTestDatabase t;
        TRecordingReports reports;
        t.addUser();
        TEventInfoStructure e = PlainEvent();
        // These fields are set against the planned path on purpose: the type and course are
        // overridden or always written, and the laps and vitals must be left out.
        e.evt_type = EVENT_LOGGED;       // stored as planned whatever the record says
        e.evt_crs_id = 0;                // the course is always written
        e.evt_calories = 262.25f;        // rounded to one decimal, ties to even
        e.laps = {TEventLapStructure{}};
        e.vitals.ev_hr_resting = 50;
        const int id = t.db().SavePlannedEvent(e);
        QVERIFY(id > 0);
        QCOMPARE(e.evt_id, id);
        QCOMPARE(QueryCell(QStringLiteral("select evt_type || '|' || evt_crs_id || '|' || evt_calories from event "
                                     "where evt_id = ?"),
                      {id}),
                 QStringLiteral("0|0|262.2"));
        // SavePlannedEvent writes only the event row, so neither the vitals nor the lap given here
        // are stored.
        QCOMPARE(TableCount(QStringLiteral("event_vitals")) + TableCount(QStringLiteral("event_lap")), 0);
        // Deleting the planned event with its own distance and scale removes the row again.
        t.db().DeleteEvent(e.evt_id, e.evt_distance, e.evt_scale_id);
        QCOMPARE(TableCount(QStringLiteral("event")), 0);
    }

    // Each gear total is kept in its own gear's scale. The totals are traced through saves in
    // miles, km and metres, a delete, and a reconcile from zero.
    void gearTotalsFollowEachGearScale()
    {
        TTestDatabase t;
        TRecordingReports reports;
        const int me = t.addUser();
        const int mi = ScaleId("SCALE_DISTANCE_MI");
        const int km = ScaleId("SCALE_DISTANCE_KM");
        const int shoeMi = InsertGear(QStringLiteral("Shoe in miles"), QStringLiteral("10"), mi);
        const int shoeKm = InsertGear(QStringLiteral("Shoe in km"), QStringLiteral("100"), km);
        const int unused = InsertGear(QStringLiteral("Spare"), QStringLiteral("42.5"), km);

        TEventInfoStructure first = PlainEvent(QStringLiteral("3"), mi);
        first.gear = {GearRef(shoeMi), GearRef(shoeKm)};
        QVERIFY(t.db().SaveNewEvent(first) > 0);
        // The shoe in miles gains the event's 3 mi directly: 10 + 3 = 13.
        QCOMPARE(GearTotal(shoeMi), QStringLiteral("13"));
        QCOMPARE(GearTotal(shoeKm), QStringLiteral("104.83"));   // 3 mi = 4.828032 km

        TEventInfoStructure second = PlainEvent(QStringLiteral("3"), mi);
        second.gear = {GearRef(shoeKm)};
        QVERIFY(t.db().SaveNewEvent(second) > 0);
        // 104.828032 + 4.828032 = 109.656064, shown to two places as 109.66.
        QCOMPARE(GearTotal(shoeKm), QStringLiteral("109.66"));

        TEventInfoStructure metric = PlainEvent(QStringLiteral("5"), km);
        metric.gear = {GearRef(shoeMi)};
        QVERIFY(t.db().SaveNewEvent(metric) > 0);
        // This time a km event adds to the mile gear: 13 + 3.1069 = 16.1069, shown as 16.11.
        QCOMPARE(GearTotal(shoeMi), QStringLiteral("16.11"));   // 5 km = 3.1069 mi

        // Another user's event on the same gear counts too.
        const int other = t.addUser(QStringLiteral("Sam"));
        // 1000 m is 1 km, so the shoe in km goes from 109.66 to 110.66 even though the event
        // belongs to another user.
        TEventInfoStructure theirs = PlainEvent(QStringLiteral("1000"), ScaleId("SCALE_DISTANCE_MTR"));
        theirs.evt_user_id = other;
        theirs.gear = {GearRef(shoeKm)};
        QVERIFY(t.db().SaveNewEvent(theirs) > 0);
        QCOMPARE(GearTotal(shoeKm), QStringLiteral("110.66"));
        // The current user is set back to the first user before the delete, since adding Sam may
        // have changed it.
        frmMainState().CurrentUser = me;

        // Removing the first event takes back its 3 mi from each linked gear: 16.11 - 3 = 13.11
        // and 110.66 - 4.83 = 105.83. Its event_gear links go with it.
        t.db().DeleteEvent(first.evt_id, first.evt_distance, first.evt_scale_id);
        QCOMPARE(GearTotal(shoeMi), QStringLiteral("13.11"));
        QCOMPARE(GearTotal(shoeKm), QStringLiteral("105.83"));
        QCOMPARE(QueryCell(QStringLiteral("select count(*) from event_gear where eg_evt_id = ?"), {first.evt_id}),
                 QStringLiteral("0"));

        // Reconciling agrees with what saving and deleting kept, and restores
        // unused gear to its initial distance.
        t.db().RunSQL(QStringLiteral("update gear set gear_total_distance = 0"));
        // Starting from zero, the reconcile rebuilds each total as initial distance plus linked
        // events. Shoe in miles: 10 + 3.1069 = 13.11. Shoe in km: 100 + 4.828 + 1 = 105.83. The
        // spare has no events and goes back to 42.5.
        QVERIFY(t.db().ReconcileGearMileage());
        QCOMPARE(GearTotal(shoeMi), QStringLiteral("13.11"));
        QCOMPARE(GearTotal(shoeKm), QStringLiteral("105.83"));
        QCOMPARE(GearTotal(unused), QStringLiteral("42.5"));
        QCOMPARE(reports.reports.size(), size_t(0));
    }

    // One rule for every path: each event linked to a gear item counts its
    // distance once, planned or logged. Logging a planned event with another
    // distance, changing its gear and deleting it each leave the totals that
    // the reconcile computes from scratch.
    void gearTotalsAgreeWithTheReconcileThroughAnEventsLife()
    {
        TTestDatabase t;
        TRecordingReports reports;
        t.addUser();
        const int mi = ScaleId("SCALE_DISTANCE_MI");
        const int km = ScaleId("SCALE_DISTANCE_KM");
        const int shoe = InsertGear(QStringLiteral("Shoe"), QStringLiteral("10"), mi);
        const int spare = InsertGear(QStringLiteral("Spare"), QStringLiteral("100"), km);
        // Both totals are joined as "shoe|spare" so one comparison checks both.
        auto totals = [&] { return GearTotal(shoe) + QLatin1Char('|') + GearTotal(spare); };
        // Captures the totals that the save, update or delete left, then reconciles and reads them
        // again. It returns the kept totals when they match, or a string naming both when they
        // differ, so a mismatch shows in the failure message.
        auto reconciled = [&] {
            const QString kept = totals();
            if (!t.db().ReconcileGearMileage())
                return QStringLiteral("reconcile failed");
            const QString fromScratch = totals();
            return fromScratch == kept ? kept : kept + QStringLiteral(" kept, reconcile says ") + fromScratch;
        };

        // Stored planned with its gear, as the importers store planned events.
        TEventInfoStructure planned = TEventBuilder().Planned().Distance(QStringLiteral("5")).Gear(shoe).Build();
        // A planned event with gear adds to that gear too: 10 + 5 = 15.
        const int id = t.db().SaveNewEvent(planned);
        QVERIFY(id > 0);
        QCOMPARE(reconciled(), QStringLiteral("15|100"));

        TEventChanges logged;
        logged.status = EVENT_LOGGED;
        logged.distance = QStringLiteral("6.2");
        // Logging it with 6.2 takes away the old 5 and adds 6.2 to the shoe: 10 - 5 + 6.2 = 16.2.
        t.db().UpdateEvent(id, logged);
        QCOMPARE(reconciled(), QStringLiteral("16.2|100"));

        TEventChanges otherGear;
        otherGear.gearIds = std::vector<int>{spare};
        // Moving the event to the spare gives the shoe back its 10. The spare gains 6.2 mi, which
        // is 9.978 km, for 109.978, shown as 109.98.
        t.db().UpdateEvent(id, otherGear);
        QCOMPARE(reconciled(), QStringLiteral("10|109.98"));   // 6.2 mi = 9.978 km

        TEventChanges plannedAgain;
        plannedAgain.status = EVENT_PLANNED;
        // Turning the event back to planned leaves the totals unchanged, since planned and logged
        // events count alike.
        t.db().UpdateEvent(id, plannedAgain);
        QCOMPARE(reconciled(), QStringLiteral("10|109.98"));

        // The caller's copy may be older than the stored event: what the
        // stored event added is taken away.
        t.db().DeleteEvent(id, QStringLiteral("5"), mi);
        // The stored 6.2 mi is taken off the spare, not the "5" passed in, so the spare returns to
        // 100.
        QCOMPARE(reconciled(), QStringLiteral("10|100"));
        QVERIFY(reports.reports.empty());
    }

    // A reconcile that fails partway must leave every gear total as it was before, and throw for
    // its caller to report.
    void reconcileIsAllOrNothing()
    {
        TTestDatabase t;
        TRecordingReports reports;
        t.addUser();
        const int mi = ScaleId("SCALE_DISTANCE_MI");
        const int a = InsertGear(QStringLiteral("A"), QStringLiteral("1"), mi);
        const int b = InsertGear(QStringLiteral("B"), QStringLiteral("2"), mi);
        TEventInfoStructure e = PlainEvent(QStringLiteral("3"), mi);
        e.gear = {GearRef(a), GearRef(b)};
        QVERIFY(t.db().SaveNewEvent(e) > 0);
        // Setting both totals to 99 makes any partial write visible, since a successful reconcile
        // would give 4 and 5.
        t.db().RunSQL(QStringLiteral("update gear set gear_total_distance = 99"));
        // The second gear item's update fails after the first one was written.
        t.db().RunSQL(QStringLiteral("create trigger fail_b before update on gear when old.gear_id = %1 "
                                     "begin select raise(abort, 'gear is locked'); end").arg(b));
        // The trigger aborts only gear b's update. Gear a still showing 99 afterwards proves its
        // already-written update was rolled back with the rest.
        QVERIFY_THROWS_EXCEPTION(TDatabaseError, t.db().ReconcileGearMileage());
        QCOMPARE(GearTotal(a), QStringLiteral("99"));
        QCOMPARE(GearTotal(b), QStringLiteral("99"));
        // The store shows and logs nothing itself: its caller reports once.
        QVERIFY(!ErrorLogText(t.path()).contains(QStringLiteral("ReconcileGearMileage")));
    }

    // A statement that fails late in a save leaves no part of the event behind.
    void failedSaveLeavesNothing()
    {
        // Dropping event_weather makes the weather insert fail after the event, vitals, lap and
        // gear rows have been written within the same save.
        TTestDatabase t;
        TRecordingReports reports;
        t.addUser();
        const int mi = ScaleId("SCALE_DISTANCE_MI");
        const int shoe = InsertGear(QStringLiteral("Shoe"), QStringLiteral("10"), mi);
        t.db().RunSQL(QStringLiteral("drop table event_weather"));
        TEventInfoStructure e = PlainEvent(QStringLiteral("3"), mi);
        e.vitals.ev_hr_resting = 50;
        e.laps = {TEventLapStructure{0, 0, 1, QStringLiteral("00:27:10.50"), {}, QStringLiteral("3"), 1, mi, 0.f, {}}};
        e.gear = {GearRef(shoe)};
        e.weather = {{0, QStringLiteral("20"), ScaleId("SCALE_TEMP_CEL")}};
        // SaveNewEvent signals the failure with TDatabaseError instead of returning an id.
        QVERIFY_THROWS_EXCEPTION(TDatabaseError, t.db().SaveNewEvent(e));
        // The record's id is not set by a save that did not complete.
        QCOMPARE(e.evt_id, 0);
        QCOMPARE(TableCount(QStringLiteral("event")) + TableCount(QStringLiteral("event_vitals")) +
                     TableCount(QStringLiteral("event_lap")) + TableCount(QStringLiteral("event_gear")),
                 0);
        // The gear total added during the failed save is undone with the rest, leaving the initial
        // 10.
        QCOMPARE(GearTotal(shoe), QStringLiteral("10"));
        // The store only signals; its caller reports.
        QVERIFY(reports.reports.empty());
    }

    // A number text that is not a number is refused, never stored as text.
    void invalidNumberIsRefused_data()
    {
        // Each row puts bad number text into a different part of the event: vitals weight, lap
        // distance or weather measurement.
        QTest::addColumn<QString>("part");
        QTest::newRow("weight") << "weight";
        QTest::newRow("lap distance") << "lap";
        QTest::newRow("weather measurement") << "weather";
    }
    void invalidNumberIsRefused()
    {
        QFETCH(QString, part);
        TTestDatabase t;
        TRecordingReports reports;
        t.addUser();
        TEventInfoStructure e = PlainEvent();
        // The weight text is SQL-shaped, and it must be refused as a number rather than reach the
        // database as text or as a statement.
        if (part == QLatin1String("weight")) e.vitals.ev_weight = QStringLiteral("70); drop table event; --");
        // "2,5x" is refused even though it begins with digits, so a partial parse does not count.
        if (part == QLatin1String("lap")) e.laps = {TEventLapStructure{0, 0, 1, {}, {}, QStringLiteral("2,5x"), 1, 10, 0.f, {}}};
        if (part == QLatin1String("weather")) e.weather = {{0, QStringLiteral("warm"), 1}};
        try {
            t.db().SaveNewEvent(e);
            QFAIL("the event was stored");
        } catch (const TDatabaseError &error) {
            // The refusal comes as a TDatabaseError whose message names the invalid number, and no
            // event row is left behind.
            QVERIFY(QString::fromUtf8(error.what()).contains(QStringLiteral("is not a valid number")));
        }
        QCOMPARE(TableCount(QStringLiteral("event")), 0);
    }

    // What the readers could not read back is refused before anything is
    // written, by both save operations.
    void unreadableValuesAreRefused_data()
    {
        // Each row carries one bad value, a date, distance, elapsed time or calories, with the
        // others valid, and the text the error message must contain.
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("distance");
        QTest::addColumn<QString>("elapsed");
        QTest::addColumn<float>("calories");
        QTest::addColumn<QString>("message");
        const QDate day(2005, 6, 24);
        const QString time = QStringLiteral("00:27:10.50");
        QTest::newRow("year 10000") << QDate(10000, 1, 1) << "3" << time << 300.f << "outside the years 1 to 9999";
        // In QDate, -1 is the year before year 1 because there is no year 0.
        QTest::newRow("year before 1") << QDate(-1, 12, 31) << "3" << time << 300.f << "outside the years 1 to 9999";
        QTest::newRow("no date") << QDate() << "3" << time << 300.f << "not a valid date";
        QTest::newRow("distance NaN") << day << "nan" << time << 300.f << "is not a valid number";
        QTest::newRow("distance infinite") << day << "inf" << time << 300.f << "is not a valid number";
        QTest::newRow("distance negative") << day << "-3" << time << 300.f << "is negative";
        QTest::newRow("distance empty") << day << "" << time << 300.f << "is not a valid number";
        // Hours are limited to two digits and minutes to 0–59, and hundredths must be present. An
        // empty elapsed time is refused as well.
        QTest::newRow("three-digit hours") << day << "3" << "100:40:39.99" << 300.f << "is not valid";
        QTest::newRow("minutes past 59") << day << "3" << "00:75:00.00" << 300.f << "is not valid";
        QTest::newRow("no hundredths") << day << "3" << "00:27:10" << 300.f << "is not valid";
        QTest::newRow("time empty") << day << "3" << "" << 300.f << "is not valid";
        QTest::newRow("calories NaN") << day << "3" << time << float(qQNaN()) << "not a valid number";
        QTest::newRow("calories infinite") << day << "3" << time << float(qInf()) << "not a valid number";
        QTest::newRow("calories negative") << day << "3" << time << -5.f << "are negative";
    }
    void unreadableValuesAreRefused()
    {
        QFETCH(QDate, date);
        QFETCH(QString, distance);
        QFETCH(QString, elapsed);
        QFETCH(float, calories);
        QFETCH(QString, message);
        TTestDatabase t;
        TRecordingReports reports;
        t.addUser();
        const int mi = ScaleId("SCALE_DISTANCE_MI");
        const int shoe = InsertGear(QStringLiteral("Shoe"), QStringLiteral("10"), mi);
        // Gear and a vitals value are attached so the test can show that neither the gear link,
        // the vitals row nor the gear total is written when the event is refused.
        TEventInfoStructure e = TEventBuilder().Distance(distance).Elapsed(elapsed).Calories(calories).Gear(shoe).Build();
        e.evt_date = date;
        e.vitals.ev_hr_max = 170;
        for (const bool planned : {false, true}) {
            // Each save gets a fresh copy, so neither path sees fields written by the other, and
            // both must refuse the same value with the same message text.
            TEventInfoStructure copy = e;
            try {
                planned ? t.db().SavePlannedEvent(copy) : t.db().SaveNewEvent(copy);
                QFAIL("the event was stored");
            } catch (const TDatabaseError &error) {
                QVERIFY2(QString::fromUtf8(error.what()).contains(message), error.what());
            }
        }
        // With both save paths refusing, no event, vitals or gear link exists, and the gear keeps
        // its initial 10.
        QCOMPARE(TableCount(QStringLiteral("event")) + TableCount(QStringLiteral("event_vitals"))
                     + TableCount(QStringLiteral("event_gear")),
                 0);
        QCOMPARE(GearTotal(shoe), QStringLiteral("10"));
        QVERIFY(reports.reports.empty());
    }

    // A delete stopped by the database must leave the event, its vitals, weather and gear links,
    // and the gear total as they were.
    void failedDeleteChangesNothing()
    {
        TTestDatabase t;
        TRecordingReports reports;
        t.addUser();
        const int mi = ScaleId("SCALE_DISTANCE_MI");
        const int shoe = InsertGear(QStringLiteral("Shoe"), QStringLiteral("10"), mi);
        TEventInfoStructure e = PlainEvent(QStringLiteral("3"), mi);
        e.vitals.ev_hr_max = 170;
        e.gear = {GearRef(shoe)};
        e.weather = {{0, QStringLiteral("20"), ScaleId("SCALE_TEMP_CEL")}};
        QVERIFY(t.db().SaveNewEvent(e) > 0);
        // The trigger aborts any delete on event. Whatever the delete removed or changed before
        // that must be undone.
        t.db().RunSQL(QStringLiteral("create trigger keep_events before delete on event "
                                     "begin select raise(abort, 'events are locked'); end"));
        QVERIFY_THROWS_EXCEPTION(TDatabaseError, t.db().DeleteEvent(e.evt_id, e.evt_distance, e.evt_scale_id));
        QCOMPARE(TableCount(QStringLiteral("event")), 1);
        QCOMPARE(TableCount(QStringLiteral("event_vitals")), 1);
        QCOMPARE(TableCount(QStringLiteral("event_weather")), 1);
        QCOMPARE(TableCount(QStringLiteral("event_gear")), 1);
        // The total stays at 10 + 3 = 13, so the 3 mi taken off during the failed delete was
        // restored.
        QCOMPARE(GearTotal(shoe), QStringLiteral("13"));
    }

    // Details replace whatever the record held, also with nothing.
    void detailsAlwaysReplaceTheArrays()
    {
        TTestDatabase t;
        TRecordingReports reports;
        t.addUser();
        TEventInfoStructure e = PlainEvent();
        QVERIFY(t.db().SaveNewEvent(e) > 0);
        // Fills the record with stale counts and entries that the saved event does not have, to
        // check that GetEventDetails clears them instead of appending or keeping them.
        e.lap_count = 3;
        e.laps.resize(3);
        e.gear.resize(2);
        e.weather.resize(1);
        t.db().GetEventDetails(e);
        // lap_count becomes 0, not -1, because details were read and simply found no laps.
        QCOMPARE(e.lap_count, 0);
        QVERIFY(e.laps.empty());
        QVERIFY(e.gear.empty());
        QVERIFY(e.weather.empty());
    }

    // Checks that a title with quotes is stored exactly as given, and that event counts by course
    // or event type include every user's events.
    void titleAndCounts()
    {
        TTestDatabase t;
        TRecordingReports reports;
        t.addUser();
        TEventInfoStructure a = PlainEvent();
        a.evt_crs_id = 2;
        a.evt_et_id = 3;
        QVERIFY(t.db().SaveNewEvent(a) > 0);
        // Adding Sam makes the second event Sam's, so the course count of 2 proves that counts are
        // not limited to one user.
        t.addUser(QStringLiteral("Sam"));   // counts cover every user
        TEventInfoStructure b = PlainEvent();
        b.evt_crs_id = 2;
        b.evt_et_id = 4;
        QVERIFY(t.db().SaveNewEvent(b) > 0);

        t.db().UpdateEventTitle(a.evt_id, QStringLiteral("It's a \"race\""));
        QCOMPARE(QueryCell(QStringLiteral("select evt_title from event where evt_id = ?"), {a.evt_id}),
                 QStringLiteral("It's a \"race\""));
        // Both events use course 2, while event types 3 and 4 are counted apart, and an unused
        // type gives 0.
        QCOMPARE(t.db().GetEventCount(COUNT_BY_COURSE, QStringLiteral("2")), 2);
        QCOMPARE(t.db().GetEventCount(COUNT_BY_EVENT_TYPE, QStringLiteral("3")), 1);
        QCOMPARE(t.db().GetEventCount(COUNT_BY_EVENT_TYPE, QStringLiteral("99")), 0);
        // A key that is not just a number throws instead of being run as part of the query.
        QVERIFY_THROWS_EXCEPTION(TDatabaseError, t.db().GetEventCount(COUNT_BY_COURSE, QStringLiteral("2 or 1=1")));
    }

    // An event never points at a row that is not there: a user, type, course,
    // lap type or gear item that another copy of the program deleted refuses
    // the whole event, and says which kind was missing.
    void missingReferencesAreRefused_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<int>("kind");
        // Each row names the reference to break and the TMissingReferenceError kind expected. A
        // missing lap type is reported as an EventType.
        QTest::newRow("user") << "user" << int(TMissingReferenceError::User);
        QTest::newRow("event type") << "type" << int(TMissingReferenceError::EventType);
        QTest::newRow("course") << "course" << int(TMissingReferenceError::Course);
        QTest::newRow("lap type") << "lap" << int(TMissingReferenceError::EventType);
        QTest::newRow("gear") << "gear" << int(TMissingReferenceError::Gear);
    }
    void missingReferencesAreRefused()
    {
        QFETCH(QString, missing);
        QFETCH(int, kind);
        TTestDatabase t;
        const int me = t.addUser();
        const int mi = ScaleId("SCALE_DISTANCE_MI");
        const int shoe = InsertGear(QStringLiteral("Shoe"), QStringLiteral("10"), mi);
        TEventInfoStructure e = PlainEvent(QStringLiteral("3"), mi);
        // The lap and gear are attached so that their references can be broken one at a time by
        // the rows below.
        e.laps = {TEventLapStructure{0, 0, 1, QStringLiteral("00:27:10.50"), {}, QStringLiteral("3"), 1, mi, 0.f, {}}};
        e.gear = {GearRef(shoe)};
        // The only user is me, so me + 1 and the ids 999 and shoe + 1 point at rows that do not
        // exist.
        if (missing == QLatin1String("user")) e.evt_user_id = me + 1;
        if (missing == QLatin1String("type")) e.evt_et_id = 999;
        if (missing == QLatin1String("course")) e.evt_crs_id = 999;
        if (missing == QLatin1String("lap")) e.laps[0].el_et_id = 999;
        if (missing == QLatin1String("gear")) e.gear.push_back(GearRef(shoe + 1));
        for (bool planned : {false, true}) {
            if (planned && (missing == QLatin1String("lap") || missing == QLatin1String("gear")))
                continue;   // the planned save stores the event row alone
            // Each save gets a fresh copy so an id written by one attempt cannot affect the other.
            TEventInfoStructure copy = e;
            try {
                if (planned)
                    t.db().SavePlannedEvent(copy);
                else
                    t.db().SaveNewEvent(copy);
                QFAIL("the event was stored");
            } catch (const TMissingReferenceError &error) {
                // The error's Kind tells which reference was missing, and the test expects it to
                // match the data row.
                QCOMPARE(int(error.Kind()), kind);
            }
        }
        // Whichever reference was missing, no event, lap or gear link was written, and the gear
        // total below stays at 10.
        QCOMPARE(TableCount(QStringLiteral("event")) + TableCount(QStringLiteral("event_lap")) +
                     TableCount(QStringLiteral("event_gear")),
                 0);
        QCOMPARE(GearTotal(shoe), QStringLiteral("10"));
        // With every row there the same event is stored.
        TEventInfoStructure good = PlainEvent(QStringLiteral("3"), mi);
        good.gear = {GearRef(shoe)};
        // This proves the setup itself was valid, so the failures above came only from the broken
        // reference.
        QVERIFY(t.db().SaveNewEvent(good) > 0);
    }

    // An edit that another program's lock blocks says what happened and what
    // to do, names the file, and keeps the engine's words for the error log.
    void lockedFileSaysWhatToDo()
    {
        // No TRecordingReports is held here because only the text of the thrown errors is checked.
        TTestDatabase t;
        t.addUser();
        TEventInfoStructure e = PlainEvent();
        const int id = t.db().SaveNewEvent(e);
        // A second, separate QSQLITE connection to the same file stands in for another program.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(t.db().ConnectPath());
        QVERIFY(other.open());
        // BEGIN IMMEDIATE takes the file's write lock, so writes from the store's own connection
        // cannot proceed.
        QVERIFY(QSqlQuery(other).exec(QStringLiteral("BEGIN IMMEDIATE")));
        // The short busy timeout makes the store give up waiting for the lock quickly, so each
        // edit fails after about 20 ms instead of hanging.
        t.db().RunSQL(QStringLiteral("PRAGMA busy_timeout = 20"));
        QStringList messages;
        // Both the title update and the delete must fail against the lock, and each error message
        // is collected for the checks after the lock is released.
        for (auto edit : std::initializer_list<std::function<void()>>{
                 [&] { t.db().UpdateEventTitle(id, QStringLiteral("x")); },
                 [&] { t.db().DeleteEvent(id, QString(), 0); }}) {
            try {
                edit();
                QFAIL("the edit went through another program's lock");
            } catch (const TDatabaseError &e) {
                messages << QString::fromUtf8(e.what());
            }
        }
        // Rolling back releases the lock. The handle is reset before removeDatabase because Qt
        // expects no open handle to a connection it removes.
        QSqlQuery(other).exec(QStringLiteral("ROLLBACK"));
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        for (const QString &message : messages) {
            // The message starts with the file path in native separators and says another program
            // holds the lock. It also advises trying again and keeps the engine's "database is
            // locked" text in brackets.
            QVERIFY2(message.startsWith(QStringLiteral("The data file ") + QDir::toNativeSeparators(t.db().ConnectPath())
                                        + QStringLiteral(" is locked by another program")),
                     qPrintable(message));
            QVERIFY2(message.contains(QStringLiteral("try again")), qPrintable(message));
            QVERIFY2(message.contains(QStringLiteral("(database is locked)")), qPrintable(message));
        }
        // Other failures keep the engine's text.
        QVERIFY(DatabaseErrorText(QStringLiteral("1"), QStringLiteral("no such table: x"), QStringLiteral("/f"))
                == QStringLiteral("A database error has occured. no such table: x"));
    }

    // The importers' duplicate test, against a fixed "now".
    void duplicateTest()
    {
        // GetEventID receives a fixed "now", so which events count as future does not depend on
        // the date the test runs.
        TTestDatabase t;
        const int me = t.addUser();
        const int mi = ScaleId("SCALE_DISTANCE_MI");
        const QDateTime now(QDate(2006, 3, 1), QTime(12, 0));
        // The logged event is on the builder's default day, 24 June 2005, at 07:15:30, which the
        // lookups below use.
        TEventInfoStructure logged = PlainEvent(QStringLiteral("5"), mi);
        QVERIFY(t.db().SaveNewEvent(logged) > 0);
        const QDate future = now.date().addDays(30);
        TEventInfoStructure planned = PlainEvent(QStringLiteral("5"), mi);
        planned.evt_type = EVENT_PLANNED;
        planned.evt_date = future;
        QVERIFY(t.db().SaveNewEvent(planned) > 0);
        // This copy shares the planned event's future date but is logged and starts at 18:00, so
        // it can be told apart from the planned one.
        TEventInfoStructure futureLogged = planned;
        futureLogged.evt_type = EVENT_LOGGED;
        futureLogged.evt_start_time = QTime(18, 0);
        QVERIFY(t.db().SaveNewEvent(futureLogged) > 0);

        const QDate day(2005, 6, 24);
        const QString time = QStringLiteral("00:27:10.50");
        auto find = [&](const QString &distance, int scale, const QDate &date, const QTime &start,
                        const QString &elapsed, int user) {
            return t.db().GetEventID(user, distance, scale, date, start, elapsed, now);
        };
        QCOMPARE(find(QStringLiteral("5"), mi, day, QTime(7, 15, 30), time, me), logged.evt_id);
        // A start time one second off already misses, so start times must match exactly.
        QCOMPARE(find(QStringLiteral("5"), mi, day, QTime(7, 15, 31), time, me), 0);
        // Distances are compared as real distances, in any unit.
        QCOMPARE(find(QStringLiteral("5.0"), mi, day, QTime(7, 15, 30), time, me), logged.evt_id);
        // 8.05 km is about 5.002 mi, close enough to match the 5 mi event. 5.1 mi and 5 km (about
        // 3.1 mi) do not match.
        QCOMPARE(find(QStringLiteral("8.05"), ScaleId("SCALE_DISTANCE_KM"), day, QTime(7, 15, 30), time, me),
                 logged.evt_id);
        QCOMPARE(find(QStringLiteral("5.1"), mi, day, QTime(7, 15, 30), time, me), 0);
        QCOMPARE(find(QStringLiteral("5"), ScaleId("SCALE_DISTANCE_KM"), day, QTime(7, 15, 30), time, me), 0);
        QCOMPARE(find(QStringLiteral("5"), mi, day.addDays(1), QTime(7, 15, 30), time, me), 0);
        // A future event matches only planned events, whatever its start time.
        QCOMPARE(find(QStringLiteral("5"), mi, future, QTime(18, 0), time, me), planned.evt_id);
        // Seen from after its day, the same event matches by its start time.
        QCOMPARE(t.db().GetEventID(me, QStringLiteral("5"), mi, future, QTime(18, 0), time, now.addDays(60)),
                 futureLogged.evt_id);
        // A past event without a valid time is matched as planned: none here.
        QCOMPARE(find(QStringLiteral("5"), mi, day, QTime(7, 15, 30), QStringLiteral("bad"), me), 0);
        // Another user's identical event is not a duplicate.
        const int sam = t.addUser(QStringLiteral("Sam"));
        // The same values under Sam's id find nothing, since a duplicate must belong to the same
        // user.
        QCOMPARE(find(QStringLiteral("5"), mi, day, QTime(7, 15, 30), time, sam), 0);
    }
};

// QTEST_MAIN provides main and runs every private slot of TestEvents, with each _data slot feeding
// the rows for the function of the same name.
QTEST_MAIN(TestEvents)
#include "test_events.moc"
