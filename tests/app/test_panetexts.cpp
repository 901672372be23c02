// What the detail panes show for values that stand for nothing (a vital not
// given, a lap or an event without distance) and for the user's own unit.

#include "AppState.h"
#include "DetailPanes.h"
#include "EventTree.h"
#include "EventTreeController.h"
#include "Lookups.h"
#include "MainWindow.h"
#include "TestSupport.h"
#include "ui_MainWindow.h"

#include <QLabel>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

namespace {
// Scans the metrics grid for the row whose key column equals key and returns its value text. A row
// without a value cell gives an empty string. "<no key>" marks a missing key, so an expected empty
// value cannot pass when the row is absent.
QString Metric(Ui::frmMain *form, const QString &key)
{
    QTableWidget *grid = form->valMetrics;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0) && grid->item(r, 0)->text() == key)
            return grid->item(r, 1) ? grid->item(r, 1)->text() : QString();
    return QStringLiteral("<no key>");
}

// Builds a lap with its type looked up by name. The distance is always in the miles scale.
TEventLapStructure Lap(int number, const char *type, const char *time, const char *distance)
{
    TEventLapStructure lap;
    lap.el_lap_id = number;
    lap.el_et_id = GetEventTypeID(QString::fromLatin1(type));
    lap.el_time = QString::fromLatin1(time);
    lap.el_distance = QString::fromLatin1(distance);
    lap.el_scale_id = ScaleId("SCALE_DISTANCE_MI");
    return lap;
}
} // namespace

class TestPaneTexts : public QObject {
    Q_OBJECT
private slots:
    // cleanup runs after every test function and every data row, so a measurement scale set by one
    // row does not carry into the next.
    void cleanup() { TTestProgramFolder::resetProgramState(); }

