// Changes to a stored event: each column and part of a change set is stored,
// and nothing else of the event, its vitals, laps, gear or weather moves.

#include "TestSupportCore.h"

#include "DataModule.h"
#include "EventChanges.h"
#include "Lookups.h"

#include <QMap>
#include <QTest>

#include <functional>

namespace {

using TChange = std::function<void(TEventChanges &)>;

// Lists the keys of after whose value differs from before, in QMap's sorted key order. A key found
// only in before is ignored, and a new key with an empty value counts as unchanged, since value()
// gives an empty string for a missing key. The expected lists in Cases() must follow the same
// sorted order.
QStringList ChangedKeys(const QMap<QString, QString> &before, const QMap<QString, QString> &after)
{
    QStringList keys;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (before.value(it.key()) != it.value())
            keys << it.key();
    return keys;
}

// One row of the table: the row's name, the edit applied to an empty change set, and the state
// keys expected to differ afterwards.
struct TCase {
    const char *name;
    TChange change;
    QStringList changed;
};

std::vector<TCase> Cases()
{
    // Changes of distance, unit or gear links also move the stored gear totals, so those cases
    // expect this extra key.
    const QStringList gearMoves{QStringLiteral("gear totals")};
    // Appends after the case's own keys; the result stays in sorted order only because "gear ..."
    // sorts after "evt_...".
    auto with = [](QStringList keys, const QStringList &more) { return keys + more; };
    return {
        {"nothing", [](TEventChanges &) {}, {}},
        {"date", [](TEventChanges &c) { c.date = QDate(2005, 7, 1); }, {"evt_date"}},
        {"start time", [](TEventChanges &c) { c.startTime = QTime(18, 5); }, {"evt_start_time"}},
        {"type", [](TEventChanges &c) { c.eventTypeId = 2; }, {"evt_et_id"}},
        {"course", [](TEventChanges &c) { c.courseId = std::optional<int>(2); }, {"evt_crs_id"}},
        {"course cleared", [](TEventChanges &c) { c.courseId = std::optional<int>(); }, {"evt_crs_id"}},
        {"distance", [](TEventChanges &c) { c.distance = QStringLiteral("6.2"); }, with({"evt_distance"}, gearMoves)},
        {"unit", [](TEventChanges &c) { c.scaleId = ScaleId("SCALE_DISTANCE_KM"); }, with({"evt_scale_id"}, gearMoves)},
        {"time", [](TEventChanges &c) { c.elapsed = QStringLiteral("01:15:00.00"); }, {"evt_end_time"}},
        {"calories", [](TEventChanges &c) { c.calories = 401.5f; }, {"evt_calories"}},
        {"title", [](TEventChanges &c) { c.title = std::optional<QString>(QStringLiteral("Hills")); }, {"evt_title"}},
        {"title cleared", [](TEventChanges &c) { c.title = std::optional<QString>(); }, {"evt_title"}},
        {"notes", [](TEventChanges &c) { c.notes = std::optional<QString>(QStringLiteral("Calm")); }, {"evt_notes"}},
        {"condition cleared", [](TEventChanges &c) { c.conditionId = std::optional<int>(); }, {"evt_wx_id"}},
        // Planned or logged, an event counts for its gear: the status alone moves no total.
        {"status", [](TEventChanges &c) { c.status = EVENT_PLANNED; }, {"evt_type"}},
        {"resting rate", [](TEventChanges &c) { c.vitals.hrResting = std::optional<int>(48); }, {"ev_hr_resting"}},
        {"chronic rate", [](TEventChanges &c) { c.vitals.hrChron = std::optional<int>(61); }, {"ev_hr_chron"}},
        {"maximum rate", [](TEventChanges &c) { c.vitals.hrMax = std::optional<int>(181); }, {"ev_hr_max"}},
        {"rate in zone", [](TEventChanges &c) { c.vitals.hrInZone = std::optional<int>(140); }, {"ev_hr_in_zone"}},
        {"zone", [](TEventChanges &c) { c.vitals.hrScaleId = std::optional<int>(ScaleId("SCALE_HRZONE_AEROBIC")); }, {"ev_hr_scale_id"}},
        {"time in zone", [](TEventChanges &c) { c.vitals.hrTime = std::optional<QString>(QStringLiteral("00:20:00.00")); }, {"ev_hr_time"}},
        {"rate notes", [](TEventChanges &c) { c.vitals.hrNotes = std::optional<QString>(QStringLiteral("steady")); }, {"ev_hr_notes"}},
        {"weight", [](TEventChanges &c) { c.vitals.weight = std::optional<double>(71.5); }, {"ev_weight"}},
        {"weight unit", [](TEventChanges &c) { c.vitals.weightScaleId = std::optional<int>(2); }, {"ev_weight_scale_id"}},
        {"sleep", [](TEventChanges &c) { c.vitals.sleep = std::optional<double>(6.5); }, {"ev_sleep"}},
        {"body fat", [](TEventChanges &c) { c.vitals.bodyFat = std::optional<double>(11.5); }, {"ev_body_fat"}},
        {"weight removed", [](TEventChanges &c) { c.vitals.weight = std::optional<double>(); }, {"ev_weight"}},
        {"temperature",
         [](TEventChanges &c) {
             // Replaces the stored 60 Fahrenheit reading: both temperature scales are listed for
             // removal and 18 Celsius is written, so only the weather key moves.
             c.weather.push_back({{ScaleId("SCALE_TEMP_CEL"), ScaleId("SCALE_TEMP_FAHR")}, 18.0, ScaleId("SCALE_TEMP_CEL")});
         },
         {"weather"}},
        {"all weather removed", [](TEventChanges &c) { c.removeAllWeather = true; }, {"weather"}},
        {"gear links", [](TEventChanges &c) { c.gearIds = std::vector<int>{}; }, with({"gear links"}, gearMoves)},
        {"laps",
         [](TEventChanges &c) {
             // The builder is used only to get a lap record in its stored shape; its one lap
             // replaces both stored laps.
             TEventInfoStructure e = TEventBuilder().Lap(1, QStringLiteral("00:30:00.00"), QStringLiteral("3.1")).Build();
             e.laps[0].el_calories = 300;
             c.laps = e.laps;
         },
         {"laps"}},
    };
}

} // namespace

