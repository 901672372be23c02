// The tools' race arithmetic: the race-time estimate, the pace band's distance
// box rule and its rows, including distances typed in the other system's unit.

#include "Conversions.h"
#include "Lookups.h"
#include "PaceBand.h"
#include "ReportTestSupport.h"
#include "TestSupport.h"

#include <QtTest>

#include <limits>

// Each "_data" slot below fills a table whose rows run the slot of the same name once each; QFETCH
// reads a column of the current row, and QTEST compares a value with the named column.
class TestPaceBand : public QObject {
    Q_OBJECT
private slots:
    // Distances are whole metres and the time is typed as "hh:mm:ss.cc"; the expected text drops
    // leading zero hours.
    void estimate_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("expected");
        // The estimate is 6619 seconds (see estimateSeconds), which is 3600 + 3000 + 19, shown as
        // 1:50:19.
        QTest::newRow("10k to half") << 10000 << 21097 << "00:50:00.00" << "1:50:19";
        // Equal distances return the time unchanged, and under an hour the hours field is left
        // out.
        QTest::newRow("same distance") << 5000 << 5000 << "00:20:00.00" << "20:00";
        QTest::newRow("5k to marathon") << 5000 << 42195 << "00:20:00.00" << "3:11:49";
        // A shorter target distance scales the time down, 5:00 to 4:39.
        QTest::newRow("mile to 1500m") << 1609 << 1500 << "00:05:00.00" << "4:39";
    }

    void estimate()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, time);
        QTEST(EstimateRaceTime(from, to, time), "expected");
    }

    // The whole-second form that the text estimate is built on, and the fixed list of race
    // distances.
    void estimateSeconds()
    {
        // 3000 x (21097 / 10000)^1.06 = 6619.04...
        QCOMPARE(EstimateRaceSeconds(10000, 21097, 3000), 6619LL);
        // A starting distance of zero gives 0 seconds rather than an error.
        QCOMPARE(EstimateRaceSeconds(0, 21097, 3000), 0LL);
        // The list holds 11 entries; two are pinned by their distance in metres.
        QCOMPARE(RaceDistances().size(), size_t(11));
        QCOMPARE(RaceDistances()[3].Distance, 3220);
        QCOMPARE(RaceDistances()[6].Distance, 8045);
    }

    // An estimate beyond what a whole number of seconds or a time text
    // holds, and a band of more units than any count, are refused or empty,
    // never a wrapped number.
    void beyondAnyWholeNumber()
    {
        // The ratio and the time are both the int maximum, so the scaled result cannot fit in a
        // whole number of seconds.
        QVERIFY_THROWS_EXCEPTION(TConversionError, EstimateRaceSeconds(1, std::numeric_limits<int>::max(),
                                                                       std::numeric_limits<int>::max()));
        // 99999 hours over 1 km, scaled to a marathon, is too long for any time text.
        QVERIFY_THROWS_EXCEPTION(TConversionError, EstimateRaceTime(1000, 42195, QStringLiteral("99999:00:00.00")));
        TTestDatabase t;
        // A distance of 1e300 miles would need more rows than any count holds; the band comes back
        // with no rows at all.
        const TPaceBandData band =
            ComputePaceBand(QStringLiteral("8:00"), QStringLiteral("min/mile"), QStringLiteral("1e300"),
                            GetSystemLookupTableID(QStringLiteral("SCALE_DISTANCE_MI")), MEASURE_IMPERIAL,
                            QStringLiteral("03:00:00.00"), QStringLiteral("units"));
        QVERIFY(band.rows.empty());
    }

    // How a typed distance is shown in the pace band's distance box.
    void distanceBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "13.1" << "13.1";
        // Rounded to one decimal place.
        QTest::newRow("rounded") << "6.24" << "6.2";
        // A comma is taken as the decimal mark.
        QTest::newRow("comma") << "6,2" << "6.2";
        // Anything above 26.2 is cut down to 26.2; the cap itself passes as typed.
        QTest::newRow("capped") << "30" << "26.2";
        QTest::newRow("cap itself") << "26.2" << "26.2";
        // Text that is not a number, and empty text, both show as 0.
        QTest::newRow("letters") << "abc" << "0";
        QTest::newRow("empty") << "" << "0";
    }

    void distanceBox()
    {
        QFETCH(QString, typed);
        QTEST(PaceDistanceText(typed), "shown");
    }

    // Each row gives the pace, the typed distance with its unit's lookup name, the measuring
    // system, the goal time, the expected row count and some rows to check.
    void rows_data()
    {
        QTest::addColumn<QString>("pace");
        QTest::addColumn<QString>("distance");
        QTest::addColumn<QString>("scale");
        QTest::addColumn<int>("system");
        QTest::addColumn<QString>("goal");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<QStringList>("someRows");   // "index=unit|time"; -1 is the last row
        // 26 whole-mile rows plus a 0.2 remainder row make 27. Mile 26 is 26 × 8:00 = 208 minutes,
        // 3:28:00, and the last row adds 0.2 × 8:00 = 1:36 for 3:29:36.
        QTest::newRow("marathon in miles")
            << "8:00" << "26.2" << "SCALE_DISTANCE_MI" << int(MEASURE_IMPERIAL) << "03:29:36.00" << 27
            << QStringList{"0=1|8:00", "1=2|16:00", "25=26|3:28:00", "-1=0.2|3:29:36"};
        // An exact whole distance gives no remainder row: 10 rows ending at 10.
        QTest::newRow("10 km metric") << "5:00" << "10" << "SCALE_DISTANCE_KM" << int(MEASURE_METRIC) << "00:50:00.00"
                                      << 10 << QStringList{"0=1|5:00", "-1=10|50:00"};
        // A distance under one unit gives a single row labelled with that fraction.
        QTest::newRow("half a mile") << "8:00" << "0.5" << "SCALE_DISTANCE_MI" << int(MEASURE_IMPERIAL)
                                     << "00:04:00.00" << 1 << QStringList{"-1=0.5|4:00"};
        // Typed in kilometres, counted in miles: 6 rows and 0.2.
        QTest::newRow("10 km imperial") << "8:03" << "10" << "SCALE_DISTANCE_KM" << int(MEASURE_IMPERIAL)
                                        << "00:50:00.00" << 7
                                        << QStringList{"0=1|8:03", "5=6|48:18", "-1=0.2|50:00"};
        // 42 whole kilometres at 5:00 reach 3:30:00, and the 0.2 row ends on the goal.
        QTest::newRow("marathon in km") << "5:00" << "42.2" << "SCALE_DISTANCE_KM" << int(MEASURE_METRIC)
                                        << "03:31:00.00" << 43 << QStringList{"41=42|3:30:00", "-1=0.2|3:31:00"};
        // Every distance unit the list offers, in both systems.
        QTest::newRow("yards imperial") << "8:00" << "3520" << "SCALE_DISTANCE_YD" << int(MEASURE_IMPERIAL)
                                        << "00:16:00.00" << 2 << QStringList{"-1=2|16:00"};
        // 1000 yards is about 0.914 km, so the only row is 0.9, at 0.914 × 300 s ≈ 274 s, which is
        // 4:34.
        QTest::newRow("yards metric") << "5:00" << "1000" << "SCALE_DISTANCE_YD" << int(MEASURE_METRIC)
                                      << "00:04:34.00" << 1 << QStringList{"0=0.9|4:34"};
        // 5000 metres counts as 5 whole kilometres.
        QTest::newRow("metres metric") << "5:00" << "5000" << "SCALE_DISTANCE_MTR" << int(MEASURE_METRIC)
                                       << "00:25:00.00" << 5 << QStringList{"-1=5|25:00"};
        // 1609 metres counts as one mile, with no remainder row.
        QTest::newRow("metres imperial") << "8:00" << "1609" << "SCALE_DISTANCE_MTR" << int(MEASURE_IMPERIAL)
                                         << "00:08:00.00" << 1 << QStringList{"-1=1|8:00"};
        // A walk: paces of a hundred minutes and more carry into hours.
        QTest::newRow("slow walk") << "120:00" << "2" << "SCALE_DISTANCE_MI" << int(MEASURE_IMPERIAL)
                                   << "04:00:00.00" << 2 << QStringList{"0=1|2:00:00", "1=2|4:00:00"};
        // 3.1 miles is about 4.99 km; the band shows 5 whole rows ending at 5, with no fractional
        // row.
        QTest::newRow("miles metric") << "5:00" << "3.1" << "SCALE_DISTANCE_MI" << int(MEASURE_METRIC)
                                      << "00:25:00.00" << 5 << QStringList{"-1=5|25:00"};
    }

    // The pace unit follows the system. The rows, heading and subtitle are checked first, then the
    // band is exported to PDF.
    void rows()
    {
        QFETCH(QString, pace);
        QFETCH(QString, distance);
        QFETCH(QString, scale);
        QFETCH(int, system);
        QFETCH(QString, goal);
        QFETCH(int, rowCount);
        QFETCH(QStringList, someRows);
        TTestDatabase t;
        const TPaceBandData band =
            ComputePaceBand(pace, system == MEASURE_IMPERIAL ? QStringLiteral("min/mile") : QStringLiteral("min/km"),
                            distance, GetSystemLookupTableID(scale), system, goal, QStringLiteral("units"));
        QCOMPARE(int(band.rows.size()), rowCount);
        for (const QString &spec : someRows) {
            // The text before '=' is the row index.
            int index = spec.section(QLatin1Char('='), 0, 0).toInt();
            // -1 is mapped to the last row before indexing, so no negative value reaches the cast
            // below.
            if (index < 0)
                index = rowCount - 1;
            const TPaceBandRow &row = band.rows[size_t(index)];
            // The text after '=' must equal the row's unit and time joined by '|'.
            QCOMPARE(row.unit + QLatin1Char('|') + row.time, spec.section(QLatin1Char('='), 1));
        }
        QCOMPARE(band.unitHeading, system == MEASURE_IMPERIAL ? QStringLiteral("Mile") : QStringLiteral("Kilometer"));
        // The subtitle carries the goal as given, passed through StripTimeFromMask.
        QCOMPARE(band.subTitle, QStringLiteral("Goal Time: ") + StripTimeFromMask(goal));

        // Every row prints, inside the one page.
        QTemporaryDir dir;
        TfrmPaceBand report(band);
        QVERIFY(report.ExportPdf(dir.filePath(QStringLiteral("band.pdf"))));
        const QString text = PdfText(dir.filePath(QStringLiteral("band.pdf")));
        // Even the 43-row marathon in kilometres must fit on a single page.
        QCOMPARE(PdfPageCount(text), 1);
        // The last row's time, the goal, must appear in the printed text.
        QVERIFY(text.contains(band.rows.back().time));
        QVERIFY(text.contains(QStringLiteral("Halvora PaceBand")));
    }
};

// Builds a main that runs every private slot of TestPaceBand in order.
QTEST_MAIN(TestPaceBand)
#include "test_pacebandestimate.moc"
