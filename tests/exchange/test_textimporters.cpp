// Comma-separated and Cool Running files: the splitters, and whole imports
// through the registry with a scripted prompt.

#include "DataModule.h"
#include "ImportTestSupport.h"
#include "Importer.h"
#include "ImporterRegistry.h"
#include "TextImporters.h"

#include <QBuffer>
#include <QtTest>

class TestTextImporters : public QObject {
    Q_OBJECT
private slots:
    // cleanup runs after every test function, so courses, gear and settings created by one import
    // do not carry over into the next.
    void cleanup() { TTestProgramFolder::resetProgramState(); }

    void csvSplitter_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("fields");
        // GetLineValue always gives eight fields: a short line is padded with empty strings, and a
        // long one is cut after the eighth field.
        QTest::newRow("plain") << "a,b,c,d,e,f,g,h" << QStringList{"a", "b", "c", "d", "e", "f", "g", "h"};
        // A comma inside double quotes stays part of the field, and the quotes themselves are
        // dropped.
        QTest::newRow("quoted comma") << "05/10/2007,6:30:00,00:45:10.00,5.5,mile,Long Run,\"Park, north loop\",notes"
                                      << QStringList{"05/10/2007", "6:30:00", "00:45:10.00", "5.5", "mile",
                                                     "Long Run", "Park, north loop", "notes"};
        // Blanks around unquoted fields are trimmed, and the six missing fields come back empty.
        QTest::newRow("trimmed, short line") << " a , b " << QStringList{"a", "b", "", "", "", "", "", ""};
        QTest::newRow("extra fields ignored") << "1,2,3,4,5,6,7,8,9,10"
                                              << QStringList{"1", "2", "3", "4", "5", "6", "7", "8"};
        // A quote that follows a blank does not open a quoted field. The quote is dropped and the
        // comma after it still splits, so "b,c" becomes two fields.
        QTest::newRow("blank then quote loses it") << "a, \"b,c" << QStringList{"a", "b", "c", "", "", "", "", ""};
        // A quote right after a comma opens a field, and when it is never closed, that field runs
        // to the end of the line, commas included.
        QTest::newRow("unclosed quote runs to the end") << "a,\"b,c" << QStringList{"a", "b,c", "", "", "", "", "", ""};
        QTest::newRow("empty fields") << ",,x" << QStringList{"", "", "x", "", "", "", "", ""};
        // After a closing quote, the next comma ends the field as usual.
        QTest::newRow("quoted then comma") << "\"x\",y" << QStringList{"x", "y", "", "", "", "", "", ""};
    }
    void csvSplitter()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, fields);
        QCOMPARE(GetLineValue(line), fields);
    }

    void coolRunningSplitter()
    {
        // A Cool Running line splits on tabs into 17 fields. The first 16 are trimmed, and two
        // tabs in a row give an empty field. The 17th keeps everything after the 16th tab
        // untouched, inner tab and edge blanks included.
        const QStringList f = GetCoolRunningLineValue(QStringLiteral(" a \t\tc\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\t14\t15\t16\t notes\twith tab "));
        QCOMPARE(f.size(), 17);
        QCOMPARE(f[0], QStringLiteral("a"));
        QCOMPARE(f[1], QString());
        QCOMPARE(f[15], QStringLiteral("16"));
        QCOMPARE(f[16], QStringLiteral(" notes\twith tab "));
        // A line with fewer tabs is padded to 17 fields, and the missing ones are empty.
        const QStringList shortLine = GetCoolRunningLineValue(QStringLiteral("a\tb"));
        QCOMPARE(shortLine.size(), 17);
        QCOMPARE(shortLine[1], QStringLiteral("b"));
        QCOMPARE(shortLine[16], QString());
    }

    void readers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("read");
        // Dates are month/day/year, with or without leading zeros. An ISO date or a day that does
        // not exist gives an invalid QDate, whose ISO text is the empty string the rows expect.
        QTest::newRow("date") << "05/10/2007" << "2007-05-10";
        QTest::newRow("short date") << "5/1/2007" << "2007-05-01";
        QTest::newRow("not a date") << "2007-05-10" << "";
        QTest::newRow("no such day") << "02/30/2007" << "";
    }
    void readers()
    {
        QFETCH(QString, text);
        QFETCH(QString, read);
        QCOMPARE(ReadImportDate(text).toString(Qt::ISODate), read);
        // Times take an optional AM/PM in either case, and 12 am reads as midnight. An hour past
        // 23 gives an invalid time.
        QCOMPARE(ReadImportTime(QStringLiteral("6:30 PM")), QTime(18, 30));
        QCOMPARE(ReadImportTime(QStringLiteral("12:05:09 am")), QTime(0, 5, 9));
        QVERIFY(!ReadImportTime(QStringLiteral("25:00")).isValid());
        // Durations come out as hh:mm:ss.hh. Two parts are minutes and seconds ("45:10" gives
        // 00:45:10.00), a fraction is padded to hundredths, and text that cannot be read gives an
        // empty string.
        QCOMPARE(ReadImportDuration(QStringLiteral("45:10")), QStringLiteral("00:45:10.00"));
        QCOMPARE(ReadImportDuration(QStringLiteral("1:02:03.5")), QStringLiteral("01:02:03.50"));
        QCOMPARE(ReadImportDuration(QStringLiteral("abc")), QString());
    }

    void csvEndToEnd()
    {
        // The metric fixture makes the user's unit kilometres, so the first line's 5.5 miles is
        // converted: 5.5 × 1.609 = 8.85, stored with one decimal as "8.9".
        TImportFixture f(MEASURE_METRIC);
        // The lines cover several cases. Notes hold inner quotes without being quoted. The second
        // line has an unknown type, an upper-case course name and a CR LF ending. The third has an
        // unreadable date and fails. The fourth has zero distance and time and is counted as
        // planned. The blank last line is neither imported nor counted as failed.
        const QString path = f.writeFile(
            QStringLiteral("log.csv"),
            "05/10/2007,6:30:00,00:45:10.00,5.5,mile,long run,\"Park, north loop\",Easy \"one\"\n"
            "05/11/2007,7:00:00,00:30:00.00,8.4,KM,No Such Type,\"PARK, NORTH LOOP\",second\r\n"
            "not a date,7:00,00:30:00,3,KM,Long Run,General,broken\n"
            "05/12/2007,7:00:00,00:00:00.00,0,KM,Long Run,General,planned\n"
            "\n");
        const TImportResult r = ImportFile(path, f.context());
        QVERIFY(r.fileError.isEmpty());
        // The planned line is among the three imported events and is also counted in plannedCount.
        QCOMPARE(int(r.imported.size()), 3);
        QCOMPARE(r.failedCount, 1);
        QCOMPARE(r.plannedCount, 1);
        const TEventInfoStructure &first = r.imported[0];
        QCOMPARE(first.evt_date, QDate(2007, 5, 10));
        QCOMPARE(first.evt_start_time, QTime(6, 30));
        QCOMPARE(first.evt_distance, QStringLiteral("8.9"));   // 5.5 miles in kilometres
        QCOMPARE(first.evt_scale_id, ScaleId("SCALE_DISTANCE_KM"));
        QCOMPARE(first.evt_et_id, GetEventTypeID(QStringLiteral("Long Run")));
        QCOMPARE(first.evt_notes, QStringLiteral("Easy \"one\""));
        QVERIFY(first.evt_calories > 0);
        // The course was created once; the second line found it in any case.
        QCOMPARE(GetCourseNameValue(first.evt_crs_id), QStringLiteral("Park, north loop"));
        // LIKE in SQLite ignores ASCII case, so this count would catch a second course created
        // from "PARK, NORTH LOOP". There is only one, so the course lookup ignored case.
        QCOMPARE(QueryCount(f.db.db(), QStringLiteral("select count(*) from course where crs_name like 'park%'")), 1);
        const TEventInfoStructure &second = r.imported[1];
        QCOMPARE(second.evt_crs_id, first.evt_crs_id);
        // An event type the program does not know falls back to the default type instead of
        // failing the line.
        QCOMPARE(second.evt_et_id, GetEventTypeID(QStringLiteral("Training Run")));   // the default type
        QCOMPARE(second.evt_distance, QStringLiteral("8.4"));
        QCOMPARE(r.imported[2].evt_type, EVENT_PLANNED);
    }

    void csvSecondImportFindsDuplicates()
    {
        TImportFixture f;
        // The default fixture keeps miles, so distances are stored as written, to one decimal:
        // 5.25 becomes "5.2" in the result and in the event table alike.
        const QString path = f.writeFile(QStringLiteral("RUNS.CSV"),
                                         "05/10/2007,6:30:00,00:45:10.00,5.25,MILE,Long Run,General,\n"
                                         "05/11/2007,6:30:00,00:45:10.00,3,MILE,Long Run,General,\n");
        TImportResult r = ImportFile(path, f.context());
        QCOMPARE(int(r.imported.size()), 2);
        QCOMPARE(r.imported[0].evt_distance, QStringLiteral("5.2"));
        QCOMPARE(QueryCell(f.db.db(), QStringLiteral("select evt_distance from event order by evt_id")),
                 QStringLiteral("5.2"));
        // On the second import, both lines match events already stored, so the prompt is asked
        // once per line. The scripted answer No then makes both lines duplicates, and nothing is
        // imported.
        f.prompt.fallback = TImportPrompt::DuplicateNo;
        r = ImportFile(path, f.context());
        QCOMPARE(f.prompt.questions.size(), 2);
        QCOMPARE(r.duplicateCount, 2);
        QVERIFY(r.imported.empty());
    }

    void csvDateFilter()
    {
        TImportFixture f;
        // The type field is empty on every line. The first line, outside the filter, names a
        // course that does not exist yet.
        const QString path = f.writeFile(QStringLiteral("f.csv"),
                                         "05/09/2007,6:00,30:00,3,MILE,,NewCourse,\n"
                                         "05/10/2007,6:00,30:00,3,MILE,,General,\n"
                                         "05/11/2007,6:00,30:00,3,MILE,,General,\n");
        TImportContext c = f.context();
        // The filter is {kind, start, end}; an "after" search uses only the start.
        c.filter = {SEARCH_AFTER_DATE, QDate(2007, 5, 10), QDate()};
        const TImportResult r = ImportFile(path, c);
        // "After Date" includes the picked day.
        QCOMPARE(int(r.imported.size()), 2);
        QCOMPARE(r.imported[0].evt_date, QDate(2007, 5, 10));
        // Nothing is created for a line the filter leaves out.
        QCOMPARE(GetCourseID(QStringLiteral("NewCourse")), -1);
    }

    void coolRunningEndToEnd()
    {
        TImportFixture f;
        // Latin-1, as older logs were written.
        QByteArray bytes = "Date\tTime\tType\tCourse\tDist\tUnit\tx\tTime\tx\tShoes\tWeight\tWeather\tTemp\tChron\tRest\tMax\tNotes\n";
        // Fields by tab position: 0 date, 1 time, 2 type, 3 course, 4 distance, 5 unit, 7
        // duration, 9 shoes, 10 weight, 11 weather, 12 temperature, 13–15 average, resting and
        // maximum heart rate, 16 notes. The notes keep their tab because the last field takes the
        // rest of the line. The bytes 0xEB and 0xCB are ë and Ë in Latin-1.
        bytes += "05/10/2007\t6:30 AM\tLong Run\tLakeside\t5.25\tMiles\t\t00:45:10\t\tZo\xEB Racer\t71.5\tlight rain, clouds\t72\t150\t50\t180\tgood\trun\n";
        // The shoe name differs only in case from the first line's, so it finds the same gear. The
        // weight and temperature are single blanks, which count as empty.
        bytes += "05/11/2007\t\tLong Run\tLakeside\t3\tmile\t\t00:25:00\t\tzo\xCB racer\t \t\t \t\t\t\t\n";
        bytes += "05/12/2007\t\tLong Run\tLakeside\t3\tKM\t\t00:15:00\t\t\t\tSunny\t\t\t\t\t\n";
        const QString path = f.writeFile(QStringLiteral("log.cgi"), bytes);
        const TImportResult r = ImportFile(path, f.context());
        QVERIFY(r.fileError.isEmpty());
        // Three events come from four lines; the header line is not among them.
        QCOMPARE(int(r.imported.size()), 3);
        const TEventInfoStructure &first = r.imported[0];
        QCOMPARE(first.evt_distance, QStringLiteral("5.2"));
        // The weather text is added to the notes after " -- Weather Information: ", and the words
        // "rain" and "Sunny" pick the RAIN and CLEAR conditions.
        QCOMPARE(first.evt_notes, QStringLiteral("good\trun -- Weather Information: light rain, clouds"));
        QCOMPARE(first.evt_wx_id, GetWeatherID(QStringLiteral("RAIN")));
        QCOMPARE(first.vitals.ev_hr_chron, 150);
        QCOMPARE(first.vitals.ev_hr_resting, 50);
        QCOMPARE(first.vitals.ev_hr_max, 180);
        QCOMPARE(first.vitals.ev_weight, QStringLiteral("71.5"));
        QCOMPARE(int(first.weather.size()), 1);
        QCOMPARE(first.weather[0].scale_id, ScaleId("SCALE_TEMP_FAHR"));
        // The shoes were created once, in the user's unit, with the name intact.
        const int gearId = GetGearID(QString::fromUtf8("ZOË RACER"));
        QVERIFY(gearId > 0);
        QCOMPARE(QueryCell(f.db.db(), QStringLiteral("select gear_scale_id from gear where gear_id = ?"), {gearId}),
                 QString::number(ScaleId("SCALE_DISTANCE_MI")));
        QCOMPARE(QueryCell(f.db.db(), QStringLiteral("select gt_name from gear, gear_type where gear_gt_id = gt_id and gear_id = ?"), {gearId}),
                 QStringLiteral("Shoes"));
        // The gear total is the distance of both lines that name the shoes: 5.25 + 3 = 8.25 miles,
        // stored as "8.2". The third line names no shoes.
        QCOMPARE(QueryCell(f.db.db(), QStringLiteral("select gear_total_distance from gear where gear_id = ?"), {gearId}),
                 QStringLiteral("8.2"));
        // The second line: no weight takes the user's, no temperature stores none.
        QCOMPARE(r.imported[1].vitals.ev_weight, QStringLiteral("70"));
        QVERIFY(r.imported[1].weather.empty());
        QCOMPARE(r.imported[2].evt_wx_id, GetWeatherID(QStringLiteral("CLEAR")));
        // 3 km in the default miles fixture is 3 ÷ 1.609 = 1.86, stored as "1.9".
        QCOMPARE(r.imported[2].evt_distance, QStringLiteral("1.9"));
        // Two lines without a start time: one message in the plural.
        QCOMPARE(r.information.size(), 1);
        QVERIFY(r.information[0].startsWith(QStringLiteral("The following events didn't have a starting time")));
        // Each date without a start time sits on its own entry in the one message, written as a
        // tab, the date, then "\n\r".
        QVERIFY(r.information[0].contains(QStringLiteral("\t05/11/2007\n\r\t05/12/2007\n\r")));
        QCOMPARE(r.imported[1].evt_start_time, QTime(12, 0));   // the fixed clock's time
    }

    // A value that is written but cannot be read: a distance fails its line,
    // which is logged with the reason, and the other lines are stored; a
    // weight, temperature or heart rate is left out (the user's weight, no
    // temperature, heart rate -1), the line is stored, and the day's import
    // log names the value.
    void unreadableValuesFollowTheirField_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bad");
        QTest::addColumn<QString>("leftOut");   // empty: the line fails
        QTest::addColumn<QString>("vitals");    // weight|chron|rest|max|temperatures of the stored line
        const QByteArray header = "Date\tTime\tType\tCourse\tDist\tUnit\tx\tTime\tx\tShoes\tWeight\tWeather\tTemp\tChron\tRest\tMax\tNotes\n";
        // cool builds a file of the header, a good line whose notes read "good", and a line whose
        // notes read "bad". The bad line starts from a template with weight 72, temperature 60,
        // heart rates 140/50/170 and one field replaced by the row's value. The vitals column then
        // reads weight|average|resting|maximum|number of weather entries.
        auto cool = [&](int field, const QByteArray &value) {
            QList<QByteArray> f = QByteArray("05/11/2007\t7:00\tLong Run\tLakeside\t3\tmile\t\t00:25:00\t\t\t72\t\t60\t140\t50\t170\tbad").split('\t');
            f[field] = value;
            return header + "05/10/2007\t7:00\tLong Run\tLakeside\t3\tmile\t\t00:25:00\t\t\t\t\t\t\t\t\tgood\n" + f.join('\t') + "\n";
        };
        QTest::newRow("weight") << "a.cgi" << cool(10, "abc") << "Weight \"abc\" (not a number)" << "70|140|50|170|1";
        QTest::newRow("temperature") << "b.cgi" << cool(12, "cold") << "Temperature \"cold\" (not a number)"
                                     << "72|140|50|170|0";
        QTest::newRow("heart rate") << "c.cgi" << cool(13, "fast") << "Average heart rate \"fast\" (not a whole number)"
                                    << "72|-1|50|170|1";
        QTest::newRow("resting heart rate with a fraction")
            << "d.cgi" << cool(14, "52.5") << "Resting heart rate \"52.5\" (not a whole number)" << "72|140|-1|170|1";
        QTest::newRow("maximum heart rate beyond an integer")
            << "e.cgi" << cool(15, "99999999999") << "Maximum heart rate \"99999999999\" (not a whole number)"
            << "72|140|50|-1|1";
        QTest::newRow("distance") << "f.cgi" << cool(4, "3 miles") << QString() << QString();
        // A distance too large to hold, 1e39, fails its line just as text does.
        QTest::newRow("distance too large to hold") << "g.cgi" << cool(4, "1e39") << QString() << QString();
        QTest::newRow("csv distance too large to hold")
            << "h.csv" << QByteArray("05/10/2007,6:30,45:10,5,MILE,,General,good\n05/11/2007,6:30,45:10,1e39,MILE,,General,bad\n")
            << QString() << QString();
    }
    // Every imported weight is stored with its unit: the user's own weight in
    // the system the user was made with (pounds here), a weight the file holds
    // without a unit in today's (metric here); a weight left out stores none.
    void weightsAreStoredWithTheirUnit_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("stored");   // weight|unit code, "none" for NULL
        const QByteArray cool = "Date\tTime\tType\tCourse\tDist\tUnit\tx\tTime\tx\tShoes\tWeight\tWeather\tTemp\tChron\tRest\tMax\tNotes\n"
                                "05/10/2007\t6:30\tLong Run\tLakeside\t5\tmile\t\t00:45:10\t\t\t%W\t\t\t\t\t\t\n";
        QTest::newRow("comma-separated: the user's") << "a.csv" << QByteArray("05/10/2007,6:30,45:10,5,MILE,,General,x\n")
                                                     << "70.0|SCALE_TYPE_IMP";
        QTest::newRow("cool running: the file's") << "b.cgi" << QByteArray(cool).replace("%W", "71.5")
                                                  << "71.5|SCALE_TYPE_MET";
        QTest::newRow("cool running: none given") << "c.cgi" << QByteArray(cool).replace("%W", "") << "70.0|SCALE_TYPE_IMP";
        // 5000 is read as a number but is left out as a weight, so no weight and no unit are
        // stored.
        QTest::newRow("cool running: left out") << "d.cgi" << QByteArray(cool).replace("%W", "5000") << "none|none";
    }
    void weightsAreStoredWithTheirUnit()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, stored);
        TImportFixture f(MEASURE_METRIC);
        const TImportResult r = ImportFile(f.writeFile(name, bytes), f.context());
        QCOMPARE(int(r.imported.size()), 1);
        // The left joins keep the event row even when it has no vitals row or no weight unit, and
        // coalesce turns each NULL into "none". A weight that went in as a number comes back as
        // SQLite's text for a real, "70.0".
        QCOMPARE(QueryCell(f.db.db(),
                           QStringLiteral("select coalesce(ev_weight, 'none') || '|' || coalesce(slt_value, 'none') "
                                          "from event left join event_vitals on ev_evt_id = evt_id "
                                          "left join system_lookup on slt_id = ev_weight_scale_id"),
                           {}),
                 stored);
    }

    void unreadableValuesFollowTheirField()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bad);
        QFETCH(QString, leftOut);
        QFETCH(QString, vitals);
        TImportFixture f;
        const TImportResult r = ImportFile(f.writeFile(name, bad), f.context());
        QVERIFY2(r.fileError.isEmpty(), qPrintable(r.fileError));
        // Every row, whether the line failed or only dropped a value, must write the day's error
        // log.
        QVERIFY(r.errorLogWritten);
        const QString log = FileText(r.errorLogPath);
        // The good first line is imported in both branches, so imported[0] always exists here.
        QCOMPARE(r.imported[0].evt_notes, QStringLiteral("good"));
        // An empty leftOut marks the distance rows: the bad line is not stored, and the log gives
        // the reason for the failure.
        if (leftOut.isEmpty()) {
            QCOMPARE(int(r.imported.size()), 1);
            QCOMPARE(r.failedCount, 1);
            QCOMPARE(QueryCount(f.db.db(), QStringLiteral("select count(*) from event")), 1);
            QVERIFY2(log.contains(QStringLiteral("Reason:\t\tThe distance")), qPrintable(log));
            return;
        }
        QCOMPARE(r.failedCount, 0);
        QCOMPARE(int(r.imported.size()), 2);
        const TEventInfoStructure &e = r.imported[1];
        QCOMPARE(e.evt_notes, QStringLiteral("bad"));
        QCOMPARE(QStringList({e.vitals.ev_weight, QString::number(e.vitals.ev_hr_chron),
                              QString::number(e.vitals.ev_hr_resting), QString::number(e.vitals.ev_hr_max),
                              QString::number(e.weather.size())})
                     .join(QLatin1Char('|')),
                 vitals);
        QVERIFY2(log.contains(QStringLiteral("The following values of an imported event were left out.")), qPrintable(log));
        // Each left-out value is listed in the log on its own tab-indented line, with its field,
        // its text and why it was dropped.
        QVERIFY2(log.contains(QLatin1Char('\t') + leftOut), qPrintable(log));
    }

    // An over-long line fails alone and the lines after it are read; a line
    // of exactly the bound is read.
    void overLongLineFailsAlone()
    {
        TImportFixture f;
        const int bound = int(TImportLineReader::kMaxLineLength);
        const QByteArray start = "05/11/2007,6:30,45:10,3,MILE,,General,";
        // The third line is exactly the bound: the fixed start plus enough 'n' notes to reach
        // kMaxLineLength. Its CR LF ending does not count toward the length.
        const QByteArray atBound = "05/12/2007,6:30,45:10,3,MILE,,General," + QByteArray(bound - int(start.size()), 'n');
        QCOMPARE(atBound.size(), bound);
        // The second line is one byte over the bound, padded with 'x'. It must fail on its own,
        // and the line after it must still be read whole.
        const QByteArray file = "05/10/2007,6:30,45:10,3,MILE,,General,first\n" + start
                                + QByteArray(bound + 1 - int(start.size()), 'x') + "\n" + atBound + "\r\n";
        const TImportResult r = ImportFile(f.writeFile(QStringLiteral("long.csv"), file), f.context());
        QVERIFY2(r.fileError.isEmpty(), qPrintable(r.fileError));
        QCOMPARE(int(r.imported.size()), 2);
        QCOMPARE(r.imported[0].evt_notes, QStringLiteral("first"));
        QCOMPARE(r.imported[1].evt_date, QDate(2007, 5, 12));
        QCOMPARE(r.imported[1].evt_notes.size(), bound - int(start.size()));
        QCOMPARE(r.failedCount, 1);
        QFile log(r.errorLogPath);
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The error log still names the over-long line by the date and time at its start.
        QVERIFY(QString::fromUtf8(log.readAll()).contains(QStringLiteral("Event Start Time:\t05/11/2007 6:30")));
    }

    // The line reader on its own: every line end, an injected bound, and a
    // CR LF that falls across two reads of the file.
    void lineReader()
    {
        QByteArray bytes = "ab\r\ncdefgh\rij\n\nk";
        QBuffer small(&bytes);
        QVERIFY(small.open(QIODevice::ReadOnly));
        // With the bound set to 3, "cdefgh" comes back as "cde" with overLong set, and the rest of
        // that line is dropped. A lone CR ends "ij", "\n\n" yields an empty line, and "k" is
        // returned at the end of the file without a line end.
        TImportLineReader reader(small, 3);
        QStringList lines;
        QString line;
        bool overLong = false;
        while (reader.Next(line, overLong))
            lines << line + (overLong ? QStringLiteral("+") : QString());
        QCOMPARE(lines, QStringList({"ab", "cde+", "ij", "", "k"}));

        // With 65535 'a's, the CR is byte 65536 and the LF byte 65537. The reader has to treat
        // them as one line end, giving lengths 65535 and 1 and no empty line between them.
        QByteArray across = QByteArray((1 << 16) - 1, 'a') + "\r\nb\n";
        QBuffer buffer(&across);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        TImportLineReader wide(buffer);
        lines.clear();
        while (wide.Next(line, overLong))
            lines << QString::number(line.size());
        QCOMPARE(lines, QStringList({"65535", "1"}));

        // Many short lines over several reads, one of them cut by a read.
        QByteArray many = QByteArray("ab\n").repeated(40000);
        QBuffer manyBuffer(&many);
        QVERIFY(manyBuffer.open(QIODevice::ReadOnly));
        TImportLineReader manyReader(manyBuffer);
        int count = 0;
        while (manyReader.Next(line, overLong)) {
            if (line != QLatin1String("ab"))
                QFAIL(qPrintable(QStringLiteral("line %1 reads \"%2\"").arg(count).arg(line)));
            ++count;
        }
        QCOMPARE(count, 40000);
    }

    // Text files with a byte-order mark are read in their encoding.
    void encodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QString text = QString::fromUtf8("05/10/2007,6:30,45:10,3,MILE,,General,Zoë\r\n05/11/2007,6:30,45:10,3,MILE,,General,ü\r\n");
        // UTF-16 is built by hand: the matching byte-order mark, then each code unit low byte
        // first (LE) or high byte first (BE). Every character here fits in one unit.
        QByteArray le("\xFF\xFE", 2), be("\xFE\xFF", 2);
        for (const QChar c : text) {
            le.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
            be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
        }
        QTest::newRow("UTF-16 LE") << le;
        QTest::newRow("UTF-16 BE") << be;
        QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        // Without a mark, both UTF-8 and Latin-1 must still decode; ë and ü exist in Latin-1, so
        // toLatin1 keeps them.
        QTest::newRow("UTF-8") << text.toUtf8();
        QTest::newRow("Latin-1") << text.toLatin1();
    }
    void encodings()
    {
        QFETCH(QByteArray, bytes);
        TImportFixture f;
        const TImportResult r = ImportFile(f.writeFile(QStringLiteral("enc.csv"), bytes), f.context());
        QCOMPARE(r.failedCount, 0);
        QCOMPARE(int(r.imported.size()), 2);
        QCOMPARE(r.imported[0].evt_date, QDate(2007, 5, 10));
        QCOMPARE(r.imported[0].evt_notes, QString::fromUtf8("Zoë"));
        QCOMPARE(r.imported[1].evt_notes, QString::fromUtf8("ü"));
    }

    void registryByExtension()
    {
        // Extensions match without regard to case (".Cgi"), and a path with no extension is
        // refused.
        QVERIFY(IsImportExtension(QStringLiteral("/x/a.csv")));
        QVERIFY(IsImportExtension(QStringLiteral("/x/a.Cgi")));
        QVERIFY(!IsImportExtension(QStringLiteral("/x/a.txt")));
        QVERIFY(!IsImportExtension(QStringLiteral("/x/noextension")));
        QVERIFY(!IsMultisportExtension(QStringLiteral("/x/a.csv")));
        // ImportFileFilter uses "description|pattern" pairs in upper case and ends with the
        // catch-all. The Qt filter lists both cases of the pattern inside the description.
        QVERIFY(ImportFileFilter().contains(QStringLiteral("Comma Separated Values (*.CSV)|*.CSV")));
        QVERIFY(ImportFileFilter().endsWith(QStringLiteral("All Files (*.*)|*.*")));
        QVERIFY(ImportQtFileFilter().contains(QStringLiteral("Comma Separated Values (*.csv *.CSV)")));
    }

    void missingFileIsAFileError()
    {
        TImportFixture f;
        // A file that cannot be opened is reported in fileError and imports nothing; it does not
        // throw.
        const TImportResult r = ImportFile(f.db.path() + QStringLiteral("none.csv"), f.context());
        QVERIFY(r.fileError.contains(QStringLiteral("could not be opened")));
        QVERIFY(r.imported.empty());
    }
};

QTEST_MAIN(TestTextImporters)
#include "test_textimporters.moc"
