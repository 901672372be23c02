// The main window's event list: rows, totals of every node kind, sorting,
// rows that keep naming their own event, and the detail panes of one event.

#include "AppState.h"
#include "DataModule.h"
#include "DetailPanes.h"
#include "EventTree.h"
#include "ImageList.h"
#include "Lookups.h"
#include "MainWindow.h"
#include "NewEvent.h"
#include "EventTreeController.h"
#include "EventListController.h"
#include "EventListModel.h"
#include "TestSupport.h"
#include "ui_MainWindow.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

#include <limits>

namespace {
// The window with readers of its event list, totals and metrics.
struct TListFixture : TWindowFixture {
    // The view is the form's lstDetails; iconKey and the selection calls further down go through
    // its model and selection model, while rows, column and rowTexts read through the window's
    // list controller.
    QTreeView *list() { return w->form()->lstDetails; }
    int rows() { return w->List().RowCount(); }
    // Images are matched by QIcon::cacheKey, which copies of one icon share, so a row's image can
    // be checked against a tree node's image or a MainImage without comparing pixels.
    qint64 iconKey(int row)
    {
        return list()->model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>().cacheKey();
    }

    // The five totals: distance, time, pace, speed, calories.
    QStringList totals()
    {
        // The order is fixed as distance, time, pace, speed, calories, so checks can compare whole
        // lists or pick an entry: index 0 is distance, 1 time and 4 calories.
        return {form()->lblTotalDistance->text(), form()->lblTotalTime->text(), form()->lblAvgPace->text(),
                form()->lblAvgSpeed->text(), form()->lblCalsBurned->text()};
    }
    // Reads column c for every row the controller counts, top to bottom as displayed, so the
    // result follows any sort applied; the checks use it for dates (1), distances (3), types (6),
    // courses (7) and calories (9).
    QStringList column(int c)
    {
        QStringList out;
        for (int i = 0; i < rows(); ++i)
            out << w->List().Text(i, c);
        return out;
    }
    // Starts at column 1 because column 0 holds the row's image and no text; in the result, index
    // 0 is the date, 3 and 4 are pace and speed, and 8 is calories.
    QStringList rowTexts(int row)
    {
        QStringList out;
        for (int c = 1; c < 10; ++c)
            out << w->List().Text(row, c);
        return out;
    }
    // Making a tree node current is what drives the list: the rows, totals and detail panes
    // checked afterwards all follow from this change.
    void select(QTreeWidgetItem *node) { tree()->setCurrentItem(node); }
    // Picks a row through the list controller; the panes then show that row's event when the row
    // still names one.
    void selectRow(int row) { w->List().SelectRow(row); }
};

// An untitled event starting at 6:05 AM.
struct TListEvent {
    // Only the date is required; the defaults describe a 3-mile Long Run on Treadmill lasting 30
    // minutes with 300 calories, and the scale is passed as a code string for LoggedEvent.
    TListEvent(const QDate &d, const QString &t = QStringLiteral("Long Run"),
               const QString &c = QStringLiteral("Treadmill"), const QString &dist = QStringLiteral("3"),
               const QString &elapsed = QStringLiteral("00:30:00.00"), float cal = 300,
               const char *scaleCode = "SCALE_DISTANCE_MI")
        : date(d), type(t), course(c), distance(dist), time(elapsed), calories(cal), scale(scaleCode)
    {
    }
    QDate date;
    QString type;
    QString course;
    QString distance;
    QString time;
    // A float, so fractional values such as 200.5 and 262.5 can be stored and the checks can see
    // how rows and totals show them whole.
    float calories;
    // Keeps only the pointer it is given; every caller here passes a string literal.
    const char *scale;
};

// Builds the full event structure through LoggedEvent; where vitals, laps, gear or a start time
// are needed, the returned structure is changed before it is stored.
TEventInfoStructure Event(const TListEvent &s)
{
    return LoggedEvent(s.date, s.type, s.course, s.distance, s.time, s.calories, s.scale);
}

// The :: prefix reaches the global overloads that take an event structure; inside this namespace
// the unqualified name would find these wrappers instead. Both return the stored event's id, which
// callers keep to find its node or compare the key the panes show.
int StoreLogged(const TListEvent &s) { return ::StoreLogged(Event(s)); }
int StorePlanned(const TListEvent &s) { return ::StorePlanned(Event(s)); }

// Branches fill their children on demand, so they are loaded before the search; a null parent or a
// caption no child carries gives nullptr, and a missing window skips the loading.
QTreeWidgetItem *Child(QTreeWidgetItem *parent, const QString &caption)
{
    if (TfrmMain *w = frmMain())
        w->Tree().EnsureChildrenLoaded(parent);
    for (int i = 0; parent && i < parent->childCount(); ++i)
        if (parent->child(i)->text(0) == caption)
            return parent->child(i);
    return nullptr;
}

// The first event node of "Event History", its branch and week opened.
QTreeWidgetItem *FirstHistoryEvent(TfrmMain &w)
{
    // Each level is loaded before it is read. Callers rely on the first week and its first event
    // being the newest, as the row 0 and Triathlon checks show; an empty history gives a null week
    // and so nullptr.
    w.Tree().EnsureChildrenLoaded(w.Tree().gblEventHistoryNode);
    QTreeWidgetItem *week = w.Tree().gblEventHistoryNode->child(0);
    w.Tree().EnsureChildrenLoaded(week);
    return week ? week->child(0) : nullptr;
}

// The gear starts at 10 miles; the gear summary later shows 10 in one column and 13 in the next
// once a 3-mile event is linked to it.
int AddGear(const QString &name) { return InsertGear(name, QStringLiteral("10"), ScaleId("SCALE_DISTANCE_MI")); }
} // namespace

// Each private slot is one QtTest case, and a slot ending in _data supplies the rows its partner
// runs with, one run per row.
class TestEventList : public QObject {
    Q_OBJECT

private slots:
    void totalsOfEachNodeKind_data();
    void totalsOfEachNodeKind();
    void rowTexts();
    void currentWeek_data();
    void currentWeek();
    void monthAndYearToDate_data();
    void monthAndYearToDate();
    void sortingComparesTheFiguresShown_data();
    void sortingComparesTheFiguresShown();
    void rowsKeepNamingTheirEventAfterADeletion();
    void gearSummary();
    void eventDetails();
    void plannedEventDetails();
    void sortingMixedRowsOnEveryColumn_data();
    void sortingMixedRowsOnEveryColumn();
    void unreadableTimeLeftOutOfTheTotals_data();
    void unreadableTimeLeftOutOfTheTotals();
    void listFollowsTheReferenceDataItShows();
    void sortingOrdersEveryRowAndKeepsEarlierOrders();
    void rowsScrolledIntoViewFitTheirColumns();
    void deletedEventsLeaveTheListAndItsTotals_data();
    void deletedEventsLeaveTheListAndItsTotals();
    void aChosenRowIsTheEventShownAndModified();
    void listColumnsStayWithinTheirRanges_data();
    void listColumnsStayWithinTheirRanges();
    void caloriesNoWholeNumberHolds_data();
    void caloriesNoWholeNumberHolds();
    void sortingByDistanceConvertsEveryScale_data();
    void sortingByDistanceConvertsEveryScale();
};

