#pragma once
// The weather and vital statistics the event editor remembers from one event
// to the next: what is kept in the settings (groups "WxConditions" and
// "VitalStats/User<id>") and how a remembered value becomes an entry. A
// value that is not remembered is absent (read) and its control is left as
// it is; reading writes a missing value back with its default, as the
// settings have always been filled in. A kept number that its up-down box
// cannot show (outside the box's range, the range of EventLimits.h; for a
// temperature, once shown in today's scale) counts as not remembered, and a
// box whose number is not remembered is offered unticked, so that nothing
// is stored for it unless the user ticks it and enters one.

#include <QSettings>
#include <QString>
#include <QTime>

#include <array>
#include <memory>
#include <optional>

// A weight typed in one measurement system (MEASURE_IMPERIAL: pounds,
// MEASURE_METRIC: kilograms) in another, to one decimal ("150" pounds ->
// "68" kilograms, "70" kilograms -> "154.3" pounds); a weight that one
// decimal would show as 0 gets the decimals it needs ("0.1" pounds -> "0.05").
// A text that is no number, and an unknown system, are left as they are.
QString WeightInMeasurement(const QString &weight, int from, int to);

// A weight as it was typed and the measurement system it was typed in. A box
// shows it in today's system, but what is kept is the weight typed: shown in
// the other system and back, it is the weight typed (150 pounds shown as 68
// kilograms is still 150 pounds, not 149.9).
struct TTypedWeight {
    QString text;
    int system = -1;   // MEASURE_IMPERIAL or MEASURE_METRIC; -1 unknown
    QString Shown(int measurementScale) const { return WeightInMeasurement(text, system, measurementScale); }
    bool operator==(const TTypedWeight &) const = default;
};
// The weight behind a weight box: the weight it was given while the box
// still shows the text it was given for it; none once the user changed the
// text (it is then typed in today's system) or when the given weight's
// system is unknown.
std::optional<TTypedWeight> WeightBehindBox(const TTypedWeight &given, const QString &givenText,
                                            const QString &boxText);

// A whole temperature from one scale (TEMP_CELSIUS, TEMP_FAHRENHEIT) into
// another, rounded; an unknown scale leaves it as it is.
int TemperatureInScale(int value, int from, int to);

// A temperature as it was typed and the scale it was typed in. As a weight
// does, it keeps its meaning when the scale changes: a box shows it in
// today's scale, and what is kept is the temperature typed (49 Fahrenheit
// shown as 9 Celsius is still 49 Fahrenheit, not 48).
struct TTypedTemperature {
    int value = 0;
    int scale = -1;   // TEMP_CELSIUS or TEMP_FAHRENHEIT; -1 unknown
    int Shown(int temperatureScale) const { return TemperatureInScale(value, scale, temperatureScale); }
    bool operator==(const TTypedTemperature &) const = default;
};
// The temperature behind a temperature box: the one it was given while the
// box still shows the value it was given for it; none once the user changed
// the value (it is then typed in today's scale) or when the given
// temperature's scale is unknown.
std::optional<TTypedTemperature> TemperatureBehindBox(const TTypedTemperature &given, int givenValue, int boxValue);

struct TWeatherDefaults {
    std::optional<bool> weather;
    std::optional<int> conditionId;      // the condition, by its identity
    std::optional<int> conditionIndex;   // its place in the list, as older versions kept it
    std::optional<bool> precipitation;
    std::optional<int> precipitationValue;
    std::optional<int> precipitationUnitIndex;
    std::optional<bool> temperature;
    std::optional<int> temperatureValue;   // read: always given (0 when none is kept), shown in today's scale
    // The temperature behind temperatureValue as it was typed. Read: always
    // given. Written in place of temperatureValue, with its own scale, when given.
    std::optional<TTypedTemperature> temperatureTyped;
    std::optional<bool> humidity;
    std::optional<int> humidityValue;
    std::optional<bool> winds;
    std::optional<int> windBand;
};

struct TVitalDefaults {
    std::optional<bool> hrRest;
    std::optional<int> hrRestValue;
    std::optional<bool> hrZone;
    std::optional<int> hrZoneValue;
    std::optional<int> hrZoneIndex;   // the target zone's place in its list
    std::optional<bool> hrMax;
    std::optional<int> hrMaxValue;
    std::optional<bool> hrChron;
    std::optional<int> hrChronValue;
    std::optional<bool> weight;
    std::optional<QString> weightText;   // read: always given (the user's weight when none is kept), shown in today's system
    // The weight behind weightText as it was typed. Read: always given.
    // Written in place of weightText, with its own system, when given.
    std::optional<TTypedWeight> weightTyped;
    std::optional<bool> sleep;
    std::optional<QString> sleepText;
    std::optional<bool> bodyFat;
    std::optional<QString> bodyFatText;
};

// The remembered weather, its temperature shown in temperatureScale (it is
// kept with the scale it was typed in; one kept without its scale is of an
// older version and taken as typed in today's).
TWeatherDefaults ReadWeatherDefaults(QSettings &s, int temperatureScale);
// Keeps every value given; a condition without an identity removes the kept
// one. temperatureScale: the scale of a temperature kept without temperatureTyped.
void WriteWeatherDefaults(QSettings &s, const TWeatherDefaults &d, int temperatureScale);

// The vital statistics belong to a user: each user's are kept apart.
std::unique_ptr<QSettings> OpenVitalDefaults(int user);
// userWeight: the weight offered when none (or an empty one) is kept, in
// userWeightSystem (-1: in measurementScale). A weight kept with the
// measurement system it was entered in is offered in measurementScale (150
// pounds kept, 68 offered to a metric user); one kept without it is offered
// as it is.
TVitalDefaults ReadVitalDefaults(QSettings &s, const QString &userWeight, int measurementScale,
                                 int userWeightSystem = -1);
// measurementScale: the system of a weight kept without weightTyped.
void WriteVitalDefaults(QSettings &s, const TVitalDefaults &d, int measurementScale);

// The editor's window as it was left (group "NewEvent"): its place, the
// view, the widths of the lap list's first four columns, and the class and
// start time of the last event. Reading leaves absent what is not kept (or
// not readable); the view and the class fall back to the short view and Run.
struct TEditorLayout {
    std::optional<int> top;
    std::optional<int> left;
    int lessMore = 0;                               // LESS_VIEW or MORE_VIEW
    std::array<std::optional<int>, 4> lapWidths;    // "LapID", "LapTime", "LapDistance", "LapNotes"
    int eventClass = 0;                             // EVENT_CLASS_RUN when none is kept
    std::optional<QTime> startTime;
};
TEditorLayout ReadEditorLayout(const QSettings &s);
void WriteEditorLayout(QSettings &s, const TEditorLayout &layout);
