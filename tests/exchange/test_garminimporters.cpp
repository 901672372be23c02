// Whole-file imports of the device maker's files through the registry: the
// Forerunner logbook (XML and binary), Training Center version 1 histories and
// version 2 activity files as watches and web services write them.

#include "DataModule.h"
#include "DeviceActivity.h"
#include "DeviceReaders.h"
#include "ForerunnerFolder.h"
#include "GarminFixtures.h"
#include "GarminImporters.h"
#include "ImportErrorLog.h"
#include "ImportTestSupport.h"
#include "Importer.h"
#include "ImporterRegistry.h"

#include <QLocale>
#include <QtTest>

#include <limits>

namespace {

// Collects each lap's time text in lap order, so a whole event can be compared with one list.
QStringList LapTimes(const TEventInfoStructure &e)
{
    QStringList out;
    for (const TEventLapStructure &lap : e.laps)
        out << lap.el_time;
    return out;
}

// Collects each lap's distance text in lap order, as LapTimes does for times.
QStringList LapDistances(const TEventInfoStructure &e)
{
    QStringList out;
    for (const TEventLapStructure &lap : e.laps)
        out << lap.el_distance;
    return out;
}

// Blocks in the day's import error log.
int LoggedFailures(const TImportResult &r)
{
    // Counts failure blocks by the phrase each one contains. A log that was never written, or
    // cannot be opened, counts 0.
    QFile f(r.errorLogPath);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return QString::fromUtf8(f.readAll()).count(QStringLiteral("was unable to be imported"));
}

// A session of two legs: a run of two laps (10 and 12 minutes, average heart
// rates 140 and 150) and a ride of one lap (30 minutes, 160), with a
// transition of 90 seconds before the ride.
QByteArray Session()
{
    QByteArray s = "<MultiSportSession><Id>2010-05-10T12:00:00Z</Id><FirstSport>";
    // The run laps of 600 s and 720 s give the leg 1320 s, and 2000 + 2500 m give 4.5 km.
    s += TcxActivity("Running", {TcxLap("2010-05-10T12:00:00Z", "600", "2000", 140, {150, 171}),
                                 TcxLap("2010-05-10T12:10:00Z", "720", "2500", 150)},
                     "race");
    s += "</FirstSport><NextSport>";
    // The transition of 90 s and 100 m gets calories of 5. Tests remove or spoil just this element
    // by replacing "<Calories>5</Calories>".
    TTcxLap t = TcxLap("2010-05-10T12:22:00Z", "90", "100");
    t.calories = "5";
    s += TcxLapXml(t, "Transition");
    // The ride's one lap of 1800 s and 15000 m has the track rate 180, the highest of the session.
    s += TcxActivity("Biking", {TcxLap("2010-05-10T12:23:30Z", "1800", "15000", 160, {180})});
    s += "</NextSport><Notes>session notes</Notes></MultiSportSession>\n";
    return s;
}

} // namespace

