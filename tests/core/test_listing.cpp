// Listings straight from the data file (the event list, the tree's weeks, the
// calendar's marks, the whole-record walk) and the totals they add up.

#include "AppState.h"
#include "Conversions.h"
#include "DataModule.h"
#include "EventListing.h"
#include "EventTotals.h"
#include "Lookups.h"
#include "Numbers.h"
#include "TestSupportCore.h"

#include <QtTest>

#include <algorithm>

namespace {
// The event identifiers of the listed rows, in their order, for comparison with the expected
// lists.
QList<int> Ids(const std::vector<TListedEvent> &rows)
{
    QList<int> ids;
    for (const auto &r : rows)
        ids << r.id;
    return ids;
}

// A listing as the event list reads it: the identities in the listing's
// order, then the rows by their keys.
std::vector<TListedEvent> Listed(TdbModule &db, const TEventListFilter &filter)
{
    std::vector<int> ids;
    // Collects identifiers in the order the figures pass calls back, which is the listing's order.
    ListEventFigures(db, filter, {}, [&](const TListedFigures &f) { ids.push_back(f.id); });
    // The rows are fetched again by key, so their order is restored below from each identifier's
    // position in ids. An identifier not in ids would sort last.
    std::vector<TListedEvent> rows = ListEventsById(db, filter.userId, ids);
    std::sort(rows.begin(), rows.end(), [&](const TListedEvent &a, const TListedEvent &b) {
        return std::find(ids.begin(), ids.end(), a.id) < std::find(ids.begin(), ids.end(), b.id);
    });
    return rows;
}

// The same as above, for full event records.
QList<int> Ids(const std::vector<TEventInfoStructure> &records)
{
    QList<int> ids;
    for (const auto &r : records)
        ids << r.evt_id;
    return ids;
}

// A user with a handful of events over two months (identifiers in order):
//  1 logged  2026-03-02 Tempo on General, 5 mi in 00:40:00.00, 500 cal
//  2 logged  2026-03-02 Ride on Treadmill, 20 km in 01:00:00.00, 600 cal
//  3 logged  2026-03-15 Laps on General, 1000 yd in 00:25:00.00, 250 cal
//  4 planned 2026-04-10 Tempo on General
//  5 logged  2026-04-01 Tempo on General, 3 mi in 00:24:30.50, 300 cal
// and one logged event of another user on 2026-03-02.
struct TListingFixture {
    // Sam is added before the user, and each StoreLogged or StorePlanned stores for the current
    // user. That is why the fixture switches to Sam for the sixth event and back after it.
    TTestDatabase t;
    TRecordingReports reports;
    int user = 0;
    TListingFixture()
    {
        const int other = t.addUser(QStringLiteral("Sam"));
        user = t.addUser();
        gblGetEventTypes();
        gblGetCourseInfo();
        gblGetRaceInfo();
        // Identifiers follow storing order, not date order: the planned event on 10 April is 4,
        // and the 1 April event is 5.
        StoreLogged(LoggedEvent({2026, 3, 2}, "Tempo", "General", "5", "00:40:00.00", 500));
        StoreLogged(LoggedEvent({2026, 3, 2}, "Ride", "Treadmill", "20", "01:00:00.00", 600, "SCALE_DISTANCE_KM"));
        StoreLogged(LoggedEvent({2026, 3, 15}, "Laps", "General", "1000", "00:25:00.00", 250, "SCALE_DISTANCE_YD"));
        StorePlanned(LoggedEvent({2026, 4, 10}, "Tempo", "General", "5", "00:00:00.00", 0));
        StoreLogged(LoggedEvent({2026, 4, 1}, "Tempo", "General", "3", "00:24:30.50", 300));
        frmMainState().CurrentUser = other;
        // Sam's event becomes identifier 6 and shares 2 March with events 1 and 2, so any listing
        // that ignored the user would show it.
        StoreLogged(LoggedEvent({2026, 3, 2}, "Tempo", "General", "4", "00:30:00.00", 400));
        frmMainState().CurrentUser = user;
    }
    TEventListFilter filter() const
    {
        // Only the user is set. Every other field keeps its default, which lists the logged branch
        // with no date, type, course or class limit.
        TEventListFilter f;
        f.userId = user;
        return f;
    }
};
} // namespace

