// The activity calendars: the month grid for a month starting on each week
// day and for a leap February, the day cells' letters and summaries, the
// class filter, the month totals, every event once in the printed text, and
// each month's totals printed in or under its own grid's last row.

#include "ActivityCalendar.h"
#include "AppState.h"
#include "DataModule.h"
#include "Lookups.h"
#include "ReportTestSupport.h"
#include "TestSupport.h"

#include <QtTest>

namespace {
void LoadCaches()
{
    gblGetEventTypes();
    gblGetCourseInfo();
}

int Mi() { return ScaleId("SCALE_DISTANCE_MI"); }
int User() { return frmMainState().CurrentUser; }

// The cell of a day of the month.
const TCalendarCell &CellOf(const TCalendarMonth &m, int day) { return m.cells[size_t(m.leading + day - 1)]; }
} // namespace

class TestCalendar : public QObject {
    Q_OBJECT
private slots:
    void init() { TTestProgramFolder::resetProgramState(); }

    void grid_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<int>("leading");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("trailing");
        QTest::newRow("Sunday") << QDate(2006, 1, 15) << 0 << 5 << 4;
        QTest::newRow("Monday") << QDate(2006, 5, 1) << 1 << 5 << 3;
        QTest::newRow("Tuesday") << QDate(2006, 8, 31) << 2 << 5 << 2;
        QTest::newRow("Wednesday") << QDate(2006, 11, 2) << 3 << 5 << 2;
        QTest::newRow("Thursday") << QDate(2006, 6, 9) << 4 << 5 << 1;
        QTest::newRow("Friday") << QDate(2006, 9, 30) << 5 << 5 << 0;
        QTest::newRow("Saturday, six rows") << QDate(2006, 7, 4) << 6 << 6 << 5;
        QTest::newRow("leap February") << QDate(2008, 2, 29) << 5 << 5 << 1;
        QTest::newRow("February in four rows") << QDate(2009, 2, 1) << 0 << 4 << 0;
    }

    void grid()
    {
        QFETCH(QDate, month);
        TTestDatabase t;
        t.addUser();
        const TCalendarMonth m = BuildCalendarMonth(t.db(), User(), month, 0, Mi());
        QTEST(m.leading, "leading");
        QTEST(m.rows, "rows");
        QTEST(m.trailing, "trailing");
        const QDate first(month.year(), month.month(), 1);
        // Leading cells are the last days of the month before, then the days
        // of the month, then the next month's first days; outside cells carry
        // no activity.
        for (int n = 0; n < 42; ++n) {
            const TCalendarCell &c = m.cells[size_t(n)];
            QCOMPARE(c.date, first.addDays(n - m.leading));
            QCOMPARE(c.outside, c.date.month() != month.month());
            QVERIFY(c.activity.letters.isEmpty());
        }
        QCOMPARE(CellOf(m, 1).date, first);
        QCOMPARE(CellOf(m, month.daysInMonth()).date.day(), month.daysInMonth());
        QCOMPARE(m.distanceText, QStringLiteral("0 mile"));
        QCOMPARE(m.timeText, QStringLiteral("0:00"));
    }

    // The spacers span the empty cells of the month's first and last rows:
    // the begin spacer from the grid's left, the end spacer up to its right
    // edge on the last cell's row; no empty cell, no width.
    void spacers_data()
    {
        QTest::addColumn<bool>("twoMonths");
        QTest::addColumn<QDate>("month");
        QTest::addColumn<QRectF>("begin");   // left, top, width (height not compared)
        QTest::addColumn<QRectF>("end");
        QTest::newRow("Sunday start") << false << QDate(2006, 1, 1) << QRectF(51, 158, 0, 0)
                                      << QRectF(459, 518, 545, 0);
        QTest::newRow("four rows") << false << QDate(2009, 2, 1) << QRectF(51, 158, 0, 0) << QRectF(51, 428, 0, 0);
        QTest::newRow("six rows") << false << QDate(2006, 7, 1) << QRectF(51, 158, 817, 0)
                                  << QRectF(323, 608, 681, 0);
        QTest::newRow("one empty cell") << false << QDate(2006, 6, 1) << QRectF(51, 158, 545, 0)
                                        << QRectF(867, 518, 137, 0);
        // Second grid of the two-month page: November 2006 under October.
        QTest::newRow("lower grid") << true << QDate(2006, 10, 1) << QRectF(72, 587, 289, 0)
                                    << QRectF(552, 843, 193, 0);
    }

    void spacers()
    {
        QFETCH(bool, twoMonths);
        QFETCH(QDate, month);
        QFETCH(QRectF, begin);
        QFETCH(QRectF, end);
        TTestDatabase t;
        t.addUser();
        const TCalendarMonth first = BuildCalendarMonth(t.db(), User(), month, 0, Mi());
        const TCalendarMonth second = BuildCalendarMonth(t.db(), User(), month.addMonths(1), 0, Mi());
        std::unique_ptr<TCalendarReport> report;
        QString prefix = QStringLiteral("qrSpacer");
        if (twoMonths) {
            report = std::make_unique<TfrmBiMonthly>(first, second);
            prefix += QStringLiteral("Low");
        } else {
            report = std::make_unique<TfrmMonthly>(first);
        }
        for (const auto &[name, want] : {std::pair{QStringLiteral("Begin"), begin}, std::pair{QStringLiteral("End"), end}}) {
            const TReportElement *spacer = report->titleBand.find(prefix + name);
            QVERIFY(spacer);
            QCOMPARE(QRectF(spacer->rect.left(), spacer->rect.top(), spacer->rect.width(), 0), want);
            QCOMPARE(spacer->visible, want.width() > 0);
        }
    }

    void dayCellsAndTotals()
    {
        TTestDatabase t;
        TRecordingUi ui;
        t.addUser();
        LoadCaches();
        // Feb 3: a planned run in the morning and a logged ride later.
        TEventInfoStructure planned = LoggedEvent(QDate(2008, 2, 3), QStringLiteral("Tempo"), QStringLiteral("General"),
                                                  QStringLiteral("4"), QStringLiteral("00:00:00.00"), 0);
        planned.evt_start_time = QTime(6, 0);
        StorePlanned(planned);
        TEventInfoStructure ride = LoggedEvent(QDate(2008, 2, 3), QStringLiteral("Ride"), QStringLiteral("General"),
                                               QStringLiteral("20.5"), QStringLiteral("01:05:00.00"), 500);
        ride.evt_start_time = QTime(17, 0);
        StoreLogged(ride);
        // Feb 29: one logged run in kilometres.
        StoreLogged(LoggedEvent(QDate(2008, 2, 29), QStringLiteral("Long Run"), QStringLiteral("Treadmill"),
                                QStringLiteral("10"), QStringLiteral("00:50:30.00"), 700, "SCALE_DISTANCE_KM"));
        // Feb 10: one planned swim; Mar 1 is outside the month.
        StorePlanned(LoggedEvent(QDate(2008, 2, 10), QStringLiteral("Laps"), QStringLiteral("General"),
                                 QStringLiteral("1"), QStringLiteral("00:00:00.00"), 0));
        StoreLogged(LoggedEvent(QDate(2008, 3, 1), QStringLiteral("Long Run"), QStringLiteral("General"),
                                QStringLiteral("9"), QStringLiteral("01:00:00.00"), 0));

        const TCalendarMonth all = BuildCalendarMonth(t.db(), User(), QDate(2008, 2, 14), 0, Mi());
        QCOMPARE(CellOf(all, 3).activity.letters, QStringLiteral("PB"));
        QCOMPARE(CellOf(all, 3).activity.summary, QStringLiteral("24.5 miles 1:05:00"));
        QCOMPARE(CellOf(all, 29).activity.letters, QStringLiteral("R"));
        QCOMPARE(CellOf(all, 29).activity.summary, QStringLiteral("10 kilometers 50:30 Treadmill Long Run"));
        QCOMPARE(CellOf(all, 10).activity.letters, QStringLiteral("P"));
        QCOMPARE(CellOf(all, 10).activity.summary, QStringLiteral("1 mile General Laps"));
        QVERIFY(CellOf(all, 4).activity.summary.isEmpty());
        QCOMPARE(all.distanceText, QStringLiteral("31.71 miles"));
        QCOMPARE(all.timeText, QStringLiteral("1:55:30"));
        QVERIFY(all.cells[size_t(all.leading + 29)].outside);   // Mar 1 counts nowhere

        const TCalendarMonth runs = BuildCalendarMonth(t.db(), User(), QDate(2008, 2, 14), 1, Mi());
        QCOMPARE(CellOf(runs, 3).activity.letters, QStringLiteral("P"));
        QCOMPARE(CellOf(runs, 3).activity.summary, QStringLiteral("4 miles General Tempo"));
        QVERIFY(CellOf(runs, 10).activity.letters.isEmpty());
        QCOMPARE(runs.distanceText, QStringLiteral("10.21 miles"));
        QCOMPARE(runs.timeText, QStringLiteral("50:30"));
        QCOMPARE(ui.messages.size(), size_t(0));
    }

    // One event a day with its own course: each appears once on the page, and
    // the two-month page shows both months across a year's end.
    void printedCalendars()
    {
        TTestDatabase t;
        TRecordingUi ui;
        t.addUser();
        LoadCaches();
        for (int day = 1; day <= 31; day += 2) {
            const QString course = QStringLiteral("Loop%1").arg(day, 2, 10, QLatin1Char('0'));
            QVERIFY(!t.db()
                         .Reference()
                         .SaveNewCourse(course, QString(), QStringLiteral("0"), Mi(), QStringLiteral("01/01/2006"),
                                        QString())
                         .isEmpty());
        }
        LoadCaches();
        for (int day = 1; day <= 31; day += 2)
            StoreLogged(LoggedEvent(QDate(2006, 12, day), QStringLiteral("Tempo"),
                                    QStringLiteral("Loop%1").arg(day, 2, 10, QLatin1Char('0')), QStringLiteral("3"),
                                    QStringLiteral("00:24:00.00"), 300));
        StoreLogged(LoggedEvent(QDate(2007, 1, 9), QStringLiteral("Ride"), QStringLiteral("Loop01"),
                                QStringLiteral("30"), QStringLiteral("01:30:00.00"), 900));

        QTemporaryDir dir;
        const TCalendarMonth december = BuildCalendarMonth(t.db(), User(), QDate(2006, 12, 5), 0, Mi());
        const QString one = dir.filePath(QStringLiteral("one.pdf"));
        QVERIFY(TfrmMonthly(december).ExportPdf(one));
        const QString text = PdfText(one);
        QCOMPARE(PdfPageCount(text), 1);
        for (int day = 1; day <= 31; day += 2)
            QCOMPARE(text.count(QStringLiteral("Loop%1").arg(day, 2, 10, QLatin1Char('0'))), 1);
        QVERIFY(text.contains(QStringLiteral("December 2006")));
        QVERIFY(text.contains(QStringLiteral("48 miles")));
        QVERIFY(text.contains(QStringLiteral("6:24:00")));

        const TCalendarMonth january = BuildCalendarMonth(t.db(), User(), QDate(2007, 1, 5), 0, Mi());
        const QString two = dir.filePath(QStringLiteral("two.pdf"));
        TfrmBiMonthly report(december, january);
        QCOMPARE(report.titleBand.text(QStringLiteral("qrTitleDateSpan")),
                 QStringLiteral("December 2006 - January 2007"));
        QCOMPARE(report.titleBand.text(QStringLiteral("qrBottomMonth")), QStringLiteral("January 2007"));
        QVERIFY(report.ExportPdf(two));
        const QString both = PdfText(two);
        QCOMPARE(PdfPageCount(both), 1);
        QCOMPARE(both.count(QStringLiteral("Loop03")), 1);
        QCOMPARE(both.count(QStringLiteral("Loop01")), 2);   // Dec 1 and the ride of Jan 9
        QVERIFY(both.contains(QStringLiteral("30 miles")));
        QCOMPARE(ui.messages.size(), size_t(0));
    }

    // The printed page: each month's "Distance:" and "Time:" with its
    // figures stand under that month's own grid (above the next month's
    // grid), and nowhere else. Two or more empty cells on the month's last
    // row take the totals, to the right of the last day; with fewer the
    // totals go to the empty row below it, from the grid's left. The first
    // month holds runs of 3 and 4 miles, the second a ride of 25 miles.
    void totalsUnderTheirGrids_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<QList<int>>("trailing");    // per grid: empty cells on the month's last row
        QTest::addColumn<QList<bool>>("inLastRow");   // per grid: the totals on that row, else below it
        QTest::newRow("one month, two empty cells") << QDate(2008, 1, 1) << QList<int>{2} << QList<bool>{true};
        QTest::newRow("one month, one empty cell") << QDate(2008, 2, 1) << QList<int>{1} << QList<bool>{false};
        QTest::newRow("two months, two empty cells, then none")
            << QDate(2007, 5, 1) << QList<int>{2, 0} << QList<bool>{true, false};
        QTest::newRow("two months, two empty cells, then one")
            << QDate(2008, 1, 1) << QList<int>{2, 1} << QList<bool>{true, false};
        QTest::newRow("two months, none, then four")
            << QDate(2007, 6, 1) << QList<int>{0, 4} << QList<bool>{false, true};
    }

    void totalsUnderTheirGrids()
    {
        QFETCH(QDate, month);
        QFETCH(QList<int>, trailing);
        QFETCH(QList<bool>, inLastRow);
        const bool twoMonths = trailing.size() == 2;
        TTestDatabase t;
        TRecordingUi ui;
        t.addUser();
        LoadCaches();
        const QDate next = month.addMonths(1);
        StoreLogged(LoggedEvent(month.addDays(7), QStringLiteral("Tempo"), QStringLiteral("General"),
                                QStringLiteral("3"), QStringLiteral("00:24:00.00"), 300));
        StoreLogged(LoggedEvent(month.addDays(19), QStringLiteral("Tempo"), QStringLiteral("General"),
                                QStringLiteral("4"), QStringLiteral("00:36:00.00"), 400));
        StoreLogged(LoggedEvent(next.addDays(11), QStringLiteral("Ride"), QStringLiteral("General"),
                                QStringLiteral("25"), QStringLiteral("01:30:00.00"), 900));
        const TCalendarMonth months[] = {BuildCalendarMonth(t.db(), User(), month, 0, Mi()),
                                         BuildCalendarMonth(t.db(), User(), next, 0, Mi())};
        const QString distances[] = {QStringLiteral("7 miles"), QStringLiteral("25 miles")};
        const QString times[] = {QStringLiteral("1:00:00"), QStringLiteral("1:30:00")};

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("calendar.pdf"));
        if (twoMonths) {
            QVERIFY(TfrmBiMonthly(months[0], months[1]).ExportPdf(pdf));
        } else {
            QVERIFY(TfrmMonthly(months[0]).ExportPdf(pdf));
        }
        const std::vector<TPdfWord> words = PdfWords(pdf);
        const auto all = [&](const QString &text) {
            std::vector<const TPdfWord *> found;
            for (const TPdfWord &w : words)
                if (w.text == text)
                    found.push_back(&w);
            return found;
        };
        // Each grid's day headings begin its band; the page's end closes the last.
        const auto sundays = all(QStringLiteral("Sunday"));
        QCOMPARE(sundays.size(), size_t(trailing.size()));
        const double pageEnd = (twoMonths ? 11 : 8.5) * 72;
        const double bandTop[] = {sundays[0]->box.bottom(), twoMonths ? sundays[1]->box.bottom() : pageEnd};
        const double bandEnd[] = {twoMonths ? sundays[1]->box.top() : pageEnd, pageEnd};
        QCOMPARE(all(QStringLiteral("Distance:")).size(), size_t(trailing.size()));
        QCOMPARE(all(QStringLiteral("Time:")).size(), size_t(trailing.size()));

        for (qsizetype k = 0; k < trailing.size(); ++k) {
            const TCalendarMonth &m = months[k];
            const QString which = QStringLiteral("month %1").arg(k + 1);
            QCOMPARE(m.trailing, trailing[k]);
            const auto inBand = [&](const TPdfWord *w) {
                return w->box.top() > bandTop[k] && w->box.bottom() < bandEnd[k];
            };
            const auto onlyInBand = [&](const QString &text) -> const TPdfWord * {
                const TPdfWord *found = nullptr;
                for (const TPdfWord *w : all(text))
                    if (inBand(w)) {
                        if (found)
                            return nullptr;
                        found = w;
                    }
                return found;
            };
            // The last day, and the same week day a row above it: the row's pitch.
            const int days = m.first.daysInMonth();
            const TPdfWord *lastDay = onlyInBand(QString::number(days));
            const TPdfWord *weekBefore = onlyInBand(QString::number(days - 7));
            QVERIFY2(lastDay && weekBefore, qPrintable(which));
            const double pitch = lastDay->box.top() - weekBefore->box.top();
            QVERIFY2(pitch > 0, qPrintable(which));
            const TPdfWord *distance = onlyInBand(QStringLiteral("Distance:"));
            const TPdfWord *time = onlyInBand(QStringLiteral("Time:"));
            QVERIFY2(distance && time, qPrintable(which));
            QCOMPARE(PdfTextRightOf(words, *distance), distances[k]);
            QCOMPARE(PdfTextRightOf(words, *time), times[k]);
            const double rowsDown = (distance->box.top() - lastDay->box.top()) / pitch;
            const QString where = QStringLiteral("%1: the distance %2 rows below the last day, %3 pt right of it")
                                      .arg(which)
                                      .arg(rowsDown, 0, 'f', 2)
                                      .arg(distance->box.left() - lastDay->box.left(), 0, 'f', 1);
            if (inLastRow[k]) {
                QVERIFY2(rowsDown > -0.5 && rowsDown < 0.5, qPrintable(where));
                QVERIFY2(distance->box.left() > lastDay->box.right(), qPrintable(where));
            } else {
                QVERIFY2(rowsDown > 0.5 && rowsDown < 1.5, qPrintable(where));
                QVERIFY2(distance->box.left() < lastDay->box.left(), qPrintable(where));
            }
            // The time under the distance.
            QVERIFY2(time->box.top() > distance->box.bottom() - 1, qPrintable(which));
            QVERIFY2(std::abs(time->box.left() - distance->box.left()) < 1, qPrintable(which));
        }
        QCOMPARE(ui.messages.size(), size_t(0));
    }

    // A day shows and totals the user's own events only, in the order of
    // their start times.
    void daysKeepToTheUser()
    {
        TTestDatabase t;
        TRecordingUi ui;
        const int other = t.addUser(QStringLiteral("Kim"));
        LoadCaches();
        StoreLogged(LoggedEvent(QDate(2008, 2, 3), QStringLiteral("Laps"), QStringLiteral("General"),
                                QStringLiteral("2"), QStringLiteral("00:40:00.00"), 300));
        const int user = t.addUser();
        TEventInfoStructure ride = LoggedEvent(QDate(2008, 2, 3), QStringLiteral("Ride"), QStringLiteral("General"),
                                               QStringLiteral("20"), QStringLiteral("01:00:00.00"), 500);
        ride.evt_start_time = QTime(17, 0);
        StoreLogged(ride);
        TEventInfoStructure run = LoggedEvent(QDate(2008, 2, 3), QStringLiteral("Tempo"), QStringLiteral("General"),
                                              QStringLiteral("4"), QStringLiteral("00:30:00.00"), 300);
        run.evt_start_time = QTime(6, 0);
        StoreLogged(run);

        const TCalendarMonth mine = BuildCalendarMonth(t.db(), user, QDate(2008, 2, 14), 0, Mi());
        QCOMPARE(CellOf(mine, 3).activity.letters, QStringLiteral("RB"));
        QCOMPARE(mine.distanceText, QStringLiteral("24 miles"));
        QCOMPARE(mine.timeText, QStringLiteral("1:30:00"));
        const TCalendarMonth theirs = BuildCalendarMonth(t.db(), other, QDate(2008, 2, 14), 0, Mi());
        QCOMPARE(CellOf(theirs, 3).activity.letters, QStringLiteral("S"));
        QCOMPARE(theirs.distanceText, QStringLiteral("2 miles"));
        QCOMPARE(ui.messages.size(), size_t(0));
    }
};

QTEST_MAIN(TestCalendar)
#include "test_calendar.moc"
