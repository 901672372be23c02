// The main window's views follow what is written to the store elsewhere, in
// the ways a user meets it: a rename of reference data the views name (gear
// also in the events whose details were read before), a week's list and
// totals as its events come, go and move, several selected rows kept through
// a change, a planned event logged while it is shown
// from its week's list, Current Week's totals through a delete, and a week's
// events in its own order however they came.

#include "AppState.h"
#include "DataModule.h"
#include "DetailPanes.h"
#include "EventChanges.h"
#include "EventListController.h"
#include "EventTree.h"
#include "EventTreeController.h"
#include "Lookups.h"
#include "MainWindow.h"
#include "TestSupport.h"
#include "ui_MainWindow.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

namespace {
// The week the tests list: Sunday 05/05/2024 to Saturday 05/11/2024.
const QDate kSunday(2024, 5, 5);
const QDate kSaturday(2024, 5, 11);
const QString kWeek = QStringLiteral("05/05/2024 - 05/11/2024");

TEventInfoStructure Run(const QDate &date, const QString &distance, const QString &elapsed,
                        const QString &title = QString(), const QString &course = QStringLiteral("Treadmill"))
{
    TEventInfoStructure e = LoggedEvent(date, QStringLiteral("Long Run"), course, distance, elapsed, 300);
    e.evt_title = title;
    return e;
}

QTreeWidgetItem *Child(TfrmMain &w, QTreeWidgetItem *parent, const QString &caption)
{
    w.Tree().EnsureChildrenLoaded(parent);
    for (int i = 0; parent && i < parent->childCount(); ++i)
        if (parent->child(i)->text(0) == caption)
            return parent->child(i);
    return nullptr;
}

QStringList Captions(const QTreeWidgetItem *parent)
{
    QStringList out;
    for (int i = 0; parent && i < parent->childCount(); ++i)
        out << parent->child(i)->text(0);
    return out;
}

struct TFollowFixture : TWindowFixture {
    QList<int> listedIds()
    {
        QList<int> ids;
        for (int row = 0; row < w->List().RowCount(); ++row)
            ids << w->List().RowEvent(row).id;
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Distance, time and calories of the totals.
    QStringList totals()
    {
        return {form()->lblTotalDistance->text(), form()->lblTotalTime->text(), form()->lblCalsBurned->text()};
    }
    QList<int> selectedIds()
    {
        QList<int> ids;
        for (const int row : w->List().SelectedRows())
            ids << w->List().RowEvent(row).id;
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    int rowOf(int id)
    {
        for (int row = 0; row < w->List().RowCount(); ++row)
            if (w->List().RowEvent(row).id == id)
                return row;
        return -1;
    }
    // Selects the rows of the events, as a user does with Ctrl held.
    void selectRows(const QList<int> &ids)
    {
        QItemSelectionModel *selection = form()->lstDetails->selectionModel();
        bool first = true;
        for (const int id : ids) {
            const int row = rowOf(id);
            QVERIFY(row >= 0);
            if (first)
                w->List().SelectRow(row);
            else
                selection->select(form()->lstDetails->model()->index(row, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
            first = false;
        }
    }
    QTreeWidgetItem *historyWeek() { return Child(*w, w->Tree().gblEventHistoryNode, kWeek); }
    // Shows the logged event, chosen in the tree or from its week's list.
    void chooseEvent(int id, bool fromList)
    {
        if (fromList) {
            tree()->setCurrentItem(historyWeek());
            selectRows({id});
        } else {
            tree()->setCurrentItem(w->Tree().FindEventNode(TEventKey{EVENT_LOGGED, id}));
        }
    }
    // Renames the gear item through the store, keeping the rest of it.
    bool renameGear(int id, const QString &name)
    {
        const TGearInfoStructure g = db.db().Reference().GetGearInfo(id);
        return db.db().Reference().UpdateGearInfo(id, name, g.gear_type ? g.gear_type->gt_id : 0,
                                                  ProgramDateText(g.gear_buy_date), g.gear_initial_distance,
                                                  g.gear_scale_id, g.gear_active, g);
    }
    // The one gear item the detail pane lists, or "<not one>".
    QString shownGear()
    {
        return form()->lstGear->count() == 1 ? form()->lstGear->item(0)->text() : QStringLiteral("<not one>");
    }
};
} // namespace

class TestFollowStore : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { TTestProgramFolder::resetProgramState(); }

    // A course or an event type renamed alone, while its group is open and
    // one of its events is shown from the entry's list.
    void oneKindOfReferenceRenamed_data()
    {
        QTest::addColumn<bool>("course");
        QTest::newRow("course only") << true;
        QTest::newRow("event type only") << false;
    }
    void oneKindOfReferenceRenamed()
    {
        QFETCH(bool, course);
        TFollowFixture f;
        const int untitled = StoreLogged(Run(QDate(2024, 5, 8), QStringLiteral("5"), QStringLiteral("00:50:00.00")));
        f.w->LoadUserEvents();
        QTreeWidgetItem *group = course ? f.w->Tree().gblByCourseNode : f.w->Tree().gblByEventTypeNode;
        const QString oldName = course ? QStringLiteral("Treadmill") : QStringLiteral("Long Run");
        const QString newName = course ? QStringLiteral("Gym Treadmill") : QStringLiteral("Long Slow Run");
        group->setExpanded(true);
        QTreeWidgetItem *entry = Child(*f.w, group, oldName);
        QVERIFY(entry);
        f.tree()->setCurrentItem(entry);
        QCOMPARE(f.listedIds(), QList<int>{untitled});
        f.selectRows({untitled});
        QCOMPARE(f.w->details()->Shown(), (TEventKey{EVENT_LOGGED, untitled}));
        QTreeWidgetItem *node = f.w->Tree().FindEventNode(TEventKey{EVENT_LOGGED, untitled});
        QVERIFY(node);

        TdbModule &db = f.db.db();
        if (course) {
            const int id = GetCourseID(oldName);
            const TCourseInfoStructure c = db.Reference().GetCourseInfo(id);
            QVERIFY(db.Reference().UpdateCourseInfo(id, newName, c.crs_desc, c.crs_length, c.crs_length_type,
                                                    ProgramDateText(c.crs_date), c.ci_filename, false, -1, QString(),
                                                    QString(), false, c));
        } else {
            const int id = GetEventTypeID(oldName);
            const TEventTypeStructure t = db.Reference().GetEventTypeInfo(id);
            QVERIFY(db.Reference().UpdateEventType(id, newName, t.et_desc, t.et_class, t));
        }

        QVERIFY2(Captions(group).contains(newName), qPrintable(Captions(group).join(", ")));
        QVERIFY(!Captions(group).contains(oldName));
        QCOMPARE(f.tree()->currentItem(), entry);
        QCOMPARE(entry->text(0), newName);
        QCOMPARE(f.listedIds(), QList<int>{untitled});
        QCOMPARE(f.w->List().Text(0, course ? 7 : 6), newName);
        // The untitled event's caption names its course by the template.
        if (course)
            QVERIFY2(node->text(0).contains(newName), qPrintable(node->text(0)));
        QCOMPARE((course ? f.form()->lblCourse : f.form()->lblEventType)->text(), newName);
        QCOMPARE(f.ui.messages.size(), size_t(0));
    }

    // The selected week's list and totals as an event is stored in it or
    // beside it, or one of its events moves.
    void weekListFollowsItsDays_data()
    {
        QTest::addColumn<QDate>("stored");     // a new event on this day; invalid: none
        QTest::addColumn<QString>("moved");    // "out": its Monday run moves on; "in": a run of the week after moves in
        QTest::addColumn<QDate>("movedTo");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("totals");
        QTest::addColumn<bool>("currentWeek");   // "Current Week" is selected, today in the week
        const QDate none;
        QTest::newRow("stored on the last day") << kSaturday << "" << none << 3
                                                << QStringList{"10 Mile(s)", "01:40:00.00", "900"} << false;
        QTest::newRow("stored on the first day") << kSunday << "" << none << 3
                                                 << QStringList{"10 Mile(s)", "01:40:00.00", "900"} << false;
        QTest::newRow("stored the day after") << kSaturday.addDays(1) << "" << none << 2
                                              << QStringList{"8 Mile(s)", "01:20:00.00", "600"} << false;
        QTest::newRow("stored the day before") << kSunday.addDays(-1) << "" << none << 2
                                               << QStringList{"8 Mile(s)", "01:20:00.00", "600"} << false;
        QTest::newRow("moved to the next week") << none << "out" << QDate(2024, 5, 13) << 1
                                                << QStringList{"5 Mile(s)", "00:50:00.00", "300"} << false;
        QTest::newRow("moved to the last day of its week") << none << "out" << kSaturday << 2
                                                           << QStringList{"8 Mile(s)", "01:20:00.00", "600"} << false;
        QTest::newRow("moved in on the last day") << none << "in" << kSaturday << 3
                                                  << QStringList{"12 Mile(s)", "02:00:00.00", "900"} << false;
        QTest::newRow("current week: stored on the last day") << kSaturday << "" << none << 3
                                                              << QStringList{"10 Mile(s)", "01:40:00.00", "900"} << true;
        QTest::newRow("current week: stored the day after") << kSaturday.addDays(1) << "" << none << 2
                                                            << QStringList{"8 Mile(s)", "01:20:00.00", "600"} << true;
        QTest::newRow("current week: moved to the next week") << none << "out" << QDate(2024, 5, 13) << 1
                                                              << QStringList{"5 Mile(s)", "00:50:00.00", "300"} << true;
        QTest::newRow("current week: moved in on the last day") << none << "in" << kSaturday << 3
                                                                << QStringList{"12 Mile(s)", "02:00:00.00", "900"} << true;
    }
    void weekListFollowsItsDays()
    {
        QFETCH(QDate, stored);
        QFETCH(QString, moved);
        QFETCH(QDate, movedTo);
        QFETCH(int, rows);
        QFETCH(QStringList, totals);
        QFETCH(bool, currentWeek);
        TFollowFixture f;
        f.w->TodayClock = [] { return QDate(2024, 5, 9); };
        const int monday = StoreLogged(Run(QDate(2024, 5, 6), QStringLiteral("3"), QStringLiteral("00:30:00.00"), "Mon"));
        StoreLogged(Run(QDate(2024, 5, 8), QStringLiteral("5"), QStringLiteral("00:50:00.00"), "Wed"));
        const int later = StoreLogged(Run(QDate(2024, 5, 14), QStringLiteral("4"), QStringLiteral("00:40:00.00"), "Tue"));
        f.w->LoadUserEvents();
        QTreeWidgetItem *week = f.historyWeek();
        QVERIFY(week);
        QTreeWidgetItem *selected = currentWeek ? f.w->Tree().gblCurrentWeekNode : week;
        f.tree()->setCurrentItem(selected);
        QCOMPARE(f.w->List().RowCount(), 2);
        QCOMPARE(f.totals(), (QStringList{"8 Mile(s)", "01:20:00.00", "600"}));

        if (stored.isValid())
            StoreLogged(Run(stored, QStringLiteral("2"), QStringLiteral("00:20:00.00")));
        if (!moved.isEmpty()) {
            TEventChanges change;
            change.date = movedTo;
            f.db.db().UpdateEvent(moved == QLatin1String("out") ? monday : later, change);
        }

        QCOMPARE(f.tree()->currentItem(), selected);
        QCOMPARE(f.w->List().RowCount(), rows);
        QCOMPARE(f.totals(), totals);
        QCOMPARE(week->childCount(), rows);
        QCOMPARE(f.ui.messages.size(), size_t(0));
    }

    // Every node that lists events lists anew when an event it lists is
    // stored; one of another kind it does not list leaves it as it was.
    void everyListingNodeFollows_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("type");   // of the stored event
        QTest::addColumn<int>("rowsAfter");
        QTest::newRow("root") << "root" << "Long Run" << 3;
        QTest::newRow("Event History") << "history" << "Long Run" << 3;
        QTest::newRow("an event type") << "type" << "Long Run" << 3;
        QTest::newRow("an event type, another stored") << "type" << "Ride" << 2;
        QTest::newRow("a course") << "course" << "Long Run" << 3;
        QTest::newRow("Month to Date") << "month" << "Long Run" << 3;
        QTest::newRow("Year to Date") << "year" << "Ride" << 3;
    }
    void everyListingNodeFollows()
    {
        QFETCH(QString, node);
        QFETCH(QString, type);
        QFETCH(int, rowsAfter);
        TFollowFixture f;
        f.w->TodayClock = [] { return QDate(2024, 5, 20); };
        StoreLogged(Run(QDate(2024, 5, 6), QStringLiteral("3"), QStringLiteral("00:30:00.00"), "Mon"));
        StoreLogged(Run(QDate(2024, 5, 8), QStringLiteral("5"), QStringLiteral("00:50:00.00"), "Wed"));
        f.w->LoadUserEvents();
        TEventTreeController &t = f.w->Tree();
        QTreeWidgetItem *target = node == QLatin1String("root")      ? f.tree()->topLevelItem(0)
                                  : node == QLatin1String("history") ? t.gblEventHistoryNode
                                  : node == QLatin1String("type")    ? Child(*f.w, t.gblByEventTypeNode, QStringLiteral("Long Run"))
                                  : node == QLatin1String("course")  ? Child(*f.w, t.gblByCourseNode, QStringLiteral("Treadmill"))
                                  : node == QLatin1String("month")   ? t.gblMonthToDateNode
                                                                     : t.gblYearToDateNode;
        QVERIFY(target);
        f.tree()->setCurrentItem(target);
        QCOMPARE(f.w->List().RowCount(), 2);

        TEventInfoStructure e = LoggedEvent(QDate(2024, 5, 14), type, QStringLiteral("Treadmill"), QStringLiteral("4"),
                                            QStringLiteral("00:40:00.00"), 300);
        StoreLogged(e);
        QCOMPARE(f.w->List().RowCount(), rowsAfter);
        QCOMPARE(f.tree()->currentItem(), target);
    }

    // Rows selected together stay selected through a change of the listed
    // week, as long as their events are still listed.
    void severalSelectedRowsStaySelected_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QList<int>>("stillSelected");   // indexes into the week's events
        QTest::newRow("another row's title") << "title" << QList<int>{0, 2};
        QTest::newRow("an event stored before them") << "store" << QList<int>{0, 2};
        QTest::newRow("a selected event deleted") << "delete" << QList<int>{2};
        QTest::newRow("a selected event moved away") << "move" << QList<int>{2};
    }
    void severalSelectedRowsStaySelected()
    {
        QFETCH(QString, change);
        QFETCH(QList<int>, stillSelected);
        TFollowFixture f;
        QList<int> ids;
        for (int day = 6; day <= 9; ++day)
            ids << StoreLogged(Run(QDate(2024, 5, day), QStringLiteral("3"), QStringLiteral("00:30:00.00"),
                                   QStringLiteral("Day %1").arg(day)));
        f.w->LoadUserEvents();
        f.tree()->setCurrentItem(f.historyWeek());
        f.selectRows({ids[0], ids[2]});
        QCOMPARE(f.selectedIds(), (QList<int>{ids[0], ids[2]}));

        TdbModule &db = f.db.db();
        if (change == QLatin1String("title")) {
            db.UpdateEventTitle(ids[1], QStringLiteral("Renamed"));
        } else if (change == QLatin1String("store")) {
            StoreLogged(Run(QDate(2024, 5, 10), QStringLiteral("1"), QStringLiteral("00:10:00.00"), "Newest"));
        } else if (change == QLatin1String("delete")) {
            db.DeleteEvent(ids[0], QStringLiteral("3"), ScaleId("SCALE_DISTANCE_MI"));
        } else {
            TEventChanges moved;
            moved.date = QDate(2024, 6, 4);
            db.UpdateEvent(ids[0], moved);
        }

        QList<int> expected;
        for (const int i : stillSelected)
            expected << ids[i];
        QCOMPARE(f.selectedIds(), expected);
        QCOMPARE(f.ui.messages.size(), size_t(0));
    }