class TestListing : public QObject {
    Q_OBJECT
private slots:
    void shortTexts_data();
    void shortTexts();
    void elapsedTimes_data();
    void elapsedTimes();
    void totalsTexts();
    void listsByFilter_data();
    void listsByFilter();
    void listedEventCarriesNumbers();
    void daysAndWeeks();
    void recordsInTreeOrderWithDetails();
    void totalsAfterDelete();
    void daysAndWeeksKeepToTheUser();
};

void TestListing::shortTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("distance") << QStringLiteral("7.74");
    QTest::newRow("whole") << QStringLiteral("3300");
    QTest::newRow("zero") << QStringLiteral("0");
    QTest::newRow("comma") << QStringLiteral("5,5");
    QTest::newRow("blanks") << QStringLiteral(" 12.5 ");
    QTest::newRow("signed") << QStringLiteral("+-3");
    QTest::newRow("not a number") << QStringLiteral("inf");
    QTest::newRow("empty") << QString();
    QTest::newRow("elapsed") << QStringLiteral("01:02:03.04");
    QTest::newRow("elapsed, past 99 hours") << QStringLiteral("123:04:05.06");
    QTest::newRow("elapsed, a letter") << QStringLiteral("01:0x:03.04");
    QTest::newRow("fifteen characters") << QStringLiteral("123456789.12345");
    QTest::newRow("sixteen characters") << QStringLiteral("123456789.123456");
    QTest::newRow("not ASCII") << QStringLiteral("5\u00a0km");
}

// A short text read from the store's bytes or from a text holds the same
// text, and reads numbers and elapsed times exactly as the texts' readers do,
// inline or not.
void TestListing::shortTexts()
{
    QFETCH(QString, text);
    const QByteArray bytes = text.toUtf8();
    // Builds the text once from raw UTF-8 bytes with a length and once from the QString, then runs
    // the same checks on both.
    for (const TShortText &s : {TShortText(bytes.constData(), bytes.size()), TShortText(text)}) {
        QCOMPARE(s.toString(), text);
        QVERIFY(s == text);
        // Comparison with "0" must agree with plain text equality, so only the "zero" row matches.
        QCOMPARE(s == QLatin1String("0"), text == QLatin1String("0"));
        // Both outputs start at -1, so whatever each reader leaves behind on a failed read is
        // compared too.
        double expected = -1, actual = -1;
        QCOMPARE(s.toNumber(actual), TryParseNumber(text, expected));
        QCOMPARE(actual, expected);
        qint64 expectedTime = -1, actualTime = -1;
        QCOMPARE(s.toHundredths(actualTime), ReadElapsedHundredths(text, expectedTime));
        QCOMPARE(actualTime, expectedTime);
    }
}

void TestListing::elapsedTimes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<qint64>("hundredths");
    // 1 h is 360000 hundredths, 2 min is 12000, 3 s is 300, plus 4: 372304 in all.
    QTest::newRow("plain") << "01:02:03.04" << true << qint64(372304);
    QTest::newRow("zero") << "00:00:00.00" << true << qint64(0);
    // Minutes above 59 are not refused; they carry. 75 minutes is 450000 hundredths.
    QTest::newRow("parts above range carry") << "00:75:00.00" << true << qint64(450000);
    // Unlike TotalTimeText, this reader refuses hours with three digits.
    QTest::newRow("three-digit hours") << "100:40:39.99" << false << qint64(0);
    QTest::newRow("no hundredths") << "01:02:03" << false << qint64(0);
    QTest::newRow("letters") << "0a:00:00.00" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
}

void TestListing::elapsedTimes()
{
    QFETCH(QString, text);
    QFETCH(bool, readable);
    QFETCH(qint64, hundredths);
    qint64 read = -1;
    QCOMPARE(ReadElapsedHundredths(text, read), readable);
    // The hundredths column matters only for readable rows.
    if (readable)
        QCOMPARE(read, hundredths);
}

