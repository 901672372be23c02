// The main window's commands: a newcomer's first use walked end to end, the
// enabling of the commands by the selection, deleting with its confirmation,
// modifying and logging events placed since the last rebuild, the new-user
// command, the import counts and the summary report's dates.

#include "AppState.h"
#include "DateSearch.h"
#include "HelpWindow.h"
#include "ImporterRegistry.h"
#include "DataModule.h"
#include "ErrorLog.h"
#include "ImageList.h"
#include "Lookups.h"
#include "MainWindow.h"
#include "ClassFilterController.h"
#include "EventTreeController.h"
#include "EventListController.h"
#include "NewEntity.h"
#include "NewEvent.h"
#include "Settings.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

namespace {

// Fills the new-user dialog as a newcomer would and presses OK.
void EnterNewUser(TfrmNewEntity *dialog, const QString &name, const QString &weight)
{
    // Control looks the dialog's child widgets up by object name; the QVERIFY that follows stops
    // this void helper if any name is missing.
    auto *user = Control<QComboBox>(dialog, "cboUserName");
    auto *edtWeight = Control<QLineEdit>(dialog, "edtDefaultWeight");
    auto *ok = Control<QPushButton>(dialog, "btnOK");
    QVERIFY(user && edtWeight && ok);
    // Typing into the combo's line edit enters the name as new text instead of choosing an
    // existing entry from the list.
    QTest::keyClicks(user->lineEdit(), name);
    // Selecting the text first makes the typed weight replace any default already shown in the
    // box, rather than being appended to it.
    edtWeight->selectAll();
    QTest::keyClicks(edtWeight, weight);
    // The check comes before the click, so a failure shows the dialog refused these values instead
    // of leaving the test waiting on an open dialog.
    QVERIFY(ok->isEnabled());
    ok->click();
}

// Enters a run in the event editor: date, the first type and course, a
// distance in miles and an elapsed time; then presses OK (or the named button).
void EnterRun(TfrmNewEvent *dialog, const QDate &date, const QString &distance, const QString &time,
              const char *button = "btnSave")
{
    auto *cls = Control<QComboBox>(dialog, "cboEventClass");
    auto *type = Control<QComboBox>(dialog, "cboEventType");
    auto *course = Control<QComboBox>(dialog, "cboCourse");
    auto *edtDistance = Control<QLineEdit>(dialog, "edtDistance");
    auto *unit = Control<QComboBox>(dialog, "cboDistance");
    auto *elapsed = Control<QLineEdit>(dialog, "mskEventTime");
    auto *day = Control<QDateEdit>(dialog, "dtpDate");
    auto *ok = Control<QPushButton>(dialog, button);
    // All eight controls must exist before any of them is used; the button is looked up by the
    // name given, so "btnApply" stores an event and keeps the editor open.
    QVERIFY(cls && type && course && edtDistance && unit && elapsed && day && ok);
    day->setDate(date);
    // The class is set before the type and course, which are then checked to offer at least one
    // entry for runs.
    cls->setCurrentIndex(EVENT_CLASS_RUN);
    QVERIFY(type->count() > 0 && course->count() > 0);
    type->setCurrentIndex(0);
    course->setCurrentIndex(0);
    // If "Mile(s)" is not offered, findText gives -1 and setCurrentIndex(-1) leaves no unit
    // chosen.
    unit->setCurrentIndex(unit->findText(QStringLiteral("Mile(s)")));
    edtDistance->setFocus();
    // Each edit gets focus and has its text selected before typing, so the typed value replaces
    // what the editor put there.
    edtDistance->selectAll();
    QTest::keyClicks(edtDistance, distance);
    elapsed->setFocus();
    elapsed->selectAll();
    QTest::keyClicks(elapsed, time);
    // The message names the likely cause when the entered values do not satisfy the editor.
    QVERIFY2(ok->isEnabled(), "OK stays disabled");
    ok->click();
}

bool ShowsImage(const QAction *action, int image)
{
    // QIcon has no equality operator, so both icons are drawn at 16x16 and their pixels are
    // compared to tell which image an action carries.
    return action->icon().pixmap(16, 16).toImage() == MainImage(image).pixmap(16, 16).toImage();
}

// Counts the rows of the whole event table, for every user, in the open data file.
int StoredEvents() { return TableCount(QStringLiteral("event")); }


// A main window started on a fresh data file whose user "Pat" exists, so no
// new-user dialog opens; events are stored through the data module and the
// tree is rebuilt.
struct TMainWindowFixture {
    // Declared first, so the program folder exists before the window is built and is destroyed
    // after it, because members are destroyed in reverse order.
    TTestProgramFolder folder;
    TRecordingUi ui;
    std::unique_ptr<TfrmMain> w;
    // Stays -1 until the user row has been inserted in the constructor.
    int user = -1;
    // Stays 0 if no undeleted run type is loaded; courseId likewise stays 0 when there are no
    // courses, which enablingFollowsSelection checks against.
    int runTypeId = 0;
    int courseId = 0;

    TMainWindowFixture()
    {
        {
            TdbModule db;
            db.SetConnectPath(folder.dataFile());
            if (!db.Connect())
                qFatal("no test data file");
            db.RunSQL(QStringLiteral("insert into user_info (ui_name, ui_dob, ui_default_weight, ui_scale_id) "
                                     "values (?, ?, ?, ?)"),
                      {QStringLiteral("Pat"), QStringLiteral("1980-01-01"), QStringLiteral("70"), 1});
            // The id of the inserted "Pat" row, stored both here and in the settings as the
            // current user.
            user = int(db.LastInsertId());
        }
        // Written before the window exists, so it is already in place when FormCreate runs.
        OpenSettingsKey()->setValue(QStringLiteral("CurrentUser"), user);
        // A zero pause keeps the splash screen from delaying each fixture.
        TfrmMain::SplashPauseMs = 0;
        w = std::make_unique<TfrmMain>();
        w->FormCreate();
        // Reads the globals that FormCreate filled, so this must come after it; the first
        // undeleted run type is taken and the loop stops there.
        for (const auto &type : gblEventTypes)
            if (type->et_class == EVENT_CLASS_RUN && !type->et_deleted) {
                runTypeId = type->et_id;
                break;
            }
        if (!gblCourseInfo.empty())
            courseId = gblCourseInfo.front()->crs_id;
    }

    // Destroys the window first, while the folder and the recording UI are still alive.
    ~TMainWindowFixture() { w.reset(); }