    // A weather condition or a gear item the panes show is renamed: they
    // name it anew, whether the event was chosen in the tree or from its
    // week's list.
    void renamedReferenceInThePanes_data()
    {
        QTest::addColumn<bool>("gear");
        QTest::addColumn<bool>("fromList");
        QTest::newRow("weather condition, event chosen in the tree") << false << false;
        QTest::newRow("weather condition, event chosen from its week's list") << false << true;
        QTest::newRow("gear, event chosen in the tree") << true << false;
        QTest::newRow("gear, event chosen from its week's list") << true << true;
    }
    void renamedReferenceInThePanes()
    {
        QFETCH(bool, gear);
        QFETCH(bool, fromList);
        TFollowFixture f;
        const int rain = QueryCell(QStringLiteral("select wx_id from weather where wx_name = 'Rain'")).toInt();
        QVERIFY(rain > 0);
        const int shoes = InsertGear(QStringLiteral("Pegasus"), QStringLiteral("10"), ScaleId("SCALE_DISTANCE_MI"));
        gblGetGearInfo();
        TEventInfoStructure e = Run(QDate(2024, 5, 8), QStringLiteral("5"), QStringLiteral("00:50:00.00"), "Wet");
        e.evt_wx_id = rain;
        TGearInfoStructure link;
        link.gear_id = shoes;
        e.gear.push_back(link);
        const int id = StoreLogged(e);
        f.w->LoadUserEvents();
        f.chooseEvent(id, fromList);
        QCOMPARE(f.w->details()->Shown(), (TEventKey{EVENT_LOGGED, id}));
        QCOMPARE(f.metric(QStringLiteral("Weather Conditions")), QStringLiteral("Rain"));
        QCOMPARE(f.shownGear(), QStringLiteral("Pegasus"));

        TdbModule &db = f.db.db();
        if (gear)
            QVERIFY(f.renameGear(shoes, QStringLiteral("Pegasus 40")));
        else
            QVERIFY(db.Reference().UpdateWxCondition(rain, QStringLiteral("Steady Rain")));

        QCOMPARE(f.metric(QStringLiteral("Weather Conditions")), gear ? QStringLiteral("Rain") : QStringLiteral("Steady Rain"));
        QCOMPARE(f.shownGear(), gear ? QStringLiteral("Pegasus 40") : QStringLiteral("Pegasus"));
        QCOMPARE(f.w->details()->Shown(), (TEventKey{EVENT_LOGGED, id}));
        QCOMPARE(f.form()->lblEventType->text(), QStringLiteral("Long Run"));
        QCOMPARE(f.ui.messages.size(), size_t(0));
    }

