// Chart figures: the buckets of each period (across a year's end), what events
// add to them (multisport legs, heart-rate averages, weeks over 24 hours), the
// plotted points and axis ranges, and the events read from the data file.

#include "AppState.h"
#include "ChartData.h"
#include "DataModule.h"
#include "EventTotals.h"
#include "Lookups.h"
#include "TestSupportCore.h"

#include <QtTest>

namespace {
// Builds a request for the run class in imperial units; tests that need metric, a week count, a
// date range or a tree filter set those fields on the returned copy.
TChartRequest Request(int kind, int period, const QDate &today, int eventClass = EVENT_CLASS_RUN)
{
    TChartRequest r;
    r.graphKind = kind;
    r.period = period;
    r.today = today;
    r.eventClass = eventClass;
    r.measurementScale = MEASURE_IMPERIAL;
    return r;
}

// Counter for the ids of events built by Event; it only grows during the run, so ids stay distinct
// across tests, and no test relies on their values.
int g_nextId = 1;

// The distance text is always in miles, since the scale is fixed to SCALE_DISTANCE_MI; an hrMax of
// 0 stands for no heart rate, which leaves the running heart-rate average unchanged (see
// multisportLegsAndHeartRates).
TChartEvent Event(const QDate &date, int eventClass, const QString &miles, const QString &elapsed, int hrMax = 0)
{
    TChartEvent e;
    e.evt_id = g_nextId++;
    e.date = date;
    e.eventClass = eventClass;
    e.distance = miles;
    e.scaleId = ScaleId("SCALE_DISTANCE_MI");
    e.elapsed = elapsed;
    e.hrMax = hrMax;
    return e;
}

// Unlike Event, a lap names its own unit, so one multisport event can mix metres, miles and
// kilometres.
TChartLap Lap(int eventClass, const QString &distance, const char *scale, const QString &time)
{
    TChartLap l;
    l.eventClass = eventClass;
    l.distance = distance;
    l.scaleId = ScaleId(scale);
    l.time = time;
    return l;
}

// Each bucket becomes "first/last" in ISO form, so a one-day bucket reads as the same date twice,
// e.g. "2025-01-02/2025-01-02".
QStringList Spans(const std::vector<TDateTotalGraphStructure> &buckets)
{
    QStringList out;
    for (const auto &b : buckets)
        out << b.FirstDay.toString(Qt::ISODate) + QLatin1Char('/') + b.LastDay.toString(Qt::ISODate);
    return out;
}

// Returns a pointer into c.series, valid only while c lives unchanged, or nullptr when no series
// has the title.
const TChartSeriesData *SeriesNamed(const TChartData &c, const QString &title)
{
    for (const auto &s : c.series)
        if (s.title == title)
            return &s;
    return nullptr;
}

// One text per bucket in bucket order; a bucket without events gives an empty text, not "0".
QStringList Marks(const TChartSeriesData &s)
{
    QStringList out;
    for (const auto &p : s.points)
        out << p.mark;
    return out;
}
} // namespace

// All slots but eventsReadFromTheDataFile build charts from events made in memory; that one reads
// them through the test database made once in initTestCase.
class TestChartData : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_db = std::make_unique<TTestDatabase>(); }
    void cleanupTestCase() { m_db.reset(); }

    void bucketsOfEachPeriod_data();
    void bucketsOfEachPeriod();
    void refusedPeriods();
    void dailyBucketsAcrossAYearsEnd();
    void weekOverTwentyFourHours();
    void multisportLegsAndHeartRates();
    void paceAndSpeedOfADayWithoutDistance();
    void emptyPeriodAndAxisTitles();
    void titlesOfEachKind_data();
    void titlesOfEachKind();
    void unreadableTimeStopsTheChart();
    void helpers();
    void eventsReadFromTheDataFile();

private:
    std::unique_ptr<TTestDatabase> m_db;
};

