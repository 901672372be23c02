// The chart page: what selecting "Graphs" draws, the period and graph-kind
// controls, marks toggled by a click, "Show Lines", and a week of more than 24
// hours on the time axis. With HALVORA_CHART_SHOTS set to a folder, every graph
// kind is also saved there as a picture to look at.

#include "AppState.h"
#include "ChartController.h"
#include "ChartData.h"
#include "DataModule.h"
#include "Lookups.h"
#include "MainChart.h"
#include "MainWindow.h"
#include "EventTreeController.h"
#include "TestSupport.h"
#include "ui_MainWindow.h"

#include <QChart>
#include <QChartView>
#include <QDir>
#include <QLineSeries>
#include <QtTest>

namespace {
struct TChartFixture : TWindowFixture {
    TChartFixture()
    {
        // Three weeks of runs and rides in January 2025; the week of 01/12
        // holds 26 hours of riding.
        auto run = [](const QDate &d, const char *miles, const char *time, int hrMax) {
            TEventInfoStructure e = LoggedEvent(d, "Long Run", "Treadmill", miles, time, 400);
            e.vitals.ev_hr_max = hrMax;
            e.vitals.ev_hr_resting = 50;
            e.vitals.ev_hr_chron = 120;
            e.vitals.ev_hr_in_zone = 140;
            StoreLogged(e);
        };
        run(QDate(2025, 1, 6), "5", "00:45:00.00", 170);
        run(QDate(2025, 1, 8), "3.1", "00:26:30.00", 165);
        run(QDate(2025, 1, 14), "10", "01:25:10.00", 178);
        run(QDate(2025, 1, 21), "6.2", "00:52:00.00", 0);
        for (int day : {12, 13, 15, 18})
            StoreLogged(LoggedEvent(QDate(2025, 1, day), "Ride", "General", "100", "06:30:00.00", 2000));
        w->resize(1024, 700);
        w->LoadUserEvents();
    }
    TChartPage *page() { return w->chart()->Page(); }
    void selectGraphs() { tree()->setCurrentItem(w->Tree().gblGraphsNode); }
    // Draws one kind over 01/05/2025 to 01/25/2025.
    void draw(int kind, bool bike = false)
    {
        form()->cboTimePeriod->setCurrentIndex(CHART_DATE_RANGE);
        form()->dtpFrom->setDate(QDate(2025, 1, 5));
        form()->dtpTo->setDate(QDate(2025, 1, 25));
        form()->cboGraphType->setCurrentIndex(kind);
        (bike ? form()->radBike : form()->radRun)->setChecked(true);
        QTest::mouseClick(form()->btnGraph, Qt::LeftButton);
    }
    int seriesIndex(const QString &title)
    {
        for (int i = 0; i < page()->SeriesCount(); ++i)
            if (page()->SeriesTitle(i) == title)
                return i;
        return -1;
    }
};
} // namespace

class TestChart : public QObject {
    Q_OBJECT
private slots:
    // The distance axis ends a tenth above the longest distance, rounded up:
    // a 100-mile week ends at 110, not at 111.
    void distanceAxisEndsATenthAbove_data()
    {
        QTest::addColumn<QString>("miles");
        QTest::addColumn<double>("maximum");
        QTest::newRow("100 miles") << "100" << 110.0;
        QTest::newRow("10 miles") << "10" << 11.0;
        QTest::newRow("7.25 miles") << "7.25" << 8.0;
        QTest::newRow("30 miles") << "30" << 33.0;
        QTest::newRow("1000 miles") << "1000" << 1100.0;
    }

    void distanceAxisEndsATenthAbove()
    {
        QFETCH(QString, miles);
        QFETCH(double, maximum);
        TTestDatabase db;
        TChartRequest r;
        r.graphKind = GRAPH_DISTANCE_TIME;
        r.period = CHART_LAST_SEVEN_DAYS;
        r.today = QDate(2025, 1, 2);
        r.eventClass = EVENT_CLASS_RUN;
        r.measurementScale = MEASURE_IMPERIAL;
        TChartEvent e;
        e.evt_id = 1;
        e.date = r.today;
        e.eventClass = EVENT_CLASS_RUN;
        e.distance = miles;
        e.scaleId = GetSystemLookupTableID(QStringLiteral("SCALE_DISTANCE_MI"));
        e.elapsed = QStringLiteral("10:00:00.00");
        QCOMPARE(BuildChartData(r, {e}).left.maximum, maximum);
    }

    void selectingGraphsDraws();
    void controlsOfThePeriodAndKind();
    void weekOverTwentyFourHoursOnTheTimeAxis();
    void marksAndLines();
    void reversedDateRangeIsRefused();
    void unreadableTimeReportedOnceByItsLoader_data();
    void unreadableTimeReportedOnceByItsLoader();
    void pictures();
};

