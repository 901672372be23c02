// The main window's event tree: the fixed nodes, week grouping, placing new
// events, captions, the class filter, the initial selection, label editing and
// the drag of saved searches.

#include "AppState.h"
#include "DataModule.h"
#include "DetailPanes.h"
#include "EventChanges.h"
#include "EventTree.h"
#include "ImageList.h"
#include "Lookups.h"
#include "MainWindow.h"
#include "ClassFilterController.h"
#include "EventTreeController.h"
#include "SavedSearchController.h"
#include "EventListController.h"
#include "TestSupport.h"
#include "ui_MainWindow.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QtTest>

namespace {
// A 5-mile run of 40 minutes on the treadmill.
TEventInfoStructure Event(const QDate &date, const QString &typeName = QStringLiteral("Long Run"),
                          const QString &distance = QStringLiteral("5"), const QString &title = QString())
{
    TEventInfoStructure e =
        LoggedEvent(date, typeName, QStringLiteral("Treadmill"), distance, QStringLiteral("00:40:00.00"), 400);
    e.evt_title = title;
    return e;
}

QStringList Captions(const QTreeWidgetItem *parent)
{
    QStringList out;
    for (int i = 0; parent && i < parent->childCount(); ++i)
        out << parent->child(i)->text(0);
    return out;
}

// A branch opened as the user would, with every week opened too.
QTreeWidgetItem *Opened(TfrmMain &w, QTreeWidgetItem *branch)
{
    w.Tree().EnsureChildrenLoaded(branch);
    for (int i = 0; branch && i < branch->childCount(); ++i)
        w.Tree().EnsureChildrenLoaded(branch->child(i));
    return branch;
}

bool SameImage(const QTreeWidgetItem *item, int image)
{
    return item && item->icon(0).cacheKey() == MainImage(image).cacheKey();
}

// The node of an event when the tree has made it, without loading anything:
// a node found only by loading its week from the store would hide a notice
// that was not followed.
QTreeWidgetItem *Made(TfrmMain &w, int status, int id) { return w.Tree().MadeEventNode(TEventKey{status, id}); }

QList<int> ListedIds(TfrmMain &w)
{
    QList<int> ids;
    for (int row = 0; row < w.List().RowCount(); ++row)
        ids << w.List().RowEvent(row).id;
    return ids;
}

// A store of its own on the window's data file, as another program would have.
std::unique_ptr<TdbModule> OtherStore(const TWindowFixture &f)
{
    auto other = std::make_unique<TdbModule>();
    other->SetConnectPath(f.db.path() + QStringLiteral("data/Halvora.add"));
    if (!other->Connect())
        qFatal("no second connection to the test data file");
    return other;
}
} // namespace

class TestEventTree : public QObject {
    Q_OBJECT

private slots:
    void fixedNodesOfAUserWithoutEvents();
    void weekGrouping_data();
    void weekGrouping();
    void eventCaptions();
    void placeEventNode_data();
    void placeEventNode();
    void placedEventTakesTheUsersWeekStartAndTitle();
    void classFilter();
    void doubleClickOpensTheNodesModifyCommand();
    void initialSelection_data();
    void initialSelection();
    void buildingListsTheFinalSelectionOnce();
    void labelEditing();
    void dragOfSavedSearches();
    void groupChildrenFollowTheStore();
    void deletingTheSelectedNodeListsTheNewSelection();
    void exportWalksEveryEventOfAnUnopenedTree();
    void openedTreeMatchesTheWholeLoad_data();
    void openedTreeMatchesTheWholeLoad();
    void weekReportTakesTheWeeksOwnDays();
    void weeksOpenedOldestFirst_data();
    void weeksOpenedOldestFirst();
    void showingAnEventMakesOnlyItsWeek_data();
    void showingAnEventMakesOnlyItsWeek();
    // The tree and the list follow the store's change notice.
    void storedEventsOfTheUserAndFilterAppear();
    void aGroupOfStoredEventsTakesItsPlacesWhole();
    void changedEventsMove_data();
    void changedEventsMove();
    void deletedEventsGoWithTheWeeksTheyEmpty();
    void aDeletionThatMovesTheSelectionListsTheWeekOnce();
    void aRolledBackGroupChangesNothing();
    void anotherStoresWritesAreNotShown();
};

void TestEventTree::fixedNodesOfAUserWithoutEvents()
{
    TWindowFixture f;
    frmMainState().InitialSelection = 0;
    f.w->LoadUserEvents();

    QCOMPARE(f.tree()->topLevelItemCount(), 1);
    QTreeWidgetItem *root = f.tree()->topLevelItem(0);
    QCOMPARE(root->text(0), QStringLiteral("Halvora"));
    QCOMPARE(NodeTypeOf(root), NODE_ROOT);
    QVERIFY(SameImage(root, IMG_ROOT));
    QCOMPARE(Captions(root), (QStringList{"Activity Summary", "Planned Events", "Event History"}));

    struct Expected {
        const char *caption;
        int type;
        int image;
        QTreeWidgetItem *remembered;
    };
    const Expected branches[] = {
        {"Activity Summary", NODE_ACTIVITY_SUMMARY, IMG_ACTIVITY_SUMMARY, f.w->Tree().gblActivitySummaryNode},
        {"Planned Events", NODE_PLANNED_EVENTS, IMG_PLANNED_EVENT, f.w->Tree().gblPlannedEventsNode},
        {"Event History", NODE_EVENT_HISTORY, IMG_NEW_EVENT, f.w->Tree().gblEventHistoryNode},
    };
    for (int i = 0; i < 3; ++i) {
        QTreeWidgetItem *node = root->child(i);
        QCOMPARE(node->text(0), QString::fromLatin1(branches[i].caption));
        QCOMPARE(NodeTypeOf(node), branches[i].type);
        QVERIFY(SameImage(node, branches[i].image));
        QCOMPARE(node, branches[i].remembered);
    }
    QCOMPARE(f.w->Tree().gblPlannedEventsNode->childCount(), 0);
    QCOMPARE(Opened(*f.w, f.w->Tree().gblEventHistoryNode)->childCount(), 0);

    QTreeWidgetItem *summary = root->child(0);
    const Expected reports[] = {
        {"Current Week", NODE_CURRENT_WEEK, IMG_WEEK, f.w->Tree().gblCurrentWeekNode},
        {"Month to Date", NODE_MONTH_TO_DATE, IMG_WEEK, f.w->Tree().gblMonthToDateNode},
        {"Year to Date", NODE_YEAR_TO_DATE, IMG_WEEK, f.w->Tree().gblYearToDateNode},
        {"Date Range", NODE_DATE_RANGE, IMG_DATE_RANGE, f.w->Tree().gblDateRangeNode},
        {"By Event Type", NODE_BY_EVENT_TYPE, IMG_GROUP, f.w->Tree().gblByEventTypeNode},
        {"By Course", NODE_BY_COURSE, IMG_GROUP, f.w->Tree().gblByCourseNode},
        {"Gear", NODE_GEAR, IMG_GEAR, f.w->Tree().gblGearNode},
        {"Graphs", NODE_GRAPHS, IMG_GRAPHS, f.w->Tree().gblGraphsNode},
    };
    QCOMPARE(summary->childCount(), 8);
    for (int i = 0; i < 8; ++i) {
        QTreeWidgetItem *node = summary->child(i);
        QCOMPARE(node->text(0), QString::fromLatin1(reports[i].caption));
        QCOMPARE(NodeTypeOf(node), reports[i].type);
        QVERIFY(SameImage(node, reports[i].image));
        QCOMPARE(node, reports[i].remembered);
    }

    // The groups hold the cached event types and courses, in cache order.
    QStringList types, courses;
    for (const auto &t : gblEventTypes)
        types << t->et_name;
    for (const auto &c : gblCourseInfo)
        courses << c->crs_name;
    QVERIFY(!types.isEmpty());
    QCOMPARE(Captions(f.w->Tree().gblByEventTypeNode), types);
    QCOMPARE(Captions(f.w->Tree().gblByCourseNode), courses);
    QCOMPARE(NodeTypeOf(f.w->Tree().gblByEventTypeNode->child(0)), NODE_EVENT_TYPE);
    QVERIFY(SameImage(f.w->Tree().gblByEventTypeNode->child(0), IMG_NEW_EVENT));
    QCOMPARE(NodeTypeOf(f.w->Tree().gblByCourseNode->child(0)), NODE_COURSE);
    QVERIFY(SameImage(f.w->Tree().gblByCourseNode->child(0), IMG_COURSE_MAP));

    // No event to select: the root stays selected.
    QCOMPARE(f.tree()->currentItem(), root);
    QCOMPARE(f.w->statusPanel(0)->text(), QStringLiteral(" Current User: Pat"));
    QCOMPARE(f.w->statusPanel(1)->text(), QStringLiteral(" Events Filter: Show All events."));
    QCOMPARE(f.ui.messages.size(), size_t(0));
}

