// The Forerunner binary logbook reader: lap times, angles, the run layout and
// the bounds of every read.

#include "ForerunnerBinReader.h"
#include "GarminFixtures.h"

#include <QtTest>

class TestForerunnerBin : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a lap time in hundredths of a second with its text. The fraction of a second
    // is dropped, not rounded: 359999 is 3599.99 s and reads "59:59", not "01:00:00". Hours appear
    // only from 360000 on, so 545099 (5450.99 s) reads "01:30:50".
    void lapTime_data()
    {
        QTest::addColumn<int>("hundredths");
        QTest::addColumn<QString>("text");
        QTest::newRow("61 s") << 6100 << "01:01";
        QTest::newRow("64 s") << 6400 << "01:04";
        QTest::newRow("15 min and a half second") << 90050 << "15:00";
        QTest::newRow("55 min") << 330000 << "55:00";
        QTest::newRow("1:30:50.99") << 545099 << "01:30:50";
        QTest::newRow("59:59.99") << 359999 << "59:59";
        QTest::newRow("zero") << 0 << "00:00";
        QTest::newRow("under a second") << 99 << "00:00";
        QTest::newRow("one hour") << 360000 << "01:00:00";
    }
    void lapTime()
    {
        QFETCH(int, hundredths);
        QFETCH(QString, text);
        QCOMPARE(ConvertToLapTime(hundredths), text);
    }

    // A negative time is refused with the reader's format error instead of being formatted.
    void negativeLapTimeFails() { QVERIFY_THROWS_EXCEPTION(TBinFormatError, ConvertToLapTime(-1)); }

    // These pin 8388608 units to 180 degrees and -4194304 to -90. One unit above 8388608 reads as
    // just above -180, not just above 180.
    void degrees()
    {
        QCOMPARE(ConvertToDegrees(8388608), 180.0f);
        QVERIFY(qAbs(ConvertToDegrees(8388609) + 179.99998f) < 1e-4f);
        QCOMPARE(ConvertToDegrees(0), 0.0f);
        QVERIFY(qAbs(ConvertToDegrees(-4194304) + 90.0f) < 1e-3f);
    }

    // Three runs: the gaps before the second and third are skipped; notes of
    // exactly 1000 characters and of 1500 keep the next run in step.
    void runsInStep()
    {
        const QByteArray thousand(1000, 'a');
        const QByteArray longer = QByteArray(1000, 'b') + QByteArray(500, 'c');
        const QByteArray file = BinLogbook({
            {{{kJuly1st2005, 6100, 1000.5f, 70}, {kJuly1st2005 + 61, 6400, 999.0f, 71}}, thousand, 2},
            {{{kJuly1st2005 + 86400, 330000, 10000.0f, 700}}, longer, 0},
            {{}, "no laps", 1},
        });
        // RunCount is known from the header as soon as the reader is built, before any NextRun.
        // Each NextRun below then refills the same TRun.
        TForerunnerBinReader reader(file);
        QCOMPARE(reader.RunCount(), 3);
        TRun run;
        QVERIFY(reader.NextRun(run));
        QCOMPARE(int(run.laps.size()), 2);
        // The first lap's start, kJuly1st2005, becomes the run's start in UTC.
        QCOMPARE(run.start, QDateTime(QDate(2005, 7, 1), QTime(13, 0), QTimeZone::utc()));
        QCOMPARE(run.laps[1].hundredths, 6400);
        QCOMPARE(run.laps[0].distance, 1000.5f);
        QCOMPARE(run.laps[1].calories, 71);
        QCOMPARE(run.notes, QString(thousand));
        QCOMPARE(int(run.trackPoints.size()), 2);
        QVERIFY(reader.NextRun(run));
        // The 1500-character notes come back as their first 1000 characters only, yet the third
        // run is still found at its right place.
        QCOMPARE(run.notes, QString(QByteArray(1000, 'b')));
        QCOMPARE(run.laps[0].calories, 700);
        // Refilling the same TRun leaves nothing from the earlier runs: no laps and no start
        // remain.
        QVERIFY(reader.NextRun(run));
        QCOMPARE(int(run.laps.size()), 0);
        // With no laps there is nothing to take a start from, so start stays invalid.
        QVERIFY(!run.start.isValid());
        QCOMPARE(run.notes, QString("no laps"));
        QVERIFY(!reader.NextRun(run));
    }

    // Every cut of a file, and counts that cannot fit, stop the reader with
    // its error after the runs that were whole.
    void bounds_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("wholeRuns");
        const QByteArray two = BinLogbook({{{{kJuly1st2005, 6100, 1000, 1}}, "one", 1}, {{{kJuly1st2005, 6100, 1000, 1}}, "two", 1}});
        // firstRunEnd comes to 176. It is the 64-byte header, the 4-byte run count, the 4-byte lap
        // count and one 52-byte lap, then 4 + 6 + 2 bytes up to the end of the track point count,
        // then the single 40-byte track point of the run "one".
        const int firstRunEnd = 64 + 4 + 4 + 52 + 4 + 6 + 2 + 40;
        // wholeRuns -1 means the constructor itself throws, as it does for any cut inside the
        // header or run count. 0 means the first NextRun throws.
        QTest::newRow("header cut") << two.left(30) << -1;
        QTest::newRow("run count cut") << two.left(66) << -1;
        QTest::newRow("inside the first lap") << two.left(64 + 4 + 4 + 20) << 0;
        QTest::newRow("inside the first notes") << two.left(64 + 4 + 4 + 52 + 2) << 0;
        QTest::newRow("inside a track point") << two.left(firstRunEnd - 10) << 0;
        QTest::newRow("inside the gap") << two.left(firstRunEnd + 1) << 1;
        QTest::newRow("one byte short") << two.left(two.size() - 1) << 1;
        // The header announces 5 runs but holds one, so the second NextRun meets the end of the
        // file.
        QTest::newRow("more runs announced") << BinLogbook({{{{kJuly1st2005, 6100, 1000, 1}}, "one", 0}}, 5) << 1;
        // 0x7fffffff laps cannot fit in the bytes the file has, so the first run must fail instead
        // of being returned.
        TBinRunSpec huge{{{kJuly1st2005, 6100, 1000, 1}}, "x", 0, 0x7fffffff};
        QTest::newRow("impossible lap count") << BinLogbook({huge}) << 0;
        TBinRunSpec negative{{}, "x", 0, 0};
        negative.lapCountOverride = 0;
        QByteArray negativeFile = BinLogbook({negative});
        // Bytes 68 to 71 are the lap count, right after the run count. All four set to 0xff give
        // -1 in either byte order.
        negativeFile[68] = '\xff';
        negativeFile[69] = '\xff';
        negativeFile[70] = '\xff';
        negativeFile[71] = '\xff';
        QTest::newRow("negative lap count") << negativeFile << 0;
        // The file is cut at 400 bytes, far short of 30000 track points of 40 bytes each.
        QTest::newRow("impossible track points") << BinLogbook({{{{kJuly1st2005, 6100, 1000, 1}}, "x", 30000}}).left(400) << 0;
        QTest::newRow("negative track points") << BinLogbook({{{{kJuly1st2005, 6100, 1000, 1}}, "x", -2}}) << 0;
        QTest::newRow("track point count -1") << BinLogbook({{{{kJuly1st2005, 6100, 1000, 1}}, "x", -1}}) << 0;
        // Exactly one byte short of each fixed-size field.
        const int lapEnd = 64 + 4 + 4 + 52, notesEnd = lapEnd + 4;
        QTest::newRow("short: header") << two.left(63) << -1;
        QTest::newRow("short: run count") << two.left(67) << -1;
        QTest::newRow("short: lap count") << two.left(71) << 0;
        QTest::newRow("short: lap start") << two.left(75) << 0;
        QTest::newRow("short: lap distance") << two.left(lapEnd - 5) << 0;
        QTest::newRow("short: lap calories") << two.left(lapEnd - 1) << 0;
        QTest::newRow("short: after the notes") << two.left(notesEnd + 5) << 0;
        QTest::newRow("short: track point count") << two.left(notesEnd + 7) << 0;
        QTest::newRow("short: track point") << two.left(firstRunEnd - 1) << 0;
        // By this row and the next, the gap after the first run takes 3 bytes (ending at 179), and
        // the second lap count the 4 bytes after it (ending at 183).
        QTest::newRow("short: gap") << two.left(firstRunEnd + 2) << 1;
        QTest::newRow("short: second lap count") << two.left(firstRunEnd + 6) << 1;
    }
    void bounds()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, wholeRuns);
        // read stays -1 only if the constructor throws. It becomes 0 once the header and run count
        // are read, then counts each run that NextRun returns.
        int read = -1;
        try {
            TForerunnerBinReader reader(file);
            read = 0;
            TRun run;
            while (reader.NextRun(run))
                ++read;
            // Every row holds a fault, so NextRun returning false without throwing is itself a
            // failure.
            QFAIL("the reader did not notice the fault");
        } catch (const TBinFormatError &e) {
            QVERIFY(std::strlen(e.what()) > 0);
        }
        QCOMPARE(read, wholeRuns);
    }

    void noRuns()
    {
        // For -3 the fixture writes the real count of the empty list, 0, so both passes read a
        // file that announces no runs.
        for (std::int32_t count : {0, -3}) {
            TForerunnerBinReader reader(BinLogbook({}, count));
            TRun run;
            QVERIFY(!reader.NextRun(run));
        }
    }

    // A run count below zero, written into the file as it stands (the
    // fixture's own count argument takes a negative value as "not given").
    void negativeRunCountsReadNothing()
    {
        for (const char low : {'\xff', '\xfd'}) {   // -1, -3
            QByteArray file = BinLogbook({{{{kJuly1st2005, 6100, 1000, 1}}, "one", 0}});
            file[64] = low;
            file[65] = file[66] = file[67] = '\xff';
            // Unlike the cut files, a negative run count does not make the constructor throw.
            // RunCount returns it, and NextRun returns false at once without reading the run that
            // is in the file.
            TForerunnerBinReader reader(file);
            QVERIFY(reader.RunCount() < 0);
            TRun run;
            QVERIFY(!reader.NextRun(run));
        }
    }
};

QTEST_GUILESS_MAIN(TestForerunnerBin)
#include "test_forerunnerbin.moc"
