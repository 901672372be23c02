// The tools dialog: its start without settings, the race-time estimate with
// its resets, the pace band and calendars handed to the printer, the Reports
// page's period, and the choices remembered from one opening to the next.

#include "TestSupport.h"

#include "ActivityCalendar.h"
#include "ActivityReport.h"
#include "../reports/ReportTestSupport.h"
#include "AppState.h"
#include "DataModule.h"
#include "Lookups.h"
#include "Settings.h"
#include "Tools.h"
#include "ui_Tools.h"

#include <QPrintPreviewDialog>
#include <QtTest>

namespace {
// The main window's help command, counting the times it is asked for.
class THelpRequests final : public TMainWindowServices {
public:
    // Registers this object as the main window's services for its whole life, so a HelpContents
    // call from any window during the test lands in count. The destructor clears the registration
    // so that later code does not reach a destroyed object.
    THelpRequests() { SetMainWindowServices(this); }
    ~THelpRequests() override { SetMainWindowServices(nullptr); }
    void HelpContents() override { ++count; }
    int count = 0;
};

// What Capture keeps of the last document handed to the printer; count counts every document shown
// so far.
struct TCaptured {
    QString title;
    bool preview = false;
    QString text;   // the text of the PDF it makes
    int count = 0;
};

// Replaces the tools window's ShowDocument, so nothing is really printed or previewed. The lambda
// holds captured and dir by reference, so both must outlive every click that shows a document.
void Capture(TfrmTools &tools, TCaptured &captured, QTemporaryDir &dir)
{
    tools.ShowDocument = [&captured, &dir](TBandReport &report, bool preview) {
        ++captured.count;
        captured.title = report.title;
        captured.preview = preview;
        // Each document gets its own file, numbered by the running count (the third document goes
        // to doc3.pdf), so an earlier PDF is never overwritten.
        const QString file = dir.filePath(QStringLiteral("doc%1.pdf").arg(captured.count));
        // A failed export leaves the text empty, so a later contains check fails instead of
        // passing on the text of an earlier document.
        captured.text = report.ExportPdf(file) ? PdfText(file) : QString();
    };
}
} // namespace

class TestTools : public QObject {
    Q_OBJECT
private slots:
    // Runs before every slot, so settings saved by one test (choicesRemembered saves them) never
    // become another test's starting values.
    void init() { TTestProgramFolder::resetProgramState(); }

    // With a fresh user and no saved Tools settings, no distance is chosen and every button that
    // needs one stays off. The label of the input still missing is bold.
    void startsEmptyWithoutSettings()
    {
        TTestDatabase t;
        TRecordingUi ui;
        t.addUser();
        TfrmTools tools;
        Ui::frmTools *f = tools.form();
        QCOMPARE(tools.windowTitle(), QStringLiteral("Tools & Reports"));
        QCOMPARE(f->cmbDistanceOne->count(), 11);
        QCOMPARE(f->cmbDistanceOne->currentIndex(), -1);
        QCOMPARE(f->cmbDistanceTwo->currentIndex(), -1);
        QCOMPARE(f->cmbPaceDistance->currentIndex(), -1);
        QCOMPARE(f->edtPaceDistance->text(), QStringLiteral("0"));
        QCOMPARE(f->mskPaceTime->displayText(), QStringLiteral("00:00:00.00"));
        QVERIFY(!f->btnCalcEstimate->isEnabled());
        QVERIFY(!f->btnPaceBand->isEnabled());
        QVERIFY(!f->btnPaceBandCreate->isEnabled());
        QVERIFY(f->lblRaceFrom->font().bold());
        QVERIFY(f->radMonthOne->isChecked());
        QVERIFY(f->radImperial->isChecked());
        QCOMPARE(f->pgcTools->currentIndex(), 0);
        // No message was shown while the window opened with nothing to restore.
        QCOMPARE(ui.messages.size(), size_t(0));
    }

