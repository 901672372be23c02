/*
 * Converts the program's text forms of distances, durations, speeds and paces into numbers and
 * back. A distance text is parsed, its scale id is mapped through the scale's lookup code to a
 * unit, and the value is scaled into miles, kilometres or metres. A duration text is split into a
 * TDuration, either at fixed positions or around its first colon, and then becomes minutes or
 * days, or is written again as "hh:mm:ss.zz" through ClockText and TwoDigits. The speed and pace
 * routines share SpeedText and PaceText, which return kNotAvailable when there is no distance or
 * time. Unreadable input raises TConversionError through Fail, unless a routine returns 0 or an
 * empty text instead.
 */
#include "Conversions.h"

#include "Lookups.h"
#include "Numbers.h"
#include "Records.h"

#include <QRegularExpression>
#include <QStringList>

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

// One international mile is exactly 1.609344 km; every step between miles and kilometres below
// uses this factor.
constexpr double kKilometresPerMile = 1.609344;
// Yards in a mile, so one yard is 1.609344 / 1760 km, or 0.9144 m.
constexpr double kYardsPerMile = 1760.0;
constexpr double kMetresPerKilometre = 1000.0;

// Because it is [[noreturn]], a caller such as ReadNumber can go on to use its value after the
// failing branch without another return path.
[[noreturn]] void Fail(const QString &message) { throw TConversionError(message); }

// ---------------------------------------------------------------- distances

enum class TDistanceUnit { Yards, Metres, Kilometres, Miles, Other };

// Chooses the unit by the text of the scale's system lookup code, not by the id itself; any code
// that is not one of the four distance codes falls to Other.
TDistanceUnit UnitOfScale(int scaleId)
{
    const QString code = GetSystemLookupTableValue(scaleId);
    if (code == QLatin1String("SCALE_DISTANCE_YD"))
        return TDistanceUnit::Yards;
    if (code == QLatin1String("SCALE_DISTANCE_MTR"))
        return TDistanceUnit::Metres;
    if (code == QLatin1String("SCALE_DISTANCE_KM"))
        return TDistanceUnit::Kilometres;
    if (code == QLatin1String("SCALE_DISTANCE_MI"))
        return TDistanceUnit::Miles;
    return TDistanceUnit::Other;
}

// Any value other than MEASURE_IMPERIAL counts as metric in this file.
bool IsImperial(int measurementSystem) { return measurementSystem == MEASURE_IMPERIAL; }

// A distance in the given unit expressed in miles (imperial) or kilometres.
double IntoMeasurementSystem(double distance, TDistanceUnit unit, bool imperial)
{
    // Example: 1760 yards becomes 1 mile in the imperial system and 1.609344 km in the metric one;
    // 5000 metres becomes 5 / 1.609344, about 3.107 miles.
    switch (unit) {
    case TDistanceUnit::Miles:
        return imperial ? distance : distance * kKilometresPerMile;
    case TDistanceUnit::Kilometres:
        return imperial ? distance / kKilometresPerMile : distance;
    case TDistanceUnit::Yards:
        return imperial ? distance / kYardsPerMile : distance / kYardsPerMile * kKilometresPerMile;
    case TDistanceUnit::Metres:
        return imperial ? distance / kMetresPerKilometre / kKilometresPerMile : distance / kMetresPerKilometre;
    case TDistanceUnit::Other:
        break;
    }
    // A scale of unit Other passes the number through as typed, without conversion.
    return distance;
}

// Metres in one unit of the kind; 0 for a unit that is not known.
double MetresPerUnit(TDistanceUnit unit)
{
    // A mile is 1609.344 m and a yard is 1609.344 / 1760 = 0.9144 m.
    switch (unit) {
    case TDistanceUnit::Miles:
        return kMetresPerKilometre * kKilometresPerMile;
    case TDistanceUnit::Yards:
        return kMetresPerKilometre * kKilometresPerMile / kYardsPerMile;
    case TDistanceUnit::Kilometres:
        return kMetresPerKilometre;
    case TDistanceUnit::Metres:
        return 1.0;
    case TDistanceUnit::Other:
        break;
    }
    return 0;
}

