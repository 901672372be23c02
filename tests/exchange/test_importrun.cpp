// Imports run through the entry point the program uses: the importer the
// registry picks for a file, inside the file's transaction.

#include "DataModule.h"
#include "ImportTestSupport.h"
#include "Importer.h"
#include "ImporterRegistry.h"

#include <QtTest>

namespace {
// Returns an empty string when the file cannot be opened, so a missing log fails the caller's
// contains check instead of ending the test another way.
QString LogText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

class TestImportRun : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { TTestProgramFolder::resetProgramState(); }

    // Through a real import: an identical event of another user is not a
    // duplicate; the same user's is.
    void duplicatesArePerUserInARealImport()
    {
        TImportFixture f;
        const QString path = f.writeFile(
            QStringLiteral("one.xml"),
            "<?xml version=\"1.0\"?><HalvoraEvents><EventInfo><Type>1</Type><Date>39212</Date>"
            "<Distance>8046.72</Distance><StartTime>0.25</StartTime><Class>0</Class><EventType>Long Run</EventType>"
            "<Duration>00:45:10.00</Duration></EventInfo>"
            // 4 July 2010, after the fixture's today: a planned event.
            "<EventInfo><Type>1</Type><Date>40363</Date><Distance>8046.72</Distance><StartTime>0.25</StartTime>"
            "<Class>0</Class><EventType>Long Run</EventType><Duration>00:45:10.00</Duration></EventInfo>"
            "</HalvoraEvents>");
        TImportContext pat = f.context();
        // Both contexts come from the same fixture; Kim's differs only in the user id, which
        // addUser hands out.
        TImportContext kim = f.context();
        kim.userId = f.db.addUser(QStringLiteral("Kim"));
        QVERIFY(kim.userId != pat.userId);
        // The registry picks the importer from the path. The same importer is then reused for all
        // four runs below.
        const TImporter importer = CreateImporterFor(path);
        QVERIFY(importer);
        // Any duplicate question asked would get this answer. The check on `questions` further
        // down shows that none was asked in Kim's first import.
        f.prompt.fallback = TImportPrompt::DuplicateNoToAll;
        const TImportResult mine = RunImport(importer, path, pat);
        QCOMPARE(int(mine.imported.size()), 2);
        QCOMPARE(mine.plannedCount, 1);
        const TImportResult theirs = RunImport(importer, path, kim);
        QCOMPARE(theirs.duplicateCount, 0);
        QCOMPARE(int(theirs.imported.size()), 2);
        QVERIFY(f.prompt.questions.isEmpty());
        // Each user's second run finds both of their own events as duplicates. The counts that
        // follow show the repeats stored nothing: Kim has 2 rows, and the table has 4 in all.
        QCOMPARE(RunImport(importer, path, kim).duplicateCount, 2);
        QCOMPARE(RunImport(importer, path, pat).duplicateCount, 2);
        QCOMPARE(QueryCount(f.db.db(), QStringLiteral("select count(*) from event where evt_user_id = ?"), {kim.userId}),
                 2);
        QCOMPARE(TableCount(f.db.db(), QStringLiteral("event")), 4);
    }

    // A store failure inside an import of a file: the failed event is undone
    // whole inside the file's transaction (its event, vitals and laps rows),
    // the events before and after it are kept.
    void failedStoreInsideARealImport()
    {
        TImportFixture f;
        // The trigger aborts any insert into event_weather whose measurement is 99, so only the
        // second event, whose weather value is "99", fails while it is being stored.
        f.db.db().RunSQL(QStringLiteral("create trigger refuse before insert on event_weather "
                                        "when new.ew_measurement = 99 begin select raise(abort, 'refused'); end"));
        // The entry's Type is written as the Fahrenheit scale's id in digits, which is why the
        // value reaches the ew_measurement column the trigger tests.
        const QByteArray fahrenheit = QByteArray::number(ScaleId("SCALE_TEMP_FAHR"));
        // Builds one event `day` days after 39212, each with one lap, a resting heart rate and one
        // weather entry. The notes let the refused event be found in the table and in the log.
        auto event = [&](int day, const char *temperature, const char *notes) {
            return "<EventInfo><Type>1</Type><Date>" + QByteArray::number(39212 + day)
                   + "</Date><Distance>8046.72</Distance><StartTime>0.25</StartTime><Class>0</Class>"
                     "<EventType>Long Run</EventType><Duration>00:45:10.00</Duration><Notes>"
                   + notes
                   + "</Notes><LapInfo><LapCount>1</LapCount><Lap><Duration>00:45:10.00</Duration>"
                     "<Distance>8046.72</Distance></Lap></LapInfo><VitalInfo><HRRest>50</HRRest></VitalInfo>"
                     "<WxInfo><WxEntry><Value>"
                   + temperature + "</Value><Type>" + fahrenheit + "</Type></WxEntry></WxInfo></EventInfo>";
        };
        const QString path = f.writeFile(QStringLiteral("three.xml"),
                                         "<?xml version=\"1.0\"?><HalvoraEvents>" + event(0, "60", "first")
                                             + event(1, "99", "the refused one") + event(2, "72", "third")
                                             + "</HalvoraEvents>");
        const TImporter importer = CreateImporterFor(path);
        QVERIFY(importer);
        const TImportResult r = RunImport(importer, path, f.context());
        QVERIFY2(r.fileError.isEmpty(), qPrintable(r.fileError));
        QCOMPARE(int(r.imported.size()), 2);
        QCOMPARE(r.failedCount, 1);
        // Two rows in each table mean that none of the refused event's rows survived. The events
        // on either side of it kept all of theirs.
        QCOMPARE(TableCount(f.db.db(), QStringLiteral("event")), 2);
        QCOMPARE(QueryCount(f.db.db(), QStringLiteral("select count(*) from event where evt_notes = ?"),
                            {QStringLiteral("the refused one")}),
                 0);
        QCOMPARE(TableCount(f.db.db(), QStringLiteral("event_vitals")), 2);
        QCOMPARE(TableCount(f.db.db(), QStringLiteral("event_lap")), 2);
        QCOMPARE(TableCount(f.db.db(), QStringLiteral("event_weather")), 2);
        // The log names the refused event by its notes.
        QVERIFY(LogText(r.errorLogPath).contains(QStringLiteral("the refused one")));
    }