    void estimateCompletesTheTimeAndResets()
    {
        TTestDatabase t;
        TRecordingUi ui;
        t.addUser();
        TfrmTools tools;
        Ui::frmTools *f = tools.form();
        // The combo indexes follow the dialog's fixed list of eleven distances.
        f->cmbDistanceOne->setCurrentIndex(7);   // 10k
        f->cmbDistanceTwo->setCurrentIndex(9);   // Half Marathon
        f->mskEditOne->setText(QStringLiteral("50:00"));
        // Both distances and a readable time are enough to enable the estimate, and the time's
        // label loses its bold.
        QVERIFY(f->btnCalcEstimate->isEnabled());
        QVERIFY(!f->lblRaceFromTime->font().bold());
        f->btnCalcEstimate->click();
        // The short entry 50:00 is read as fifty minutes and written back in full hours, minutes,
        // seconds and hundredths form.
        QCOMPARE(f->mskEditOne->text(), QStringLiteral("00:50:00.00"));
        QCOMPARE(f->lblTargetRaceTime->text(), QStringLiteral("1:50:19"));
        // Choosing another second distance clears the target to zeros, so an estimate is never
        // shown against a distance it was not made for.
        f->cmbDistanceTwo->setCurrentIndex(10);
        QCOMPARE(f->lblTargetRaceTime->text(), QStringLiteral("00:00:00.00"));

        // Pace Band estimates again, then prints the marathon in miles.
        QTemporaryDir dir;
        TCaptured doc;
        Capture(tools, doc, dir);
        // Pace Band works from the same 10k time of 50:00 against the new distance at index 10, so
        // its goal of 3:50:01 is a fresh estimate and not the cleared label. It sends the band to
        // preview.
        f->btnPaceBand->click();
        QCOMPARE(doc.count, 1);
        QVERIFY(doc.preview);
        QCOMPARE(doc.title, QStringLiteral("Halvora PaceBand"));
        QVERIFY(doc.text.contains(QStringLiteral("26.2 miles")));
        QVERIFY(doc.text.contains(QStringLiteral("Goal Time: 3:50:01")));
        QVERIFY(doc.text.contains(QStringLiteral("0.2")));
        QCOMPARE(ui.messages.size(), size_t(0));
    }

    void paceBandPage()
    {
        TTestDatabase t;
        TRecordingUi ui;
        t.addUser();
        TfrmTools tools;
        Ui::frmTools *f = tools.form();
        QTemporaryDir dir;
        TCaptured doc;
        Capture(tools, doc, dir);
        f->edtPaceDistance->setText(QStringLiteral("30"));
        // Invoking editingFinished acts as if the user left the box: a typed distance of 30 is
        // brought down to 26.2.
        QMetaObject::invokeMethod(f->edtPaceDistance, "editingFinished");
        QCOMPARE(f->edtPaceDistance->text(), QStringLiteral("26.2"));
        // Typed keys: a comma is the decimal point, letters are dropped, and
        // the emptied box reads 0 at once.
        f->edtPaceDistance->clear();
        // keyClicks goes key by key through the box's input handling, unlike setText.
        QTest::keyClicks(f->edtPaceDistance, QStringLiteral("1,5x"));
        QCOMPARE(f->edtPaceDistance->text(), QStringLiteral("1.5"));
        // Three backspaces remove all of "1.5"; the box shows 0 at once instead of staying empty.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(f->edtPaceDistance, Qt::Key_Backspace);
        QCOMPARE(f->edtPaceDistance->text(), QStringLiteral("0"));
        f->edtPaceDistance->setText(QStringLiteral("10"));
        // Choosing by label keeps the test independent of where the unit sits in the list.
        f->cmbPaceDistance->setCurrentIndex(f->cmbPaceDistance->findText(QStringLiteral("Kilometer(s)")));
        f->mskPaceTime->setText(QStringLiteral("00:50:00.00"));
        QVERIFY(f->btnPaceBandCreate->isEnabled());
        // Calculate only fills the pace label; count stays 0. 10 km is about 6.214 miles, and 50 /
        // 6.214 gives about 8.047 minutes, or 8:02.8. The label reads 8:02, so the seconds are
        // cut, not rounded.
        f->btnPaceCalculate->click();
        QCOMPARE(f->lblTargetPace->text(), QStringLiteral("8:02 min/mile"));
        QCOMPARE(doc.count, 0);
        f->btnPaceBandCreate->click();
        QCOMPARE(doc.count, 1);
        QVERIFY(doc.text.contains(QStringLiteral("10 kilometers")));
        // Six mile rows and the last 0.2.
        QVERIFY(doc.text.contains(QStringLiteral("48:12")));
        QVERIFY(!doc.text.contains(QStringLiteral("56:14")));
        QVERIFY(doc.text.contains(QStringLiteral("0.2")));
    }