void TestChart::selectingGraphsDraws()
{
    TChartFixture f;
    f.selectGraphs();
    QCOMPARE(f.form()->stkRight->currentWidget(), f.form()->pnlChart);
    QCOMPARE(f.form()->cboGraphType->count(), 6);
    QCOMPARE(f.form()->cboGraphType->currentText(), QStringLiteral("Distance/Time"));
    QCOMPARE(f.form()->cboTimePeriod->currentText(), QStringLiteral("Last Seven Days"));
    QCOMPARE(f.page()->chart()->title(), QStringLiteral("Distance/Time - Last Seven Days"));
    QCOMPARE(f.page()->SeriesCount(), 2);
    QVERIFY(f.form()->chkShowLines->isHidden());
    QCOMPARE(f.ui.messages.size(), size_t(0));
}

void TestChart::controlsOfThePeriodAndKind()
{
    TChartFixture f;
    f.selectGraphs();
    Ui::frmMain *ui = f.form();

    ui->cboTimePeriod->setCurrentIndex(CHART_CUSTOM_WEEKS);
    QVERIFY(ui->edtUserWeeks->isEnabled() && ui->lblUserWeeks->isEnabled());
    // The week count as typed: a letter never gets in, and a box the user
    // empties is "1" again at once.
    ui->edtUserWeeks->selectAll();
    QTest::keyClicks(ui->edtUserWeeks, QStringLiteral("1x2"));
    QCOMPARE(ui->edtUserWeeks->cleanText(), QStringLiteral("12"));
    QTest::keyClick(ui->edtUserWeeks, Qt::Key_Backspace);
    QTest::keyClick(ui->edtUserWeeks, Qt::Key_Backspace);
    QCOMPARE(ui->edtUserWeeks->cleanText(), QStringLiteral("1"));
    QCOMPARE(ui->edtUserWeeks->value(), 1);
    QVERIFY(ui->dtpFrom->isHidden());
    ui->cboTimePeriod->setCurrentIndex(CHART_DATE_RANGE);
    QVERIFY(!ui->edtUserWeeks->isEnabled());
    QVERIFY(!ui->dtpFrom->isHidden() && !ui->dtpTo->isHidden());
    QCOMPARE(ui->dtpFrom->date().daysTo(ui->dtpTo->date()), 28);

    // Changing the kind alone does not redraw; "Show Lines" waits for a drawing.
    ui->cboGraphType->setCurrentIndex(GRAPH_PACE_SPEED);
    QCOMPARE(f.page()->chart()->title(), QStringLiteral("Distance/Time - Last Seven Days"));
    QVERIFY(!ui->chkShowLines->isHidden());
    QVERIFY(!ui->chkShowLines->isEnabled());
    f.draw(GRAPH_PACE_SPEED);
    QCOMPARE(f.page()->chart()->title(), QStringLiteral("Pace/Speed - 01/05/25 to 01/25/25"));
    QVERIFY(ui->chkShowLines->isEnabled());
    ui->cboGraphType->setCurrentIndex(GRAPH_DISTANCE_TIME);
    QVERIFY(ui->chkShowLines->isHidden());
}

void TestChart::weekOverTwentyFourHoursOnTheTimeAxis()
{
    TChartFixture f;
    f.selectGraphs();
    f.draw(GRAPH_DISTANCE_TIME, true);
    // Weeks ending on the range's last day: 01/05-01/11, 01/12-01/18, 01/19-01/25.
    const int time = f.seriesIndex(QStringLiteral("Time"));
    QVERIFY(time >= 0);
    QCOMPARE(f.page()->MarkTexts(time), (QStringList{"", "26:00:00.00", ""}));
    const QStringList right = f.page()->AxisLabels(true);
    QCOMPARE(right.first(), QStringLiteral("00:00:00"));
    QCOMPARE(right.last(), QStringLiteral("24:00:00"));   // up to 26 hours plus one, in steps of 4
    QCOMPARE(f.page()->MarkTexts(f.seriesIndex(QStringLiteral("Distance"))), (QStringList{"", "400", ""}));
    QCOMPARE(f.ui.messages.size(), size_t(0));
}