// Weeks start on Sunday; the user is imperial unless the row says metric.
//  week 05/05/2024: Long Run 3 mi 00:30 300 cal (Treadmill); Ride 2 mi 00:20 200.5 cal (General)
//  week 04/14/2024: Weight Training "0" mi 00:30 250 cal
//  week 03/10/2024: Long Run 20 mi 99:30 1000 cal; Long Run 5 mi 01:00 100 cal
//  planned 06/04/2024: Long Run 4 mi 00:40, no calories
void TestEventList::totalsOfEachNodeKind_data()
{
    // The node column reads "kind:name", for example "week:05/05/2024 - 05/11/2024"; kinds without
    // a name, such as "history", carry no colon.
    QTest::addColumn<QString>("node");
    QTest::addColumn<bool>("metric");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("totals");

    // 3 + 2 = 5 miles in 30 + 20 = 50 minutes gives a pace of 10:00 and 6 mph; 300 + 200.5 = 500.5
    // calories shows as 500.
    QTest::newRow("week") << "week:05/05/2024 - 05/11/2024" << false << 2
                          << QStringList{"5 Mile(s)", "00:50:00.00", "10:00 min/mile", "6 mph", "500"};
    // 5 miles is 8.05 km; 50 / 8.05 = 6.21 minutes, shown as 6:12 per km, and 8.05 km over 50
    // minutes is 9.66 kph.
    QTest::newRow("week, metric") << "week:05/05/2024 - 05/11/2024" << true << 2
                                  << QStringList{"8.05 Kilometer(s)", "00:50:00.00", "6:12 min/km", "9.66 kph", "500"};
    // With no distance, pace and speed read N/A; calories read N/A too for this week, while the
    // same event under its type node shows 250.
    QTest::newRow("week without distance") << "week:04/14/2024 - 04/20/2024" << false << 1
                                           << QStringList{"0 Mile(s)", "00:30:00.00", "N/A", "N/A", "N/A"};
    // 99:30 + 1:00 = 100:30, with hours past two digits; 6030 minutes / 25 miles = 241.2, shown as
    // 241:12, and 25 / 100.5 hours is 0.25 mph.
    QTest::newRow("week past 99 hours") << "week:03/10/2024 - 03/16/2024" << false << 2
                                        << QStringList{"25 Mile(s)", "100:30:00.00", "241:12 min/mile", "0.25 mph", "1100"};
    // Every logged event: 3 + 2 + 0 + 20 + 5 = 30 miles and 6110 minutes (101:50); 6110 / 30 =
    // 203.67 gives 203:40, and 1850.5 calories shows as 1850. The planned event counts in neither
    // this row nor the root row.
    QTest::newRow("event history") << "history" << false << 5
                                   << QStringList{"30 Mile(s)", "101:50:00.00", "203:40 min/mile", "0.29 mph", "1850"};
    QTest::newRow("root") << "root" << false << 5
                          << QStringList{"30 Mile(s)", "101:50:00.00", "203:40 min/mile", "0.29 mph", "1850"};
    QTest::newRow("event type without distance") << "type:Weight Training" << false << 1
                                                 << QStringList{"0 Mile(s)", "00:30:00.00", "N/A", "N/A", "250"};
    // The three logged Long Runs: 28 miles in 6060 minutes (101:00); 6060 / 28 = 216.43 gives
    // 216:25, 28 / 101 = 0.28 mph. The planned Long Run is left out.
    QTest::newRow("event type") << "type:Long Run" << false << 3
                                << QStringList{"28 Mile(s)", "101:00:00.00", "216:25 min/mile", "0.28 mph", "1400"};
    // Only the Ride is on General, so its 200.5 calories alone show as 200.
    QTest::newRow("course") << "course:General" << false << 1
                            << QStringList{"2 Mile(s)", "00:20:00.00", "10:00 min/mile", "6 mph", "200"};
    // Listed under the planned branch, the 4-mile plan gets a pace and speed, but its calories,
    // stored as 0, read N/A.
    QTest::newRow("planned events") << "planned" << false << 1
                                    << QStringList{"4 Mile(s)", "00:40:00.00", "10:00 min/mile", "6 mph", "N/A"};
    // A grouping node lists no rows, and all five totals become empty strings.
    QTest::newRow("group node lists nothing") << "byType" << false << 0 << QStringList{"", "", "", "", ""};
}

void TestEventList::totalsOfEachNodeKind()
{
    QFETCH(QString, node);
    QFETCH(bool, metric);
    QFETCH(int, rows);
    QFETCH(QStringList, totals);

    TListFixture f;
    // The scale is set before loading and selecting, so every total of this run is formatted in
    // that system.
    frmMainState().DefaultMeasurementScale = metric ? MEASURE_METRIC : MEASURE_IMPERIAL;
    // The dates are picked so that each group falls into its week (weeks start on Sunday): May 6
    // and 7 into 05/05, April 16 into 04/14, March 11 and 12 into 03/10.
    StoreLogged(TListEvent{QDate(2024, 5, 7)});
    StoreLogged(TListEvent{QDate(2024, 5, 6), "Ride", "General", "2", "00:20:00.00", 200.5f});
    StoreLogged(TListEvent{QDate(2024, 4, 16), "Weight Training", "Treadmill", "0", "00:30:00.00", 250});
    StoreLogged(TListEvent{QDate(2024, 3, 12), "Long Run", "Treadmill", "20", "99:30:00.00", 1000});
    StoreLogged(TListEvent{QDate(2024, 3, 11), "Long Run", "Treadmill", "5", "01:00:00.00", 100});
    StorePlanned(TListEvent{QDate(2024, 6, 4), "Long Run", "Treadmill", "4", "00:40:00.00", 0});
    // The tree is built only after every event is stored, so each node sees all of them.
    f.w->LoadUserEvents();

    QTreeWidgetItem *target = nullptr;
    // section splits at the first colon: the kind comes before it, the name is everything after
    // it, and a spec without a colon gives an empty name.
    const QString what = node.section(QLatin1Char(':'), 0, 0);
    const QString name = node.section(QLatin1Char(':'), 1);
    if (what == QLatin1String("week"))
        target = Child(f.w->Tree().gblEventHistoryNode, name);
    else if (what == QLatin1String("history"))
        target = f.w->Tree().gblEventHistoryNode;
    else if (what == QLatin1String("root"))
        target = f.tree()->topLevelItem(0);
    else if (what == QLatin1String("type"))
        target = Child(f.w->Tree().gblByEventTypeNode, name);
    else if (what == QLatin1String("course"))
        target = Child(f.w->Tree().gblByCourseNode, name);
    else if (what == QLatin1String("planned"))
        target = f.w->Tree().gblPlannedEventsNode;
    else if (what == QLatin1String("byType"))
        target = f.w->Tree().gblByEventTypeNode;
    // An unknown kind or a caption no child matches leaves target null and stops the run here.
    QVERIFY(target);
    f.select(target);

    QCOMPARE(f.rows(), rows);
    QCOMPARE(f.totals(), totals);
    // With rows listed, the first row is selected, the panes show the event that row names, and
    // the header stack shows the list rather than one event's details.
    if (rows > 0) {
        // The first row is selected and its event shown.
        QCOMPARE(f.w->List().SelectedRows(), QList<int>{0});
        QVERIFY(f.w->List().SelectedEventNode());
        QCOMPARE(f.w->details()->Shown(), KeyOf(*EventOf(f.w->List().SelectedEventNode())));
        QCOMPARE(f.form()->stkHeader->currentWidget(), f.list());
    }
    // None of these listings shows the user a message.
    QCOMPARE(f.ui.messages.size(), size_t(0));
}

void TestEventList::rowTexts()
{
    TListFixture f;
    StoreLogged(TListEvent{QDate(2024, 5, 7)});
    StoreLogged(TListEvent{QDate(2024, 5, 6), "Weight Training", "General", "0", "00:45:00.00", 262.5f});
    StorePlanned(TListEvent{QDate(2024, 5, 8), "Ride", "General", "20", "01:00:00.00", 0});
    f.w->LoadUserEvents();

    f.select(f.tree()->topLevelItem(0));
    QCOMPARE(f.rows(), 2);
    // Newest first. The Weight Training row has no distance, so distance, pace and speed read N/A,
    // and 262.5 calories shows as 262; the planned Ride is not among the root's two rows.
    QCOMPARE(f.rowTexts(0), (QStringList{"05/07/2024", "00:30:00.00", "3 Mile(s)", "10:00 min/mile", "6 mph",
                                         "Long Run", "Treadmill", "6:05 AM", "300"}));
    QCOMPARE(f.rowTexts(1), (QStringList{"05/06/2024", "00:45:00.00", "N/A", "N/A", "N/A", "Weight Training",
                                         "General", "6:05 AM", "262"}));
    // Pace and speed are shown in the user's unit.
    frmMainState().DefaultMeasurementScale = MEASURE_METRIC;
    // Nothing is selected again after the scale changes, so Text formats with whatever scale is
    // current at the call: 30 minutes over 4.83 km gives 6:12 per km and 9.66 kph.
    QCOMPARE(f.rowTexts(0).mid(3, 2), (QStringList{"6:12 min/km", "9.66 kph"}));
    // The scale is put back so that the later checks read imperial text.
    frmMainState().DefaultMeasurementScale = MEASURE_IMPERIAL;
    // A logged row takes its node's image.
    QTreeWidgetItem *node = FirstHistoryEvent(*f.w);
    // Row 0 is the newest event, the same one FirstHistoryEvent returns, so both must carry the
    // same image; column 0 has an image but no text.
    QCOMPARE(f.iconKey(0), node->icon(0).cacheKey());
    QVERIFY(f.w->List().Text(0, 0).isEmpty());

    f.select(f.w->Tree().gblPlannedEventsNode);
    // The planned row shows its distance but no pace or speed, and its stored 0 calories read N/A.
    QCOMPARE(f.rowTexts(0), (QStringList{"05/08/2024", "01:00:00.00", "20 Mile(s)", "N/A", "N/A", "Ride", "General",
                                         "6:05 AM", "N/A"}));
    QCOMPARE(f.iconKey(0), MainImage(IMG_PLANNED_EVENT).cacheKey());
}