void TestListing::totalsTexts()
{
    TTestDatabase t;   // the lookup rows name the units
    // Running totals grow past 99 hours and keep every digit.
    QCOMPARE(TotalTimeText(99 * 360000 + 30 * 6000 + 360000), QStringLiteral("100:30:00.00"));
    QCOMPARE(TotalTimeText(0), QStringLiteral("00:00:00.00"));
    QCOMPARE(TotalTimeText(372304), QStringLiteral("01:02:03.04"));

    TEventTotals totals;
    totals.Add(5, QStringLiteral("00:40:00.00"), 500.4);
    totals.Add(2.5, QStringLiteral("00:20:00.00"), 250.2);
    // An unreadable time is still counted and its distance is added, but it adds no time.
    totals.Add(1, QStringLiteral("bad"), 0);
    QCOMPARE(totals.count, 3);
    QCOMPARE(totals.unreadableTimes, 1);
    TTotalsTexts texts = TotalsTexts(totals, MEASURE_IMPERIAL, TCaloriesRule::Week);
    // 5 + 2.5 + 1 = 8.5 miles over the one readable hour gives 8.5 mph. 60 / 8.5 is about 7.06
    // minutes, printed as 7:03 per mile.
    QCOMPARE(texts.distance, QStringLiteral("8.5 Mile(s)"));
    QCOMPARE(texts.time, QStringLiteral("01:00:00.00"));
    QCOMPARE(texts.speed, QStringLiteral("8.5 mph"));
    QCOMPARE(texts.pace, QStringLiteral("7:03 min/mile"));
    // 500.4 + 250.2 + 0 = 750.6 calories, printed as 751.
    QCOMPARE(texts.calories, QStringLiteral("751"));
    // The measure changes only the unit's name, not the number, so distances must be converted
    // before they are added, as totalsAfterDelete does with GetEventDistance.
    QCOMPARE(TotalsTexts(totals, MEASURE_METRIC, TCaloriesRule::Week).distance, QStringLiteral("8.5 Kilometer(s)"));

    // No distance: pace and speed are not available; the week rule hides the
    // calories with them, the criterion rule shows them whenever not zero.
    TEventTotals noDistance;
    noDistance.Add(0, QStringLiteral("01:00:00.00"), 300);
    texts = TotalsTexts(noDistance, MEASURE_IMPERIAL, TCaloriesRule::Week);
    QCOMPARE(texts.distance, QStringLiteral("0 Mile(s)"));
    QCOMPARE(texts.pace, QStringLiteral("N/A"));
    QCOMPARE(texts.speed, QStringLiteral("N/A"));
    QCOMPARE(texts.calories, QStringLiteral("N/A"));
    QCOMPARE(TotalsTexts(noDistance, MEASURE_IMPERIAL, TCaloriesRule::Criterion).calories, QStringLiteral("300"));
    // Empty totals have zero calories, so even the criterion rule prints N/A.
    QCOMPARE(TotalsTexts(TEventTotals{}, MEASURE_IMPERIAL, TCaloriesRule::Criterion).calories, QStringLiteral("N/A"));
}

