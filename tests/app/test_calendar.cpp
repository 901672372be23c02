// The main window's month calendar: the bold days follow the current user's
// events (both statuses, through the class filter) and the commands that
// change them; a double click on a day selects that day's first event;
// paging months takes the day along.

#include "AppState.h"
#include "CalendarController.h"
#include "DataModule.h"
#include "EventTree.h"
#include "MainWindow.h"
#include "ClassFilterController.h"
#include "EventTreeController.h"
#include "MonthCalendarEx.h"
#include "StoreChanges.h"
#include "TestSupport.h"
#include "ui_MainWindow.h"

#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {
TEventInfoStructure Run(const QDate &date, const QString &type = QStringLiteral("Long Run"))
{
    return LoggedEvent(date, type, QStringLiteral("Treadmill"), QStringLiteral("5"), QStringLiteral("00:40:00.00"),
                       400);
}
} // namespace

class TestCalendar : public QObject {
    Q_OBJECT
private slots:
    // The week start (1 = Sunday ... 7 = Saturday) sets the calendar's first
    // day; a value outside that range leaves it as it was.
    void weekStartOutOfRangeLeavesTheCalendar()
    {
        TWindowFixture f;
        auto *calendar = f.w->findChild<QCalendarWidget *>(QStringLiteral("moCal"));
        QVERIFY(calendar);
        const std::pair<int, Qt::DayOfWeek> steps[] = {{1, Qt::Sunday}, {2, Qt::Monday}, {0, Qt::Monday},
                                                       {9, Qt::Monday}, {7, Qt::Saturday}, {-5, Qt::Saturday}};
        for (const auto &[start, first] : steps) {
            f.w->calendar()->SetWeekStart(start);
            QCOMPARE(calendar->firstDayOfWeek(), first);
        }
    }

    void boldDaysFollowTheStore()
    {
        TWindowFixture f;
        StoreLogged(Run(QDate(2006, 12, 31)));   // shown beside January 2007
        StoreLogged(Run(QDate(2007, 1, 1)));
        StoreLogged(Run(QDate(2007, 1, 1)));     // two on one day: one mark
        StorePlanned(Run(QDate(2007, 1, 20)));
        StoreLogged(Run(QDate(2007, 12, 31)));   // a year later: not on the January page
        StoreLogged(Run(QDate(2007, 1, 9), QStringLiteral("Ride")));
        f.w->LoadUserEvents();
        TMonthCalendarEx *cal = f.form()->moCal;
        cal->setFirstDayOfWeek(Qt::Sunday);
        cal->SetDate(QDate(2007, 1, 15));
        QCOMPARE(f.w->calendar()->CalendarYear(), 2007);
        cal->RefreshBoldDays();
        QCOMPARE(cal->BoldDays(), (QSet<QDate>{QDate(2006, 12, 31), QDate(2007, 1, 1), QDate(2007, 1, 9),
                                               QDate(2007, 1, 20)}));

        // The Bike filter marks the ride only.
        f.w->ClassFilter().mnuFilterBikeClick();
        QCOMPARE(cal->BoldDays(), (QSet<QDate>{QDate(2007, 1, 9)}));
        f.w->ClassFilter().mnuFilterAllClick();

        // Another user's events mark nothing.
        f.db.addUser(QStringLiteral("Sam"));
        f.w->LoadUserEvents();
        QVERIFY(cal->BoldDays().isEmpty());
    }

    void deletingAnEventClearsItsDay()
    {
        TWindowFixture f;
        StoreLogged(Run(QDate(2007, 3, 5)));
        StoreLogged(Run(QDate(2007, 3, 7)));
        f.w->LoadUserEvents();
        TMonthCalendarEx *cal = f.form()->moCal;
        cal->SetDate(QDate(2007, 3, 1));
        QVERIFY(cal->BoldDays().contains(QDate(2007, 3, 5)));

        QTreeWidgetItem *node = f.w->calendar()->FirstEventNodeOn(QDate(2007, 3, 5));
        QVERIFY(node);
        // Finding the day's node read no whole record of the node it passed.
        QTreeWidgetItem *passed = node->parent()->child(0);
        QVERIFY(passed != node);
        QVERIFY(AsNode(passed)->recordPartial());
        f.tree()->setCurrentItem(node);
        f.ui.answers = {TUiService::Yes};
        f.w->actDeleteExecute();
        QCOMPARE(cal->BoldDays(), (QSet<QDate>{QDate(2007, 3, 7)}));
    }