// Weeks run Sunday to Saturday and only complete ones count: on Wednesday 2025-01-08 the last week
// is 12/29 to 01/04, and "Last Week" splits it into seven one-day buckets. When there are no
// buckets the spans column holds only the count.
void TestChartData::bucketsOfEachPeriod_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("weeks");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("spans");   // first and last bucket, and the count

    // 2025-01-08 is a Wednesday; the last complete week ends Saturday 01/04.
    QTest::newRow("seven days") << int(CHART_LAST_SEVEN_DAYS) << QDate(2025, 1, 8) << 0 << QDate() << QDate()
                                << QStringList{"2025-01-02/2025-01-02", "2025-01-08/2025-01-08", "7"};
    // Sunday 01/05 already has the finished week 12/29–01/04, but on Saturday 01/04 that week is
    // still running, so the chart falls back to 12/22–12/28.
    QTest::newRow("last week on a Wednesday")
        << int(CHART_LAST_WEEK) << QDate(2025, 1, 8) << 0 << QDate() << QDate()
        << QStringList{"2024-12-29/2024-12-29", "2025-01-04/2025-01-04", "7"};
    QTest::newRow("last week on a Sunday") << int(CHART_LAST_WEEK) << QDate(2025, 1, 5) << 0 << QDate() << QDate()
                                           << QStringList{"2024-12-29/2024-12-29", "2025-01-04/2025-01-04", "7"};
    QTest::newRow("last week on a Saturday") << int(CHART_LAST_WEEK) << QDate(2025, 1, 4) << 0 << QDate() << QDate()
                                             << QStringList{"2024-12-22/2024-12-22", "2024-12-28/2024-12-28", "7"};
    // Weekly periods end with the same week and count back from it: four weeks start on 12/08,
    // eight on 11/10 and sixteen on 09/15, each a Sunday.
    QTest::newRow("four weeks across the year's end")
        << int(CHART_LAST_FOUR_WEEKS) << QDate(2025, 1, 8) << 0 << QDate() << QDate()
        << QStringList{"2024-12-08/2024-12-14", "2024-12-29/2025-01-04", "4"};
    QTest::newRow("eight weeks") << int(CHART_LAST_EIGHT_WEEKS) << QDate(2025, 1, 8) << 0 << QDate() << QDate()
                                 << QStringList{"2024-11-10/2024-11-16", "2024-12-29/2025-01-04", "8"};
    QTest::newRow("16 weeks") << int(CHART_LAST_16_WEEKS) << QDate(2025, 1, 8) << 0 << QDate() << QDate()
                              << QStringList{"2024-09-15/2024-09-21", "2024-12-29/2025-01-04", "16"};
    // The custom count works the same way from weekCount, three weeks back from 12/29 giving
    // 12/15; a count of 0 gives no buckets at all rather than an error.
    QTest::newRow("custom 3 weeks") << int(CHART_CUSTOM_WEEKS) << QDate(2025, 1, 8) << 3 << QDate() << QDate()
                                    << QStringList{"2024-12-15/2024-12-21", "2024-12-29/2025-01-04", "3"};
    QTest::newRow("custom 0 weeks") << int(CHART_CUSTOM_WEEKS) << QDate(2025, 1, 8) << 0 << QDate() << QDate()
                                    << QStringList{"0"};
    // A four-day range gets one bucket a day; the 29-day range in the next row gets weeks counted
    // back from its last day: 01/01–01/07, 12/25–12/31, 12/18–12/24, 12/11–12/17, and 12/10 alone.
    QTest::newRow("short range by day") << int(CHART_DATE_RANGE) << QDate(2025, 1, 8) << 0 << QDate(2024, 12, 30)
                                        << QDate(2025, 1, 2)
                                        << QStringList{"2024-12-30/2024-12-30", "2025-01-02/2025-01-02", "4"};
    // 29 days: weeks ending on the last day, the oldest clipped to one day.
    QTest::newRow("range by week") << int(CHART_DATE_RANGE) << QDate(2025, 1, 8) << 0 << QDate(2024, 12, 10)
                                   << QDate(2025, 1, 7)
                                   << QStringList{"2024-12-10/2024-12-10", "2025-01-01/2025-01-07", "5"};
}

// Only the ends and the count come from the table; the loop at the end covers the middle by
// requiring each bucket to start the day after the one before it ends.
void TestChartData::bucketsOfEachPeriod()
{
    QFETCH(int, period);
    QFETCH(QDate, today);
    QFETCH(int, weeks);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, spans);

    TChartRequest r = Request(GRAPH_DISTANCE_TIME, period, today);
    r.weekCount = weeks;
    r.from = from;
    r.to = to;
    const auto buckets = BuildChartBuckets(r);
    const QStringList all = Spans(buckets);
    QStringList got;
    // With no buckets, got holds only the count, matching the one-item rows.
    if (!all.isEmpty())
        got << all.first() << all.last();
    got << QString::number(all.size());
    QCOMPARE(got, spans);

    // Buckets follow each other without a gap or an overlap.
    for (size_t i = 1; i < buckets.size(); ++i)
        QCOMPARE(buckets[i - 1].LastDay.addDays(1), buckets[i].FirstDay);
}