    int addEvent(const QDate &date, int status, const QString &title = QString())
    {
        TEventInfoStructure e;
        // The node type and the event type are both set to the status, so the same value serves as
        // the key for store and tree lookups.
        e.node_type = e.evt_type = status;
        e.evt_user_id = user;
        e.evt_title = title;
        // Planned events are stored with no course (-1) and no calories, while logged ones get the
        // fixture's course and 500 calories.
        e.evt_crs_id = status == EVENT_LOGGED ? courseId : -1;
        e.evt_et_id = runTypeId;
        e.event_class = EVENT_CLASS_RUN;
        e.evt_wx_id = -1;
        e.evt_distance = QStringLiteral("5");
        e.evt_scale_id = GetSystemLookupTableID(QStringLiteral("SCALE_DISTANCE_MI"));
        e.evt_date = date;
        e.evt_start_time = QTime(6, 0);
        e.evt_end_time = QStringLiteral("00:40:00.00");
        e.evt_calories = status == EVENT_LOGGED ? 500 : 0;
        // Logged and planned events go through different save calls; either one returns the new
        // id. The tree does not show the event until rebuild() runs.
        return status == EVENT_LOGGED ? dbModule()->SaveNewEvent(e) : dbModule()->SavePlannedEvent(e);
    }

    void rebuild() { w->LoadUserEvents(); }
    // Gives nullptr when no node carries that status and id, which the delete tests use to see
    // that a node is gone.
    QTreeWidgetItem *node(int status, int id) const { return w->Tree().FindEventNode(TEventKey{status, id}); }
    void select(QTreeWidgetItem *item) { w->Tree().Widget()->setCurrentItem(item); }
    // Leaves exactly the row of the event selected in the list, or none.
    void selectRow(int row)
    {
        // Passing -1 leaves no row selected.
        w->List().SelectRow(row);
        // Command enabling is recomputed from the new selection, so the checks that follow see
        // up-to-date actions.
        w->EnableUserControls();
    }
};

} // namespace

// Every test builds its own window and data folder; the shared program state is read and written
// through frmMainState() and the global lookup lists.
class TestCommands : public QObject {
    Q_OBJECT
private slots:
    // ---------------------------------------------------------------- the newcomer's road

    void newcomerCreatesUserAndLogsFirstEvents()
    {
        // No fixture here: a fresh folder with no user, so the start-up has to ask for one.
        TTestProgramFolder folder;
        TRecordingUi ui;
        TfrmMain::SplashPauseMs = 0;
        TfrmMain w;

        // The first start finds no user and asks for one.
        bool askedForUser = false;
        // The handler must be registered before FormCreate, because FormCreate opens the new-user
        // dialog modally and would otherwise wait for input.
        WhenModal<TfrmNewEntity>([&askedForUser](TfrmNewEntity *d) {
            askedForUser = true;
            EnterNewUser(d, QStringLiteral("Pat"), QStringLiteral("70"));
        });
        w.FormCreate();
        QVERIFY(askedForUser);
        const TMainState &st = frmMainState();
        QVERIFY(st.CurrentUser >= 0);
        QCOMPARE(st.CurrentUserName, QStringLiteral("Pat"));
        // The status panel text begins with a space before "Current User".
        QCOMPARE(w.statusPanel(0)->text(), QStringLiteral(" Current User: Pat"));
        QVERIFY(w.Tree().gblEventHistoryNode);
        // A new user starts with an empty history.
        QCOMPARE(w.Tree().gblEventHistoryNode->childCount(), 0);
        QVERIFY(w.actNewEvent->isEnabled());
        QVERIFY(ShowsImage(w.actNewEvent, IMG_NEW_EVENT));

        // "Add New Event...": the saved event lands under its week and is selected.
        frmMainState().AfterNewEvent = AFTER_NEW_SELECT_NEW;
        // Registered before the trigger, because the trigger opens the editor modally.
        WhenModal<TfrmNewEvent>([](TfrmNewEvent *d) {
            EnterRun(d, QDate(2006, 5, 3), QStringLiteral("5"), QStringLiteral("00:40:00.00"));
        });
        w.actNewEvent->trigger();
        QCOMPARE(StoredEvents(), 1);
        // 05/03/2006 is a Wednesday, so its week runs from Sunday 04/30 to Saturday 05/06.
        QTreeWidgetItem *week = w.Tree().FindTargetNode(w.Tree().gblEventHistoryNode, QStringLiteral("04/30/2006 - 05/06/2006"));
        QVERIFY(week);
        QCOMPARE(week->childCount(), 1);
        QTreeWidgetItem *first = week->child(0);
        const TEventInfoStructure *record = EventOf(first);
        QVERIFY(record);
        // Query returns columns of rows, so at(0).at(0) is the evt_id of the first row; there is
        // exactly one event at this point.
        const int storedId =
            dbModule()->Query(QStringLiteral("select evt_id from event where evt_user_id = ?"), {st.CurrentUser})
                .at(0)
                .at(0)
                .toInt();
        QCOMPARE(record->evt_id, storedId);
        // An untitled event's caption has the form "date :: ... :: distance unit".
        QVERIFY(first->text(0).startsWith(QStringLiteral("05/03/2006 :: ")));
        QVERIFY(first->text(0).endsWith(QStringLiteral(" :: 5 Mile(s)")));
        QCOMPARE(w.Tree().Widget()->currentItem(), first);

        // With "retain the selection" the next event is placed (a newer week
        // goes first) and the selection stays, its list reloaded.
        frmMainState().AfterNewEvent = AFTER_NEW_RETAIN_SELECTION;
        // Moving to the history node shows which selection must be retained after the next add.
        w.Tree().Widget()->setCurrentItem(w.Tree().gblEventHistoryNode);
        WhenModal<TfrmNewEvent>([](TfrmNewEvent *d) {
            EnterRun(d, QDate(2006, 5, 10), QStringLiteral("3"), QStringLiteral("00:25:00.00"));
        });
        w.actNewEvent->trigger();
        QCOMPARE(StoredEvents(), 2);
        QCOMPARE(w.Tree().gblEventHistoryNode->childCount(), 2);
        // 05/10/2006 falls in 05/07 to 05/13, a week newer than the first event's, so it becomes
        // the first child.
        QCOMPARE(w.Tree().gblEventHistoryNode->child(0)->text(0), QStringLiteral("05/07/2006 - 05/13/2006"));
        QCOMPARE(w.Tree().Widget()->currentItem(), w.Tree().gblEventHistoryNode);
        // The retained history node's list now holds both events.
        QCOMPARE(w.List().RowCount(), 2);
        QVERIFY(ui.messages.empty());
    }

    // ---------------------------------------------------------------- enabling