void TestEventList::currentWeek_data()
{
    QTest::addColumn<bool>("logged");
    QTest::addColumn<bool>("planned");
    QTest::addColumn<QStringList>("distances");
    QTest::addColumn<QStringList>("totals");

    // Without a logged event the totals stay empty even when a planned row is listed: the planned
    // row adds nothing to them.
    QTest::newRow("neither") << false << false << QStringList{} << QStringList{"", "", "", "", ""};
    QTest::newRow("planned only") << false << true << QStringList{"4 Mile(s)"} << QStringList{"", "", "", "", ""};
    QTest::newRow("logged and planned")
        << true << true << QStringList{"3 Mile(s)", "4 Mile(s)"}
        << QStringList{"3 Mile(s)", "00:30:00.00", "10:00 min/mile", "6 mph", "300"};
}

void TestEventList::currentWeek()
{
    QFETCH(bool, logged);
    QFETCH(bool, planned);
    QFETCH(QStringList, distances);
    QFETCH(QStringList, totals);

    TListFixture f;
    // A Wednesday; weeks start on Sunday.
    const QDate today(2024, 5, 8);
    // The window takes today's date from TodayClock, so pinning it makes the current week 05/05 to
    // 05/11 on every run.
    f.w->TodayClock = [today] { return today; };
    if (logged)
        StoreLogged(TListEvent{today});
    if (planned)
        StorePlanned(TListEvent{today, "Long Run", "Treadmill", "4", "00:40:00.00", 0});
    // Events of other weeks never show here.
    StoreLogged(TListEvent{today.addDays(-4), "Long Run", "Treadmill", "9"});
    StorePlanned(TListEvent{today.addDays(4), "Long Run", "Treadmill", "9", "00:40:00.00", 0});
    // With InitialSelection set to 2, loading leaves the Current Week node selected, as the next
    // check confirms.
    frmMainState().InitialSelection = 2;
    f.w->LoadUserEvents();

    QCOMPARE(f.tree()->currentItem(), f.w->Tree().gblCurrentWeekNode);
    // The logged row comes before the planned one on the same day.
    QCOMPARE(f.column(3), distances);
    QCOMPARE(f.totals(), totals);
}

void TestEventList::monthAndYearToDate_data()
{
    QTest::addColumn<QDate>("today");
    QTest::newRow("May") << QDate(2024, 5, 15);
    QTest::newRow("January") << QDate(2024, 1, 10);
}

void TestEventList::monthAndYearToDate()
{
    QFETCH(QDate, today);
    TListFixture f;
    f.w->TodayClock = [today] { return today; };
    // For May 15 these are May 1, May 31 and April 1; for January 10 they are January 1, January
    // 31 and December 1 of the year before.
    const QDate firstOfMonth(today.year(), today.month(), 1);
    const QDate lastOfMonth = firstOfMonth.addMonths(1).addDays(-1);
    const QDate firstOfLastMonth = firstOfMonth.addMonths(-1);
    StoreLogged(TListEvent{firstOfMonth, "Long Run", "Treadmill", "1"});
    StoreLogged(TListEvent{lastOfMonth, "Long Run", "Treadmill", "2"});
    StoreLogged(TListEvent{firstOfLastMonth, "Long Run", "Treadmill", "4"});
    // In January this falls on the same day as firstOfMonth, so both the 1-mile and the 8-mile
    // events sit on January 1.
    StoreLogged(TListEvent{QDate(today.year(), 1, 1), "Long Run", "Treadmill", "8"});
    StoreLogged(TListEvent{QDate(today.year() - 1, 12, 31), "Long Run", "Treadmill", "16"});
    StorePlanned(TListEvent{firstOfMonth, "Long Run", "Treadmill", "32", "00:40:00.00", 0});
    f.w->LoadUserEvents();

    const bool january = today.month() == 1;
    f.select(f.w->Tree().gblMonthToDateNode);
    // May: May 1 and May 31 count (1 + 2 = 3 miles), so a day later in the month than today still
    // counts. January: January 1 twice and January 31 give 1 + 8 + 2 = 11 miles, and the December
    // events do not count.
    QCOMPARE(f.rows(), january ? 3 : 2);
    QCOMPARE(f.form()->lblTotalDistance->text(), QStringLiteral("%1 Mile(s)").arg(january ? 11 : 3));

    f.select(f.w->Tree().gblYearToDateNode);
    // May: 1 + 2 + 4 + 8 = 15 miles in four rows; in January the year so far holds the same three
    // rows as the month. The event of December 31 and the 32-mile plan never count.
    QCOMPARE(f.rows(), january ? 3 : 4);
    QCOMPARE(f.form()->lblTotalDistance->text(), QStringLiteral("%1 Mile(s)").arg(january ? 11 : 15));
}

void TestEventList::sortingComparesTheFiguresShown_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("ascending");

    // Events (column 1 dates identify them):
    //  A 05/01 9.5 mi 01:35:00 -> pace 10:00, speed 6, 950 cal
    //  B 05/02 10 mi 01:00:00 -> 6:00, 10, 1000 cal
    //  C 05/03 99.5 mi 10:00:00 -> 6:01, 9.95, 95 cal
    //  D 05/04 100 mi 05:00:00 -> 3:00, 20, 100 cal
    //  E 05/05 2 km 00:10:00 -> 1.24 mi, 8:02, 7.46, 9.5 cal
    QTest::newRow("distance") << 3 << QStringList{"05/05", "05/01", "05/02", "05/03", "05/04"};
    // Sorting compares values, not text: as text "10:00" would come before "3:00"; by minutes the
    // order is D 3:00, B 6:00, C 6:01, E 8:02, A 10:00.
    QTest::newRow("pace") << 4 << QStringList{"05/04", "05/02", "05/03", "05/05", "05/01"};
    QTest::newRow("speed") << 5 << QStringList{"05/01", "05/05", "05/03", "05/02", "05/04"};
    // E 0:10, B 1:00, A 1:35, D 5:00, C 10:00.
    QTest::newRow("time") << 2 << QStringList{"05/05", "05/02", "05/01", "05/04", "05/03"};
    // As text, "100" and "1000" would come before "9.5"; by value the order is 9.5, 95, 100, 950,
    // 1000.
    QTest::newRow("calories") << 9 << QStringList{"05/05", "05/03", "05/04", "05/01", "05/02"};
    QTest::newRow("date") << 1 << QStringList{"05/01", "05/02", "05/03", "05/04", "05/05"};
}

void TestEventList::sortingComparesTheFiguresShown()
{
    QFETCH(int, column);
    QFETCH(QStringList, ascending);

    TListFixture f;
    StoreLogged(TListEvent{QDate(2024, 5, 1), "Long Run", "Treadmill", "9.5", "01:35:00.00", 950});
    StoreLogged(TListEvent{QDate(2024, 5, 2), "Long Run", "Treadmill", "10", "01:00:00.00", 1000});
    StoreLogged(TListEvent{QDate(2024, 5, 3), "Long Run", "Treadmill", "99.5", "10:00:00.00", 95});
    StoreLogged(TListEvent{QDate(2024, 5, 4), "Long Run", "Treadmill", "100", "05:00:00.00", 100});
    // E is stored in kilometres; its 2 km become 1.24 miles, so by distance it sorts below A's 9.5
    // miles.
    StoreLogged(TListEvent{QDate(2024, 5, 5), "Long Run", "Treadmill", "2", "00:10:00.00", 9.5f, "SCALE_DISTANCE_KM"});
    f.w->LoadUserEvents();
    f.select(f.w->Tree().gblEventHistoryNode);
    QCOMPARE(f.rows(), 5);

    // Keeps only MM/DD from each date so the result lines up with the expected lists.
    auto order = [&f] {
        QStringList out;
        for (const QString &date : f.column(1))
            out << date.left(5);
        return out;
    };
    // No two events tie in any of these columns, so reversing the ascending list gives the exact
    // descending order.
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());

    // The first click sorts descending, every further click reverses.
    f.w->List().lstDetailsColumnClick(column);
    QCOMPARE(order(), descending);
    f.w->List().lstDetailsColumnClick(column);
    QCOMPARE(order(), ascending);
}