    // A gear item renamed while another event is shown, or while the Gear
    // node's list is shown: an event whose details were read before names the
    // gear anew when it is chosen again, in the tree or from its week's list.
    void renamedGearInEventsShownBefore_data()
    {
        QTest::addColumn<bool>("gearNodeCurrent");
        QTest::addColumn<bool>("fromList");
        QTest::newRow("other event shown, chosen again in the tree") << false << false;
        QTest::newRow("other event shown, chosen again from its week's list") << false << true;
        QTest::newRow("Gear node shown, chosen again in the tree") << true << false;
        QTest::newRow("Gear node shown, chosen again from its week's list") << true << true;
    }
    void renamedGearInEventsShownBefore()
    {
        QFETCH(bool, gearNodeCurrent);
        QFETCH(bool, fromList);
        TFollowFixture f;
        const int shoes = InsertGear(QStringLiteral("Trainers"), QStringLiteral("10"), ScaleId("SCALE_DISTANCE_MI"));
        gblGetGearInfo();
        TGearInfoStructure link;
        link.gear_id = shoes;
        TEventInfoStructure first = Run(QDate(2024, 5, 7), QStringLiteral("5"), QStringLiteral("00:50:00.00"), "First");
        first.gear.push_back(link);
        TEventInfoStructure second = Run(QDate(2024, 5, 8), QStringLiteral("6"), QStringLiteral("01:00:00.00"), "Second");
        second.gear.push_back(link);
        const int firstId = StoreLogged(first);
        const int secondId = StoreLogged(second);
        f.w->LoadUserEvents();
        // Both events' details are read once, with the gear's old name.
        for (const int id : {firstId, secondId}) {
            f.chooseEvent(id, fromList);
            QCOMPARE(f.w->details()->Shown(), (TEventKey{EVENT_LOGGED, id}));
            QCOMPARE(f.shownGear(), QStringLiteral("Trainers"));
        }
        if (gearNodeCurrent)
            f.tree()->setCurrentItem(f.w->Tree().gblGearNode);

        QVERIFY(f.renameGear(shoes, QStringLiteral("Daily Trainers")));
        if (gearNodeCurrent) {
            QCOMPARE(f.form()->lsvGearSummary->topLevelItemCount(), 1);
            QCOMPARE(f.form()->lsvGearSummary->topLevelItem(0)->text(1), QStringLiteral("Daily Trainers"));
        }

        for (const int id : {firstId, secondId}) {
            f.chooseEvent(id, fromList);
            QCOMPARE(f.w->details()->Shown(), (TEventKey{EVENT_LOGGED, id}));
            QCOMPARE(f.shownGear(), QStringLiteral("Daily Trainers"));
        }
        QCOMPARE(f.ui.messages.size(), size_t(0));
    }