    void enablingFollowsSelection_data()
    {
        QTest::addColumn<QString>("node");
        // With -1 no list row is selected; 0 selects the first row of the node's list.
        QTest::addColumn<int>("row");   // list row left selected, -1 none
        QTest::addColumn<bool>("haveUser");
        QTest::addColumn<bool>("add");
        QTest::addColumn<bool>("del");
        QTest::addColumn<bool>("modify");
        QTest::addColumn<bool>("logPlanned");
        QTest::addColumn<bool>("reports");
        QTest::addColumn<bool>("map");
        QTest::addColumn<bool>("website");

        //                                 node       row  user  add    del    modify log    reports map    web
        QTest::newRow("root") << "root" << -1 << true << true << false << false << false << false << false << false;
        // Only the logged event enables the map and web-site commands, because its course is given
        // a map file and a race with a web site below.
        QTest::newRow("logged event") << "logged" << -1 << true << true << true << true << false << false << true
                                      << true;
        QTest::newRow("planned event") << "planned" << -1 << true << true << true << true << true << false << false
                                       << false;
        // A logged week enables the reports on its own, but delete and modify only once a row of
        // its list is selected.
        QTest::newRow("logged week, no row") << "loggedWeek" << -1 << true << true << false << false << false << true
                                             << false << false;
        QTest::newRow("logged week, one row") << "loggedWeek" << 0 << true << true << true << true << false << true
                                              << false << false;
        // A planned week enables neither the reports nor delete, since no row is selected.
        QTest::newRow("planned week") << "plannedWeek" << -1 << true << true << false << false << false << false
                                      << false << false;
        QTest::newRow("gear") << "gear" << -1 << true << true << false << false << false << false << false << false;
        // The history node with a row selected allows delete and modify, but not the reports.
        QTest::newRow("history, one row") << "history" << 0 << true << true << true << true << false << false << false
                                          << false;
        // With no current user every switched command is off, including adding and importing.
        QTest::newRow("no current user") << "root" << -1 << false << false << false << false << false << false
                                         << false << false;
    }

    void enablingFollowsSelection()
    {
        QFETCH(QString, node);
        QFETCH(int, row);
        QFETCH(bool, haveUser);
        QFETCH(bool, add);
        QFETCH(bool, del);
        QFETCH(bool, modify);
        QFETCH(bool, logPlanned);
        QFETCH(bool, reports);
        QFETCH(bool, map);
        QFETCH(bool, website);

        TMainWindowFixture f;
        // The logged event's course has a map and belongs to a race with a web site.
        QVERIFY(f.courseId > 0);
        // The global course record is changed in place, which is enough to give the logged event's
        // course a map.
        for (const auto &course : gblCourseInfo)
            if (course->crs_id == f.courseId)
                course->ci_filename = QStringLiteral("park.png");
        auto race = std::make_shared<TRaceInfoStructure>();
        race->race_id = 1;
        race->race_name = QStringLiteral("Park Run");
        race->race_website = QStringLiteral("https://example.org/park");
        // The race is tied to the course through rc_course_id; that link is what lets the logged
        // event enable the race web-site command.
        race->rc_course_id = f.courseId;
        gblRaceInfo.push_back(race);

        const int logged = f.addEvent(QDate(2006, 5, 3), EVENT_LOGGED);
        // The planned event is dated in the future, so it goes under the planned branch.
        const int planned = f.addEvent(QDate(2030, 5, 3), EVENT_PLANNED);
        f.rebuild();
        QTreeWidgetItem *loggedNode = f.node(EVENT_LOGGED, logged);
        QTreeWidgetItem *plannedNode = f.node(EVENT_PLANNED, planned);
        QVERIFY(loggedNode && plannedNode);

        // Any node name not listed before it falls through to the history node.
        QTreeWidgetItem *target = node == "root"          ? f.w->Tree().Widget()->topLevelItem(0)
                                  : node == "logged"      ? loggedNode
                                  : node == "planned"     ? plannedNode
                                  : node == "loggedWeek"  ? loggedNode->parent()
                                  : node == "plannedWeek" ? plannedNode->parent()
                                  : node == "gear"        ? f.w->Tree().gblGearNode
                                                          : f.w->Tree().gblEventHistoryNode;
        // The user is cleared after the tree is built, so only the enabling pass that follows sees
        // no user.
        if (!haveUser)
            frmMainState().CurrentUser = -1;
        f.select(target);
        // Event nodes are checked without a list row; every other node gets the row from the data,
        // or none for -1.
        if (NodeTypeOf(target) != NODE_LOGGED_EVENT && NodeTypeOf(target) != NODE_PLANNED_EVENT)
            f.selectRow(row);
        f.w->EnableUserControls();

        TfrmMain &w = *f.w;
        QCOMPARE(w.actNewEvent->isEnabled(), add);
        QCOMPARE(w.actPlannedEvent->isEnabled(), add);
        QCOMPARE(w.actImport->isEnabled(), add);
        QCOMPARE(w.actDelete->isEnabled(), del);
        QCOMPARE(w.actModifyEvent->isEnabled(), modify);
        QCOMPARE(w.actConvertPlannedEvent->isEnabled(), logPlanned);
        QCOMPARE(w.actViewSummaryReport->isEnabled(), reports);
        QCOMPARE(w.actViewDetailedReport->isEnabled(), reports);
        QCOMPARE(w.actViewCourseMap->isEnabled(), map);
        QCOMPARE(w.actViewRaceWebsite->isEnabled(), website);
        // Export is on and gear reconciling is off in every row, whatever the selection.
        QVERIFY(w.actExportEvents->isEnabled());
        QVERIFY(!w.actReconcileGear->isEnabled());

        // Each switched action shows its enabled or its disabled image.
        QVERIFY(ShowsImage(w.actNewEvent, add ? IMG_NEW_EVENT : IMG_NEW_EVENT_DISABLED));
        QVERIFY(ShowsImage(w.actPlannedEvent, add ? IMG_PLANNED_EVENT : IMG_PLANNED_EVENT_DISABLED));
        QVERIFY(ShowsImage(w.actImport, add ? IMG_IMPORT : IMG_IMPORT_DISABLED));
        QVERIFY(ShowsImage(w.actDelete, del ? IMG_DELETE : IMG_DELETE_DISABLED));
        QVERIFY(ShowsImage(w.actModifyEvent, modify ? IMG_MODIFY_EVENT : IMG_MODIFY_EVENT_DISABLED));
        QVERIFY(ShowsImage(w.actConvertPlannedEvent, logPlanned ? IMG_LOG_PLANNED : IMG_LOG_PLANNED_DISABLED));
        QVERIFY(ShowsImage(w.actViewSummaryReport, reports ? IMG_SUMMARY_REPORT : IMG_SUMMARY_REPORT_DISABLED));
        QVERIFY(ShowsImage(w.actViewDetailedReport, reports ? IMG_DETAILED_REPORT : IMG_DETAILED_REPORT_DISABLED));
        QVERIFY(ShowsImage(w.actViewCourseMap, map ? IMG_COURSE_MAP : IMG_COURSE_MAP_DISABLED));
        QVERIFY(ShowsImage(w.actViewRaceWebsite, website ? IMG_RACE_WEBSITE : IMG_RACE_WEBSITE_DISABLED));
        // Export's image is the enabled one in every row.
        QVERIFY(ShowsImage(w.actExportEvents, IMG_EXPORT));
    }