void TestEventList::rowsKeepNamingTheirEventAfterADeletion()
{
    TListFixture f;
    // The ids are kept to check which event the panes show when each row is chosen.
    const int oldest = StoreLogged(TListEvent{QDate(2024, 3, 5), "Long Run", "Treadmill", "1"});
    const int middle = StoreLogged(TListEvent{QDate(2024, 4, 2), "Long Run", "Treadmill", "2"});
    const int newest = StoreLogged(TListEvent{QDate(2024, 5, 7), "Long Run", "Treadmill", "3"});
    f.w->LoadUserEvents();
    f.select(f.w->Tree().gblEventHistoryNode);
    // The history lists newest first, so row 0 is the 3-mile event and row 2 is the oldest.
    QCOMPARE(f.column(3), (QStringList{"3 Mile(s)", "2 Mile(s)", "1 Mile(s)"}));

    // The middle event (its node and its week) leaves the tree; the list stays.
    QTreeWidgetItem *middleNode = f.w->Tree().FindEventNode(TEventKey{EVENT_LOGGED, middle});
    QVERIFY(middleNode);
    // The middle event is alone in its April week, so taking its node out removes that week as
    // well and leaves one week fewer.
    const int weeks = f.w->Tree().gblEventHistoryNode->childCount();
    // Deleted in the file through another store, which the window does not
    // follow, and the node taken out by hand: the list is not listed again.
    TdbModule other;
    other.SetConnectPath(f.db.path() + QStringLiteral("data/Halvora.add"));
    QVERIFY(other.Connect());
    // DeleteEvent takes the distance text and scale along with the id.
    other.DeleteEvent(middle, QStringLiteral("2"), ScaleId("SCALE_DISTANCE_MI"));
    f.w->Tree().DeleteEventNode(middleNode);
    QCOMPARE(f.w->Tree().gblEventHistoryNode->childCount(), weeks - 1);
    // The current node stays the history branch, so the list is not rebuilt.
    QCOMPARE(f.tree()->currentItem(), f.w->Tree().gblEventHistoryNode);

    // Row 2 is still the oldest event because the deleted row still takes row 1.
    f.selectRow(2);
    QCOMPARE(f.w->details()->Shown(), (TEventKey{EVENT_LOGGED, oldest}));
    QCOMPARE(f.form()->lblEventDate->text(), QStringLiteral("03/05/2024"));
    QCOMPARE(EventOf(f.w->List().SelectedEventNode())->evt_id, oldest);

    f.selectRow(0);
    QCOMPARE(f.w->details()->Shown(), (TEventKey{EVENT_LOGGED, newest}));
    QCOMPARE(f.form()->lblEventDate->text(), QStringLiteral("05/07/2024"));

    // The deleted event's row names nothing and shows nothing.
    f.selectRow(1);
    QVERIFY(!f.w->List().SelectedEventNode());
    QCOMPARE(f.w->details()->Shown(), (TEventKey{EVENT_LOGGED, newest}));
    QCOMPARE(f.form()->lblEventDate->text(), QStringLiteral("05/07/2024"));
    QCOMPARE(f.ui.messages.size(), size_t(0));

    // Listing again drops it, and so does the branch when opened.
    f.w->RefreshCurrentNode();
    QCOMPARE(f.column(3), (QStringList{"3 Mile(s)", "1 Mile(s)"}));
    f.w->Tree().EnsureChildrenLoaded(f.w->Tree().gblEventHistoryNode);
    // Loaded again, the history has two weeks, March and May.
    QCOMPARE(f.w->Tree().gblEventHistoryNode->childCount(), 2);
}

void TestEventList::gearSummary()
{
    TListFixture f;
    const int gearId = AddGear(QStringLiteral("Pegasus"));
    TEventInfoStructure e = Event(TListEvent{QDate(2024, 5, 7)});
    TGearInfoStructure link;
    link.gear_id = gearId;
    e.gear.push_back(link);
    StoreLogged(e);
    // A total that drifted is put right when the summary is shown.
    dbModule()->RunSQL(QStringLiteral("update gear set gear_total_distance = 99 where gear_id = ?"), {gearId});
    f.w->LoadUserEvents();

    f.select(f.w->Tree().gblGearNode);
    QTreeWidget *gear = f.form()->lsvGearSummary;
    // Selecting the gear branch switches the right-hand stack to the gear summary; selecting the
    // history switches it back to the information panel.
    QCOMPARE(f.form()->stkRight->currentWidget(), gear);
    QCOMPARE(gear->topLevelItemCount(), 1);
    QTreeWidgetItem *row = gear->topLevelItem(0);
    QCOMPARE(row->text(0), QString::number(gearId));
    QCOMPARE(row->text(1), QStringLiteral("Pegasus"));
    QCOMPARE(row->text(2), QStringLiteral("Bike"));
    QCOMPARE(row->text(3), QStringLiteral("10"));
    QCOMPARE(row->text(4), QStringLiteral("13"));
    QCOMPARE(row->text(5), QStringLiteral("01/02/2005"));
    QCOMPARE(row->text(6), QStringLiteral("Active"));

    f.select(f.w->Tree().gblEventHistoryNode);
    QCOMPARE(f.form()->stkRight->currentWidget(), f.form()->pnlInformation);
}

void TestEventList::eventDetails()
{
    TListFixture f;
    const int gearId = AddGear(QStringLiteral("Pegasus"));
    // 6.2 miles in 50 minutes: 50 / 6.2 = 8.06 minutes, shown as 8:03, and 7.44 mph; the 523.5
    // calories show unrounded further down.
    TEventInfoStructure e = Event(TListEvent{QDate(2024, 5, 7), "Long Run", "Treadmill", "6.2", "00:50:00.00", 523.5f});
    e.evt_wx_id = GetWeatherID(QStringLiteral("CLEAR"));
    e.evt_notes = QStringLiteral("Felt good");
    e.vitals.ev_hr_resting = 52;
    e.vitals.ev_hr_in_zone = 150;
    e.vitals.ev_hr_scale_id = ScaleId("SCALE_HRZONE_AEROBIC");
    e.vitals.ev_hr_time = QStringLiteral("00:30:00.00");
    e.vitals.ev_hr_notes = QStringLiteral("Steady");
    e.vitals.ev_sleep = QStringLiteral("7.5");
    e.weather.push_back({0, QStringLiteral("21"), ScaleId("SCALE_TEMP_CEL")});
    e.weather.push_back({0, QStringLiteral("80"), ScaleId("SCALE_HUMIDITY")});
    TEventLapStructure lap1;
    lap1.el_lap_id = 1;
    lap1.el_time = QStringLiteral("00:25:00.00");
    lap1.el_distance = QStringLiteral("3.1");
    lap1.el_scale_id = ScaleId("SCALE_DISTANCE_MI");
    lap1.el_et_id = GetEventTypeID(QStringLiteral("Long Run"));
    // 25 minutes over 3.1 miles gives the same pace and speed as the whole event, 8:03 and 7.44
    // mph.
    lap1.el_calories = 261.75f;
    lap1.el_notes = QStringLiteral("first");
    TEventLapStructure lap2 = lap1;
    lap2.el_lap_id = 2;
    lap2.el_time = QStringLiteral("00:10:00.00");
    lap2.el_distance = QStringLiteral("1760");   // one mile in yards
    lap2.el_scale_id = ScaleId("SCALE_DISTANCE_YD");
    lap2.el_calories = 100;
    lap2.el_notes.clear();
    e.laps = {lap1, lap2};
    TGearInfoStructure link;
    link.gear_id = gearId;
    e.gear.push_back(link);
    const int id = StoreLogged(e);
    // Dated a day later, this event is the newest, so FirstHistoryEvent returns its node and not
    // the one of interest.
    StoreLogged(TListEvent{QDate(2024, 5, 8), "Triathlon", "General", "30", "02:00:00.00", 1500});
    f.w->LoadUserEvents();

    QTreeWidgetItem *node = f.w->Tree().FindEventNode(TEventKey{EVENT_LOGGED, id});
    QTreeWidgetItem *triathlon = FirstHistoryEvent(*f.w);
    QVERIFY(node && triathlon != node);
    f.select(node);

    QCOMPARE(f.w->details()->Shown(), (TEventKey{EVENT_LOGGED, id}));
    QCOMPARE(f.form()->stkHeader->currentWidget(), f.form()->pnlEventDetails);
    QCOMPARE(f.form()->lblEventDate->text(), QStringLiteral("05/07/2024"));
    QCOMPARE(f.form()->lblEventStartTime->text(), QStringLiteral("6:05 AM"));
    QCOMPARE(f.form()->lblEventType->text(), QStringLiteral("Long Run"));
    QCOMPARE(f.form()->lblCourse->text(), QStringLiteral("Treadmill"));
    QCOMPARE(f.form()->memCourse->toPlainText(), GetCourseDescription(GetCourseID(QStringLiteral("Treadmill"))));
    QCOMPARE(f.form()->memNotes->toPlainText(), QStringLiteral("Felt good"));
    QCOMPARE(f.form()->memHRNotes->toPlainText(), QStringLiteral("Steady"));

    // Each pair is a metric's name and the text it must show; an empty text means no value. The
    // target zone text comes from the SCALE_HRZONE_AEROBIC scale, and the temperature reads "21",
    // a degree sign (U+00B0) and " C".
    const QList<QPair<QString, QString>> metrics = {
        {"HR Resting", "52"},          {"HR Chron", ""},          {"HR In Zone", "150"},
        {"Target Zone", "Aerobic (71 - 80%)"}, {"Time in Zone", "00:30:00.00"}, {"HR Maximum", ""},
        {"Weight", ""},                {"Hours of Sleep", "7.5"}, {"% Body Fat", ""},
        {"Weather Conditions", "Clear"}, {"Temperature", QStringLiteral("21") + QChar(0x00B0) + QStringLiteral(" C")},
        {"Humidity", "80%"},           {"Winds", ""}};
    // Structured bindings split each pair into the metric's name and its expected text.
    for (const auto &[key, value] : metrics)
        QCOMPARE(f.metric(key), value);

    QTreeWidget *laps = f.form()->lsvLapData;
    QCOMPARE(laps->topLevelItemCount(), 2);
    QStringList lapTexts;
    for (int c = 0; c < 8; ++c)
        lapTexts << laps->topLevelItem(0)->text(c);
    QCOMPARE(lapTexts, (QStringList{"1", "00:25:00.00", "3.1 Mile(s)", "Long Run", "8:03 min/mile", "7.44 mph",
                                    "261.75", "first"}));
    // A lap in yards is paced in the user's unit.
    QCOMPARE(laps->topLevelItem(1)->text(2), QStringLiteral("1760 Yard(s)"));
    // 1760 yards is one mile in 10 minutes, so the lap paces at 10:00 per mile and 6 mph, while
    // its distance keeps its own unit.
    QCOMPARE(laps->topLevelItem(1)->text(4), QStringLiteral("10:00 min/mile"));
    QCOMPARE(laps->topLevelItem(1)->text(5), QStringLiteral("6 mph"));
    // Column 3, the lap's event type, is hidden for this single-type event.
    QVERIFY(laps->isColumnHidden(3));
    QCOMPARE(f.form()->lstGear->count(), 1);
    QCOMPARE(f.form()->lstGear->item(0)->text(), QStringLiteral("Pegasus"));

    // Selected in the tree, the event stands alone in the totals, calories unrounded.
    QCOMPARE(f.totals(), (QStringList{"6.2 Mile(s)", "00:50:00.00", "8:03 min/mile", "7.44 mph", "523.5"}));

    // A multisport event shows the lap type column and, without vitals, no vitals.
    f.select(triathlon);
    // The Triathlon event shows the lap type column and clears the vitals and weather of the event
    // before it.
    QVERIFY(!laps->isColumnHidden(3));
    QCOMPARE(f.metric(QStringLiteral("HR Resting")), QString());
    QCOMPARE(f.metric(QStringLiteral("Target Zone")), QString());
    QCOMPARE(f.metric(QStringLiteral("Temperature")), QString());
    QCOMPARE(laps->topLevelItemCount(), 0);

    // The details were read once: the second showing takes them from the record.
    dbModule()->RunSQL(QStringLiteral("delete from event_lap"));
    f.select(node);
    QVERIFY(laps->isColumnHidden(3));
    QCOMPARE(laps->topLevelItemCount(), 2);

    // Reached through the list, the list's totals stay.
    f.select(f.w->Tree().gblEventHistoryNode);
    f.selectRow(1);
    QCOMPARE(f.w->details()->Shown(), (TEventKey{EVENT_LOGGED, id}));
    QCOMPARE(laps->topLevelItemCount(), 2);
    QCOMPARE(f.totals(), (QStringList{"36.2 Mile(s)", "02:50:00.00", "4:41 min/mile", "12.78 mph", "2024"}));
    QCOMPARE(f.ui.messages.size(), size_t(0));
}

