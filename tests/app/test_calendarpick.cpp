// A day chosen on the month calendar selects that day's event in the tree,
// on any day of its week, whichever day the user's weeks start on.

#include "AppState.h"
#include "CalendarController.h"
#include "EventTree.h"
#include "EventTreeController.h"
#include "MainWindow.h"
#include "MonthCalendarEx.h"
#include "TestSupport.h"
#include "ui_MainWindow.h"

#include <QTreeWidget>
#include <QtTest>

// Each data row builds a fresh window over three stored events, picks a day on the calendar and
// checks which tree node ends up current.
class TestCalendarPick : public QObject {
    Q_OBJECT
private slots:
    // Qt runs this slot after every data row, so the week start set by one row is undone before
    // the next row starts.
    void cleanup() { TTestProgramFolder::resetProgramState(); }

    void dayChosenSelectsItsEvent_data()
    {
        QTest::addColumn<int>("weekStartsOn");   // 1 = Sunday ... 7 = Saturday
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("title");      // empty: the selection stays
        // 05/05/2024 is a Sunday, so with Sunday weeks it opens the week 05/05 to 05/11.
        QTest::newRow("Sunday weeks: their first day") << 1 << QDate(2024, 5, 5) << "Sun";
        QTest::newRow("Sunday weeks: their last day") << 1 << QDate(2024, 5, 11) << "Sat";
        // With Monday weeks the same Sunday closes the week 04/29 to 05/05, while 05/06 opens the
        // next one.
        QTest::newRow("Monday weeks: their last day") << 2 << QDate(2024, 5, 5) << "Sun";
        QTest::newRow("Monday weeks: their first day") << 2 << QDate(2024, 5, 6) << "Mon";
        QTest::newRow("Monday weeks: Saturday") << 2 << QDate(2024, 5, 11) << "Sat";
        // 05/07/2024 is a Tuesday with no stored event, so the gear node chosen beforehand must
        // stay current.
        QTest::newRow("a day without events") << 1 << QDate(2024, 5, 7) << "";
    }
    void dayChosenSelectsItsEvent()
    {
        QFETCH(int, weekStartsOn);
        QFETCH(QDate, day);
        QFETCH(QString, title);
        TWindowFixture f;
        frmMainState().WeekStartsOn = weekStartsOn;
        // The three events fall in one week when weeks start on Sunday but in two weeks when they
        // start on Monday.
        for (const auto &[date, name] : {std::pair{QDate(2024, 5, 5), "Sun"}, std::pair{QDate(2024, 5, 6), "Mon"},
                                         std::pair{QDate(2024, 5, 11), "Sat"}}) {
            TEventInfoStructure e = LoggedEvent(date, QStringLiteral("Long Run"), QStringLiteral("Treadmill"),
                                                QStringLiteral("3"), QStringLiteral("00:30:00.00"), 300);
            // The title is set to the day's name so that the chosen node can be matched to its
            // day.
            e.evt_title = QString::fromLatin1(name);
            StoreLogged(e);
        }
        f.w->LoadUserEvents();
        // A known starting node, so the row with no event can show that the selection did not
        // move.
        f.tree()->setCurrentItem(f.w->Tree().gblGearNode);

        f.form()->moCal->SetDate(day);
        // Calls the double-click handler directly, with the day already set on the calendar.
        f.w->calendar()->moCalDblClick();

        if (title.isEmpty()) {
            QCOMPARE(f.tree()->currentItem(), f.w->Tree().gblGearNode);
        } else {
            const TEventInfoStructure *chosen = EventOf(f.tree()->currentItem());
            QVERIFY(chosen);
            QCOMPARE(chosen->evt_title, title);
            // Checking the date as well as the title shows the event of that exact day was chosen,
            // not another one from its week.
            QCOMPARE(chosen->evt_date, day);
        }
        // Picking a day, even one with no event, must not raise any message.
        QCOMPARE(f.ui.messages.size(), size_t(0));
    }
};

QTEST_MAIN(TestCalendarPick)
#include "test_calendarpick.moc"