// Half a step of the last decimal that a number text shows: 0.05 for "3.1",
// 0.5 for "5".
double HalfStepOfText(const QString &text)
{
    // The first '.' is taken as the decimal point, and ',' is looked for only when there is no
    // '.'. So "1,234.5" counts one decimal.
    const QString t = text.trimmed();
    qsizetype at = t.indexOf(QLatin1Char('.'));
    if (at < 0)
        at = t.indexOf(QLatin1Char(','));
    int decimals = 0;
    // Only the digits right after the separator count: "3.10" has two decimals, giving 0.005, and
    // "3." has none, giving 0.5.
    if (at >= 0)
        while (at + 1 + decimals < t.size() && t.at(at + 1 + decimals).isDigit())
            ++decimals;
    return 0.5 * std::pow(10.0, -decimals);
}

// The distance text in the unit of a measurement system; 0 when it is not a number.
double DistanceIn(const QString &distance, int scaleId, bool imperial)
{
    double value = 0;
    // A text that is not a number gives a distance of 0, which callers treat as no distance
    // instead of raising.
    if (!TryParseNumber(distance, value))
        return 0;
    return IntoMeasurementSystem(value, UnitOfScale(scaleId), imperial);
}

// Works like the parse in DistanceIn, but raises instead of returning 0, and names both what was
// read and the text in the message.
double ReadNumber(const QString &text, const QString &what)
{
    double value = 0;
    if (!TryParseNumber(text, value))
        Fail(QStringLiteral("The %1 \"%2\" is not a valid number.").arg(what, text));
    return value;
}

// Reads a number with '.' as the only decimal separator. With wholeText the
// entire text (blanks around it aside) must be the number; otherwise reading
// stops at the first character that cannot belong to it, and a text that does
// not start with a number reads as 0. False only when wholeText fails.
bool ReadPeriodNumber(const QString &text, bool wholeText, double &value)
{
    // Set first, so that every lenient or failing path leaves 0 behind.
    value = 0;
    const QString trimmed = text.trimmed();
    std::string s;
    // from_chars reads only char, so only the ASCII characters up to the first non-ASCII one are
    // copied. With wholeText, a shortened copy means the text held something that no number holds.
    for (const QChar c : trimmed) {
        if (c.unicode() > 0x7f)
            break;
        s.push_back(char(c.unicode()));
    }
    if (s.size() != size_t(trimmed.size()) && wholeText)
        return false;
    // An optional sign ('+' is not read by from_chars), then a digit or '.'.
    size_t start = 0;
    size_t first = 0;
    // from_chars accepts '-' but not '+', so a '+' is skipped by starting after it. first is the
    // index that must hold a digit or '.'.
    if (!s.empty() && s[0] == '+')
        start = first = 1;
    else if (!s.empty() && s[0] == '-')
        first = 1;
    // Turns away an empty text, a bare sign and words such as "inf" or "nan", which from_chars
    // would otherwise read.
    if (first >= s.size() || !((s[first] >= '0' && s[first] <= '9') || s[first] == '.'))
        return !wholeText;
    double parsed = 0;
    const char *end = s.data() + s.size();
    // The general format reads both fixed and exponent forms ("2.5e3" gives 2500), always with '.'
    // whatever the locale.
    const auto r = std::from_chars(s.data() + start, end, parsed, std::chars_format::general);
    // Covers an out-of-range result such as "1e999" and any infinite value. In lenient mode these
    // read as 0 and the call still returns true.
    if (r.ec != std::errc() || !std::isfinite(parsed))
        return !wholeText;
    // In lenient mode a trailing rest is dropped ("12.5km" reads 12.5); wholeText rejects it.
    if (wholeText && r.ptr != end)
        return false;
    value = parsed;
    return true;
}

// ---------------------------------------------------------------- durations

struct TDuration {
    // long long, because ColonDuration reads hours of up to twelve digits.
    long long hours = 0;
    int minutes = 0;
    int seconds = 0;
    int hundredths = 0;

    double totalMinutes() const { return double(hours) * 60.0 + minutes + seconds / 60.0; }
};

// A part of a time text: ASCII digits only (blanks around them allowed).
long long ReadTimePart(const QString &text, qsizetype from, qsizetype length, const char *what)
{
    // The part must be 1 to 12 digits after trimming, so toLongLong stays within range. A part cut
    // short by a short text is empty and fails.
    const QString part = text.mid(from, length).trimmed();
    bool digits = !part.isEmpty() && part.size() <= 12;
    for (const QChar c : part)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!digits)
        Fail(QStringLiteral("The %1 of the time \"%2\" is not a valid number.").arg(QLatin1String(what), text));
    return part.toLongLong();
}