    // Gear made by an import always has a gear type that exists: when the
    // one it takes is gone (removed, or only marked deleted), it is made once
    // and the day's import log names it; the gear is then in the gear list.
    void gearMadeByAnImportHasAGearType_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("gearType");
        QTest::addColumn<QString>("removal");
        // %1 is the date and %2 the gear name. QByteArray::replace changes its object in place, so
        // each row works on its own copy, QByteArray(event).
        const QByteArray event = "<EventInfo><Type>1</Type><Date>%1</Date><Distance>8046.72</Distance>"
                                 "<StartTime>0.25</StartTime><Class>0</Class><EventType>Long Run</EventType>"
                                 "<Duration>00:45:10.00</Duration><GearInfo><Name>%2</Name></GearInfo></EventInfo>";
        QTest::newRow("own file, type marked deleted")
            << "gear.xml"
            << "<?xml version=\"1.0\"?><HalvoraEvents>" + QByteArray(event).replace("%1", "39212").replace("%2", "Racers")
                   + QByteArray(event).replace("%1", "39213").replace("%2", "Trainers") + "</HalvoraEvents>"
            << "Other" << "update gear_type set gt_deleted = 1 where gt_name = ?";
        // The columns are tab-separated; the gear name sits in the "Shoes" column, and most of the
        // other columns are left empty on each line.
        const QByteArray header = "Date\tTime\tType\tCourse\tDist\tUnit\tx\tTime\tx\tShoes\tWeight\tWeather\tTemp\tChron\tRest\tMax\tNotes\n";
        QTest::newRow("cool running, type removed")
            << "gear.cgi"
            << header + "05/10/2007\t7:00\tLong Run\t\t3\tmile\t\t00:25:00\t\tRacers\t\t\t\t\t\t\tone\n"
                   + "05/11/2007\t7:00\tLong Run\t\t3\tmile\t\t00:25:00\t\tTrainers\t\t\t\t\t\t\ttwo\n"
            << "Shoes" << "delete from gear_type where gt_name = ?";
    }
    void gearMadeByAnImportHasAGearType()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, file);
        QFETCH(QString, gearType);
        QFETCH(QString, removal);
        TImportFixture f;
        // The removal statement is run with the gear type's name bound to its placeholder, before
        // the file is imported.
        f.db.db().RunSQL(removal, {gearType});
        const TImportResult r = ImportFile(f.writeFile(name, file), f.context());
        QVERIFY2(r.fileError.isEmpty(), qPrintable(r.fileError));
        QCOMPARE(int(r.imported.size()), 2);
        QCOMPARE(r.failedCount, 0);
        // Both gear items of one type that exists and is not deleted, made once.
        QCOMPARE(QueryCount(f.db.db(), QStringLiteral("select count(*) from gear join gear_type on gear_gt_id = gt_id "
                                                      "where gt_deleted = 0 and gt_name = ?"),
                            {gearType}),
                 2);
        // Exactly one undeleted type of that name exists, even though two gear items needed it, so
        // the type is made only once.
        QCOMPARE(QueryCount(f.db.db(), QStringLiteral("select count(*) from gear_type where gt_deleted = 0 and gt_name = ?"),
                            {gearType}),
                 1);
        QCOMPARE(QueryCount(f.db.db(), QStringLiteral("select count(*) from event_gear")), 2);
        QVERIFY(r.errorLogWritten);
        const QString log = LogText(r.errorLogPath);
        // One notes heading in the log shows the made type is reported once for the whole file.
        QCOMPARE(log.count(QStringLiteral("IMPORT NOTES")), 1);
        // The note names "Racers", the gear on the first line, for which the type was made.
        QVERIFY2(log.contains(QStringLiteral("\tThe gear type \"%1\" was not in the data file; it was created for the "
                                             "gear \"Racers\".")
                                  .arg(gearType)),
                 qPrintable(log));
    }
};

QTEST_MAIN(TestImportRun)
#include "test_importrun.moc"