// A negative week count and a range whose start is after its end both raise std::invalid_argument,
// while a count of 0 gives an empty bucket list instead.
void TestChartData::refusedPeriods()
{
    TChartRequest r = Request(GRAPH_DISTANCE_TIME, CHART_CUSTOM_WEEKS, QDate(2025, 1, 8));
    r.weekCount = -1;
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, BuildChartBuckets(r));
    r.period = CHART_DATE_RANGE;
    r.from = QDate(2025, 1, 8);
    r.to = QDate(2025, 1, 1);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, BuildChartBuckets(r));
}

// Seven days up to 01/02 start on 12/27, so the run of 12/26 falls out, and the bike event is left
// out of the run chart. The two runs of 12/31 add up to 5 + 2.25 = 7.25 miles and 45 + 20 = 65
// minutes.
void TestChartData::dailyBucketsAcrossAYearsEnd()
{
    const TChartRequest r = Request(GRAPH_DISTANCE_TIME, CHART_LAST_SEVEN_DAYS, QDate(2025, 1, 2));
    const std::vector<TChartEvent> events = {
        Event(QDate(2024, 12, 26), EVENT_CLASS_RUN, "9", "01:00:00.00"),   // a day before the period
        Event(QDate(2024, 12, 27), EVENT_CLASS_RUN, "3", "00:30:00.00"),   // six days ago
        Event(QDate(2024, 12, 31), EVENT_CLASS_RUN, "5", "00:45:00.00"),
        Event(QDate(2024, 12, 31), EVENT_CLASS_RUN, "2.25", "00:20:00.00"),
        Event(QDate(2024, 12, 31), EVENT_CLASS_BIKE, "20", "01:00:00.00"),  // another class
        Event(QDate(2025, 1, 2), EVENT_CLASS_RUN, "4", "00:40:00.00"),
    };
    const TChartData c = BuildChartData(r, events);

    // Day buckets are labelled MM/dd/yy, one label per bucket, straight across the change of year.
    QCOMPARE(c.xLabels, (QStringList{"12/27/24", "12/28/24", "12/29/24", "12/30/24", "12/31/24", "01/01/25",
                                     "01/02/25"}));
    QCOMPARE(c.title, QStringLiteral("Distance/Time - Last Seven Days"));
    QCOMPARE(c.bottomTitle, QStringLiteral("Last Seven Days"));
    const TChartSeriesData *distance = SeriesNamed(c, QStringLiteral("Distance"));
    const TChartSeriesData *time = SeriesNamed(c, QStringLiteral("Time"));
    QVERIFY(distance && time && distance->bar && time->bar && time->rightAxis && !distance->rightAxis);
    QCOMPARE(Marks(*distance), (QStringList{"3", "", "", "", "7.25", "", "4"}));
    QCOMPARE(Marks(*time), (QStringList{"00:30:00.00", "", "", "", "01:05:00.00", "", "00:40:00.00"}));
    // Time values are in days: 65 minutes is 65/1440.
    QCOMPARE(time->points[4].value, 65.0 / 1440.0);
    QCOMPARE(c.left.maximum, 8.0);                    // ceil(1.1 x 7.25)
    QCOMPARE(c.right.maximum, 125.0 / 1440.0);        // longest time plus one hour
}

