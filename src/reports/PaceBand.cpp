// Race-time estimate and pace band.

#include "PaceBand.h"

#include "Conversions.h"
#include "Lookups.h"
#include "Numbers.h"

#include <cmath>
#include <limits>

// Distances are whole metres, each tagged with the measurement system it belongs to.
const std::vector<TRaceTimeStructure> &RaceDistances()
{
    static const std::vector<TRaceTimeStructure> distances{
        {1500, QStringLiteral("1500m"), MEASURE_METRIC},
        {1609, QStringLiteral("1 Mile"), MEASURE_IMPERIAL},
        {3000, QStringLiteral("3k"), MEASURE_METRIC},
        {3220, QStringLiteral("2 Miles"), MEASURE_IMPERIAL},
        {5000, QStringLiteral("5k"), MEASURE_METRIC},
        {8000, QStringLiteral("8k"), MEASURE_METRIC},
        {8045, QStringLiteral("5 Miles"), MEASURE_IMPERIAL},
        {10000, QStringLiteral("10k"), MEASURE_METRIC},
        {16093, QStringLiteral("10 Miles"), MEASURE_IMPERIAL},
        {21097, QStringLiteral("Half Marathon"), MEASURE_IMPERIAL},
        {42195, QStringLiteral("Marathon"), MEASURE_IMPERIAL},
    };
    return distances;
}

long long EstimateRaceSeconds(int d1, int d2, long long t1)
{
    // A zero or negative distance gives an estimate of 0 instead of dividing by zero.
    if (d1 <= 0 || d2 <= 0)
        return 0;
    // The time grows by the distance ratio raised to 1.06. For example, 1200 s over 5000 m
    // estimates 10000 m as 1200 × 2^1.06 ≈ 1200 × 2.085, which gives 2502 s. An empty rounded
    // result is reported as too long.
    const std::optional<qint64> t2 = RoundedWhole(double(t1) * std::pow(double(d2) / double(d1), 1.06));
    if (!t2)
        throw TConversionError(QStringLiteral("The estimated time is too long."));
    return *t2;
}

QString EstimateRaceTime(int d1, int d2, const QString &time1)
{
    const long long t2 = EstimateRaceSeconds(d1, d2, ConvertToSeconds(time1));
    // The time conversion below takes an int, so a larger estimate is reported rather than cut
    // short.
    if (t2 > std::numeric_limits<int>::max())
        throw TConversionError(QStringLiteral("The estimated time is too long."));
    return StripTimeFromMask(FormatTimeToMask(ConvertSecondsToTime(int(t2))));
}

QString PaceDistanceText(const QString &typed)
{
    // Empty, unreadable or negative input gives "0". Otherwise the value is rounded to one decimal
    // with ties going to even, and capped: "3.14" gives 3.1 and "30" gives 26.2.
    double value = 0;
    if (typed.trimmed().isEmpty() || !TryParseNumber(typed, value) || value < 0)
        return QStringLiteral("0");
    value = RoundTiesEven(value, 1);
    if (value >= 26.2)
        return QStringLiteral("26.2");
    return FloatToStr(value);
}

namespace {
// A pace "m:ss" as a duration. Its minutes may run past 99 (two miles walked
// in four hours is 120:00 a mile): they are carried into hours, where padding
// the text into the duration form would read them as hours.
QString PaceDuration(const QString &pace)
{
    const QStringList parts = pace.trimmed().split(QLatin1Char(':'));
    bool minutesRead = false;
    bool secondsRead = false;
    // Anything other than exactly one colon leaves both read flags false, so the text goes to
    // FormatTimeToMask unchanged. For example, "120:00" becomes a 7200 s duration.
    const long long minutes = parts.size() == 2 ? parts[0].toLongLong(&minutesRead) : 0;
    const long long seconds = parts.size() == 2 ? parts[1].toLongLong(&secondsRead) : 0;
    if (!minutesRead || !secondsRead || minutes < 0 || seconds < 0)
        return FormatTimeToMask(pace);   // not a pace: the addition below says so
    return ConvertDurationToTime(double(minutes * 60 + seconds));
}
} // namespace

