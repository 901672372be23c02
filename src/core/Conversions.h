#pragma once
// Unit, time, pace and calorie conversions. Distances are typed texts with a
// scale identifier; durations are texts "00:00:00.00" (hours of two or more
// digits, minutes, seconds, hundredths). These routines are pure apart from
// reading the lookup rows: the caller passes the user's measurement system
// (MEASURE_IMPERIAL or MEASURE_METRIC) and weight. Number texts use
// '.' as the decimal separator whatever the locale.
//
// A routine that cannot read its input raises TConversionError and shows
// nothing: the place where the user acted reports it once, and an import
// fails only the event at hand. The tests (IsValid...) and GetEventDistance
// never raise.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <stdexcept>

// The text shown for a figure there is none of: a speed or pace without a
// distance or time, calories of a planned event.
inline const QString kNotAvailable = QStringLiteral("N/A");

// A duration of nothing, as the program writes durations.
inline const QString kZeroTime = QStringLiteral("00:00:00.00");

// A text that a conversion could not read (a duration, a number, a wind band).
class TConversionError : public std::runtime_error {
public:
    explicit TConversionError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// The distance in the unit of the measurement system (miles or kilometres); 0,
// without a report, when the text is not a number (planned events may have none).
float GetEventDistance(const QString &distance, int scaleId, int measurementSystem);
// The same in the unit of the given measurement system (MEASURE_IMPERIAL:
// miles, else kilometres), unrounded; 0 when the text is not a number.
double DistanceInMeasurementSystem(const QString &distance, int scaleId, int measurementSystem);
// Metres of a distance in the scale's unit, and back; metres and unknown
// scales pass unchanged; 0 for a text that is not a number.
float ConvertDistanceToMeters(const QString &distance, int scaleId);
// Metres in one unit of a distance scale (yards, metres, kilometres, miles);
// 0 for any other scale.
double MetresPerDistanceUnit(int scaleId);
// Metres in one unit of a measurement system: a mile or a kilometre.
double MetresPerSystemUnit(int measurementSystem);
float ConvertMetersToDistance(const QString &meters, int scaleId);
// True when the whole text is a number (with '.') above 0; never reports.
bool IsValidEventDistance(const QString &text);
// True when the text is a number ('.' or ','); never reports.
bool IsValidNumber(const QString &text);
// True when two distance texts, each in the unit of its scale, can be the same
// real distance: in one unit they lie closer together than the precision the
// two texts carry (half a step of each one's last decimal). Texts of the same
// scale are the same distance when their numbers are equal; texts that are not
// numbers only when they are equal texts of the same scale.
bool IsSameRealDistance(const QString &first, int firstScaleId, const QString &second, int secondScaleId);
QString GetDistance(const QString &lapDistance);              // the number part of "5 Mile(s)"
int GetScaleIDFromLapDistance(const QString &lapDistance);    // the scale id of its unit part, -1 when unknown

// Speeds: "N/A" when the distance is "0", the duration is zero minutes or the
// speed rounds to 0; rounded to 2 decimals, ties to even. The plain form takes
// a distance already in the unit of the measurement system and a duration
// whose hours may have any number of digits; the scale form converts the
// distance into that unit first and always adds " mph" or " kph".
QString GetAverageSpeed(const QString &distance, const QString &duration, bool withUnit, int measurementSystem);
QString GetAverageSpeed(const QString &distance, int scaleId, const QString &duration, int measurementSystem);
// Paces "m:ss": "N/A" when the distance is 0 or less. The plain form takes a
// distance in the unit of the measurement system; the other two convert into
// that unit first: the bare form adds no unit, the scale form (measurement
// system last) always adds " min/mile" or " min/km".
QString GetAveragePace(const QString &distance, const QString &duration, bool withUnit, int measurementSystem);
QString GetAveragePace(const QString &distance, int measurementSystem, int scaleId, const QString &duration);
QString GetAveragePace(const QString &distance, int scaleId, const QString &duration, int measurementSystem);

// Calories from the user's weight (a number text), the duration and the class,
// as a whole number (ties to even). Raises TConversionError when the distance,
// the weight or the duration cannot be read.
float GetCalorieCount(const QString &distance, int scaleId, const QString &duration, int classCode,
                      const QString &userWeight);

// Minutes of a duration "hh:mm:ss..." (hundredths ignored).
float ConvertTimeToMinutes(const QString &duration);
QString ConvertSecondsToTime(int seconds);                  // "hh:mm:ss"
int ConvertToSeconds(const QString &time);                  // whole seconds of a time text
// Seconds as a duration text with two-digit hundredths, rounded ties to even
// and carried (59.996 -> "00:01:00.00").
QString ConvertDurationToTime(double seconds);
// The whole seconds that follow a two-character prefix: "PT45S" -> "00:00:45.00".
QString ConvertDurationToTime(const QString &prefixedDuration);
// The sum of two duration texts; hours may grow beyond two digits.
QString GetImportedEventTime(const QString &first, const QString &second);
QString FormatTime(const QString &time);                    // "5:30.00" -> "00:05:30.00"
QString FormatTimeToMask(const QString &time);              // the same, trimmed first
QString StripTimeFromMask(const QString &duration);         // "00:45:30.00" -> "45:30"
// A duration as people type it, in the 11-character form: three parts are
// hours, minutes and seconds ("1:45:30"), two are minutes and seconds
// ("40:00" is forty minutes), one is seconds; hundredths follow a '.' ("4.5"
// is four and a half seconds). Digits typed without a ':' fill the seconds,
// the minutes and then the hours from the right ("4500" is 45:00). An empty
// part is 0 (":30.50", as the lap list shows half a minute and a bit), and
// every form the lap list shows reads back to the time it was made from.
// Parts are placed as typed, not carried ("75:00" -> "00:75:00.00"). Empty
// for a text that is no duration: a letter, a fourth part, a ':' after the
// '.', minutes or seconds of more than two digits, hours of more than three,
// more than two hundredths digits. A blank text is no time: "00:00:00.00".
QString ReadTypedDuration(const QString &typed);
// Parts above their range carried: "00:59:75.00" -> "01:00:15.00".
QString CorrectTimeValue(const QString &duration);
// True when the text ("h:mm:ss", "hh:mm:ss" or "hh:mm:ss.zz") is a time of day
// above 0; 24 hours or more is not valid. Never reports.
bool IsValidEventTime(const QString &text);
// Widen a running minimum and maximum (0 = not set yet) with a value. A value
// that cannot be read ("N/A" of a zero time, say) is skipped without a report.
void GetMinMaxSingle(float &minimum, float &maximum, const QString &value);
// The same for a duration, counted in days (hours may exceed 24).
void GetMinMaxTime(float &minimum, float &maximum, const QString &duration);
// True when the date's day lies between the two dates' days, both included.
bool IsDateBetweenDates(const QDateTime &date, const QDateTime &first, const QDateTime &last);
// The caption of a wind band code 0-6 in the unit of the measurement system;
// "" for other codes.
QString GetWindStrength(const QString &bandCode, int measurementSystem);