// The error log as written so far: failures that end a file's import go there
// (under the importers' unit) and to the user's message, with no report offer.
static QString ErrorLogText()
{
    // The log is Halvora.log in the program folder. An absent or unreadable log gives an empty
    // string, which fails every contains() check made on it.
    QFile log(GetAppPath() + "Halvora.log");
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

class TestGarminImporters : public QObject {
    Q_OBJECT

    std::unique_ptr<TImportFixture> m_f;

    // Builds each test's import context from the fixture's. It sets the class to import and the
    // three leg types 101 to 103 that init() inserts, so imported legs get known type ids.
    TImportContext Context(int importClass = EVENT_CLASS_RUN)
    {
        TImportContext c = m_f->context();
        c.defaults.importClass = importClass;
        c.defaults.msRunTypeId = 101;
        c.defaults.msBikeTypeId = 102;
        c.defaults.msOtherTypeId = 103;
        return c;
    }

private slots:
    void init()
    {
        // A fresh fixture with metric measures for every test. Lap and total distances below are
        // therefore in km.
        m_f = std::make_unique<TImportFixture>(MEASURE_METRIC);
        // The legs' event types of Context() exist, as the dialog's choices do.
        m_f->db.db().RunSQL(QStringLiteral("insert into event_type (et_id, et_name, et_class) values "
                                           "(101, 'Leg run', 0), (102, 'Leg ride', 1), (103, 'Leg other', 4)"));
    }
    void cleanup()
    {
        // Dropping the fixture and resetting program state keeps databases, files and settings
        // from carrying into the next test.
        m_f.reset();
        TTestProgramFolder::resetProgramState();
    }

    // ---- Forerunner logbook XML

    // Good runs around a run without laps and one whose start cannot be read:
    // the good ones are stored, each bad one is logged once.
    void forerunnerXml()
    {
        const QByteArray runs =
            "<Run><Notes>intervals</Notes>"
            + ForerunnerLap("2005-07-01T13:00:00Z", "PT330.5S", "1000.004", "50")
            + ForerunnerLap("2005-07-01T13:05:30Z", "PT600S", "1000.004", "60") + "</Run>"
            + "<Run><Notes>empty</Notes></Run>"
            + "<Run>" + ForerunnerLap("yesterday", "PT60S", "10", "1") + "</Run>"
            + "<Run>" + ForerunnerLap("2005-07-02T06:00:00Z", "PT3600S", "10000", "700") + "</Run>";
        // Of the four runs, the first and last are good. The run without laps and the run whose
        // start reads "yesterday" fail without stopping the runs after them.
        const TImportResult r = ImportFile(m_f->writeFile("logbook.xml", ForerunnerLogbook(runs)), Context());
        QVERIFY2(r.fileError.isEmpty(), qPrintable(r.fileError));
        QCOMPARE(int(r.imported.size()), 2);
        QCOMPARE(r.failedCount, 2);
        QCOMPARE(LoggedFailures(r), 2);
        const TEventInfoStructure &e = r.imported[0];
        QCOMPARE(e.evt_date, QDate(2005, 7, 1));
        QCOMPARE(e.evt_start_time, QTime(13, 0));
        // PT330.5S reads "5:30" and PT600S "10:00". The end time 00:15:30.00 is 330 + 600 s, so
        // the half second is not carried into the total. Each 1000.004 m lap shows as "1" km, "2"
        // in all, and calories are 50 + 60 = 110.
        QCOMPARE(LapTimes(e), QStringList({"5:30", "10:00"}));
        QCOMPARE(LapDistances(e), QStringList({"1", "1"}));
        QCOMPARE(e.evt_distance, QString("2"));
        QCOMPARE(e.evt_end_time, QString("00:15:30.00"));
        QCOMPARE(e.evt_calories, 110.0f);
        QCOMPARE(e.evt_notes, QString("intervals"));
        // Logbook laps here carry no heart rate, so the average is -1.
        QCOMPARE(e.vitals.ev_hr_chron, -1);
        QCOMPARE(r.imported[1].evt_end_time, QString("01:00:00.00"));
        // Only the two good runs reach the event table.
        QCOMPARE(TableCount(m_f->db.db(), "event"), 2);
    }

    void forerunnerXmlRefusals_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("error");
        // A Training Center file and a root without the logbook namespace are both refused as not
        // Forerunner data. XML that never closes is refused as damaged instead.
        QTest::newRow("another schema") << TcxFile("") << QString(kNotForerunnerData);
        QTest::newRow("no namespace") << QByteArray("<History><Run/></History>") << QString(kNotForerunnerData);
        QTest::newRow("malformed") << QByteArray("<History>\n<Run>\n</History>") << QString("is damaged or ends early");
    }
    void forerunnerXmlRefusals()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, error);
        const QString path = m_f->writeFile("other.xml", content);
        const TImportResult r = ImportFile(path, Context());
        QVERIFY2(r.fileError.contains(error), qPrintable(r.fileError));
        QVERIFY(r.imported.empty());
    }

    // A file cut short: the user reads what happened and what to do, naming
    // the file; the parser's detail goes to the error log under the importers.
    void damagedXmlFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("procedure");
        // Each row cuts a valid file mid-element and gives the procedure name the error log is
        // expected to show for that format.
        QTest::newRow("logbook") << "cut.xml" << ForerunnerLogbook("<Run>" + ForerunnerLap("2005-07-01T13:00:00Z", "PT300S", "1000", "5")).left(200) << "ImportXMLFile";
        QTest::newRow("history") << "cut.hst" << HstFile("<Run>" + HstLap("2006-03-01T07:00:00Z", "600", "2000", 140)).left(300) << "ImportHSTFile";
        QTest::newRow("activities") << "cut.tcx" << TcxFile(TcxActivity("Running", {TcxLap("2010-05-10T12:00:00Z", "600", "2000")})).left(400) << "ImportTCXFile";
    }
    void damagedXmlFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, procedure);
        const QString path = m_f->writeFile(name, content);
        const TImportResult r = ImportFile(path, Context());
        QVERIFY(r.imported.empty());
        // The user's message starts with the file's path, quoted and in native separators, up to "
        // is ".
        QCOMPARE(r.fileError.left(r.fileError.indexOf(" is ")), "The file \"" + QDir::toNativeSeparators(path) + "\"");
        QVERIFY2(r.fileError.contains("is damaged or ends early"), qPrintable(r.fileError));
        // The parser's "Line:" detail stays out of the message and appears only in the error log,
        // and no report is offered.
        QVERIFY2(!r.fileError.contains("Line:"), qPrintable(r.fileError));
        QVERIFY(m_f->reports.reports.empty());
        const QString logged = ErrorLogText();
        QVERIFY2(logged.contains("Unit Name:\tImports\nMethod Name:\t" + procedure + "\n"), qPrintable(logged));
        QVERIFY2(logged.contains(path) && logged.contains("Line:"), qPrintable(logged));
    }

    void ownEventFilesAreNotLogbooks()
    {
        // A file rooted in the program's own events element is not taken as a logbook, while an
        // empty logbook still is.
        QVERIFY(!IsForerunnerXmlCandidate(m_f->writeFile("own.xml", "<HalvoraEvents><Event/></HalvoraEvents>")));
        QVERIFY(IsForerunnerXmlCandidate(m_f->writeFile("fr.xml", ForerunnerLogbook(""))));
    }

    // Device numbers mean the same under a comma-decimal locale.
    void forerunnerXmlUnderCommaLocale()
    {
        const QLocale before;
        // A German default locale writes decimals with a comma, so reading through the default
        // locale would misread "1000.0000000".
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const TImportResult r = ImportFile(
            m_f->writeFile("de.xml", ForerunnerLogbook("<Run>" + ForerunnerLap("2005-07-01T13:00:00Z", "PT300S", "1000.0000000", "5") + "</Run>")),
            Context());
        // Restored before any check: a failing QCOMPARE returns at once and would otherwise leave
        // the German locale set for later tests.
        QLocale::setDefault(before);
        QCOMPARE(int(r.imported.size()), 1);
        // 1000 m still gives "1" km.
        QCOMPARE(r.imported[0].evt_distance, QString("1"));
    }

    // ---- Forerunner binary logbook

    // Runs before a cut are stored whole; the cut ends the file with one
    // report; a run without laps is logged and skipped.
    void binaryLogbook()
    {
        const QByteArray file = BinLogbook({
            {{{kJuly1st2005, 6100, 1000.004f, 20}, {kJuly1st2005 + 61, 6400, 1000.004f, 21}}, "hills", 3},
            {{}, "nothing", 0},
            {{{kJuly1st2005 + 86400, 545099, 10000.0f, 700}}, "long", 0},
            {{{kJuly1st2005 + 2 * 86400, 6000, 100.0f, 1}}, "cut", 0},
        });
        const QString folder = m_f->db.path() + "logbook";
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + "/run1.bin";
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Cutting 30 bytes off the end falls inside the fourth run. That run is neither stored nor
        // counted as failed; the file error reports the cut.
        out.write(file.left(file.size() - 30));
        out.close();

        // The folder importer is given the file's path directly and run through RunImport, not
        // ImportFile.
        const TImporter importer = CreateForerunnerFolderImporter();
        QVERIFY(importer);
        const TImportResult r = RunImport(importer, path, Context());
        QVERIFY(r.fileError.contains(path));
        QCOMPARE(int(r.imported.size()), 2);
        // The failure is the run without laps alone.
        QCOMPARE(r.failedCount, 1);
        QCOMPARE(LoggedFailures(r), 1);
        const TEventInfoStructure &e = r.imported[0];
        QCOMPARE(e.evt_date, QDate(2005, 7, 1));
        QCOMPARE(e.evt_start_time, QTime(13, 0, 0));
        // 6100 and 6400 hundredths read "1:01" and "1:04". The end time 00:02:05.00 is their sum
        // of 125 s, and calories are 20 + 21 = 41.
        QCOMPARE(LapTimes(e), QStringList({"1:01", "1:04"}));
        QCOMPARE(LapDistances(e), QStringList({"1", "1"}));
        QCOMPARE(e.evt_distance, QString("2"));
        QCOMPARE(e.evt_end_time, QString("00:02:05.00"));
        QCOMPARE(e.evt_calories, 41.0f);
        QCOMPARE(e.evt_notes, QString("hills"));
        // 545099 hundredths, that is 5450.99 s, reads "1:30:50" with the hundredths dropped.
        QCOMPARE(LapTimes(r.imported[1]), QStringList({"1:30:50"}));
        QCOMPARE(TableCount(m_f->db.db(), "event"), 2);
        // The cut is written to the error log under the importers' unit.
        QVERIFY2(r.fileError.contains("damaged or ends early"), qPrintable(r.fileError));
        // The cut goes to the error log and the user's message, never to a report offer.
        QVERIFY(m_f->reports.reports.empty());
        const QString logged = ErrorLogText();
        QVERIFY2(logged.contains("Unit Name:\tImports\nMethod Name:\tImportBINFile\n"), qPrintable(logged));
        QVERIFY(logged.contains(path));
    }

    // A run count below 0 is a damaged file, said so naming it and logged; a
    // count of 0 is a logbook without runs, imported quietly.
    void binaryRunCount_data()
    {
        QTest::addColumn<int>("runCount");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("negative") << -5 << true;
        QTest::newRow("smallest") << int(std::numeric_limits<std::int32_t>::min()) << true;
        QTest::newRow("zero") << 0 << false;
    }
    void binaryRunCount()
    {
        QFETCH(int, runCount);
        QFETCH(bool, damaged);
        // The runs in the file are not read: the count says there are none.
        const QString path = m_f->writeFile("count.bin", BinLogbook({{{{kJuly1st2005, 6100, 1000.0f, 20}}, "run", 0}}, 0));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.seek(64);
        TBinWriter count;
        count.i32(runCount);
        file.write(count.bytes);
        file.close();
        const TImporter importer = CreateForerunnerFolderImporter();
        const TImportResult r = RunImport(importer, path, Context());
        // Neither a zero nor a negative count reads the run, so nothing is stored and nothing
        // counts as failed.
        QVERIFY(r.imported.empty());
        QCOMPARE(r.failedCount, 0);
        if (!damaged) {
            QVERIFY(r.fileError.isEmpty());
            QVERIFY(m_f->reports.reports.empty());
            return;
        }
        // The whole message is fixed: it names the file in native separators and tells the user
        // what to do next.
        QCOMPARE(r.fileError, "The file \"" + QDir::toNativeSeparators(path)
                                  + "\" is damaged, so nothing of it was imported. Choose another logbook file, or let "
                                    "the logbook program save this one again.");
        QVERIFY(m_f->reports.reports.empty());
        const QString logged = ErrorLogText();
        QVERIFY2(logged.contains("Unit Name:\tImports\n"), qPrintable(logged));
        // The log gives the reason as a negative number of runs.
        QVERIFY(logged.contains("negative number of runs"));
    }

    // The logbook folder lists files of at least 2048 bytes by name; a folder
    // of smaller files only counts as one without logbook files.
    void logbookFolder()
    {
        QTemporaryDir dir;
        // Writes a file of the given size filled with 'x'. Only its size matters for listing.
        auto write = [&](const QString &name, int size) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(size, 'x'));
        };
        write("small.bin", 2047);
        // 2047 bytes, one below the limit, is not listed, and the folder counts as holding no
        // logbook files.
        QVERIFY(ListForerunnerFiles(dir.path()).isEmpty());
        QVERIFY(!HasForerunnerFiles(dir.path()));
        write("run1.bin", 2048);
        // The file is listed by its base name without ".bin", and ForerunnerFilePath puts the
        // extension back.
        QCOMPARE(ListForerunnerFiles(dir.path()), QStringList({"run1"}));
        QVERIFY(HasForerunnerFiles(dir.path()));
        QCOMPARE(QFileInfo(ForerunnerFilePath(dir.path(), "run1")).fileName(), QString("run1.bin"));
    }

    // ---- Training Center version 2

    // The program that wrote the file picks the reader: only 3.2.2 leaves the
    // transitions out; files that do not say are read by the newer reader.
    void readerByAuthorVersion_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<bool>("transitions");
        QTest::newRow("3.2.2") << QByteArray("3.2.2") << false;
        // Versions on either side of 3.2.2, and 3.2.20 whose text begins with it, all keep
        // transitions.
        QTest::newRow("3.2.3") << QByteArray("3.2.3") << true;
        QTest::newRow("3.2.20") << QByteArray("3.2.20") << true;
        QTest::newRow("2.2.2") << QByteArray("2.2.2") << true;
        QTest::newRow("web service 0.0") << QByteArray("0.0.0") << true;
        QTest::newRow("no Author") << QByteArray() << true;
    }
    void readerByAuthorVersion()
    {
        QFETCH(QByteArray, version);
        QFETCH(bool, transitions);
        // Under class Multisport the session is the one thing in the file that the class reads.
        const TImportResult r =
            ImportFile(m_f->writeFile("ms.tcx", TcxFile("", version, Session())), Context(EVENT_CLASS_MULTISPORT));
        QVERIFY2(r.fileError.isEmpty(), qPrintable(r.fileError));
        QCOMPARE(int(r.imported.size()), 1);
        const TEventInfoStructure &e = r.imported[0];
        // The notes come from the first activity ("race"), not from the session's own Notes
        // element.
        QCOMPARE(e.evt_notes, QString("race"));
        QCOMPARE(e.vitals.ev_hr_chron, 150);   // laps 140, 150, 160; the transition has none
        QCOMPARE(e.vitals.ev_hr_max, 180);
        if (transitions) {
            // With the transition, the run leg reads 22:00 (600 + 720 s), the transition 1:30 and
            // the ride 30:00. 1320 + 90 + 1800 = 3210 s gives 00:53:30, and 4.5 + 0.1 + 15 km
            // gives 19.6.
            QCOMPARE(LapTimes(e), QStringList({"22:00", "1:30", "30:00"}));
            QCOMPARE(e.evt_end_time, QString("00:53:30.00"));
            QCOMPARE(e.laps[1].el_et_id, m_f->db.db().GetTransitionEventTypeID());
            QCOMPARE(e.evt_distance, QString("19.6"));
            QCOMPARE(e.evt_calories, 455.0f);
        } else {
            // Without the transition the end time is 1320 + 1800 = 3120 s, 00:52:00, and the
            // distance is 19.5 km.
            QCOMPARE(LapTimes(e), QStringList({"22:00", "30:00"}));
            QCOMPARE(e.evt_end_time, QString("00:52:00.00"));
            QCOMPARE(e.evt_distance, QString("19.5"));
        }
        // Each leg takes its type from Context(): 101 for the run and 102 for the ride.
        QCOMPARE(e.laps.front().el_et_id, 101);
        QCOMPARE(e.laps.back().el_et_id, 102);
        QCOMPARE(e.laps.front().el_distance, QString("4.5"));
        // The session starts with its first leg's first lap.
        QCOMPARE(e.evt_date, QDate(2010, 5, 10));
        QCOMPARE(e.evt_start_time, QTime(12, 0));
    }

    // Average over the laps that have one; maximum over every point of every
    // track, points without a value passed over.
    void heartRates_data()
    {
        QTest::addColumn<std::vector<int>>("lapHrs");
        QTest::addColumn<std::vector<int>>("trackHrs");
        QTest::addColumn<int>("chron");
        QTest::addColumn<int>("max");
        // First row: the lap without a rate is left out of the average, (140 + 150) / 2 = 145. The
        // maximum 190 comes from the second track, past the -1 point.
        QTest::newRow("one lap without") << std::vector<int>{140, 150, -1} << std::vector<int>{150, 171, 165, -1, 190} << 145 << 190;
        QTest::newRow("none at all") << std::vector<int>{-1, -1, -1} << std::vector<int>{-1, -1} << -1 << -1;
        // Last row: 451 / 3 is 150.33, stored as 150. With no track points the maximum is -1, not
        // taken from the lap averages.
        QTest::newRow("all laps") << std::vector<int>{140, 151, 160} << std::vector<int>{} << 150 << -1;
    }
    void heartRates()
    {
        QFETCH(std::vector<int>, lapHrs);
        QFETCH(std::vector<int>, trackHrs);
        QFETCH(int, chron);
        QFETCH(int, max);
        std::vector<TTcxLap> laps;
        for (std::size_t i = 0; i < lapHrs.size(); ++i) {
            // Lap i starts i minutes after 12:00 and lasts 60 s. Only the second lap carries the
            // track points.
            TTcxLap l = TcxLap("2010-05-10T12:0" + QByteArray::number(int(i)) + ":00Z", "60", "200", lapHrs[i]);
            if (i == 1) {
                l.trackHrs = trackHrs;
                l.trackBreak = 2;   // a pause: the points go on in a second track
            }
            laps.push_back(l);
        }
        const TImportResult r = ImportFile(m_f->writeFile("hr.tcx", TcxFile(TcxActivity("Running", laps))), Context());
        QCOMPARE(int(r.imported.size()), 1);
        QCOMPARE(r.imported[0].vitals.ev_hr_chron, chron);
        QCOMPARE(r.imported[0].vitals.ev_hr_max, max);
    }

    // One broken activity between two good ones: the good ones are stored and
    // one entry is logged; an activity without laps is logged with 0 laps.
    void brokenActivityFailsAlone()
    {
        // The broken lap is the second of its activity, so the good first lap does not save it:
        // the whole activity fails.
        TTcxLap broken = TcxLap("2010-05-11T12:00:00Z", "600", "2000");
        broken.seconds = QByteArray();   // no TotalTimeSeconds
        const QByteArray file = TcxFile(TcxActivity("Running", {TcxLap("2010-05-10T12:00:00Z", "600", "2000")})
                                        + TcxActivity("Running", {TcxLap("2010-05-11T11:00:00Z", "60", "100"), broken})
                                        + TcxActivity("Running", {})
                                        + TcxActivity("Running", {TcxLap("2010-05-12T12:00:00Z", "900", "3000")}));
        const TImportResult r = ImportFile(m_f->writeFile("broken.tcx", file), Context());
        QCOMPARE(int(r.imported.size()), 2);
        QCOMPARE(r.failedCount, 2);
        QCOMPARE(LoggedFailures(r), 2);
        QFile log(r.errorLogPath);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        // The failed activity is logged with its first lap's start and its count of 2 laps, and
        // the empty activity with 0.
        QVERIFY(text.contains("2010-05-11T11:00:00Z"));
        QVERIFY(text.contains("Number of Laps:\t\t2"));
        QVERIFY(text.contains("Number of Laps:\t\t0"));
        // The good activity after both failures is still stored, in file order.
        QCOMPARE(r.imported[1].evt_date, QDate(2010, 5, 12));
    }

    // An export of a web service: no Author, extensions of other namespaces,
    // a pause that makes two tracks, points without heart rate or position,
    // a lap without Calories, a 4-hour lap; the ride of the file is left out
    // for the class Run.
    void webServiceExport()
    {
        // Written with its offset from UTC: 05:00 UTC.
        TTcxLap first = TcxLap("2010-05-10T07:00:00.000+02:00", "14400.4", "42195.5", 150, {120, -1, 171, -1, 165});
        first.trackBreak = 3;
        TTcxLap second = TcxLap("2010-05-10T09:00:00Z", "300", "1000", -1, {-1, -1});
        second.calories = QByteArray();
        const QByteArray file = TcxFile(TcxActivity("Biking", {TcxLap("2010-05-09T12:00:00Z", "600", "5000")})
                                            + TcxActivity("Running", {first, second}, "marathon"),
                                        QByteArray());
        const TImportResult r = ImportFile(m_f->writeFile("strava.tcx", file), Context());
        QVERIFY2(r.fileError.isEmpty(), qPrintable(r.fileError));
        QCOMPARE(int(r.imported.size()), 1);
        const TEventInfoStructure &e = r.imported[0];
        QCOMPARE(e.evt_date, QDate(2010, 5, 10));
        QCOMPARE(e.evt_start_time, QTime(5, 0));
        // 14400.4 + 300 = 14700.4 s gives 04:05:00.40. The first lap reads "4:00:00.40", keeping
        // its tenth as hundredths.
        QCOMPARE(e.evt_end_time, QString("04:05:00.40"));
        QCOMPARE(LapTimes(e), QStringList({"4:00:00.40", "5:00"}));
        // 42195.5 + 1000 m is 43.1955 km, shown as 43.2.
        QCOMPARE(e.evt_distance, QString("43.2"));
        QCOMPARE(e.evt_calories, 150.0f);
        // The second lap has no rate, so the average is the first lap's 150 alone. The maximum 171
        // comes from the points, with the -1 points passed over.
        QCOMPARE(e.vitals.ev_hr_chron, 150);
        QCOMPARE(e.vitals.ev_hr_max, 171);
        QCOMPARE(e.evt_notes, QString("marathon"));
        QCOMPARE(e.evt_type, EVENT_LOGGED);
    }

    void stampsWithOffsets_data()
    {
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QString>("utc");
        QTest::newRow("UTC") << "2010-05-10T12:00:00Z" << "2010-05-10T12:00:00Z";
        QTest::newRow("ahead") << "2010-05-10T14:00:00+02:00" << "2010-05-10T12:00:00Z";
        // 21:30 at -05:30 is 03:00 UTC the next day, and the .250 fraction does not appear in the
        // result.
        QTest::newRow("behind, next day") << "2010-05-10T21:30:00.250-05:30" << "2010-05-11T03:00:00Z";
        QTest::newRow("zero offset") << "2010-05-10T12:00:00+00:00" << "2010-05-10T12:00:00Z";
        // A stamp that cannot be read, or whose offset is out of range, is returned unchanged.
        QTest::newRow("not a stamp") << "yesterday+02:00" << "yesterday+02:00";
        QTest::newRow("impossible offset") << "2010-05-10T12:00:00+25:00" << "2010-05-10T12:00:00+25:00";
    }
    void stampsWithOffsets()
    {
        QFETCH(QString, stamp);
        QFETCH(QString, utc);
        QCOMPARE(DeviceUtcStamp(stamp), utc);
    }

    // A transition is read whole or not at all: one without Calories adds
    // neither a record nor its time.
    void transitionWholeOrNothing()
    {
        QByteArray session = Session();
        // Version 3.3.0 picks the reader that keeps transitions, so only the removed Calories
        // drops this one.
        session.replace("<Calories>5</Calories>", "");
        const TImportResult r =
            ImportFile(m_f->writeFile("t.tcx", TcxFile("", "3.3.0", session)), Context(EVENT_CLASS_MULTISPORT));
        QCOMPARE(int(r.imported.size()), 1);
        // The result matches the 3.2.2 case: 1320 + 1800 s and 4.5 + 15 km.
        QCOMPARE(LapTimes(r.imported[0]), QStringList({"22:00", "30:00"}));
        QCOMPARE(r.imported[0].evt_end_time, QString("00:52:00.00"));
        QCOMPARE(r.imported[0].evt_distance, QString("19.5"));
    }

    // A pool swim (class Other): rests are laps of zero distance.
    void poolSwim()
    {
        const QByteArray file = TcxFile(TcxActivity("Other", {TcxLap("2010-05-10T06:00:00Z", "60", "50"),
                                                              TcxLap("2010-05-10T06:01:00Z", "30", "0"),
                                                              TcxLap("2010-05-10T06:01:30Z", "62.5", "50")}));
        const TImportResult r = ImportFile(m_f->writeFile("swim.tcx", file), Context(EVENT_CLASS_OTHER));
        QCOMPARE(int(r.imported.size()), 1);
        // 50 m reads "0.05" km and the rest "0". 100 m in all gives "0.1", and 60 + 30 + 62.5 =
        // 152.5 s gives 00:02:32.50.
        QCOMPARE(LapDistances(r.imported[0]), QStringList({"0.05", "0", "0.05"}));
        QCOMPARE(r.imported[0].evt_distance, QString("0.1"));
        QCOMPARE(r.imported[0].evt_end_time, QString("00:02:32.50"));
        // The class Swim reads nothing, and nothing fails.
        const TImportResult none = ImportFile(m_f->writeFile("swim2.tcx", file), Context(EVENT_CLASS_SWIM));
        QVERIFY(none.imported.empty());
        QVERIFY(none.fileError.isEmpty());
        QCOMPARE(none.failedCount, 0);
    }

    // A Training Center file holds none of the chosen class: nothing is
    // stored, and one note says what the file holds and which class imports
    // it. Whenever the class reads something of the file (stored, failed or
    // not), or the file holds nothing, there is no note.
    void noneOfTheClass_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("importClass");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("note");
        const QByteArray swim = TcxActivity("Other", {TcxLap("2010-05-10T06:00:00Z", "60", "50")});
        const QByteArray run = TcxActivity("Running", {TcxLap("2010-05-11T06:00:00Z", "600", "2000")});
        const QByteArray ride = TcxActivity("Biking", {TcxLap("2010-05-12T06:00:00Z", "600", "9000")});
        TTcxLap noTime = TcxLap("2010-05-13T06:00:00Z", "600", "2000");
        noTime.seconds = QByteArray();
        // Lines in the note are separated by "\n\r", and a blank line is two of them.
        const QString swimNote = "Nothing was imported: the file holds no events of the class %1.\n\r\n\r"
                                 "It holds 1 activity of the sport \"Other\", which the class Other imports.\n\r\n\r"
                                 "Choose the class Other and import the file again.";
        QTest::newRow("swim as Swim") << "a.tcx" << TcxFile(swim) << int(EVENT_CLASS_SWIM) << 0 << swimNote.arg("Swim");
        QTest::newRow("swim as Run") << "a.tcx" << TcxFile(swim) << int(EVENT_CLASS_RUN) << 0 << swimNote.arg("Run");
        // The note is the same whichever reader the author version picks.
        QTest::newRow("swim of 3.2.2 as Swim") << "a.tcx" << TcxFile(swim, "3.2.2") << int(EVENT_CLASS_SWIM) << 0
                                               << swimNote.arg("Swim");
        QTest::newRow("swim as Other") << "a.tcx" << TcxFile(swim) << int(EVENT_CLASS_OTHER) << 1 << QString();
        // The run is imported, so the swim beside it brings no note.
        QTest::newRow("run and swim as Run") << "a.tcx" << TcxFile(run + swim) << int(EVENT_CLASS_RUN) << 1 << QString();
        // The run fails but was read by class Run, so there is no note.
        QTest::newRow("a run that fails, as Run")
            << "a.tcx" << TcxFile(TcxActivity("Running", {noTime}) + swim) << int(EVENT_CLASS_RUN) << 0 << QString();
        QTest::newRow("nothing at all as Swim") << "a.tcx" << TcxFile("") << int(EVENT_CLASS_SWIM) << 0 << QString();
        // When the file holds more than one kind, the note lists each with its count, singular or
        // plural. It ends with a general choice instead of naming one class.
        QTest::newRow("runs, a ride and a session as Other")
            << "a.tcx" << TcxFile(run + ride + run, "3.2.3", Session()) << int(EVENT_CLASS_OTHER) << 0
            << QString("Nothing was imported: the file holds no events of the class Other.\n\r\n\rIt holds:\n\r"
                       "2 activities of the sport \"Running\", which the class Run imports\n\r"
                       "1 activity of the sport \"Biking\", which the class Bike imports\n\r"
                       "1 multisport session, which the class Multisport imports\n\r\n\r"
                       "Choose the class of the events you want and import the file again.");
        QTest::newRow("a run as Multisport")
            << "a.tcx" << TcxFile(run) << int(EVENT_CLASS_MULTISPORT) << 0
            << QString("Nothing was imported: the file holds no events of the class Multisport.\n\r\n\r"
                       "It holds 1 activity of the sport \"Running\", which the class Run imports.\n\r\n\r"
                       "Choose the class Run and import the file again.");
        // A sport that no class imports gets no closing advice to choose a class.
        QTest::newRow("a sport no class reads, as Swim")
            << "a.tcx" << TcxFile(TcxActivity("Swimming", {TcxLap("2010-05-10T06:00:00Z", "60", "50")}))
            << int(EVENT_CLASS_SWIM) << 0
            << QString("Nothing was imported: the file holds no events of the class Swim.\n\r\n\r"
                       "It holds 1 activity of the sport \"Swimming\", which no class imports.");
        // Two sports that no class reads are counted together as "other sports".
        QTest::newRow("two sports no class reads, as Run")
            << "a.tcx"
            << TcxFile(TcxActivity("Swimming", {TcxLap("2010-05-10T06:00:00Z", "60", "50")})
                       + TcxActivity("Rowing", {TcxLap("2010-05-11T06:00:00Z", "60", "50")}))
            << int(EVENT_CLASS_RUN) << 0
            << QString("Nothing was imported: the file holds no events of the class Run.\n\r\n\r"
                       "It holds 2 activities of other sports, which no class imports.");
        const QByteArray historyRun = "<Run>" + HstLap("2006-03-01T07:00:00Z", "600", "2000", -1) + "</Run>";
        QTest::newRow("history of a run as Swim")
            << "h.hst" << HstFile(historyRun) << int(EVENT_CLASS_SWIM) << 0
            << QString("Nothing was imported: the file holds no events of the class Swim.\n\r\n\r"
                       "It holds 1 activity of the sport \"Running\", which the class Run imports.\n\r\n\r"
                       "Choose the class Run and import the file again.");
        // Runs given as HstFile's third argument are reported as the sport "Other".
        QTest::newRow("history of an other as Bike")
            << "h.hst" << HstFile("", {}, historyRun + historyRun) << int(EVENT_CLASS_BIKE) << 0
            << QString("Nothing was imported: the file holds no events of the class Bike.\n\r\n\r"
                       "It holds 2 activities of the sport \"Other\", which the class Other imports.\n\r\n\r"
                       "Choose the class Other and import the file again.");
        QTest::newRow("history of a session as Run")
            << "h.hst"
            << HstFile("", "<MultiSportSession><FirstSport Sport=\"Running\">" + historyRun
                               + "</FirstSport></MultiSportSession>")
            << int(EVENT_CLASS_RUN) << 0
            << QString("Nothing was imported: the file holds no events of the class Run.\n\r\n\r"
                       "It holds 1 multisport session, which the class Multisport imports.\n\r\n\r"
                       "Choose the class Multisport and import the file again.");
        // The same runs import under class Other, with no note.
        QTest::newRow("history of an other as Other")
            << "h.hst" << HstFile("", {}, historyRun) << int(EVENT_CLASS_OTHER) << 1 << QString();
    }
    void noneOfTheClass()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(int, importClass);
        QFETCH(int, stored);
        QFETCH(QString, note);
        const TImportResult r = ImportFile(m_f->writeFile(file, content), Context(importClass));
        QVERIFY2(r.fileError.isEmpty(), qPrintable(r.fileError));
        QCOMPARE(int(r.imported.size()), stored);
        // The event table is counted too, so what is stored matches what the result returns.
        QCOMPARE(TableCount(m_f->db.db(), "event"), stored);
        QCOMPARE(NoneOfClassMessage(r), note);
    }

    void tcxRefusals()
    {
        // A version 1 history under a .tcx name is refused as not Forerunner data. A .tcx cut at
        // 120 bytes is damaged and named.
        const TImportResult v1 = ImportFile(m_f->writeFile("v1.tcx", HstFile("")), Context());
        QCOMPARE(v1.fileError, QString(kNotForerunnerData));
        const TImportResult broken = ImportFile(m_f->writeFile("cut.tcx", TcxFile("").left(120)), Context());
        QVERIFY(broken.fileError.contains("cut.tcx"));
        QVERIFY(broken.fileError.contains("damaged or ends early"));
    }

    // A value that is written but cannot be read: a lap time fails its event,
    // which is logged with the reason, and the good event beside it is stored;
    // a heart rate or a transition value is left out, the event is stored,
    // and the day's import log names the value. An empty value is absent.
    void unreadableValuesFollowTheirField_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("importClass");
        QTest::addColumn<QString>("leftOut");   // empty: nothing is left out; "fails": the event fails
        QTest::addColumn<QString>("hr");        // average|maximum heart rate of the event

        TTcxLap hrLap = TcxLap("2010-05-11T12:00:00Z", "600", "2000", 140, {150, 151});
        // The good activity comes first, so r.imported[1] in the check is always the spoiled one.
        const QByteArray good = TcxActivity("Running", {TcxLap("2010-05-10T12:00:00Z", "600", "2000")});
        auto tcx = [&](const QByteArray &from, const QByteArray &to) {
            return TcxFile(good + TcxActivity("Running", {hrLap}).replace(from, to));
        };
        // hr is "average|maximum". The unreadable lap rate leaves the average at -1, while the
        // maximum 151 still comes from the track.
        QTest::newRow("tcx lap heart rate") << tcx("<Value>140</Value>", "<Value>high</Value>") << "a.tcx"
                                            << int(EVENT_CLASS_RUN) << "Lap heart rate \"high\" (not a whole number)" << "-1|151";
        // The unreadable 151 is left out, so the maximum falls to 150, while the lap's 140 stays.
        QTest::newRow("tcx track heart rate") << tcx("<Value>151</Value>", "<Value>1x</Value>") << "b.tcx"
                                              << int(EVENT_CLASS_RUN) << "Track heart rate \"1x\" (not a whole number)" << "140|150";
        // A track of many unreadable points is named once, with their number.
        QTest::newRow("tcx many track heart rates")
            << tcx("<Value>151</Value>", "<Value>1x</Value>").replace("<Value>150</Value>", "<Value>2y</Value>") << "i.tcx"
            << int(EVENT_CLASS_RUN) << "Track heart rate \"2y\" (not a whole number; 1 more track points like it)" << "140|-1";
        // A blank value is taken as no value. The average is -1 as with "high", but nothing is
        // logged as left out.
        QTest::newRow("tcx empty heart rate is none") << tcx("<Value>140</Value>", "<Value> </Value>") << "c.tcx"
                                                      << int(EVENT_CLASS_RUN) << QString() << "-1|151";
        // Two sessions, the second moved to 2010-05-12 with its transition's calories spoiled. hr
        // is empty, so heart rates are not checked.
        QTest::newRow("tcx transition calories")
            << TcxFile("", "3.3.0", Session() + QByteArray(Session()).replace("<Calories>5</Calories>", "<Calories>n/a</Calories>").replace("2010-05-10", "2010-05-12"))
            << "d.tcx" << int(EVENT_CLASS_MULTISPORT) << "Transition \"n/a\" (its Calories is not a number)" << QString();
        QTest::newRow("hst lap heart rate")
            << HstFile("<Run>" + HstLap("2006-03-01T07:00:00Z", "600", "2000", 140) + "</Run><Run>"
                       + HstLap("2006-03-02T07:00:00Z", "600", "2000", 140).replace(">140<", ">none<") + "</Run>")
            << "e.hst" << int(EVENT_CLASS_RUN) << "Lap heart rate \"none\" (not a whole number)" << "-1|-1";
        auto logbook = [](const char *duration) {
            return ForerunnerLogbook("<Run>" + ForerunnerLap("2005-07-01T13:00:00Z", "PT300S", "1000", "5") + "</Run><Run>"
                                     + ForerunnerLap("2005-07-02T13:00:00Z", duration, "1000", "5") + "</Run>");
        };
        // Durations the logbook reader cannot take fail their run: hours and minutes, letters, or
        // too many digits of seconds.
        QTest::newRow("logbook duration with hours") << logbook("PT1H30M") << "f.xml" << int(EVENT_CLASS_RUN) << "fails" << QString();
        QTest::newRow("logbook duration with letters") << logbook("PT12abc") << "g.xml" << int(EVENT_CLASS_RUN) << "fails" << QString();
        QTest::newRow("logbook duration too long to cut") << logbook("PT1234567890S") << "h.xml" << int(EVENT_CLASS_RUN) << "fails" << QString();
    }
    void unreadableValuesFollowTheirField()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, name);
        QFETCH(int, importClass);
        QFETCH(QString, leftOut);
        QFETCH(QString, hr);
        const TImportResult r = ImportFile(m_f->writeFile(name, file), Context(importClass));
        QVERIFY2(r.fileError.isEmpty(), qPrintable(r.fileError));
        QFile logFile(r.errorLogPath);
        const QString log = logFile.open(QIODevice::ReadOnly) ? QString::fromUtf8(logFile.readAll()) : QString();
        // "fails" marks rows where the spoiled run fails instead of losing one value.
        const bool fails = leftOut == QLatin1String("fails");
        QCOMPARE(int(r.imported.size()), fails ? 1 : 2);
        QCOMPARE(r.failedCount, fails ? 1 : 0);
        QCOMPARE(LoggedFailures(r), fails ? 1 : 0);
        QCOMPARE(TableCount(m_f->db.db(), "event"), fails ? 1 : 2);
        if (fails) {
            QVERIFY2(log.contains(QStringLiteral("Reason:\t\t")), qPrintable(log));
            return;
        }
        if (leftOut.isEmpty())
            QVERIFY2(!log.contains(QStringLiteral("left out")), qPrintable(log));
        else
            QVERIFY2(log.contains(QLatin1Char('\t') + leftOut), qPrintable(log));
        // A heart rate left out is none: no average or maximum is made of it.
        const TEventInfoStructure &e = r.imported[1];
        if (!hr.isEmpty())
            QCOMPARE(QString::number(e.vitals.ev_hr_chron) + QLatin1Char('|') + QString::number(e.vitals.ev_hr_max), hr);
    }

    // Heart rates and calories of any size reach the importer as written,
    // never wrapped into the schema's narrow types.
    void valuesAreReadWide()
    {
        TTcxLap lap = TcxLap("2010-05-10T12:00:00Z", "600", "2000", 140, {300, 20});
        lap.calories = "-150";
        const QByteArray xml = TcxFile(TcxActivity("Running", {lap}).replace("<Value>140</Value>", "<Value>-3</Value>"));
        // The parsed file goes straight to ImportTCV323File, so the values are checked as read,
        // before any event is made of them. The callback keeps each activity and returns true.
        const TXmlDocument doc = TXmlDocument::parse(xml.constData(), std::size_t(xml.size()), "wide.tcx");
        std::vector<TDeviceActivity> read;
        ImportTCV323File(doc, EVENT_CLASS_RUN, [&](TDeviceActivity &&a, int, int) {
            read.push_back(std::move(a));
            return true;
        });
        QCOMPARE(int(read.size()), 1);
        QVERIFY2(read[0].error.isEmpty(), qPrintable(read[0].error));
        // Calories of -150, a lap rate of -3 and a track rate of 300 come through as written, and
        // the maximum is 300.
        QCOMPARE(read[0].legs[0].laps[0].calories, -150.0);
        QCOMPARE(read[0].legs[0].laps[0].averageHr, -3);
        QCOMPARE(read[0].maxHr, 300);

        // 4294967396 is 2^32 + 100, so a 32-bit read would wrap it to 100.
        const QByteArray logbook = ForerunnerLogbook("<Run>" + ForerunnerLap("2005-07-01T13:00:00Z", "PT300S", "1000", "4294967396") + "</Run>");
        const TXmlDocument fr = TXmlDocument::parse(logbook.constData(), std::size_t(logbook.size()), "wide.xml");
        double calories = 0;
        ReadForerunnerLogbook(fr, [&](TDeviceActivity &&a, int, int) {
            calories = a.legs[0].laps[0].calories;
            return true;
        });
        QCOMPARE(calories, 4294967396.0);
    }

    // Heart rates too large to add in 32 bits are averaged as they are: the
    // event gets their real average (or none, when it is out of range), never
    // a wrapped sum.
    void hugeHeartRatesAverageWide()
    {
        // Two lap averages of 2000000000 add up to 4000000000, above the 32-bit limit of
        // 2147483647. A wrapped sum would be negative.
        const QByteArray file = TcxFile(TcxActivity("Running", {TcxLap("2010-05-10T12:00:00Z", "60", "200", 140),
                                                                TcxLap("2010-05-10T12:01:00Z", "60", "200", 140)})
                                            .replace("<Value>140</Value>", "<Value>2000000000</Value>"));
        const TImportResult r = ImportFile(m_f->writeFile("huge.tcx", file), Context());
        QCOMPARE(int(r.imported.size()), 1);
        const int chron = r.imported[0].vitals.ev_hr_chron;
        // Either the true average, 2000000000, or -1 for a value out of range is accepted.
        QVERIFY2(chron == 2000000000 || chron == -1, qPrintable(QString::number(chron)));
    }

    // A binary lap whose distance is not a number fails its run instead of
    // being stored as 0.
    void binaryDistanceNotANumber_data()
    {
        QTest::addColumn<float>("metres");
        QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN();
        QTest::newRow("infinite") << std::numeric_limits<float>::infinity();
    }
    void binaryDistanceNotANumber()
    {
        QFETCH(float, metres);
        // The good run comes first and is stored, and the second run's single lap has the row's
        // distance.
        const QByteArray file = BinLogbook({
            {{{kJuly1st2005, 6100, 1000.0f, 20}}, "good", 0},
            {{{kJuly1st2005 + 86400, 6100, metres, 20}}, "bad", 0},
        });
        const QString path = m_f->writeFile("nan.bin", file);
        const TImporter importer = CreateForerunnerFolderImporter();
        const TImportResult r = RunImport(importer, path, Context());
        // The bad distance fails one run, not the file, so there is no file error.
        QVERIFY2(r.fileError.isEmpty(), qPrintable(r.fileError));
        QCOMPARE(int(r.imported.size()), 1);
        QCOMPARE(r.imported[0].evt_notes, QString("good"));
        QCOMPARE(r.failedCount, 1);
        QCOMPARE(LoggedFailures(r), 1);
    }

    // ---- Training Center version 1

    void historyRuns()
    {
        // The first run's laps average (140 + 150) / 2 = 145, since the third has none. 190 is the
        // track maximum past its -1. Three 600 s laps of 2000 m give 00:30:00.00 and 6 km.
        const QByteArray runs =
            "<Run>" + HstLap("2006-03-01T07:00:00Z", "600", "2000", 140, {150, 171, 165, -1, 190})
            + HstLap("2006-03-01T07:10:00Z", "600", "2000", 150) + HstLap("2006-03-01T07:20:00Z", "600", "2000", -1)
            + "<Notes>three laps</Notes></Run>"
            + "<Folder Name=\"old\"><Run>" + HstLap("2006-02-01T07:00:00Z", "60", "100", -1) + "</Run></Folder>";
        const TImportResult r = ImportFile(m_f->writeFile("h.hst", HstFile(runs)), Context());
        QVERIFY2(r.fileError.isEmpty(), qPrintable(r.fileError));
        QCOMPARE(int(r.imported.size()), 1);   // the sub-folder's run is not read
        const TEventInfoStructure &e = r.imported[0];
        QCOMPARE(e.evt_notes, QString("three laps"));
        QCOMPARE(e.vitals.ev_hr_chron, 145);
        QCOMPARE(e.vitals.ev_hr_max, 190);
        QCOMPARE(e.evt_end_time, QString("00:30:00.00"));
        QCOMPARE(e.evt_distance, QString("6"));
    }

    void historyMultisport()
    {
        // In version 1 the transition is not a lap: its 90 s are left out of the times below, and
        // its unreadable StartTime fails nothing.
        const QByteArray session =
            "<MultiSportSession><FirstSport Sport=\"Running\"><Run>" + HstLap("2006-03-01T07:00:00Z", "600", "2000", 140)
            + HstLap("2006-03-01T07:10:00Z", "720", "2000", -1)
            + "<Notes>duathlon</Notes></Run></FirstSport><NextSport Sport=\"Swimming\"><Transition StartTime=\"x\">"
              "<TotalTimeSeconds>90</TotalTimeSeconds><DistanceMeters>1</DistanceMeters><Calories>1</Calories></Transition><Run>"
            + HstLap("2006-03-01T07:23:30Z", "1800", "1000", 150) + "</Run></NextSport></MultiSportSession>";
        const TImportResult r = ImportFile(m_f->writeFile("ms.hst", HstFile("", session)), Context(EVENT_CLASS_MULTISPORT));
        QCOMPARE(int(r.imported.size()), 1);
        const TEventInfoStructure &e = r.imported[0];
        // The run leg, 600 + 720 s, reads 22:00 and the swim leg 30:00. 1320 + 1800 s gives
        // 00:52:00.
        QCOMPARE(LapTimes(e), QStringList({"22:00", "30:00"}));
        QCOMPARE(e.evt_end_time, QString("00:52:00.00"));
        QCOMPARE(e.laps[0].el_et_id, 101);
        // The Swimming leg has none of the three leg types Context() sets, and gets -1.
        QCOMPARE(e.laps[1].el_et_id, -1);
        // The laps with rates are 140 and 150. The middle lap's -1 is left out, giving 145.
        QCOMPARE(e.vitals.ev_hr_chron, 145);
        QCOMPARE(e.evt_notes, QString("duathlon"));
        QCOMPARE(e.evt_date, QDate(2006, 3, 1));
        QCOMPARE(e.evt_start_time, QTime(7, 0));
    }

    void historyRefusals()
    {
        // A bare HistoryDatabase root is refused with the old-history message, and a version 2
        // file under a .hst name as not Forerunner data.
        const TImportResult old = ImportFile(m_f->writeFile("old.hst", "<HistoryDatabase/>"), Context());
        QCOMPARE(old.fileError, QString(kOldHistoryFile));
        const TImportResult v2 = ImportFile(m_f->writeFile("v2.hst", TcxFile("")), Context());
        QCOMPARE(v2.fileError, QString(kNotForerunnerData));
    }

    // Two laps of 1006 m: 1.01 km each. The binary logbook adds the rounded
    // laps (2.02), the XML files round the sum of the laps (2.01).
    void lapDistancesRoundedByFormat_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("total");
        QTest::newRow("binary logbook") << "bin" << "2.02";
        QTest::newRow("logbook XML") << "xml" << "2.01";
        QTest::newRow("activity file") << "tcx" << "2.01";
    }
    void lapDistancesRoundedByFormat()
    {
        QFETCH(QString, format);
        QFETCH(QString, total);
        TImportResult r;
        if (format == QLatin1String("bin")) {
            const QString folder = m_f->db.path() + "logbook";
            QVERIFY(QDir().mkpath(folder));
            const QString path = folder + "/run2.bin";
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            // Two binary laps of 60000 hundredths (10 min) and 1006 m each, the second starting
            // 600 s after the first.
            out.write(BinLogbook({{{{kJuly1st2005, 60000, 1006.0f, 50}, {kJuly1st2005 + 600, 60000, 1006.0f, 50}},
                                   "pair",
                                   0}}));
            out.close();
            const TImporter importer = CreateForerunnerFolderImporter();
            QVERIFY(importer);
            r = RunImport(importer, path, Context());
        } else if (format == QLatin1String("xml")) {
            r = ImportFile(m_f->writeFile("pair.xml",
                                          ForerunnerLogbook("<Run>" + ForerunnerLap("2005-07-01T13:00:00Z", "PT600S", "1006", "50")
                                                            + ForerunnerLap("2005-07-01T13:10:00Z", "PT600S", "1006", "50")
                                                            + "</Run>")),
                           Context());
        } else {
            r = ImportFile(m_f->writeFile("pair.tcx", TcxFile(TcxActivity("Running", {TcxLap("2005-07-01T13:00:00Z", "600", "1006"),
                                                                                       TcxLap("2005-07-01T13:10:00Z", "600", "1006")}))),
                           Context());
        }
        QVERIFY2(r.fileError.isEmpty(), qPrintable(r.fileError));
        QCOMPARE(int(r.imported.size()), 1);
        // Every format shows each lap as 1.01 km; only the totals differ.
        QCOMPARE(LapDistances(r.imported[0]), QStringList({"1.01", "1.01"}));
        QCOMPARE(r.imported[0].evt_distance, total);
    }
};

QTEST_GUILESS_MAIN(TestGarminImporters)
#include "test_garminimporters.moc"