void TestEventTree::weekGrouping_data()
{
    QTest::addColumn<int>("weekStartsOn");
    QTest::addColumn<QStringList>("weeks");
    QTest::addColumn<QList<int>>("counts");

    // Events on Monday 25 and Wednesday 27 December 2023 and Monday 1 January 2024.
    QTest::newRow("weeks start on Sunday") << 1
                                          << QStringList{"12/31/2023 - 01/06/2024", "12/24/2023 - 12/30/2023"}
                                          << QList<int>{1, 2};
    QTest::newRow("weeks start on Monday") << 2
                                          << QStringList{"01/01/2024 - 01/07/2024", "12/25/2023 - 12/31/2023"}
                                          << QList<int>{1, 2};
    QTest::newRow("weeks start on Tuesday") << 3
                                           << QStringList{"12/26/2023 - 01/01/2024", "12/19/2023 - 12/25/2023"}
                                           << QList<int>{2, 1};
}

void TestEventTree::weekGrouping()
{
    QFETCH(int, weekStartsOn);
    QFETCH(QStringList, weeks);
    QFETCH(QList<int>, counts);

    TWindowFixture f;
    frmMainState().WeekStartsOn = weekStartsOn;
    StoreLogged(Event(QDate(2023, 12, 25), QStringLiteral("Long Run"), QStringLiteral("5"), QStringLiteral("Mon")));
    StoreLogged(Event(QDate(2023, 12, 27), QStringLiteral("Long Run"), QStringLiteral("5"), QStringLiteral("Wed")));
    StoreLogged(Event(QDate(2024, 1, 1), QStringLiteral("Long Run"), QStringLiteral("5"), QStringLiteral("Next Mon")));
    f.w->LoadUserEvents();

    QTreeWidgetItem *history = Opened(*f.w, f.w->Tree().gblEventHistoryNode);
    QCOMPARE(Captions(history), weeks);
    for (int i = 0; i < weeks.size(); ++i) {
        QCOMPARE(NodeTypeOf(history->child(i)), NODE_WEEK);
        QVERIFY(SameImage(history->child(i), IMG_WEEK));
        QCOMPARE(history->child(i)->childCount(), counts[i]);
    }
    // Newest first inside a week too.
    const QStringList all = Captions(history->child(0)) + Captions(history->child(1));
    QCOMPARE(all, (QStringList{"Next Mon", "Wed", "Mon"}));
    QCOMPARE(f.w->Tree().gblPlannedEventsNode->childCount(), 0);
}

void TestEventTree::eventCaptions()
{
    TWindowFixture f;
    StoreLogged(Event(QDate(2005, 6, 24), QStringLiteral("Long Run"), QStringLiteral("5"), QStringLiteral("  Race day ")));
    StoreLogged(Event(QDate(2005, 6, 23), QStringLiteral("Long Run"), QStringLiteral("5"), QStringLiteral("   ")));
    StoreLogged(Event(QDate(2005, 6, 22), QStringLiteral("Long Run"), QStringLiteral("0")));
    f.w->LoadUserEvents();

    QTreeWidgetItem *week = Opened(*f.w, f.w->Tree().gblEventHistoryNode)->child(0);
    QCOMPARE(Captions(week), (QStringList{"Race day", "06/23/2005 :: Treadmill :: 5 Mile(s)", "06/22/2005 :: Treadmill"}));

    // A template that shows nothing captions an untitled event with its date.
    frmMainState().DefaultTitle = QStringLiteral("-D%-E%-C%-T%-L%");
    f.w->LoadUserEvents();
    QCOMPARE(Opened(*f.w, f.w->Tree().gblEventHistoryNode)->child(0)->child(1)->text(0), QStringLiteral("06/23/2005"));
}

void TestEventTree::placeEventNode_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QStringList>("weeks");
    QTest::addColumn<int>("weekIndex");
    QTest::addColumn<int>("childIndex");

    // Existing weeks (weeks start on Sunday): 03/03/2024 and 02/04/2024.
    QTest::newRow("newer than every week") << QDate(2024, 4, 10)
                                           << QStringList{"04/07/2024 - 04/13/2024", "03/03/2024 - 03/09/2024",
                                                          "02/04/2024 - 02/10/2024"}
                                           << 0 << 0;
    QTest::newRow("older than every week") << QDate(2024, 1, 10)
                                           << QStringList{"03/03/2024 - 03/09/2024", "02/04/2024 - 02/10/2024",
                                                          "01/07/2024 - 01/13/2024"}
                                           << 2 << 0;
    QTest::newRow("between two weeks") << QDate(2024, 2, 21)
                                       << QStringList{"03/03/2024 - 03/09/2024", "02/18/2024 - 02/24/2024",
                                                      "02/04/2024 - 02/10/2024"}
                                       << 1 << 0;
    QTest::newRow("joins an existing week") << QDate(2024, 3, 4)
                                            << QStringList{"03/03/2024 - 03/09/2024", "02/04/2024 - 02/10/2024"}
                                            << 0 << 1;
}

void TestEventTree::placeEventNode()
{
    QFETCH(QDate, date);
    QFETCH(QStringList, weeks);
    QFETCH(int, weekIndex);
    QFETCH(int, childIndex);

    TWindowFixture f;
    StoreLogged(Event(QDate(2024, 3, 6)));
    StoreLogged(Event(QDate(2024, 2, 7)));
    f.w->LoadUserEvents();

    TEventInfoStructure saved = Event(date, QStringLiteral("Ride"), QStringLiteral("20"));
    saved.evt_icon = 7;
    saved.evt_id = StoreLogged(saved);
    QTreeWidgetItem *node = f.w->Tree().PlaceEventNode(saved, f.w->Tree().gblEventHistoryNode);
    QVERIFY(node);

    QTreeWidgetItem *history = Opened(*f.w, f.w->Tree().gblEventHistoryNode);
    QCOMPARE(Captions(history), weeks);
    QCOMPARE(history->child(weekIndex)->child(childIndex), node);
    QCOMPARE(NodeTypeOf(node), NODE_LOGGED_EVENT);
    QVERIFY(SameImage(node, IMG_BIKE));
    QCOMPARE(node->text(0), date.toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral(" :: Treadmill :: 20 Mile(s)"));
    const TEventInfoStructure *record = EventOf(node);
    QCOMPARE(record->evt_id, saved.evt_id);
    QCOMPARE(record->evt_user_id, 0);
    QCOMPARE(record->evt_icon, 0);
    QCOMPARE(f.w->Tree().FindEventNode(KeyOf(*record)), node);

    // A planned event goes under "Planned Events" with its own node type.
    TEventInfoStructure planned = Event(date, QStringLiteral("Ride"), QStringLiteral("20"), QStringLiteral("Plan"));
    planned.evt_id = StorePlanned(planned);
    QTreeWidgetItem *plannedNode = f.w->Tree().PlaceEventNode(planned, f.w->Tree().gblPlannedEventsNode);
    QCOMPARE(NodeTypeOf(plannedNode), NODE_PLANNED_EVENT);
    QCOMPARE(plannedNode->text(0), QStringLiteral("Plan"));
    QCOMPARE(plannedNode->parent()->parent(), f.w->Tree().gblPlannedEventsNode);
    QCOMPARE(f.w->Tree().FindEventNode(TEventKey{EVENT_PLANNED, planned.evt_id}), plannedNode);

    // Imported records keep no title in the node.
    TEventInfoStructure imported = Event(date, QStringLiteral("Ride"), QStringLiteral("20"), QStringLiteral("From file"));
    imported.evt_id = StoreLogged(imported);
    QTreeWidgetItem *importedNode = f.w->Tree().PlaceEventNode(imported, f.w->Tree().gblEventHistoryNode, false);
    QVERIFY(EventOf(importedNode)->evt_title.isEmpty());
    QCOMPARE(importedNode->text(0), node->text(0));
}

