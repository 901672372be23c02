// What a user does again and again with real files: the same file imported
// twice, an export brought back after a change of units, and a second import
// after one whose commit failed.

#include "DataModule.h"
#include "EventStream.h"
#include "GarminFixtures.h"
#include "ImportTestSupport.h"
#include "Importer.h"
#include "ImporterRegistry.h"
#include "OwnFormat.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {
// The rows an import can add, table by table.
QMap<QString, int> Rows(TdbModule &db)
{
    QMap<QString, int> rows;
    for (const char *table : {"event", "event_lap", "event_vitals", "event_weather", "event_gear", "course",
                              "event_type", "gear", "gear_type"})
        rows.insert(QString::fromLatin1(table), TableCount(db, QString::fromLatin1(table)));
    return rows;
}

// Rows that point at nothing.
int Orphans(TdbModule &db)
{
    int found = 0;
    for (const char *sql : {
             "select count(*) from event where evt_crs_id > 0 and evt_crs_id not in (select crs_id from course)",
             "select count(*) from event where evt_et_id not in (select et_id from event_type)",
             "select count(*) from event_lap where el_evt_id not in (select evt_id from event)",
             "select count(*) from event_gear where eg_gear_id not in (select gear_id from gear)",
             "select count(*) from event_gear where eg_evt_id not in (select evt_id from event)",
         })
        found += QueryCount(db, QString::fromLatin1(sql));
    return found;
}

// Two events of the program's own format naming a course, an event type and
// gear the data file lacks, one of them with laps and weather.
QByteArray OwnFile()
{
    const QByteArray fahrenheit = QByteArray::number(ScaleId("SCALE_TEMP_FAHR"));
    return "<?xml version=\"1.0\"?><HalvoraEvents>"
           "<EventTypeInfo><EventType><Name>Hill Repeats</Name><Desc/><Class>0</Class></EventType></EventTypeInfo>"
           "<CourseInfo><Course><Name>Ridge Loop</Name><Desc/><Length>6000</Length></Course></CourseInfo>"
           "<EventInfo><Type>1</Type><Date>39212</Date><Distance>8046.72</Distance><StartTime>0.25</StartTime>"
           "<Class>0</Class><EventType>Hill Repeats</EventType><Course>Ridge Loop</Course>"
           "<Duration>00:45:10.00</Duration><LapInfo><LapCount>2</LapCount>"
           "<Lap><Duration>00:20:00.00</Duration><Distance>4000</Distance></Lap>"
           "<Lap><Duration>00:25:10.00</Duration><Distance>4046.72</Distance></Lap></LapInfo>"
           "<WxInfo><WxEntry><Value>61</Value><Type>" + fahrenheit + "</Type></WxEntry></WxInfo>"
           "<GearInfo><Name>Racers</Name></GearInfo></EventInfo>"
           "<EventInfo><Type>1</Type><Date>39213</Date><Distance>5000</Distance><StartTime>0.5</StartTime>"
           "<Class>0</Class><EventType>Hill Repeats</EventType><Course>Ridge Loop</Course>"
           "<Duration>00:25:00.00</Duration><GearInfo><Name>Racers</Name></GearInfo></EventInfo>"
           "</HalvoraEvents>";
}
} // namespace