void TestEventList::plannedEventDetails()
{
    TListFixture f;
    const int id = StorePlanned(TListEvent{QDate(2024, 6, 4), "Long Run", "Treadmill", "4", "00:40:00.00", 0});
    f.w->LoadUserEvents();
    QTreeWidgetItem *node = f.w->Tree().FindEventNode(TEventKey{EVENT_PLANNED, id});
    QVERIFY(node);
    f.select(node);

    QCOMPARE(f.w->details()->Shown(), (TEventKey{EVENT_PLANNED, id}));
    QCOMPARE(f.form()->lblEventDate->text(), QStringLiteral("06/04/2024"));
    // Selected as a single node, the plan shows pace and speed as N/A, unlike under the planned
    // branch.
    QCOMPARE(f.totals(), (QStringList{"4 Mile(s)", "00:40:00.00", "N/A", "N/A", "N/A"}));
    QCOMPARE(f.form()->lsvLapData->topLevelItemCount(), 0);
    QCOMPARE(f.metric(QStringLiteral("Weather Conditions")), QString());
    // Editing by clicking a selected item is on for an event node and off for the week above it.
    QVERIFY(f.tree()->editTriggers().testFlag(QAbstractItemView::SelectedClicked));

    // A week node is not editable in place.
    f.select(node->parent());
    QCOMPARE(f.tree()->editTriggers(), QAbstractItemView::EditTriggers(QAbstractItemView::NoEditTriggers));
}

void TestEventList::sortingMixedRowsOnEveryColumn_data()
{
    QTest::addColumn<int>("column");
    // The descending check reverses this list, groups included, and each group still matches as a
    // set.
    QTest::addColumn<QStringList>("ascending");   // "a=b": rows that sort alike, in either order

    // The current week lists (column 1 dates identify them):
    //  05/06 logged  Ride on Dunes, 20 mi in 01:00:00, 5:00 PM, 600 cal
    //  05/07 logged  Long Run on Treadmill, 6 mi in 00:48:00, 6:05 AM, 480 cal
    //  05/08 logged  Laps on Canal, 2000 yd in 00:42:00, no start time, 350 cal
    //  05/09 planned Triathlon on Avenue, 4 mi in 00:40:00, 7:30 AM, 50 cal
    //  05/10 planned Hiking on General, 8 mi without a time, 5:00 AM, 20 cal
    // Planned rows show no pace or speed and sort as zero by them.
    QTest::newRow("class") << 0 << QStringList{"05/06", "05/10", "05/07", "05/08", "05/09"};
    QTest::newRow("date") << 1 << QStringList{"05/06", "05/07", "05/08", "05/09", "05/10"};
    QTest::newRow("time") << 2 << QStringList{"05/10", "05/09", "05/08", "05/07", "05/06"};
    // The 2000 yards sort as 1.14 miles, below the planned 4 miles.
    QTest::newRow("distance") << 3 << QStringList{"05/08", "05/09", "05/07", "05/10", "05/06"};
    QTest::newRow("pace") << 4 << QStringList{"05/09=05/10", "05/06", "05/07", "05/08"};
    QTest::newRow("speed") << 5 << QStringList{"05/09=05/10", "05/08", "05/07", "05/06"};
    QTest::newRow("type") << 6 << QStringList{"05/10", "05/08", "05/07", "05/06", "05/09"};
    QTest::newRow("course") << 7 << QStringList{"05/09", "05/08", "05/06", "05/10", "05/07"};
    // The empty start time sorts first, and "5:00 PM" sorts last: as text it would come before
    // "6:05 AM".
    QTest::newRow("start time") << 8 << QStringList{"05/08", "05/10", "05/07", "05/09", "05/06"};
    // Planned rows sort by their stored calories, 20 and 50, even though planned rows elsewhere
    // show calories as N/A.
    QTest::newRow("calories") << 9 << QStringList{"05/10", "05/09", "05/08", "05/07", "05/06"};
}