    // An entry added to a group shows once, an entry deleted goes, and the
    // other entries keep their nodes.
    void groupEntriesComeAndGo_data()
    {
        QTest::addColumn<bool>("course");
        QTest::newRow("courses") << true;
        QTest::newRow("event types") << false;
    }
    void groupEntriesComeAndGo()
    {
        QFETCH(bool, course);
        TFollowFixture f;
        f.w->LoadUserEvents();
        TdbModule &db = f.db.db();
        QTreeWidgetItem *group = course ? f.w->Tree().gblByCourseNode : f.w->Tree().gblByEventTypeNode;
        const QStringList before = Captions(group);
        const QString kept = before.first();
        QTreeWidgetItem *keptNode = Child(*f.w, group, kept);
        f.tree()->setCurrentItem(keptNode);

        if (course)
            db.Reference().SaveNewCourse(QStringLiteral("Quarry Loop"), QString(), QStringLiteral("4"),
                                         ScaleId("SCALE_DISTANCE_MI"), QStringLiteral("05/01/2024"), QString());
        else
            db.Reference().SaveNewEventType(QStringLiteral("Quarry Repeats"), QString(), EVENT_CLASS_RUN);
        const QString added = course ? QStringLiteral("Quarry Loop") : QStringLiteral("Quarry Repeats");
        QCOMPARE(Captions(group), before + QStringList{added});

        const int id = course ? GetCourseID(added) : GetEventTypeID(added);
        QVERIFY(id > 0);
        QVERIFY(course ? db.Reference().DeleteCourse(id) : db.Reference().DeleteEventType(id));
        QCOMPARE(Captions(group), before);
        QCOMPARE(f.tree()->currentItem(), keptNode);
        QCOMPARE(keptNode->text(0), kept);
        QCOMPARE(f.ui.messages.size(), size_t(0));
    }