class TestImportAgain : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { TTestProgramFolder::resetProgramState(); }

    // The same file a second time: every event is a duplicate, asked about
    // once (No to All), and nothing is doubled, no event and no course, type
    // or gear that the first import made.
    void sameFileTwiceAddsNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("events");
        QTest::newRow("own format") << "events.xml" << OwnFile() << 2;
        QTest::newRow("comma-separated")
            << "runs.csv"
            << QByteArray("05/10/2007,6:30:00,00:45:10.00,5.25,MILE,Long Run,Ridge Loop,first\n"
                          "05/11/2007,6:30:00,00:30:00.00,8.4,KM,Long Run,RIDGE LOOP,second\n"
                          "05/12/2007,7:00:00,00:00:00.00,0,MILE,Long Run,General,planned\n")
            << 3;
        TTcxLap lap2;
        lap2.start = "2010-05-10T12:10:00Z";
        TTcxLap second;
        second.start = "2010-05-11T06:30:00Z";
        second.metres = "10000.5";
        QTest::newRow(".tcx") << "runs.tcx"
                              << TcxFile(TcxActivity("Running", {TTcxLap{}, lap2})
                                         + TcxActivity("Running", {second}))
                              << 2;
    }
    void sameFileTwiceAddsNothing()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, events);
        TImportFixture f(MEASURE_METRIC);
        const QString path = f.writeFile(name, bytes);
        TImportContext context = f.context();
        context.defaults.importClass = EVENT_CLASS_RUN;   // the device files' runs
        const TImportResult first = ImportFile(path, context);
        QVERIFY2(first.fileError.isEmpty(), qPrintable(first.fileError));
        QCOMPARE(int(first.imported.size()), events);
        QCOMPARE(first.failedCount, 0);
        const QMap<QString, int> after = Rows(f.db.db());

        f.prompt.fallback = TImportPrompt::DuplicateNoToAll;
        const TImportResult second = ImportFile(path, context);
        QVERIFY2(second.fileError.isEmpty(), qPrintable(second.fileError));
        QCOMPARE(second.duplicateCount, events);
        QCOMPARE(int(second.imported.size()), 0);
        QCOMPARE(f.prompt.questions.size(), 1);
        QCOMPARE(Rows(f.db.db()), after);
        QCOMPARE(Orphans(f.db.db()), 0);
    }

    // Events exported by a user of one unit come back as duplicates for the
    // same user after a change to the other unit.
    void exportComesBackAfterAChangeOfUnits_data()
    {
        QTest::addColumn<int>("storedIn");
        QTest::addColumn<int>("importedIn");
        QTest::newRow("miles, then kilometres") << int(MEASURE_IMPERIAL) << int(MEASURE_METRIC);
        QTest::newRow("kilometres, then miles") << int(MEASURE_METRIC) << int(MEASURE_IMPERIAL);
    }
    void exportComesBackAfterAChangeOfUnits()
    {
        QFETCH(int, storedIn);
        QFETCH(int, importedIn);
        TImportFixture f(storedIn);
        const char *unit = storedIn == MEASURE_IMPERIAL ? "SCALE_DISTANCE_MI" : "SCALE_DISTANCE_KM";
        // Distances as people type them, with one or two decimals, a lap each.
        const QStringList distances = {QStringLiteral("3.1"),  QStringLiteral("5.25"), QStringLiteral("13.1"),
                                       QStringLiteral("26.2"), QStringLiteral("0.5"),  QStringLiteral("100"),
                                       QStringLiteral("6.21"), QStringLiteral("42.19")};
        for (int i = 0; i < distances.size(); ++i)
            TEventBuilder()
                .User(f.userId)
                .On(QDate(2009, 3, 1).addDays(i))
                .At(QTime(6, 15 + i, 30))
                .Type(QStringLiteral("Long Run"))
                .Course(QStringLiteral("General"))
                .Distance(distances[i], unit)
                .Elapsed(QStringLiteral("00:50:00.00"))
                .Lap(1, QStringLiteral("50:00"), distances[i], unit)
                .Store();
        // And one planned for a day after today.
        TEventBuilder()
            .User(f.userId)
            .On(QDate(2010, 7, 4))
            .Type(QStringLiteral("Long Run"))
            .Course(QStringLiteral("General"))
            .Distance(QStringLiteral("10.3"), unit)
            .Elapsed(QStringLiteral("01:00:00.00"))
            .Planned()
            .Store();
        const int stored = distances.size() + 1;
        const QString path = f.db.path() + QStringLiteral("export.xml");
        TEventListFilter filter;
        filter.userId = f.userId;
        const TExportFeed feed = [&](const TExportSink &sink) {
            ForEachUserEventRecord(f.db.db(), filter, [&](TEventInfoStructure &e) { sink(e); });
        };
        QCOMPARE(ExportOwnFormatFile(path, feed, QStringLiteral("Pat"), QStringLiteral("Version 1.0")), stored);

        // The user's unit is changed as the settings change it.
        TMainState &state = frmMainState();
        state.DefaultMeasurementScale = importedIn;
        state.DistanceScaleID = ScaleId(importedIn == MEASURE_IMPERIAL ? "SCALE_DISTANCE_MI" : "SCALE_DISTANCE_KM");
        const TImportContext context = f.context();
        f.prompt.fallback = TImportPrompt::DuplicateNoToAll;
        const TImportResult r = ImportFile(path, context);
        QVERIFY2(r.fileError.isEmpty(), qPrintable(r.fileError));
        QCOMPARE(r.duplicateCount, stored);
        QCOMPARE(int(r.imported.size()), 0);
        QCOMPARE(TableCount(f.db.db(), QStringLiteral("event")), stored);
    }

    // The distance unit of an import is the one its caller passes in, for
    // every kind of file: the distance is converted into it and stored with
    // it, whatever unit the main window shows.
    void distancesComeInTheImportsUnit_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("kilometres");
        QTest::newRow("own format")
            << "events.xml"
            << QByteArray("<?xml version=\"1.0\"?><HalvoraEvents><EventInfo><Type>1</Type><Date>39212</Date>"
                          "<Distance>8046.72</Distance><StartTime>0.25</StartTime><Class>0</Class>"
                          "<Duration>00:45:10.00</Duration><LapInfo><LapCount>1</LapCount><Lap>"
                          "<Duration>00:45:10.00</Duration><Distance>8046.72</Distance></Lap></LapInfo>"
                          "</EventInfo></HalvoraEvents>")
            << "8.05";
        QTest::newRow("comma-separated") << "runs.csv"
                                         << QByteArray("05/10/2007,6:30:00,00:45:10.00,5,MILE,Long Run,General,\n")
                                         << "8";
        QTest::newRow(".tcx") << "runs.tcx" << TcxFile(TcxActivity("Running", {TTcxLap{}})) << "2";
    }
    void distancesComeInTheImportsUnit()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, kilometres);
        TImportFixture f(MEASURE_IMPERIAL);
        TImportContext context = f.context();
        context.distanceScaleId = ScaleId("SCALE_DISTANCE_KM");
        context.defaults.importClass = EVENT_CLASS_RUN;
        const TImportResult r = ImportFile(f.writeFile(name, bytes), context);
        QVERIFY2(r.fileError.isEmpty(), qPrintable(r.fileError));
        QCOMPARE(int(r.imported.size()), 1);
        QCOMPARE(QueryCell(f.db.db(), QStringLiteral("select evt_distance || ' ' || evt_scale_id from event")),
                 kilometres + QLatin1Char(' ') + QString::number(context.distanceScaleId));
        if (name.endsWith(QLatin1String(".xml")))
            QCOMPARE(QueryCell(f.db.db(), QStringLiteral("select el_distance || ' ' || el_scale_id from event_lap")),
                     kilometres + QLatin1Char(' ') + QString::number(context.distanceScaleId));
    }

    // An import whose commit fails keeps nothing of what the file made; the
    // next import of the same file makes the course, type and gear again, and
    // every stored row points at rows that exist, with the names of the file.
    void importAfterAFailedCommit()
    {
        TImportFixture f;
        f.db.db().RunSQL(QStringLiteral("PRAGMA busy_timeout = 20"));
        const QString path = f.writeFile(QStringLiteral("events.xml"), OwnFile());
        const QMap<QString, int> before = Rows(f.db.db());
        TImportContext context = f.context();
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other reader"));
        {
            // Another program reads the data file from the first event on:
            // the commit cannot finish.
            other.setDatabaseName(f.db.db().ConnectPath());
            QVERIFY(other.open());
            QSqlQuery reading(other);
            bool started = false;
            context.progress = [&](qint64 done, qint64) {
                if (done == 1 && !started) {
                    started = QSqlQuery(other).exec(QStringLiteral("BEGIN"))
                              && reading.exec(QStringLiteral("select count(*) from event")) && reading.next();
                }
                return true;
            };
            const TImportResult failed = ImportFile(path, context);
            QVERIFY(started);
            reading.finish();
            QSqlQuery(other).exec(QStringLiteral("ROLLBACK"));
            QVERIFY2(failed.fileError.contains(QStringLiteral("could not be stored")), qPrintable(failed.fileError));
            QCOMPARE(int(failed.imported.size()), 0);
        }
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other reader"));
        QCOMPARE(Rows(f.db.db()), before);
        QCOMPARE(GetCourseID(QStringLiteral("Ridge Loop")), -1);
        QCOMPARE(GetEventTypeID(QStringLiteral("Hill Repeats")), -1);
        QCOMPARE(GetGearID(QStringLiteral("RACERS")), -1);

        const TImportResult again = ImportFile(path, f.context());
        QVERIFY2(again.fileError.isEmpty(), qPrintable(again.fileError));
        QCOMPARE(int(again.imported.size()), 2);
        QCOMPARE(Orphans(f.db.db()), 0);
        QCOMPARE(QueryCount(f.db.db(), QStringLiteral("select count(*) from event, course, event_type where "
                                                      "crs_id = evt_crs_id and et_id = evt_et_id and "
                                                      "crs_name = 'Ridge Loop' and et_name = 'Hill Repeats'")),
                 2);
        QCOMPARE(QueryCount(f.db.db(), QStringLiteral("select count(*) from event_gear, gear where "
                                                      "gear_id = eg_gear_id and gear_name = 'Racers'")),
                 2);
        for (const TEventInfoStructure &e : again.imported) {
            QCOMPARE(GetCourseNameValue(e.evt_crs_id), QStringLiteral("Ridge Loop"));
            QCOMPARE(GetEventTypeNameValue(e.evt_et_id), QStringLiteral("Hill Repeats"));
        }
    }
};

QTEST_MAIN(TestImportAgain)
#include "test_importagain.moc"
