/*
 * Turns a device's activity, made of legs of laps with optional transitions, into one imported
 * event handed to a TImportPipeline. SubmitDeviceActivity first checks that there are laps and
 * reads the start, converting a stamp with a UTC offset through DeviceUtcStamp, and asks the
 * pipeline whether that day is imported. It then builds the lap records, checking each lap's
 * seconds with DeviceLapDuration and converting its metres to the user's unit, while summing time,
 * distance, calories and heart rate. A single-sport activity stores each device lap; a multisport
 * one stores one lap per transition and one per leg. Failures go to pipeline.EventFailed, and
 * every path returns whether the pipeline is not cancelled.
 */
#include "DeviceActivity.h"

#include "Conversions.h"
#include "ImportNumbers.h"
#include "Numbers.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>
#include <stdexcept>

// The laps of all legs, with transitions not counted.
int TDeviceActivity::LapCount() const
{
    int count = 0;
    for (const TDeviceLeg &leg : legs)
        count += int(leg.laps.size());
    return count;
}

QString DeviceLapDuration(double seconds, bool wholeSeconds)
{
    // NaN, infinity and negative values are rejected before any conversion.
    if (!std::isfinite(seconds) || seconds < 0)
        throw std::runtime_error("A lap time of " + std::to_string(seconds) + " seconds is not valid.");
    if (seconds >= 24.0 * 3600.0)
        throw std::runtime_error("A lap of 24 hours or more cannot be read as a lap time.");
    // With wholeSeconds, 61.9 becomes 61; otherwise the fraction is kept.
    return ConvertDurationToTime(wholeSeconds ? std::floor(seconds) : seconds);
}

QString DeviceLapTimeText(const QString &duration)
{
    // Rounding can carry 23:59:59.996 into the next day.
    if (duration.size() != 11 || duration.left(2).toInt() >= 24)
        throw std::runtime_error("A lap of 24 hours or more cannot be read as a lap time.");
    return StripTimeFromMask(duration);
}

namespace {

// Metres of the device in the user's distance unit. A distance that is not a
// finite number there fails its event instead of being stored as 0.
double UserDistance(double metres, int userScaleId)
{
    // A non-finite value skips the conversion so that the check below throws; a finite one is
    // converted through its text.
    const double distance = std::isfinite(metres) ? ConvertMetersToDistance(FloatToStr(metres), userScaleId) : metres;
    if (!std::isfinite(distance))
        throw std::runtime_error("A lap distance is not a number of metres that can be stored.");
    return distance;
}

struct TEventSums {
    QString elapsed = QStringLiteral("00:00:00.00");
    double distance = 0;
    double calories = 0;
    // Wide enough for any number of laps of any heart rate the file holds:
    // the average is the real one, never a wrapped sum.
    qint64 hrSum = 0;
    // Only laps with an average above 0 are counted, and this count is the divisor of the average.
    qint64 hrLaps = 0;
};

TEventLapStructure LapRecord(int number, int scaleId, const QString &duration, const QString &distance,
                             double calories, int eventTypeId)
{
    TEventLapStructure lap;
    lap.el_lap_id = number;
    lap.el_scale_id = scaleId;
    // el_time holds the stripped text and display_time the full duration.
    lap.el_time = DeviceLapTimeText(duration);
    lap.display_time = duration;
    lap.el_distance = distance;
    lap.el_calories = float(calories);
    lap.el_et_id = eventTypeId;
    return lap;
}

} // namespace

QString DeviceUtcStamp(const QString &stamp)
{
    // Only date, "T", time, an optional fraction and a ±hh:mm offset match. Any other form, "Z"
    // included, is returned unchanged.
    static const QRegularExpression withOffset(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})T(\\d{2}:\\d{2}:\\d{2})(\\.\\d+)?([+-])(\\d{2}):(\\d{2})$"));
    const QRegularExpressionMatch m = withOffset.match(stamp.trimmed());
    if (!m.hasMatch())
        return stamp;
    const QDateTime written(QDate::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd")),
                            QTime::fromString(m.captured(2), QStringLiteral("HH:mm:ss")), QTimeZone::utc());
    const int minutes = m.captured(5).toInt() * 60 + m.captured(6).toInt();
    // An invalid date or time, or an offset beyond 14 hours, returns the stamp as it was.
    if (!written.isValid() || minutes > 14 * 60)
        return stamp;
    const int sign = m.captured(4) == QLatin1String("+") ? 1 : -1;
    // Worked: 10:00:00 at +02:00 gives 08:00:00Z, and at -05:30 gives 15:30:00Z. The fraction is
    // dropped.
    return written.addSecs(-sign * minutes * 60).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
}