    // An event stored and changed again in one group of writes shows once,
    // as it is at the end of the group.
    void anEventWrittenTwiceInAGroupShowsOnce()
    {
        TFollowFixture f;
        StoreLogged(Run(QDate(2024, 5, 6), QStringLiteral("3"), QStringLiteral("00:30:00.00"), "Mon"));
        f.w->LoadUserEvents();
        QTreeWidgetItem *week = f.historyWeek();
        f.tree()->setCurrentItem(week);
        int id = 0;
        f.db.db().Transaction([&] {
            id = StoreLogged(Run(QDate(2024, 5, 9), QStringLiteral("4"), QStringLiteral("00:40:00.00"), "Draft"));
            f.db.db().UpdateEventTitle(id, QStringLiteral("Thursday tempo"));
        });
        QCOMPARE(Captions(week), (QStringList{"Thursday tempo", "Mon"}));
        QCOMPARE(f.w->List().RowCount(), 2);
        // The node holds the event whole: chosen, it shows its figures.
        QTreeWidgetItem *node = f.w->Tree().MadeEventNode(TEventKey{EVENT_LOGGED, id});
        QVERIFY(node);
        QCOMPARE(EventOf(node)->evt_title, QStringLiteral("Thursday tempo"));
        f.tree()->setCurrentItem(node);
        QCOMPARE(f.totals(), (QStringList{"4 Mile(s)", "00:40:00.00", "300"}));
        QCOMPARE(f.ui.messages.size(), size_t(0));
    }

