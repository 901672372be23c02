// The event editor's remembered weather and vital statistics.

#include "EventEditorDefaults.h"

#include "DataModule.h"
#include "EventLimits.h"
#include "Numbers.h"
#include "Records.h"
#include "Settings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Turns a key name into a QString through Latin-1; every key passed here is a plain ASCII literal.
QString Name(const char *name) { return QString::fromLatin1(name); }

// The range of the up-down box a remembered number goes into.
struct TBoxRange {
    // The defaults span every int, so kAnyNumber lets any number that can be read through.
    int minimum = std::numeric_limits<int>::min();
    int maximum = std::numeric_limits<int>::max();
};
constexpr TBoxRange kAnyNumber;
constexpr TBoxRange kTemperatureBox{int(kEventMinTemperature), int(kEventMaxTemperature)};
constexpr TBoxRange kHumidityBox{0, int(kEventMaxHumidity)};
constexpr TBoxRange kPrecipitationBox{0, int(kEventMaxPrecipitation)};
// 0 is the heart-rate boxes' "none".
constexpr TBoxRange kHeartRateBox{0, kEventMaxHeartRate};

// Both bounds are inclusive: with kHumidityBox, 0 is in and -1 is out.
bool InBox(int value, TBoxRange box) { return value >= box.minimum && value <= box.maximum; }

// A whole number; a missing one is written with its default and absent. One
// outside its box's range is absent too: the box would show its nearest
// bound, which nobody entered.
std::optional<int> IntSetting(QSettings &s, const char *name, int defaultValue, TBoxRange box = kAnyNumber)
{
    // A kept value that cannot be read as a whole number is neither taken nor overwritten, because
    // contains() is true for it; only a missing key gets the default written.
    int value = 0;
    if (ReadInt(s, Name(name), value))
        return InBox(value, box) ? std::optional<int>(value) : std::nullopt;
    if (!s.contains(Name(name)))
        s.setValue(Name(name), defaultValue);
    return std::nullopt;
}

std::optional<bool> BoolSetting(QSettings &s, const char *name)
{
    int value = 0;
    // Any nonzero whole number counts as ticked, so a kept 2 reads as true.
    if (ReadInt(s, Name(name), value))
        return value != 0;
    if (!s.contains(Name(name)))
        s.setValue(Name(name), false);
    return std::nullopt;
}

std::optional<QString> TextSetting(QSettings &s, const char *name, const QString &defaultValue)
{
    // Any kept text is taken as it is, an empty one included; only a missing key is written with
    // the default and reported absent.
    if (s.contains(Name(name)))
        return s.value(Name(name)).toString();
    s.setValue(Name(name), defaultValue);
    return std::nullopt;
}

// A box whose number is not remembered (missing, unreadable or beyond the
// box) is offered unticked: ticked, it would store the 0 it shows, which
// nobody entered.
template <typename T> void UntickWithout(std::optional<bool> &tick, const std::optional<T> &number)
{
    // An absent tick stays absent and a false one stays false; only a true tick loses its tick
    // when its number is absent.
    if (!number && tick.value_or(false))
        tick = false;
}

template <typename T> void Keep(QSettings &s, const char *name, const std::optional<T> &value)
{
    // An absent value leaves its kept setting as it is, so a control whose value was never read
    // does not overwrite what is stored.
    if (value)
        s.setValue(Name(name), *value);
}

} // namespace