    // Times keep two hour digits: a time of a hundred hours or more is asked
    // for again (its label bold) instead of failing the click. A slow goal
    // below that prints a band whose rows pass the hour.
    void paceBandTimesAtTheirEnds()
    {
        TTestDatabase t;
        TRecordingUi ui;
        // Error reports are collected and checked empty at the end, so a time turned down at entry
        // is not also logged as an error.
        TRecordingReports reports;
        t.addUser();
        TfrmTools tools;
        Ui::frmTools *f = tools.form();
        QTemporaryDir dir;
        TCaptured doc;
        Capture(tools, doc, dir);
        f->cmbDistanceOne->setCurrentIndex(7);
        f->cmbDistanceTwo->setCurrentIndex(9);
        // A time with three hour digits turns both race buttons off and bolds the time's label.
        f->mskEditOne->setText(QStringLiteral("100:00:00"));
        QVERIFY(!f->btnCalcEstimate->isEnabled());
        QVERIFY(!f->btnPaceBand->isEnabled());
        QVERIFY(f->lblRaceFromTime->font().bold());

        f->edtPaceDistance->setText(QStringLiteral("2"));
        f->cmbPaceDistance->setCurrentIndex(f->cmbPaceDistance->findText(QStringLiteral("Mile(s)")));
        // The pace goal rejects the same three-digit hour.
        f->mskPaceTime->setText(QStringLiteral("100:00:00"));
        QVERIFY(!f->btnPaceBandCreate->isEnabled());
        QVERIFY(!f->btnPaceCalculate->isEnabled());
        QVERIFY(f->lblPaceGoal->font().bold());

        f->mskPaceTime->setText(QStringLiteral("4:00:00"));
        QVERIFY(f->btnPaceBandCreate->isEnabled());
        f->btnPaceBandCreate->click();
        // Create fills the pace label as Calculate does. Four hours over 2 miles is 120 minutes
        // per mile, and the pace stays in minutes even past sixty.
        QCOMPARE(f->lblTargetPace->text(), QStringLiteral("120:00 min/mile"));
        QCOMPARE(doc.count, 1);
        // The first mile row, at the full 120:00 pace, reads 2:00:00: rows past the hour print
        // with hours.
        QVERIFY(doc.text.contains(QStringLiteral("2:00:00")));
        QCOMPARE(reports.reports.size(), size_t(0));
        QCOMPARE(ui.messages.size(), size_t(0));
    }

    void calendarsAndReportsPages()
    {
        TTestDatabase t;
        TRecordingUi ui;
        t.addUser();
        // These fill the event type and course lookups before events are stored under those names.
        gblGetEventTypes();
        gblGetCourseInfo();
        StoreLogged(LoggedEvent(QDate(2006, 12, 12), QStringLiteral("Tempo"), QStringLiteral("Treadmill"),
                                QStringLiteral("6"), QStringLiteral("00:45:00.00"), 500));
        StoreLogged(LoggedEvent(QDate(2007, 1, 2), QStringLiteral("Ride"), QStringLiteral("General"),
                                QStringLiteral("25"), QStringLiteral("01:15:00.00"), 800));
        TfrmTools tools;
        // A fixed Today makes the end of the Day Forward period, and so the report title, the same
        // on every run.
        tools.Today = QDate(2007, 2, 10);
        Ui::frmTools *f = tools.form();
        QTemporaryDir dir;
        TCaptured doc;
        Capture(tools, doc, dir);

        // Two months from a date in December cover December and January. So the January ride is on
        // the calendar, and Print sends it without preview.
        f->moCal->setSelectedDate(QDate(2006, 12, 20));
        f->radMonthTwo->setChecked(true);
        f->btnPrintCalendar->click();
        QCOMPARE(doc.count, 1);
        QVERIFY(!doc.preview);
        QCOMPARE(doc.title, QStringLiteral("Halvora Activity: December 2006 - January 2007"));
        QCOMPARE(doc.text.count(QStringLiteral("Treadmill")), 1);
        QCOMPARE(doc.text.count(QStringLiteral("Ride")), 1);

        // The report is of the selected month alone, with every event type (index 0), so the
        // January ride is left out.
        f->moCalReport->setSelectedDate(QDate(2006, 12, 20));
        f->cmbRptEventType->setCurrentIndex(0);
        f->btnViewReport->click();
        QCOMPARE(doc.count, 2);
        QVERIFY(doc.preview);
        QCOMPARE(doc.title, QStringLiteral("Halvora Activity: December 2006 - All Events"));
        QVERIFY(doc.text.contains(QStringLiteral("Treadmill - Tempo")));
        QVERIFY(!doc.text.contains(QStringLiteral("General - Ride")));

        // Day Forward runs from the first of the selected month to Today: 12/01/2006 through
        // 02/10/2007, which brings the ride in.
        f->radDayForward->setChecked(true);
        f->btnPrintReport->click();
        QCOMPARE(doc.title, QStringLiteral("Halvora Activity: 12/01/2006 - 02/10/2007 - All Events"));
        QVERIFY(doc.text.contains(QStringLiteral("General - Ride")));
        QCOMPARE(ui.messages.size(), size_t(0));
    }