class TestEventChanges : public QObject {
    Q_OBJECT
private slots:
    void eachPartIsStoredAndNothingElse_data()
    {
        // Only an index goes into the data table, since a case holds a std::function; the test
        // function rebuilds Cases() and takes the same entry, so the list's order must stay the
        // same between the two calls.
        QTest::addColumn<int>("index");
        const auto cases = Cases();
        for (size_t i = 0; i < cases.size(); ++i)
            QTest::newRow(cases[i].name) << int(i);
    }

    void eachPartIsStoredAndNothingElse()
    {
        QFETCH(int, index);
        const TCase c = Cases()[size_t(index)];
        // A fresh database for each row, so every case starts from the same stored event.
        TTestDatabase t;
        // Records any error report, so the end of the test can show that a successful update filed
        // none.
        TRecordingReports reports;
        t.addUser();
        const int mi = ScaleId("SCALE_DISTANCE_MI");
        // Gear on the event, so changes to distance, unit or links have gear totals to move.
        const int shoe = InsertGear(QStringLiteral("Shoe"), QStringLiteral("10"), mi);
        QVERIFY(t.db().Reference().SaveNewWxCondition(QStringLiteral("Sunny")));
        // Every vital gets a value different from those the cases set, so each vitals case is a
        // real change that the comparison sees.
        TVitalStatsStructure v = NoVitals();
        v.ev_hr_resting = 50;
        v.ev_hr_chron = 60;
        v.ev_hr_max = 180;
        v.ev_hr_in_zone = 150;
        v.ev_hr_scale_id = ScaleId("SCALE_HRZONE_EASY");
        v.ev_hr_time = QStringLiteral("00:10:00.00");
        v.ev_hr_notes = QStringLiteral("easy");
        v.ev_weight = QStringLiteral("70");
        v.ev_weight_scale_id = 1;
        v.ev_sleep = QStringLiteral("7");
        v.ev_body_fat = QStringLiteral("12");
        // The event carries a title, notes, a condition, vitals, two weather readings, two laps
        // and the gear, so every part a case might disturb has stored content.
        const int id = TEventBuilder()
                           .Title(QStringLiteral("Tempo"))
                           .Notes(QStringLiteral("Windy"))
                           .Condition(1)
                           .Vitals(v)
                           .Weather(QStringLiteral("60"), "SCALE_TEMP_FAHR")
                           .Weather(QStringLiteral("40"), "SCALE_HUMIDITY")
                           .Lap(1, QStringLiteral("00:13:00.00"), QStringLiteral("1.5"))
                           .Lap(2, QStringLiteral("00:14:10.50"), QStringLiteral("1.5"))
                           .Gear(shoe)
                           .Store();

        // A key-to-text snapshot of the stored event; its keys cover the event row, vitals,
        // weather, laps, gear links and gear totals.
        const auto before = StoredEventState(t.db(), id);
        TEventChanges changes;
        c.change(changes);
        // A time change moves evt_end_time alone: the store does not recompute calories, which
        // reach it only in the change set.
        t.db().UpdateEvent(id, changes);
        QCOMPARE(ChangedKeys(before, StoredEventState(t.db(), id)), c.changed);
        // A successful update files no error report.
        QVERIFY(reports.reports.empty());
    }