TPaceBandData ComputePaceBand(const QString &pace, const QString &paceUnit, const QString &distanceText,
                              int distanceScaleId, int paceSystem, const QString &goalTime, const QString &unitWord)
{
    TPaceBandData band;
    band.title = distanceText + QLatin1Char(' ') + unitWord;
    band.subTitle = QStringLiteral("Goal Time: ") + StripTimeFromMask(goalTime);
    band.goal = pace + QLatin1Char(' ') + paceUnit;
    const bool imperial = paceSystem == MEASURE_IMPERIAL;
    band.unitHeading = imperial ? QStringLiteral("Mile") : QStringLiteral("Kilometer");

    double distance = 0;
    // An unreadable or non-positive distance returns the titles with no rows.
    if (!TryParseNumber(distanceText, distance) || distance <= 0)
        return band;
    // Rows count units of the pace system; a distance typed in another unit is
    // converted first.
    const double from = MetresPerDistanceUnit(distanceScaleId);
    const double to = MetresPerSystemUnit(paceSystem);
    if (from > 0 && from != to)
        distance = RoundTiesEven(distance * from / to, 1);

    // A distance of more whole units than any count holds has no rows.
    const std::optional<qint64> wholeUnits = RoundedWhole(std::floor(distance + 1e-9));
    if (!wholeUnits)
        return band;
    const long long whole = *wholeUnits;
    // The fraction is rounded back to one decimal: 6.2 gives 6 whole rows and a fraction of 0.2.
    const double fraction = RoundTiesEven(distance - double(whole), 1);
    const QString paceTime = PaceDuration(pace);
    QString total = QStringLiteral("00:00:00.00");
    // Each row adds one unit's pace to the running total, so row i shows the elapsed time after i
    // units.
    for (long long i = 1; i <= whole; ++i) {
        total = GetImportedEventTime(total, paceTime);
        band.rows.push_back({QString::number(i), StripTimeFromMask(total), false});
    }
    // The partial last unit ends at the finish, so its row shows the goal time rather than a
    // computed one, and is marked last.
    if (fraction > 0)
        band.rows.push_back({QString::number(fraction, 'f', 1), StripTimeFromMask(goalTime), true});
    return band;
}

TfrmPaceBand::TfrmPaceBand(const TPaceBandData &data)
{
    title = QStringLiteral("Halvora PaceBand");
    orientation = QPageLayout::Portrait;
    // unitsPerInch must be set before PageLength is called. At 96 units a portrait Letter page is
    // 11 × 96 = 1056 units, which becomes the title band's height.
    unitsPerInch = 96;   // the layout's values are screen pixels
    TReportBand &band = titleBand;
    band = TReportBand(QStringLiteral("TitleBand1"), PageLength());

    // The band's outline: a strip to cut out and wrap around the wrist.
    TReportElement outline;
    outline.name = QStringLiteral("qrsBand");
    outline.kind = TReportElement::Shape;
    outline.rect = QRectF(56, 69, 153, 943);
    outline.penWidth = 2;
    band.add(outline);
    band.label(QStringLiteral("qrTitle"), QRectF(60, 76, 145, 18), QStringLiteral("Halvora PaceBand"), 8, true,
               Qt::AlignCenter);
    band.label(QStringLiteral("qrPaceTitle"), QRectF(60, 100, 145, 18), data.title, 9, true, Qt::AlignCenter);
    band.label(QStringLiteral("qrPaceSubTitle"), QRectF(60, 120, 145, 16), data.subTitle, 7.5, true, Qt::AlignCenter);
    band.label(QStringLiteral("qrGoalTime"), QRectF(60, 138, 145, 16), data.goal, 7.5, true, Qt::AlignCenter);
    TReportElement &unit = band.label(QStringLiteral("qrUnit"), QRectF(65, 173, 60, 18), data.unitHeading, 8, true);
    unit.underline = true;
    TReportElement &time = band.label(QStringLiteral("qrTime"), QRectF(132, 173, 61, 18), QStringLiteral("Time"), 8,
                                      true, Qt::AlignRight | Qt::AlignVCenter);
    time.underline = true;

    // Rows 24 apart; a long band (a marathon in kilometres) closes them up to
    // stay inside the outline.
    const double firstTop = 173 + 24;
    const double bottom = 69 + 943 - 8;
    double pitch = 24;
    if (!data.rows.empty())
        pitch = std::min(24.0, (bottom - firstTop) / double(data.rows.size()));
    const double fontSize = pitch >= 20 ? 8 : 7;
    double top = firstTop;
    for (const auto &row : data.rows) {
        // The fractional row's label such as "0.2" is centred in a wider cell than the
        // right-aligned whole-unit numbers.
        if (row.last)
            band.label(QString(), QRectF(78, top, 36, pitch), row.unit, fontSize, false, Qt::AlignCenter);
        else
            band.label(QString(), QRectF(80, top, 27, pitch), row.unit, fontSize, false,
                       Qt::AlignRight | Qt::AlignVCenter);
        band.label(QString(), QRectF(122, top, 71, pitch), row.time, fontSize, false, Qt::AlignRight | Qt::AlignVCenter);
        top += pitch;
    }
}
