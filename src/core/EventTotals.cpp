/*
 * Keeps running sums of distance, elapsed time and calories over listed events and turns them into
 * display texts. Elapsed times are read from the fixed "hh:mm:ss.zz" form into hundredths, summed
 * as integers and written back by TotalTimeText. TEventTotals::Add and Remove keep the count, the
 * sums and the number of unreadable times in step, so a listing can add rows and take them out
 * again. TotalsTexts formats the sums in the user's measurement system and derives pace and speed
 * only when both time and distance are nonzero.
 */
#include "EventTotals.h"

#include "Conversions.h"
#include "Lookups.h"
#include "Numbers.h"
#include "Records.h"

#include <cmath>

namespace {
int Digit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : -1; }

// The two-digit number at a position, -1 when there is none.
int TwoDigitsAt(const QString &text, int at)
{
    // The caller must make sure at + 1 lies inside the text; ReadElapsedHundredths checks the
    // length before calling.
    const int high = Digit(text.at(at));
    const int low = Digit(text.at(at + 1));
    return high < 0 || low < 0 ? -1 : high * 10 + low;
}

// A sum that no whole number holds shows as "--", never a wrapped number.
QString WholeNumberText(double value)
{
    const std::optional<qint64> whole = RoundedWhole(value);
    return whole ? QString::number(*whole) : QStringLiteral("--");
}
} // namespace

bool ReadElapsedHundredths(const QString &text, qint64 &hundredths)
{
    // Only the exact 11-character layout is accepted, so a time of 100 hours or more, or one
    // without hundredths, counts as unreadable here.
    if (text.size() != 11 || text.at(2) != QLatin1Char(':') || text.at(5) != QLatin1Char(':') ||
        text.at(8) != QLatin1Char('.'))
        return false;
    const int h = TwoDigitsAt(text, 0);
    const int m = TwoDigitsAt(text, 3);
    const int s = TwoDigitsAt(text, 6);
    const int z = TwoDigitsAt(text, 9);
    if (h < 0 || m < 0 || s < 0 || z < 0)
        return false;
    // Parts above their range carry, as the time addition always did.
    hundredths = ((qint64(h) * 60 + m) * 60 + s) * 100 + z;
    return true;
}

QString ShortTotalTimeText(const QString &total)
{
    QString text = StripTimeFromMask(total);
    // Only a text longer than 8 characters drops a ".00" ending; shorter texts are returned as
    // they come.
    if (text.size() > 8 && text.endsWith(QLatin1String(".00")))
        text.chop(3);
    return text;
}

QString TotalTimeText(qint64 hundredths)
{
    // A negative sum shows as zero.
    if (hundredths < 0)
        hundredths = 0;
    // This is the inverse of ReadElapsedHundredths: 372304 gives 1 hour, 372304 / 6000 % 60 = 2
    // minutes, 3723 % 60 = 3 seconds and 4 hundredths. Hours are padded to two digits but never
    // cut.
    const qint64 hours = hundredths / 360000;
    const int minutes = int(hundredths / 6000 % 60);
    const int seconds = int(hundredths / 100 % 60);
    const int rest = int(hundredths % 100);
    auto two = [](int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
    return QString::number(hours).rightJustified(2, QLatin1Char('0')) + QLatin1Char(':') + two(minutes) +
           QLatin1Char(':') + two(seconds) + QLatin1Char('.') + two(rest);
}

void TEventTotals::Add(double distanceInUserUnit, const QString &elapsed, double eventCalories)
{
    qint64 time = 0;
    // An unreadable time is passed on as -1, which the other overload counts in unreadableTimes
    // instead of adding.
    Add(distanceInUserUnit, ReadElapsedHundredths(elapsed, time) ? time : -1, eventCalories);
}

void TEventTotals::Add(double distanceInUserUnit, qint64 elapsedHundredths, double eventCalories)
{
    ++count;
    distance += distanceInUserUnit;
    calories += eventCalories;
    if (elapsedHundredths >= 0)
        hundredths += elapsedHundredths;
    else
        ++unreadableTimes;
}

// Needs the same figures the row was added with, the time already in hundredths or -1, so the
// count of unreadable times stays matched.
void TEventTotals::Remove(double distanceInUserUnit, qint64 elapsedHundredths, double eventCalories)
{
    --count;
    distance -= distanceInUserUnit;
    calories -= eventCalories;
    if (elapsedHundredths >= 0)
        hundredths -= elapsedHundredths;
    else
        --unreadableTimes;
    // What is left of sums of decimals taken out again is not a figure.
    if (count == 0 || std::abs(distance) < 1e-9)
        distance = 0;
    if (count == 0 || std::abs(calories) < 1e-6)
        calories = 0;
}

TTotalsTexts TotalsTexts(const TEventTotals &totals, int measurementSystem, TCaloriesRule rule)
{
    TTotalsTexts out;
    const QString d = FloatToStr(RoundTiesEven(totals.distance, 2));
    const QString unit = measurementSystem == MEASURE_IMPERIAL
        ? LookupDisplayName(QStringLiteral("SCALE_DISTANCE_MI"))
        : LookupDisplayName(QStringLiteral("SCALE_DISTANCE_KM"));
    out.distance = d + QLatin1Char(' ') + unit;
    out.time = totals.TimeText();
    // Rates need a nonzero time and a distance whose rounded text is not "0", so a total of 0.004
    // counts as no distance.
    const bool rates = totals.hundredths != 0 && d != QLatin1String("0");
    out.pace = rates ? GetAveragePace(d, out.time, true, measurementSystem) : kNotAvailable;
    out.speed = rates ? GetAverageSpeed(d, out.time, true, measurementSystem) : kNotAvailable;
    // Under the Week rule, calories show only when the rates do. Under the other rule, any nonzero
    // sum is shown.
    if (rule == TCaloriesRule::Week)
        out.calories = rates ? WholeNumberText(totals.calories) : kNotAvailable;
    else
        out.calories = totals.calories != 0 ? WholeNumberText(totals.calories) : kNotAvailable;
    return out;
}