// A node placed in a new week takes the week start and the default title the
// window holds, not fixed ones.
void TestEventTree::placedEventTakesTheUsersWeekStartAndTitle()
{
    TWindowFixture f;
    f.w->LoadUserEvents();
    frmMainState().WeekStartsOn = 2;   // Monday
    frmMainState().DefaultTitle = QStringLiteral("+T%-D%-E%-C%-L%");
    TEventInfoStructure saved = Event(QDate(2024, 3, 6), QStringLiteral("Ride"), QStringLiteral("20"));
    saved.evt_id = StoreLogged(saved);
    QTreeWidgetItem *node = f.w->Tree().PlaceEventNode(saved, f.w->Tree().gblEventHistoryNode);
    QVERIFY(node);
    QCOMPARE(node->parent()->text(0), QStringLiteral("03/04/2024 - 03/10/2024"));
    QCOMPARE(node->text(0), QStringLiteral("20 Mile(s)"));
}

void TestEventTree::classFilter()
{
    TWindowFixture f;
    StoreLogged(Event(QDate(2024, 5, 1), QStringLiteral("Long Run"), QStringLiteral("5"), QStringLiteral("Run")));
    StoreLogged(Event(QDate(2024, 5, 2), QStringLiteral("Ride"), QStringLiteral("20"), QStringLiteral("Ride")));
    StoreLogged(Event(QDate(2024, 4, 1), QStringLiteral("Long Run"), QStringLiteral("5"), QStringLiteral("Old run")));
    f.w->LoadUserEvents();
    QCOMPARE(Opened(*f.w, f.w->Tree().gblEventHistoryNode)->childCount(), 2);

    f.w->ClassFilter().mnuFilterBikeClick();
    QCOMPARE(frmMainState().FilterByClass, 2);
    QCOMPARE(f.w->statusPanel(1)->text(), QStringLiteral(" Events Filter: Show Bike events only."));
    // Only the bike event's week is left.
    QCOMPARE(Opened(*f.w, f.w->Tree().gblEventHistoryNode)->childCount(), 1);
    QCOMPARE(Captions(Opened(*f.w, f.w->Tree().gblEventHistoryNode)->child(0)), QStringList{"Ride"});
    for (int i = 0; i < 6; ++i) {
        QVERIFY(f.w->ClassFilter().mnuFilter[i] && f.w->ClassFilter().popFilter[i]);
        QCOMPARE(f.w->ClassFilter().mnuFilter[i]->isChecked(), i == 2);
        QCOMPARE(f.w->ClassFilter().popFilter[i]->isChecked(), i == 2);
    }

    // Choosing another entry afterwards leaves that one entry checked.
    f.w->ClassFilter().popFilter[1]->trigger();
    QCOMPARE(frmMainState().FilterByClass, 1);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(f.w->ClassFilter().mnuFilter[i]->isChecked(), i == 1);
        QCOMPARE(f.w->ClassFilter().popFilter[i]->isChecked(), i == 1);
    }

    f.w->ClassFilter().mnuFilterAllClick();
    QCOMPARE(f.w->statusPanel(1)->text(), QStringLiteral(" Events Filter: Show All events."));
    QCOMPARE(Opened(*f.w, f.w->Tree().gblEventHistoryNode)->childCount(), 2);
    QVERIFY(f.w->ClassFilter().mnuFilter[0]->isChecked());
}

// An event node opens the event's modify command, a saved search Modify
// Search; any other node opens nothing.
void TestEventTree::doubleClickOpensTheNodesModifyCommand()
{
    TWindowFixture f;
    StoreLogged(Event(QDate(2024, 5, 1), QStringLiteral("Long Run"), QStringLiteral("5"), QStringLiteral("Run")));
    f.w->LoadUserEvents();
    TEventTreeController &tree = f.w->Tree();
    QTreeWidgetItem *week = Opened(*f.w, tree.gblEventHistoryNode)->child(0);
    QTreeWidgetItem *event = Opened(*f.w, week)->child(0);
    QTreeWidgetItem *search = f.w->Searches().AddSavedSearch(QStringLiteral("May"), TSavedSearchRecord{});
    QCOMPARE(NodeTypeOf(event), int(NODE_LOGGED_EVENT));

    QStringList opened;
    tree.ModifyEvent = [&] { opened << QStringLiteral("event"); };
    tree.ModifySearch = [&] { opened << QStringLiteral("search"); };
    for (QTreeWidgetItem *node : {event, search, week, tree.gblGearNode})
        emit tree.Widget()->itemDoubleClicked(node, 0);
    QCOMPARE(opened, (QStringList{"event", "search"}));
}

void TestEventTree::initialSelection_data()
{
    QTest::addColumn<int>("selection");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("rightSide");

    QTest::newRow("0 first logged event") << 0 << "Logged" << "pnlInformation";
    QTest::newRow("1 first planned event") << 1 << "Planned" << "pnlInformation";
    QTest::newRow("2 current week") << 2 << "Current Week" << "pnlInformation";
    QTest::newRow("3 month to date") << 3 << "Month to Date" << "pnlInformation";
    QTest::newRow("4 year to date") << 4 << "Year to Date" << "pnlInformation";
    QTest::newRow("5 gear") << 5 << "Gear" << "lsvGearSummary";
    QTest::newRow("6 by event type") << 6 << "By Event Type" << "pnlInformation";
    QTest::newRow("7 by course") << 7 << "By Course" << "pnlInformation";
    QTest::newRow("8 graphs") << 8 << "Graphs" << "pnlChart";
    QTest::newRow("other values keep the root") << 9 << "Halvora" << "pnlInformation";
}

void TestEventTree::initialSelection()
{
    QFETCH(int, selection);
    QFETCH(QString, caption);
    QFETCH(QString, rightSide);

    TWindowFixture f;
    StoreLogged(Event(QDate(2024, 5, 1), QStringLiteral("Long Run"), QStringLiteral("5"), QStringLiteral("Logged")));
    StorePlanned(Event(QDate(2024, 6, 1), QStringLiteral("Long Run"), QStringLiteral("5"), QStringLiteral("Planned")));
    frmMainState().InitialSelection = selection;
    f.w->LoadUserEvents();

    QCOMPARE(f.tree()->currentItem()->text(0), caption);
    QCOMPARE(f.form()->stkRight->currentWidget()->objectName(), rightSide);
    if (selection == 0 || selection == 1) {
        // The selected event is shown in the detail panes.
        QCOMPARE(f.w->details()->Shown(), KeyOf(*EventOf(f.tree()->currentItem())));
        QCOMPARE(f.form()->stkHeader->currentWidget(), f.form()->pnlEventDetails);
    }
}

void TestEventTree::buildingListsTheFinalSelectionOnce()
{
    TWindowFixture f;
    f.w->TodayClock = [] { return QDate(2024, 6, 15); };
    StoreLogged(Event(QDate(2024, 1, 1)));
    StoreLogged(Event(QDate(2024, 12, 31)));
    StoreLogged(Event(QDate(2023, 12, 31)));
    frmMainState().InitialSelection = 4;   // Year to Date

    // Rows listed: a whole listing arrives as a reset, single rows as inserts.
    int inserted = 0;
    QAbstractItemModel *model = f.form()->lstDetails->model();
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [&inserted](const QModelIndex &, int first, int last) { inserted += last - first + 1; });
    connect(model, &QAbstractItemModel::modelReset, this, [&inserted, model] { inserted += model->rowCount(); });
    f.w->LoadUserEvents();

    // Listing the root (selected first while building) would have added all
    // three events before the two of this year.
    QCOMPARE(f.w->List().RowCount(), 2);
    QCOMPARE(inserted, 2);

    inserted = 0;
    f.w->actRefreshExecute();
    QCOMPARE(inserted, 2);
}