    // Each menu and the tool bar show their commands in their order ("-" a
    // separator, ">" a submenu), and the commands carry their shortcuts.
    void menusAndToolBarListTheirCommands()
    {
        TMainWindowFixture f;
        TfrmMain &w = *f.w;
        auto entries = [](const QList<QAction *> &actions) {
            QStringList texts;
            for (const QAction *a : actions)
                texts << (a->isSeparator() ? QStringLiteral("-")
                                           : (a->menu() ? QStringLiteral(">") : QString()) + a->text());
            // For example the Edit menu joins to "Cu&t|&Copy|&Paste", and a submenu entry is
            // prefixed with ">".
            return texts.join(QLatin1Char('|'));
        };
        // Menus are found by object name; the lambda does not check for null, so a renamed menu
        // makes the test crash instead of failing.
        const auto menu = [&](const char *name) { return entries(w.findChild<QMenu *>(QLatin1String(name))->actions()); };
        QCOMPARE(menu("mnuFile"), QStringLiteral("&Import...|&Export...|-|Add &New Event...|Add &Planned Event...|"
                                                 "&Modify Event...|&Log Planned Event|-|&Delete|-|E&xit"));
        QCOMPARE(menu("mnuEdit"), QStringLiteral("Cu&t|&Copy|&Paste"));
        // The Edit menu is built but its entry on the menu bar is hidden.
        QVERIFY(!w.findChild<QMenu *>(QStringLiteral("mnuEdit"))->menuAction()->isVisible());
        QCOMPARE(menu("mnuView"), QStringLiteral("&Refresh|-|&Course Map...|&Race Website...|-|>&Filter Event Classes"));
        QCOMPARE(menu("mnuFilter"), QStringLiteral("&Show All|&Run|&Bike|S&wim|&Multisport|&Other"));
        QCOMPARE(menu("mnuTools"), QStringLiteral("Date &Range Search...|-|&Tools && Reports...|View &Summary Report...|"
                                                  "View &Detailed Report...|-|&Settings...|&Data Management..."));
        QCOMPARE(menu("mnuHelp"), QStringLiteral("&Contents|About..."));
        // The context menu repeats the File commands, the filter entries under their "Filter:"
        // captions, and the View and Tools commands.
        QCOMPARE(entries(w.popMain->actions()),
                 QStringLiteral("&Import...|&Export...|-|Add &New Event...|Add &Planned Event...|&Modify Event...|"
                                "&Log Planned Event|-|&Delete|-|Filter: &All Events|Filter: R&un Events|"
                                "Filter: &Bike Events|Filter: S&wim Events|Filter: &Multisport Events|"
                                "Filter: &Other Events|-|&Refresh|&Course Map...|&Race Website...|-|"
                                "Date &Range Search...|-|&Tools && Reports...|View &Summary Report...|"
                                "View &Detailed Report...|-|&Settings...|&Data Management..."));
        QCOMPARE(entries(w.tbMain->actions()),
                 QStringLiteral("Add &New Event...|Add &Planned Event...|&Modify Event...|&Log Planned Event|-|&Delete|-|"
                                "&Course Map...|&Race Website...|-|&Import...|&Export...|-|Date &Range Search...|"
                                "&Tools && Reports...|-|&Settings...|&Data Management...|-|&Refresh|&Contents"));

        const struct {
            QAction *action;
            QKeySequence keys;
            const char *hint;
        } commands[] = {
            {w.actNewEvent, QKeySequence(QStringLiteral("Ctrl+N")), "Create a new event."},
            {w.actModifyEvent, QKeySequence(QStringLiteral("Ctrl+F")), "Modify the selected event."},
            {w.actDelete, QKeySequence(), "Delete the selected event."},
            {w.actImport, QKeySequence(QStringLiteral("Ctrl+I")), "Import external data"},
            {w.actRefresh, QKeySequence(QStringLiteral("F5")), "Refresh the event data."},
            {w.actDataMgmt, QKeySequence(QStringLiteral("Ctrl+D")), "Manage Users, Event Types, Courses, Races and Gear."},
            {w.actNewUser, QKeySequence(QStringLiteral("Ctrl+U")), "Create a new user."},
            {w.actReconcileGear, QKeySequence(QStringLiteral("Ctrl+G")), ""},
        };
        for (const auto &c : commands) {
            QCOMPARE(c.action->shortcut(), c.keys);
            // The hint is compared only when the action has a tooltip; with an empty tooltip the
            // expected hint must be empty, as it is for gear reconciling.
            QCOMPARE(c.action->toolTip().isEmpty() ? QString() : c.action->statusTip(), QString::fromLatin1(c.hint));
        }
        QVERIFY(!w.actReconcileGear->isEnabled());
        // Commands on no menu are still reachable by their shortcut; the edit keys stay with the edit controls.
        QVERIFY(w.actions().contains(w.actNewUser));
        QVERIFY(!w.actions().contains(w.actEditCopy));
        // With a widget context, Copy's shortcut fires only in the widget that holds the action,
        // not anywhere in the window.
        QCOMPARE(w.actEditCopy->shortcutContext(), Qt::WidgetShortcut);
    }

    void filterEntriesOfBothMenusFollowEachOther()
    {
        TMainWindowFixture f;
        TfrmMain &w = *f.w;
        // Entry 2 is the Bike filter, as the status text below shows.
        w.ClassFilter().popFilter[2]->trigger();
        QCOMPARE(frmMainState().FilterByClass, 2);
        // Choosing an entry on one menu checks the matching entry on the other and unchecks "all"
        // on both.
        QVERIFY(w.ClassFilter().mnuFilter[2]->isChecked() && w.ClassFilter().popFilter[2]->isChecked());
        QVERIFY(!w.ClassFilter().mnuFilter[0]->isChecked() && !w.ClassFilter().popFilter[0]->isChecked());
        QCOMPARE(w.statusPanel(1)->text(), QStringLiteral(" Events Filter: Show Bike events only."));
        // Triggering from the main menu this time shows the link works both ways.
        w.ClassFilter().mnuFilter[0]->trigger();
        QCOMPARE(frmMainState().FilterByClass, 0);
        QVERIFY(w.ClassFilter().popFilter[0]->isChecked() && !w.ClassFilter().popFilter[2]->isChecked());
    }

    // ---------------------------------------------------------------- delete