// Hours at characters 1-2, minutes at 4-5 and seconds at 7-8.
TDuration FixedDuration(const QString &text)
{
    // A one-digit hour such as "1:30:00" raises here, since "1:" is not all digits. The characters
    // between the parts are not checked.
    TDuration d;
    d.hours = ReadTimePart(text, 0, 2, "hours");
    d.minutes = int(ReadTimePart(text, 3, 2, "minutes"));
    d.seconds = int(ReadTimePart(text, 6, 2, "seconds"));
    return d;
}

// Hours before the first colon (any number of digits), then two characters
// each for minutes, seconds and, when asked, hundredths.
TDuration ColonDuration(const QString &text, bool withHundredths)
{
    // Example: "123:04:05.06" has its colon at 3, giving hours "123", minutes at 4-5 "04", seconds
    // at 7-8 "05" and hundredths at 10-11 "06".
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        Fail(QStringLiteral("The time \"%1\" has no hours.").arg(text));
    TDuration d;
    d.hours = ReadTimePart(text, 0, colon, "hours");
    d.minutes = int(ReadTimePart(text, colon + 1, 2, "minutes"));
    d.seconds = int(ReadTimePart(text, colon + 4, 2, "seconds"));
    if (withHundredths)
        d.hundredths = int(ReadTimePart(text, colon + 7, 2, "hundredths"));
    return d;
}

// Pads to at least two digits and keeps longer numbers whole: 5 gives "05", 123 gives "123".
QString TwoDigits(long long value) { return QString::number(value).rightJustified(2, QLatin1Char('0')); }

QString ClockText(long long hours, long long minutes, long long seconds)
{
    return TwoDigits(hours) + QLatin1Char(':') + TwoDigits(minutes) + QLatin1Char(':') + TwoDigits(seconds);
}

// Whole seconds as "hh:mm:ss", hours of two or more digits.
QString ClockText(long long totalSeconds)
{
    // Example: 3725 seconds is 1 hour, 62 % 60 = 2 minutes and 5 seconds, giving "01:02:05".
    return ClockText(totalSeconds / 3600, totalSeconds / 60 % 60, totalSeconds % 60);
}

// Padding of a time text with a fraction to the 11-character form, by length.
QString PadToElevenCharacters(const QString &text)
{
    // The table is indexed by length - 3: "5.00" gets "00:00:0" and becomes "00:00:05.00", and
    // "5:30.00" gets "00:0" and becomes "00:05:30.00". Texts shorter than 3 or longer than 10
    // characters come back unchanged.
    static const char *const prefixes[] = {"00:00:00", "00:00:0", "00:00:", "00:00", "00:0", "00:", "00", "0"};
    const qsizetype length = text.size();
    if (length >= 3 && length <= 10)
        return QLatin1String(prefixes[length - 3]) + text;
    return text;
}

// A time of day "h:mm:ss", "hh:mm:ss" or "hh:mm:ss.zz" in days; false when the
// text is not one (hours of 24 or more included).
bool ReadTimeOfDay(const QString &text, bool anyHours, double &days)
{
    // Hours of one or two digits; the 24-hour limit is checked after the match.
    static const QRegularExpression clock(QStringLiteral("^([0-9]{1,2}):([0-9]{2}):([0-9]{2})(?:\\.([0-9]{1,3}))?$"));
    // Allows up to nine hour digits, so hours * 3600 stays exact in a double.
    static const QRegularExpression duration(QStringLiteral("^([0-9]{1,9}):([0-9]{2}):([0-9]{2})(?:\\.([0-9]{1,3}))?$"));
    const auto m = (anyHours ? duration : clock).match(text.trimmed());
    if (!m.hasMatch())
        return false;
    const long long hours = m.captured(1).toLongLong();
    const int minutes = m.captured(2).toInt();
    const int seconds = m.captured(3).toInt();
    // The fraction is a decimal fraction of a second: ".5" and ".50" are both half.
    const double fraction = m.captured(4).isEmpty() ? 0.0 : (QStringLiteral("0.") + m.captured(4)).toDouble();
    // Example: "25:00:00" fails as a clock time, but read as a duration it is 25 / 24, about
    // 1.0417 days.
    if ((!anyHours && hours >= 24) || minutes >= 60 || seconds >= 60)
        return false;
    // Example: "06:00:00" is 21600 / 86400 = 0.25 days.
    days = (double(hours) * 3600.0 + minutes * 60.0 + seconds + fraction) / 86400.0;
    return true;
}

