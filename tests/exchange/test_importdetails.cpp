// Details of whole imports a user meets: the length of a course an event file
// brings, the default course of a line that names none, and the last line of
// an 8-bit text file that ends without a line end.

#include "DataModule.h"
#include "ImportTestSupport.h"
#include "OwnFormat.h"

#include <QtTest>

namespace {
// An event file of the program's own format with one course and one event on it.
QByteArray OwnFileWithCourse(const QByteArray &length)
{
    return "<?xml version=\"1.0\"?><HalvoraEvents>"
           "<CourseInfo><Course><Name>River Loop</Name><Desc>flat</Desc><Length>" + length + "</Length></Course>"
           "</CourseInfo>"
           "<EventInfo><Type>1</Type><Date>39212</Date><Distance>8046.72</Distance><StartTime>0.25</StartTime>"
           "<Class>0</Class><EventType>Long Run</EventType><Course>River Loop</Course>"
           "<Duration>00:45:10.00</Duration></EventInfo></HalvoraEvents>";
}
} // namespace

class TestImportDetails : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { TTestProgramFolder::resetProgramState(); }

    // The file gives a course's length in metres; the course keeps it so,
    // whatever unit the user logs in.
    void ownFormatCourseKeepsTheFilesLength_data()
    {
        QTest::addColumn<int>("measurement");
        QTest::addColumn<QByteArray>("length");
        QTest::addColumn<QString>("stored");
        QTest::newRow("imperial user") << int(MEASURE_IMPERIAL) << QByteArray("8046.72") << "8046.72";
        QTest::newRow("metric user") << int(MEASURE_METRIC) << QByteArray("5000") << "5000";
        QTest::newRow("no length") << int(MEASURE_IMPERIAL) << QByteArray("") << "0";
    }
    void ownFormatCourseKeepsTheFilesLength()
    {
        QFETCH(int, measurement);
        QFETCH(QByteArray, length);
        QFETCH(QString, stored);
        TImportFixture f(measurement);
        const TImporter importer = ImportHalvoraEvents;
        const TImportResult r = RunImport(importer, f.writeFile(QStringLiteral("course.orv"), OwnFileWithCourse(length)),
                                          f.context());
        QVERIFY2(r.fileError.isEmpty(), qPrintable(r.fileError));
        QCOMPARE(int(r.imported.size()), 1);
        const int course = GetCourseID(QStringLiteral("River Loop"));
        QVERIFY(course > 0);
        QCOMPARE(r.imported[0].evt_crs_id, course);
        const TCourseInfoStructure info = f.db.db().Reference().GetCourseInfo(course);
        QCOMPARE(info.crs_length.toDouble(), stored.toDouble());
        QCOMPARE(info.crs_length_type, ScaleId("SCALE_DISTANCE_MTR"));
        QCOMPARE(info.crs_desc, QStringLiteral("flat"));
    }

    // A comma-separated line whose course field is empty or blank takes the
    // import's default course; a named one is found or made.
    void csvCourseOfALine_data()
    {
        QTest::addColumn<QByteArray>("course");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QByteArray("") << "General";
        QTest::newRow("blank") << QByteArray("   ") << "General";
        QTest::newRow("quoted empty") << QByteArray("\"\"") << "General";
        QTest::newRow("known") << QByteArray("Treadmill") << "Treadmill";
        QTest::newRow("new") << QByteArray("Harbour Path") << "Harbour Path";
    }
    void csvCourseOfALine()
    {
        QFETCH(QByteArray, course);
        QFETCH(QString, expected);
        TImportFixture f;
        const int coursesBefore = TableCount(f.db.db(), QStringLiteral("course"));
        const TImportResult r = ImportFile(
            f.writeFile(QStringLiteral("courses.csv"), "05/10/2007,6:30:00,00:45:10.00,5.5,mile,Long Run," + course + ",n\n"),
            f.context());
        QCOMPARE(r.failedCount, 0);
        QCOMPARE(int(r.imported.size()), 1);
        QCOMPARE(GetCourseNameValue(r.imported[0].evt_crs_id), expected);
        QCOMPARE(TableCount(f.db.db(), QStringLiteral("course")), coursesBefore + (expected == "Harbour Path" ? 1 : 0));
    }

    // A line's event type brings its own class into the imported record (the
    // views show an event by it); a line without a known type takes the
    // default type and its class.
    void csvEventTypeAndItsClass_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("eventClass");
        QTest::newRow("a ride") << QByteArray("Ride") << "Ride" << int(EVENT_CLASS_BIKE);
        QTest::newRow("a swim, any letter case") << QByteArray("laps") << "Laps" << int(EVENT_CLASS_SWIM);
        QTest::newRow("a run") << QByteArray("Long Run") << "Long Run" << int(EVENT_CLASS_RUN);
        QTest::newRow("unknown: the default") << QByteArray("Unicycle") << "Training Run" << int(EVENT_CLASS_RUN);
        QTest::newRow("empty: the default") << QByteArray("") << "Training Run" << int(EVENT_CLASS_RUN);
    }
    void csvEventTypeAndItsClass()
    {
        QFETCH(QByteArray, type);
        QFETCH(QString, expected);
        QFETCH(int, eventClass);
        TImportFixture f;
        const TImportResult r = ImportFile(
            f.writeFile(QStringLiteral("types.csv"), "05/10/2007,6:30:00,00:45:10.00,5.5,mile," + type + ",General,n\n"),
            f.context());
        QCOMPARE(r.failedCount, 0);
        QCOMPARE(int(r.imported.size()), 1);
        QCOMPARE(GetEventTypeNameValue(r.imported[0].evt_et_id), expected);
        QCOMPARE(r.imported[0].event_class, eventClass);
    }

    // The last line of a file is read to its last character, whatever the
    // encoding and whether or not a line end follows it.
    void lastLineOfATextFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("lastNotes");
        const QByteArray first = "05/10/2007,6:30,45:10,3,MILE,,General,first\r\n";
        const QByteArray last = "05/11/2007,6:30,45:10,3,MILE,,General,";
        QTest::newRow("8-bit, ends in a non-ASCII character") << first + last + "caf\xE9" << QString::fromUtf8("café");
        QTest::newRow("8-bit, ends in two") << first + last + "\xC0\xE9" << QString::fromUtf8("Àé");
        QTest::newRow("8-bit, non-ASCII then a line end") << first + last + "caf\xE9\r\n" << QString::fromUtf8("café");
        QTest::newRow("UTF-8, ends in a non-ASCII character") << first + last + "caf\xC3\xA9" << QString::fromUtf8("café");
        QTest::newRow("ASCII, no line end") << first + last + "cafe" << "cafe";
        // The encoding is told from the whole file, not from its first read;
        // a character cut by a read is read whole.
        const qsizetype read = 1 << 16;
        QTest::newRow("8-bit character after the first read")
            << first + QByteArray(read + 100, '\n') + last + "caf\xE9" << QString::fromUtf8("café");
        QTest::newRow("UTF-8 character cut by a read")
            << first + QByteArray(read - 1 - first.size() - last.size() - 3, '\n') + last + "caf\xC3\xA9\r\n"
            << QString::fromUtf8("café");
    }
    void lastLineOfATextFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, lastNotes);
        TImportFixture f;
        const TImportResult r = ImportFile(f.writeFile(QStringLiteral("end.csv"), bytes), f.context());
        QCOMPARE(r.failedCount, 0);
        QCOMPARE(int(r.imported.size()), 2);
        QCOMPARE(r.imported[0].evt_notes, QStringLiteral("first"));
        QCOMPARE(r.imported[1].evt_notes, lastNotes);
    }
};

QTEST_GUILESS_MAIN(TestImportDetails)
#include "test_importdetails.moc"