bool SubmitDeviceActivity(const TDeviceActivity &activity, const TDeviceImportRules &rules, TImportPipeline &pipeline)
{
    const TImportContext &context = pipeline.Context();
    const int lapCount = activity.LapCount();
    // Used for failure reports and the log: the raw stamp, or else the UTC start when one is
    // valid.
    QString startText = activity.startStamp;
    if (startText.isEmpty() && activity.utcStart.isValid())
        startText = activity.utcStart.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
    // Records the failure and returns whether importing should go on.
    auto fail = [&](const QString &reason) {
        pipeline.EventFailed(startText, lapCount, activity.notes, reason);
        return !pipeline.Cancelled();
    };

    if (lapCount == 0)
        return fail(activity.error.isEmpty() ? QStringLiteral("The event has no laps.") : activity.error);

    QDate day;
    QTime time;
    bool started = false;
    if (!activity.startStamp.isEmpty()) {
        started = pipeline.ParseLapDateTime(DeviceUtcStamp(activity.startStamp), day, time);
    } else if (activity.utcStart.isValid()) {
        const QDateTime local = pipeline.ToLocal(activity.utcStart);
        day = local.date();
        time = local.time();
        started = day.isValid();
    }
    if (!started)
        return fail(activity.error.isEmpty()
                        ? QStringLiteral("The start time \"%1\" cannot be read.").arg(activity.startStamp)
                        : activity.error);
    // Whole seconds: the duplicate test matches start times to the second.
    time = QTime(time.hour(), time.minute(), time.second());

    // When the pipeline declines the day, the function returns without recording a failure.
    if (!pipeline.ImportEvent(day))
        return !pipeline.Cancelled();
    // Checked only after the day test, so an activity on a declined day is not reported as failed.
    if (!activity.error.isEmpty())
        return fail(activity.error);

    TImportedEvent event;
    TEventSums sums;
    try {
        int number = 0;
        for (const TDeviceLeg &leg : activity.legs) {
            // A transition is stored as its own lap of rules.transitionTypeId and is added
            // straight to the event's sums, outside its leg.
            if (activity.multisport && leg.hasTransition) {
                const QString duration = DeviceLapDuration(leg.transition.seconds, rules.wholeSeconds);
                const double distance = UserDistance(leg.transition.metres, context.distanceScaleId);
                event.laps.push_back(LapRecord(++number, context.distanceScaleId, duration,
                                               ImportDistanceText(distance, 2), leg.transition.calories,
                                               rules.transitionTypeId));
                sums.elapsed = GetImportedEventTime(sums.elapsed, duration);
                sums.distance += distance;
                sums.calories += leg.transition.calories;
            }
            QString legTime = QStringLiteral("00:00:00.00");
            double legDistance = 0;
            double legCalories = 0;
            for (const TDeviceLap &lap : leg.laps) {
                const QString duration = DeviceLapDuration(lap.seconds, rules.wholeSeconds);
                const double distance = UserDistance(lap.metres, context.distanceScaleId);
                const QString distanceText = ImportDistanceText(distance, 2);
                // A single-sport activity stores every device lap, with event type 0.
                if (!activity.multisport)
                    event.laps.push_back(LapRecord(++number, context.distanceScaleId, duration, distanceText,
                                                   lap.calories, 0));
                legTime = GetImportedEventTime(legTime, duration);
                // Worked: laps of 0.333 and 0.333 add to 0.66 when rounded lap texts are summed,
                // against 0.666 (shown as 0.67) otherwise.
                legDistance += rules.sumRoundedLapDistances ? distanceText.toDouble() : distance;
                legCalories += lap.calories;
                if (lap.averageHr > 0) {
                    sums.hrSum += lap.averageHr;
                    ++sums.hrLaps;
                }
            }
            if (activity.multisport)
                event.laps.push_back(LapRecord(++number, context.distanceScaleId, legTime,
                                               ImportDistanceText(legDistance, 2), legCalories,
                                               pipeline.GetDefaultEventTypeID(leg.sport.toUpper())));
            sums.elapsed = GetImportedEventTime(sums.elapsed, legTime);
            sums.distance += legDistance;
            sums.calories += legCalories;
        }
    } catch (const std::exception &e) {
        // Any lap that cannot be converted fails the whole event, and none of its laps are
        // submitted.
        return fail(QString::fromUtf8(e.what()));
    }

    event.date = day;
    event.startTime = time;
    event.logStartText = startText;
    event.elapsed = sums.elapsed;
    event.distance = ImportDistanceText(sums.distance, 2);
    event.notes = activity.notes;
    event.calories = float(sums.calories);
    event.eventTypeId = context.defaults.eventTypeId;
    event.eventClass = context.defaults.eventClass;
    event.courseId = context.defaults.courseId;
    event.vitals.ev_hr_max = activity.maxHr;
    // An integer average that truncates, so 150 and 151 give 150. The value is -1 when no lap had
    // a heart rate.
    event.vitals.ev_hr_chron = sums.hrLaps > 0 ? int(sums.hrSum / sums.hrLaps) : -1;
    // "-1" is stored when the user has no weight.
    event.vitals.ev_weight = context.userWeight.isEmpty() ? QStringLiteral("-1") : context.userWeight;
    event.vitals.ev_weight_scale_id = context.userWeightScaleId;
    event.values = activity.unreadable;
    // The count of unreadable track points is added to the reason of each track heart-rate value.
    if (activity.unreadableTrackPoints > 0)
        for (TImportValue &value : event.values)
            if (value.field == TImportField::TrackHeartRate)
                value.why += QStringLiteral("; %1 more track points like it").arg(activity.unreadableTrackPoints);
    pipeline.Submit(std::move(event));
    return !pipeline.Cancelled();
}
