#pragma once
// One description of an event's vital statistics and weather measurements:
// for each vital its column of event_vitals, its member of the record and of
// the change set, its element in the program's own event file, the range an
// import may bring in, and its labels. The store (reading, inserting,
// changing), the own event file (writing, reading), the import pipeline and
// the detail panes loop over these tables, so that a new vital is described
// here, on the event form and in the schema, and nowhere else.

#include "EventChanges.h"
#include "EventLimits.h"
#include "Records.h"

#include <QString>

#include <cstddef>
#include <stdexcept>

// How a vital is kept, and so when it counts as given.
enum class TVitalKind {
    HeartRate,    // a whole number; below 1 = none
    Zone,         // the target zone's lookup id; stored with the rate in zone
    ZoneTime,     // the time in the zone; stored with the rate in zone; "00:00:00.00" = none
    Notes,        // free text; blank = none
    Number,       // a number text; empty or "-1" = none
    WeightUnit,   // the weight's unit, a lookup id; below 1 = none
};

struct TVitalField {
    TVitalKind kind;
    // The column of event_vitals: constant text, never from input.
    const char *column;
    // The record's member: a whole number or a text.
    int TVitalStatsStructure::*whole = nullptr;
    QString TVitalStatsStructure::*text = nullptr;
    // The change set's member: a whole number, a text or a number.
    TNullableChange<int> TVitalsChanges::*wholeChange = nullptr;
    TNullableChange<QString> TVitalsChanges::*textChange = nullptr;
    TNullableChange<double> TVitalsChanges::*numberChange = nullptr;
    // Its element in the own event file; null = not written or read.
    const char *element = nullptr;
    // What an import may bring in (heart rates and numbers); beyond it the
    // value is left out and named.
    double minimum = 0;
    double maximum = 0;
    // Its key among the detail pane's metrics and that key's place; null = not shown there.
    const char *label = nullptr;
    int paneRow = -1;
    // Its name in the import log.
    const char *importName = nullptr;
};

// In the column order of event_vitals, which is also the order of the own
// event file's "VitalInfo" children.
inline constexpr TVitalField kVitalFields[] = {
    {.kind = TVitalKind::HeartRate, .column = "ev_hr_resting", .whole = &TVitalStatsStructure::ev_hr_resting,
     .wholeChange = &TVitalsChanges::hrResting, .element = "HRRest", .minimum = kEventMinHeartRate,
     .maximum = kEventMaxHeartRate, .label = "HR Resting", .paneRow = 0, .importName = "Resting heart rate"},
    {.kind = TVitalKind::HeartRate, .column = "ev_hr_chron", .whole = &TVitalStatsStructure::ev_hr_chron,
     .wholeChange = &TVitalsChanges::hrChron, .element = "HRChron", .minimum = kEventMinHeartRate,
     .maximum = kEventMaxHeartRate, .label = "HR Chron", .paneRow = 1, .importName = "Average heart rate"},
    {.kind = TVitalKind::HeartRate, .column = "ev_hr_max", .whole = &TVitalStatsStructure::ev_hr_max,
     .wholeChange = &TVitalsChanges::hrMax, .element = "HRMax", .minimum = kEventMinHeartRate,
     .maximum = kEventMaxHeartRate, .label = "HR Maximum", .paneRow = 5, .importName = "Maximum heart rate"},
    {.kind = TVitalKind::HeartRate, .column = "ev_hr_in_zone", .whole = &TVitalStatsStructure::ev_hr_in_zone,
     .wholeChange = &TVitalsChanges::hrInZone, .element = "HRZone", .minimum = kEventMinHeartRate,
     .maximum = kEventMaxHeartRate, .label = "HR In Zone", .paneRow = 2, .importName = "Heart rate in zone"},
    {.kind = TVitalKind::Zone, .column = "ev_hr_scale_id", .whole = &TVitalStatsStructure::ev_hr_scale_id,
     .wholeChange = &TVitalsChanges::hrScaleId, .element = "HRScaleID", .label = "Target Zone", .paneRow = 3,
     .importName = "Target zone"},
    {.kind = TVitalKind::ZoneTime, .column = "ev_hr_time", .text = &TVitalStatsStructure::ev_hr_time,
     .textChange = &TVitalsChanges::hrTime, .element = "HRTime", .label = "Time in Zone", .paneRow = 4,
     .importName = "Time in zone"},
    {.kind = TVitalKind::Notes, .column = "ev_hr_notes", .text = &TVitalStatsStructure::ev_hr_notes,
     .textChange = &TVitalsChanges::hrNotes, .element = "HRNotes", .importName = "Heart-rate notes"},
    {.kind = TVitalKind::Number, .column = "ev_weight", .text = &TVitalStatsStructure::ev_weight,
     .numberChange = &TVitalsChanges::weight, .element = "Weight", .maximum = kEventMaxWeight, .label = "Weight",
     .paneRow = 6, .importName = "Weight"},
    {.kind = TVitalKind::WeightUnit, .column = "ev_weight_scale_id", .whole = &TVitalStatsStructure::ev_weight_scale_id,
     .wholeChange = &TVitalsChanges::weightScaleId, .importName = "Weight unit"},
    {.kind = TVitalKind::Number, .column = "ev_sleep", .text = &TVitalStatsStructure::ev_sleep,
     .numberChange = &TVitalsChanges::sleep, .element = "Sleep", .maximum = kEventMaxSleep, .label = "Hours of Sleep",
     .paneRow = 7, .importName = "Hours of sleep"},
    {.kind = TVitalKind::Number, .column = "ev_body_fat", .text = &TVitalStatsStructure::ev_body_fat,
     .numberChange = &TVitalsChanges::bodyFat, .element = "BodyFat", .maximum = kEventMaxBodyFat,
     .label = "% Body Fat", .paneRow = 8, .importName = "Body fat"},
};
inline constexpr int kVitalFieldCount = int(std::size(kVitalFields));

