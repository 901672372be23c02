/*
 * Tests the number, distance, speed, pace, calorie, duration, date and wind helpers against tables
 * of inputs and expected texts or values. One test database and one recording UI are made in
 * initTestCase and shared by all slots, and init removes the log file and clears the recorded
 * messages before each slot. Most slots end by calling reported() to check that no method name
 * reached the log, while the failing cases are checked to raise TConversionError through
 * RaisesConversionError. Floating results are compared with Near.
 */
#include "AppState.h"
#include "Conversions.h"
#include "DataModule.h"
#include "ErrorLog.h"
#include "Lookups.h"
#include "Numbers.h"
#include "Records.h"
#include "TestSupport.h"
#include "UiHelpers.h"

#include <QFile>
#include <QLineEdit>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

// Seeded scale identifiers of the distance units.
constexpr int kYards = 7;
constexpr int kMetres = 8;
constexpr int kKilometres = 9;
constexpr int kMiles = 10;

// Both precisions pass through float somewhere: compare to six significant digits.
// A conversion that cannot read its input raises TConversionError and shows
// nothing; the caller reports.
template <typename F> static bool RaisesConversionError(F &&conversion)
{
    try {
        conversion();
    } catch (const TConversionError &) {
        return true;
    }
    return false;
}

static bool Near(double actual, double expected) { return std::fabs(actual - expected) <= 1e-6 * std::max(1.0, std::fabs(expected)); }

class TestConversions : public QObject {
    Q_OBJECT

    std::unique_ptr<TTestDatabase> m_db;
    // Collects what the helpers show the user; init clears it before each slot.
    std::unique_ptr<TRecordingUi> m_ui;

    // Methods named in the error log since init(), in order.
    QStringList reported() const
    {
        QStringList methods;
        for (const QString &line : ErrorLogText(GetAppPath()).split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("Method Name:")))
                methods << line.section(QLatin1Char('\t'), 1);
        return methods;
    }

