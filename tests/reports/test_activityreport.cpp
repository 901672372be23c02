// The activity report: the period's totals, the detail rows' "--" rules and
// sub-bands, rows on every rendering pass, page breaks, and the report bounds
// of saved searches.

#include "ActivityCalendar.h"
#include "ActivityReport.h"
#include "AppState.h"
#include "DataModule.h"
#include "Lookups.h"
#include "ReportTestSupport.h"
#include "Settings.h"
#include "TestSupport.h"

#include <QDir>
#include <QtTest>

#include <functional>
#include <map>

namespace {
// LoadCaches fills the lookup caches for event types, courses, weather, gear and gear types, which
// the report and the helpers read. rowsCarryTheirOwnDetails calls it again after inserting gear so
// the caches hold the new gear.
void LoadCaches()
{
    gblGetEventTypes();
    gblGetCourseInfo();
    gblGetWxConditions();
    gblGetGearInfo();
    gblGetGearTypes();
}

// The report clock is fixed at 2 August 2006, 09:30, so anything the report derives from "now"
// stays the same from run to run.
TReportContext Context()
{
    TReportContext c;
    c.userId = frmMainState().CurrentUser;
    c.measurementScale = frmMainState().DefaultMeasurementScale;
    c.now = QDateTime(QDate(2006, 8, 2), QTime(9, 30));
    return c;
}

// A logged Long Run on the General course: 5 miles in 40 minutes by default, which rowRules shows
// as 7.5 mph (5 ÷ 2/3 h) and a pace of 8:00 min/mile.
TEventInfoStructure Run(const QDate &date, const QString &distance = QStringLiteral("5"),
                        const QString &elapsed = QStringLiteral("00:40:00.00"), float calories = 500)
{
    return LoggedEvent(date, QStringLiteral("Long Run"), QStringLiteral("General"), distance, elapsed, calories);
}

using TEventSetup = std::function<void(TEventInfoStructure &)>;
} // namespace

// Registering TEventSetup lets a std::function be a QTest data column, which the rowRules rows
// need.
Q_DECLARE_METATYPE(TEventSetup)

class TestActivityReport : public QObject {
    Q_OBJECT
private slots:
    // init runs before every test function, so each test starts from a fresh program state.
    void init() { TTestProgramFolder::resetProgramState(); }

