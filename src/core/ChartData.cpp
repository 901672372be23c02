/*
 * Turns a chart request and logged events into the data the chart page draws. BuildChartBuckets
 * cuts the period into day or week buckets, oldest first. AddChartEvents adds each event of the
 * requested class, or the matching legs of a multisport event, to the bucket holding its date and
 * keeps running maxima. Each graph kind has a loader that builds a TLoaderRun (buckets, events, X
 * labels), then adds its series and plots one point per bucket before setting the axis maxima.
 * BuildChartData picks the loader by graph kind, and LoadChartData first reads the period's events
 * from the database.
 */
#include "ChartData.h"

#include "ClassFilter.h"
#include "Conversions.h"
#include "EventTotals.h"
#include "DataModule.h"
#include "EventText.h"
#include "Numbers.h"
#include "Records.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {
const QString kNotAvailable = QStringLiteral("N/A");
const QString kShortDate = QStringLiteral("MM/dd/yy");

// Colours as 0xRRGGBB, the layout that TChartSeriesData::rgb and TChartAxisData::titleRgb hold.
constexpr quint32 kBlue = 0x0000FF;
constexpr quint32 kYellow = 0xFFFF00;
constexpr quint32 kSilver = 0xC0C0C0;
constexpr quint32 kGreen = 0x008000;
constexpr quint32 kRed = 0xFF0000;
// Yellow text on a white chart cannot be read; the right axis's title takes
// the darker shade of the same hue.
constexpr quint32 kYellowText = 0xB8860B;

// Fractions of a day, because every time here is counted in days; TimeMax and PaceMax use them as
// headroom above the longest value.
constexpr double kHourDays = 1.0 / 24.0;
constexpr double kMinuteDays = 1.0 / 1440.0;
// Upper bound on weekly buckets, checked both for a week count and for the weeks of a date range.
constexpr int kMaxWeeks = 520;
// 100 hundredths × 86400 seconds, used to turn integer hundredths into fractions of a day.
constexpr qint64 kHundredthsPerDay = 8640000;

QString ShortDate(const QDate &d) { return d.toString(kShortDate); }

// FirstDay equals LastDay, so only events of that single day fall into the bucket.
TDateTotalGraphStructure DailyBucket(const QDate &day)
{
    TDateTotalGraphStructure b;
    b.DayDate = day;
    b.DayLabel = ShortDate(day);
    b.FirstDay = b.LastDay = day;
    return b;
}

// Weekly buckets leave DayDate and DayLabel empty; only WeekLabel and the two bounds are set.
TDateTotalGraphStructure WeeklyBucket(const QDate &first, const QDate &last)
{
    TDateTotalGraphStructure b;
    b.WeekLabel = ShortDate(first) + QStringLiteral(" - ") + ShortDate(last);
    b.FirstDay = first;
    b.LastDay = last;
    return b;
}

// daysTo below 14 means at most 14 days with both ends included: a range 13 days apart gives 14
// daily buckets, and one 14 days apart goes weekly.
bool IsDateRangeDaily(const TChartRequest &r)
{
    return r.from.isValid() && r.to.isValid() && r.from <= r.to && r.from.daysTo(r.to) < 14;
}