// ---------------------------------------------------------------- speed and pace

QString SpeedText(double distance, double minutes, bool withUnit, bool imperial)
{
    // Zero or negative minutes give no speed, which also avoids dividing by zero.
    if (minutes <= 0)
        return kNotAvailable;
    // distance / minutes x 60, multiplied first so that exact halves stay exact.
    const QString text = FloatToStr(RoundTiesEven(distance * 60.0 / minutes, 2));
    // A speed whose rounded text is "0" is shown as N/A rather than as a zero speed.
    if (text == QLatin1String("0"))
        return kNotAvailable;
    if (!withUnit)
        return text;
    return text + (imperial ? QStringLiteral(" mph") : QStringLiteral(" kph"));
}

QString PaceText(double distance, double minutes, bool withUnit, bool imperial)
{
    if (!(distance > 0))
        return kNotAvailable;
    // Example: 45 minutes over 10 km is 4.5, so whole is 4 and 0.5 x 60 = 30 seconds, giving
    // "4:30".
    const double pace = minutes / distance;
    double whole = std::trunc(pace);
    // Rounding to two decimals before truncating turns a binary 29.9999999 into 30 instead of 29.
    double seconds = std::trunc(RoundHalfUp((pace - whole) * 60.0, 2));
    // A fraction that rounds up to a full minute carries into the minutes.
    if (seconds >= 60) {
        seconds -= 60;
        whole += 1;
    }
    // A distance next to nothing gives a pace that no whole number of
    // minutes holds: there is none to show.
    const std::optional<qint64> wholeMinutes = RoundedWhole(whole);
    if (!wholeMinutes)
        return kNotAvailable;
    // Seconds are padded, so 4 minutes 5 seconds shows as "4:05", while the minutes are not
    // padded.
    QString text = QString::number(*wholeMinutes) + QLatin1Char(':') + TwoDigits(static_cast<long long>(seconds));
    if (withUnit)
        text += imperial ? QStringLiteral(" min/mile") : QStringLiteral(" min/km");
    return text;
}

} // namespace

// ---------------------------------------------------------------- distances

float GetEventDistance(const QString &distance, int scaleId, int measurementSystem)
{
    // Narrows the double from DistanceIn to float.
    return float(DistanceIn(distance, scaleId, IsImperial(measurementSystem)));
}

double DistanceInMeasurementSystem(const QString &distance, int scaleId, int measurementSystem)
{
    // Like GetEventDistance, but keeps double precision.
    return DistanceIn(distance, scaleId, measurementSystem == MEASURE_IMPERIAL);
}

double MetresPerDistanceUnit(int scaleId) { return MetresPerUnit(UnitOfScale(scaleId)); }

double MetresPerSystemUnit(int measurementSystem)
{
    // The metric system gives 1000 metres per unit and the imperial one gives 1609.344.
    return MetresPerUnit(IsImperial(measurementSystem) ? TDistanceUnit::Miles : TDistanceUnit::Kilometres);
}

float ConvertDistanceToMeters(const QString &distance, int scaleId)
{
    double value = 0;
    if (!TryParseNumber(distance, value))
        return 0;
    // Metres and Other both fall to the default and pass unchanged. Example: 2 miles is 3218.688
    // metres.
    switch (UnitOfScale(scaleId)) {
    case TDistanceUnit::Miles:
        return float(value * kMetresPerKilometre * kKilometresPerMile);
    case TDistanceUnit::Yards:
        return float(value * kMetresPerKilometre * kKilometresPerMile / kYardsPerMile);
    case TDistanceUnit::Kilometres:
        return float(value * kMetresPerKilometre);
    default:
        return float(value);
    }
}