void TestListing::listsByFilter_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("classFilter");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("course");
    QTest::addColumn<int>("searchKind");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QList<int>>("ids");
    const QDate none;
    const int all = SEARCH_ALL_DATES;
    // Newest first. Events 2 and 1 share 2 March and come out with 2 before 1.
    QTest::newRow("history, newest first") << EVENT_LOGGED << 0 << "" << "" << all << none << none << QList<int>{5, 3, 2, 1};
    QTest::newRow("planned") << EVENT_PLANNED << 0 << "" << "" << all << none << none << QList<int>{4};
    QTest::newRow("by type") << EVENT_LOGGED << 0 << "Tempo" << "" << all << none << none << QList<int>{5, 1};
    QTest::newRow("by course") << EVENT_LOGGED << 0 << "" << "Treadmill" << all << none << none << QList<int>{2};
    // Each class filter value keeps one class: 2 keeps the ride, 3 keeps the laps, and 6 keeps
    // nothing.
    QTest::newRow("class filter bike") << EVENT_LOGGED << 2 << "" << "" << all << none << none << QList<int>{2};
    QTest::newRow("class filter swim") << EVENT_LOGGED << 3 << "" << "" << all << none << none << QList<int>{3};
    QTest::newRow("class filter other value") << EVENT_LOGGED << 6 << "" << "" << all << none << none << QList<int>{};
    // A specified date keeps only that day, which here is both events of 2 March.
    QTest::newRow("specified date") << EVENT_LOGGED << 0 << "" << "" << SEARCH_SPECIFIED_DATE << QDate(2026, 3, 2)
                                    << none << QList<int>{2, 1};
    QTest::newRow("between includes both days") << EVENT_LOGGED << 0 << "" << "" << SEARCH_BETWEEN_DATES
                                                << QDate(2026, 3, 2) << QDate(2026, 3, 15) << QList<int>{3, 2, 1};
    QTest::newRow("before includes the day") << EVENT_LOGGED << 0 << "" << "" << SEARCH_BEFORE_DATE
                                             << QDate(2026, 3, 15) << none << QList<int>{3, 2, 1};
    QTest::newRow("after includes the day") << EVENT_LOGGED << 0 << "" << "" << SEARCH_AFTER_DATE
                                            << QDate(2026, 3, 15) << none << QList<int>{5, 3};
    // SearchBounds does not know kind 9 and yields no bounds, so this row expects no rows without
    // listing anything.
    QTest::newRow("unknown search kind") << EVENT_LOGGED << 0 << "" << "" << 9 << QDate(2026, 3, 15) << none
                                         << QList<int>{};
}

void TestListing::listsByFilter()
{
    QFETCH(int, status);
    QFETCH(int, classFilter);
    QFETCH(QString, type);
    QFETCH(QString, course);
    QFETCH(int, searchKind);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(QList<int>, ids);

    TListingFixture f;
    TEventListFilter filter = f.filter();
    filter.status = status;
    filter.classFilter = classFilter;
    if (!type.isEmpty())
        filter.eventTypeId = GetEventTypeID(type);
    if (!course.isEmpty())
        filter.courseId = GetCourseID(course);
    // "All dates" leaves the filter's default bounds; any other kind must first be turned into
    // bounds.
    if (searchKind != SEARCH_ALL_DATES) {
        const std::optional<TDateBounds> bounds = SearchBounds(searchKind, start, end);
        if (!bounds) {
            QVERIFY(ids.isEmpty());
            return;
        }
        filter.dates = *bounds;
    }
    QCOMPARE(Ids(Listed(f.t.db(), filter)), ids);
    // The whole-record walk takes the same events in the same order.
    QCOMPARE(Ids(GetUserEventRecords(f.t.db(), filter, false, false)), ids);
}

void TestListing::listedEventCarriesNumbers()
{
    TListingFixture f;
    const auto rows = Listed(f.t.db(), f.filter());
    QCOMPARE(rows.size(), size_t(4));
    // The first row is event 5, the newest logged event.
    const TListedEvent &e = rows.front();
    QCOMPARE(e.id, 5);
    QCOMPARE(e.status, EVENT_LOGGED);
    QCOMPARE(e.date, QDate(2026, 4, 1));
    QCOMPARE(e.start, QTime(6, 5));
    // Elapsed time and distance are short texts, read back exactly as stored.
    QCOMPARE(e.elapsed.toString(), QStringLiteral("00:24:30.50"));
    QCOMPARE(e.distance.toString(), QStringLiteral("3"));
    QCOMPARE(e.scaleId, ScaleId("SCALE_DISTANCE_MI"));
    QCOMPARE(e.eventTypeId, GetEventTypeID(QStringLiteral("Tempo")));
    QCOMPARE(e.courseId, GetCourseID(QStringLiteral("General")));
    QCOMPARE(e.eventClass, EVENT_CLASS_RUN);
    QCOMPARE(e.calories, 300.0);

    // Rows by key: the planned event says so; another user's event (6) and
    // an identifier no event has give nothing.
    std::vector<TListedEvent> byId = ListEventsById(f.t.db(), f.user, {6, 4, 999});
    QCOMPARE(byId.size(), size_t(1));
    QCOMPARE(byId.front().id, 4);
    QCOMPARE(byId.front().status, EVENT_PLANNED);
    QCOMPARE(byId.front().date, QDate(2026, 4, 10));

    // A stored date that is not a date fails the listing's own pass, not
    // only the row when it is shown.
    f.t.db().RunSQL(QStringLiteral("update event set evt_date = '2026-02-30' where evt_id = 3"));
    bool failed = false;
    try {
        // The callback ignores every row; the pass itself must throw TDatabaseError when it
        // reaches event 3.
        ListEventFigures(f.t.db(), f.filter(), {}, [](const TListedFigures &) {});
    } catch (const TDatabaseError &) {
        failed = true;
    }
    QVERIFY(failed);
}