void TestEventList::sortingMixedRowsOnEveryColumn()
{
    QFETCH(int, column);
    QFETCH(QStringList, ascending);

    TListFixture f;
    const QDate today(2024, 5, 8);   // a Wednesday; weeks start on Sunday
    f.w->TodayClock = [today] { return today; };
    // Each save must return a non-empty result before events can name the course.
    for (const char *course : {"Dunes", "Canal", "Avenue"})
        QVERIFY(!dbModule()
                     ->Reference()
                     .SaveNewCourse(QString::fromLatin1(course), QString(), QStringLiteral("0"),
                                    ScaleId("SCALE_DISTANCE_MI"), QStringLiteral("01/01/2024"), QString())
                     .isEmpty());
    gblGetCourseInfo();
    // Takes the event by value and returns a structure with its start time replaced; a null QTime
    // gives an event without one.
    auto at = [](TListEvent s, const QTime &start) {
        TEventInfoStructure e = Event(s);
        e.evt_start_time = start;
        return e;
    };
    ::StoreLogged(at(TListEvent{QDate(2024, 5, 6), "Ride", "Dunes", "20", "01:00:00.00", 600}, QTime(17, 0)));
    ::StoreLogged(at(TListEvent{QDate(2024, 5, 7), "Long Run", "Treadmill", "6", "00:48:00.00", 480}, QTime(6, 5)));
    ::StoreLogged(at(TListEvent{QDate(2024, 5, 8), "Laps", "Canal", "2000", "00:42:00.00", 350, "SCALE_DISTANCE_YD"},
                     QTime()));
    ::StorePlanned(at(TListEvent{QDate(2024, 5, 9), "Triathlon", "Avenue", "4", "00:40:00.00", 50}, QTime(7, 30)));
    ::StorePlanned(at(TListEvent{QDate(2024, 5, 10), "Hiking", "General", "8", "00:00:00.00", 20}, QTime(5, 0)));
    // A start time left empty, as older data files hold it.
    dbModule()->RunSQL(QStringLiteral("update event set evt_start_time = null where evt_date = ?"),
                       {QStringLiteral("2024-05-08")});
    frmMainState().InitialSelection = 2;
    f.w->LoadUserEvents();
    QCOMPARE(f.tree()->currentItem(), f.w->Tree().gblCurrentWeekNode);
    QCOMPARE(f.rows(), 5);
    // The row of that event is looked up by date because the unsorted order of the list is not
    // what is under test.
    const int untimed = int(f.column(1).indexOf(QStringLiteral("05/08/2024")));
    QVERIFY(untimed >= 0);
    QCOMPARE(f.w->List().Text(untimed, 8), QString());

    // The order of the rows by date, with rows that sort alike taken as a set.
    auto matches = [&f](const QStringList &expected) {
        QStringList actual;
        for (const QString &date : f.column(1))
            actual << date.left(5);
        int at = 0;
        for (const QString &group : expected) {
            QStringList want = group.split(QLatin1Char('='));
            QStringList got = actual.mid(at, want.size());
            at += int(want.size());
            want.sort();
            got.sort();
            if (want != got)
                return actual.join(QLatin1Char(' '));
        }
        return QStringLiteral("ok");
    };
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    f.w->List().lstDetailsColumnClick(column);
    QCOMPARE(matches(descending), QStringLiteral("ok"));
    f.w->List().lstDetailsColumnClick(column);
    QCOMPARE(matches(ascending), QStringLiteral("ok"));
    QCOMPARE(f.ui.messages.size(), size_t(0));
}

// More rows than the list reads at once: a sort orders all of them, and rows
// that sort alike keep the order of the sort before (then newest first).
void TestEventList::sortingOrdersEveryRowAndKeepsEarlierOrders()
{
    TListFixture f;
    const QStringList types{"Long Run", "Ride", "Laps"};
    struct TStored {
        QString type;
        int miles;
    };
    std::vector<TStored> stored;
    // All 150 inserts run in one transaction.
    dbModule()->Transaction([&] {
        for (int i = 0; i < 150; ++i) {
            // 37 and 150 share no factor, so i from 0 to 149 gives every distance from 1 to 150
            // exactly once (1, 38, 75, ...); types cycle Long Run, Ride, Laps.
            const TStored s{types[i % 3], (i * 37) % 150 + 1};
            StoreLogged(TListEvent{QDate(2024, 1, 1).addDays(i), s.type, "Treadmill", QString::number(s.miles)});
            stored.push_back(s);
        }
    });
    f.w->LoadUserEvents();
    f.select(f.w->Tree().gblEventHistoryNode);
    QCOMPARE(f.rows(), 150);

    // Distance descending, then type ascending.
    f.w->List().lstDetailsColumnClick(3);
    f.w->List().lstDetailsColumnClick(6);
    // Two stable sorts in turn model what the list must do: types ascending, and within each type
    // the earlier distance order, largest first.
    std::stable_sort(stored.begin(), stored.end(), [](const TStored &a, const TStored &b) { return a.miles > b.miles; });
    std::stable_sort(stored.begin(), stored.end(), [](const TStored &a, const TStored &b) {
        return QString::localeAwareCompare(a.type, b.type) < 0;
    });
    QStringList expected;
    for (const TStored &s : stored)
        expected << QStringLiteral("%1 Mile(s)").arg(s.miles);
    QCOMPARE(f.column(3), expected);
    // Ascending by type, the rides come last.
    QCOMPARE(f.column(6).last(), QStringLiteral("Ride"));
    QCOMPARE(f.ui.messages.size(), size_t(0));
}

// The columns fit the rows on screen; rows read as the user scrolls down
// widen them too, so a long distance far down the list shows whole.
void TestEventList::rowsScrolledIntoViewFitTheirColumns()
{
    TListFixture f;
    dbModule()->Transaction([&] {
        // The oldest event carries the widest distance text, so after 200 newer events it is
        // listed last.
        StoreLogged(TListEvent{QDate(2020, 1, 1), "Long Run", "Treadmill", "12345.67", "01:00:00.00", 100,
                               "SCALE_DISTANCE_KM"});
        for (int i = 1; i <= 200; ++i)
            StoreLogged(TListEvent{QDate(2020, 1, 1).addDays(i), "Long Run", "Treadmill", "1"});
    });
    // The window must be shown, at a fixed size, before the list can fit columns to the rows on
    // screen.
    f.w->resize(1000, 700);
    f.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
    f.w->LoadUserEvents();
    f.select(f.w->Tree().gblEventHistoryNode);
    // Reading the last row's text must not widen the column; the next check confirms it is still
    // narrower than that text.
    const QString wide = f.w->List().Text(f.rows() - 1, 3);
    QCOMPARE(wide, QStringLiteral("12345.67 Kilometer(s)"));
    const int needed = f.list()->fontMetrics().horizontalAdvance(wide);
    QVERIFY(f.list()->header()->sectionSize(3) < needed);   // not on the first screen
    // Scrolling to the bottom and letting events run reads the later rows and widens column 3 to
    // fit them.
    f.list()->scrollToBottom();
    QCoreApplication::processEvents();
    QVERIFY2(f.list()->header()->sectionSize(3) >= needed,
             qPrintable(QStringLiteral("%1 < %2").arg(f.list()->header()->sectionSize(3)).arg(needed)));
}

void TestEventList::deletedEventsLeaveTheListAndItsTotals_data()
{
    QTest::addColumn<bool>("sortedFirst");
    QTest::addColumn<int>("node");      // 0: "Event History", 1: "Current Week"
    QTest::addColumn<int>("fillers");   // older events of no figures; the deleted one is older still
    QTest::newRow("listed") << false << 0 << 0;
    QTest::newRow("sorted") << true << 0 << 0;
    QTest::newRow("current week") << false << 1 << 0;
    // 70 older fillers put the deleted event far down the list.
    QTest::newRow("a row not read yet") << false << 0 << 70;
}