    // Vitals given only in part: the metrics show what was given, and
    // nothing for the values that stand for none.
    void vitalsNotGivenShowNothing_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("shown");
        // Only the resting rate is given; every other row expects an empty value.
        QTest::newRow("resting rate given") << "HR Resting" << "52";
        QTest::newRow("no average rate") << "HR Chron" << "";
        QTest::newRow("no maximum rate") << "HR Maximum" << "";
        QTest::newRow("no time in zone") << "Time in Zone" << "";
        QTest::newRow("no weight") << "Weight" << "";
        QTest::newRow("no sleep") << "Hours of Sleep" << "";
        QTest::newRow("no body fat") << "% Body Fat" << "";
    }
    void vitalsNotGivenShowNothing()
    {
        QFETCH(QString, key);
        QFETCH(QString, shown);
        TWindowFixture f;
        TEventInfoStructure e = LoggedEvent(QDate(2024, 5, 7), QStringLiteral("Long Run"), QStringLiteral("Treadmill"),
                                            QStringLiteral("5"), QStringLiteral("00:50:00.00"), 500);
        // The vitals start with nothing given. The resting rate is then set, and a time in zone of
        // all zeros stands for none.
        e.vitals = NoVitals();
        e.vitals.ev_hr_resting = 52;
        e.vitals.ev_hr_time = QStringLiteral("00:00:00.00");
        const int id = StoreLogged(e);
        f.w->LoadUserEvents();
        f.tree()->setCurrentItem(f.w->Tree().FindEventNode(TEventKey{EVENT_LOGGED, id}));
        // The details must show this event before the grid is read; otherwise an empty value could
        // just mean that nothing was selected.
        QCOMPARE(f.w->details()->Shown(), (TEventKey{EVENT_LOGGED, id}));
        QCOMPARE(Metric(f.form(), key), shown);
    }

    // The metrics grid holds its thirteen keys in their order on screen from
    // the start, each empty.
    void metricKeysInTheirOrder()
    {
        TWindowFixture f;
        QTableWidget *grid = f.form()->valMetrics;
        QStringList keys;
        for (int r = 0; r < grid->rowCount(); ++r) {
            keys << grid->item(r, 0)->text();
            // Before any event is shown, the value column of every row is empty.
            QCOMPARE(grid->item(r, 1)->text(), QString());
        }
        QCOMPARE(keys, (QStringList{"HR Resting", "HR Chron", "HR In Zone", "Target Zone", "Time in Zone", "HR Maximum",
                                    "Weight", "Hours of Sleep", "% Body Fat", "Weather Conditions", "Temperature",
                                    "Humidity", "Winds"}));
    }

    // Paces and speeds: none for what has no distance; the wind band in
    // the user's unit.
    void ratesAndWindsAsTheUserSeesThem_data()
    {
        QTest::addColumn<bool>("metric");
        QTest::addColumn<QString>("winds");
        // The same wind band of 10 to 20 mph reads 16 to 32 kph for a metric user: 10 × 1.609 ≈ 16
        // and 20 × 1.609 ≈ 32.
        QTest::newRow("imperial user") << false << "Moderate (10-20 mph)";
        QTest::newRow("metric user") << true << "Moderate (16-32 kph)";
    }
    void ratesAndWindsAsTheUserSeesThem()
    {
        QFETCH(bool, metric);
        QFETCH(QString, winds);
        TWindowFixture f;
        // The scale is set before the event is loaded and shown, so the panes use it from the
        // first display.
        frmMainState().DefaultMeasurementScale = metric ? MEASURE_METRIC : MEASURE_IMPERIAL;
        TEventInfoStructure tri = LoggedEvent(QDate(2024, 6, 9), "Triathlon", "General", "10", "01:00:00.00", 900);
        // Only the first lap has a distance (10 miles); the transition and the run are stored with
        // "0".
        tri.laps = {Lap(1, "Ride", "00:40:00.00", "10"), Lap(2, "Other (multisport)", "00:02:00.00", "0"),
                    Lap(3, "Training Run", "00:18:00.00", "0")};
        tri.weather.push_back({0, QStringLiteral("2"), ScaleId("SCALE_WINDS")});
        const int id = StoreLogged(tri);
        f.w->LoadUserEvents();
        f.tree()->setCurrentItem(f.w->Tree().FindEventNode(TEventKey{EVENT_LOGGED, id}));
        QTreeWidget *laps = f.form()->lsvLapData;
        QCOMPARE(laps->topLevelItemCount(), 3);
        // Columns 4 and 5 of the lap list hold the rates. The lap with a distance gets a real
        // value.
        QVERIFY(laps->topLevelItem(0)->text(5) != QLatin1String("N/A"));
        // The transition and a leg without distance.
        for (int row : {1, 2})
            QCOMPARE((QStringList{laps->topLevelItem(row)->text(4), laps->topLevelItem(row)->text(5)}),
                     (QStringList{"N/A", "N/A"}));
        QCOMPARE(Metric(f.form(), QStringLiteral("Winds")), winds);
    }

    // An event without distance chosen in the tree has no pace or speed.
    void eventWithoutDistanceHasNoRates()
    {
        TWindowFixture f;
        const int id = StoreLogged(LoggedEvent(QDate(2024, 5, 7), QStringLiteral("Weight Training"),
                                               QStringLiteral("Treadmill"), QStringLiteral("0"),
                                               QStringLiteral("00:45:00.00"), 250));
        f.w->LoadUserEvents();
        f.tree()->setCurrentItem(f.w->Tree().FindEventNode(TEventKey{EVENT_LOGGED, id}));
        // A zero distance still shows "0 Mile(s)", along with the time and calories, but pace and
        // speed read N/A.
        QCOMPARE((QStringList{f.form()->lblTotalDistance->text(), f.form()->lblTotalTime->text(),
                              f.form()->lblAvgPace->text(), f.form()->lblAvgSpeed->text(),
                              f.form()->lblCalsBurned->text()}),
                 (QStringList{"0 Mile(s)", "00:45:00.00", "N/A", "N/A", "250"}));
    }
};

QTEST_MAIN(TestPaneTexts)
#include "test_panetexts.moc"