    void deleteGoesAheadOnlyOnYes_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("deleted");
        // Only Yes deletes; No and a box closed without an answer both keep the event.
        QTest::newRow("Yes") << int(TUiService::Yes) << true;
        QTest::newRow("No") << int(TUiService::No) << false;
        QTest::newRow("closed box") << int(TUiService::Closed) << false;
    }

    void deleteGoesAheadOnlyOnYes()
    {
        QFETCH(int, answer);
        QFETCH(bool, deleted);
        TMainWindowFixture f;
        const int id = f.addEvent(QDate(2006, 5, 3), EVENT_LOGGED);
        f.rebuild();
        f.select(f.node(EVENT_LOGGED, id));
        QVERIFY(f.w->actDelete->isEnabled());

        // The queued answer is consumed by the confirmation box that the delete raises.
        f.ui.answers.push_back(TUiService::Answer(answer));
        f.w->actDelete->trigger();
        // The prompt names the event's date in MM/dd/yyyy form, and it is asked exactly once.
        QCOMPARE(f.ui.count(QStringLiteral("Delete the selected event for 05/03/2006?")), 1);
        QCOMPARE(StoredEvents(), deleted ? 0 : 1);
        // The node vanishes exactly when the row is deleted from the store.
        QCOMPARE(f.node(EVENT_LOGGED, id) == nullptr, deleted);
        // The week goes with its last event.
        QCOMPARE(f.w->Tree().gblEventHistoryNode->childCount(), deleted ? 0 : 1);
    }

    void deleteThroughWeekListKeepsWeekUntilEmpty()
    {
        TMainWindowFixture f;
        // 05/02 and 05/04/2006 share the week 04/30 to 05/06.
        const int first = f.addEvent(QDate(2006, 5, 2), EVENT_LOGGED);
        const int second = f.addEvent(QDate(2006, 5, 4), EVENT_LOGGED);
        f.rebuild();
        QTreeWidgetItem *week = f.node(EVENT_LOGGED, first)->parent();
        f.select(week);
        QCOMPARE(f.w->List().RowCount(), 2);

        // Row 0 may be either event; since both are in one week the order does not matter.
        f.selectRow(0);
        // The answers are reset before each delete, one Yes for each confirmation.
        f.ui.answers = {TUiService::Yes};
        f.w->actDelete->trigger();
        QCOMPARE(StoredEvents(), 1);
        // While the week still holds an event it stays selected and its list shrinks to one row.
        QCOMPARE(f.w->Tree().Widget()->currentItem(), week);
        QCOMPARE(week->childCount(), 1);
        QCOMPARE(f.w->List().RowCount(), 1);

        f.selectRow(0);
        f.ui.answers = {TUiService::Yes};
        f.w->actDelete->trigger();
        QCOMPARE(StoredEvents(), 0);
        QVERIFY(!f.node(EVENT_LOGGED, first) && !f.node(EVENT_LOGGED, second));
        QCOMPARE(f.w->Tree().gblEventHistoryNode->childCount(), 0);
        // Once the last event is gone the week is removed, and the selection falls back to the
        // history node.
        QCOMPARE(f.w->Tree().Widget()->currentItem(), f.w->Tree().gblEventHistoryNode);
    }

    void deleteThatTheStoreRefusesKeepsNodeAndRow()
    {
        TMainWindowFixture f;
        const int id = f.addEvent(QDate(2006, 5, 3), EVENT_LOGGED);
        f.addEvent(QDate(2006, 5, 10), EVENT_LOGGED);
        f.rebuild();
        // An SQLite trigger that raises an abort makes every delete on the event table fail, so
        // the window's delete meets a refusing store.
        dbModule()->RunSQL(QStringLiteral("create trigger refuse_delete before delete on event "
                                          "begin select raise(abort, 'deleting is refused'); end"));
        f.select(f.w->Tree().gblEventHistoryNode);
        QCOMPARE(f.w->List().RowCount(), 2);
        // The row of the event of 05/03/2006 (the list may be in any order).
        int row = -1;
        // Every row is scanned over its first ten columns for the date text, because neither the
        // row order nor the date column is fixed.
        for (int i = 0; i < f.w->List().RowCount(); ++i)
            for (int c = 0; c < 10; ++c)
                if (f.w->List().Text(i, c) == QStringLiteral("05/03/2006"))
                    row = i;
        QVERIFY(row >= 0);
        f.selectRow(row);
        // The selected row must map to the node of the event of 05/03, so the delete is aimed at
        // that event.
        QCOMPARE(f.w->List().SelectedEventNode(), f.node(EVENT_LOGGED, id));

        f.ui.answers = {TUiService::Yes};
        f.w->actDelete->trigger();
        // The store's failure is reported once, and logged with its reason.
        QCOMPARE(f.ui.count(QStringLiteral("An error has occurred")), 1);
        const QString log = ErrorLogText(f.folder.path());
        QVERIFY(!log.isEmpty());
        QVERIFY(log.contains(QStringLiteral("deleting is refused")));
        // After the failure the store, the node, the list and its selection are all as they were
        // before the delete.
        QCOMPARE(StoredEvents(), 2);
        QVERIFY(f.node(EVENT_LOGGED, id));
        QCOMPARE(f.w->List().RowCount(), 2);
        QCOMPARE(f.w->List().SelectedEventNode(), f.node(EVENT_LOGGED, id));
    }

    // ---------------------------------------------------------------- modify and log

    void modifyActsOnTheEventPlacedSinceTheRebuild()
    {
        TMainWindowFixture f;
        // An older titled event in the same week, which must come through the modify untouched.
        const int older = f.addEvent(QDate(2006, 5, 2), EVENT_LOGGED, QStringLiteral("Easy"));
        f.rebuild();
        // An event added through the editor after the rebuild, in the same week.
        frmMainState().AfterNewEvent = AFTER_NEW_SELECT_NEW;
        // The editor's Save stores the new event and closes the editor; with select-new set it
        // becomes the current item.
        WhenModal<TfrmNewEvent>([](TfrmNewEvent *d) {
            EnterRun(d, QDate(2006, 5, 4), QStringLiteral("4"), QStringLiteral("00:30:00.00"));
        });
        f.w->actNewEvent->trigger();
        QTreeWidgetItem *added = f.w->Tree().Widget()->currentItem();
        const TEventInfoStructure *addedRecord = EventOf(added);
        QVERIFY(addedRecord && addedRecord->evt_id > 0 && addedRecord->evt_id != older);
        // The key is kept so the event can be found again by status and id after the modify,
        // whichever node then holds it.
        const TEventKey addedKey = KeyOf(*addedRecord);

        WhenModal<TfrmNewEvent>([](TfrmNewEvent *d) {
            auto *title = Control<QLineEdit>(d, "edtTitle");
            auto *ok = Control<QPushButton>(d, "btnSave");
            QVERIFY(title && ok);
            title->setFocus();
            title->selectAll();
            QTest::keyClicks(title, QStringLiteral("Tempo"));
            QVERIFY(ok->isEnabled());
            ok->click();
        });
        // Modify acts on the current item, which is the event added after the rebuild.
        f.w->actModifyEvent->trigger();
        QTreeWidgetItem *modified = f.w->Tree().FindEventNode(addedKey);
        QVERIFY(modified);
        // A titled event is captioned by its title alone.
        QCOMPARE(modified->text(0), QStringLiteral("Tempo"));
        QCOMPARE(EventOf(modified)->evt_id, addedKey.id);
        // Both the caption and the record of the other event in the week are unchanged.
        QCOMPARE(f.node(EVENT_LOGGED, older)->text(0), QStringLiteral("Easy"));
        QCOMPARE(EventOf(f.node(EVENT_LOGGED, older))->evt_title, QStringLiteral("Easy"));
    }

    void modifyFromListRewritesItsRowInPlace()
    {
        TMainWindowFixture f;
        const int first = f.addEvent(QDate(2006, 5, 2), EVENT_LOGGED);
        const int second = f.addEvent(QDate(2006, 5, 10), EVENT_LOGGED);
        f.rebuild();
        QTreeWidgetItem *root = f.w->Tree().Widget()->topLevelItem(0);
        f.select(f.w->Tree().gblEventHistoryNode);
        QCOMPARE(f.w->List().RowCount(), 2);
        int row = -1;
        // Selecting each row in turn finds the row of the second event; the last matching index is
        // kept.
        for (int i = 0; i < f.w->List().RowCount(); ++i) {
            f.selectRow(i);
            if (f.w->List().SelectedEventNode() == f.node(EVENT_LOGGED, second))
                row = i;
        }
        QVERIFY(row >= 0);
        // Selects that row again, since the loop left the last row selected.
        f.selectRow(row);

        WhenModal<TfrmNewEvent>([](TfrmNewEvent *d) {
            auto *distance = Control<QLineEdit>(d, "edtDistance");
            auto *ok = Control<QPushButton>(d, "btnSave");
            QVERIFY(distance && ok);
            distance->setFocus();
            distance->selectAll();
            QTest::keyClicks(distance, QStringLiteral("7"));
            QVERIFY(ok->isEnabled());
            ok->click();
        });
        f.w->actModifyEvent->trigger();

        // Same tree, same rows, the row in its place naming its event anew.
        QCOMPARE(f.w->Tree().Widget()->topLevelItem(0), root);
        QCOMPARE(f.w->List().RowCount(), 2);
        QCOMPARE(f.w->List().SelectedEventNode(), f.node(EVENT_LOGGED, second));
        // Only the modified row is selected, at the same index as before.
        QCOMPARE(f.w->List().SelectedRows(), QList<int>{row});
        bool showsNewDistance = false;
        // Any of the first ten columns may show the distance with its unit.
        for (int c = 0; c < 10; ++c)
            showsNewDistance = showsNewDistance || f.w->List().Text(row, c) == QStringLiteral("7 Mile(s)");
        QVERIFY(showsNewDistance);
        QCOMPARE(EventOf(f.node(EVENT_LOGGED, second))->evt_distance, QStringLiteral("7"));
        QVERIFY(f.node(EVENT_LOGGED, second)->text(0).endsWith(QStringLiteral(" :: 7 Mile(s)")));
        // The other event keeps the "5" that addEvent gave it.
        QCOMPARE(EventOf(f.node(EVENT_LOGGED, first))->evt_distance, QStringLiteral("5"));
    }

    void modifiedDateMovesTheEventToItsWeek()
    {
        TMainWindowFixture f;
        const int id = f.addEvent(QDate(2006, 5, 3), EVENT_LOGGED, QStringLiteral("Long"));
        f.rebuild();
        f.select(f.node(EVENT_LOGGED, id));
        WhenModal<TfrmNewEvent>([](TfrmNewEvent *d) {
            auto *day = Control<QDateEdit>(d, "dtpDate");
            auto *ok = Control<QPushButton>(d, "btnSave");
            QVERIFY(day && ok);
            // 05/17/2006 is a Wednesday, in the week of 05/14 to 05/20.
            day->setDate(QDate(2006, 5, 17));
            QVERIFY(ok->isEnabled());
            ok->click();
        });
        f.w->actModifyEvent->trigger();
        QTreeWidgetItem *moved = f.node(EVENT_LOGGED, id);
        QVERIFY(moved);
        QCOMPARE(moved->parent()->text(0), QStringLiteral("05/14/2006 - 05/20/2006"));
        // The old week, now empty, is removed, so only the new week is left.
        QCOMPARE(f.w->Tree().gblEventHistoryNode->childCount(), 1);
        QCOMPARE(f.w->Tree().Widget()->currentItem(), moved);
    }

    // Every event the editor stored is placed in the tree, whichever button
    // closed it: Save/New twice, then Close or OK.
    void everyStoredEventIsPlaced_data()
    {
        QTest::addColumn<bool>("planned");
        QTest::addColumn<QString>("closeWith");
        // The case of a logged event closed with OK has no row.
        QTest::newRow("planned, closed") << true << "btnCancel";
        QTest::newRow("planned, OK") << true << "btnSave";
        QTest::newRow("logged, closed") << false << "btnCancel";
    }
    void everyStoredEventIsPlaced()
    {
        QFETCH(bool, planned);
        QFETCH(QString, closeWith);
        TMainWindowFixture f;
        f.rebuild();
        frmMainState().AfterNewEvent = AFTER_NEW_SELECT_NEW;
        // closeWith is captured by value because the handler runs later, inside the trigger.
        WhenModal<TfrmNewEvent>([closeWith](TfrmNewEvent *d) {
            // Each "btnApply" press stores an event and leaves the editor open for the next one.
            EnterRun(d, QDate(2006, 5, 3), QStringLiteral("5"), QStringLiteral("00:40:00.00"), "btnApply");
            EnterRun(d, QDate(2006, 5, 10), QStringLiteral("3"), QStringLiteral("00:25:00.00"), "btnApply");
            // OK stores a third event and closes the editor; the cancel button closes it after
            // two.
            if (closeWith == QLatin1String("btnSave"))
                EnterRun(d, QDate(2006, 5, 17), QStringLiteral("4"), QStringLiteral("00:32:00.00"));
            else
                Control<QPushButton>(d, "btnCancel")->click();
        });
        (planned ? f.w->actPlannedEvent : f.w->actNewEvent)->trigger();

        const int status = planned ? EVENT_PLANNED : EVENT_LOGGED;
        const TStringArray ids =
            dbModule()->Query(QStringLiteral("select evt_id from event where evt_type = ? order by evt_id"), {status});
        // Query returns a list of columns, so ids[0].size() is the number of rows. On a mismatch
        // QCOMPARE returns here, so ids[0] is used below only when it holds two or three ids.
        QCOMPARE(int(ids.empty() ? 0 : ids[0].size()), closeWith == QLatin1String("btnSave") ? 3 : 2);
        for (const QString &id : ids[0])
            QVERIFY2(f.node(status, id.toInt()), qPrintable(QStringLiteral("event %1 is not in the tree").arg(id)));
        // Ordered by evt_id, the last id is the event stored last, and that one is selected.
        QCOMPARE(f.w->Tree().Widget()->currentItem(), f.node(status, ids[0].back().toInt()));
        QVERIFY(f.ui.messages.empty());
    }

    void loggingPlannedEventReplacesItsNode()
    {
        TMainWindowFixture f;
        // Planned events are stored with no course, so the editor may open with none chosen.
        const int planned = f.addEvent(QDate(2006, 5, 3), EVENT_PLANNED, QStringLiteral("Race pace"));
        f.rebuild();
        f.select(f.node(EVENT_PLANNED, planned));
        QVERIFY(f.w->actConvertPlannedEvent->isEnabled());
        WhenModal<TfrmNewEvent>([](TfrmNewEvent *d) {
            auto *course = Control<QComboBox>(d, "cboCourse");
            auto *ok = Control<QPushButton>(d, "btnSave");
            QVERIFY(course && ok);
            // A course is picked only when the editor shows none, so that Save can be enabled for
            // a logged event.
            if (course->currentIndex() < 0)
                course->setCurrentIndex(0);
            QVERIFY(ok->isEnabled());
            ok->click();
        });
        f.w->actConvertPlannedEvent->trigger();
        // The planned node is gone and the planned branch is empty.
        QVERIFY(!f.node(EVENT_PLANNED, planned));
        QCOMPARE(f.w->Tree().gblPlannedEventsNode->childCount(), 0);
        // The logged node is found under the planned event's id, so logging keeps the event's id.
        QTreeWidgetItem *logged = f.node(EVENT_LOGGED, planned);
        QVERIFY(logged);
        // 05/03/2006 goes in the week of 04/30 to 05/06.
        QCOMPARE(logged->parent()->text(0), QStringLiteral("04/30/2006 - 05/06/2006"));
        QCOMPARE(f.w->Tree().Widget()->currentItem(), logged);
    }

    // ---------------------------------------------------------------- new user, help

    void newUserRebuildsTreeOnlyWhenUserChanged()
    {
        TMainWindowFixture f;
        f.addEvent(QDate(2006, 5, 3), EVENT_LOGGED);
        f.rebuild();
        // Makes sure the history node's children are in the tree before they are counted.
        f.w->Tree().EnsureChildrenLoaded(f.w->Tree().gblEventHistoryNode);
        QCOMPARE(f.w->Tree().gblEventHistoryNode->childCount(), 1);

        // Closed without a new user: the tree stays as it is.
        QTreeWidgetItem *history = f.w->Tree().gblEventHistoryNode;
        // Rejecting the dialog is the same as closing it without entering a user.
        WhenModal<TfrmNewEntity>([](TfrmNewEntity *d) { d->reject(); });
        f.w->actNewUser->trigger();
        // The same history node pointer shows the tree was not rebuilt.
        QCOMPARE(f.w->Tree().gblEventHistoryNode, history);

        // A new user becomes current and the tree shows that user's (no) events.
        WhenModal<TfrmNewEntity>(
            [](TfrmNewEntity *d) { EnterNewUser(d, QStringLiteral("Sam"), QStringLiteral("60")); });
        f.w->actNewUser->trigger();
        QCOMPARE(frmMainState().CurrentUserName, QStringLiteral("Sam"));
        QVERIFY(frmMainState().CurrentUser != f.user);
        QCOMPARE(f.w->statusPanel(0)->text(), QStringLiteral(" Current User: Sam"));
        // The new user has no events, so the rebuilt history is empty.
        QCOMPARE(f.w->Tree().gblEventHistoryNode->childCount(), 0);
    }

    void helpContentsSaysWhenTheFileIsMissing()
    {
        TMainWindowFixture f;
        // The test folder holds no help file yet, so nothing is opened and the missing file is
        // reported once.
        f.w->actHelpContents->trigger();
        QCOMPARE(f.ui.count(QStringLiteral("The help file could not be found")), 1);
        QVERIFY(f.ui.openedUrls.empty());

        const QString helpFile = f.folder.path() + QStringLiteral("Halvora.html");
        // The help is copied from the program's directory into the program folder, where the
        // command looks for it.
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/Halvora.html"), helpFile));
        f.w->actHelpContents->trigger();
        QCOMPARE(int(f.ui.openedUrls.size()), 1);
        // The help is opened once, as a local-file URL to the copied file.
        QCOMPARE(f.ui.openedUrls.front(), QUrl::fromLocalFile(helpFile));
    }

    // Where the desktop has no viewer for it, F1 and Help > Contents show the
    // help in the program's own window, and F1 in a dialog does the same.
    void helpOpensInItsOwnWindowWithoutAViewer()
    {
        TMainWindowFixture f;
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/Halvora.html"),
                            f.folder.path() + QStringLiteral("Halvora.html")));
        // The recording UI now reports that opening the URL failed, as when no viewer is
        // available.
        f.ui.openResult = false;
        auto shownHelp = [] {
            THelpWindow *shown = nullptr;
            // Finds a visible help window among the top-level widgets; if there are several, the
            // last one found is returned.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *help = qobject_cast<THelpWindow *>(w); help && help->isVisible())
                    shown = help;
            return shown;
        };
        f.w->actHelpContents->trigger();
        THelpWindow *help = shownHelp();
        QVERIFY(help);
        QCOMPARE(help->browser()->documentTitle(), QStringLiteral("Halvora Help"));
        QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("Getting started")));
        help->close();
        // Runs any pending deferred deletes before checking that no help window is still shown.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!shownHelp());

        // A date-search dialog stands in for any dialog that must pass F1 on to the help.
        TfrmDateSearch search(f.w.get());
        search.show();
        // F1 has to reach the dialog, so the test waits until the dialog is the active window.
        QVERIFY(QTest::qWaitForWindowActive(&search));
        QTest::keyClick(&search, Qt::Key_F1);
        QVERIFY(shownHelp());
        shownHelp()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The help that the build ships next to the program names every shortcut
    // of the commands and every file kind the import reads.
    void shippedHelpCoversKeysAndImportFormats()
    {
        QFile file(QCoreApplication::applicationDirPath() + QStringLiteral("/Halvora.html"));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const QString help = QString::fromUtf8(file.readAll());
        TMainWindowFixture f;
        int keys = 0;
        for (const QAction *action : f.w->findChildren<QAction *>()) {
            // PortableText gives forms such as "Ctrl+N" or "F5", which the help must show inside
            // kbd tags.
            const QString key = action->shortcut().toString(QKeySequence::PortableText);
            if (key.isEmpty())
                continue;
            ++keys;
            QVERIFY2(help.contains(QStringLiteral("<kbd>%1</kbd>").arg(key)), qPrintable(key));
        }
        // Requiring more than ten shortcuts keeps the loop from passing on a window with almost
        // none.
        QVERIFY(keys > 10);
        // Only importers that read files are checked; their extensions are matched in lower case.
        for (const TImporterEntry &entry : ImporterRegistry())
            if (entry.source == TImportSourceKind::File)
                QVERIFY2(help.contains(entry.extension.toLower()), qPrintable(entry.extension));
        for (const char *section : {"Getting started", "Importing events", "Keyboard", "Tools and reports"})
            QVERIFY2(help.contains(QLatin1String(section)), section);
    }

    // Resting the pointer on a menu or tool-bar entry leaves the status bar's
    // three panels as they are.
    void hintsLeaveTheStatusPanels()
    {
        TMainWindowFixture f;
        f.w->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
        // Fills the third panel so the test can see whether a hint overwrites it.
        UpdateStatusTimer(QStringLiteral("3 events imported."));
        const QString user = f.w->statusPanel(0)->text();
        QVERIFY(user.contains(QStringLiteral("Pat")));
        auto *bar = f.w->findChild<QToolBar *>(QStringLiteral("tbMain"));
        QVERIFY(bar);
        for (QAction *entry : {f.w->actNewEvent, f.w->actDateSearch}) {
            QWidget *button = bar->widgetForAction(entry);
            QVERIFY(button);
            // A status-tip event is what Qt sends when the pointer rests on a tool-bar button, so
            // sending it reproduces the hover.
            QStatusTipEvent tip(entry->statusTip());
            QApplication::sendEvent(button, &tip);
            // The tip must be non-empty, or sending it would prove nothing.
            QVERIFY(!entry->statusTip().isEmpty());
        }
        for (int i = 0; i < 3; ++i)
            QVERIFY2(f.w->statusPanel(i)->isVisible(), qPrintable(QString::number(i)));
        // All three panels stay visible and keep their text.
        QCOMPARE(f.w->statusPanel(0)->text(), user);
        QVERIFY(f.w->statusPanel(1)->text().contains(QStringLiteral("Filter")));
        QCOMPARE(f.w->statusPanel(2)->text(), QStringLiteral("3 events imported."));
    }

    // ---------------------------------------------------------------- import counts

    void importCountMessages_data()
    {
        QTest::addColumn<int>("imported");
        QTest::addColumn<int>("planned");
        QTest::addColumn<QString>("message");
        // The message breaks its lines with gblLineBreak and leaves a blank line before the last
        // sentence.
        const QString lb = gblLineBreak;
        // With nothing planned there is no message, but the status panel still shows the imported
        // count.
        QTest::newRow("none planned") << 3 << 0 << QString();
        // One planned event uses the singular wording; two or more give the count and the plural
        // wording.
        QTest::newRow("one planned") << 3 << 1
                                     << "There was one event imported as a planned event due to the" + lb
                                            + "event duration and/or distance being zero (or undefined)." + lb + lb
                                            + "You can convert this via the Planned Events node.";
        QTest::newRow("several planned")
            << 5 << 2
            << "There were 2 events imported as planned events due to the" + lb
                   + "event duration and/or distance being zero (or undefined)." + lb + lb
                   + "You can convert these via the Planned Events node.";
    }

    void importCountMessages()
    {
        QFETCH(int, imported);
        QFETCH(int, planned);
        QFETCH(QString, message);
        TMainWindowFixture f;
        ShowImportCounts(imported, planned);
        if (message.isEmpty()) {
            QVERIFY(f.ui.messages.empty());
        } else {
            QCOMPARE(int(f.ui.messages.size()), 1);
            QCOMPARE(f.ui.messages[0].kind, TUiService::Information);
            QCOMPARE(f.ui.messages[0].text, message);
        }
        QCOMPARE(f.w->statusPanel(2)->text(), QString::number(imported) + QStringLiteral(" events imported."));
    }

    void importedEventsGoToTheirBranches()
    {
        TMainWindowFixture f;
        f.rebuild();
        TEventInfoStructure logged;
        logged.evt_type = logged.node_type = EVENT_LOGGED;
        logged.evt_user_id = f.user;
        logged.evt_title = QStringLiteral("Morning run");
        logged.evt_crs_id = f.courseId;
        logged.evt_et_id = f.runTypeId;
        logged.evt_wx_id = -1;
        logged.evt_distance = QStringLiteral("5");
        logged.evt_scale_id = GetSystemLookupTableID(QStringLiteral("SCALE_DISTANCE_MI"));
        logged.evt_date = QDate(2006, 5, 3);
        logged.evt_start_time = QTime(6, 0);
        logged.evt_end_time = QStringLiteral("00:40:00.00");
        // The planned copy differs only in its type and a zero elapsed time, the case that an
        // import stores as planned.
        TEventInfoStructure planned = logged;
        planned.evt_type = planned.node_type = EVENT_PLANNED;
        planned.evt_end_time = QStringLiteral("00:00:00.00");
        // Stored in one group of writes, as an import stores its file.
        dbModule()->Transaction([&] {
            dbModule()->SaveNewEvent(logged);
            dbModule()->SavePlannedEvent(planned);
        });

        // The 1 is the planned count, so the one-event planned message is expected below.
        f.w->PlaceImportedEvents({logged, planned}, 1);
        QTreeWidgetItem *loggedNode = f.node(EVENT_LOGGED, logged.evt_id);
        QTreeWidgetItem *plannedNode = f.node(EVENT_PLANNED, planned.evt_id);
        QVERIFY(loggedNode && plannedNode);
        // Imported events are captioned by the template, not by their title.
        QVERIFY(loggedNode->text(0).startsWith(QStringLiteral("05/03/2006")));
        // The last event placed, the planned one, ends up selected.
        QCOMPARE(f.w->Tree().Widget()->currentItem(), plannedNode);
        QCOMPARE(f.ui.count(QStringLiteral("There was one event imported as a planned event")), 1);
        // The count covers both events, logged and planned.
        QCOMPARE(f.w->statusPanel(2)->text(), QStringLiteral("2 events imported."));
    }

    // ---------------------------------------------------------------- report dates

    void weekReportDates_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        // The dates are one day outside the week on each side: the week 05/01 to 05/07 gives 04/30
        // and 05/08.
        QTest::newRow("1 May 2006 - 7 May 2006") << "05/01/2006 - 05/07/2006" << true << "04/30/2006" << "05/08/2006";
        // Both bounds may cross into another year, as 12/30/2006 and 01/07/2007 do here.
        QTest::newRow("across the year's end") << "12/31/2006 - 01/06/2007" << true << "12/30/2006" << "01/07/2007";
        QTest::newRow("leap day") << "02/24/2008 - 03/01/2008" << true << "02/23/2008" << "03/02/2008";
        // A caption that is not a week range gives false and leaves both texts empty.
        QTest::newRow("not a week") << "Event History" << false << QString() << QString();
    }

    void weekReportDates()
    {
        QFETCH(QString, caption);
        QFETCH(bool, valid);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QString startText, endText;
        QCOMPARE(WeekReportDates(caption, startText, endText), valid);
        QCOMPARE(startText, start);
        QCOMPARE(endText, end);
    }
};

QTEST_MAIN(TestCommands)
#include "test_commands.moc"