void TestChart::marksAndLines()
{
    TChartFixture f;
    f.selectGraphs();
    f.draw(GRAPH_PACE_HR);
    const int hrMax = f.seriesIndex(QStringLiteral("HR Max"));
    const int pace = f.seriesIndex(QStringLiteral("Average Pace"));
    QVERIFY(hrMax >= 0 && pace > hrMax);
    // Weekly averages: 170 then 165 give 167; a week with none shows none.
    QCOMPARE(f.page()->MarkTexts(hrMax), (QStringList{"167", "178", ""}));
    QCOMPARE(f.page()->MarkTexts(pace), (QStringList{"8:49", "8:31", "8:23"}));
    // "HR Max" is drawn in inverted stairs: at each point the line first
    // climbs or drops to the next value, then runs level to the next point.
    const QLineSeries *maxLine = nullptr;
    for (QAbstractSeries *s : f.page()->chart()->series())
        if (s->type() == QAbstractSeries::SeriesTypeLine && s->name() == QStringLiteral("HR Max"))
            maxLine = static_cast<QLineSeries *>(s);
    QVERIFY(maxLine);
    QCOMPARE(maxLine->points(), (QList<QPointF>{{0, 167}, {0, 178}, {1, 178}, {1, 0}, {2, 0}}));

    QVERIFY(f.page()->MarksVisible(hrMax));
    f.page()->chtChartClickSeries(hrMax);
    QVERIFY(!f.page()->MarksVisible(hrMax));
    QVERIFY(f.page()->MarksVisible(pace));
    f.page()->chtChartClickSeries(hrMax);
    QVERIFY(f.page()->MarksVisible(hrMax));

    // "Show Lines" shows the connecting lines and becomes the preference.
    QVERIFY(!frmMainState().ShowGraphLines);
    QTest::mouseClick(f.form()->chkShowLines, Qt::LeftButton);
    QVERIFY(f.form()->chkShowLines->isChecked());
    QVERIFY(frmMainState().ShowGraphLines);
    int visibleLines = 0;
    for (QAbstractSeries *s : f.page()->chart()->series())
        if (s->type() == QAbstractSeries::SeriesTypeLine && s->isVisible() && !s->name().isEmpty())
            ++visibleLines;
    QCOMPARE(visibleLines, 5);
}

void TestChart::reversedDateRangeIsRefused()
{
    TChartFixture f;
    f.selectGraphs();
    f.form()->cboTimePeriod->setCurrentIndex(CHART_DATE_RANGE);
    f.form()->dtpFrom->setDate(QDate(2025, 2, 1));
    f.form()->dtpTo->setDate(QDate(2025, 1, 1));
    QTest::mouseClick(f.form()->btnGraph, Qt::LeftButton);
    QCOMPARE(f.ui.count(QStringLiteral("\"From\" date lies after")), 1);
    QCOMPARE(f.page()->SeriesCount(), 0);
}

// A stored time the chart cannot read (one written by another program, with
// minutes past 59) stops the drawing: the loader of the kind drawn reports it
// once under its own name, and the page shows no half-filled series.
void TestChart::unreadableTimeReportedOnceByItsLoader_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("loader");
    QTest::newRow("distance/time") << int(GRAPH_DISTANCE_TIME) << "LoadDistanceTimeInfo";
    QTest::newRow("pace/speed") << int(GRAPH_PACE_SPEED) << "LoadPaceSpeedInfo";
    QTest::newRow("time/hr") << int(GRAPH_TIME_HR) << "LoadTimeHRInfo";
}

void TestChart::unreadableTimeReportedOnceByItsLoader()
{
    QFETCH(int, kind);
    QFETCH(QString, loader);
    TChartFixture f;
    TRecordingReports reports;
    f.db.db().RunSQL(QStringLiteral("update event set evt_end_time = ? where date(evt_date) = ?"),
                     {QStringLiteral("00:75:00.00"), QStringLiteral("2025-01-14")});
    f.selectGraphs();
    reports.reports.clear();
    f.draw(kind);
    QCOMPARE(reports.reports.size(), size_t(1));
    QCOMPARE(reports.reports[0].UnitName, QStringLiteral("Main"));
    QCOMPARE(reports.reports[0].ProcedureName, loader);
    QVERIFY(reports.reports[0].ErrorMessage.contains(QStringLiteral("00:75:00.00")));
    QCOMPARE(f.page()->SeriesCount(), 0);

    // The next drawing of a period without it draws as ever.
    reports.reports.clear();
    f.form()->dtpTo->setDate(QDate(2025, 1, 13));
    QTest::mouseClick(f.form()->btnGraph, Qt::LeftButton);
    QCOMPARE(reports.reports.size(), size_t(0));
    QVERIFY(f.page()->SeriesCount() > 0);
}

void TestChart::pictures()
{
    const QString folder = qEnvironmentVariable("HALVORA_CHART_SHOTS");
    if (folder.isEmpty())
        QSKIP("set HALVORA_CHART_SHOTS to a folder to save the pictures");
    TChartFixture f;
    f.w->show();
    f.selectGraphs();
    QDir().mkpath(folder);
    for (int kind = GRAPH_DISTANCE_TIME; kind <= GRAPH_TIME_HR; ++kind) {
        f.draw(kind, kind == GRAPH_DISTANCE_TIME);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QVERIFY(f.w->grab().save(QStringLiteral("%1/chart-%2.png").arg(folder).arg(kind)));
    }
    f.form()->cboTimePeriod->setCurrentIndex(CHART_LAST_16_WEEKS);
    QTest::mouseClick(f.form()->btnGraph, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QVERIFY(f.w->grab().save(folder + QStringLiteral("/chart-16weeks.png")));
}

QTEST_MAIN(TestChart)
#include "test_chart.moc"