int TemperatureInScale(int value, int from, int to)
{
    if (from == to || (from != TEMP_CELSIUS && from != TEMP_FAHRENHEIT))
        return value;
    // Worked through: 49 Fahrenheit is (49 - 32) * 5 / 9 = 9.44, shown as 9 Celsius; 9 Celsius is
    // 9 * 9 / 5 + 32 = 48.2, shown as 48.
    const double converted = to == TEMP_CELSIUS ? (value - 32.0) * 5.0 / 9.0 : value * 9.0 / 5.0 + 32;
    // A kept value far beyond any temperature would come back wrapped.
    return int(std::lround(std::clamp<double>(converted, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
}

QString WeightInMeasurement(const QString &weight, int from, int to)
{
    // The international pound, defined as exactly this many kilograms.
    constexpr double kKilogramsPerPound = 0.45359237;
    const auto known = [](int system) { return system == MEASURE_IMPERIAL || system == MEASURE_METRIC; };
    double value = 0;
    if (from == to || !known(from) || !known(to) || !TryParseNumber(weight, value))
        return weight;
    // 150 pounds is 150 * 0.45359237 = 68.04 kilograms; 70 kilograms is 70 / 0.45359237 = 154.32
    // pounds.
    const double converted = to == MEASURE_METRIC ? value * kKilogramsPerPound : value / kKilogramsPerPound;
    double shown = RoundTiesEven(converted, 1);
    // A converted weight that rounds to 0 at one decimal gets more decimals, up to six: 0.1 pounds
    // is 0.045 kilograms, 0.0 at one decimal and 0.05 at two. A true 0 skips the loop.
    for (int decimals = 2; shown == 0 && converted != 0 && decimals <= 6; ++decimals)
        shown = RoundTiesEven(converted, decimals);
    return FloatToStr(shown);
}

std::optional<TTypedWeight> WeightBehindBox(const TTypedWeight &given, const QString &givenText,
                                            const QString &boxText)
{
    // Any edit in the box, even one that gives the same number with other text ("68.0" for "68"),
    // drops the typed weight.
    if (boxText != givenText || (given.system != MEASURE_IMPERIAL && given.system != MEASURE_METRIC))
        return std::nullopt;
    return given;
}

std::optional<TTypedTemperature> TemperatureBehindBox(const TTypedTemperature &given, int givenValue, int boxValue)
{
    if (boxValue != givenValue || (given.scale != TEMP_CELSIUS && given.scale != TEMP_FAHRENHEIT))
        return std::nullopt;
    return given;
}

TWeatherDefaults ReadWeatherDefaults(QSettings &s, int temperatureScale)
{
    TWeatherDefaults d;
    // When this returns absent and the key is missing, nothing is written back for it.
    d.weather = BoolSetting(s, "UseWeatherConditions");
    // The condition is kept by its identity: its place in the list moves
    // when conditions are added. A place without an identity is of an older
    // version and still taken.
    int id = 0;
    // With an identity kept, conditionIndex stays absent, so writing these defaults leaves the
    // kept "Conditions" place as it is.
    if (ReadInt(s, Name("ConditionsID"), id))
        d.conditionId = id;
    else
        d.conditionIndex = IntSetting(s, "Conditions", -1);
    d.precipitation = BoolSetting(s, "UsePecipitation");
    d.precipitationValue = IntSetting(s, "Preciptation", 0, kPrecipitationBox);
    // A precipitation beyond kPrecipitationBox is absent here, so its tick is cleared as well.
    UntickWithout(d.precipitation, d.precipitationValue);
    d.precipitationUnitIndex = IntSetting(s, "PrecipIndex", -1);
    d.temperature = BoolSetting(s, "UseTemperature");
    // A temperature kept without its scale (or with none known) is of an
    // older version, which showed it in whatever scale was chosen: taken as
    // typed in today's, it is offered as it always was.
    std::optional<int> temperature = IntSetting(s, "Temperature", 0);
    int scale = 0;
    // The kept scale is read only when a temperature was read; otherwise the 0 offered is taken in
    // today's scale.
    if (!temperature || !ReadInt(s, Name("TemperatureScale"), scale)
        || (scale != TEMP_CELSIUS && scale != TEMP_FAHRENHEIT))
        scale = temperatureScale;
    // Always given after reading, with 0 when no temperature is kept.
    d.temperatureTyped = TTypedTemperature{temperature.value_or(0), scale};
    // The box's range holds for what the box gets, the temperature in today's
    // scale: -20 Fahrenheit is -29 Celsius, which the box cannot show.
    if (!InBox(d.temperatureTyped->Shown(temperatureScale), kTemperatureBox)) {
        // An out-of-range temperature is dropped: the box is offered 0 in today's scale, and the
        // reset below clears the tick.
        d.temperatureTyped = TTypedTemperature{0, temperatureScale};
        temperature.reset();
    }
    // This always equals temperatureTyped shown in today's scale.
    d.temperatureValue = d.temperatureTyped->Shown(temperatureScale);
    UntickWithout(d.temperature, temperature);
    d.humidity = BoolSetting(s, "UseHumidity");
    d.humidityValue = IntSetting(s, "Humidity", 0, kHumidityBox);
    UntickWithout(d.humidity, d.humidityValue);
    d.winds = BoolSetting(s, "UseWinds");
    // The wind band is not checked against a range and has no tick to clear.
    d.windBand = IntSetting(s, "Winds", 0);
    return d;
}

void WriteWeatherDefaults(QSettings &s, const TWeatherDefaults &d, int temperatureScale)
{
    Keep(s, "UseWeatherConditions", d.weather);
    Keep(s, "Conditions", d.conditionIndex);
    // With no identity, the kept one is removed, so the next read falls back to the "Conditions"
    // place.
    if (d.conditionId)
        s.setValue(Name("ConditionsID"), *d.conditionId);
    else
        s.remove(Name("ConditionsID"));
    Keep(s, "UsePecipitation", d.precipitation);
    Keep(s, "Preciptation", d.precipitationValue);
    Keep(s, "PrecipIndex", d.precipitationUnitIndex);
    Keep(s, "UseTemperature", d.temperature);
    // The typed temperature wins and is kept with its own scale; a bare temperatureValue is kept
    // with today's scale, so reading it back in the same scale converts nothing.
    if (d.temperatureTyped) {
        s.setValue(Name("Temperature"), d.temperatureTyped->value);
        s.setValue(Name("TemperatureScale"), d.temperatureTyped->scale);
    } else if (d.temperatureValue) {
        s.setValue(Name("Temperature"), *d.temperatureValue);
        s.setValue(Name("TemperatureScale"), temperatureScale);
    }
    Keep(s, "UseHumidity", d.humidity);
    Keep(s, "Humidity", d.humidityValue);
    Keep(s, "UseWinds", d.winds);
    Keep(s, "Winds", d.windBand);
}

std::unique_ptr<QSettings> OpenVitalDefaults(int user)
{
    // Each user gets a group of their own: user 3 reads and writes under "VitalStats/User3".
    return OpenSettingsKey(QStringLiteral("VitalStats/User%1").arg(user));
}

TVitalDefaults ReadVitalDefaults(QSettings &s, const QString &userWeight, int measurementScale, int userWeightSystem)
{
    TVitalDefaults d;
    d.hrRest = BoolSetting(s, "UseHRResting");
    d.hrRestValue = IntSetting(s, "HRResting", 0, kHeartRateBox);
    UntickWithout(d.hrRest, d.hrRestValue);
    d.hrZone = BoolSetting(s, "UseHRInZone");
    d.hrZoneValue = IntSetting(s, "HRInZone", 0, kHeartRateBox);
    UntickWithout(d.hrZone, d.hrZoneValue);
    d.hrZoneIndex = IntSetting(s, "TargetHRZone", -1);
    d.hrMax = BoolSetting(s, "UseHRMax");
    d.hrMaxValue = IntSetting(s, "HRMax", 0, kHeartRateBox);
    UntickWithout(d.hrMax, d.hrMaxValue);
    d.hrChron = BoolSetting(s, "UseHRChron");
    d.hrChronValue = IntSetting(s, "HRChron", 0, kHeartRateBox);
    UntickWithout(d.hrChron, d.hrChronValue);
    d.weight = BoolSetting(s, "UseWeight");
    // A missing weight is written back as "0" but read here as absent, which becomes an empty
    // text, so the user's weight is offered on this read.
    const QString weight = TextSetting(s, "Weight", QStringLiteral("0")).value_or(QString());
    // A weight kept without its system is of an older version: taken as
    // typed in today's.
    int scale = measurementScale;
    // An empty or missing weight offers the user's weight; with no known system it is taken in
    // today's, so Shown leaves it unchanged.
    if (weight.isEmpty())
        d.weightTyped = TTypedWeight{userWeight, userWeightSystem < 0 ? measurementScale : userWeightSystem};
    else
        d.weightTyped = TTypedWeight{weight, ReadInt(s, Name("WeightScale"), scale) ? scale : measurementScale};
    d.weightText = d.weightTyped->Shown(measurementScale);
    d.sleep = BoolSetting(s, "UseSleep");
    // Any kept text, an empty one included, counts as remembered, so only a missing sleep or body
    // fat text clears its tick.
    d.sleepText = TextSetting(s, "Sleep", QStringLiteral("0"));
    UntickWithout(d.sleep, d.sleepText);
    d.bodyFat = BoolSetting(s, "UseBodyFat");
    d.bodyFatText = TextSetting(s, "BodyFat", QStringLiteral("0"));
    UntickWithout(d.bodyFat, d.bodyFatText);
    return d;
}

void WriteVitalDefaults(QSettings &s, const TVitalDefaults &d, int measurementScale)
{
    Keep(s, "UseHRResting", d.hrRest);
    Keep(s, "HRResting", d.hrRestValue);
    Keep(s, "UseHRInZone", d.hrZone);
    Keep(s, "HRInZone", d.hrZoneValue);
    Keep(s, "TargetHRZone", d.hrZoneIndex);
    Keep(s, "UseHRMax", d.hrMax);
    Keep(s, "HRMax", d.hrMaxValue);
    Keep(s, "UseHRChron", d.hrChron);
    Keep(s, "HRChron", d.hrChronValue);
    Keep(s, "UseWeight", d.weight);
    // As with the temperature, the typed weight wins and is kept with its own system; a bare
    // weightText is kept with today's system.
    if (d.weightTyped) {
        s.setValue(Name("Weight"), d.weightTyped->text);
        s.setValue(Name("WeightScale"), d.weightTyped->system);
    } else if (d.weightText) {
        s.setValue(Name("Weight"), *d.weightText);
        s.setValue(Name("WeightScale"), measurementScale);
    }
    Keep(s, "UseSleep", d.sleep);
    Keep(s, "Sleep", d.sleepText);
    Keep(s, "UseBodyFat", d.bodyFat);
    Keep(s, "BodyFat", d.bodyFatText);
}

namespace {
// In the order of TEditorLayout::lapWidths, one name for each of its four places.
const char *const LapWidthNames[] = {"LapID", "LapTime", "LapDistance", "LapNotes"};
}

TEditorLayout ReadEditorLayout(const QSettings &s)
{
    TEditorLayout layout;
    int value = 0;
    // An unreadable place is left absent and, unlike the remembered values, nothing is written
    // back for it.
    if (ReadInt(s, QStringLiteral("Top"), value))
        layout.top = value;
    if (ReadInt(s, QStringLiteral("Left"), value))
        layout.left = value;
    layout.lessMore = ReadInt(s, QStringLiteral("LessMoreValue"), value) ? value : LESS_VIEW;
    for (size_t c = 0; c < layout.lapWidths.size(); ++c)
        if (ReadInt(s, QString::fromLatin1(LapWidthNames[c]), value) && value >= 0)
            layout.lapWidths[c] = value;
    layout.eventClass = ReadInt(s, QStringLiteral("LastEventClass"), value) ? value : EVENT_CLASS_RUN;
    // A start time that cannot be read is ignored.
    if (s.contains(QStringLiteral("LastEventTime")))
        if (const QTime time = TimeFromGridText(s.value(QStringLiteral("LastEventTime")).toString()); time.isValid())
            layout.startTime = time;
    return layout;
}

void WriteEditorLayout(QSettings &s, const TEditorLayout &layout)
{
    if (layout.top)
        s.setValue(QStringLiteral("Top"), *layout.top);
    if (layout.left)
        s.setValue(QStringLiteral("Left"), *layout.left);
    for (size_t c = 0; c < layout.lapWidths.size(); ++c)
        if (layout.lapWidths[c])
            s.setValue(QString::fromLatin1(LapWidthNames[c]), *layout.lapWidths[c]);
    // The view and the event class are always written, because reading always fills them.
    s.setValue(QStringLiteral("LessMoreValue"), layout.lessMore);
    if (layout.startTime)
        s.setValue(QStringLiteral("LastEventTime"), layout.startTime->toString(QStringLiteral("HH:mm:ss")));
    s.setValue(QStringLiteral("LastEventClass"), layout.eventClass);
}
