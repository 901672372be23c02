// An import killed outright (SIGKILL, as a crash or a power cut of the program
// would end it) at several points: the data file stays sound, opens, and holds
// either the whole import or nothing of it, with no row pointing at nothing.
//
// The import runs in a child: this test program started again with
// "--import-child". It stops where it is told (at the nth progress report, or
// once the import has returned) and waits to be killed, so the points of the
// kill do not depend on timing; a few more kills land after a short delay
// wherever the import happens to be.

#include "AppState.h"
#include "DataModule.h"
#include "ErrorLog.h"
#include "ImportContext.h"
#include "ImportPrompt.h"
#include "Importer.h"
#include "ImporterRegistry.h"
#include "Lookups.h"
#include "TestSupportCore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

namespace {
constexpr int kEvents = 300;
const char *kChildSwitch = "--import-child";

void Say(const char *line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The child: imports the file into the data file of the program folder as
// the user, stopping for good at the given point.
//   stopAt > 0: at the stopAt-th progress report of the importer
//   stopAt = -1: once the import has returned (and committed)
//   stopAt = 0: never; the child ends when the import is done
int RunChild(const QStringList &args)
{
    const QString folder = args.value(2);
    const QString file = args.value(3);
    const int userId = args.value(4).toInt();
    const int stopAt = args.value(5).toInt();
    SetAppPathOverride(folder);
    // The child's settings stay in its program folder, as every test's do.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder + QStringLiteral("settings"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder + QStringLiteral("settings"));
    frmMainState().ApplicationDirectory = folder;
    TdbModule db;
    db.SetConnectPath(folder + QStringLiteral("data/Halvora.add"));
    if (!db.Connect())
        return 2;
    SetDbModule(&db);
    gblVersionStored = true;
    gblStoredVersion = gblAppVersion;
    db.LoadStartUpValues(QDate(2010, 6, 1));
    db.GetSystemLookupEntries();
    gblGetEventTypes();
    gblGetCourseInfo();
    gblGetGearInfo();
    gblGetGearTypes();
    gblGetWxConditions();

    TScriptedImportPrompt prompt;
    prompt.fallback = TImportPrompt::DuplicateNoToAll;
    TImportContext context;
    context.userId = userId;
    context.userWeight = QStringLiteral("70");
    context.distanceScaleId = GetSystemLookupTableID(QStringLiteral("SCALE_DISTANCE_MI"));
    context.temperatureScale = TEMP_FAHRENHEIT;
    context.store = &db;
    context.programFolder = GetAppPath();
    context.prompt = &prompt;
    context.clock = [] { return QDateTime(QDate(2010, 6, 1), QTime(12, 0)); };
    context.defaults.eventTypeId = GetEventTypeID(QStringLiteral("Training Run"));
    context.defaults.eventClass = EVENT_CLASS_RUN;
    context.defaults.courseId = GetCourseID(QStringLiteral("General"));
    int reports = 0;
    context.progress = [&](qint64, qint64) {
        if (++reports == stopAt) {
            Say("stopped");
            for (;;)
                pause();
        }
        return true;
    };
    const TImporter importer = CreateImporterFor(file);
    if (!importer)
        return 3;
    Say("ready");
    const TImportResult result = RunImport(importer, file, context);
    if (!result.fileError.isEmpty() || int(result.imported.size()) != kEvents)
        return 4;
    if (stopAt == -1) {
        Say("stopped");
        for (;;)
            pause();
    }
    return 0;
}

// The program's own file: 300 logged events naming a course, an event type
// and gear that the data file lacks, each with laps, vitals and weather.
QByteArray OwnFormatFile()
{
    QByteArray xml = "<?xml version=\"1.0\"?><HalvoraEvents>"
                     "<EventTypeInfo><EventType><Name>Crash Tempo</Name><Desc/><Class>0</Class></EventType>"
                     "</EventTypeInfo><CourseInfo><Course><Name>Crash Hill</Name><Desc/><Length>5000</Length>"
                     "</Course></CourseInfo>";
    const QByteArray fahrenheit = QByteArray::number(ScaleId("SCALE_TEMP_FAHR"));
    for (int i = 0; i < kEvents; ++i)
        xml += "<EventInfo><Type>1</Type><Date>" + QByteArray::number(39000 + i) + "</Date><Distance>"
               + QByteArray::number(5000 + i) + "</Distance><StartTime>0.25</StartTime><Class>0</Class>"
               "<EventType>Crash Tempo</EventType><Course>Crash Hill</Course><Duration>00:30:00.00</Duration>"
               "<Notes>event " + QByteArray::number(i) + "</Notes>"
               "<LapInfo><LapCount>2</LapCount><Lap><Duration>00:15:00.00</Duration><Distance>2500</Distance></Lap>"
               "<Lap><Duration>00:15:00.00</Duration><Distance>2500</Distance><LapType>Crash Tempo</LapType></Lap>"
               "</LapInfo><VitalInfo><HRRest>50</HRRest></VitalInfo><WxInfo><WxEntry><Value>60</Value><Type>"
               + fahrenheit + "</Type></WxEntry></WxInfo><GearInfo><Name>Crash Shoes</Name></GearInfo></EventInfo>";
    return xml + "</HalvoraEvents>";
}

// A comma-separated file of 300 runs on a course the data file lacks.
QByteArray CsvFile()
{
    QByteArray text;
    for (int i = 0; i < kEvents; ++i)
        text += QDate(2008, 1, 1).addDays(i).toString(QStringLiteral("MM/dd/yyyy")).toLatin1()
                + ",6:30:00,00:30:00.00," + QByteArray::number(3 + i % 5) + ",MILE,Long Run,Crash Hill,run "
                + QByteArray::number(i) + "\n";
    return text;
}

// Rows that point at nothing, one query per kind; each gives a count.
const char *const kOrphanQueries[] = {
    "select count(*) from event where evt_crs_id not in (select crs_id from course)",
    "select count(*) from event where evt_et_id not in (select et_id from event_type)",
    "select count(*) from event where evt_user_id not in (select ui_id from user_info)",
    "select count(*) from event_lap where el_evt_id not in (select evt_id from event)",
    "select count(*) from event_lap where el_et_id > 0 and el_et_id not in (select et_id from event_type)",
    "select count(*) from event_vitals where ev_evt_id not in (select evt_id from event)",
    "select count(*) from event_weather where ew_evt_id not in (select evt_id from event)",
    "select count(*) from event_gear where eg_evt_id not in (select evt_id from event)",
    "select count(*) from event_gear where eg_gear_id not in (select gear_id from gear)",
};
} // namespace

class TestKilledImport : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { TTestProgramFolder::resetProgramState(); }

    void killedImportLeavesAllOrNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ownFormat");
        QTest::newRow("own format") << QStringLiteral("events.xml") << true;
        QTest::newRow("comma-separated") << QStringLiteral("runs.csv") << false;
    }

    void killedImportLeavesAllOrNothing()
    {
        QFETCH(QString, name);
        QFETCH(bool, ownFormat);
        // A data file with its user, copied afresh for every run.
        TTestDatabase source;
        const int userId = source.addUser(QStringLiteral("Pat"), QStringLiteral("70"));
        const QByteArray bytes = ownFormat ? OwnFormatFile() : CsvFile();
        const int coursesBefore = TableCount(source.db(), QStringLiteral("course"));
        const int typesBefore = TableCount(source.db(), QStringLiteral("event_type"));
        const int gearBefore = TableCount(source.db(), QStringLiteral("gear"));

        struct TRun {
            int stopAt;      // see RunChild
            int delayMs;     // with stopAt 0: the kill comes this long after the start of the import
            bool imported;   // the whole file must be there
        };
        const TRun runs[] = {
            {1, 0, false},               // before the first event
            {2, 0, false},               // one event stored in the open transaction
            {kEvents / 2, 0, false},     // halfway
            {kEvents, 0, false},         // all but the last event stored
            {-1, 0, true},               // the import has committed
            {0, 5, false},  {0, 40, false}, {0, 120, false},   // wherever it is by then
        };
        for (const TRun &run : runs) {
            QTemporaryDir dir;
            const QString folder = dir.path() + QLatin1Char('/');
            QVERIFY(QDir(folder).mkpath(QStringLiteral("data")));
            const QString dataFile = folder + QStringLiteral("data/Halvora.add");
            QVERIFY(QFile::copy(source.db().ConnectPath(), dataFile));
            const QString file = folder + name;
            {
                QFile out(file);
                QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
            }

            const QString failure = RunChildAndKill(
                {QString::fromLatin1(kChildSwitch), folder, file, QString::number(userId), QString::number(run.stopAt)},
                run.stopAt != 0, run.delayMs);
            QVERIFY2(failure.isEmpty(), qPrintable(failure));

            TdbModule db;
            db.SetConnectPath(dataFile);
            QVERIFY(db.Connect());
            QCOMPARE(QueryCell(db, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
            const int events = TableCount(db, QStringLiteral("event"));
            const QString where = QStringLiteral("stop at %1, delay %2: %3 events").arg(run.stopAt).arg(run.delayMs).arg(events);
            QVERIFY2(events == 0 || events == kEvents, qPrintable(where));
            if (run.stopAt != 0)
                QVERIFY2((events == kEvents) == run.imported, qPrintable(where));
            const bool whole = events == kEvents;
            // The reference data the import made came or went with its events.
            const int crashHill =
                QueryCount(db, QStringLiteral("select count(*) from course where crs_name = 'Crash Hill'"));
            QCOMPARE(crashHill, whole ? 1 : 0);
            QCOMPARE(TableCount(db, QStringLiteral("course")), coursesBefore + (whole ? 1 : 0));
            QCOMPARE(TableCount(db, QStringLiteral("event_type")), typesBefore + (whole && ownFormat ? 1 : 0));
            QCOMPARE(TableCount(db, QStringLiteral("gear")), gearBefore + (whole && ownFormat ? 1 : 0));
            const int perEvent = whole && ownFormat ? kEvents : 0;
            QCOMPARE(TableCount(db, QStringLiteral("event_lap")), 2 * perEvent);
            QCOMPARE(TableCount(db, QStringLiteral("event_gear")), perEvent);
            QCOMPARE(TableCount(db, QStringLiteral("event_weather")), perEvent);
            for (const char *orphans : kOrphanQueries)
                QVERIFY2(QueryCount(db, QString::fromLatin1(orphans)) == 0, orphans);
            db.Disconnect();
        }
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], kChildSwitch) == 0)
        return RunChild(app.arguments());
    TestKilledImport test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_killedimport.moc"