private slots:
    // Dates read back from the store or a grid: the program's own form, its
    // short form and the ISO form (with anything after the date).
    void dateFromGridText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("program form") << "06/24/2005" << QDate(2005, 6, 24);
        QTest::newRow("short form") << "6/4/2005" << QDate(2005, 6, 4);
        QTest::newRow("ISO") << "2005-06-24" << QDate(2005, 6, 24);
        QTest::newRow("ISO with a time") << "2005-06-24T07:15:30" << QDate(2005, 6, 24);
        QTest::newRow("ISO after spaces") << "  2005-06-24" << QDate(2005, 6, 24);
        // Text shaped like an ISO date that names no real day gives a null QDate rather than a
        // nearby day.
        QTest::newRow("ISO, no such day") << "2005-02-30" << QDate();
        QTest::newRow("ISO, month 13") << "2005-13-01" << QDate();
        QTest::newRow("ISO, year 0") << "0000-06-24" << QDate();
        QTest::newRow("ISO-like, not digits") << "2005-06-1/" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void dateFromGridText()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(DateFromGridText(text), date);
    }

    // Two scale ids are checked against their names at the start, so the constants above fail here
    // first if the seeded table differs.
    void initTestCase()
    {
        m_db = std::make_unique<TTestDatabase>();
        m_ui = std::make_unique<TRecordingUi>();
        QCOMPARE(GetSystemLookupTableValue(kYards), QStringLiteral("SCALE_DISTANCE_YD"));
        QCOMPARE(GetSystemLookupTableValue(kMiles), QStringLiteral("SCALE_DISTANCE_MI"));
    }

    void cleanupTestCase()
    {
        // The UI is released before the database, the reverse of how they were made.
        m_ui.reset();
        m_db.reset();
    }

    void init()
    {
        QFile::remove(GetAppPath() + QStringLiteral("Halvora.log"));
        m_ui->messages.clear();
    }

    // ------------------------------------------------------------ numbers

    void roundTiesEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("evenResult");
        QTest::addColumn<double>("halfUpResult");
        QTest::newRow("exact tie 0.125") << 0.125 << 2 << 0.12 << 0.13;
        QTest::newRow("exact tie 0.375") << 0.375 << 2 << 0.38 << 0.38;
        QTest::newRow("exact tie 22.5") << 22.5 << 0 << 22.0 << 23.0;
        QTest::newRow("exact tie 23.5") << 23.5 << 0 << 24.0 << 24.0;
        QTest::newRow("exact tie 262.5") << 262.5 << 0 << 262.0 << 263.0;
        QTest::newRow("negative tie") << -0.125 << 2 << -0.12 << -0.13;
        // Decimal texts that are not ties in binary: the product lands on a
        // half, but the stored value lies below or above it.
        QTest::newRow("1.005 below") << 1.005 << 2 << 1.0 << 1.0;
        QTest::newRow("0.015 below") << 0.015 << 2 << 0.01 << 0.01;
        QTest::newRow("0.025 above") << 0.025 << 2 << 0.03 << 0.03;
        QTest::newRow("0.055 above") << 0.055 << 2 << 0.06 << 0.06;
        QTest::newRow("ordinary") << 7.485714 << 2 << 7.49 << 7.49;
        // A value as large as 1e17 comes back unchanged from both rules.
        QTest::newRow("huge unchanged") << 1e17 << 2 << 1e17 << 1e17;
        QTest::newRow("zero") << 0.0 << 2 << 0.0 << 0.0;
    }

    // A whole number only where a 64-bit one holds it: a cast beyond that
    // is undefined and shows a wrapped number.
    void roundedWhole_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("held");
        QTest::addColumn<qint64>("whole");
        QTest::newRow("tie to even") << 262.5 << true << qint64(262);
        QTest::newRow("negative tie") << -2.5 << true << qint64(-2);
        // 9223372036854774784 is 2^63 - 1024, the largest double below 2^63; -2^63 is exact and
        // equals the qint64 minimum, while 2^63 itself is one past the maximum.
        QTest::newRow("largest below 2^63") << 9223372036854774784.0 << true << qint64(9223372036854774784LL);
        QTest::newRow("lowest") << -9223372036854775808.0 << true << std::numeric_limits<qint64>::min();
        QTest::newRow("2^63") << 9223372036854775808.0 << false << qint64(0);
        QTest::newRow("1e300") << 1e300 << false << qint64(0);
        QTest::newRow("-1e300") << -1e300 << false << qint64(0);
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << false << qint64(0);
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << false << qint64(0);
    }

    // The whole number is compared only when a value is held.
    void roundedWhole()
    {
        QFETCH(double, value);
        QFETCH(bool, held);
        QFETCH(qint64, whole);
        const std::optional<qint64> rounded = RoundedWhole(value);
        QCOMPARE(rounded.has_value(), held);
        if (held)
            QCOMPARE(*rounded, whole);
    }

    void roundTiesEven()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(double, evenResult);
        QFETCH(double, halfUpResult);
        QCOMPARE(RoundTiesEven(value, decimals), evenResult);
        QCOMPARE(RoundHalfUp(value, decimals), halfUpResult);
    }

    // Rows expect the shortest text that reads back: 1e15 and -2.5e-7 show an exponent with a
    // capital E, while 123456789012345 and 0.00001 stay plain; negative zero shows "0", and the
    // float overload shows 0.1 rather than the longer digits of the float nearest 0.1.
    void floatToStr_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("asFloat");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 262.0 << false << "262";
        QTest::newRow("half") << 5.5 << false << "5.5";
        QTest::newRow("shortest double") << 0.1 << false << "0.1";
        QTest::newRow("rounded speed") << RoundTiesEven(7.4857, 2) << false << "7.49";
        QTest::newRow("negative") << -3.25 << false << "-3.25";
        QTest::newRow("negative zero") << -0.0 << false << "0";
        QTest::newRow("small without exponent") << 0.00001 << false << "0.00001";
        QTest::newRow("large without exponent") << 123456789012345.0 << false << "123456789012345";
        QTest::newRow("very large") << 1e15 << false << "1E15";
        QTest::newRow("very small") << -2.5e-7 << false << "-2.5E-7";
        QTest::newRow("float shortest") << 0.1 << true << "0.1";
        QTest::newRow("float distance") << 26.2 << true << "26.2";
    }

    void floatToStr()
    {
        QFETCH(double, value);
        QFETCH(bool, asFloat);
        QFETCH(QString, text);
        QCOMPARE(asFloat ? FloatToStr(float(value)) : FloatToStr(value), text);
    }

    // A comma is read as the decimal mark, so "1,000.5" with a comma as group separator fails;
    // infinities, NaN, overflow past the double range, two signs and digits of another script all
    // fail too.
    void tryParseNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("period") << "12.5" << true << 12.5;
        QTest::newRow("comma") << "12,5" << true << 12.5;
        QTest::newRow("blanks around") << " 7 " << true << 7.0;
        QTest::newRow("plus sign") << "+3" << true << 3.0;
        QTest::newRow("minus sign") << "-2.5" << true << -2.5;
        QTest::newRow("leading point") << ".5" << true << 0.5;
        QTest::newRow("exponent") << "1e3" << true << 1000.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blank") << "  " << false << 0.0;
        QTest::newRow("word") << "abc" << false << 0.0;
        QTest::newRow("trailing text") << "12abc" << false << 0.0;
        QTest::newRow("inner blank") << "1 2" << false << 0.0;
        QTest::newRow("group separator") << "1,000.5" << false << 0.0;
        QTest::newRow("infinity") << "inf" << false << 0.0;
        QTest::newRow("minus infinity") << "-inf" << false << 0.0;
        QTest::newRow("not a number") << "nan" << false << 0.0;
        QTest::newRow("overflow") << "1e999" << false << 0.0;
        QTest::newRow("negative overflow") << "-1e999" << false << 0.0;
        QTest::newRow("two signs") << "+-1" << false << 0.0;
        QTest::newRow("other digits") << QString::fromUtf8("\u0661\u0662") << false << 0.0;
    }

    void tryParseNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        // read starts at -99 and is compared only when parsing succeeds.
        double read = -99;
        QCOMPARE(TryParseNumber(text, read), ok);
        if (ok)
            QCOMPARE(read, value);
        // The Latin-1 form reads the same texts the same way.
        const QByteArray latin1 = text.toLatin1();
        double readLatin1 = -99;
        QCOMPARE(TryParseNumber(QLatin1String(latin1), readLatin1), ok);
        if (ok)
            QCOMPARE(readLatin1, value);
        // IsValidNumber must agree with TryParseNumber on every row.
        QCOMPARE(IsValidNumber(text), ok);
        QVERIFY(reported().isEmpty());
    }

    // ------------------------------------------------------------ distances

    void eventDistance_data()
    {
        QTest::addColumn<QString>("distance");
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("system");
        QTest::addColumn<double>("expected");
        QTest::newRow("yards into miles") << "1760" << kYards << MEASURE_IMPERIAL << 1.0;
        QTest::newRow("yards into km") << "1760" << kYards << MEASURE_METRIC << 1.609344;
        QTest::newRow("metres into miles") << "5000" << kMetres << MEASURE_IMPERIAL << 5.0 / 1.609344;
        QTest::newRow("metres into km") << "5000" << kMetres << MEASURE_METRIC << 5.0;
        QTest::newRow("km into miles") << "10" << kKilometres << MEASURE_IMPERIAL << 10 / 1.609344;
        QTest::newRow("km into km") << "10" << kKilometres << MEASURE_METRIC << 10.0;
        QTest::newRow("miles into km") << "26.2" << kMiles << MEASURE_METRIC << 42.1648128;
        QTest::newRow("miles into miles") << "26.2" << kMiles << MEASURE_IMPERIAL << 26.2;
        QTest::newRow("comma decimal") << "0,5" << kMiles << MEASURE_IMPERIAL << 0.5;
        QTest::newRow("no scale unchanged") << "5" << 0 << MEASURE_METRIC << 5.0;
        QTest::newRow("non-distance scale unchanged") << "5" << 1 << MEASURE_IMPERIAL << 5.0;
        QTest::newRow("not a number") << "abc" << kMiles << MEASURE_IMPERIAL << 0.0;
        QTest::newRow("empty") << "" << kMiles << MEASURE_METRIC << 0.0;
    }

    void eventDistance()
    {
        QFETCH(QString, distance);
        QFETCH(int, scale);
        QFETCH(int, system);
        QFETCH(double, expected);
        const float actual = GetEventDistance(distance, scale, system);
        QVERIFY2(Near(actual, expected), qPrintable(QString::number(actual, 'g', 10)));
        // A distance that cannot be read counts as 0 without a report.
        QVERIFY(reported().isEmpty());
    }

    // A scale that is no distance unit passes the number through as metres.
    void metres_data()
    {
        QTest::addColumn<QString>("distance");
        QTest::addColumn<int>("scale");
        QTest::addColumn<double>("metres");
        QTest::newRow("mile") << "1" << kMiles << 1609.344;
        QTest::newRow("yards") << "1760" << kYards << 1609.344;
        QTest::newRow("km") << "2" << kKilometres << 2000.0;
        QTest::newRow("metres") << "400" << kMetres << 400.0;
        QTest::newRow("other scale") << "400" << 0 << 400.0;
    }

    // After the forward check, the metres text written with six decimals is converted back to the
    // original unit and must match the number parsed from the distance text, e.g. 1609.344 m back
    // to 1760 yards.
    void metres()
    {
        QFETCH(QString, distance);
        QFETCH(int, scale);
        QFETCH(double, metres);
        QVERIFY(Near(ConvertDistanceToMeters(distance, scale), metres));
        double back = 0;
        QVERIFY(TryParseNumber(distance, back));
        QVERIFY(Near(ConvertMetersToDistance(QString::number(metres, 'f', 6), scale), back));
    }

    // Both directions give 0 for text that holds no number.
    void metresOfTextThatIsNoNumber()
    {
        QCOMPARE(ConvertDistanceToMeters(QStringLiteral("x"), kMiles), 0.0f);
        QCOMPARE(ConvertMetersToDistance(QStringLiteral(""), kMiles), 0.0f);
    }

    // The duplicate test's distance comparison: the same real distance in
    // either unit, at the precision the texts show.
    void sameRealDistance_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("firstScale");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("secondScale");
        QTest::addColumn<bool>("same");
        QTest::newRow("same text") << "3.1" << kMiles << "3.1" << kMiles << true;
        QTest::newRow("same number, other text") << "5" << kMiles << "5.00" << kMiles << true;
        QTest::newRow("one unit, next step") << "3.1" << kMiles << "3.2" << kMiles << false;
        QTest::newRow("one unit, finer text") << "5" << kMiles << "5.04" << kMiles << false;
        // 3.11 miles are 5.005 km, so "5.01", "5.00" and "5" all match it while "5.1" does not.
        QTest::newRow("miles to km, 2 places") << "3.11" << kMiles << "5.01" << kKilometres << true;
        QTest::newRow("miles to km, exact km") << "3.11" << kMiles << "5.00" << kKilometres << true;
        QTest::newRow("miles to km, whole km") << "3.11" << kMiles << "5" << kKilometres << true;
        QTest::newRow("miles to km, 100 m off") << "3.11" << kMiles << "5.1" << kKilometres << false;
        // 10 km are 6.214 miles, so "6.2" matches but "6.3" does not.
        QTest::newRow("km to miles, 1 place") << "10" << kKilometres << "6.2" << kMiles << true;
        QTest::newRow("km to miles, next step") << "10.0" << kKilometres << "6.3" << kMiles << false;
        QTest::newRow("metres to km") << "1500" << kMetres << "1.5" << kKilometres << true;
        QTest::newRow("yards to miles") << "1760" << kYards << "1" << kMiles << true;
        // Equal numbers in different units differ; an unknown unit (scale 1) never matches, and
        // two empty texts match while "0" and "" do not.
        QTest::newRow("same number, other units") << "5" << kMiles << "5" << kKilometres << false;
        QTest::newRow("no numbers, same text") << "" << kMiles << "" << kMiles << true;
        QTest::newRow("a number and none") << "0" << kMiles << "" << kMiles << false;
        QTest::newRow("unknown unit") << "5" << 1 << "5.0" << kMiles << false;
    }
    void sameRealDistance()
    {
        QFETCH(QString, first);
        QFETCH(int, firstScale);
        QFETCH(QString, second);
        QFETCH(int, secondScale);
        QFETCH(bool, same);
        QCOMPARE(IsSameRealDistance(first, firstScale, second, secondScale), same);
        // The comparison must be symmetric, so each row is checked both ways.
        QCOMPARE(IsSameRealDistance(second, secondScale, first, firstScale), same);
    }

    // Only a positive number with a period decimal is valid here, though TryParseNumber accepts
    // "5,5"; any trailing text fails.
    void validDistance_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("whole") << "5" << true;
        QTest::newRow("fraction") << "0.5" << true;
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("negative") << "-1" << false;
        QTest::newRow("comma is not a period") << "5,5" << false;
        QTest::newRow("text after number") << "5 miles" << false;
        QTest::newRow("word") << "abc" << false;
        QTest::newRow("empty") << "" << false;
    }

    void validDistance()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(IsValidEventDistance(text), valid);
        QVERIFY(reported().isEmpty());
    }

    // GetDistance keeps the number only when a unit follows it: "5" alone gives "" and scale -1,
    // while a unit alone gives its scale and no number.
    void lapDistance_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("scale");
        QTest::newRow("miles") << "5 Mile(s)" << "5" << kMiles;
        QTest::newRow("metres") << "400 Meter(s)" << "400" << kMetres;
        QTest::newRow("extra blanks") << "12.5  Kilometer(s) " << "12.5" << kKilometres;
        QTest::newRow("number only") << "5" << "" << -1;
        QTest::newRow("unit only") << "Yard(s)" << "" << kYards;
    }

    void lapDistance()
    {
        QFETCH(QString, text);
        QFETCH(QString, number);
        QFETCH(int, scale);
        QCOMPARE(GetDistance(text), number);
        QCOMPARE(GetScaleIDFromLapDistance(text), scale);
    }

    // ------------------------------------------------------------ speed and pace

    void averageSpeed_data()
    {
        QTest::addColumn<QString>("distance");
        QTest::addColumn<int>("scale");   // -1: the plain form
        QTest::addColumn<int>("system");
        QTest::addColumn<bool>("withUnit");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("speed");
        QTest::newRow("marathon imperial") << "26.2" << kMiles << MEASURE_IMPERIAL << true << "03:30:00.00" << "7.49 mph";
        QTest::newRow("marathon metric") << "26.2" << kMiles << MEASURE_METRIC << true << "03:30:00.00" << "12.05 kph";
        QTest::newRow("plain with unit") << "26.2" << -1 << MEASURE_IMPERIAL << true << "03:30:00.00" << "7.49 mph";
        QTest::newRow("plain without unit") << "26.2" << -1 << MEASURE_IMPERIAL << false << "03:30:00.00" << "7.49";
        QTest::newRow("plain metric") << "10" << -1 << MEASURE_METRIC << true << "00:50:00.00" << "12 kph";
        QTest::newRow("yards") << "1760" << kYards << MEASURE_IMPERIAL << true << "00:10:00.00" << "6 mph";
        // Speeds round half to even: 0.125 miles in an hour gives 0.12, and 0.375 gives 0.38.
        QTest::newRow("tie to even") << "0.125" << -1 << MEASURE_IMPERIAL << false << "01:00:00.00" << "0.12";
        QTest::newRow("tie to even up") << "0.375" << -1 << MEASURE_IMPERIAL << false << "01:00:00.00" << "0.38";
        QTest::newRow("hours beyond two digits") << "500" << -1 << MEASURE_IMPERIAL << false << "125:00:00.00" << "4";
        // "N/A" comes for zero distance, for a duration of zero or only hundredths in either
        // spelling, for unreadable distance, and when the speed rounds to 0.00, as 0.001 miles in
        // ten hours does.
        QTest::newRow("distance zero") << "0" << -1 << MEASURE_IMPERIAL << true << "01:00:00.00" << "N/A";
        QTest::newRow("scale form distance zero") << "0" << kMiles << MEASURE_IMPERIAL << true << "01:00:00.00" << "N/A";
        QTest::newRow("zero duration") << "5" << -1 << MEASURE_IMPERIAL << true << "00:00:00.00" << "N/A";
        QTest::newRow("zero duration scale form") << "5" << kMiles << MEASURE_IMPERIAL << true << "00:00:00.00" << "N/A";
        QTest::newRow("only hundredths") << "5" << -1 << MEASURE_IMPERIAL << true << "00:00:00.50" << "N/A";
        QTest::newRow("short zero spelling") << "5" << -1 << MEASURE_IMPERIAL << true << "0:00:00.00" << "N/A";
        QTest::newRow("short zero spelling scale form") << "5" << kMiles << MEASURE_IMPERIAL << true << "0:00:00.00" << "N/A";
        QTest::newRow("only hundredths scale form") << "5" << kMiles << MEASURE_IMPERIAL << true << "00:00:00.50" << "N/A";
        QTest::newRow("rounds to zero") << "0.001" << -1 << MEASURE_IMPERIAL << true << "10:00:00.00" << "N/A";
        QTest::newRow("distance not a number") << "abc" << -1 << MEASURE_IMPERIAL << true << "01:00:00.00" << "N/A";
    }

    void averageSpeed()
    {
        QFETCH(QString, distance);
        QFETCH(int, scale);
        QFETCH(int, system);
        QFETCH(bool, withUnit);
        QFETCH(QString, duration);
        QFETCH(QString, speed);
        QCOMPARE(scale < 0 ? GetAverageSpeed(distance, duration, withUnit, system)
                           : GetAverageSpeed(distance, scale, duration, system),
                 speed);
        QVERIFY(reported().isEmpty());
    }

    void averageSpeedOfUnreadableDuration()
    {
        QVERIFY(RaisesConversionError([] { GetAverageSpeed(QStringLiteral("5"), QStringLiteral("soon"), true, MEASURE_IMPERIAL); }));
        // The scale overload raises on "1:00:00.00" with a one-digit hour, though "0:00:00.00"
        // gives "N/A" in the table.
        QVERIFY(RaisesConversionError([] { GetAverageSpeed(QStringLiteral("5"), kMiles, QStringLiteral("1:00:00.00"), MEASURE_IMPERIAL); }));
        QVERIFY(reported().isEmpty());
    }

    // The form column picks the overload; form 2 passes MEASURE_METRIC itself, so its row shows
    // minutes per km whatever the system column says. Pace minutes are not turned into hours: 100
    // hours over 10 miles is 600:00. A zero duration gives "0:00" rather than "N/A", unlike speed.
    void averagePace_data()
    {
        QTest::addColumn<QString>("distance");
        QTest::addColumn<int>("form");   // 0 plain, 1 scale form, 2 explicit system (metric)
        QTest::addColumn<int>("system");
        QTest::addColumn<bool>("withUnit");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("pace");
        QTest::newRow("marathon imperial") << "26.2" << 1 << MEASURE_IMPERIAL << true << "03:30:00.00" << "8:00 min/mile";
        QTest::newRow("marathon metric") << "26.2" << 1 << MEASURE_METRIC << true << "03:30:00.00" << "4:58 min/km";
        QTest::newRow("explicit metric for imperial user") << "26.2" << 2 << MEASURE_IMPERIAL << false << "03:30:00.00" << "4:58";
        QTest::newRow("plain with unit") << "26.2" << 0 << MEASURE_IMPERIAL << true << "03:30:00.00" << "8:00 min/mile";
        QTest::newRow("plain without unit") << "26.2" << 0 << MEASURE_METRIC << false << "03:30:00.00" << "8:00";
        QTest::newRow("one-digit seconds") << "1" << 0 << MEASURE_IMPERIAL << false << "00:05:05.00" << "5:05";
        QTest::newRow("long hours") << "10" << 0 << MEASURE_IMPERIAL << false << "100:00:00.00" << "600:00";
        // 7.99995 minutes a mile: the seconds round to 60 and carry.
        QTest::newRow("seconds carry") << "7.50005" << 0 << MEASURE_IMPERIAL << false << "01:00:00.00" << "8:00";
        QTest::newRow("seconds carry scale form") << "7.50005" << 1 << MEASURE_IMPERIAL << true << "01:00:00.00" << "8:00 min/mile";
        QTest::newRow("just below carry") << "7.5005" << 0 << MEASURE_IMPERIAL << false << "01:00:00.00" << "7:59";
        QTest::newRow("zero duration") << "5" << 0 << MEASURE_IMPERIAL << false << "00:00:00.00" << "0:00";
        QTest::newRow("distance zero") << "0" << 0 << MEASURE_IMPERIAL << true << "01:00:00.00" << "N/A";
        QTest::newRow("distance negative") << "-1" << 0 << MEASURE_IMPERIAL << true << "01:00:00.00" << "N/A";
        QTest::newRow("scale form unreadable distance") << "abc" << 1 << MEASURE_IMPERIAL << true << "01:00:00.00" << "N/A";
        // Minutes a mile beyond any whole number: no pace, never a wrapped one.
        QTest::newRow("distance next to nothing") << "1e-300" << 0 << MEASURE_IMPERIAL << true << "01:00:00.00" << "N/A";
        QTest::newRow("scale form next to nothing") << "1e-300" << 1 << MEASURE_IMPERIAL << true << "01:00:00.00" << "N/A";
    }

    void averagePace()
    {
        QFETCH(QString, distance);
        QFETCH(int, form);
        QFETCH(int, system);
        QFETCH(bool, withUnit);
        QFETCH(QString, duration);
        QFETCH(QString, pace);
        QString actual;
        // The explicit-system overload takes the system before the scale, and for it the row's
        // system column goes unused.
        if (form == 0)
            actual = GetAveragePace(distance, duration, withUnit, system);
        else if (form == 1)
            actual = GetAveragePace(distance, kMiles, duration, system);
        else
            actual = GetAveragePace(distance, MEASURE_METRIC, kMiles, duration);
        QCOMPARE(actual, pace);
        QVERIFY(reported().isEmpty());
    }

    // In the plain overload unreadable distance raises, whereas the scale overload gives "N/A" for
    // "abc" in the table.
    void averagePaceFailures()
    {
        QVERIFY(RaisesConversionError([] { GetAveragePace(QStringLiteral("abc"), QStringLiteral("01:00:00.00"), true, MEASURE_IMPERIAL); }));
        QVERIFY(RaisesConversionError([] { GetAveragePace(QStringLiteral("5"), QStringLiteral("later"), true, MEASURE_IMPERIAL); }));
        QVERIFY(reported().isEmpty());
    }

    // ------------------------------------------------------------ calories

    void calories_data()
    {
        QTest::addColumn<QString>("distance");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<int>("classCode");
        QTest::addColumn<QString>("weight");
        QTest::addColumn<float>("calories");
        QTest::addColumn<QString>("report");
        QTest::newRow("run an hour") << "6" << "01:00:00.00" << EVENT_CLASS_RUN << "70" << 315.0f << "";
        QTest::newRow("ride an hour") << "20" << "01:00:00.00" << EVENT_CLASS_BIKE << "70" << 206.0f << "";
        QTest::newRow("swim an hour") << "2" << "01:00:00.00" << EVENT_CLASS_SWIM << "70" << 281.0f << "";
        QTest::newRow("other an hour") << "2" << "01:00:00.00" << EVENT_CLASS_MULTISPORT << "70" << 265.0f << "";
        // 262.5 and 157.5 exactly in single precision: ties go to the even neighbour.
        QTest::newRow("tie down to even") << "5" << "00:50:00.00" << EVENT_CLASS_RUN << "70" << 262.0f << "";
        QTest::newRow("tie up to even") << "3" << "00:30:00.00" << EVENT_CLASS_RUN << "70" << 158.0f << "";
        QTest::newRow("seconds count") << "3" << "00:30:30.00" << EVENT_CLASS_RUN << "70" << 160.0f << "";
        QTest::newRow("comma weight") << "3" << "01:00:00.00" << EVENT_CLASS_RUN << "70,0" << 315.0f << "";
        QTest::newRow("distance zero") << "0" << "01:00:00.00" << EVENT_CLASS_RUN << "70" << 0.0f << "";
        QTest::newRow("weight unreadable") << "5" << "01:00:00.00" << EVENT_CLASS_RUN << "" << 0.0f << "GetCalorieCount";
        QTest::newRow("duration unreadable") << "5" << "1:00:00" << EVENT_CLASS_RUN << "70" << 0.0f << "GetCalorieCount";
    }

    void calories()
    {
        QFETCH(QString, distance);
        QFETCH(QString, duration);
        QFETCH(int, classCode);
        QFETCH(QString, weight);
        QFETCH(float, calories);
        QFETCH(QString, report);
        // Every row uses kMiles for the distance scale.
        if (report.isEmpty())
            QCOMPARE(GetCalorieCount(distance, kMiles, duration, classCode, weight), calories);
        else
            QVERIFY(RaisesConversionError([&] { GetCalorieCount(distance, kMiles, duration, classCode, weight); }));
        QVERIFY(reported().isEmpty());
    }

    // A distance that holds no number raises, unlike "0", which gives 0 calories.
    void caloriesOfDistanceThatIsNoNumber()
    {
        QVERIFY_THROWS_EXCEPTION(TConversionError,
                                 GetCalorieCount(QStringLiteral("five"), kMiles, QStringLiteral("01:00:00.00"), EVENT_CLASS_RUN,
                                                 QStringLiteral("70")));
        QVERIFY_THROWS_EXCEPTION(TConversionError,
                                 GetCalorieCount(QString(), kMiles, QStringLiteral("01:00:00.00"), EVENT_CLASS_RUN,
                                                 QStringLiteral("70")));
        QVERIFY(reported().isEmpty());
    }

    // ------------------------------------------------------------ durations

    void timeToMinutes_data()
    {
        QTest::addColumn<QString>("duration");
        QTest::addColumn<float>("minutes");
        QTest::addColumn<bool>("reports");
        QTest::newRow("hundredths ignored") << "01:30:30.99" << 90.5f << false;
        QTest::newRow("zero") << "00:00:00.00" << 0.0f << false;
        QTest::newRow("one-digit hours") << "1:30:00" << 0.0f << true;
        QTest::newRow("word") << "abc" << 0.0f << true;
    }

    void timeToMinutes()
    {
        QFETCH(QString, duration);
        QFETCH(float, minutes);
        QFETCH(bool, reports);
        if (reports)
            QVERIFY(RaisesConversionError([&] { ConvertTimeToMinutes(duration); }));
        else
            QCOMPARE(ConvertTimeToMinutes(duration), minutes);
        QVERIFY(reported().isEmpty());
    }

    // No hundredths are written, and hours widen past two digits rather than wrapping.
    void secondsToTime_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0 << "00:00:00";
        QTest::newRow("each part") << 3661 << "01:01:01";
        QTest::newRow("two-digit hours") << 359999 << "99:59:59";
        QTest::newRow("three-digit hours") << 360000 << "100:00:00";
    }

    void secondsToTime()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(ConvertSecondsToTime(seconds), text);
    }

    // Unlike ConvertTimeToMinutes, short forms are read from the right: "5:30" is 5 × 60 + 30 =
    // 330 and "45" is 45 seconds; hundredths are dropped.
    void toSeconds_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("seconds");
        QTest::newRow("mask form") << "01:01:01.00" << 3661;
        QTest::newRow("short form") << "1:01:01" << 3661;
        QTest::newRow("minutes") << "5:30" << 330;
        QTest::newRow("seconds only") << "45" << 45;
        QTest::newRow("hundredths dropped") << "01:00:00.99" << 3600;
        QTest::newRow("long hours") << "100:00:00.00" << 360000;
    }

    void toSeconds()
    {
        QFETCH(QString, time);
        QFETCH(int, seconds);
        QCOMPARE(ConvertToSeconds(time), seconds);
        QVERIFY(reported().isEmpty());
    }

    void toSecondsOfWord()
    {
        QVERIFY(RaisesConversionError([] { ConvertToSeconds(QStringLiteral("noon")); }));
        QVERIFY(reported().isEmpty());
    }

    // Seconds are rounded to hundredths with ties to even, and rounding up carries: 59.996 becomes
    // 60.00 and shows as one minute. Negative and NaN inputs raise.
    void durationToTime_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reports");
        QTest::newRow("half second") << 3661.5 << "01:01:01.50" << false;
        QTest::newRow("whole minute") << 60.0 << "00:01:00.00" << false;
        QTest::newRow("one-digit hundredths") << 3661.05 << "01:01:01.05" << false;
        QTest::newRow("hundredths") << 1803.77 << "00:30:03.77" << false;
        QTest::newRow("rounds and carries") << 59.996 << "00:01:00.00" << false;
        QTest::newRow("rounds and carries into hours") << 3599.999 << "01:00:00.00" << false;
        QTest::newRow("exact tie to even") << 0.125 << "00:00:00.12" << false;
        QTest::newRow("exact tie to even up") << 0.375 << "00:00:00.38" << false;
        QTest::newRow("three-digit hours") << 360000.0 << "100:00:00.00" << false;
        QTest::newRow("negative") << -1.0 << "00:00:00.00" << true;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "00:00:00.00" << true;
    }

    void durationToTime()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QFETCH(bool, reports);
        if (reports)
            QVERIFY(RaisesConversionError([&] { ConvertDurationToTime(seconds); }));
        else
            QCOMPARE(ConvertDurationToTime(seconds), text);
        QVERIFY(reported().isEmpty());
    }

    // The text overload reads a "PT<seconds>S" text and drops the fraction, 3661.72 giving
    // 01:01:01.00, where the double overload keeps hundredths. No digits, or an empty text,
    // raises.
    void prefixedDurationToTime_data()
    {
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reports");
        QTest::newRow("seconds with unit letter") << "PT45S" << "00:00:45.00" << false;
        QTest::newRow("fraction dropped") << "PT3661.72S" << "01:01:01.00" << false;
        QTest::newRow("zero") << "PT0S" << "00:00:00.00" << false;
        QTest::newRow("no digits") << "PTS" << "00:00:00.00" << true;
        QTest::newRow("empty") << "" << "00:00:00.00" << true;
    }

    void prefixedDurationToTime()
    {
        QFETCH(QString, duration);
        QFETCH(QString, text);
        QFETCH(bool, reports);
        if (reports)
            QVERIFY(RaisesConversionError([&] { ConvertDurationToTime(duration); }));
        else
            QCOMPARE(ConvertDurationToTime(duration), text);
        QVERIFY(reported().isEmpty());
    }

    // The two times are added with every part carrying: 59:59.50 plus 0.60 seconds is 1:00:00.10.
    // An empty sum marks a row expected to raise.
    void importedEventTime_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("sum");
        QTest::newRow("every part carries") << "00:59:59.50" << "00:00:00.60" << "01:00:00.10";
        QTest::newRow("from zero") << "00:00:00.00" << "01:02:03.04" << "01:02:03.04";
        QTest::newRow("hours beyond two digits") << "99:30:00.00" << "01:00:00.00" << "100:30:00.00";
        QTest::newRow("running total with long hours") << "100:30:00.00" << "00:30:00.00" << "101:00:00.00";
        QTest::newRow("unreadable second fails") << "00:10:00.00" << "soon" << "";
    }

    void importedEventTime()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, sum);
        if (sum.isEmpty())
            QVERIFY(RaisesConversionError([&] { GetImportedEventTime(first, second); }));
        else
            QCOMPARE(GetImportedEventTime(first, second), sum);
        QVERIFY(reported().isEmpty());
    }

    // An empty formatted column skips FormatTime for that row; only FormatTimeToMask trims blanks
    // and pads a one-digit fraction, "5:30.5" to 00:05:30.50.
    void formatTime_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("formatted");
        QTest::addColumn<QString>("masked");
        QTest::newRow("minutes") << "5:30.00" << "00:05:30.00" << "00:05:30.00";
        QTest::newRow("seconds only") << "45" << "00:00:45.00" << "00:00:45.00";
        QTest::newRow("no fraction") << "1:05:30" << "01:05:30.00" << "01:05:30.00";
        QTest::newRow("full form unchanged") << "01:05:30.00" << "01:05:30.00" << "01:05:30.00";
        QTest::newRow("pace") << "8:00" << "00:08:00.00" << "00:08:00.00";
        // Only the mask form trims and completes a one-digit fraction.
        QTest::newRow("one-digit fraction") << "5:30.5" << "" << "00:05:30.50";
        QTest::newRow("blanks around") << " 5:30 " << "" << "00:05:30.00";
    }

    void formatTime()
    {
        QFETCH(QString, text);
        QFETCH(QString, formatted);
        QFETCH(QString, masked);
        if (!formatted.isEmpty())
            QCOMPARE(FormatTime(text), formatted);
        QCOMPARE(FormatTimeToMask(text), masked);
    }

    // Leading zeros of hours and minutes and a ".00" fraction are dropped: 00:05:30.00 shows as
    // "5:30", a time of only seconds keeps its colon as ":30.50", and zero shows as ":00".
    void stripTimeFromMask_data()
    {
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("shown");
        QTest::newRow("minutes and seconds") << "00:45:30.00" << "45:30";
        QTest::newRow("hour and hundredths") << "01:45:30.50" << "1:45:30.50";
        QTest::newRow("seconds and hundredths") << "00:00:30.50" << ":30.50";
        QTest::newRow("zero") << "00:00:00.00" << ":00";
        QTest::newRow("one-digit minutes") << "00:05:30.00" << "5:30";
        QTest::newRow("two-digit hours") << "10:00:00.00" << "10:00:00";
        QTest::newRow("blanks around") << " 00:45:30.00 " << "45:30";
    }

    void stripTimeFromMask()
    {
        QFETCH(QString, duration);
        QFETCH(QString, shown);
        QCOMPARE(StripTimeFromMask(duration), shown);
    }

    // Durations as people type them; "" means the text is no duration.
    void typedDuration_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("read");
        QTest::newRow("two parts are minutes") << "40:00" << "00:40:00.00";
        QTest::newRow("a lap of 12:30") << "12:30" << "00:12:30.00";
        QTest::newRow("a 5 km of 22:30") << "22:30" << "00:22:30.00";
        QTest::newRow("three parts are hours") << "1:45:30" << "01:45:30.00";
        QTest::newRow("full form unchanged") << "01:45:30.12" << "01:45:30.12";
        QTest::newRow("one hundredths digit") << "12:3:4.5" << "12:03:04.50";
        QTest::newRow("one part is seconds") << "45" << "00:00:45.00";
        // Digits alone fill from the right in pairs, seconds first: 4500 is 45 minutes and 13000
        // is 1:30:00; eight digits are too many.
        QTest::newRow("digits fill from the right") << "4500" << "00:45:00.00";
        QTest::newRow("digits with an hour") << "13000" << "01:30:00.00";
        // Minutes over 59 are kept as typed, and a blank text reads as zero time rather than as no
        // duration.
        QTest::newRow("minutes not carried") << "75:00" << "00:75:00.00";
        QTest::newRow("empty parts are zero") << "40:" << "00:40:00.00";
        QTest::newRow("three-digit hours") << "100:00:00" << "100:00:00.00";
        QTest::newRow("blank is no time") << "  " << "00:00:00.00";
        QTest::newRow("blanks around") << " 40:00 " << "00:40:00.00";
        QTest::newRow("':' in the seconds") << "1:45:30:50" << "";
        QTest::newRow("':' after the '.'") << "45:30.5:0" << "";
        QTest::newRow("'.' in the hours") << "1.45:30" << "";
        QTest::newRow("two periods") << "45.30.5" << "";
        QTest::newRow("three-digit minutes") << "1:450:00" << "";
        QTest::newRow("three-digit seconds") << "45:300" << "";
        QTest::newRow("three hundredths digits") << "45:30.505" << "";
        QTest::newRow("four-digit hours") << "1000:00:00" << "";
        QTest::newRow("too many digits") << "10000000" << "";
        QTest::newRow("a letter") << "4O:00" << "";
        QTest::newRow("a minus") << "-40:00" << "";
    }

    void typedDuration()
    {
        QFETCH(QString, typed);
        QFETCH(QString, read);
        QCOMPARE(ReadTypedDuration(typed), read);
    }

    // What the lap list and the totals show of a time reads back as that time.
    void typedDurationReadsWhatIsShown_data()
    {
        QTest::addColumn<QString>("duration");
        for (const char *d : {"00:45:30.00", "01:45:30.50", "00:00:30.50", "00:00:00.00", "00:05:30.00", "10:00:00.00",
                              "00:52:10.00", "00:12:30.00", "00:00:05.00", "00:00:00.50", "01:00:00.00",
                              "123:04:05.06"})
            QTest::newRow(d) << QString::fromLatin1(d);
    }

    void typedDurationReadsWhatIsShown()
    {
        QFETCH(QString, duration);
        // For example 00:00:30.50 shows as ":30.50" and must read back to the full mask text.
        QCOMPARE(ReadTypedDuration(StripTimeFromMask(duration)), duration);
    }

    // Seconds and minutes of 60 or more carry upward: 00:59:75 becomes 01:00:15, and 100:59:60
    // becomes 101:00:00. One-digit hours are padded to two.
    void correctTimeValue_data()
    {
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("corrected");
        QTest::newRow("seconds carry") << "00:59:75.00" << "01:00:15.00";
        QTest::newRow("minutes carry") << "01:60:00.50" << "02:00:00.50";
        QTest::newRow("in range unchanged") << "00:00:00.00" << "00:00:00.00";
        QTest::newRow("long hours") << "100:59:60.00" << "101:00:00.00";
        QTest::newRow("one-digit hours padded") << "1:05:30.25" << "01:05:30.25";
        QTest::newRow("unreadable") << "ab" << "";
    }

    void correctTimeValue()
    {
        QFETCH(QString, duration);
        QFETCH(QString, corrected);
        if (corrected.isEmpty())
            QVERIFY(RaisesConversionError([&] { CorrectTimeValue(duration); }));
        else
            QCOMPARE(CorrectTimeValue(duration), corrected);
        QVERIFY(reported().isEmpty());
    }

    // With the mask "99:99:99.99;_" an empty field becomes all zeros, and typing "12" fills only
    // the hours while the rest turn to zeros.
    void correctMaskTime()
    {
        QLineEdit masked;
        masked.setInputMask(QStringLiteral("99:99:99.99;_"));
        CorrectMaskTime(&masked);
        QCOMPARE(masked.text(), QStringLiteral("00:00:00.00"));

        masked.clear();
        QTest::keyClicks(&masked, QStringLiteral("12"));
        QCOMPARE(masked.displayText(), QStringLiteral("12:__:__.__"));
        CorrectMaskTime(&masked);
        QCOMPARE(masked.text(), QStringLiteral("12:00:00.00"));

        // Without a mask, blanks and underscores become zeros: "1 :3_" becomes "10:30". A null
        // pointer is accepted and nothing is logged.
        QLineEdit plain;
        plain.setText(QStringLiteral("1 :3_"));
        CorrectMaskTime(&plain);
        QCOMPARE(plain.text(), QStringLiteral("10:30"));

        CorrectMaskTime(nullptr);
        QVERIFY(reported().isEmpty());
    }

    // A valid event time lies above zero and below 24 hours, with minutes and seconds under 60; a
    // one-digit hour is accepted here.
    void validEventTime_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("mask form") << "01:05:30.00" << true;
        QTest::newRow("hundredths only") << "00:00:00.01" << true;
        QTest::newRow("one-digit hours") << "1:05:30" << true;
        QTest::newRow("two-digit hours") << "12:05:30" << true;
        QTest::newRow("last moment of a day") << "23:59:59.99" << true;
        QTest::newRow("zero") << "00:00:00.00" << false;
        QTest::newRow("a whole day") << "24:00:00.00" << false;
        QTest::newRow("minutes out of range") << "00:60:00.00" << false;
        QTest::newRow("seconds out of range") << "00:00:60.00" << false;
        QTest::newRow("word") << "abc" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank mask") << "  :  :  .  " << false;
    }

    void validEventTime()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(IsValidEventTime(text), valid);
        QVERIFY(reported().isEmpty());
    }

    // Both start at 0, yet the minimum ends at 3, so the starting zeros are not taken as readings;
    // "N/A" is skipped.
    void minMaxSingle()
    {
        float minimum = 0;
        float maximum = 0;
        for (const char *value : {"5", "3", "N/A", "8", "4.5"})
            GetMinMaxSingle(minimum, maximum, QString::fromLatin1(value));
        QCOMPARE(minimum, 3.0f);
        QCOMPARE(maximum, 8.0f);
        QVERIFY(reported().isEmpty());
    }

    void minMaxTime()
    {
        float minimum = 0;
        float maximum = 0;
        // Times and paces in days; a total beyond a day still counts.
        for (const char *value : {"00:30:00.00", "8:00", "N/A", "25:00:00.00", "01:00:00.50"})
            GetMinMaxTime(minimum, maximum, QString::fromLatin1(value));
        // "8:00" counts as eight minutes, 8/1440 of a day, and 25 hours as 25/24.
        QVERIFY(Near(minimum, 8.0 / 1440));
        QVERIFY(Near(maximum, 25.0 / 24));
        QVERIFY(reported().isEmpty());
    }

    // The first and last days count at any hour; the day before and the day after lie outside even
    // a minute from the bounds.
    void dateBetweenDates_data()
    {
        const QDate first(2006, 7, 1);
        const QDate last(2006, 7, 31);
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<bool>("between");
        QTest::newRow("first day, any time") << QDateTime(first, QTime(0, 0)) << true;
        QTest::newRow("last day, late") << QDateTime(last, QTime(23, 59, 59)) << true;
        QTest::newRow("inside") << QDateTime(QDate(2006, 7, 15), QTime(12, 0)) << true;
        QTest::newRow("day before") << QDateTime(first.addDays(-1), QTime(23, 59)) << false;
        QTest::newRow("day after") << QDateTime(last.addDays(1), QTime(0, 0)) << false;
    }

    void dateBetweenDates()
    {
        QFETCH(QDateTime, date);
        QFETCH(bool, between);
        // The bounds carry times of day that must not matter.
        const QDateTime first(QDate(2006, 7, 1), QTime(18, 0));
        const QDateTime last(QDate(2006, 7, 31), QTime(6, 0));
        QCOMPARE(IsDateBetweenDates(date, first, last), between);
    }

    // Codes 0 to 6 name bands with ranges in the system's unit; 7 and -1 give an empty caption
    // without raising, while "x" raises.
    void windStrength_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("system");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("reports");
        QTest::newRow("calm metric") << "0" << MEASURE_METRIC << "Calm (0-5 kph)" << false;
        QTest::newRow("calm imperial") << "0" << MEASURE_IMPERIAL << "Calm (0-3 mph)" << false;
        QTest::newRow("moderate metric") << "2" << MEASURE_METRIC << "Moderate (16-32 kph)" << false;
        QTest::newRow("near gale imperial") << "4" << MEASURE_IMPERIAL << "Near Gale (30-40 mph)" << false;
        QTest::newRow("strong gale metric") << "6" << MEASURE_METRIC << "Strong Gale (80+ kph)" << false;
        QTest::newRow("strong gale imperial") << "6" << MEASURE_IMPERIAL << "Strong Gale (50+ mph)" << false;
        QTest::newRow("beyond the bands") << "7" << MEASURE_METRIC << "" << false;
        QTest::newRow("negative") << "-1" << MEASURE_IMPERIAL << "" << false;
        QTest::newRow("not a number") << "x" << MEASURE_IMPERIAL << "" << true;
    }

    void windStrength()
    {
        QFETCH(QString, code);
        QFETCH(int, system);
        QFETCH(QString, caption);
        QFETCH(bool, reports);
        if (reports)
            QVERIFY(RaisesConversionError([&] { GetWindStrength(code, system); }));
        else
            QCOMPARE(GetWindStrength(code, system), caption);
        QVERIFY(reported().isEmpty());
    }
};

QTEST_MAIN(TestConversions)
#include "test_conversions.moc"