void TestEventTree::labelEditing()
{
    TWindowFixture f;
    const int id = StoreLogged(Event(QDate(2005, 6, 24)));
    f.w->show();
    f.w->LoadUserEvents();
    QTreeWidgetItem *week = Opened(*f.w, f.w->Tree().gblEventHistoryNode)->child(0);
    QTreeWidgetItem *node = week->child(0);
    const QString defaultCaption = QStringLiteral("06/24/2005 :: Treadmill :: 5 Mile(s)");
    QCOMPARE(node->text(0), defaultCaption);

    auto storedTitle = [id] {
        return dbModule()->Query(QStringLiteral("select evt_title from event where evt_id = ?"), {id})[0][0];
    };
    auto editTo = [&f](QTreeWidgetItem *item, const QString &text) {
        f.tree()->setCurrentItem(item);
        f.tree()->editItem(item);
        auto *editor = f.tree()->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits through a queued call and deletes the editor later.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    // Only event nodes are editable.
    QVERIFY(node->flags() & Qt::ItemIsEditable);
    QVERIFY(!(week->flags() & Qt::ItemIsEditable));
    QVERIFY(!(f.w->Tree().gblEventHistoryNode->flags() & Qt::ItemIsEditable));

    editTo(node, QStringLiteral("Tempo by the lake"));
    QCOMPARE(node->text(0), QStringLiteral("Tempo by the lake"));
    QCOMPARE(EventOf(node)->evt_title, QStringLiteral("Tempo by the lake"));
    QCOMPARE(storedTitle(), QStringLiteral("Tempo by the lake"));

    // Captions set in code are not edits: nothing is stored.
    node->setText(0, QStringLiteral("Set in code"));
    QCOMPARE(storedTitle(), QStringLiteral("Tempo by the lake"));

    // An empty title is stored and the node shows the default caption again,
    // as it does after the next rebuild.
    editTo(node, QString());
    QCOMPARE(node->text(0), defaultCaption);
    QCOMPARE(storedTitle(), QString());
    f.w->LoadUserEvents();
    QCOMPARE(Opened(*f.w, f.w->Tree().gblEventHistoryNode)->child(0)->child(0)->text(0), defaultCaption);

    // An edit closed without a change stores nothing: an imported event's
    // node shows the default caption over its stored title, which stays.
    QTreeWidgetItem *imported = Opened(*f.w, f.w->Tree().gblEventHistoryNode)->child(0)->child(0);
    dbModule()->UpdateEventTitle(id, QStringLiteral("Hill repeats"));
    imported->setText(0, defaultCaption);
    editTo(imported, defaultCaption);
    QCOMPARE(storedTitle(), QStringLiteral("Hill repeats"));

    // A non-event node handed to the edit handler changes nothing.
    f.w->Tree().trvEventsEdited(f.w->Tree().gblEventHistoryNode, QStringLiteral("Renamed"));
    QCOMPARE(f.w->Tree().gblEventHistoryNode->text(0), QStringLiteral("Event History"));
    QCOMPARE(f.ui.messages.size(), size_t(0));
}

void TestEventTree::dragOfSavedSearches()
{
    TWindowFixture f;
    StoreLogged(Event(QDate(2024, 5, 1)));
    f.w->LoadUserEvents();
    auto addSearch = [&f](const QString &caption) {
        auto *node = new TTreeNode(NODE_SAVED_SEARCH);
        node->setText(0, caption);
        f.w->Tree().gblDateRangeNode->addChild(node);
        return node;
    };
    TTreeNode *first = addSearch(QStringLiteral("First"));
    TTreeNode *second = addSearch(QStringLiteral("Second"));
    QTreeWidgetItem *event = Opened(*f.w, f.w->Tree().gblEventHistoryNode)->child(0)->child(0);

    // Only a saved search dragged within the tree onto another one is accepted.
    f.tree()->setCurrentItem(event);
    QVERIFY(!f.w->Tree().trvEventsDragOver(f.tree(), first));
    f.tree()->setCurrentItem(second);
    QVERIFY(!f.w->Tree().trvEventsDragOver(f.tree(), event));
    QVERIFY(!f.w->Tree().trvEventsDragOver(f.form()->lstDetails, first));
    QVERIFY(f.w->Tree().trvEventsDragOver(f.tree(), first));

    f.w->Tree().trvEventsDragDrop(first);
    QCOMPARE(Captions(f.w->Tree().gblDateRangeNode), (QStringList{"Second", "First"}));
    QCOMPARE(f.tree()->currentItem(), second);
    // The event branch is untouched.
    QCOMPARE(Opened(*f.w, f.w->Tree().gblEventHistoryNode)->child(0)->child(0), event);
}

// The children of "By Course" and "By Event Type" follow what the store
// commits, whoever wrote it: a renamed entry keeps its node under its new
// name, a new entry gets a node, and a rolled-back rename shows nothing.
void TestEventTree::groupChildrenFollowTheStore()
{
    TWindowFixture f;
    const int untitled = StoreLogged(Event(QDate(2024, 5, 8)));
    const int titled = StoreLogged(Event(QDate(2024, 5, 9), QStringLiteral("Long Run"), QStringLiteral("5"),
                                         QStringLiteral("Hill day")));
    f.w->LoadUserEvents();
    Opened(*f.w, f.w->Tree().gblEventHistoryNode);
    TdbModule &db = *dbModule();
    QTreeWidgetItem *courses = f.w->Tree().gblByCourseNode;
    QTreeWidgetItem *types = f.w->Tree().gblByEventTypeNode;
    const int treadmill = GetCourseID(QStringLiteral("Treadmill"));
    const int ride = GetEventTypeID(QStringLiteral("Ride"));
    QVERIFY(treadmill > 0 && ride > 0);
    QTreeWidgetItem *treadmillNode = courses->child(int(Captions(courses).indexOf(QStringLiteral("Treadmill"))));
    QVERIFY(treadmillNode);
    f.tree()->setCurrentItem(treadmillNode);

    const TCourseInfoStructure course = db.Reference().GetCourseInfo(treadmill);
    QVERIFY(db.Reference().UpdateCourseInfo(treadmill, QStringLiteral("Gym Treadmill"), course.crs_desc,
                                            course.crs_length, course.crs_length_type, ProgramDateText(course.crs_date),
                                            course.ci_filename, false, -1, QString(), QString(), false, course));
    const TEventTypeStructure type = db.Reference().GetEventTypeInfo(ride);
    QVERIFY(db.Reference().UpdateEventType(ride, QStringLiteral("Road Ride"), type.et_desc, type.et_class, type));
    QVERIFY(db.Reference().SaveNewEventType(QStringLiteral("Hill Repeats"), QString(), EVENT_CLASS_RUN));

    QVERIFY(Captions(courses).contains(QStringLiteral("Gym Treadmill")));
    QVERIFY(!Captions(courses).contains(QStringLiteral("Treadmill")));
    QCOMPARE(f.tree()->currentItem(), treadmillNode);   // the same node, renamed
    QCOMPARE(treadmillNode->text(0), QStringLiteral("Gym Treadmill"));
    QVERIFY(Captions(types).contains(QStringLiteral("Road Ride")));
    QVERIFY(!Captions(types).contains(QStringLiteral("Ride")));
    QCOMPARE(Captions(types).count(QStringLiteral("Hill Repeats")), 1);
    // An event without a title is captioned by the template, which names its
    // course; a titled one keeps its title.
    QVERIFY2(Made(*f.w, EVENT_LOGGED, untitled)->text(0).contains(QStringLiteral("Gym Treadmill")),
             qPrintable(Made(*f.w, EVENT_LOGGED, untitled)->text(0)));
    QCOMPARE(Made(*f.w, EVENT_LOGGED, titled)->text(0), QStringLiteral("Hill day"));

    const QStringList before = Captions(types);
    try {
        db.Transaction([&] {
            db.Reference().UpdateEventType(ride, QStringLiteral("Gravel"), type.et_desc, type.et_class, type);
            throw std::runtime_error("rolled back");
        });
    } catch (const std::runtime_error &) {
    }
    QCOMPARE(Captions(types), before);
}

void TestEventTree::deletingTheSelectedNodeListsTheNewSelection()
{
    TWindowFixture f;
    StoreLogged(Event(QDate(2024, 5, 8), QStringLiteral("Long Run"), QStringLiteral("5"), QStringLiteral("Alone")));
    StoreLogged(Event(QDate(2024, 4, 3), QStringLiteral("Long Run"), QStringLiteral("7"), QStringLiteral("Older")));
    f.w->LoadUserEvents();
    QTreeWidgetItem *alone = Opened(*f.w, f.w->Tree().gblEventHistoryNode)->child(0)->child(0);
    QCOMPARE(alone->text(0), QStringLiteral("Alone"));
    f.tree()->setCurrentItem(alone);
    QCOMPARE(f.form()->stkHeader->currentWidget(), f.form()->pnlEventDetails);

    f.w->Tree().DeleteEventNode(alone);
    // Its week went with it, and whatever is selected now is what is shown.
    QCOMPARE(Captions(Opened(*f.w, f.w->Tree().gblEventHistoryNode)), QStringList{"03/31/2024 - 04/06/2024"});
    // The selection moved to the remaining week, which is listed.
    QCOMPARE(f.tree()->currentItem(), Opened(*f.w, f.w->Tree().gblEventHistoryNode)->child(0));
    QCOMPARE(f.form()->stkHeader->currentWidget(), f.form()->lstDetails);
    QCOMPARE(f.w->List().RowCount(), 1);
    QCOMPARE(f.w->List().Text(0, 3), QStringLiteral("7 Mile(s)"));
    QCOMPARE(f.form()->lblTotalDistance->text(), QStringLiteral("7 Mile(s)"));
}


void TestEventTree::exportWalksEveryEventOfAnUnopenedTree()
{
    TWindowFixture f;
    const int plannedEarly = StorePlanned(Event(QDate(2024, 6, 4)));
    const int plannedLate = StorePlanned(Event(QDate(2024, 6, 20)));
    TEventInfoStructure withLap = Event(QDate(2023, 1, 3));
    TEventLapStructure lap;
    lap.el_lap_id = 1;
    lap.el_et_id = withLap.evt_et_id;
    lap.el_time = QStringLiteral("00:40:00.00");
    lap.el_distance = QStringLiteral("5");
    lap.el_scale_id = withLap.evt_scale_id;
    withLap.laps.push_back(lap);
    withLap.lap_count = 1;
    const int oldest = StoreLogged(withLap);
    const int ride = StoreLogged(Event(QDate(2024, 5, 7), QStringLiteral("Ride")));
    const int newest = StoreLogged(Event(QDate(2024, 5, 8)));
    f.w->LoadUserEvents();
    // Nothing of the branches is loaded yet.
    QCOMPARE(f.w->Tree().gblPlannedEventsNode->childCount(), 0);
    QCOMPARE(f.w->Tree().gblEventHistoryNode->childCount(), 0);

    auto ids = [&f] {
        QList<int> out;
        for (const TEventInfoStructure &e : f.w->ExportEvents())
            out << e.evt_id;
        return out;
    };
    // Tree order: planned before logged, each newest first; every event once.
    QCOMPARE(ids(), (QList<int>{plannedLate, plannedEarly, newest, ride, oldest}));
    // One week opened changes nothing.
    f.w->Tree().EnsureChildrenLoaded(f.w->Tree().gblEventHistoryNode);
    f.w->Tree().EnsureChildrenLoaded(f.w->Tree().gblEventHistoryNode->child(0));
    QCOMPARE(ids(), (QList<int>{plannedLate, plannedEarly, newest, ride, oldest}));

    // The details come with the records, so nothing is read per event.
    const std::vector<TEventInfoStructure> events = f.w->ExportEvents();
    QCOMPARE(events.back().lap_count, 1);
    QCOMPARE(events.back().laps.front().el_time, QStringLiteral("00:40:00.00"));

    // The class filter of the tree holds for the export too.
    f.w->ClassFilter().mnuFilterRunClick();
    QCOMPARE(ids(), (QList<int>{plannedLate, plannedEarly, newest, oldest}));
    f.w->ClassFilter().mnuFilterBikeClick();
    QCOMPARE(ids(), (QList<int>{ride}));
    QCOMPARE(f.ui.messages.size(), size_t(0));
}

void TestEventTree::openedTreeMatchesTheWholeLoad_data()
{
    QTest::addColumn<int>("weekStartsOn");
    QTest::addColumn<int>("filter");
    QTest::newRow("weeks from Sunday, every class") << 1 << 0;
    QTest::newRow("weeks from Wednesday, every class") << 4 << 0;
    QTest::newRow("weeks from Monday, Bike only") << 2 << 2;
    QTest::newRow("weeks from Saturday, Run only") << 7 << 1;
    QTest::newRow("weeks from Friday, Swim only") << 6 << 3;
}

// The tree opened branch by branch and week by week shows what the whole
// load of the store's tree query gives: the same weeks in the same order with
// the same events, captions and images; a saved search lists its events
// without any branch being opened.
void TestEventTree::openedTreeMatchesTheWholeLoad()
{
    QFETCH(int, weekStartsOn);
    QFETCH(int, filter);

    TWindowFixture f;
    // A few hundred events over two years, in runs of days with gaps of
    // weeks between them, several on some days; and a planned week.
    const QString types[] = {QStringLiteral("Long Run"), QStringLiteral("Ride"), QStringLiteral("Laps")};
    const int classOf[] = {EVENT_CLASS_RUN, EVENT_CLASS_BIKE, EVENT_CLASS_SWIM};
    struct TStored {
        int id;
        QDate date;
        int eventClass;
    };
    std::vector<TStored> logged;
    QDate day(2023, 1, 1);
    for (int i = 0; i < 300; ++i) {
        day = day.addDays(i % 11 == 10 ? 17 : (i % 3 == 0 ? 0 : 1));
        const int kind = (i * 7) % 3;
        const QString title = i % 5 == 0 ? QStringLiteral("Session %1").arg(i) : QString();
        logged.push_back({StoreLogged(Event(day, types[kind], QString::number(1 + i % 9), title)), day, classOf[kind]});
    }
    QVERIFY(day.year() == 2024);
    for (int i = 0; i < 6; ++i)
        StorePlanned(Event(QDate(2025, 3, 3).addDays(i), types[i % 3]));
    frmMainState().WeekStartsOn = weekStartsOn;
    f.w->Searches().SaveSearchToRegistry(QStringLiteral("Spring 2024"), SEARCH_BETWEEN_DATES, QDate(2024, 3, 1),
                                         QDate(2024, 5, 31), 0);
    f.w->ClassFilter().SetFilterByClass(filter);   // rebuilds the tree

    // The search lists its events while no branch is loaded.
    QCOMPARE(f.w->Tree().gblEventHistoryNode->childCount(), 0);
    QCOMPARE(f.w->Tree().gblDateRangeNode->childCount(), 1);
    f.tree()->setCurrentItem(f.w->Tree().gblDateRangeNode->child(0));
    QSet<int> expected;
    for (const TStored &e : logged)
        if (e.date >= QDate(2024, 3, 1) && e.date <= QDate(2024, 5, 31) && (filter == 0 || e.eventClass == filter - 1))
            expected.insert(e.id);
    QVERIFY(!expected.isEmpty());
    QSet<int> listed;
    for (int r = 0; r < f.w->List().RowCount(); ++r)
        listed.insert(f.w->List().RowEvent(r).id);
    QCOMPARE(listed, expected);

    for (const int status : {EVENT_PLANNED, EVENT_LOGGED}) {
        QTreeWidgetItem *branch = status == EVENT_PLANNED ? f.w->Tree().gblPlannedEventsNode : f.w->Tree().gblEventHistoryNode;
        QStringList opened;
        for (int w = 0; w < Opened(*f.w, branch)->childCount(); ++w) {
            QTreeWidgetItem *week = branch->child(w);
            opened << QStringLiteral("week ") + week->text(0);
            for (int i = 0; i < week->childCount(); ++i)
                opened << QStringLiteral("%1 %2 %3")
                              .arg(EventOf(week->child(i))->evt_id)
                              .arg(week->child(i)->text(0))
                              .arg(week->child(i)->icon(0).cacheKey());
        }
        QStringList whole;
        for (const TWeekGroup &week : UserEvents(*dbModule(), status)) {
            whole << QStringLiteral("week ") + week.caption;
            for (const TLoadedEventNode &e : week.events)
                whole << QStringLiteral("%1 %2 %3").arg(e.record.evt_id).arg(e.caption).arg(MainImage(e.image).cacheKey());
        }
        QVERIFY(whole.size() > (status == EVENT_PLANNED ? 1 : 40));
        QCOMPARE(opened, whole);
    }
    QCOMPARE(f.ui.messages.size(), size_t(0));
}

void TestEventTree::weekReportTakesTheWeeksOwnDays()
{
    TWindowFixture f;
    frmMainState().WeekStartsOn = 4;   // Wednesday
    StoreLogged(Event(QDate(2024, 5, 3)));
    f.w->LoadUserEvents();
    QTreeWidgetItem *week = Opened(*f.w, f.w->Tree().gblEventHistoryNode)->child(0);
    QCOMPARE(week->text(0), QStringLiteral("05/01/2024 - 05/07/2024"));
    // The report's bounds are the days around the week, from the week itself:
    // a caption is never read back into dates.
    week->setText(0, QStringLiteral("This week"));
    QString start, end, title;
    QVERIFY(SummaryReportArguments(week, start, end, title));
    QCOMPARE(start, QStringLiteral("04/30/2024"));
    QCOMPARE(end, QStringLiteral("05/08/2024"));
    QCOMPARE(title, QStringLiteral("This week"));
}

void TestEventTree::weeksOpenedOldestFirst_data()
{
    QTest::addColumn<int>("weekStartsOn");
    QTest::newRow("weeks from Sunday") << 1;
    QTest::newRow("weeks from Wednesday") << 4;
}

// Weeks opened from the oldest up: a week that took a day of the next week
// would show that day's events in the wrong week, which opening from the
// newest down hides.
void TestEventTree::weeksOpenedOldestFirst()
{
    QFETCH(int, weekStartsOn);
    TWindowFixture f;
    for (int i = 0; i < 24; ++i)
        StoreLogged(Event(QDate(2024, 5, 1).addDays(i), QStringLiteral("Long Run"), QString::number(1 + i)));
    for (int i = 0; i < 10; ++i)
        StorePlanned(Event(QDate(2025, 3, 1).addDays(i)));
    frmMainState().WeekStartsOn = weekStartsOn;
    f.w->LoadUserEvents();
    for (const int status : {EVENT_PLANNED, EVENT_LOGGED}) {
        QTreeWidgetItem *branch = status == EVENT_PLANNED ? f.w->Tree().gblPlannedEventsNode : f.w->Tree().gblEventHistoryNode;
        f.w->Tree().EnsureChildrenLoaded(branch);
        QVERIFY(branch->childCount() > 1);
        for (int w = branch->childCount() - 1; w >= 0; --w)
            f.w->Tree().EnsureChildrenLoaded(branch->child(w));
        QStringList opened;
        for (int w = 0; w < branch->childCount(); ++w) {
            QTreeWidgetItem *week = branch->child(w);
            opened << QStringLiteral("week ") + week->text(0);
            for (int i = 0; i < week->childCount(); ++i)
                opened << QString::number(EventOf(week->child(i))->evt_id);
        }
        QStringList whole;
        for (const TWeekGroup &week : UserEvents(*dbModule(), status)) {
            whole << QStringLiteral("week ") + week.caption;
            for (const TLoadedEventNode &e : week.events)
                whole << QString::number(e.record.evt_id);
        }
        QCOMPARE(opened, whole);
    }
    QCOMPARE(f.ui.messages.size(), size_t(0));
}

void TestEventTree::showingAnEventMakesOnlyItsWeek_data()
{
    QTest::addColumn<int>("weekStartsOn");
    QTest::newRow("weeks from Sunday") << 1;
    QTest::newRow("weeks from Wednesday") << 4;
}

// The start on "Current Week" shows its first event: only that event's week is
// made under "Event History", not the years of weeks around it. Opened later,
// the branch shows every week once, in order, keeping the node already made.
void TestEventTree::showingAnEventMakesOnlyItsWeek()
{
    QFETCH(int, weekStartsOn);
    TWindowFixture f;
    f.w->TodayClock = [] { return QDate(2024, 6, 14); };
    // Weeks before and after the current one, one of them only a ride.
    for (const QDate &day : {QDate(2024, 6, 13), QDate(2024, 6, 12), QDate(2024, 6, 5), QDate(2024, 4, 2),
                             QDate(2023, 12, 31)})
        StoreLogged(Event(day));
    const int later = StoreLogged(Event(QDate(2024, 6, 27)));
    const int ride = StoreLogged(Event(QDate(2024, 5, 21), QStringLiteral("Ride")));
    frmMainState().WeekStartsOn = weekStartsOn;
    frmMainState().InitialSelection = 2;   // Current Week
    f.w->LoadUserEvents();

    QTreeWidgetItem *branch = f.w->Tree().gblEventHistoryNode;
    QCOMPARE(f.tree()->currentItem(), f.w->Tree().gblCurrentWeekNode);
    QVERIFY(f.w->details()->Shown().isValid());
    QTreeWidgetItem *shown = f.w->Tree().FindEventNode(f.w->details()->Shown());
    QVERIFY(shown);
    QCOMPARE(branch->childCount(), 1);
    QTreeWidgetItem *week = branch->child(0);
    QCOMPARE(shown->parent(), week);
    QVERIFY(week->text(0).contains(QStringLiteral("06/1")));

    // A ride the Run filter hides is found nowhere and makes no week.
    f.w->ClassFilter().mnuFilterRunClick();
    QCOMPARE(f.w->Tree().gblEventHistoryNode->childCount(), 1);
    QVERIFY(!f.w->Tree().FindEventNode(TEventKey{EVENT_LOGGED, ride}));
    QCOMPARE(f.w->Tree().gblEventHistoryNode->childCount(), 1);
    f.w->ClassFilter().mnuFilterAllClick();
    branch = f.w->Tree().gblEventHistoryNode;
    shown = f.w->Tree().FindEventNode(f.w->details()->Shown());
    week = shown->parent();
    // Weeks made later take their places by date, older and younger.
    QVERIFY(f.w->Tree().FindEventNode(TEventKey{EVENT_LOGGED, ride}));
    QVERIFY(f.w->Tree().FindEventNode(TEventKey{EVENT_LOGGED, later}));
    QCOMPARE(branch->childCount(), 3);
    QCOMPARE(branch->child(1), week);

    // Opened by the user: every week once, in order, the made ones kept.
    f.tree()->expandItem(branch);
    QCOMPARE(f.w->Tree().FindEventNode(f.w->details()->Shown()), shown);
    QCOMPARE(shown->parent(), week);
    QStringList opened;
    for (int w = 0; w < Opened(*f.w, branch)->childCount(); ++w) {
        opened << QStringLiteral("week ") + branch->child(w)->text(0);
        for (int i = 0; i < branch->child(w)->childCount(); ++i)
            opened << QString::number(EventOf(branch->child(w)->child(i))->evt_id);
    }
    QStringList whole;
    for (const TWeekGroup &g : UserEvents(*dbModule(), EVENT_LOGGED)) {
        whole << QStringLiteral("week ") + g.caption;
        for (const TLoadedEventNode &e : g.events)
            whole << QString::number(e.record.evt_id);
    }
    QCOMPARE(opened, whole);
    f.tree()->setCurrentItem(shown);
    QCOMPARE(f.w->details()->Shown(), KeyOf(*EventOf(shown)));
    QCOMPARE(f.ui.messages.size(), size_t(0));
}

// An event stored by any part of the program (here the store itself) shows in
// the opened tree under its week, new weeks in their places, and in the list
// of the selected branch; another user's event and one the filter hides do not.
void TestEventTree::storedEventsOfTheUserAndFilterAppear()
{
    TWindowFixture f;
    StoreLogged(Event(QDate(2024, 5, 8), QStringLiteral("Long Run"), QStringLiteral("5"), QStringLiteral("Wed")));
    StoreLogged(Event(QDate(2024, 4, 3), QStringLiteral("Long Run"), QStringLiteral("5"), QStringLiteral("Old")));
    frmMainState().FilterByClass = 1;   // Run only
    f.w->LoadUserEvents();
    QTreeWidgetItem *history = Opened(*f.w, f.w->Tree().gblEventHistoryNode);
    f.tree()->setCurrentItem(history);
    QCOMPARE(f.w->List().RowCount(), 2);

    const int sameWeek = StoreLogged(Event(QDate(2024, 5, 10), QStringLiteral("Long Run"), QStringLiteral("3"),
                                           QStringLiteral("Fri")));
    const int between = StoreLogged(Event(QDate(2024, 4, 17), QStringLiteral("Training Run"), QStringLiteral("4")));
    const int ride = StoreLogged(Event(QDate(2024, 5, 9), QStringLiteral("Ride"), QStringLiteral("20")));
    f.db.db().RunSQL(QStringLiteral("insert into user_info (ui_name, ui_dob, ui_default_weight, ui_scale_id) "
                                    "values (?, ?, ?, ?)"),
                     {QStringLiteral("Sam"), QStringLiteral("1980-01-01"), QStringLiteral("60"), 1});
    TEventInfoStructure others = Event(QDate(2024, 5, 9));
    others.evt_user_id = int(f.db.db().LastInsertId());
    const int othersId = StoreLogged(others);

    QCOMPARE(Captions(history), (QStringList{"05/05/2024 - 05/11/2024", "04/14/2024 - 04/20/2024",
                                            "03/31/2024 - 04/06/2024"}));
    QCOMPARE(Captions(history->child(0)), (QStringList{"Fri", "Wed"}));
    QTreeWidgetItem *placed = Made(*f.w, EVENT_LOGGED, between);
    QVERIFY(placed);
    QCOMPARE(placed->parent(), history->child(1));
    QCOMPARE(placed->text(0), QStringLiteral("04/17/2024 :: Treadmill :: 4 Mile(s)"));
    QCOMPARE(EventOf(Made(*f.w, EVENT_LOGGED, sameWeek))->evt_title, QStringLiteral("Fri"));
    QVERIFY(!Made(*f.w, EVENT_LOGGED, ride));
    QVERIFY(!Made(*f.w, EVENT_LOGGED, othersId));
    // The list of the selected branch follows, newest first.
    QCOMPARE(ListedIds(*f.w).size(), 4);
    QCOMPARE(ListedIds(*f.w).front(), sameWeek);
    QVERIFY(ListedIds(*f.w).contains(between));
    QCOMPARE(f.ui.messages.size(), size_t(0));

    // A branch never opened stays so: the event comes when it is opened.
    f.w->LoadUserEvents();
    QTreeWidgetItem *closed = f.w->Tree().gblEventHistoryNode;
    const int later = StoreLogged(Event(QDate(2024, 6, 3)));
    QCOMPARE(closed->childCount(), 0);
    QVERIFY(!Made(*f.w, EVENT_LOGGED, later));
    QCOMPARE(Opened(*f.w, closed)->childCount(), 4);
    QVERIFY(Made(*f.w, EVENT_LOGGED, later));

    // A week made to show one of its events, in a branch not opened, takes
    // the events stored in it; the branch stays unopened (so does "Planned
    // Events", which has events too).
    StorePlanned(Event(QDate(2024, 8, 1)));
    f.w->LoadUserEvents();
    closed = f.w->Tree().gblEventHistoryNode;
    QVERIFY(f.w->Tree().FindEventNode(TEventKey{EVENT_LOGGED, sameWeek}));
    QCOMPARE(closed->childCount(), 1);
    const int joins = StoreLogged(Event(QDate(2024, 5, 6)));
    const int elsewhere = StoreLogged(Event(QDate(2024, 7, 2)));
    QVERIFY(Made(*f.w, EVENT_LOGGED, joins));
    QCOMPARE(Made(*f.w, EVENT_LOGGED, joins)->parent(), closed->child(0));
    QVERIFY(!Made(*f.w, EVENT_LOGGED, elsewhere));
    QCOMPARE(closed->childCount(), 1);
}

// A group of writes, as an import makes: the new events go in among a week's
// own in the order a week filled from the store has them (newest first, the
// most recently stored first on the same day), a week of their own is made
// in its place, and each node gives its whole record when asked for it, with
// the title the tree dropped for a caption by the template still dropped.
void TestEventTree::aGroupOfStoredEventsTakesItsPlacesWhole()
{
    TWindowFixture f;
    std::vector<int> own;
    for (const auto &[day, title] : {std::pair{6, "Mon"}, {8, "Wed"}, {10, "Fri"}})
        own.push_back(StoreLogged(Event(QDate(2024, 5, day), QStringLiteral("Long Run"), QStringLiteral("5"), title)));
    StoreLogged(Event(QDate(2024, 4, 3), QStringLiteral("Long Run"), QStringLiteral("5"), QStringLiteral("Old")));
    f.w->LoadUserEvents();
    QTreeWidgetItem *history = Opened(*f.w, f.w->Tree().gblEventHistoryNode);

    std::vector<int> ids;
    f.db.db().Transaction([&] {
        for (const auto &[day, title] :
             {std::pair{9, "Thu"}, {5, "Sun"}, {11, "Sat"}, {8, "Wed again"}, {14, "Next Tue"}, {6, "Mon again"}}) {
            TEventInfoStructure e = Event(QDate(2024, 5, day), QStringLiteral("Long Run"), QStringLiteral("5"), title);
            e.evt_notes = QStringLiteral("notes of ") + title;
            e.vitals.ev_hr_max = 170 + day;
            ids.push_back(StoreLogged(e));
        }
    });
    QCOMPARE(Captions(history),
             (QStringList{"05/12/2024 - 05/18/2024", "05/05/2024 - 05/11/2024", "03/31/2024 - 04/06/2024"}));
    QCOMPARE(Captions(history->child(0)), QStringList{"Next Tue"});
    QCOMPARE(Captions(history->child(1)),
             (QStringList{"Sat", "Fri", "Thu", "Wed again", "Wed", "Mon again", "Mon", "Sun"}));
    // Placing them read no whole record of the week's own nodes (a week of
    // hundreds of events would read each one).
    for (const int id : own)
        QVERIFY(AsNode(Made(*f.w, EVENT_LOGGED, id))->recordPartial());

    // Captioned by the template, as imported events are: the title stays
    // dropped when the rest of the record is read.
    f.w->Tree().CaptionByTemplate(std::vector<TEventKey>{TEventKey{EVENT_LOGGED, ids[0]}});
    QTreeWidgetItem *thursday = Made(*f.w, EVENT_LOGGED, ids[0]);
    QVERIFY(thursday);
    QCOMPARE(thursday->text(0), QStringLiteral("05/09/2024 :: Treadmill :: 5 Mile(s)"));
    const TEventInfoStructure *record = EventOf(thursday);
    QVERIFY(record);
    QCOMPARE(record->evt_title, QString());
    QCOMPARE(record->evt_notes, QStringLiteral("notes of Thu"));
    QCOMPARE(record->vitals.ev_hr_max, 179);
    QCOMPARE(record->evt_start_time, QTime(6, 5));
    QCOMPARE(EventOf(Made(*f.w, EVENT_LOGGED, ids[4]))->evt_notes, QStringLiteral("notes of Next Tue"));
    QCOMPARE(f.ui.messages.size(), size_t(0));
}

void TestEventTree::changedEventsMove_data()
{
    QTest::addColumn<bool>("planned");
    QTest::addColumn<QDate>("newDate");
    QTest::addColumn<bool>("logIt");
    QTest::addColumn<QString>("week");
    QTest::newRow("title only: the node stays") << false << QDate() << false << "05/05/2024 - 05/11/2024";
    QTest::newRow("date in another week") << false << QDate(2024, 5, 15) << false << "05/12/2024 - 05/18/2024";
    QTest::newRow("planned event logged") << true << QDate() << true << "05/05/2024 - 05/11/2024";
    QTest::newRow("planned event moved") << true << QDate(2024, 5, 1) << false << "04/28/2024 - 05/04/2024";
}

// A changed event shows anew where it belongs now, still selected when it was;
// the week it left goes when it is empty.
void TestEventTree::changedEventsMove()
{
    QFETCH(bool, planned);
    QFETCH(QDate, newDate);
    QFETCH(bool, logIt);
    QFETCH(QString, week);

    TWindowFixture f;
    const int status = planned ? EVENT_PLANNED : EVENT_LOGGED;
    const TEventInfoStructure e = Event(QDate(2024, 5, 8), QStringLiteral("Long Run"), QStringLiteral("5"),
                                        QStringLiteral("Tempo"));
    const int id = planned ? StorePlanned(e) : StoreLogged(e);
    f.w->LoadUserEvents();
    Opened(*f.w, f.w->Tree().gblPlannedEventsNode);
    Opened(*f.w, f.w->Tree().gblEventHistoryNode);
    QTreeWidgetItem *before = Made(*f.w, status, id);
    QVERIFY(before);
    f.tree()->setCurrentItem(before);

    TEventChanges changes;
    changes.title = QStringLiteral("Tempo by the lake");
    if (newDate.isValid())
        changes.date = newDate;
    if (logIt)
        changes.status = EVENT_LOGGED;
    dbModule()->UpdateEvent(id, changes);

    const int nowStatus = logIt ? EVENT_LOGGED : status;
    QTreeWidgetItem *after = Made(*f.w, nowStatus, id);
    QVERIFY(after);
    QCOMPARE(after->text(0), QStringLiteral("Tempo by the lake"));
    QCOMPARE(after->parent()->text(0), week);
    QCOMPARE(after->parent()->parent(), f.w->Tree().BranchOf(nowStatus));
    QCOMPARE(f.tree()->currentItem(), after);
    QCOMPARE(f.w->details()->Shown(), (TEventKey{nowStatus, id}));
    if (logIt)
        QVERIFY(!Made(*f.w, EVENT_PLANNED, id));
    // One node for the event, and no week left empty.
    QCOMPARE(f.w->Tree().BranchOf(status)->childCount(), logIt ? 0 : 1);
    for (QTreeWidgetItem *branch : {f.w->Tree().gblPlannedEventsNode, f.w->Tree().gblEventHistoryNode})
        for (int i = 0; i < branch->childCount(); ++i)
            QVERIFY(branch->child(i)->childCount() > 0);
    QCOMPARE(f.ui.messages.size(), size_t(0));
}

// A deleted event's node goes, and the week it leaves empty, whether that
// week was opened or never was.
void TestEventTree::deletedEventsGoWithTheWeeksTheyEmpty()
{
    TWindowFixture f;
    const int alone = StoreLogged(Event(QDate(2024, 5, 8)));
    const int first = StoreLogged(Event(QDate(2024, 4, 2)));
    const int second = StoreLogged(Event(QDate(2024, 4, 3)));
    const int unopened = StoreLogged(Event(QDate(2024, 3, 5)));
    f.w->LoadUserEvents();
    QTreeWidgetItem *history = f.w->Tree().gblEventHistoryNode;
    f.w->Tree().EnsureChildrenLoaded(history);
    QCOMPARE(history->childCount(), 3);
    f.w->Tree().EnsureChildrenLoaded(history->child(0));
    f.w->Tree().EnsureChildrenLoaded(history->child(1));
    f.tree()->setCurrentItem(history->child(1));
    QCOMPARE(f.w->List().RowCount(), 2);

    dbModule()->DeleteEvent(first, QStringLiteral("5"), ScaleId("SCALE_DISTANCE_MI"));
    QVERIFY(!Made(*f.w, EVENT_LOGGED, first));
    QCOMPARE(Captions(history->child(1)).size(), 1);
    // The selected week lists what it holds now.
    QCOMPARE(ListedIds(*f.w), QList<int>{second});

    dbModule()->DeleteEvent(alone, QStringLiteral("5"), ScaleId("SCALE_DISTANCE_MI"));
    dbModule()->DeleteEvent(unopened, QStringLiteral("5"), ScaleId("SCALE_DISTANCE_MI"));
    QVERIFY(!Made(*f.w, EVENT_LOGGED, alone));
    QCOMPARE(Captions(history), QStringList{"03/31/2024 - 04/06/2024"});

    // The selected event deleted: the week that still holds events is
    // selected, and its list shows what is left.
    const int kept = StoreLogged(Event(QDate(2024, 6, 4)));
    const int selected = StoreLogged(Event(QDate(2024, 6, 5)));
    QTreeWidgetItem *node = Made(*f.w, EVENT_LOGGED, selected);
    QVERIFY(node);
    QTreeWidgetItem *itsWeek = node->parent();
    f.tree()->setCurrentItem(node);
    dbModule()->DeleteEvent(selected, QStringLiteral("5"), ScaleId("SCALE_DISTANCE_MI"));
    QCOMPARE(f.tree()->currentItem(), itsWeek);
    QCOMPARE(ListedIds(*f.w), QList<int>{kept});
    QCOMPARE(f.ui.messages.size(), size_t(0));
}

// The selected event deleted in the store: the selection handler lists the
// week it moved to, and the notice does not list that week a second time.
void TestEventTree::aDeletionThatMovesTheSelectionListsTheWeekOnce()
{
    TWindowFixture f;
    const int kept = StoreLogged(Event(QDate(2024, 6, 4)));
    const int selected = StoreLogged(Event(QDate(2024, 6, 5)));
    f.w->LoadUserEvents();
    QTreeWidgetItem *week = Opened(*f.w, f.w->Tree().gblEventHistoryNode)->child(0);
    f.tree()->setCurrentItem(Made(*f.w, EVENT_LOGGED, selected));
    QSignalSpy resets(f.form()->lstDetails->model(), &QAbstractItemModel::modelReset);
    dbModule()->DeleteEvent(selected, QStringLiteral("5"), ScaleId("SCALE_DISTANCE_MI"));
    QCOMPARE(f.tree()->currentItem(), week);
    QCOMPARE(ListedIds(*f.w), QList<int>{kept});
    // Emptied once and listed once.
    QCOMPARE(resets.count(), 2);
}

// A group of writes that is rolled back says nothing: the tree and the list
// stay as they were.
void TestEventTree::aRolledBackGroupChangesNothing()
{
    TWindowFixture f;
    const int kept = StoreLogged(Event(QDate(2024, 5, 8)));
    f.w->LoadUserEvents();
    QTreeWidgetItem *history = Opened(*f.w, f.w->Tree().gblEventHistoryNode);
    f.tree()->setCurrentItem(history);
    int stored = 0;
    TEventInfoStructure added = Event(QDate(2024, 5, 9));
    try {
        dbModule()->Transaction([&] {
            stored = dbModule()->SaveNewEvent(added);
            dbModule()->DeleteEvent(kept, QStringLiteral("5"), ScaleId("SCALE_DISTANCE_MI"));
            throw std::runtime_error("given up");
        });
        QFAIL("the group was not given up");
    } catch (const std::runtime_error &) {
    }
    QVERIFY(stored > 0);
    QVERIFY(!Made(*f.w, EVENT_LOGGED, stored));
    QVERIFY(Made(*f.w, EVENT_LOGGED, kept));
    QCOMPARE(history->childCount(), 1);
    QCOMPARE(history->child(0)->childCount(), 1);
    QCOMPARE(ListedIds(*f.w), QList<int>{kept});
}

// The window shows its own store: another store's notice (another data file,
// or another program's connection) changes nothing in it.
void TestEventTree::anotherStoresWritesAreNotShown()
{
    TWindowFixture f;
    const int shown = StoreLogged(Event(QDate(2024, 5, 8)));
    f.w->LoadUserEvents();
    QTreeWidgetItem *history = Opened(*f.w, f.w->Tree().gblEventHistoryNode);
    f.tree()->setCurrentItem(history);

    const std::unique_ptr<TdbModule> other = OtherStore(f);
    TEventInfoStructure e = Event(QDate(2024, 5, 9));
    const int elsewhere = other->SaveNewEvent(e);
    other->DeleteEvent(shown, QStringLiteral("5"), ScaleId("SCALE_DISTANCE_MI"));
    QVERIFY(!Made(*f.w, EVENT_LOGGED, elsewhere));
    QVERIFY(Made(*f.w, EVENT_LOGGED, shown));
    QCOMPARE(history->child(0)->childCount(), 1);
    QCOMPARE(ListedIds(*f.w), QList<int>{shown});
}

QTEST_MAIN(TestEventTree)
#include "test_eventtree.moc"