// An event deleted while its row is listed leaves the list; the totals are
// those of the events left, the other selected row stays selected.
void TestEventList::deletedEventsLeaveTheListAndItsTotals()
{
    QFETCH(bool, sortedFirst);
    QFETCH(int, node);
    QFETCH(int, fillers);

    TListFixture f;
    const QDate today(2024, 5, 8);   // a Wednesday; weeks start on Sunday
    f.w->TodayClock = [today] { return today; };
    // Only the 05/05, 05/06 and 05/08 events remain: 3 + 20 + 2 = 25 miles and 300 + 600 + 100 =
    // 1000 calories. The fillers add nothing.
    StoreLogged(TListEvent{QDate(2024, 5, 5), "Long Run", "Treadmill", "3", "00:30:00.00", 300});
    StoreLogged(TListEvent{QDate(2024, 5, 6), "Ride", "Treadmill", "20", "01:00:00.00", 600});
    const QDate goneDate = fillers > 0 ? QDate(2023, 1, 1) : QDate(2024, 5, 7);
    const int gone = StoreLogged(TListEvent{goneDate, "Long Run", "Treadmill", "6.25", "00:55:30.50", 512});
    for (int i = 0; i < fillers; ++i)
        StoreLogged(TListEvent{QDate(2023, 6, 1).addDays(i), "Long Run", "Treadmill", "0", "00:00:00.00", 0});
    // A time that cannot be added.
    const int untimed = StoreLogged(TListEvent{QDate(2024, 5, 8), "Long Run", "Treadmill", "2", "00:20:00.00", 100});
    // The unreadable end time leaves the 05/08 event's 20 minutes out of the total, so the time is
    // 30 + 60 = 01:30:00.00.
    dbModule()->RunSQL(QStringLiteral("update event set evt_end_time = '0:20' where evt_id = ?"), {untimed});
    StorePlanned(TListEvent{QDate(2024, 5, 9), "Long Run", "Treadmill", "5", "00:45:00.00", 400});
    f.w->LoadUserEvents();
    f.ui.messages.clear();
    // Node 1 lists the current week, 05/05 to 05/11, which holds the same logged events as the
    // history when there are no fillers.
    QTreeWidgetItem *listed = node == 0 ? f.w->Tree().gblEventHistoryNode : f.w->Tree().gblCurrentWeekNode;
    f.select(listed);
    const int before = f.rows();
    if (sortedFirst) {
        f.w->List().lstDetailsColumnClick(9);   // calories, descending: 600, 512, 300, 100
    }
    // Newest first: 05/08, 05/06, 05/05, the fillers, the deleted event.
    const int goneRow = fillers > 0 ? before - 1 : int(f.column(9).indexOf(QStringLiteral("512")));
    const int keptRow = fillers > 0 ? 2 : int(f.column(9).indexOf(QStringLiteral("300")));
    QVERIFY(goneRow >= 0 && keptRow >= 0);
    // The second click reverses the four distinct calories exactly, so the row found at index r
    // sits at before - 1 - r: with four rows, 512 at row 1 moves to row 2.
    auto shown = [&](int row) { return sortedFirst ? before - 1 - row : row; };
    if (sortedFirst)
        f.w->List().lstDetailsColumnClick(9);   // ascending; nothing read since
    // The deleted event's row is chosen first and the 300-calorie row is added to the selection,
    // so two rows are selected.
    f.selectRow(shown(goneRow));
    f.list()->selectionModel()->select(f.list()->model()->index(shown(keptRow), 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(f.w->List().SelectedRows().size(), 2);
    f.ui.messages.clear();

    // Deleted through the window's own store, whose notices the list follows, unlike the second
    // store used earlier.
    dbModule()->DeleteEvent(gone, QStringLiteral("6.25"), ScaleId("SCALE_DISTANCE_MI"));

    QCOMPARE(f.rows(), before - 1);
    QVERIFY(!f.column(9).contains(QStringLiteral("512")));
    const QList<int> selected = f.w->List().SelectedRows();
    // Only the kept row stays selected.
    QCOMPARE(selected.size(), 1);
    QCOMPARE(f.w->List().Text(selected.front(), 9), QStringLiteral("300"));
    const QStringList totals = f.totals();
    QCOMPARE(totals.at(0), QStringLiteral("25 Mile(s)"));
    QCOMPARE(totals.at(1), QStringLiteral("01:30:00.00"));
    QCOMPARE(totals.at(4), QStringLiteral("1000"));
    // As listed anew.
    f.w->RefreshCurrentNode();
    // Listing again gives the same totals and row count as the update made on deletion.
    QCOMPARE(f.totals(), totals);
    QCOMPARE(f.rows(), before - 1);
}

void TestEventList::aChosenRowIsTheEventShownAndModified()
{
    TListFixture f;
    const int older = StoreLogged(TListEvent{QDate(2024, 5, 6)});
    const int newer = StoreLogged(TListEvent{QDate(2024, 5, 7), "Weight Training", "General"});
    f.w->LoadUserEvents();
    f.select(f.w->Tree().gblEventHistoryNode);
    QCOMPARE(f.rows(), 2);
    // Maps an event id to its current row through RowEvent, or -1 when no row holds it.
    auto rowOf = [&](int id) {
        for (int row = 0; row < f.rows(); ++row)
            if (f.w->List().RowEvent(row).id == id)
                return row;
        return -1;
    };

    // With no row chosen under a branch, there is no event to modify.
    f.list()->clearSelection();
    QVERIFY(!f.w->actModifyEvent->isEnabled());
    // The flag is owned through a shared pointer, so it lives as long as the handler that sets it.
    auto opened = std::make_shared<bool>(false);
    WhenModal<TfrmNewEvent>([opened](TfrmNewEvent *) { *opened = true; }, 3);
    emit f.list()->doubleClicked(f.list()->model()->index(rowOf(newer), 0));
    // Gives a dialog time to open if the double click were to open one.
    QTest::qWait(50);
    QVERIFY(!*opened);

    // A chosen row is the event the panes show and the commands act on; a
    // double click opens it for modifying.
    for (const int id : {older, newer}) {
        f.selectRow(rowOf(id));
        QCOMPARE(f.w->details()->Shown(), (TEventKey{EVENT_LOGGED, id}));
        QVERIFY(f.w->actModifyEvent->isEnabled());
        QDate modified;
        // Reads the date the dialog opens with, which shows which event it was opened for.
        WhenModal<TfrmNewEvent>([&modified](TfrmNewEvent *d) {
            if (auto *date = Control<QDateEdit>(d, "dtpDate"))
                modified = date->date();
        });
        emit f.list()->doubleClicked(f.list()->model()->index(rowOf(id), 0));
        QCOMPARE(modified, id == older ? QDate(2024, 5, 6) : QDate(2024, 5, 7));
    }
    QCOMPARE(f.ui.messages.size(), size_t(0));
}

void TestEventList::listColumnsStayWithinTheirRanges_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");   // before the screen scale
    QTest::newRow("date column is fixed") << 1 << 200 << 80 << 80;
    QTest::newRow("pace above its maximum") << 3 << 1000 << 60 << 150;
    QTest::newRow("pace below its minimum") << 3 << 10 << 60 << 150;
    QTest::newRow("start time within its range") << 7 << 200 << 100 << 250;
    QTest::newRow("calories above its maximum") << 9 << 400 << 50 << 100;
}

void TestEventList::listColumnsStayWithinTheirRanges()
{
    QFETCH(int, column);
    QFETCH(int, asked);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    // The width that must stay is asked clamped to the range, the maximum scaled by gblFontScale
    // and truncated: with a scale of 1, 400 asked for calories keeps 100 and 10 asked for column 3
    // keeps 60.
    const int kept = qBound(minimum, asked, int(maximum * gblFontScale));
    TListFixture f;
    QHeaderView *header = f.list()->header();
    // A width set before the ranges (a saved layout) is brought within them,
    // and so is a width the user drags.
    header->resizeSection(column, asked);
    // A width set before ResizeColumns is brought within the range by that call.
    f.w->List().ResizeColumns();
    QCOMPARE(header->sectionSize(column), kept);
    // Going through 40 first makes the second resize a real change in width, as a drag would be.
    header->resizeSection(column, 40);
    header->resizeSection(column, asked);
    QCOMPARE(header->sectionSize(column), kept);
}

void TestEventList::caloriesNoWholeNumberHolds_data()
{
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("total");
    QTest::newRow("ordinary") << 262.5 << "262" << "262";
    // 9.2e18 is still below the largest 64-bit signed integer (about 9.22e18), so it shows whole
    // in the row and the total; 1e19 and beyond show as stored in the row and as "--" in the
    // total.
    QTest::newRow("large but whole") << 9.2e18 << "9200000000000000000" << "9200000000000000000";
    QTest::newRow("1e19") << 1e19 << "1E19" << "--";
    QTest::newRow("1e300") << 1e300 << "1E300" << "--";
    QTest::newRow("-1e300") << -1e300 << "-1E300" << "--";
    // Infinity shows as "--" in both the row and the total.
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "--" << "--";
}

// Stored calories that no whole number holds show as the number stored (or
// "--"), in the row and in the totals, never as a wrapped number.
void TestEventList::caloriesNoWholeNumberHolds()
{
    QFETCH(double, stored);
    QFETCH(QString, row);
    QFETCH(QString, total);
    TListFixture f;
    const int id = StoreLogged(TListEvent{QDate(2024, 5, 7)});
    // The calories are written as a double straight into the file, past the float the event
    // structure holds.
    dbModule()->RunSQL(QStringLiteral("update event set evt_calories = ? where evt_id = ?"), {stored, id});
    f.w->LoadUserEvents();
    f.select(f.w->Tree().gblEventHistoryNode);
    QCOMPARE(f.rows(), 1);
    QCOMPARE(f.w->List().Text(0, 9), row);
    QCOMPARE(f.totals().at(4), total);
    QCOMPARE(f.ui.messages.size(), size_t(0));
}

void TestEventList::sortingByDistanceConvertsEveryScale_data()
{
    QTest::addColumn<int>("system");
    QTest::addColumn<bool>("plannedLater");
    QTest::newRow("imperial") << int(MEASURE_IMPERIAL) << false;
    QTest::newRow("metric") << int(MEASURE_METRIC) << false;
    QTest::newRow("imperial, planned events stored while listed") << int(MEASURE_IMPERIAL) << true;
    QTest::newRow("metric, planned events stored while listed") << int(MEASURE_METRIC) << true;
}

// The current week's planned rows add nothing to the totals and are not read
// before the sort (they follow a page of logged rows): their scales
// (kilometres, metres) are met nowhere else, yet they sort by their real
// distance in the user's unit, not as 0.
void TestEventList::sortingByDistanceConvertsEveryScale()
{
    QFETCH(int, system);
    QFETCH(bool, plannedLater);

    TListFixture f;
    const QDate today(2024, 5, 8);   // a Wednesday; weeks start on Sunday
    f.w->TodayClock = [today] { return today; };
    frmMainState().DefaultMeasurementScale = system;
    StoreLogged(TListEvent{QDate(2024, 5, 6), "Long Run", "Treadmill", "3"});    // 4.83 km
    StoreLogged(TListEvent{QDate(2024, 5, 7), "Long Run", "Treadmill", "5"});    // 8.05 km
    dbModule()->Transaction([] {
        // A full page of 2-mile rides, dated Sunday 05/05, fills the list before the planned rows,
        // which come after the logged rows.
        for (int i = 0; i < TEventListModel::PageSize; ++i)
            StoreLogged(TListEvent{QDate(2024, 5, 5), "Ride", "Treadmill", "2"});
    });
    auto storePlanned = [] {
        StorePlanned(TListEvent{QDate(2024, 5, 9), "Long Run", "Treadmill", "6", "00:40:00.00", 0,
                                "SCALE_DISTANCE_KM"});   // 3.73 mi
        StorePlanned(TListEvent{QDate(2024, 5, 10), "Long Run", "Treadmill", "1000", "00:05:00.00", 0,
                                "SCALE_DISTANCE_MTR"});   // 0.62 mi
    };
    if (!plannedLater)
        storePlanned();
    frmMainState().InitialSelection = 2;
    f.w->LoadUserEvents();
    QCOMPARE(f.tree()->currentItem(), f.w->Tree().gblCurrentWeekNode);
    // Stored after loading, the plans reach the list through the store's notice rather than
    // through the first listing.
    if (plannedLater)
        storePlanned();   // listed anew through the store's notice
    // A page of rides, the two logged runs and the two plans.
    QCOMPARE(f.rows(), TEventListModel::PageSize + 4);

    // The four rows in the order listed, the rides of 2 miles left out.
    auto fourRows = [&f] {
        QStringList rows = f.column(3);
        rows.removeAll(QStringLiteral("2 Mile(s)"));
        return rows;
    };
    f.w->List().lstDetailsColumnClick(3);   // descending
    // The same order holds in metric: 8.05 km, 6 km, 4.83 km, 1 km.
    QCOMPARE(fourRows(), (QStringList{"5 Mile(s)", "6 Kilometer(s)", "3 Mile(s)", "1000 Meter(s)"}));
    f.w->List().lstDetailsColumnClick(3);
    QCOMPARE(fourRows(), (QStringList{"1000 Meter(s)", "3 Mile(s)", "6 Kilometer(s)", "5 Mile(s)"}));
    QCOMPARE(f.ui.messages.size(), size_t(0));
}

// QTEST_MAIN supplies main, which runs each private slot; the members defined after it still
// belong to the class declared above, and the moc file included at the end supplies its
// meta-object code.
QTEST_MAIN(TestEventList)
// A stored elapsed time that the time addition cannot read (one written by
// another program, with a section of three digits) adds nothing to the total
// time; its distance and calories still count, and the listing reports it
// once under the time addition's name.
void TestEventList::unreadableTimeLeftOutOfTheTotals_data()
{
    // The same four events are listed under their week and under the whole history.
    QTest::addColumn<QString>("node");
    QTest::newRow("week") << "week";
    QTest::newRow("event history") << "history";
}

void TestEventList::unreadableTimeLeftOutOfTheTotals()
{
    QFETCH(QString, node);
    TListFixture f;
    // The recorder collects reports while it exists; it is emptied before selecting so that only
    // the listing's reports count.
    TRecordingReports reports;
    StoreLogged(TListEvent{QDate(2024, 5, 7), "Long Run", "Treadmill", "3", "00:30:00.00", 300});
    StoreLogged(TListEvent{QDate(2024, 5, 8), "Long Run", "Treadmill", "2", "00:20:00.00", 0});
    // Each bad time gets its own half-mile event with 125 calories on 05/06.
    for (const char *bad : {"100:00:00.00", "00:100:00.0"}) {
        const int id = StoreLogged(TListEvent{QDate(2024, 5, 6), "Long Run", "Treadmill", "0.5", "00:10:00.00", 125});
        f.db.db().RunSQL(QStringLiteral("update event set evt_end_time = ? where evt_id = ?"),
                         {QString::fromLatin1(bad), id});
    }
    f.w->LoadUserEvents();
    // Both bad events, and the two good ones, fall in the week of 05/05.
    QTreeWidgetItem *target = node == QLatin1String("week")
        ? Child(f.w->Tree().gblEventHistoryNode, QStringLiteral("05/05/2024 - 05/11/2024"))
        : f.w->Tree().gblEventHistoryNode;
    QVERIFY(target);
    reports.reports.clear();
    f.select(target);

    QCOMPARE(f.rows(), 4);
    // 3 + 2 + 0.5 + 0.5 = 6 miles; only the 30 and 20 good minutes add up to 50, so 50 / 6 = 8.33
    // minutes gives 8:20 and 6 miles in 50 minutes gives 7.2 mph; 300 + 0 + 125 + 125 = 550
    // calories.
    QCOMPARE(f.totals(), (QStringList{"6 Mile(s)", "00:50:00.00", "8:20 min/mile", "7.2 mph", "550"}));
    // Two unreadable times give one report, whose message starts with their count.
    QCOMPARE(reports.reports.size(), size_t(1));
    QCOMPARE(reports.reports[0].UnitName, QStringLiteral("Main"));
    QCOMPARE(reports.reports[0].ProcedureName, QStringLiteral("GetEventTime"));
    QVERIFY(reports.reports[0].ErrorMessage.startsWith(QStringLiteral("2 elapsed time(s)")));
}

// What another window stores while the list is shown (the reference-data
// dialog, Data Management) shows in the list at once: the names of event
// types and courses in its rows, the rows an event type's new class lets
// through the class filter, and the gear summary's names.
void TestEventList::listFollowsTheReferenceDataItShows()
{
    TListFixture f;
    TdbModule &db = *dbModule();
    AddGear(QStringLiteral("Pegasus"));
    StoreLogged(TListEvent{QDate(2024, 5, 7), "Long Run", "Treadmill", "3"});
    StoreLogged(TListEvent{QDate(2024, 5, 6), "Ride", "General", "20"});
    frmMainState().FilterByClass = 1;   // Run events only
    f.w->LoadUserEvents();
    f.select(f.w->Tree().gblEventHistoryNode);
    // The class filter lets only the run through; the Ride is hidden.
    QCOMPARE(f.column(6), QStringList{"Long Run"});
    // The view repaints only what it is told of.
    QSignalSpy told(f.list()->model(), &QAbstractItemModel::modelReset);

    const int longRun = GetEventTypeID(QStringLiteral("Long Run"));
    const TEventTypeStructure type = db.Reference().GetEventTypeInfo(longRun);
    // Only the name changes; description and class are passed back as stored.
    QVERIFY(db.Reference().UpdateEventType(longRun, QStringLiteral("Easy Run"), type.et_desc, type.et_class, type));
    QVERIFY(told.count() > 0);
    QCOMPARE(f.column(6), QStringList{"Easy Run"});
    // The spy is emptied so that the course change must cause its own reset.
    told.clear();

    const int treadmill = GetCourseID(QStringLiteral("Treadmill"));
    const TCourseInfoStructure course = db.Reference().GetCourseInfo(treadmill);
    QVERIFY(db.Reference().UpdateCourseInfo(treadmill, QStringLiteral("Gym Treadmill"), course.crs_desc,
                                            course.crs_length, course.crs_length_type, ProgramDateText(course.crs_date),
                                            course.ci_filename, false, -1, QString(), QString(), false, course));
    QVERIFY(told.count() > 0);
    QCOMPARE(f.column(7), QStringList{"Gym Treadmill"});

    // "Ride" becomes a run: the filter lets it through now, with the run's image.
    const int ride = GetEventTypeID(QStringLiteral("Ride"));
    const TEventTypeStructure rideType = db.Reference().GetEventTypeInfo(ride);
    // Ride's class becomes run, so the filter lets its row through: the 05/07 Easy Run row, then
    // the 05/06 Ride row with the run image, and 3 + 20 = 23 miles.
    QVERIFY(db.Reference().UpdateEventType(ride, rideType.et_name, rideType.et_desc, EVENT_CLASS_RUN, rideType));
    QCOMPARE(f.column(6), (QStringList{"Easy Run", "Ride"}));
    QCOMPARE(f.iconKey(1), MainImage(IMG_RUN).cacheKey());
    QCOMPARE(f.totals().first(), QStringLiteral("23 Mile(s)"));

    // The gear summary names the gear types as they are now.
    f.select(f.w->Tree().gblGearNode);
    QCOMPARE(f.form()->lsvGearSummary->topLevelItemCount(), 1);
    // The gear type is read from the cached gear list and must not be null before it is renamed.
    const auto gearType = gblGearInfo.front()->gear_type;
    QVERIFY(gearType);
    QVERIFY(db.Reference().UpdateGearType(gearType->gt_id, QStringLiteral("Racing Flats")));
    // The renamed type shows in the gear summary without selecting again.
    QCOMPARE(f.form()->lsvGearSummary->topLevelItem(0)->text(2), QStringLiteral("Racing Flats"));
    QCOMPARE(f.ui.messages.size(), size_t(0));
}

#include "test_eventlist.moc"