void TestChartData::weekOverTwentyFourHours()
{
    // Four weeks ending Saturday 01/04/2025; the last one holds 30 hours.
    const TChartRequest r = Request(GRAPH_DISTANCE_TIME, CHART_LAST_FOUR_WEEKS, QDate(2025, 1, 8));
    const std::vector<TChartEvent> events = {
        Event(QDate(2024, 12, 14), EVENT_CLASS_RUN, "10", "01:30:00.00"),
        Event(QDate(2024, 12, 29), EVENT_CLASS_RUN, "60", "10:00:00.00"),
        Event(QDate(2024, 12, 31), EVENT_CLASS_RUN, "60", "10:00:00.00"),
        Event(QDate(2025, 1, 4), EVENT_CLASS_RUN, "50.5", "10:00:00.50"),
        Event(QDate(2025, 1, 6), EVENT_CLASS_RUN, "5", "00:40:00.00"),   // this week: not plotted
    };
    const TChartData c = BuildChartData(r, events);
    // Distance/Time labels its weeks by their first day.
    QCOMPARE(c.xLabels, (QStringList{"12/08/24", "12/15/24", "12/22/24", "12/29/24"}));
    const TChartSeriesData *time = SeriesNamed(c, QStringLiteral("Time"));
    QVERIFY(time);
    QCOMPARE(Marks(*time), (QStringList{"01:30:00.00", "", "", "30:00:00.50"}));
    // The sum is not wrapped at a day: 30 hours and half a second give 108000.5/86400 days.
    QVERIFY(qAbs(time->points[3].value - (30 * 3600 + 0.5) / 86400.0) < 1e-9);
    QCOMPARE(c.buckets[3].WeekLabel, QStringLiteral("12/29/24 - 01/04/25"));
    QCOMPARE(c.buckets[3].TimeSum, QStringLiteral("30:00:00.50"));
    QCOMPARE(c.buckets[3].PaceText, QStringLiteral("10:33"));   // 1800 minutes over 170.5 miles
    // 170.5 miles in just over 30 hours is 5.683 mph, shown with two places.
    QCOMPARE(c.buckets[3].SpeedText, QStringLiteral("5.68"));
    QCOMPARE(c.left.maximum, 188.0);   // ceil(1.1 x 170.5)
    QVERIFY(qAbs(c.right.maximum - (31 * 3600 + 0.5) / 86400.0) < 1e-9);
    QVERIFY(c.right.timeValued);
    // The axis text keeps counting hours past 24 instead of turning them into days.
    QVERIFY(DaysToAxisText(c.right.maximum, c.right.timeFormat).startsWith(QStringLiteral("31:00:0")));

    // Time/HR and Pace/HR keep the same durations on their lines.
    const TChartData th = BuildChartData(Request(GRAPH_TIME_HR, CHART_LAST_FOUR_WEEKS, QDate(2025, 1, 8)), events);
    QCOMPARE(Marks(*SeriesNamed(th, QStringLiteral("Time"))).last(), QStringLiteral("30:00:00.50"));
    QCOMPARE(th.xLabels.last(), QStringLiteral("12/29/24 - 01/04/25"));
}