    // The shown event deleted in the store: nothing of it stays in the
    // panes, whether it was chosen in the tree or from its week's list; a
    // week that still lists an event shows that one.
    void deletedShownEventLeavesThePanes_data()
    {
        QTest::addColumn<bool>("fromList");
        QTest::addColumn<bool>("alone");
        QTest::newRow("the user's only event, chosen in the tree") << false << true;
        QTest::newRow("the user's only event, chosen from its week's list") << true << true;
        QTest::newRow("with another, chosen from its week's list") << true << false;
    }
    void deletedShownEventLeavesThePanes()
    {
        QFETCH(bool, fromList);
        QFETCH(bool, alone);
        TFollowFixture f;
        const int kept = alone ? 0 : StoreLogged(Run(QDate(2024, 5, 6), QStringLiteral("3"), QStringLiteral("00:30:00.00"), "Mon"));
        const int gone = StoreLogged(Run(QDate(2024, 5, 8), QStringLiteral("5"), QStringLiteral("00:50:00.00"), "Wed"));
        f.w->LoadUserEvents();
        if (fromList) {
            f.tree()->setCurrentItem(f.historyWeek());
            f.selectRows({gone});
        } else {
            f.tree()->setCurrentItem(f.w->Tree().FindEventNode(TEventKey{EVENT_LOGGED, gone}));
        }
        QCOMPARE(f.w->details()->Shown(), (TEventKey{EVENT_LOGGED, gone}));
        QCOMPARE(f.form()->lblCourse->text(), QStringLiteral("Treadmill"));

        f.db.db().DeleteEvent(gone, QStringLiteral("5"), ScaleId("SCALE_DISTANCE_MI"));

        QVERIFY(!f.w->Tree().MadeEventNode(TEventKey{EVENT_LOGGED, gone}));
        if (alone) {
            QVERIFY(!f.w->details()->Shown().isValid());
            for (QLabel *label : {f.form()->lblEventDate, f.form()->lblEventStartTime, f.form()->lblEventType,
                                  f.form()->lblCourse})
                QVERIFY2(label->text().isEmpty(), qPrintable(label->objectName() + ": " + label->text()));
            QCOMPARE(f.form()->lsvLapData->topLevelItemCount(), 0);
            QVERIFY(f.metric(QStringLiteral("Weather Conditions")).isEmpty());
        } else {
            QCOMPARE(f.tree()->currentItem(), f.historyWeek());
            QCOMPARE(f.listedIds(), QList<int>{kept});
            QCOMPARE(f.w->details()->Shown(), (TEventKey{EVENT_LOGGED, kept}));
        }
        QCOMPARE(f.ui.messages.size(), size_t(0));
    }

    // Current Week lists the week's logged events with their totals and then
    // its planned ones, which the totals leave out: a planned event deleted
    // from the list leaves the totals as they were, a logged one takes its
    // figures off.
    void deletingFromCurrentWeekKeepsTheLoggedTotals_data()
    {
        QTest::addColumn<bool>("planned");
        QTest::addColumn<QStringList>("totals");
        QTest::newRow("a planned event") << true << QStringList{"8 Mile(s)", "01:20:00.00", "600"};
        QTest::newRow("a logged event") << false << QStringList{"3 Mile(s)", "00:30:00.00", "300"};
    }
    void deletingFromCurrentWeekKeepsTheLoggedTotals()
    {
        QFETCH(bool, planned);
        QFETCH(QStringList, totals);
        TFollowFixture f;
        f.w->TodayClock = [] { return QDate(2024, 5, 9); };
        const int monday = StoreLogged(Run(QDate(2024, 5, 6), QStringLiteral("3"), QStringLiteral("00:30:00.00"), "Mon"));
        const int wednesday = StoreLogged(Run(QDate(2024, 5, 8), QStringLiteral("5"), QStringLiteral("00:50:00.00"), "Wed"));
        // Planned with figures of its own, which the totals must never see.
        const int friday = StorePlanned(Run(QDate(2024, 5, 10), QStringLiteral("6"), QStringLiteral("01:00:00.00"), "Fri"));
        f.w->LoadUserEvents();
        f.tree()->setCurrentItem(f.w->Tree().gblCurrentWeekNode);
        QCOMPARE(f.listedIds(), (QList<int>{monday, wednesday, friday}));
        QCOMPARE(f.totals(), (QStringList{"8 Mile(s)", "01:20:00.00", "600"}));

        const int gone = planned ? friday : wednesday;
        f.selectRows({gone});
        QCOMPARE(f.w->details()->Shown(), (TEventKey{planned ? EVENT_PLANNED : EVENT_LOGGED, gone}));
        f.ui.answers.push_back(TUiService::Yes);
        f.w->actDeleteExecute();

        QCOMPARE(QueryCount(f.db.db(), QStringLiteral("select count(*) from event where evt_id = ?"), {gone}), 0);
        QCOMPARE(f.tree()->currentItem(), f.w->Tree().gblCurrentWeekNode);
        QCOMPARE(f.w->List().RowCount(), 2);
        QVERIFY(!f.listedIds().contains(gone));
        QCOMPARE(f.totals(), totals);
        // The question asked, and nothing else said.
        QCOMPARE(f.ui.messages.size(), size_t(1));
    }