// A duration "h:mm:ss[.f]" (hours of any number of digits) in hundredths of a
// second, the fraction rounded to hundredths; false when it is not one.
bool DurationHundredths(const QString &text, qint64 &hundredths)
{
    // Hours take one to seven digits, and minutes and seconds one or two. The optional fraction
    // takes zero to three digits, so a trailing point alone is accepted.
    static const QRegularExpression re(QStringLiteral("^([0-9]{1,7}):([0-9]{1,2}):([0-9]{1,2})(?:\\.([0-9]{0,3}))?$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    const qint64 hours = m.captured(1).toLongLong();
    const int minutes = m.captured(2).toInt();
    const int seconds = m.captured(3).toInt();
    if (minutes >= 60 || seconds >= 60)
        return false;
    // The digits after the point are a decimal fraction of a second.
    const QString fraction = m.captured(4);
    // Padding on the right turns "5" into 500 and "25" into 250 thousandths. Adding 5 before
    // dividing by 10 rounds half up: "1:02:03.5" gives ((1*60+2)*60+3)*100 + (500+5)/10 = 372350.
    const qint64 thousandths = fraction.isEmpty() ? 0 : fraction.leftJustified(3, QLatin1Char('0')).toLongLong();
    hundredths = ((hours * 60 + minutes) * 60 + seconds) * 100 + (thousandths + 5) / 10;
    return true;
}

// One contribution of an event or a leg to a bucket, with the updates that
// follow each one.
void AddContribution(TDateTotalGraphStructure &b, double distance, qint64 hundredths, int measurementSystem,
                     TChartMaxima &maxima)
{
    b.DistanceSum += distance;
    b.timeHundredths += hundredths;
    // TimeSum is rewritten from the integer total on every call, so text and number never drift
    // apart.
    b.TimeSum = TotalTimeText(b.timeHundredths);

    // Pace and speed come from the bucket's totals, not from averaging per-event figures, with the
    // distance rounded to two places first.
    const QString d = FloatToStr(RoundTiesEven(b.DistanceSum, 2));
    b.PaceText = GetAveragePace(d, b.TimeSum, false, measurementSystem);
    b.SpeedText = GetAverageSpeed(d, b.TimeSum, false, measurementSystem);

    // Maxima over every intermediate value; texts that cannot be read ("N/A")
    // are skipped.
    maxima.distance = std::max(maxima.distance, b.DistanceSum);
    maxima.days = std::max(maxima.days, double(b.timeHundredths) / double(kHundredthsPerDay));
    double speed = 0;
    // Texts that fail to parse (for example "N/A") leave the maximum unchanged.
    if (TryParseNumber(b.SpeedText, speed))
        maxima.speed = std::max(maxima.speed, speed);
    double pace = 0;
    if (DurationDays(b.PaceText, pace))
        maxima.paceDays = std::max(maxima.paceDays, pace);
}

// The Last* fields are overwritten by each event, so a daily bucket shows the last event added.
// Weekly averages lean towards the latest value through GetHRAverage, which makes the result
// depend on the events arriving oldest first.
void TakeHeartRates(TDateTotalGraphStructure &b, const TChartEvent &e, bool weekly)
{
    b.LastHRMax = GetEventHRValues(e, HR_VALUE_MAX);
    b.LastHRInZone = GetEventHRValues(e, HR_VALUE_IN_ZONE);
    b.LastHRChron = GetEventHRValues(e, HR_VALUE_CHRON);
    b.LastHRResting = GetEventHRValues(e, HR_VALUE_RESTING);
    if (weekly) {
        b.AvgHRMax = GetHRAverage(b.AvgHRMax, b.LastHRMax);
        b.AvgHRChron = GetHRAverage(b.AvgHRChron, b.LastHRChron);
        b.AvgHRResting = GetHRAverage(b.AvgHRResting, b.LastHRResting);
        b.AvgHRInZone = GetHRAverage(b.AvgHRInZone, b.LastHRInZone);
    }
}

// Throwing here stops the whole chart; the message carries the event's date so the bad record can
// be found.
qint64 ReadTime(const QString &time, const TChartEvent &e)
{
    qint64 hundredths = 0;
    if (!DurationHundredths(time, hundredths))
        throw std::runtime_error(QStringLiteral("The time \"%1\" of the event of %2 is not a valid time.")
                                     .arg(time, e.date.toString(QStringLiteral("MM/dd/yyyy")))
                                     .toStdString());
    return hundredths;
}

QString DistanceTitle(int measurementScale, const char *prefix)
{
    return QString::fromLatin1(prefix) +
        (measurementScale == MEASURE_IMPERIAL ? QStringLiteral(" (miles)") : QStringLiteral(" (kms)"));
}

QString SpeedTitle(int measurementScale)
{
    return measurementScale == MEASURE_IMPERIAL ? QStringLiteral("Average Speed (mph)")
                                                : QStringLiteral("Average Speed (kph)");
}

QString PaceTitle(int measurementScale)
{
    return measurementScale == MEASURE_IMPERIAL ? QStringLiteral("Average Pace (minutes/mile)")
                                                : QStringLiteral("Average Pace (minutes/kilometer)");
}

// toInt yields 0 for text that is not a whole number, which PointOf then treats as a point with
// nothing to show.
int HRValue(const QString &text) { return text.toInt(); }

// Values of one bucket in one quantity.
struct TQuantity {
    // The heart-rate kinds come last: PointOf relies on every value from HRInZone upwards being a
    // heart rate.
    enum Kind { Distance, Time, Pace, Speed, HRInZone, HRChron, HRResting, HRMax };
};

// Daily buckets plot the last event's heart rates; weekly buckets plot the running averages.
TChartPoint PointOf(int quantity, const TDateTotalGraphStructure &b, bool daily)
{
    TChartPoint p;
    switch (quantity) {
    case TQuantity::Distance:
        p.value = b.DistanceSum;
        p.mark = FloatToStr(RoundTiesEven(b.DistanceSum, 2));
        break;
    case TQuantity::Time:
        p.value = double(b.timeHundredths) / double(kHundredthsPerDay);
        p.mark = b.TimeSum;
        break;
    case TQuantity::Pace:
        if (!DurationDays(b.PaceText, p.value))
            p.value = 0;   // "N/A" and the initial "0"
        p.mark = b.PaceText;
        break;
    case TQuantity::Speed:
        if (!TryParseNumber(b.SpeedText, p.value))
            p.value = 0;
        p.mark = b.SpeedText;
        break;
    case TQuantity::HRInZone:
        p.value = daily ? b.LastHRInZone : HRValue(b.AvgHRInZone);
        break;
    case TQuantity::HRChron:
        p.value = daily ? b.LastHRChron : HRValue(b.AvgHRChron);
        break;
    case TQuantity::HRResting:
        p.value = daily ? b.LastHRResting : HRValue(b.AvgHRResting);
        break;
    case TQuantity::HRMax:
        p.value = daily ? b.LastHRMax : HRValue(b.AvgHRMax);
        break;
    }
    // Heart-rate marks are shown as whole numbers.
    if (quantity >= TQuantity::HRInZone && p.value > 0)
        p.mark = QString::number(qint64(p.value));
    // A point of nothing carries no mark: rows of "0" and "N/A" only clutter.
    if (!(p.value > 0))
        p.mark.clear();
    return p;
}

} // namespace

int GetEventHRValues(const TChartEvent &event, int kind)
{
    switch (kind) {
    case HR_VALUE_RESTING: return event.hrResting;
    case HR_VALUE_CHRON: return event.hrChron;
    case HR_VALUE_MAX: return event.hrMax;
    case HR_VALUE_IN_ZONE: return event.hrInZone;
    default: return 0;
    }
}

QStringList ChartPeriodNames()
{
    return {QStringLiteral("Last Seven Days"),           QStringLiteral("Last Week (by day)"),
            QStringLiteral("Last Four Weeks (by week)"), QStringLiteral("Last Eight Weeks (by week)"),
            QStringLiteral("Last 16 Weeks (by week)"),   QStringLiteral("Custom (by week)"),
            QStringLiteral("Date Range")};
}

QStringList GraphKindNames()
{
    return {QStringLiteral("Distance/Time"), QStringLiteral("Pace/Speed"),  QStringLiteral("Pace/HR"),
            QStringLiteral("Speed/HR"),      QStringLiteral("Distance/HR"), QStringLiteral("Time/HR")};
}

QDate LastCompleteWeekEnd(const QDate &today)
{
    // Weeks of the chart always run from Sunday (1) to Saturday.
    return today.addDays(-(DaysBackToWeekStart(today, 1) + 1));
}

bool BucketsAreDaily(const TChartRequest &r)
{
    if (r.period == CHART_LAST_SEVEN_DAYS || r.period == CHART_LAST_WEEK)
        return true;
    return r.period == CHART_DATE_RANGE && IsDateRangeDaily(r);
}

std::vector<TDateTotalGraphStructure> BuildChartBuckets(const TChartRequest &r)
{
    std::vector<TDateTotalGraphStructure> buckets;
    // Checked for every period, including a date range, which does not use today.
    if (!r.today.isValid())
        throw std::invalid_argument("The chart has no current date.");
    switch (r.period) {
    case CHART_LAST_SEVEN_DAYS:
        // Counting back from 6 down to 0 puts today in the seventh and last bucket.
        for (int back = 6; back >= 0; --back)
            buckets.push_back(DailyBucket(r.today.addDays(-back)));
        break;
    case CHART_LAST_WEEK: {
        const QDate last = LastCompleteWeekEnd(r.today);
        for (int back = 6; back >= 0; --back)
            buckets.push_back(DailyBucket(last.addDays(-back)));
        break;
    }
    case CHART_LAST_FOUR_WEEKS:
    case CHART_LAST_EIGHT_WEEKS:
    case CHART_LAST_16_WEEKS:
    case CHART_CUSTOM_WEEKS: {
        // weekCount matters only for the custom period; the three fixed periods override it.
        int weeks = r.weekCount;
        if (r.period == CHART_LAST_FOUR_WEEKS)
            weeks = 4;
        else if (r.period == CHART_LAST_EIGHT_WEEKS)
            weeks = 8;
        else if (r.period == CHART_LAST_16_WEEKS)
            weeks = 16;
        // Zero weeks is allowed and yields no buckets; LoadChartData then skips the database
        // query.
        if (weeks < 0 || weeks > kMaxWeeks)
            throw std::invalid_argument(
                QStringLiteral("The number of weeks %1 is not between 0 and %2.").arg(weeks).arg(kMaxWeeks).toStdString());
        const QDate lastEnd = LastCompleteWeekEnd(r.today);
        // With weeks = 4 the buckets end at lastEnd-21, lastEnd-14, lastEnd-7 and lastEnd, each
        // one spanning seven days.
        for (int n = weeks - 1; n >= 0; --n) {
            const QDate end = lastEnd.addDays(-7 * n);
            buckets.push_back(WeeklyBucket(end.addDays(-6), end));
        }
        break;
    }
    case CHART_DATE_RANGE: {
        // An invalid from or to date is rejected with the same message.
        if (!r.from.isValid() || !r.to.isValid() || r.to < r.from)
            throw std::invalid_argument("The end of the date range lies before its start.");
        if (IsDateRangeDaily(r)) {
            for (QDate d = r.from; d <= r.to; d = d.addDays(1))
                buckets.push_back(DailyBucket(d));
            break;
        }
        // Weeks that end on the range's last day; the oldest is clipped at its
        // first day, so every day of the range counts exactly once.
        if (r.from.daysTo(r.to) / 7 > kMaxWeeks)
            throw std::invalid_argument(
                QStringLiteral("The date range spans more than %1 weeks.").arg(kMaxWeeks).toStdString());
        // With to 15 days after from, the ends are to, to-7 and to-14. The oldest bucket runs from
        // from to to-14 (two days), and the loop stops when to-21 falls before from.
        for (QDate end = r.to; end >= r.from; end = end.addDays(-7))
            buckets.push_back(WeeklyBucket(std::max(r.from, end.addDays(-6)), end));
        // Reversed because the loop collects the newest week first.
        std::reverse(buckets.begin(), buckets.end());
        break;
    }
    default:
        throw std::invalid_argument(QStringLiteral("Unknown chart period %1.").arg(r.period).toStdString());
    }
    return buckets;
}

// "150" and 160 give "155"; "0" and 160 give "160"; any previous text and 0 give the previous text
// back, or "0" when it is empty. A previous text that is not a number, followed by a value above
// 0, yields that value.
QString GetHRAverage(const QString &previous, int value)
{
    bool ok = false;
    const int prev = previous.toInt(&ok);
    if (value > 0 && ok && prev > 0)
        return QString::number((prev + value) / 2);
    if (value > 0)
        return QString::number(value);
    return previous.isEmpty() ? QStringLiteral("0") : previous;
}

bool DurationDays(const QString &text, double &days)
{
    const QString t = text.trimmed();
    qint64 hundredths = 0;
    // Two colons mark a full "h:mm:ss" duration. Anything else is tried as a pace, with the hours
    // set to zero.
    if (t.count(QLatin1Char(':')) == 2) {
        if (!DurationHundredths(t, hundredths))
            return false;
    } else {
        // A pace "m:ss": minutes of any number of digits.
        if (!DurationHundredths(QStringLiteral("0:") + t, hundredths)) {
            static const QRegularExpression pace(QStringLiteral("^([0-9]{1,7}):([0-9]{2})$"));
            const auto m = pace.match(t);
            if (!m.hasMatch() || m.captured(2).toInt() >= 60)
                return false;
            hundredths = (m.captured(1).toLongLong() * 60 + m.captured(2).toInt()) * 100;
        }
    }
    days = double(hundredths) / double(kHundredthsPerDay);
    return true;
}

QString DaysToAxisText(double days, const QString &format)
{
    // The value is rounded to whole seconds and the hours are not wrapped: 1.5 days gives "36:00".
    // The "hh:mm" form drops the seconds instead of rounding them.
    const qint64 seconds = std::llround(days * 86400.0);
    auto two = [](qint64 v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
    QString text = two(seconds / 3600) + QLatin1Char(':') + two(seconds / 60 % 60);
    if (format == QLatin1String("hh:mm:ss"))
        text += QLatin1Char(':') + two(seconds % 60);
    return text;
}

void AddChartEvents(const TChartRequest &request, std::vector<TDateTotalGraphStructure> &buckets,
                    const std::vector<TChartEvent> &events, TChartMaxima &maxima)
{
    // Weekly buckets average their heart rates, while daily ones keep the last event's.
    const bool weekly = !BucketsAreDaily(request);
    for (const TChartEvent &e : events) {
        // The chart plots what the tree holds: events its class filter hides
        // (a multisport event under a "Run" filter) add nothing.
        if (!ClassFilterPasses(request.treeClassFilter, e.eventClass))
            continue;
        const bool own = e.eventClass == request.eventClass;
        // If the requested class is itself multisport, own is true and the whole event counts, not
        // its legs.
        const bool multisport = e.eventClass == EVENT_CLASS_MULTISPORT && !own;
        if (!own && !multisport)
            continue;
        // Read once per event, so a bad time stops the chart before any bucket
        // holds half of the event.
        std::vector<std::pair<double, qint64>> parts;
        if (own) {
            parts.emplace_back(DistanceInMeasurementSystem(e.distance, e.scaleId, request.measurementScale),
                               ReadTime(e.elapsed, e));
        } else {
            for (const TChartLap &lap : e.laps)
                if (lap.eventClass == request.eventClass)
                    parts.emplace_back(DistanceInMeasurementSystem(lap.distance, lap.scaleId, request.measurementScale),
                                       ReadTime(FormatTime(lap.time), e));
        }
        for (TDateTotalGraphStructure &b : buckets) {
            if (e.date < b.FirstDay || e.date > b.LastDay)
                continue;
            for (const auto &[distance, hundredths] : parts)
                AddContribution(b, distance, hundredths, request.measurementScale, maxima);
            // Runs even when parts is empty, so a multisport event with no legs of the class still
            // sets the bucket's heart rates.
            TakeHeartRates(b, e, weekly);
        }
    }
}

// ---------------------------------------------------------------- series creators

namespace {
// The returned reference points into chart.series and is valid only until the next series is
// appended, so each one is used before another is created.
TChartSeriesData &AddSeries(TChartData &chart, const QString &title, bool bar, bool rightAxis, quint32 rgb,
                            bool timeValued)
{
    TChartSeriesData s;
    s.title = title;
    s.bar = bar;
    s.rightAxis = rightAxis;
    s.rgb = rgb;
    s.timeValued = timeValued;
    chart.series.push_back(std::move(s));
    return chart.series.back();
}
} // namespace

TChartSeriesData &CreateDistanceChartSeries(TChartData &chart, bool rightAxis, quint32 rgb)
{
    return AddSeries(chart, QStringLiteral("Distance"), true, rightAxis, rgb, false);
}

TChartSeriesData &CreateTimeChartSeries(TChartData &chart, bool rightAxis, quint32 rgb)
{
    return AddSeries(chart, QStringLiteral("Time"), true, rightAxis, rgb, true);
}

TChartSeriesData &CreateDistanceLineSeries(TChartData &chart, bool rightAxis, quint32 rgb)
{
    return AddSeries(chart, QStringLiteral("Distance"), false, rightAxis, rgb, false);
}

TChartSeriesData &CreateTimeLineSeries(TChartData &chart, bool rightAxis, quint32 rgb)
{
    return AddSeries(chart, QStringLiteral("Time"), false, rightAxis, rgb, true);
}

TChartSeriesData &CreateSpeedChartSeries(TChartData &chart, bool rightAxis, quint32 rgb)
{
    return AddSeries(chart, QStringLiteral("Average Speed"), false, rightAxis, rgb, false);
}

TChartSeriesData &CreatePaceChartSeries(TChartData &chart, bool rightAxis, quint32 rgb)
{
    return AddSeries(chart, QStringLiteral("Average Pace"), false, rightAxis, rgb, true);
}

void CreateHRChartSeries(TChartData &chart, bool rightAxis)
{
    // Appends exactly four series, in this order; HeartRateAxis depends on both the count and the
    // order.
    AddSeries(chart, QStringLiteral("HR in Zone"), false, rightAxis, kBlue, false);
    AddSeries(chart, QStringLiteral("HR Chron"), false, rightAxis, kSilver, false);
    AddSeries(chart, QStringLiteral("HR Rest"), false, rightAxis, kGreen, false);
    // The maximum rises or falls at a point and runs level to the next.
    AddSeries(chart, QStringLiteral("HR Max"), false, rightAxis, kRed, false).invertedStairs = true;
}

// ---------------------------------------------------------------- loaders

namespace {
// What every loader shares: the period's buckets with the events added, and
// the running maxima of their figures.
struct TLoaderRun {
    // The members are references: a TLoaderRun must not outlive the request or the chart it was
    // built with.
    const TChartRequest &request;
    TChartData &chart;
    TChartMaxima maxima;
    bool daily = false;
    int unit = MEASURE_IMPERIAL;

    TLoaderRun(const TChartRequest &r, const std::vector<TChartEvent> &events, TChartData &c)
        : request(r), chart(c)
    {
        // Replaces any buckets the chart held before, so the X labels and points below always
        // match this request.
        chart.buckets = BuildChartBuckets(request);
        AddChartEvents(request, chart.buckets, events, maxima);
        daily = BucketsAreDaily(request);
        unit = request.measurementScale;
        // X labels: a day, or a week's first and last day.
        chart.xLabels.clear();
        for (const TDateTotalGraphStructure &b : chart.buckets)
            chart.xLabels << (daily ? b.DayLabel : b.WeekLabel);
        chart.left.titleRgb = kBlue;
        chart.right.titleRgb = kYellowText;
    }

    // A tenth above the longest distance, counted so that a whole result
    // stays whole: 1.1 x 100 in floating point lies just above 110 and would
    // end the axis at 111.
    double DistanceMax() const { return std::ceil(std::round(maxima.distance * 11.0 * 1e6) / 1e7); }
    // One hour of headroom above the longest time, and three minutes above the slowest pace.
    double TimeMax() const { return maxima.days + kHourDays; }
    // A speed of 7.3 makes the axis end at 10.
    double SpeedMax() const { return std::ceil(maxima.speed) + 2; }
    double PaceMax() const { return maxima.paceDays + 3 * kMinuteDays; }

    // One point per bucket of the series, oldest first. In daily buckets
    // without distance, pace, speed and heart rate have nothing to show.
    void Plot(TChartSeriesData &series, int quantity, bool blankWithoutDistance) const
    {
        series.points.clear();
        for (const TDateTotalGraphStructure &b : chart.buckets) {
            if (daily && blankWithoutDistance && !(b.DistanceSum > 0))
                series.points.push_back(TChartPoint{});
            else
                series.points.push_back(PointOf(quantity, b, daily));
        }
    }

    // The heart-rate axis on the left with its four lines.
    void HeartRateAxis()
    {
        chart.left.title = QStringLiteral("Heart Rate");
        // Fixed range for heart rates, independent of the data.
        chart.left.maximum = 210;
        CreateHRChartSeries(chart, false);
        // These are the four series just appended; indices are used here because the references
        // returned by AddSeries would not survive further appends.
        const size_t first = chart.series.size() - 4;
        const int quantities[] = {TQuantity::HRInZone, TQuantity::HRChron, TQuantity::HRResting, TQuantity::HRMax};
        for (size_t i = 0; i < 4; ++i)
            Plot(chart.series[first + i], quantities[i], true);
    }
};

// Loaders pass 0 as the maximum and set the real one after plotting, once the maxima are known.
void TimeAxis(TChartAxisData &a, const QString &title, const QString &format, double maximum)
{
    a.title = title;
    a.timeValued = true;
    a.timeFormat = format;
    a.gridCentred = true;
    a.maximum = maximum;
}
} // namespace

void LoadDistanceTimeInfo(const TChartRequest &request, const std::vector<TChartEvent> &events, TChartData &chart)
{
    // Constructing the run first makes the buckets, maxima and X labels ready before any series is
    // plotted.
    TLoaderRun run(request, events, chart);
    chart.left.title = DistanceTitle(run.unit, "Distance");
    TimeAxis(chart.right, QStringLiteral("Time"), QStringLiteral("hh:mm:ss"), 0);
    // The left-axis series is created before the right one, matching the order TChartData lists
    // them in.
    run.Plot(CreateDistanceChartSeries(chart, false, kBlue), TQuantity::Distance, false);
    run.Plot(CreateTimeChartSeries(chart, true, kYellow), TQuantity::Time, false);
    // A week is labelled by its first day only.
    if (!run.daily) {
        // The labels from TLoaderRun are replaced, so a week here shows only its first day.
        chart.xLabels.clear();
        for (const TDateTotalGraphStructure &b : chart.buckets)
            chart.xLabels << ShortDate(b.FirstDay);
    }
    chart.left.maximum = run.DistanceMax();
    chart.right.maximum = run.TimeMax();
}

void LoadPaceSpeedInfo(const TChartRequest &request, const std::vector<TChartEvent> &events, TChartData &chart)
{
    TLoaderRun run(request, events, chart);
    chart.left.title = SpeedTitle(run.unit);
    TimeAxis(chart.right, PaceTitle(run.unit), QStringLiteral("hh:mm"), 0);
    run.Plot(CreateSpeedChartSeries(chart, false, kBlue), TQuantity::Speed, true);
    run.Plot(CreatePaceChartSeries(chart, true, kYellow), TQuantity::Pace, true);
    chart.left.maximum = run.SpeedMax();
    chart.right.maximum = run.PaceMax();
}

void LoadPaceHRInfo(const TChartRequest &request, const std::vector<TChartEvent> &events, TChartData &chart)
{
    TLoaderRun run(request, events, chart);
    run.HeartRateAxis();
    TimeAxis(chart.right, PaceTitle(run.unit), QStringLiteral("hh:mm"), 0);
    run.Plot(CreatePaceChartSeries(chart, true, kYellow), TQuantity::Pace, true);
    chart.right.maximum = run.PaceMax();
}

void LoadSpeedHRInfo(const TChartRequest &request, const std::vector<TChartEvent> &events, TChartData &chart)
{
    // This kind titles itself by the kind and the period's own text, also
    // for a date range.
    chart.series.clear();
    // QStringList::value returns an empty string for an index out of range, so an unknown period
    // gives an empty bottom title instead of a crash.
    chart.bottomTitle = ChartPeriodNames().value(request.period);
    chart.title = GraphKindNames().value(GRAPH_SPEED_HR) + QStringLiteral(" - ") + chart.bottomTitle;
    // TLoaderRun leaves the titles alone, so the ones set above survive.
    TLoaderRun run(request, events, chart);
    run.HeartRateAxis();
    chart.right.title = SpeedTitle(run.unit);
    run.Plot(CreateSpeedChartSeries(chart, true, kYellow), TQuantity::Speed, true);
    chart.right.maximum = run.SpeedMax();
}

void LoadDistanceHRInfo(const TChartRequest &request, const std::vector<TChartEvent> &events, TChartData &chart)
{
    TLoaderRun run(request, events, chart);
    run.HeartRateAxis();
    chart.right.title = QStringLiteral("Distance");
    // A distance axis is not time-valued but still centres its grid, like the time axes.
    chart.right.gridCentred = true;
    run.Plot(CreateDistanceLineSeries(chart, true, kYellow), TQuantity::Distance, true);
    chart.right.maximum = run.DistanceMax();
}

void LoadTimeHRInfo(const TChartRequest &request, const std::vector<TChartEvent> &events, TChartData &chart)
{
    TLoaderRun run(request, events, chart);
    run.HeartRateAxis();
    TimeAxis(chart.right, QStringLiteral("Time"), QStringLiteral("hh:mm:ss"), 0);
    run.Plot(CreateTimeLineSeries(chart, true, kYellow), TQuantity::Time, true);
    chart.right.maximum = run.TimeMax();
}

TChartData BuildChartData(const TChartRequest &request, const std::vector<TChartEvent> &events)
{
    using TLoader = void (*)(const TChartRequest &, const std::vector<TChartEvent> &, TChartData &);
    // Indexed by graph kind, so the order must follow TGraphKind; the range check below guards the
    // indexing.
    static const TLoader loaders[] = {LoadDistanceTimeInfo, LoadPaceSpeedInfo,  LoadPaceHRInfo,
                                      LoadSpeedHRInfo,      LoadDistanceHRInfo, LoadTimeHRInfo};
    const int kind = request.graphKind;
    if (kind < GRAPH_DISTANCE_TIME || kind > GRAPH_TIME_HR)
        throw std::invalid_argument(QStringLiteral("Unknown graph kind %1.").arg(kind).toStdString());
    TChartData chart;
    // The title names the kind and the period; a date range names its days.
    if (request.period == CHART_DATE_RANGE)
        chart.bottomTitle = ShortDate(request.from) + QStringLiteral(" to ") + ShortDate(request.to);
    else
        chart.bottomTitle = ChartPeriodNames().value(request.period);
    chart.title = GraphKindNames().value(kind) + QStringLiteral(" - ") + chart.bottomTitle;
    loaders[kind](request, events, chart);
    return chart;
}

TChartData LoadChartData(TdbModule &db, int userId, const TChartRequest &request)
{
    // The buckets are built here only to find the first and last day to read, and the loader
    // builds them again. An invalid request throws before the database is touched.
    const std::vector<TDateTotalGraphStructure> buckets = BuildChartBuckets(request);
    std::vector<TChartEvent> events;
    // Zero weeks yields no buckets; the chart is then built from an empty event list.
    if (!buckets.empty())
        events = GetChartEvents(db, userId, buckets.front().FirstDay, buckets.back().LastDay);
    return BuildChartData(request, events);
}