// The run chart takes the three runs and only the run leg of the multisport event: 3 × 30 + 50 =
// 140 minutes, and 9 miles plus 10 km shown in miles. The leg's two-part time "50:00.00" counts as
// minutes and seconds.
void TestChartData::multisportLegsAndHeartRates()
{
    TChartEvent tri = Event(QDate(2024, 12, 31), EVENT_CLASS_MULTISPORT, "30", "02:00:00.00", 180);
    tri.hrResting = 50;
    tri.laps = {Lap(EVENT_CLASS_SWIM, "1500", "SCALE_DISTANCE_MTR", "00:30:00.00"),
                Lap(EVENT_CLASS_BIKE, "20", "SCALE_DISTANCE_MI", "01:00:00.00"),
                Lap(EVENT_CLASS_RUN, "10", "SCALE_DISTANCE_KM", "50:00.00")};
    const std::vector<TChartEvent> events = {
        Event(QDate(2024, 12, 29), EVENT_CLASS_RUN, "3", "00:30:00.00", 150),
        Event(QDate(2024, 12, 30), EVENT_CLASS_RUN, "3", "00:30:00.00", 170),
        Event(QDate(2024, 12, 30), EVENT_CLASS_RUN, "3", "00:30:00.00", 0),   // no heart rate
        tri,
    };
    TChartRequest r = Request(GRAPH_DISTANCE_HR, CHART_LAST_FOUR_WEEKS, QDate(2025, 1, 8), EVENT_CLASS_RUN);
    TChartData c = BuildChartData(r, events);
    const TDateTotalGraphStructure &week = c.buckets.back();
    QCOMPARE(week.TimeSum, QStringLiteral("02:20:00.00"));          // three runs and the run leg
    QVERIFY(qAbs(week.DistanceSum - (9 + 10 / 1.609344)) < 1e-9);
    QCOMPARE(week.AvgHRMax, QStringLiteral("170"));                // 150, 170, none, then 180
    QCOMPARE(week.AvgHRResting, QStringLiteral("50"));
    const TChartSeriesData *max = SeriesNamed(c, QStringLiteral("HR Max"));
    QVERIFY(max && !max->rightAxis);
    // The heart-rate average is kept pairwise, each new value averaged with the running one (see
    // GetHRAverage in helpers): 150 and 170 give 160, the 0 leaves 160, and 180 gives 170, not the
    // mean 166.7 of the three readings.
    QCOMPARE(max->points.back().value, 170.0);
    QCOMPARE(c.left.maximum, 210.0);
    QCOMPARE(c.series.back().title, QStringLiteral("Distance"));   // left-axis series first
    // On heart-rate charts the heart-rate lines take the left axis and Distance moves to the
    // right.
    QVERIFY(c.series.back().rightAxis);

    // The bike chart takes only the bike leg, and the multisport heart rates.
    r.eventClass = EVENT_CLASS_BIKE;
    c = BuildChartData(r, events);
    QCOMPARE(c.buckets.back().TimeSum, QStringLiteral("01:00:00.00"));
    QCOMPARE(c.buckets.back().DistanceSum, 20.0);
    // The runs' heart rates of 150 and 170 are not in this average; only the multisport event's
    // 180 is.
    QCOMPARE(c.buckets.back().AvgHRMax, QStringLiteral("180"));

    // A metric user sees kilometres.
    r.eventClass = EVENT_CLASS_RUN;
    r.measurementScale = MEASURE_METRIC;
    r.graphKind = GRAPH_DISTANCE_TIME;
    c = BuildChartData(r, events);
    // In kilometres the same week is 9 × 1.609344 km of runs plus the 10 km leg as it stands.
    QVERIFY(qAbs(c.buckets.back().DistanceSum - (9 * 1.609344 + 10)) < 1e-9);
    QCOMPARE(c.left.title, QStringLiteral("Distance (kms)"));

    // Under the tree's "Run" filter the multisport event is not in the tree,
    // so its run leg is not charted; under "Multisport" only the leg is.
    r.treeClassFilter = EVENT_CLASS_RUN + 1;
    c = BuildChartData(r, events);
    // Without the multisport event, the three runs alone give 9 miles in kilometres and 90
    // minutes.
    QVERIFY(qAbs(c.buckets.back().DistanceSum - 9 * 1.609344) < 1e-9);
    QCOMPARE(c.buckets.back().TimeSum, QStringLiteral("01:30:00.00"));
    r.treeClassFilter = EVENT_CLASS_MULTISPORT + 1;
    c = BuildChartData(r, events);
    // Only the run leg remains: 10 km in 50 minutes.
    QCOMPARE(c.buckets.back().DistanceSum, 10.0);
    QCOMPARE(c.buckets.back().TimeSum, QStringLiteral("00:50:00.00"));
}

// The run of 01/06 has no distance, so its speed and pace are plotted as 0 with no mark; index 4
// is 01/06 and 5 is 01/07 because the seven days start on 01/02. The run of 01/07 covers 4 miles
// in 32 minutes: 7.5 mph and 8 minutes a mile.
void TestChartData::paceAndSpeedOfADayWithoutDistance()
{
    const std::vector<TChartEvent> events = {
        Event(QDate(2025, 1, 6), EVENT_CLASS_RUN, "0", "00:30:00.00", 140),
        Event(QDate(2025, 1, 7), EVENT_CLASS_RUN, "4", "00:32:00.00", 160),
    };
    const TChartData c = BuildChartData(Request(GRAPH_PACE_SPEED, CHART_LAST_SEVEN_DAYS, QDate(2025, 1, 8)), events);
    const TChartSeriesData *speed = SeriesNamed(c, QStringLiteral("Average Speed"));
    const TChartSeriesData *pace = SeriesNamed(c, QStringLiteral("Average Pace"));
    QVERIFY(speed && pace && !speed->bar && pace->rightAxis && pace->timeValued);
    QCOMPARE(speed->points[4].value, 0.0);
    QCOMPARE(pace->points[4].value, 0.0);
    QCOMPARE(Marks(*speed), (QStringList{"", "", "", "", "", "7.5", ""}));
    QCOMPARE(Marks(*pace), (QStringList{"", "", "", "", "", "8:00", ""}));
    QCOMPARE(pace->points[5].value, 8.0 / 1440.0);
    QCOMPARE(c.left.maximum, 10.0);                         // ceil(7.5) + 2
    QCOMPARE(c.right.maximum, 11.0 / 1440.0);              // 8:00 plus 3 minutes
    QCOMPARE(c.right.timeFormat, QStringLiteral("hh:mm"));
    QCOMPARE(c.left.title, QStringLiteral("Average Speed (mph)"));
    QCOMPARE(c.right.title, QStringLiteral("Average Pace (minutes/mile)"));

    // A heart-rate chart shows nothing on the day without distance.
    const TChartData hr = BuildChartData(Request(GRAPH_SPEED_HR, CHART_LAST_SEVEN_DAYS, QDate(2025, 1, 8)), events);
    QCOMPARE(SeriesNamed(hr, QStringLiteral("HR Max"))->points[4].value, 0.0);
    // The heart rate of 140 on the day without distance is dropped, while the 160 of the next day
    // is plotted.
    QCOMPARE(SeriesNamed(hr, QStringLiteral("HR Max"))->points[5].value, 160.0);
}