    // A week shows its events in its own order, the order it shows when it
    // is opened fresh (newest day first, the most recently stored first on
    // the same day), whether events were stored into it or moved into it by
    // the change notice while it was open, before it was opened, or before
    // its branch was; stored one by one or in one group of writes.
    void weeksKeepTheirOwnOrder_data()
    {
        QTest::addColumn<QString>("opened");   // "week", "branch" or "nothing" opened before the writes
        QTest::addColumn<bool>("group");       // the writes in one group
        QTest::addColumn<bool>("planned");
        for (const bool planned : {false, true})
            for (const char *opened : {"week", "branch", "nothing"})
                for (const bool group : {false, true}) {
                    if (planned && !group)
                        continue;
                    QTest::addRow("%s, %s opened, %s", planned ? "planned" : "logged", opened,
                                  group ? "one group of writes" : "one write at a time")
                        << QString::fromLatin1(opened) << group << planned;
                }
    }
    void weeksKeepTheirOwnOrder()
    {
        QFETCH(QString, opened);
        QFETCH(bool, group);
        QFETCH(bool, planned);
        TFollowFixture f;
        auto store = [&](int day, int month, const char *title) {
            const TEventInfoStructure e =
                Run(QDate(2024, month, day), QStringLiteral("3"), QStringLiteral("00:30:00.00"), QString::fromLatin1(title));
            return planned ? StorePlanned(e) : StoreLogged(e);
        };
        store(6, 5, "Mon");
        store(8, 5, "Wed");
        store(10, 5, "Fri");
        // Two events of other weeks that move into this one.
        const int early = store(2, 4, "Early");
        const int late = store(21, 5, "Late");
        f.w->LoadUserEvents();
        TEventTreeController &t = f.w->Tree();
        QTreeWidgetItem *branch = t.BranchOf(planned ? EVENT_PLANNED : EVENT_LOGGED);
        // Looked up without opening the branch.
        auto week = [&]() -> QTreeWidgetItem * {
            for (int i = 0; i < branch->childCount(); ++i)
                if (branch->child(i)->text(0) == kWeek)
                    return branch->child(i);
            return nullptr;
        };
        // Opened as the user opens them.
        auto open = [&](QTreeWidgetItem *node) {
            node->setExpanded(true);
            t.EnsureChildrenLoaded(node);
        };
        // The two that move were shown: the notice moves their nodes.
        const int status = planned ? EVENT_PLANNED : EVENT_LOGGED;
        QVERIFY(t.FindEventNode(TEventKey{status, early}));
        QVERIFY(t.FindEventNode(TEventKey{status, late}));
        if (opened != QLatin1String("nothing"))
            open(branch);
        if (opened == QLatin1String("week"))
            open(week());

        auto writes = [&] {
            store(9, 5, "Thu");
            store(5, 5, "Sun");
            store(11, 5, "Sat");
            store(8, 5, "Wed again");
            TEventChanges toMonday;
            toMonday.date = QDate(2024, 5, 6);
            f.db.db().UpdateEvent(late, toMonday);
            TEventChanges toWednesday;
            toWednesday.date = QDate(2024, 5, 8);
            toWednesday.title = QStringLiteral("Early, now Wed");
            f.db.db().UpdateEvent(early, toWednesday);
        };
        if (group)
            f.db.db().Transaction(writes);
        else
            writes();
        open(branch);
        QTreeWidgetItem *shown = week();
        QVERIFY(shown);
        open(shown);
        const QStringList order = Captions(shown);

        // The week opened fresh.
        f.w->LoadUserEvents();
        QTreeWidgetItem *fresh = Child(*f.w, t.BranchOf(planned ? EVENT_PLANNED : EVENT_LOGGED), kWeek);
        QVERIFY(fresh);
        open(fresh);
        const QStringList expected{"Sat", "Fri", "Thu", "Wed again", "Early, now Wed", "Wed", "Late", "Mon", "Sun"};
        QCOMPARE(Captions(fresh), expected);
        QCOMPARE(order, expected);
        QCOMPARE(f.ui.messages.size(), size_t(0));
    }