    // A vitals change of an event without vitals makes one row with what is
    // given, none when all of it is NULL, and never a second row.
    void vitalsRowIsInsertedOnlyOnce()
    {
        TTestDatabase t;
        t.addUser();
        const int id = TEventBuilder().Store();
        TEventChanges none;
        none.vitals.weight = std::optional<double>();
        t.db().UpdateEvent(id, none);
        QCOMPARE(TableCount(QStringLiteral("event_vitals")), 0);
        TEventChanges first;
        first.vitals.hrResting = std::optional<int>(52);
        // The first vitals change with a value inserts the event's vitals row.
        t.db().UpdateEvent(id, first);
        TEventChanges second;
        second.vitals.sleep = std::optional<double>(8);
        // The second change updates that row instead of inserting another, and the resting rate
        // from the first stays.
        t.db().UpdateEvent(id, second);
        QCOMPARE(TableCount(QStringLiteral("event_vitals")), 1);
        // Sleep is stored as a real number, so the concatenation shows 8.0 for the 8 given.
        QCOMPARE(QueryCell(QStringLiteral("select ev_hr_resting || '/' || ev_sleep from event_vitals where ev_evt_id = ?"), {id}),
                 QStringLiteral("52/8.0"));
    }

    // A change that cannot be stored whole changes nothing.
    void refusedChangeChangesNothing_data()
    {
        QTest::addColumn<int>("what");
        // Each row makes one part of an otherwise valid change unstorable; the row's number
        // selects the edit in the switch below.
        QTest::newRow("distance not a number") << 0;
        QTest::newRow("time without two-digit hours") << 1;
        QTest::newRow("weight not finite") << 2;
        QTest::newRow("event gone") << 3;
        QTest::newRow("distance negative") << 4;
        QTest::newRow("calories negative") << 5;
        QTest::newRow("year 10000") << 6;
    }
    void refusedChangeChangesNothing()
    {
        QFETCH(int, what);
        TTestDatabase t;
        t.addUser();
        const int mi = ScaleId("SCALE_DISTANCE_MI");
        const int shoe = InsertGear(QStringLiteral("Shoe"), QStringLiteral("10"), mi);
        int id = TEventBuilder().Gear(shoe).Store();
        const auto before = StoredEventState(t.db(), id);
        // Every change also carries a valid title and the removal of the gear link, so a partly
        // stored change would show in the row or in the gear totals.
        TEventChanges c;
        c.title = std::optional<QString>(QStringLiteral("Changed"));
        c.gearIds = std::vector<int>{};
        switch (what) {
        case 0: c.distance = QStringLiteral("1.2.3"); break;
        // Three-digit hours, where the time needs exactly two.
        case 1: c.elapsed = QStringLiteral("100:40:39.99"); break;
        case 2: c.vitals.weight = std::optional<double>(qInf()); break;
        // Aims the update at an id with no stored event.
        case 3: id += 100; break;
        case 4: c.distance = QStringLiteral("-3"); break;
        case 5: c.calories = -1.f; break;
        case 6: c.date = QDate(10000, 1, 1); break;
        }
        // The whole update throws TDatabaseError instead of storing its valid parts.
        QVERIFY_THROWS_EXCEPTION(TDatabaseError, t.db().UpdateEvent(id, c));
        // For the missing-event row the real event's id is compared, as id was moved past it.
        QCOMPARE(StoredEventState(t.db(), what == 3 ? id - 100 : id), before);
    }
};

QTEST_MAIN(TestEventChanges)
#include "test_eventchanges.moc"