    // The preview of a printed report answers F1 as every other window does.
    void f1InAPreviewOpensTheHelp()
    {
        TTestDatabase t;
        TRecordingUi ui;
        THelpRequests help;
        t.addUser();
        TfrmTools tools;
        tools.Today = QDate(2007, 2, 10);
        tools.form()->moCalReport->setSelectedDate(QDate(2006, 12, 20));
        bool previewed = false;
        // Starting at -1 keeps a lambda that gave up (the preview never became active) apart from
        // a preview that got F1 but did not ask for help.
        int requests = -1;
        // WhenModal runs the lambda when the report's preview opens modally, so the F1 is sent
        // while the preview is up. The count is read there, not after the click.
        WhenModal<QPrintPreviewDialog>([&](QPrintPreviewDialog *preview) {
            previewed = true;
            QApplication::setActiveWindow(preview);
            if (!QTest::qWaitForWindowActive(preview))
                return;
            QWidget *focus = QApplication::focusWidget();
            // F1 goes to the focused widget if it lies inside the preview, otherwise to the
            // preview itself, so a focus left elsewhere cannot take the key.
            QTest::keyClick(focus && preview->isAncestorOf(focus) ? focus : preview, Qt::Key_F1);
            requests = help.count;
        });
        tools.form()->btnViewReport->click();
        QVERIFY(previewed);
        QCOMPARE(requests, 1);
        QCOMPARE(ui.messages.size(), size_t(0));
    }

    // The inner block ends the first window's life before the second opens, so the second starts
    // only from what the first left in the settings.
    void choicesRemembered()
    {
        TTestDatabase t;
        TRecordingUi ui;
        t.addUser();
        {
            TfrmTools tools;
            Ui::frmTools *f = tools.form();
            f->cmbDistanceOne->setCurrentIndex(4);
            f->cmbDistanceTwo->setCurrentIndex(10);
            f->radMonthTwo->setChecked(true);
            f->radMetric->setChecked(true);
            f->edtPaceDistance->setText(QStringLiteral("13.1"));
            f->cmbPaceDistance->setCurrentIndex(3);
            f->mskPaceTime->setText(QStringLiteral("01:45:00.00"));
            f->btnClose->click();
        }
        // The two-month choice is stored under Tools as ReportStyle 2.
        QCOMPARE(OpenSettingsKey(QStringLiteral("Tools"))->value(QStringLiteral("ReportStyle")).toInt(), 2);
        TfrmTools again;
        Ui::frmTools *f = again.form();
        QCOMPARE(f->cmbDistanceOne->currentIndex(), 4);
        QCOMPARE(f->cmbDistanceTwo->currentIndex(), 10);
        QVERIFY(f->radMonthTwo->isChecked());
        QVERIFY(f->radMetric->isChecked());
        QCOMPARE(f->edtPaceDistance->text(), QStringLiteral("13.1"));
        QCOMPARE(f->cmbPaceDistance->currentIndex(), 3);
        QCOMPARE(f->mskPaceTime->displayText(), QStringLiteral("01:45:00.00"));
        // The restored pace distance and time are enough to enable Create without typing anything.
        QVERIFY(f->btnPaceBandCreate->isEnabled());
    }