    // The current user renamed in the store: the status bar names the user
    // as the store has it now.
    void renamedUserInTheStatusBar()
    {
        TFollowFixture f;
        f.w->LoadUserEvents();
        QVERIFY(f.db.db().Reference().UpdateUserName(QStringLiteral("Patricia"), frmMainState().CurrentUser));
        QCOMPARE(f.w->statusPanel(0)->text(), QStringLiteral(" Current User: Patricia"));
    }

    // A planned event shown from its week's list, the week the tree's
    // current node, is logged (with its laps) in the store: the panes show it
    // as the logged event it is now, and the week lists what it still holds.
    void plannedEventLoggedWhileShownFromItsWeek_data()
    {
        QTest::addColumn<bool>("alone");
        QTest::newRow("with another planned event in the week") << false;
        QTest::newRow("alone in its week") << true;
    }
    void plannedEventLoggedWhileShownFromItsWeek()
    {
        QFETCH(bool, alone);
        TFollowFixture f;
        const int planned = StorePlanned(Run(QDate(2024, 5, 8), QStringLiteral("5"), QStringLiteral("00:50:00.00"), "Tempo"));
        const int other = alone ? 0
                                : StorePlanned(Run(QDate(2024, 5, 10), QStringLiteral("3"),
                                                   QStringLiteral("00:30:00.00"), "Easy"));
        StoreLogged(Run(QDate(2024, 4, 2), QStringLiteral("4"), QStringLiteral("00:40:00.00"), "Older"));
        f.w->LoadUserEvents();
        QTreeWidgetItem *week = Child(*f.w, f.w->Tree().gblPlannedEventsNode, kWeek);
        QVERIFY(week);
        f.tree()->setCurrentItem(week);
        f.selectRows({planned});
        QCOMPARE(f.w->details()->Shown(), (TEventKey{EVENT_PLANNED, planned}));
        QCOMPARE(f.form()->lsvLapData->topLevelItemCount(), 0);

        TEventChanges log;
        log.status = EVENT_LOGGED;
        log.elapsed = QStringLiteral("00:48:30.00");
        TEventLapStructure lap;
        lap.el_lap_id = 1;
        lap.el_et_id = GetEventTypeID(QStringLiteral("Long Run"));
        lap.el_time = QStringLiteral("00:48:30.00");
        lap.el_distance = QStringLiteral("5");
        lap.el_scale_id = ScaleId("SCALE_DISTANCE_MI");
        log.laps = std::vector<TEventLapStructure>{lap};
        f.db.db().UpdateEvent(planned, log);
        QVERIFY(!f.w->Tree().MadeEventNode(TEventKey{EVENT_PLANNED, planned}));
        QTreeWidgetItem *logged = f.w->Tree().FindEventNode(TEventKey{EVENT_LOGGED, planned});
        QVERIFY(logged);
        QCOMPARE(logged->parent()->text(0), kWeek);
        QCOMPARE(logged->parent()->parent(), f.w->Tree().gblEventHistoryNode);
        if (alone) {
            // The week went with its last event: the branch is selected and
            // lists nothing; the panes show the event as it is now, logged
            // with its laps.
            QCOMPARE(f.tree()->currentItem(), f.w->Tree().gblPlannedEventsNode);
            QCOMPARE(f.w->List().RowCount(), 0);
            QCOMPARE(f.w->details()->Shown(), (TEventKey{EVENT_LOGGED, planned}));
            QCOMPARE(f.form()->lblEventType->text(), QStringLiteral("Long Run"));
            QCOMPARE(f.form()->lsvLapData->topLevelItemCount(), 1);
            QCOMPARE(f.form()->lsvLapData->topLevelItem(0)->text(1), QStringLiteral("00:48:30.00"));
        } else {
            // The week lists what it still holds, its first row chosen, and
            // the panes show that row's event.
            QCOMPARE(f.tree()->currentItem(), week);
            QCOMPARE(f.listedIds(), QList<int>{other});
            QCOMPARE(f.selectedIds(), QList<int>{other});
            QCOMPARE(f.w->details()->Shown(), (TEventKey{EVENT_PLANNED, other}));
            QCOMPARE(f.form()->lsvLapData->topLevelItemCount(), 0);
        }
        QCOMPARE(f.ui.messages.size(), size_t(0));
    }
};

QTEST_MAIN(TestFollowStore)
#include "test_followstore.moc"
