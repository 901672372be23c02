// The month calendar control: a whole-day date with one change per new day,
// paging that takes the day along, and bold days for every day the page
// shows, each with its own year.

#include "MonthCalendarEx.h"

#include <QAbstractItemModel>
#include <QSignalSpy>
#include <QTableView>
#include <QTextCharFormat>
#include <QToolButton>
#include <QtTest>

namespace {
bool IsBold(const TMonthCalendarEx &c, const QDate &d) { return c.dateTextFormat(d).fontWeight() == QFont::Bold; }
} // namespace

class TestMonthCalendar : public QObject {
    Q_OBJECT
private slots:
    void changeFiresOncePerNewDay()
    {
        TMonthCalendarEx c;
        c.SetDate(QDate(2006, 1, 1));
        QSignalSpy spy(&c, &TMonthCalendarEx::OnChange);
        c.SetDate(QDate(2006, 3, 10));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(c.Date(), QDate(2006, 3, 10));
        c.SetDate(QDate(2006, 3, 10));
        QCOMPARE(spy.count(), 1);
        // A pick in the widget itself (as a click does) is one change.
        c.setSelectedDate(QDate(2006, 3, 11));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(c.Date(), QDate(2006, 3, 11));
    }

    // The arrows of the navigation bar page months and take the day along:
    // the same day of the month shown, its last day when it is shorter; each
    // page is one change.
    void pagingMovesTheDay_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<int>("pages");   // below 0: back
        QTest::addColumn<QDate>("expected");
        QTest::newRow("back to January") << QDate(2006, 12, 15) << -11 << QDate(2006, 1, 15);
        QTest::newRow("forward over the year") << QDate(2006, 12, 15) << 1 << QDate(2007, 1, 15);
        QTest::newRow("into a shorter month") << QDate(2007, 3, 31) << -1 << QDate(2007, 2, 28);
        QTest::newRow("into a leap February") << QDate(2008, 1, 31) << 1 << QDate(2008, 2, 29);
        QTest::newRow("the shortened day stays") << QDate(2007, 1, 31) << 2 << QDate(2007, 3, 28);
    }
    void pagingMovesTheDay()
    {
        QFETCH(QDate, start);
        QFETCH(int, pages);
        QFETCH(QDate, expected);
        TMonthCalendarEx c;
        c.SetDate(start);
        c.show();
        QVERIFY(QTest::qWaitForWindowExposed(&c));
        auto *arrow = c.findChild<QToolButton *>(pages < 0 ? QStringLiteral("qt_calendar_prevmonth")
                                                           : QStringLiteral("qt_calendar_nextmonth"));
        QVERIFY(arrow);
        QSignalSpy spy(&c, &TMonthCalendarEx::OnChange);
        for (int i = 0; i < qAbs(pages); ++i)
            QTest::mouseClick(arrow, Qt::LeftButton);
        QCOMPARE(c.yearShown(), expected.year());
        QCOMPARE(c.monthShown(), expected.month());
        QCOMPARE(c.Date(), expected);
        QCOMPARE(c.selectedDate(), expected);
        QCOMPARE(spy.count(), qAbs(pages));
        // Showing a day's own month moves nothing more.
        c.SetDate(expected.addDays(-1));
        QCOMPARE(c.Date(), expected.addDays(-1));
    }

    // The page range must match the days the widget really draws.
    void shownDaysMatchTheWidget_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("firstDay");
        QTest::newRow("Jan 2007, Sunday weeks") << 2007 << 1 << int(Qt::Sunday);
        QTest::newRow("Jan 2007, Monday weeks (1st on Monday)") << 2007 << 1 << int(Qt::Monday);
        QTest::newRow("Apr 2006, Saturday weeks (1st on Saturday)") << 2006 << 4 << int(Qt::Saturday);
        QTest::newRow("Feb 2015, Sunday weeks (1st on Sunday)") << 2015 << 2 << int(Qt::Sunday);
    }
    void shownDaysMatchTheWidget()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, firstDay);
        TMonthCalendarEx c;
        c.setFirstDayOfWeek(Qt::DayOfWeek(firstDay));
        c.setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        c.setCurrentPage(year, month);
        auto *view = c.findChild<QTableView *>();
        QVERIFY(view);
        const QAbstractItemModel *model = view->model();
        // Row 0 holds the day names; the six weeks follow.
        QCOMPARE(model->rowCount(), 7);
        const QDate first = c.FirstShownDay();
        QCOMPARE(model->index(1, 0).data().toInt(), first.day());
        QCOMPARE(model->index(6, 6).data().toInt(), c.LastShownDay().day());
        QCOMPARE(first.daysTo(c.LastShownDay()), 41);
        QVERIFY(first < QDate(year, month, 1));
    }

    void boldDaysOfTheShownPageWithTheirOwnYears()
    {
        // Events around January 2007; the December 2007 event must not mark
        // the December 2006 days that the January page shows.
        QSet<QDate> events{QDate(2006, 12, 31), QDate(2007, 1, 1), QDate(2007, 1, 31), QDate(2007, 2, 3),
                           QDate(2007, 12, 31), QDate(2006, 11, 15)};
        QDate askedFirst, askedLast;
        TMonthCalendarEx c;
        c.setFirstDayOfWeek(Qt::Sunday);
        c.SetDate(QDate(2007, 1, 15));
        c.SetBoldDaysProvider([&](const QDate &first, const QDate &last) {
            askedFirst = first;
            askedLast = last;
            QSet<QDate> out;
            for (const QDate &d : std::as_const(events))
                if (d >= first && d <= last)
                    out.insert(d);
            return out;
        });
        QCOMPARE(askedFirst, QDate(2006, 12, 31));
        QCOMPARE(askedLast, QDate(2007, 2, 10));
        QCOMPARE(c.BoldDays(), (QSet<QDate>{QDate(2006, 12, 31), QDate(2007, 1, 1), QDate(2007, 1, 31),
                                            QDate(2007, 2, 3)}));
        QVERIFY(IsBold(c, QDate(2006, 12, 31)));
        QVERIFY(IsBold(c, QDate(2007, 2, 3)));
        QVERIFY(!IsBold(c, QDate(2007, 12, 31)));

        // A deleted event's day loses its mark on the next refresh.
        events.remove(QDate(2007, 1, 31));
        c.RefreshBoldDays();
        QVERIFY(!IsBold(c, QDate(2007, 1, 31)));
        QVERIFY(IsBold(c, QDate(2007, 1, 1)));

        // Turning the page asks again; the old page's marks are cleared.
        c.setCurrentPage(2007, 12);
        QCOMPARE(askedFirst, QDate(2007, 11, 25));
        QVERIFY(IsBold(c, QDate(2007, 12, 31)));
        QVERIFY(!IsBold(c, QDate(2007, 1, 1)));
    }
};

QTEST_MAIN(TestMonthCalendar)
#include "test_monthcalendar.moc"