    // The marks follow whatever is committed to the window's store, commands
    // or not: once per notice, never for a rolled-back group or another store.
    void marksFollowTheStoresNotice()
    {
        TWindowFixture f;
        StoreLogged(Run(QDate(2007, 3, 7)));
        f.w->LoadUserEvents();
        TMonthCalendarEx *cal = f.form()->moCal;
        cal->SetDate(QDate(2007, 3, 1));
        QCOMPARE(cal->BoldDays(), (QSet<QDate>{QDate(2007, 3, 7)}));
        int asked = 0;
        cal->SetBoldDaysProvider([&](const QDate &first, const QDate &last) {
            ++asked;
            return f.w->calendar()->moCalGetMonthInfo(first, last);
        });
        asked = 0;

        // Stored straight through the store, not through a command.
        StoreLogged(Run(QDate(2007, 3, 5)));
        QCOMPARE(cal->BoldDays(), (QSet<QDate>{QDate(2007, 3, 5), QDate(2007, 3, 7)}));
        QCOMPARE(asked, 1);

        // Three events in one group: one refresh.
        TdbModule &db = f.db.db();
        db.Transaction([&] {
            for (int day : {12, 13, 14}) {
                TEventInfoStructure e = Run(QDate(2007, 3, day));
                db.SaveNewEvent(e);
            }
        });
        QCOMPARE(asked, 2);
        QCOMPARE(cal->BoldDays().size(), 5);

        // A rolled-back group asks nothing.
        try {
            db.Transaction([&] {
                TEventInfoStructure e = Run(QDate(2007, 3, 20));
                db.SaveNewEvent(e);
                throw std::runtime_error("undone");
            });
        } catch (const std::runtime_error &) {
        }
        QCOMPARE(asked, 2);

        // Another store's notice is not the window's.
        TdbModule other;
        TStoreChangeSet stored;
        stored.events.push_back({1, QDate(2007, 3, 21), TEventChangeKind::Stored});
        emit TStoreChanges::Instance().Changed(&other, stored);
        QCOMPARE(asked, 2);
        emit TStoreChanges::Instance().Changed(&db, stored);
        QCOMPARE(asked, 3);
    }

    // Without a window: the controller marks the days of the user and class
    // filter its sources give, not those of the program's shared state.
    void controllerAsksItsSources()
    {
        TTestDatabase db;
        const int pat = db.addUser(QStringLiteral("Pat"));
        StoreLogged(Run(QDate(2007, 3, 5)));
        StoreLogged(Run(QDate(2007, 3, 9), QStringLiteral("Ride")));
        const int sam = db.addUser(QStringLiteral("Sam"));   // now the shared state's user
        StoreLogged(Run(QDate(2007, 3, 21)));

        TMonthCalendarEx calendar;
        int user = pat;
        int filter = 0;
        TCalendarSources sources;
        sources.store = [&db] { return &db.db(); };
        sources.user = [&user] { return user; };
        sources.classFilter = [&filter] { return filter; };
        TCalendarController controller(&calendar, sources, nullptr);
        calendar.SetDate(QDate(2007, 3, 1));
        QCOMPARE(controller.CalendarYear(), 2007);

        const struct {
            int user;
            int filter;
            QSet<QDate> days;
        } cases[] = {
            {pat, 0, {QDate(2007, 3, 5), QDate(2007, 3, 9)}},
            {pat, 2, {QDate(2007, 3, 9)}},   // Bike
            {sam, 0, {QDate(2007, 3, 21)}},
            {-1, 0, {}},                     // no user: nothing to mark
        };
        for (const auto &c : cases) {
            user = c.user;
            filter = c.filter;
            controller.RefreshMarks();
            QCOMPARE(calendar.BoldDays(), c.days);
        }
    }

    void doubleClickSelectsTheDaysFirstEvent()
    {
        TWindowFixture f;
        const int logged = StoreLogged(Run(QDate(2007, 3, 5)));
        const int planned = StorePlanned(Run(QDate(2007, 3, 5)));
        f.w->LoadUserEvents();
        TMonthCalendarEx *cal = f.form()->moCal;

        // A day without events leaves the selection alone.
        f.tree()->setCurrentItem(f.w->Tree().gblGearNode);
        cal->SetDate(QDate(2007, 3, 6));
        f.w->calendar()->moCalDblClick();
        QCOMPARE(f.tree()->currentItem(), f.w->Tree().gblGearNode);

        // "Planned Events" comes first in the tree.
        cal->SetDate(QDate(2007, 3, 5));
        f.w->calendar()->moCalDblClick();
        const TEventInfoStructure *selected = EventOf(f.tree()->currentItem());
        QVERIFY(selected);
        QCOMPARE(selected->evt_id, planned);
        QVERIFY(logged != planned);
    }

    // Paging back with the calendar's arrow takes the day along: its year is
    // the one the bold days are asked for, and a double click picks the event
    // of the day now shown.
    void pagingByTheArrowsMovesTheDay()
    {
        TWindowFixture f;
        StoreLogged(Run(QDate(2006, 12, 15)));
        f.w->LoadUserEvents();
        TMonthCalendarEx *cal = f.form()->moCal;
        cal->SetDate(QDate(2007, 1, 15));
        f.w->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
        f.tree()->setCurrentItem(f.w->Tree().gblGearNode);

        QTest::mouseClick(Control<QToolButton>(cal, "qt_calendar_prevmonth"), Qt::LeftButton);
        QCOMPARE(cal->monthShown(), 12);
        QCOMPARE(cal->Date(), QDate(2006, 12, 15));
        QCOMPARE(f.w->calendar()->CalendarYear(), 2006);
        QVERIFY(cal->BoldDays().contains(QDate(2006, 12, 15)));
        f.w->calendar()->moCalDblClick();
        const TEventInfoStructure *selected = EventOf(f.tree()->currentItem());
        QVERIFY(selected);
        QCOMPARE(selected->evt_date, QDate(2006, 12, 15));
    }
};

QTEST_MAIN(TestCalendar)
#include "test_calendar.moc"