// The description of a record member.
inline const TVitalField &VitalField(int TVitalStatsStructure::*member)
{
    for (const TVitalField &f : kVitalFields)
        if (f.whole == member)
            return f;
    throw std::logic_error("not a described vital");
}
inline const TVitalField &VitalField(QString TVitalStatsStructure::*member)
{
    for (const TVitalField &f : kVitalFields)
        if (f.text == member)
            return f;
    throw std::logic_error("not a described vital");
}

// The kinds of weather measurement, each with the lookup codes of its scales.
enum class TMeasurementKind { Temperature, Humidity, Precipitation, Winds };

struct TWeatherField {
    TMeasurementKind kind;
    const char *scaleCodes[3];   // unused places null
    // What an import may bring in, in the measurement's scale.
    double minimum = 0;
    double maximum = 0;
    // Its key among the detail pane's metrics; null = not shown there.
    const char *label = nullptr;
    // Its name in the import log; null = the scale's display name ("Celsius").
    const char *importName = nullptr;
};

inline constexpr TWeatherField kWeatherFields[] = {
    {TMeasurementKind::Temperature, {"SCALE_TEMP_CEL", "SCALE_TEMP_FAHR", nullptr}, kEventMinTemperature,
     kEventMaxTemperature, "Temperature", nullptr},
    {TMeasurementKind::Humidity, {"SCALE_HUMIDITY", nullptr, nullptr}, 0, kEventMaxHumidity, "Humidity", nullptr},
    {TMeasurementKind::Precipitation, {"SCALE_PRECIP_CM", "SCALE_PRECIP_IN", "SCALE_PRECIP_FT"}, 0,
     kEventMaxPrecipitation, nullptr, nullptr},
    // The wind bands' scale has no display name of its own.
    {TMeasurementKind::Winds, {"SCALE_WINDS", nullptr, nullptr}, 0, kEventMaxWindBand, "Winds", "Winds"},
};

// The kind of a measurement by its scale's lookup code; null for any other scale.
inline const TWeatherField *WeatherFieldOfScale(const QString &scaleCode)
{
    for (const TWeatherField &f : kWeatherFields)
        for (const char *code : f.scaleCodes)
            if (code && scaleCode == QLatin1String(code))
                return &f;
    return nullptr;
}