void TestListing::daysAndWeeks()
{
    TListingFixture f;
    TdbModule &db = f.t.db();
    // Distinct days, newest first; the two events of 2 March give a single entry.
    QCOMPARE(ListEventDays(db, f.user, EVENT_LOGGED, 0),
             (std::vector<QDate>{{2026, 4, 1}, {2026, 3, 15}, {2026, 3, 2}}));
    // The fourth argument is the class filter; 2 keeps only the ride on 2 March.
    QCOMPARE(ListEventDays(db, f.user, EVENT_LOGGED, 2), (std::vector<QDate>{{2026, 3, 2}}));
    // Bounds before 14 March leave only 2 March, since 15 March lies past the limit.
    QCOMPARE(ListEventDays(db, f.user, EVENT_LOGGED, 0, TDateBounds::Before({2026, 3, 14})),
             (std::vector<QDate>{{2026, 3, 2}}));
    // The calendar's marks take planned and logged days alike, once each.
    QCOMPARE(EventDaysBetween(db, f.user, {2026, 3, 1}, {2026, 4, 30}),
             (std::vector<QDate>{{2026, 3, 2}, {2026, 3, 15}, {2026, 4, 1}, {2026, 4, 10}}));
    // No events fall between 3 and 14 March, so the range gives an empty list.
    QCOMPARE(EventDaysBetween(db, f.user, {2026, 3, 3}, {2026, 3, 14}), std::vector<QDate>{});

    QVERIFY(HasEvents(db, f.user, EVENT_PLANNED, 0));
    QVERIFY(HasEvents(db, f.user, EVENT_LOGGED, 3));
    QVERIFY(!HasEvents(db, f.user, EVENT_LOGGED, 4));    // no multisport event
    QVERIFY(!HasEvents(db, f.user, EVENT_PLANNED, 2));   // the planned event is a run
    // The identifier after the user's has no events in the fixture.
    QVERIFY(!HasEvents(db, f.user + 1, EVENT_LOGGED, 0));

    int status = -1;
    QDate date;
    // Status and date come back through the reference parameters, and the call returns true only
    // for an event of the given user.
    QVERIFY(GetEventStatusDate(db, f.user, 4, status, date));
    QCOMPARE(status, EVENT_PLANNED);
    QCOMPARE(date, QDate(2026, 4, 10));
    QVERIFY(!GetEventStatusDate(db, f.user, 6, status, date));   // another user's event

    // A week of the tree is one date range: the week of 2 March 2026
    // (a Monday) starting on Sunday.
    TTreeEventsQuery query;
    query.userId = f.user;
    query.weekStartsOn = 1;
    query.titleTemplate = QStringLiteral("+D%-E%+C%+T%-L%");
    // A Sunday start and the range 1 to 7 March make exactly one week. Sam's 2 March event stays
    // out of it.
    query.dates = TDateBounds::Between({2026, 3, 1}, {2026, 3, 7});
    const auto weeks = db.GetUserEvents(query);
    QCOMPARE(weeks.size(), size_t(1));
    QCOMPARE(weeks[0].caption, QStringLiteral("03/01/2026 - 03/07/2026"));
    QCOMPARE(weeks[0].weekStart, QDate(2026, 3, 1));
    QCOMPARE(weeks[0].events.size(), size_t(2));
    // Newest first within the week, so event 2 (the ride) comes before event 1. Its caption hides
    // the type and prints the km unit.
    QCOMPARE(weeks[0].events[0].caption, QStringLiteral("03/02/2026 :: Treadmill :: 20 Kilometer(s)"));
}