// An empty date range still gets its buckets and one point per bucket in each series. With no time
// at all, the "longest time plus one hour" rule leaves the right maximum at one hour, 1/24 of a
// day, while the left maximum stays 0.
void TestChartData::emptyPeriodAndAxisTitles()
{
    TChartRequest r = Request(GRAPH_DISTANCE_TIME, CHART_DATE_RANGE, QDate(2025, 1, 8));
    r.from = QDate(2024, 12, 11);
    r.to = QDate(2025, 1, 8);
    const TChartData c = BuildChartData(r, {});
    QCOMPARE(c.title, QStringLiteral("Distance/Time - 12/11/24 to 01/08/25"));
    QCOMPARE(c.bottomTitle, QStringLiteral("12/11/24 to 01/08/25"));
    QCOMPARE(c.left.maximum, 0.0);
    QCOMPARE(c.right.maximum, 1.0 / 24.0);
    QCOMPARE(c.left.title, QStringLiteral("Distance (miles)"));
    QCOMPARE(c.right.title, QStringLiteral("Time"));
    QCOMPARE(c.series.size(), size_t(2));
    for (const auto &s : c.series)
        QCOMPARE(s.points.size(), c.buckets.size());

    // Every heart-rate kind has the four heart-rate lines on the left.
    for (int kind = GRAPH_PACE_HR; kind <= GRAPH_TIME_HR; ++kind) {
        const TChartData hr = BuildChartData(Request(kind, CHART_LAST_SEVEN_DAYS, QDate(2025, 1, 8)), {});
        QCOMPARE(hr.series.size(), size_t(5));
        QCOMPARE(hr.series[0].title, QStringLiteral("HR in Zone"));
        QCOMPARE(hr.series[3].title, QStringLiteral("HR Max"));
        QCOMPARE(hr.left.title, QStringLiteral("Heart Rate"));
        QVERIFY(hr.series[4].rightAxis);
    }
}

// The chart's title and bottom title name the kind and the period (a date
// range by its days) except "Speed/HR", which names the period's own text
// whatever the period; the right axis of "Distance/HR" is "Distance" in
// either unit.
void TestChartData::titlesOfEachKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QStringList>("titles");   // title, bottom, left axis, right axis

    const int mi = MEASURE_IMPERIAL;
    const int km = MEASURE_METRIC;
    // This is the text the range 12/11/24 to 01/08/25 produces, matching r.from and r.to set in
    // titlesOfEachKind.
    const QString range = QStringLiteral("12/11/24 to 01/08/25");
    QTest::newRow("Distance/Time, date range")
        << int(GRAPH_DISTANCE_TIME) << int(CHART_DATE_RANGE) << mi
        << QStringList{"Distance/Time - " + range, range, "Distance (miles)", "Time"};
    QTest::newRow("Pace/Speed, metric")
        << int(GRAPH_PACE_SPEED) << int(CHART_LAST_FOUR_WEEKS) << km
        << QStringList{"Pace/Speed - Last Four Weeks (by week)", "Last Four Weeks (by week)", "Average Speed (kph)",
                       "Average Pace (minutes/kilometer)"};
    QTest::newRow("Pace/HR, date range")
        << int(GRAPH_PACE_HR) << int(CHART_DATE_RANGE) << mi
        << QStringList{"Pace/HR - " + range, range, "Heart Rate", "Average Pace (minutes/mile)"};
    QTest::newRow("Speed/HR, date range")
        << int(GRAPH_SPEED_HR) << int(CHART_DATE_RANGE) << mi
        << QStringList{"Speed/HR - Date Range", "Date Range", "Heart Rate", "Average Speed (mph)"};
    QTest::newRow("Speed/HR, custom weeks, metric")
        << int(GRAPH_SPEED_HR) << int(CHART_CUSTOM_WEEKS) << km
        << QStringList{"Speed/HR - Custom (by week)", "Custom (by week)", "Heart Rate", "Average Speed (kph)"};
    QTest::newRow("Distance/HR, imperial")
        << int(GRAPH_DISTANCE_HR) << int(CHART_DATE_RANGE) << mi
        << QStringList{"Distance/HR - " + range, range, "Heart Rate", "Distance"};
    QTest::newRow("Distance/HR, metric")
        << int(GRAPH_DISTANCE_HR) << int(CHART_LAST_SEVEN_DAYS) << km
        << QStringList{"Distance/HR - Last Seven Days", "Last Seven Days", "Heart Rate", "Distance"};
    QTest::newRow("Time/HR, date range")
        << int(GRAPH_TIME_HR) << int(CHART_DATE_RANGE) << mi
        << QStringList{"Time/HR - " + range, range, "Heart Rate", "Time"};
}

