// The tools window's two month calendars paged with their arrows: the day
// moves along with the month shown, so the calendar and the report cover the
// period the user sees.

#include "TestSupport.h"

#include "ActivityReport.h"
#include "MonthCalendarEx.h"
#include "Tools.h"
#include "ui_Tools.h"

#include <QToolButton>
#include <QtTest>

namespace {
void Page(TMonthCalendarEx *calendar, int pages)
{
    QToolButton *arrow = Control<QToolButton>(calendar, pages < 0 ? "qt_calendar_prevmonth" : "qt_calendar_nextmonth");
    for (int i = 0; i < qAbs(pages); ++i)
        QTest::mouseClick(arrow, Qt::LeftButton);
}
} // namespace

class TestToolsCalendars : public QObject {
    Q_OBJECT
private slots:
    void init() { TTestProgramFolder::resetProgramState(); }

    void pagedCalendarsReportTheMonthShown()
    {
        TTestDatabase t;
        TRecordingUi ui;
        t.addUser();
        TfrmTools tools;
        tools.Today = QDate(2006, 12, 15);
        Ui::frmTools *f = tools.form();
        QStringList titles;
        tools.ShowDocument = [&titles](TBandReport &report, bool) { titles << report.title; };
        f->moCal->setSelectedDate(QDate(2006, 12, 15));
        f->moCalReport->setSelectedDate(QDate(2006, 12, 15));
        tools.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tools));

        // Reports, Day Forward: back to January with the arrows, then View.
        f->pgcTools->setCurrentWidget(f->tabReports);
        f->radDayForward->setChecked(true);
        Page(f->moCalReport, -11);
        QCOMPARE(f->moCalReport->Date(), QDate(2006, 1, 15));
        f->btnViewReport->click();

        // The calendar page: on to February 2007.
        f->pgcTools->setCurrentWidget(f->tabCalendar);
        Page(f->moCal, 2);
        QCOMPARE(f->moCal->Date(), QDate(2007, 2, 15));
        f->btnViewCalendar->click();

        QCOMPARE(titles.size(), 2);
        QCOMPARE(titles[0], QStringLiteral("Halvora Activity: 01/01/2006 - 12/15/2006 - All Events"));
        QVERIFY2(titles[1].contains(QStringLiteral("February 2007")), qPrintable(titles[1]));
        QCOMPARE(ui.messages.size(), size_t(0));
    }
};

QTEST_MAIN(TestToolsCalendars)
#include "test_toolscalendars.moc"