void TestListing::recordsInTreeOrderWithDetails()
{
    TListingFixture f;
    TdbModule &db = f.t.db();
    // Details on two events: laps, gear and weather.
    const int shoes = InsertGear(QStringLiteral("Shoes"), QStringLiteral("0"), ScaleId("SCALE_DISTANCE_MI"));
    gblGetGearInfo();
    TEventInfoStructure withDetails = LoggedEvent({2026, 4, 2}, "Tempo", "General", "2", "00:16:00.00", 200);
    for (int l = 1; l <= 2; ++l) {
        TEventLapStructure lap;
        lap.el_lap_id = l;
        lap.el_et_id = withDetails.evt_et_id;
        lap.el_time = QStringLiteral("00:08:00.00");
        lap.el_distance = QStringLiteral("1");
        lap.el_scale_id = ScaleId("SCALE_DISTANCE_MI");
        withDetails.laps.push_back(lap);
    }
    // The lap count agrees with the two laps pushed above.
    withDetails.lap_count = 2;
    withDetails.gear.push_back(*GetGearInformation(shoes));
    withDetails.weather.push_back({0, QStringLiteral("55"), ScaleId("SCALE_TEMP_FAHR")});
    // Stored as a logged event on 2 April, which places it between planned event 4 and event 5 in
    // the walk's order.
    const int detailed = StoreLogged(withDetails);

    TEventListFilter filter = f.filter();
    // This walk yields planned and logged events and, with the last flag set, their laps, gear and
    // weather.
    const auto records = GetUserEventRecords(db, filter, true, true);
    // "Planned Events" come before "Event History", each newest first.
    QCOMPARE(Ids(records), (QList<int>{4, detailed, 5, 3, 2, 1}));
    // Each bulk-loaded record is compared with a copy whose details are loaded for that one event
    // by GetEventDetails.
    for (const TEventInfoStructure &r : records) {
        TEventInfoStructure single = r;
        db.GetEventDetails(single);
        QCOMPARE(r.lap_count, single.lap_count);
        QCOMPARE(r.laps.size(), single.laps.size());
        for (size_t i = 0; i < r.laps.size(); ++i) {
            QCOMPARE(r.laps[i].el_id, single.laps[i].el_id);
            QCOMPARE(r.laps[i].el_time, single.laps[i].el_time);
            QCOMPARE(r.laps[i].display_time, single.laps[i].display_time);
            QCOMPARE(r.laps[i].el_distance, single.laps[i].el_distance);
        }
        QCOMPARE(r.gear.size(), single.gear.size());
        for (size_t i = 0; i < r.gear.size(); ++i) {
            QCOMPARE(r.gear[i].gear_id, single.gear[i].gear_id);
            QCOMPARE(r.gear[i].gear_total_distance, single.gear[i].gear_total_distance);
            QCOMPARE(r.gear[i].gear_type->gt_name, single.gear[i].gear_type->gt_name);
        }
        QCOMPARE(r.weather.size(), single.weather.size());
        for (size_t i = 0; i < r.weather.size(); ++i)
            QCOMPARE(r.weather[i].text, single.weather[i].text);
    }
    QCOMPARE(records[1].laps.size(), size_t(2));
    QCOMPARE(records[1].gear.size(), size_t(1));
    QCOMPARE(records[1].weather.size(), size_t(1));
    // Event 5 has no laps, so once details are loaded its count is 0, not -1.
    QCOMPARE(records[2].lap_count, 0);
    // Without details the laps are left to be loaded (-1).
    QCOMPARE(GetUserEventRecords(db, filter, true, false)[1].lap_count, -1);
}