// Every row gets a week count of 3 and the same date range, so any period has what it needs, and
// one run on 01/02 that lies inside each of the periods used.
void TestChartData::titlesOfEachKind()
{
    QFETCH(int, kind);
    QFETCH(int, period);
    QFETCH(int, unit);
    QFETCH(QStringList, titles);
    TChartRequest r = Request(kind, period, QDate(2025, 1, 8));
    r.measurementScale = unit;
    r.weekCount = 3;
    r.from = QDate(2024, 12, 11);
    r.to = QDate(2025, 1, 8);
    const std::vector<TChartEvent> events = {Event(QDate(2025, 1, 2), EVENT_CLASS_RUN, "4", "00:32:00.00", 150)};
    const TChartData c = BuildChartData(r, events);
    QCOMPARE((QStringList{c.title, c.bottomTitle, c.left.title, c.right.title}), titles);
    // The titles change nothing of what is plotted: one point per bucket.
    for (const auto &s : c.series)
        QCOMPARE(s.points.size(), c.buckets.size());
}

// An elapsed time that cannot be read raises std::runtime_error for the whole chart rather than
// dropping that one event.
void TestChartData::unreadableTimeStopsTheChart()
{
    const std::vector<TChartEvent> events = {Event(QDate(2025, 1, 7), EVENT_CLASS_RUN, "4", "bad")};
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             BuildChartData(Request(GRAPH_DISTANCE_TIME, CHART_LAST_SEVEN_DAYS, QDate(2025, 1, 8)), events));
}

// The heart-rate average pairs the previous average with a new value: "0" as the previous one and
// 0 as the new one each leave the other unchanged, and 160 with 171 gives 165.5, shown as 165.
void TestChartData::helpers()
{
    QCOMPARE(GetHRAverage("0", 150), QStringLiteral("150"));
    QCOMPARE(GetHRAverage("150", 170), QStringLiteral("160"));
    QCOMPARE(GetHRAverage("160", 0), QStringLiteral("160"));
    QCOMPARE(GetHRAverage("160", 171), QStringLiteral("165"));

    // DurationDays accepts hours past 99 and, in a two-part text, minutes past 59, but rejects
    // minutes of 61 once hours are given.
    double days = 0;
    QVERIFY(DurationDays(QStringLiteral("123:04:05.06"), days));
    QVERIFY(qAbs(days - (123 * 3600 + 4 * 60 + 5.06) / 86400.0) < 1e-12);
    QVERIFY(DurationDays(QStringLiteral("75:30"), days));   // a slow pace, minutes beyond 59
    QCOMPARE(days, (75 * 60 + 30) / 86400.0);
    QVERIFY(!DurationDays(QStringLiteral("N/A"), days));
    QVERIFY(!DurationDays(QStringLiteral("00:61:00.00"), days));

    // The argument is in hundredths of a second: 36000001 hundredths are 360000.01 seconds, that
    // is, 100 hours and one hundredth.
    QCOMPARE(TotalTimeText(360000 * 100 + 1), QStringLiteral("100:00:00.01"));
    // 1.5 days are shown as 36 hours.
    QCOMPARE(DaysToAxisText(1.5, QStringLiteral("hh:mm:ss")), QStringLiteral("36:00:00"));
    QCOMPARE(DaysToAxisText(10.0 / 1440.0, QStringLiteral("hh:mm")), QStringLiteral("00:10"));
}