float ConvertMetersToDistance(const QString &meters, int scaleId)
{
    double value = 0;
    if (!TryParseNumber(meters, value))
        return 0;
    // The reverse of ConvertDistanceToMeters: 1609.344 metres with a yard scale gives 1760.
    switch (UnitOfScale(scaleId)) {
    case TDistanceUnit::Miles:
        return float(value / kKilometresPerMile / kMetresPerKilometre);
    case TDistanceUnit::Yards:
        return float(value / kKilometresPerMile / kMetresPerKilometre * kYardsPerMile);
    case TDistanceUnit::Kilometres:
        return float(value / kMetresPerKilometre);
    default:
        return float(value);
    }
}

bool IsValidEventDistance(const QString &text)
{
    double value = 0;
    // Stricter than IsValidNumber: only '.' is accepted, the whole text must be the number, and it
    // must be above 0. So "0", "-3" and "5km" all fail.
    return ReadPeriodNumber(text, true, value) && value > 0;
}

bool IsValidNumber(const QString &text)
{
    double value = 0;
    return TryParseNumber(text, value);
}

bool IsSameRealDistance(const QString &first, int firstScaleId, const QString &second, int secondScaleId)
{
    double a = 0, b = 0;
    // A parsed value that is not finite counts as no number.
    const bool aNumber = TryParseNumber(first.trimmed(), a) && std::isfinite(a);
    const bool bNumber = TryParseNumber(second.trimmed(), b) && std::isfinite(b);
    if (!aNumber || !bNumber)
        return !aNumber && !bNumber && firstScaleId == secondScaleId && first.trimmed() == second.trimmed();
    // On the same scale there is no tolerance: "3.1" and "3.10" match, but "3.1" and "3.11" do
    // not.
    if (firstScaleId == secondScaleId)
        return a == b;
    const double aMetres = MetresPerUnit(UnitOfScale(firstScaleId));
    const double bMetres = MetresPerUnit(UnitOfScale(secondScaleId));
    // A scale of unknown unit on either side cannot be compared across units.
    if (aMetres == 0 || bMetres == 0)
        return false;
    // Each text stands for every distance that rounds to it; the two can be
    // the same distance when those ranges overlap. The tolerance is trimmed by
    // a hair, so that neighbouring texts of the same precision ("3.1" and
    // "3.2" in one unit) whose ranges only touch stay apart.
    const double tolerance = (HalfStepOfText(first) * aMetres + HalfStepOfText(second) * bMetres) * (1 - 1e-9);
    // Example: "5" km against "3.1" miles is 5000 m against 4988.97 m. The tolerance is (500 +
    // 80.47) minus the hair, so the gap of about 11 m counts as the same distance.
    return std::fabs(a * aMetres - b * bMetres) < tolerance;
}

QString GetDistance(const QString &lapDistance)
{
    // The number is what comes before the first blank: "5 Mile(s)" gives "5". A text with no blank
    // gives an empty string.
    const qsizetype blank = lapDistance.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return QString();
    return lapDistance.left(blank + 1).trimmed();
}

int GetScaleIDFromLapDistance(const QString &lapDistance)
{
    const qsizetype blank = lapDistance.indexOf(QLatin1Char(' '));
    // Without a blank the whole trimmed text is taken as the unit name; with one, everything after
    // the first blank is.
    const QString unit = blank < 0 ? lapDistance.trimmed() : lapDistance.mid(blank).trimmed();
    return GetDistanceTableID(unit);
}

// ---------------------------------------------------------------- speed and pace

QString GetAverageSpeed(const QString &distance, const QString &duration, bool withUnit, int measurementSystem)
{
    // This compares exact texts only. Other zero spellings reach SpeedText's minutes check, and a
    // duration without a colon raises in ColonDuration.
    if (duration == kZeroTime || distance == QLatin1String("0"))
        return kNotAvailable;
    double value = 0;
    // The result is ignored: a distance that does not start with a number reads as 0, which leads
    // to a speed of "0" and so to N/A.
    ReadPeriodNumber(distance, false, value);
    return SpeedText(value, ColonDuration(duration, false).totalMinutes(), withUnit, IsImperial(measurementSystem));
}