    // Stored times that the time addition cannot read (a section of three
    // digits, as another program may have written) are left out of the totals
    // of the calendar and the report; each document reports them once, under
    // the time addition's name, and is shown all the same.
    void unreadableTimesLeftOutAndReportedOnce()
    {
        // The first two events add up to 45 + 15 minutes = 1:00:00. Two more, of 10 minutes each,
        // get end times with a three-digit section. Those two still count as events but add no
        // time.
        TTestDatabase t;
        TRecordingUi ui;
        TRecordingReports reports;
        t.addUser();
        gblGetEventTypes();
        gblGetCourseInfo();
        const int user = frmMainState().CurrentUser;
        StoreLogged(LoggedEvent(QDate(2006, 12, 5), QStringLiteral("Tempo"), QStringLiteral("Treadmill"),
                                QStringLiteral("6"), QStringLiteral("00:45:00.00"), 500));
        StoreLogged(LoggedEvent(QDate(2006, 12, 6), QStringLiteral("Tempo"), QStringLiteral("Treadmill"),
                                QStringLiteral("2"), QStringLiteral("00:15:00.00"), 100));
        // Day 7 gets three hour digits, day 8 three minute digits.
        for (const auto &[day, bad] : {std::pair{7, "100:00:00.00"}, std::pair{8, "00:100:00.0"}}) {
            const int id = StoreLogged(LoggedEvent(QDate(2006, 12, day), QStringLiteral("Tempo"),
                                                   QStringLiteral("Treadmill"), QStringLiteral("1"),
                                                   QStringLiteral("00:10:00.00"), 50));
            // The bad text goes straight into evt_end_time of the event just stored, found by the
            // id StoreLogged returned.
            t.db().RunSQL(QStringLiteral("update event set evt_end_time = ? where evt_id = ?"),
                          {QString::fromLatin1(bad), id});
        }

        // The sums go on without them.
        const TCalendarMonth month =
            BuildCalendarMonth(t.db(), user, QDate(2006, 12, 1), 0, ScaleId("SCALE_DISTANCE_MI"));
        QCOMPARE(month.timeText, QStringLiteral("1:00:00"));
        QCOMPARE(month.unaddedTimes, 2);
        // The first unreadable time is the one from the earlier day, the 7th.
        QCOMPARE(month.firstUnaddedTime, QStringLiteral("100:00:00.00"));
        const TReportTotals totals =
            t.db().GetReportDetails(user, QStringLiteral("11/30/2006"), QString(), 0, MEASURE_IMPERIAL);
        QCOMPARE(totals.totalTime, QStringLiteral("1:00:00"));
        QCOMPARE(totals.eventCount, QStringLiteral("4"));
        QCOMPARE(totals.unaddedTimes, 2);
        // Building the month and the totals only counts the unreadable times; the report comes
        // when a document is shown.
        QVERIFY(reports.reports.empty());   // counted, not reported, below the command

        TfrmTools tools;
        tools.Today = QDate(2007, 2, 10);
        Ui::frmTools *f = tools.form();
        QTemporaryDir dir;
        TCaptured doc;
        Capture(tools, doc, dir);
        // The first report must come from GetEventTime in Main, with the count of 2 and the first
        // bad time quoted.
        auto expectUnaddedReport = [&reports] {
            QVERIFY(!reports.reports.empty());
            QCOMPARE(reports.reports[0].UnitName, QStringLiteral("Main"));
            QCOMPARE(reports.reports[0].ProcedureName, QStringLiteral("GetEventTime"));
            QVERIFY(reports.reports[0].ErrorMessage.startsWith(QStringLiteral("2 elapsed time(s)")));
            QVERIFY(reports.reports[0].ErrorMessage.contains(QStringLiteral("\"100:00:00.00\"")));
        };

        // Two months: the second has nothing to add, the report stays one.
        f->moCal->setSelectedDate(QDate(2006, 12, 20));
        f->radMonthTwo->setChecked(true);
        // December holds both bad times and January none, so printing two months makes exactly one
        // report.
        f->btnPrintCalendar->click();
        QCOMPARE(doc.count, 1);
        QCOMPARE(reports.reports.size(), size_t(1));
        expectUnaddedReport();
        // Cleared so that the report view's reports are counted from zero.
        reports.reports.clear();

        // The report is shown with its rows: the speed and pace that the bad
        // times give no figures for read "--", named once after the showing.
        f->moCalReport->setSelectedDate(QDate(2006, 12, 20));
        f->cmbRptEventType->setCurrentIndex(0);
        // The view lists all four Tempo rows. The two bad ones show "--" for speed and pace, four
        // in all. Besides the GetEventTime report there is a second, from rptDetailsNeedData,
        // naming the same first bad time.
        f->btnViewReport->click();
        QCOMPARE(doc.count, 2);
        QCOMPARE(doc.text.count(QStringLiteral("Treadmill - Tempo")), 4);
        QCOMPARE(doc.text.count(QStringLiteral("--")), 4);   // speed and pace of the two
        QCOMPARE(reports.reports.size(), size_t(2));
        expectUnaddedReport();
        QCOMPARE(reports.reports[1].ProcedureName, QStringLiteral("rptDetailsNeedData"));
        QVERIFY(reports.reports[1].ErrorMessage.contains(QStringLiteral("\"100:00:00.00\"")));
        QCOMPARE(ui.messages.size(), size_t(0));
    }
};

// Makes the program's main, with the application object the dialogs need.
QTEST_MAIN(TestTools)
#include "test_tools.moc"