// Lookups of event types and courses are loaded first; the legs below take their class from
// GetEventTypeID.
void TestChartData::eventsReadFromTheDataFile()
{
    gblGetEventTypes();
    gblGetCourseInfo();
    const int user = m_db->addUser();
    TEventInfoStructure run = LoggedEvent(QDate(2025, 1, 7), "Long Run", "Treadmill", "6.2", "00:50:00.00", 500);
    run.vitals.ev_hr_max = 172;
    run.vitals.ev_hr_resting = 48;
    run.vitals.ev_hr_chron = 151;
    run.vitals.ev_hr_in_zone = 3;
    run.vitals.ev_hr_scale_id = ScaleId("SCALE_HRZONE_AEROBIC");
    run.vitals.ev_hr_time = QStringLiteral("00:20:00.00");
    const int runId = StoreLogged(run);
    // A planned event on the same day as the run and a logged event of 12/01 are stored too;
    // neither comes back below, so only logged events inside the dates are read.
    StorePlanned(LoggedEvent(QDate(2025, 1, 7), "Long Run", "Treadmill", "5", "00:40:00.00", 0));
    StoreLogged(LoggedEvent(QDate(2024, 12, 1), "Long Run", "Treadmill", "5", "00:40:00.00", 0));   // before
    TEventInfoStructure tri = LoggedEvent(QDate(2025, 1, 5), "Triathlon", "General", "30", "02:00:00.00", 1500);
    TEventLapStructure leg;
    leg.el_lap_id = 1;
    leg.el_et_id = GetEventTypeID(QStringLiteral("Ride"));
    leg.el_time = QStringLiteral("01:00:00.00");
    leg.el_distance = QStringLiteral("20.5");
    leg.el_scale_id = ScaleId("SCALE_DISTANCE_MI");
    TEventLapStructure runLeg = leg;
    runLeg.el_lap_id = 2;
    runLeg.el_et_id = GetEventTypeID(QStringLiteral("Long Run"));
    runLeg.el_time = QStringLiteral("00:45:00.00");
    runLeg.el_distance = QStringLiteral("5");
    tri.laps = {leg, runLeg};
    const int triId = StoreLogged(tri);
    // Another user's event in the period stays out.
    m_db->addUser(QStringLiteral("Sam"));
    StoreLogged(LoggedEvent(QDate(2025, 1, 6), "Long Run", "Treadmill", "9", "01:10:00.00", 0));
    // CurrentUser is set back to the first user after the other user's event is stored.
    frmMainState().CurrentUser = user;

    // Of everything stored, only the multisport event of 01/05 and the run of 01/07 come back; the
    // Ride leg returns as the bike class with its distance text unchanged.
    const auto events = GetChartEvents(m_db->db(), user, QDate(2025, 1, 2), QDate(2025, 1, 8));
    QCOMPARE(events.size(), size_t(2));
    QCOMPARE(events[0].evt_id, triId);   // oldest first
    QCOMPARE(events[0].eventClass, int(EVENT_CLASS_MULTISPORT));
    QCOMPARE(events[0].laps.size(), size_t(2));
    QCOMPARE(events[0].laps[0].eventClass, int(EVENT_CLASS_BIKE));
    QCOMPARE(events[0].laps[0].distance, QStringLiteral("20.5"));
    QCOMPARE(events[1].evt_id, runId);
    QCOMPARE(events[1].hrMax, 172);
    QCOMPARE(events[1].hrResting, 48);
    QCOMPARE(events[1].hrChron, 151);
    QCOMPARE(events[1].hrInZone, 3);
    QCOMPARE(events[1].laps.size(), size_t(0));

    // End to end: the week of Sunday 01/05 to Saturday 01/11 seen on 01/12.
    TChartRequest r = Request(GRAPH_DISTANCE_TIME, CHART_CUSTOM_WEEKS, QDate(2025, 1, 12));
    r.weekCount = 1;
    const TChartData c = LoadChartData(m_db->db(), user, r);
    QCOMPARE(c.buckets.size(), size_t(1));
    // The run chart takes the 50-minute run and the 45-minute run leg, 1:35 in all, over 6.2 + 5 =
    // 11.2 miles; the bike leg is left out.
    QCOMPARE(c.buckets[0].TimeSum, QStringLiteral("01:35:00.00"));
    QCOMPARE(c.buckets[0].DistanceSum, 11.2);
}

QTEST_GUILESS_MAIN(TestChartData)
#include "test_chartdata.moc"