QString GetAverageSpeed(const QString &distance, int scaleId, const QString &duration, int measurementSystem)
{
    if (duration == kZeroTime || distance == QLatin1String("0"))
        return kNotAvailable;
    // Zero minutes in any spelling ("0:00:00.00", "00:00:00.50") has no
    // speed, whichever form the text is read in below.
    double minutes = -1;
    try {
        minutes = ColonDuration(duration, false).totalMinutes();
    } catch (const std::exception &) {
    }
    if (minutes == 0)
        return kNotAvailable;
    const bool imperial = IsImperial(measurementSystem);
    // The speed itself uses the fixed-position reading, so the hours must be exactly two
    // characters.
    return SpeedText(DistanceIn(distance, scaleId, imperial), FixedDuration(duration).totalMinutes(), true,
                     imperial);
}

QString GetAveragePace(const QString &distance, const QString &duration, bool withUnit, int measurementSystem)
{
    // Unlike the speed forms, an unreadable distance raises here instead of reading as 0. A NaN
    // fails the test below.
    const double value = ReadNumber(distance, QStringLiteral("distance"));
    if (!(value > 0))
        return kNotAvailable;
    return PaceText(value, ColonDuration(duration, false).totalMinutes(), withUnit, IsImperial(measurementSystem));
}

QString GetAveragePace(const QString &distance, int measurementSystem, int scaleId, const QString &duration)
{
    const bool imperial = measurementSystem == MEASURE_IMPERIAL;
    // A distance that is not a number reads 0 and returns N/A before the duration is read, so an
    // unreadable duration raises nothing in that case.
    const double value = DistanceIn(distance, scaleId, imperial);
    if (!(value > 0))
        return kNotAvailable;
    return PaceText(value, FixedDuration(duration).totalMinutes(), false, imperial);
}

QString GetAveragePace(const QString &distance, int scaleId, const QString &duration, int measurementSystem)
{
    const bool imperial = IsImperial(measurementSystem);
    const double value = DistanceIn(distance, scaleId, imperial);
    if (!(value > 0))
        return kNotAvailable;
    return PaceText(value, FixedDuration(duration).totalMinutes(), true, imperial);
}

// ---------------------------------------------------------------- calories

float GetCalorieCount(const QString &distance, int scaleId, const QString &duration, int classCode,
                      const QString &userWeight)
{
    Q_UNUSED(scaleId);
    // A zero distance returns 0 before the weight and the duration are read, so either may be
    // unreadable then.
    if (ReadNumber(distance, QStringLiteral("distance")) == 0)
        return 0;
    const float weight = float(ReadNumber(userWeight, QStringLiteral("weight")));
    const float minutes = float(FixedDuration(duration).totalMinutes());
    // Per-minute, per-weight factor; 0.063 applies to every class not listed below.
    float factor = 0.063f;
    switch (classCode) {
    case EVENT_CLASS_RUN: factor = 0.075f; break;
    case EVENT_CLASS_BIKE: factor = 0.049f; break;
    case EVENT_CLASS_SWIM: factor = 0.067f; break;
    default: break;
    }
    // Single precision on purpose: each step is rounded to float.
    const float perMinute = factor * weight;
    // Example: a run at weight 60 takes 0.075 x 60 = 4.5 per minute; over 40 minutes that is 180.
    const float calories = perMinute * minutes;
    return float(RoundTiesEven(double(calories), 0));
}

// ---------------------------------------------------------------- durations

float ConvertTimeToMinutes(const QString &duration)
{
    // Needs two-digit hours and drops hundredths: "01:30:15.00" gives 90.25.
    return float(FixedDuration(duration).totalMinutes());
}

QString ConvertSecondsToTime(int seconds)
{
    // Example: 3725 gives h = 1, m = 62 - 60 = 2 and r = 5, so "01:02:05".
    const int h = seconds / 3600;
    const int m = seconds / 60 - h * 60;
    const int r = seconds % 60;
    return ClockText(h, m, r);
}

int ConvertToSeconds(const QString &time)
{
    // Masking first completes short forms: "5:30" becomes "00:05:30.00" before it is split.
    const TDuration d = ColonDuration(FormatTimeToMask(time), false);
    const long long total = d.hours * 3600 + d.minutes * 60 + d.seconds;
    // The sum is kept in long long so that hours of up to twelve digits can be checked against the
    // int range before narrowing.
    if (total > std::numeric_limits<int>::max())
        Fail(QStringLiteral("The time \"%1\" is too long.").arg(time));
    return int(total);
}