void TestListing::totalsAfterDelete()
{
    TListingFixture f;
    TdbModule &db = f.t.db();
    frmMainState().DefaultMeasurementScale = MEASURE_IMPERIAL;
    // Each row's distance is converted to miles before it is added, since TotalsTexts only names
    // the unit and does not convert.
    auto totalsOf = [&](const std::vector<TListedEvent> &rows) {
        TEventTotals totals;
        for (const TListedEvent &e : rows)
            totals.Add(GetEventDistance(e.distance, e.scaleId, MEASURE_IMPERIAL), e.elapsed, e.calories);
        return TotalsTexts(totals, MEASURE_IMPERIAL, TCaloriesRule::Criterion);
    };
    // 5 mi + 20 km (12.4274 mi) + 1000 yd (0.5682 mi) + 3 mi = 20.9956 mi;
    // 00:40 + 01:00 + 00:25 + 00:24:30.50 = 02:29:30.50; 1650 calories.
    TTotalsTexts texts = totalsOf(Listed(db, f.filter()));
    // 20.9956 at two decimals is 21.00, shown as "21".
    QCOMPARE(texts.distance, QStringLiteral("21 Mile(s)"));
    QCOMPARE(texts.time, QStringLiteral("02:29:30.50"));
    QCOMPARE(texts.calories, QStringLiteral("1650"));

    // Without the ride: 8.5682 mi, 01:29:30.50, 1050 calories.
    db.DeleteEvent(2, QStringLiteral("20"), ScaleId("SCALE_DISTANCE_KM"));
    texts = totalsOf(Listed(db, f.filter()));
    QCOMPARE(texts.distance, QStringLiteral("8.57 Mile(s)"));
    QCOMPARE(texts.time, QStringLiteral("01:29:30.50"));
    QCOMPARE(texts.calories, QStringLiteral("1050"));
    QCOMPARE(texts.speed, QStringLiteral("5.75 mph"));
}

// The other user's events on days and in weeks where the user has none are
// never counted as the user's.
void TestListing::daysAndWeeksKeepToTheUser()
{
    TListingFixture f;
    TdbModule &db = f.t.db();
    // Adding Kim makes Kim the current user, so the next two events are Kim's until the user is
    // switched back.
    const int other = f.t.addUser(QStringLiteral("Kim"));
    // Kim's logged ride falls on a day and in a week where the user has nothing. The planned ride
    // on 20 March is a bike event in a week with no planned event of the user.
    StoreLogged(LoggedEvent({2026, 5, 20}, "Ride", "General", "30", "01:30:00.00", 900));
    StorePlanned(LoggedEvent({2026, 3, 20}, "Ride", "General", "25", "00:00:00.00", 0));
    frmMainState().CurrentUser = f.user;

    QCOMPARE(ListEventDays(db, f.user, EVENT_LOGGED, 0),
             (std::vector<QDate>{{2026, 4, 1}, {2026, 3, 15}, {2026, 3, 2}}));
    // Class 2 still keeps only 2 March; Kim's ride on 20 May does not join it.
    QCOMPARE(ListEventDays(db, f.user, EVENT_LOGGED, 2), (std::vector<QDate>{{2026, 3, 2}}));
    // With a Sunday start, Wednesday 1 April belongs to the week of 29 March, 15 March is itself a
    // Sunday, and Monday 2 March belongs to the week of 1 March.
    QCOMPARE(ListEventWeeks(db, f.user, EVENT_LOGGED, 0, 1),
             (std::vector<QDate>{{2026, 3, 29}, {2026, 3, 15}, {2026, 3, 1}}));
    QCOMPARE(ListEventWeeks(db, f.user, EVENT_LOGGED, 2, 1), (std::vector<QDate>{{2026, 3, 1}}));
    // Kim's only logged event, Wednesday 20 May, is in the week from Sunday 17 May.
    QCOMPARE(ListEventWeeks(db, other, EVENT_LOGGED, 0, 1), (std::vector<QDate>{{2026, 5, 17}}));
    // Only the user's planned event on Friday 10 April counts, in the week from 5 April; Kim's
    // planned ride is left out.
    QCOMPARE(ListEventWeeks(db, f.user, EVENT_PLANNED, 0, 1), (std::vector<QDate>{{2026, 4, 5}}));
    // Still the user's four days; Kim's 20 March and 20 May are left out.
    QCOMPARE(EventDaysBetween(db, f.user, {2026, 3, 1}, {2026, 5, 31}),
             (std::vector<QDate>{{2026, 3, 2}, {2026, 3, 15}, {2026, 4, 1}, {2026, 4, 10}}));
    QVERIFY(!HasEvents(db, f.user, EVENT_PLANNED, 2));
    // Kim's planned ride is a bike event, so the class 2 check that fails for the user passes for
    // Kim.
    QVERIFY(HasEvents(db, other, EVENT_PLANNED, 2));
}

QTEST_MAIN(TestListing)
#include "test_listing.moc"