    void totalsCountTheOpenPeriodOnly()
    {
        TTestDatabase t;
        TRecordingUi ui;
        t.addUser();
        LoadCaches();
        StoreLogged(Run(QDate(2006, 6, 30)));
        StoreLogged(Run(QDate(2006, 7, 1), QStringLiteral("3"), QStringLiteral("00:24:00.00"), 300));
        StoreLogged(Run(QDate(2006, 7, 31), QStringLiteral("7"), QStringLiteral("01:00:00.00"), 700));
        StoreLogged(Run(QDate(2006, 8, 1)));
        StorePlanned(Run(QDate(2006, 7, 15)));
        StoreLogged(LoggedEvent(QDate(2006, 7, 10), QStringLiteral("Ride"), QStringLiteral("General"),
                                QStringLiteral("20"), QStringLiteral("01:00:00.00"), 600));

        // Both bounds are exclusive, so the 6/30 and 8/1 runs and the planned run are left out.
        // That leaves 3 + 7 + 20 = 30 miles in 24 + 60 + 60 minutes = 2:24:00, and 1600 calories.
        // The speed is 30 ÷ 2.4 h = 12.5 mph, and the pace is 144 ÷ 30 = 4.8 min, shown as 4:48.
        const TReportTotals all = t.db().GetReportDetails(frmMainState().CurrentUser, QStringLiteral("06/30/2006"),
                                                          QStringLiteral("08/01/2006"), 0, MEASURE_IMPERIAL);
        QCOMPARE(all.eventCount, QStringLiteral("3"));
        QCOMPARE(all.totalDistance, QStringLiteral("30 mile(s)"));
        QCOMPARE(all.totalTime, QStringLiteral("2:24:00"));
        QCOMPARE(all.calories, QStringLiteral("1600"));
        QCOMPARE(all.averageSpeed, QStringLiteral("12.5 mph"));
        QCOMPARE(all.averagePace, QStringLiteral("4:48 min/mile"));

        // Class 1 keeps the two runs and drops the ride: 3 + 7 = 10 miles.
        const TReportTotals runs = t.db().GetReportDetails(frmMainState().CurrentUser, QStringLiteral("06/30/2006"),
                                                           QStringLiteral("08/01/2006"), 1, MEASURE_IMPERIAL);
        QCOMPARE(runs.eventCount, QStringLiteral("2"));
        QCOMPARE(runs.totalDistance, QStringLiteral("10 mile(s)"));

        // No upper bound: everything after the start.
        const TReportTotals open = t.db().GetReportDetails(frmMainState().CurrentUser, QStringLiteral("06/30/2006"),
                                                           QString(), 0, MEASURE_IMPERIAL);
        QCOMPARE(open.eventCount, QStringLiteral("4"));

        // An empty period shows zero counts, ":00" for the time and N/A for rates, since nothing
        // can be divided. The distance unit follows the measurement argument.
        const TReportTotals empty = t.db().GetReportDetails(frmMainState().CurrentUser, QStringLiteral("01/01/2007"),
                                                            QStringLiteral("02/01/2007"), 0, MEASURE_METRIC);
        QCOMPARE(empty.eventCount, QStringLiteral("0"));
        QCOMPARE(empty.calories, QStringLiteral("0"));
        QCOMPARE(empty.totalTime, QStringLiteral(":00"));
        QCOMPARE(empty.averageSpeed, QStringLiteral("N/A"));
        QCOMPARE(empty.averagePace, QStringLiteral("N/A"));
        QCOMPARE(empty.totalDistance, QStringLiteral("0 km(s)"));

        // Bad input is refused, not guessed at.
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 t.db().GetReportDetails(frmMainState().CurrentUser, QStringLiteral("31/31/2006"),
                                                         QString(), 0, MEASURE_IMPERIAL));
        // An unknown class filter gives no rows, and none of these calls shows a message to the
        // user.
        QCOMPARE(t.db().GetReportInfo(frmMainState().CurrentUser, QStringLiteral("06/30/2006"), QString(), 9).size(),
                 size_t(0));
        QCOMPARE(ui.messages.size(), size_t(0));
    }

    void rowRules_data()
    {
        QTest::addColumn<TEventSetup>("setup");
        QTest::addColumn<bool>("detailed");
        QTest::addColumn<QStringList>("expected");   // name=text pairs
        QTest::addColumn<bool>("vitalBand");
        QTest::addColumn<bool>("gearBand");

        const TEventSetup plain = [](TEventInfoStructure &) {};
        // With no title, the course and type go in the title label and the type-course label stays
        // empty.
        QTest::newRow("plain, summary") << plain << false
                                        << QStringList{"lblEventDistance=5 Mile(s)", "lblEventDuration=40:00",
                                                       "lblEventAvgSpeed=7.5 mph", "lblEventAvgPace=8:00 min/mile",
                                                       "lblEventCalories=500", "lblEventTitle=General - Long Run",
                                                       "lblEventTypeCourse="}
                                        << false << false;
        // A detailed row with nothing extra enables neither sub-band, so the plain captions are
        // not checked again.
        QTest::newRow("nothing extra, detailed") << plain << true << QStringList{} << false << false;
        // Zero distance, time or calories are shown as "--", and so are the speed and pace that
        // depend on them.
        QTest::newRow("zero distance and time")
            << TEventSetup([](TEventInfoStructure &e) {
                   e.evt_distance = QStringLiteral("0");
                   e.evt_end_time = QStringLiteral("00:00:00.00");
                   e.evt_calories = 0;
               })
            << false
            << QStringList{"lblEventDistance=--", "lblEventDuration=--", "lblEventAvgSpeed=--", "lblEventAvgPace=--",
                           "lblEventCalories=--"}
            << false << false;
        // With a title set, the title takes the title label and "course - type" moves down to the
        // second label.
        QTest::newRow("title") << TEventSetup([](TEventInfoStructure &e) { e.evt_title = QStringLiteral("Hill repeats"); })
                               << false
                               << QStringList{"lblEventTitle=Hill repeats", "lblEventTypeCourse=General - Long Run"}
                               << false << false;
        // The setup runs before the event is stored, so the gear is inserted inside the row's
        // lambda. Detailed rows with gear enable the gear band, which also carries notes and
        // weather, and their defaults show up when those are empty.
        QTest::newRow("only gear, detailed")
            << TEventSetup([](TEventInfoStructure &e) {
                   TGearInfoStructure g;
                   g.gear_id = InsertGear(QStringLiteral("Trainers"), QStringLiteral("0"), ScaleId("SCALE_DISTANCE_MI"));
                   e.gear.push_back(g);
               })
            << true
            << QStringList{"memGearInfo=Trainers", "memNotes=No notes added.", "lblWxConditions=--",
                           "lblWxTemperature=--", "lblWxHumidity=--", "lblWxWinds=--"}
            << false << true;
        // A summary row shows no sub-band even when the event has gear and vitals.
        QTest::newRow("only gear, summary")
            << TEventSetup([](TEventInfoStructure &e) {
                   TGearInfoStructure g;
                   g.gear_id = InsertGear(QStringLiteral("Trainers"), QStringLiteral("0"), ScaleId("SCALE_DISTANCE_MI"));
                   e.gear.push_back(g);
                   e.vitals.ev_hr_resting = 50;
               })
            << false << QStringList{} << false << false;
        QTest::newRow("weather in Fahrenheit")
            << TEventSetup([](TEventInfoStructure &e) {
                   // Temperature takes a degree sign and the scale's letter; humidity takes a
                   // percent sign.
                   e.weather.push_back({0, QStringLiteral("72"), ScaleId("SCALE_TEMP_FAHR")});
                   e.weather.push_back({0, QStringLiteral("40"), ScaleId("SCALE_HUMIDITY")});
               })
            << true
            << QStringList{QStringLiteral("lblWxTemperature=72") + QChar(0x00B0) + QStringLiteral(" F"),
                           "lblWxHumidity=40%", "memGearInfo=No gear indicated."}
            << false << true;
        QTest::newRow("vitals, detailed")
            << TEventSetup([](TEventInfoStructure &e) {
                   e.vitals.ev_hr_resting = 48;
                   // Body fat is trimmed before "%" is added, and the vitals left unset show "--".
                   e.vitals.ev_body_fat = QStringLiteral(" 12.5 ");
               })
            << true
            << QStringList{"lblHRRest=48", "lblBodyFat=12.5%", "lblHRMax=--", "lblWeight=--",
                           "memHRNotes=No HR notes added."}
            << true << false;
        // Notes alone enable the gear band, which holds the notes, but not the vital band, so the
        // HR notes caption stays empty.
        QTest::newRow("notes, detailed")
            << TEventSetup([](TEventInfoStructure &e) { e.evt_notes = QStringLiteral("Windy on the bridge"); }) << true
            << QStringList{"memNotes=Windy on the bridge", "memHRNotes="} << false << true;
    }

    void rowRules()
    {
        QFETCH(TEventSetup, setup);
        QFETCH(bool, detailed);
        QFETCH(QStringList, expected);
        QFETCH(bool, vitalBand);
        QFETCH(bool, gearBand);

        TTestDatabase t;
        TRecordingUi ui;
        t.addUser();
        LoadCaches();
        TEventInfoStructure e = Run(QDate(2006, 7, 4));
        setup(e);
        StoreLogged(e);

        auto report = CreateActivityReport(t.db(), QStringLiteral("06/30/2006"), QStringLiteral("08/01/2006"), 0,
                                           QStringLiteral("July 2006"), detailed, Context());
        // rptDetailsBeforePrint starts a pass. The first rptDetailsNeedData fills the captions and
        // bands for the one stored event, and the second, after the checks, reports no more rows.
        report->rptDetailsBeforePrint();
        QVERIFY(report->rptDetailsNeedData());
        for (const QString &pair : expected) {
            const QString name = pair.section(QLatin1Char('='), 0, 0);
            QCOMPARE(report->Caption(name), pair.section(QLatin1Char('='), 1));
        }
        QCOMPARE(report->bndSubVitalInfo().enabled, vitalBand);
        QCOMPARE(report->bndSubGearInfo().enabled, gearBand);
        // The sub footer belongs to detailed reports and the summary footer to summary ones, never
        // both.
        QCOMPARE(report->bndSubFooter().enabled, detailed);
        QCOMPARE(report->bndSummaryFooter().enabled, !detailed);
        QVERIFY(!report->rptDetailsNeedData());
        QCOMPARE(ui.messages.size(), size_t(0));
    }

    // A weight is shown in the user's unit, whichever unit it was stored in;
    // one stored without a unit as it is.
    void weightInTheUsersUnit_data()
    {
        AddWeightShownRows();
    }
    void weightInTheUsersUnit()
    {
        QFETCH(QString, weight);
        QFETCH(QString, scale);
        QFETCH(int, measurement);
        QFETCH(QString, shown);
        TTestDatabase t;
        TRecordingUi ui;
        t.addUser();
        LoadCaches();
        TEventInfoStructure e = Run(QDate(2006, 7, 4));
        e.vitals.ev_weight = weight;
        // An empty scale column stores 0, meaning the weight was kept without a unit.
        e.vitals.ev_weight_scale_id = scale.isEmpty() ? 0 : ScaleId(scale.toLatin1().constData());
        StoreLogged(e);
        TReportContext context = Context();
        // The report's own unit comes from the context, not from the stored event.
        context.measurementScale = measurement;
        auto report = CreateActivityReport(t.db(), QStringLiteral("06/30/2006"), QStringLiteral("08/01/2006"), 0,
                                           QStringLiteral("July 2006"), true, context);
        report->rptDetailsBeforePrint();
        QVERIFY(report->rptDetailsNeedData());
        QCOMPARE(report->Caption(QStringLiteral("lblWeight")), shown);
        QCOMPARE(ui.messages.size(), size_t(0));
    }

    void titleAndEmptyPeriod()
    {
        TTestDatabase t;
        TRecordingUi ui;
        t.addUser();
        LoadCaches();
        // Class 2 adds "Biking Events" to the title and to the date caption. A period with no
        // events still builds the report with a total of 0.
        auto report = CreateActivityReport(t.db(), QStringLiteral("11/30/2006"), QStringLiteral("01/01/2007"), 2,
                                           QStringLiteral("December 2006"), false, Context());
        QCOMPARE(report->title, QStringLiteral("Halvora Activity: December 2006 - Biking Events"));
        QCOMPARE(report->Caption(QStringLiteral("lblTitleDate")), QStringLiteral("December 2006 - Biking Events"));
        QCOMPARE(report->Caption(QStringLiteral("lblTotalEventsValue")), QStringLiteral("0"));
        QCOMPARE(report->Rows.size(), size_t(0));

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("empty.pdf"));
        QVERIFY(report->ExportPdf(file));
        const QString text = PdfText(file);
        QVERIFY(text.contains(QStringLiteral("Halvora Activity")));
        QVERIFY(text.contains(QStringLiteral("Total Events")));
        QVERIFY(text.contains(QStringLiteral("Page 1")));
        // Even an empty report exports a one-page PDF with its title band, totals and page number.
        QCOMPARE(PdfPageCount(text), 1);
    }

    // Sixty events span several pages; each pass (the preview renders again
    // for every page view) prints every event exactly once.
    void pageBreaksAndRepeatedPasses()
    {
        TTestDatabase t;
        TRecordingUi ui;
        t.addUser();
        LoadCaches();
        const int gearId = InsertGear(QStringLiteral("Racers"), QStringLiteral("0"), ScaleId("SCALE_DISTANCE_MI"));
        for (int i = 1; i <= 60; ++i) {
            TEventInfoStructure e = Run(QDate(2006, 3, 1).addDays(i));
            // Titles are zero-padded so that each count below matches one title only. Without
            // padding, "Session 1" would also match inside "Session 10" to "Session 19".
            e.evt_title = QStringLiteral("Session %1").arg(i, 2, 10, QLatin1Char('0'));
            if (i % 3 == 0)
                e.evt_notes = QStringLiteral("Notes of session %1").arg(i);
            // One event in four gets gear, and one in three gets notes: 60 ÷ 3 = 20 notes, which
            // only the detailed report prints.
            if (i % 4 == 0)
                e.gear.push_back(TGearInfoStructure{gearId, {}, {}, {}, {}, {}, 0, false, false});
            StoreLogged(e);
        }
        QTemporaryDir dir;
        for (const bool detailed : {false, true}) {
            auto report = CreateActivityReport(t.db(), QStringLiteral("01/01/2006"), QStringLiteral("01/01/2007"), 0,
                                               QStringLiteral("2006"), detailed, Context());
            const QString first = dir.filePath(QStringLiteral("first.pdf"));
            const QString second = dir.filePath(QStringLiteral("second.pdf"));
            // One report object is exported twice. The second pass must print the same rows again,
            // not continue from where the first pass stopped.
            QVERIFY(report->ExportPdf(first));
            QVERIFY(report->ExportPdf(second));
            for (const QString &file : {first, second}) {
                const QString text = PdfText(file);
                const int pages = PdfPageCount(text);
                QVERIFY2(pages >= (detailed ? 4 : 3), qPrintable(QString::number(pages)));
                for (int i = 1; i <= 60; ++i) {
                    const QString title = QStringLiteral("Session %1").arg(i, 2, 10, QLatin1Char('0'));
                    QCOMPARE(text.count(title), 1);
                }
                QCOMPARE(text.count(QStringLiteral("Notes of session")), detailed ? 20 : 0);
                for (int p = 1; p <= pages; ++p)
                    QVERIFY(text.contains(QStringLiteral("Page %1").arg(p)));
                QCOMPARE(text.count(QStringLiteral("Date /")), pages);   // the column header on every page
                QCOMPARE(text.count(QStringLiteral("Total Distance")), 1);   // the title band once
            }
        }
        QCOMPARE(ui.messages.size(), size_t(0));
    }

    // A PDF goes to a temporary file that replaces the target only when whole.
    void pdfReplacesOldFileWhole()
    {
        TTestDatabase t;
        t.addUser();
        LoadCaches();
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("report.pdf"));
        {
            QFile old(file);
            // A file already in place must be replaced by the new report rather than appended to.
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        auto report = CreateActivityReport(t.db(), QStringLiteral("01/01/2006"), QString(), 0, QStringLiteral("All"),
                                           false, Context());
        QVERIFY(report->ExportPdf(file));
        QVERIFY(QFileInfo(file).size() > 1000);
        // Only report.pdf is left in the folder, so no temporary file remains after a successful
        // export.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("report.pdf")});

        QString error;
        // Exporting into a folder that does not exist returns false with an error and leaves the
        // folder listing as it was.
        QVERIFY(!report->ExportPdf(dir.filePath(QStringLiteral("missing/report.pdf")), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("report.pdf")});
    }

    // "Save as PDF" onto the data file (here through a link) or the settings
    // file is refused with a message naming it, and neither file changes.
    void pdfNeverOverwritesTheProgramsFiles()
    {
        TTestDatabase t;
        t.addUser();
        LoadCaches();
        auto settings = OpenSettingsKey();
        // Writing and syncing a value makes sure the settings file exists on disk before the test
        // targets it.
        settings->setValue(QStringLiteral("Probe"), 1);
        settings->sync();
        QTemporaryDir dir;
        const QString link = dir.filePath(QStringLiteral("report.pdf"));
        QVERIFY(QFile::link(t.db().ConnectPath(), link));
        auto report = CreateActivityReport(t.db(), QStringLiteral("01/01/2006"), QString(), 0, QStringLiteral("All"),
                                           false, Context());
        for (const QString &target : {link, settings->fileName()}) {
            // The canonical path reads the real file behind the link, so the byte comparison
            // checks the database itself.
            QFile file(QFileInfo(target).canonicalFilePath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray before = file.readAll();
            file.close();
            QString error;
            QVERIFY(!report->ExportPdf(target, &error));
            QVERIFY2(error.contains(QDir::toNativeSeparators(target)), qPrintable(error));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), before);
        }
        // The link is still a link, and the user table is still readable, so the database was not
        // replaced.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(TableCount(t.db(), QStringLiteral("user_info")), 1);
    }

    void searchBounds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("startText");
        QTest::addColumn<QString>("endText");
        const QDate d(2006, 7, 1), e(2006, 7, 31);
        // Bounds are exclusive mm/dd/yyyy text: the start is one day before and the end one day
        // after. "Before" starts at 01/01/1900, while "after" and "all" leave the end empty so
        // there is no upper bound. At the year's end the end bound rolls over to 01/01/2007.
        QTest::newRow("specified") << SEARCH_SPECIFIED_DATE << d << QDate() << "06/30/2006" << "07/02/2006";
        QTest::newRow("between") << SEARCH_BETWEEN_DATES << d << e << "06/30/2006" << "08/01/2006";
        QTest::newRow("before") << SEARCH_BEFORE_DATE << d << QDate() << "01/01/1900" << "07/02/2006";
        QTest::newRow("after") << SEARCH_AFTER_DATE << d << QDate() << "06/30/2006" << "";
        QTest::newRow("all") << SEARCH_ALL_DATES << QDate() << QDate() << "01/01/1900" << "";
        QTest::newRow("year end") << SEARCH_BETWEEN_DATES << QDate(2006, 12, 31) << QDate(2006, 12, 31)
                                  << "12/30/2006" << "01/01/2007";
    }

    void searchBounds()
    {
        QFETCH(int, kind);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QString startText, endText;
        SearchReportBounds(kind, start, end, startText, endText);
        QTEST(startText, "startText");
        QTEST(endText, "endText");
    }

    // The bounds select what the search shows: a "before" search reports the
    // events up to and including its day.
    void searchBoundsSelectTheSearchedEvents()
    {
        TTestDatabase t;
        t.addUser();
        LoadCaches();
        StoreLogged(Run(QDate(2006, 6, 30)));
        StoreLogged(Run(QDate(2006, 7, 1)));
        StoreLogged(Run(QDate(2006, 7, 2)));
        QString s, e;
        auto count = [&](int kind) {
            SearchReportBounds(kind, QDate(2006, 7, 1), QDate(2006, 7, 2), s, e);
            return t.db().GetReportDetails(frmMainState().CurrentUser, s, e, 0, MEASURE_IMPERIAL).eventCount;
        };
        // With runs on 6/30, 7/1 and 7/2: "specified" 7/1 gives (6/30, 7/2), which holds only 7/1.
        // "Between" 7/1–7/2 gives two runs. "Before" 7/1 gives 6/30 and 7/1. "After" 7/1 gives 7/1
        // and 7/2. "All" gives three.
        QCOMPARE(count(SEARCH_SPECIFIED_DATE), QStringLiteral("1"));
        QCOMPARE(count(SEARCH_BETWEEN_DATES), QStringLiteral("2"));
        QCOMPARE(count(SEARCH_BEFORE_DATE), QStringLiteral("2"));
        QCOMPARE(count(SEARCH_AFTER_DATE), QStringLiteral("2"));
        QCOMPARE(count(SEARCH_ALL_DATES), QStringLiteral("3"));
    }

    // A total time of 100 hours or more keeps its hours whole and drops zero
    // hundredths; one with hundredths keeps them.
    void longTotalTimes()
    {
        TTestDatabase t;
        TRecordingUi ui;
        t.addUser();
        LoadCaches();
        StoreLogged(Run(QDate(2006, 7, 3), QStringLiteral("10"), QStringLiteral("99:30:00.00"), 800));
        StoreLogged(Run(QDate(2006, 7, 4), QStringLiteral("1"), QStringLiteral("01:00:00.00"), 100));
        const QString from = QStringLiteral("06/30/2006");
        // 99:30:00 plus 1:00:00 is 100:30:00. The hours are not wrapped into days, and ".00" is
        // dropped.
        QCOMPARE(t.db().GetReportDetails(frmMainState().CurrentUser, from, QString(), 0, MEASURE_IMPERIAL).totalTime,
                 QStringLiteral("100:30:00"));
        // The month calendar writes its total the same way.
        QCOMPARE(BuildCalendarMonth(t.db(), frmMainState().CurrentUser, QDate(2006, 7, 3), 0,
                                    ScaleId("SCALE_DISTANCE_MI")).timeText,
                 QStringLiteral("100:30:00"));
        // A quarter second more makes the total 100:30:00.25; hundredths are shown only when not
        // zero.
        StoreLogged(Run(QDate(2006, 7, 5), QStringLiteral("1"), QStringLiteral("00:00:00.25"), 100));
        QCOMPARE(t.db().GetReportDetails(frmMainState().CurrentUser, from, QString(), 0, MEASURE_IMPERIAL).totalTime,
                 QStringLiteral("100:30:00.25"));
        QCOMPARE(ui.messages.size(), size_t(0));
    }

    // The period's totals and rows are the current user's only, whatever the
    // unit each event was logged in; the totals come out in the user's system.
    void totalsAndRowsKeepToTheUserAcrossUnits()
    {
        TTestDatabase t;
        TRecordingUi ui;
        // The Kim user is created first, and the next three runs are stored before the second user
        // exists.
        const int other = t.addUser(QStringLiteral("Kim"));
        LoadCaches();
        // The other user logs the same runs and one more on the same days.
        StoreLogged(Run(QDate(2006, 7, 3), QStringLiteral("10"), QStringLiteral("01:00:00.00"), 800));
        StoreLogged(Run(QDate(2006, 7, 3), QStringLiteral("1"), QStringLiteral("00:10:00.00"), 100));
        StoreLogged(Run(QDate(2006, 7, 9), QStringLiteral("2"), QStringLiteral("00:20:00.00"), 200));
        const int user = t.addUser();
        QVERIFY(user != other);
        // This user's first run is logged in kilometres, so the totals must convert it: 10 km =
        // 6.21 miles, plus 1 mile gives 7.21. The time is 1:00 + 0:10 = 1:10:00, and the calories
        // 800 + 100 = 900.
        StoreLogged(LoggedEvent(QDate(2006, 7, 3), QStringLiteral("Long Run"), QStringLiteral("General"),
                                QStringLiteral("10"), QStringLiteral("01:00:00.00"), 800, "SCALE_DISTANCE_KM"));
        StoreLogged(Run(QDate(2006, 7, 3), QStringLiteral("1"), QStringLiteral("00:10:00.00"), 100));

        const QString from = QStringLiteral("06/30/2006"), to = QStringLiteral("08/01/2006");
        const TReportTotals miles = t.db().GetReportDetails(user, from, to, 0, MEASURE_IMPERIAL);
        QCOMPARE(miles.eventCount, QStringLiteral("2"));
        QCOMPARE(miles.totalDistance, QStringLiteral("7.21 mile(s)"));   // 10 km is 6.21 miles
        QCOMPARE(miles.totalTime, QStringLiteral("1:10:00"));
        QCOMPARE(miles.calories, QStringLiteral("900"));
        // The global default is set to metric for the metric call and set back afterwards, so the
        // later calls run in miles again.
        frmMainState().DefaultMeasurementScale = MEASURE_METRIC;
        const TReportTotals kilometres = t.db().GetReportDetails(user, from, to, 0, MEASURE_METRIC);
        QCOMPARE(kilometres.totalDistance, QStringLiteral("11.61 km(s)"));   // 1 mile is 1.61 km
        frmMainState().DefaultMeasurementScale = MEASURE_IMPERIAL;

        const TReportTotals theirs = t.db().GetReportDetails(other, from, to, 0, MEASURE_IMPERIAL);
        QCOMPARE(theirs.eventCount, QStringLiteral("3"));
        // The other user's runs were all logged in miles: 10 + 1 + 2 = 13 over three events.
        QCOMPARE(theirs.totalDistance, QStringLiteral("13 mile(s)"));

        const auto rows = t.db().GetReportInfo(user, from, to, 0);
        QCOMPARE(rows.size(), size_t(2));
        for (const TEventInfoStructure &e : rows)
            QCOMPARE(e.evt_user_id, user);
        QCOMPARE(ui.messages.size(), size_t(0));
    }

    // Every row carries its own event's laps, gear and weather, as the event
    // reader gives them one event at a time, whatever the other events of the
    // file (another user's, outside the period, another class) hold.
    void rowsCarryTheirOwnDetails()
    {
        TTestDatabase t;
        TRecordingUi ui;
        const int other = t.addUser(QStringLiteral("Kim"));
        LoadCaches();
        const int racers = InsertGear(QStringLiteral("Racers"), QStringLiteral("0"), ScaleId("SCALE_DISTANCE_MI"));
        const int trainers = InsertGear(QStringLiteral("Trainers"), QStringLiteral("0"), ScaleId("SCALE_DISTANCE_MI"));
        LoadCaches();
        // detailed stores a run with its laps in reverse id order, its gear, and a Fahrenheit
        // temperature with 40% humidity. The lap time "00:0%1:00.00" is valid only for up to 9
        // laps.
        auto detailed = [&](const QDate &date, int laps, std::vector<int> gear, const QString &temperature) {
            TEventInfoStructure e = Run(date);
            for (int l = laps; l >= 1; --l) {   // stored out of order
                TEventLapStructure lap;
                lap.el_lap_id = l;
                lap.el_et_id = e.evt_et_id;
                lap.el_time = lap.display_time = QStringLiteral("00:0%1:00.00").arg(l);
                lap.el_distance = QString::number(l);
                lap.el_scale_id = e.evt_scale_id;
                e.laps.push_back(lap);
            }
            e.lap_count = laps;
            for (const int id : gear)
                e.gear.push_back(TGearInfoStructure{id, {}, {}, {}, {}, {}, 0, false, false});
            if (!temperature.isEmpty()) {
                e.weather.push_back({0, temperature, ScaleId("SCALE_TEMP_FAHR")});
                e.weather.push_back({0, QStringLiteral("40"), ScaleId("SCALE_HUMIDITY")});
            }
            return StoreLogged(e);
        };
        detailed(QDate(2006, 7, 5), 4, {racers, trainers}, QStringLiteral("90"));   // the other user's
        const int user = t.addUser();
        // The current user is set explicitly, so the events below belong to this user and not to
        // Kim.
        frmMainState().CurrentUser = user;
        detailed(QDate(2006, 7, 3), 3, {trainers, racers}, QStringLiteral("72"));
        detailed(QDate(2006, 7, 4), 0, {}, QString());
        detailed(QDate(2006, 7, 5), 2, {racers}, QStringLiteral("55"));
        // The end bound 08/01/2006 is exclusive, so this run must not appear, even though it names
        // the same gear.
        detailed(QDate(2006, 8, 5), 5, {racers}, QStringLiteral("60"));   // after the period
        TEventInfoStructure ride = LoggedEvent(QDate(2006, 7, 6), QStringLiteral("Ride"), QStringLiteral("General"),
                                               QStringLiteral("20"), QStringLiteral("01:00:00.00"), 600);
        ride.gear.push_back(TGearInfoStructure{trainers, {}, {}, {}, {}, {}, 0, false, false});
        StoreLogged(ride);
        QVERIFY(other != user);

        for (const int classFilter : {0, 1}) {   // every event, runs only
            auto report = CreateActivityReport(t.db(), QStringLiteral("06/30/2006"), QStringLiteral("08/01/2006"),
                                               classFilter, QStringLiteral("July 2006"), true, Context());
            // The period holds this user's runs on 7/3, 7/4 and 7/5 plus the 7/6 ride: four rows
            // for every class, three for runs.
            QCOMPARE(report->Rows.size(), size_t(classFilter == 0 ? 4 : 3));
            for (const TEventDetails &row : report->Rows) {
                TEventInfoStructure alone = row.Event;
                // Reading the same event alone gives the reference. The row's laps, gear and
                // weather must match it, so no details leak in from the other user's 7/5 run or
                // from the August run.
                t.db().GetEventDetails(alone);
                const TEventInfoStructure &e = row.Event;
                QCOMPARE(e.lap_count, alone.lap_count);
                QCOMPARE(e.laps.size(), alone.laps.size());
                for (size_t i = 0; i < e.laps.size(); ++i) {
                    QCOMPARE(e.laps[i].el_lap_id, alone.laps[i].el_lap_id);
                    QCOMPARE(e.laps[i].display_time, alone.laps[i].display_time);
                    QCOMPARE(e.laps[i].el_distance, alone.laps[i].el_distance);
                }
                QCOMPARE(e.gear.size(), alone.gear.size());
                QStringList gear, gearAlone;
                for (size_t i = 0; i < e.gear.size(); ++i) {
                    gear << e.gear[i].gear_name;
                    gearAlone << alone.gear[i].gear_name;
                }
                // The gear lists are compared after sorting, because the test does not depend on
                // the order gear comes back in.
                gear.sort();
                gearAlone.sort();
                QCOMPARE(gear, gearAlone);
                QCOMPARE(e.weather.size(), alone.weather.size());
                for (size_t i = 0; i < e.weather.size(); ++i) {
                    QCOMPARE(e.weather[i].text, alone.weather[i].text);
                    QCOMPARE(e.weather[i].scale_id, alone.weather[i].scale_id);
                }
            }
            // And so the printed rows: the first event's sub-bands.
            report->rptDetailsBeforePrint();
            // The first printed row is the 7/3 run, which has Racers among its gear and 40%
            // humidity.
            QVERIFY(report->rptDetailsNeedData());
            QVERIFY(report->Caption(QStringLiteral("memGearInfo")).contains(QStringLiteral("Racers")));
            QCOMPARE(report->Caption(QStringLiteral("lblWxHumidity")), QStringLiteral("40%"));
        }
        QCOMPARE(ui.messages.size(), size_t(0));
    }

    // Rows come by date, then start time, then as they were stored; every
    // column of the event and its vitals lands in its own field.
    void rowsInOrderWithEveryColumn()
    {
        TTestDatabase t;
        t.addUser();
        LoadCaches();
        auto at = [](TEventInfoStructure e, const QTime &start, const QString &title) {
            e.evt_start_time = start;
            e.evt_title = title;
            return e;
        };
        StoreLogged(at(Run(QDate(2006, 7, 20)), QTime(6, 0), QStringLiteral("late day")));
        StoreLogged(at(Run(QDate(2006, 7, 4)), QTime(18, 0), QStringLiteral("evening")));
        StoreLogged(at(Run(QDate(2006, 7, 4)), QTime(7, 0), QStringLiteral("morning")));
        // These two share a date and start time, so their order can only come from the order they
        // were stored in.
        StoreLogged(at(Run(QDate(2006, 7, 4)), QTime(7, 0), QStringLiteral("morning, second")));

        // The earliest date puts this event first among the rows. Every column is set to a value
        // other than its default, so a field read into the wrong member would show up below.
        TEventInfoStructure full = at(Run(QDate(2006, 7, 1), QStringLiteral("6.5"), QStringLiteral("00:51:02.30"), 612),
                                      QTime(5, 45), QStringLiteral("all set"));
        full.evt_notes = QStringLiteral("notes");
        full.evt_scale_id = ScaleId("SCALE_DISTANCE_KM");
        full.vitals.ev_hr_resting = 41;
        full.vitals.ev_hr_chron = 52;
        full.vitals.ev_hr_max = 183;
        full.vitals.ev_hr_in_zone = 3;
        full.vitals.ev_hr_scale_id = ScaleId("SCALE_HRZONE_AEROBIC");
        full.vitals.ev_hr_time = QStringLiteral("00:21:00.00");
        full.vitals.ev_hr_notes = QStringLiteral("steady");
        full.vitals.ev_weight = QStringLiteral("71.5");
        full.vitals.ev_weight_scale_id = ScaleId("SCALE_TYPE_MET");
        full.vitals.ev_sleep = QStringLiteral("7.25");
        full.vitals.ev_body_fat = QStringLiteral("13.5");
        const int fullId = StoreLogged(full);

        const auto rows = t.db().GetReportInfo(frmMainState().CurrentUser, QStringLiteral("06/30/2006"),
                                               QStringLiteral("08/01/2006"), 0);
        QStringList titles;
        for (const TEventInfoStructure &e : rows)
            titles << e.evt_title;
        QCOMPARE(titles, (QStringList{"all set", "morning", "morning, second", "evening", "late day"}));

        const TEventInfoStructure &r = rows.front();
        QCOMPARE(r.evt_id, fullId);
        QCOMPARE(r.evt_date, QDate(2006, 7, 1));
        QCOMPARE(r.evt_start_time, QTime(5, 45));
        QCOMPARE(r.evt_distance, QStringLiteral("6.5"));
        QCOMPARE(r.evt_scale_id, ScaleId("SCALE_DISTANCE_KM"));
        QCOMPARE(r.evt_end_time, QStringLiteral("00:51:02.30"));
        // Calories are compared as a float, and 612 is exactly representable, so the comparison is
        // exact.
        QCOMPARE(r.evt_calories, 612.0f);
        QCOMPARE(r.evt_notes, QStringLiteral("notes"));
        // The event class comes from the event type; a Long Run is a run.
        QCOMPARE(r.event_class, EVENT_CLASS_RUN);
        const TVitalStatsStructure &v = r.vitals;
        QVERIFY(v.ev_id > 0);
        QCOMPARE(v.ev_hr_resting, 41);
        QCOMPARE(v.ev_hr_chron, 52);
        QCOMPARE(v.ev_hr_max, 183);
        QCOMPARE(v.ev_hr_in_zone, 3);
        QCOMPARE(v.ev_hr_scale_id, ScaleId("SCALE_HRZONE_AEROBIC"));
        QCOMPARE(v.ev_hr_time, QStringLiteral("00:21:00.00"));
        QCOMPARE(v.ev_hr_notes, QStringLiteral("steady"));
        QCOMPARE(v.ev_weight, QStringLiteral("71.5"));
        QCOMPARE(v.ev_weight_scale_id, ScaleId("SCALE_TYPE_MET"));
        QCOMPARE(v.ev_sleep, QStringLiteral("7.25"));
        QCOMPARE(v.ev_body_fat, QStringLiteral("13.5"));
    }
};

QTEST_MAIN(TestActivityReport)
#include "test_activityreport.moc"