QString ConvertDurationToTime(double seconds)
{
    // Devices give seconds with more digits than hundredths; a duration
    // beyond thirty thousand years is not one.
    if (!std::isfinite(seconds) || seconds < 0 || seconds > 1e12)
        Fail(QStringLiteral("%1 is not a valid number of seconds.").arg(FloatToStr(seconds)));
    // llround removes the residue of x100, such as 9049.9999 for 90.5 seconds, which gives 9050
    // hundredths and "00:01:30.50".
    const long long hundredths = std::llround(RoundTiesEven(seconds, 2) * 100.0);
    return ClockText(hundredths / 100) + QLatin1Char('.') + TwoDigits(hundredths % 100);
}

QString ConvertDurationToTime(const QString &prefixedDuration)
{
    // Any two-character prefix is skipped without being checked. At most twelve digits are read,
    // up to the first non-digit, so toLongLong stays in range: "PT3725S" gives "01:02:05.00".
    qsizetype end = 2;
    while (end < prefixedDuration.size() && end < 2 + 12 && prefixedDuration.at(end) >= QLatin1Char('0')
           && prefixedDuration.at(end) <= QLatin1Char('9'))
        ++end;
    if (end == 2 || prefixedDuration.size() < 2)
        Fail(QStringLiteral("The duration \"%1\" holds no seconds.").arg(prefixedDuration));
    return ClockText(prefixedDuration.mid(2, end - 2).toLongLong()) + QStringLiteral(".00");
}

QString GetImportedEventTime(const QString &first, const QString &second)
{
    // Both texts need the colon form with hundredths. Carries go upward: "00:59:59.60" plus
    // "00:00:00.50" makes 110 hundredths, then 60 seconds and 60 minutes, giving "01:00:00.10".
    const TDuration a = ColonDuration(first, true);
    const TDuration b = ColonDuration(second, true);
    long long hundredths = a.hundredths + b.hundredths;
    long long seconds = a.seconds + b.seconds + hundredths / 100;
    long long minutes = a.minutes + b.minutes + seconds / 60;
    const long long hours = a.hours + b.hours + minutes / 60;
    hundredths %= 100;
    seconds %= 60;
    minutes %= 60;
    return ClockText(hours, minutes, seconds) + QLatin1Char('.') + TwoDigits(hundredths);
}

QString FormatTime(const QString &time)
{
    // Any text of length 11 is taken as already formatted, without checking.
    if (time.size() == 11)
        return time;
    QString text = time;
    const qsizetype period = text.indexOf(QLatin1Char('.'));
    // Only a missing fraction or a bare trailing '.' is completed here; the padding then goes by
    // length alone.
    if (period < 0)
        text += QStringLiteral(".00");
    else if (period == text.size() - 1)
        text += QLatin1Char('0');
    return PadToElevenCharacters(text);
}

QString FormatTimeToMask(const QString &time)
{
    QString text = time.trimmed();
    const qsizetype period = text.indexOf(QLatin1Char('.'));
    // A fraction of any length other than two gets one '0': "5.5" becomes "5.50" and then
    // "00:00:05.50".
    if (period < 0)
        text += QStringLiteral(".00");
    else if (text.size() - period - 1 != 2)
        text += QLatin1Char('0');
    return PadToElevenCharacters(text);
}

QString StripTimeFromMask(const QString &duration)
{
    QString text = duration.trimmed();
    // Example: "00:05:30.00" drops ".00" and "00:", then the single '0', giving "5:30". A fraction
    // other than ".00" is kept.
    if (text.mid(8, 3) == QLatin1String(".00"))
        text = text.left(8);
    if (text.startsWith(QLatin1String("00:")))
        text.remove(0, 3);
    if (text.startsWith(QLatin1String("00")))
        text.remove(0, 2);
    if (text.startsWith(QLatin1Char('0')))
        text.remove(0, 1);
    return text;
}

QString ReadTypedDuration(const QString &typed)
{
    // An empty text passes, so empty parts read as 0.
    const auto digitsOnly = [](const QString &text, int most) {
        if (text.size() > most)
            return false;
        for (const QChar c : text)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        return true;
    };
    const QString text = typed.trimmed();
    const qsizetype period = text.indexOf(QLatin1Char('.'));
    const QString fraction = period < 0 ? QString() : text.mid(period + 1);
    if (!digitsOnly(fraction, 2))
        return QString();
    QStringList parts = (period < 0 ? text : text.left(period)).split(QLatin1Char(':'));
    if (parts.size() > 3)
        return QString();
    if (parts.size() == 1) {
        // Digits alone, as a stopwatch takes them: seconds, minutes, hours.
        const QString digits = parts.at(0).rightJustified(6, QLatin1Char('0'));
        const qsizetype hours = digits.size() - 4;
        parts = {digits.left(hours), digits.mid(hours, 2), digits.right(2)};
    }
    // Missing leading parts become empty strings, which read as 0, so two parts are minutes and
    // seconds.
    while (parts.size() < 3)
        parts.prepend(QString());
    if (!digitsOnly(parts.at(0), 3) || !digitsOnly(parts.at(1), 2) || !digitsOnly(parts.at(2), 2))
        return QString();
    // The fraction is padded on the right, so "4.5" gets hundredths "50".
    return ClockText(parts.at(0).toLongLong(), parts.at(1).toLongLong(), parts.at(2).toLongLong()) + QLatin1Char('.')
        + fraction.leftJustified(2, QLatin1Char('0'));
}

QString CorrectTimeValue(const QString &duration)
{
    // Each part has at most two digits (99 at most), so a single subtraction of 60 always brings
    // it into range: 99 seconds becomes 39 plus a carried minute.
    const TDuration d = ColonDuration(duration, true);
    long long seconds = d.seconds;
    long long minutes = d.minutes;
    long long hours = d.hours;
    if (seconds >= 60) {
        seconds -= 60;
        minutes += 1;
    }
    if (minutes >= 60) {
        minutes -= 60;
        hours += 1;
    }
    return ClockText(hours, minutes, seconds) + QLatin1Char('.') + TwoDigits(d.hundredths);
}

bool IsValidEventTime(const QString &text)
{
    double days = 0;
    // days > 0 rules out "00:00:00".
    return ReadTimeOfDay(text, false, days) && days > 0;
}

void GetMinMaxSingle(float &minimum, float &maximum, const QString &value)
{
    double number = 0;
    if (!TryParseNumber(value, number))
        return;
    const float v = float(number);
    // 0 also means "not set": a value of 0 is stored, but the next value replaces it.
    if (minimum == 0 || v < minimum)
        minimum = v;
    if (maximum == 0 || v > maximum)
        maximum = v;
}

void GetMinMaxTime(float &minimum, float &maximum, const QString &duration)
{
    double days = 0;
    // Formatting first pads short forms such as "5:30", and with any hours allowed, "30:00:00.00"
    // reads as 1.25 days.
    if (!ReadTimeOfDay(FormatTime(duration), true, days))
        return;
    const float v = float(days);
    if (minimum == 0 || v < minimum)
        minimum = v;
    if (maximum == 0 || v > maximum)
        maximum = v;
}

bool IsDateBetweenDates(const QDateTime &date, const QDateTime &first, const QDateTime &last)
{
    const QDate day = date.date();
    // Only calendar days are compared, so the time of day is ignored; a date that is not valid
    // never lies between.
    return day.isValid() && day >= first.date() && day <= last.date();
}

QString GetWindStrength(const QString &bandCode, int measurementSystem)
{
    bool ok = false;
    const int code = bandCode.trimmed().toInt(&ok);
    if (!ok)
        Fail(QStringLiteral("The wind band \"%1\" is not a whole number.").arg(bandCode));
    static const char *const metric[] = {"Calm (0-5 kph)",       "Light (5-16 kph)",      "Moderate (16-32 kph)",
                                         "Strong (32-48 kph)",   "Near Gale (48-64 kph)", "Gale (64-80 kph)",
                                         "Strong Gale (80+ kph)"};
    static const char *const imperial[] = {"Calm (0-3 mph)",       "Light (3-10 mph)",      "Moderate (10-20 mph)",
                                           "Strong (20-30 mph)",   "Near Gale (30-40 mph)", "Gale (40-50 mph)",
                                           "Strong Gale (50+ mph)"};
    // The range is checked after parsing: "7" gives an empty caption, while "x" raises.
    if (code < 0 || code > 6)
        return QString();
    // Only MEASURE_METRIC gets the kph captions; every other value gets mph.
    const bool metricUser = measurementSystem == MEASURE_METRIC;
    return QLatin1String(metricUser ? metric[code] : imperial[code]);
}
