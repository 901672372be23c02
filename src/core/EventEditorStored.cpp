// The event editor's entries of a stored event: what its record, laps,
// vitals, weather and gear put into the controls of the modify and log modes.

#include "EventEditor.h"

#include "Conversions.h"
#include "EventEditorDefaults.h"
#include "Lookups.h"
#include "Numbers.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// A stored measurement text as the whole number an up-down shows.
int WholeNumber(const QString &text)
{
    // "12.5" becomes 13 and "-3.5" becomes -4, since lround rounds halves away from zero. A value
    // that is not a number fails the comparison and throws too.
    double value = 0;
    // A value beyond what an up-down holds would come back wrapped.
    if (!TryParseNumber(text, value) || !(std::fabs(value) < std::numeric_limits<int>::max()))
        throw std::runtime_error(QStringLiteral("\"%1\" is not a valid number.").arg(text).toStdString());
    return int(std::lround(value));
}

void FillEventRow(const TEventInfoStructure &r, TEventEntry &e)
{
    e.eventClass = r.event_class;
    e.title = r.evt_title;
    e.date = r.evt_date;
    e.startTime = r.evt_start_time;
    // The stored end time is shown as the elapsed time, and the text shown starts equal to the one
    // kept.
    e.elapsed = FormatTime(r.evt_end_time);
    e.elapsedShown = e.elapsed;
    e.eventTypeId = r.evt_et_id;
    e.eventTypeClass = r.event_class;
    e.courseId = r.evt_crs_id;
    e.distance = r.evt_distance;
    e.distanceUnit = GetDistanceValue(r.evt_scale_id);
    e.notes = r.evt_notes;
}

// Throws at a measurement that is not a number: it is listed with its box
// checked (its unit chosen) and its value unread, and nothing after it is.
void FillWeather(const TEventInfoStructure &r, TStoredEntry &s)
{
    TEventEntry &e = s.entry;
    // Weather is ticked when a condition is stored (an id above 0) or any measurement is stored.
    e.weather = r.evt_wx_id > 0 || !r.weather.empty();
    if (!e.weather)
        return;
    e.conditionId = r.evt_wx_id;
    // Each measurement is told apart by its scale's lookup code; one with any other code is passed
    // over and not listed in measured.
    for (const TWeatherInfoStructure &m : r.weather) {
        const QString code = GetSystemLookupTableValue(m.scale_id);
        if (code == QLatin1String("SCALE_TEMP_CEL") || code == QLatin1String("SCALE_TEMP_FAHR")) {
            e.temperature = true;
            s.measured.push_back(TWeatherKind::Temperature);
            e.temperatureValue = WholeNumber(m.text);
            // The stored scale is kept with the number, so the defaults can show it in another
            // scale while keeping it as it was typed.
            s.temperature = TTypedTemperature{e.temperatureValue,
                                              code == QLatin1String("SCALE_TEMP_CEL") ? TEMP_CELSIUS : TEMP_FAHRENHEIT};
        } else if (code == QLatin1String("SCALE_HUMIDITY")) {
            e.humidity = true;
            s.measured.push_back(TWeatherKind::Humidity);
            e.humidityValue = WholeNumber(m.text);
        } else if (code == QLatin1String("SCALE_WINDS")) {
            e.winds = true;
            s.measured.push_back(TWeatherKind::Winds);
            e.windBand = WholeNumber(m.text);
        } else if (code == QLatin1String("SCALE_PRECIP_CM") || code == QLatin1String("SCALE_PRECIP_IN")
                   || code == QLatin1String("SCALE_PRECIP_FT")) {
            // The unit's place comes from the code's ending: _CM is 0, _IN is 1, and the only
            // other code that reaches here, _FT, is 2.
            s.precipitationUnitIndex =
                code.endsWith(QLatin1String("_CM")) ? 0 : (code.endsWith(QLatin1String("_IN")) ? 1 : 2);
            e.precipitationUnit = LookupDisplayName(code);
            s.measured.push_back(TWeatherKind::Precipitation);
            e.precipitationValue = WholeNumber(m.text);
        }
    }
}

// A stored weight, sleep or body fat: "-1" is none, an empty text is
// shown but not checked.
void FillVitalText(const QString &value, bool &checked, QString &text)
{
    // "-1" gives an unticked, empty box; "" gives an unticked, empty box; "72.5" gives a ticked
    // box showing "72.5".
    checked = !value.isEmpty() && value != QLatin1String("-1");
    text = value == QLatin1String("-1") ? QString() : value;
}

void FillVitals(const TVitalStatsStructure &v, int measurementScale, TStoredEntry &s)
{
    TEventEntry &e = s.entry;
    // A heart rate of 0 or below leaves its box unticked, showing 0.
    e.hrRest = v.ev_hr_resting > 0;
    e.hrRestValue = e.hrRest ? v.ev_hr_resting : 0;
    e.hrChron = v.ev_hr_chron > 0;
    e.hrChronValue = e.hrChron ? v.ev_hr_chron : 0;
    e.hrZone = v.ev_hr_in_zone > 0;
    // The zone name and the time in zone are filled only when a rate in zone is stored.
    if (e.hrZone) {
        e.hrZoneValue = v.ev_hr_in_zone;
        e.hrZoneName = GetHRZoneValue(v.ev_hr_scale_id);
        e.hrTime = FormatTime(v.ev_hr_time);
    }
    e.hrMax = v.ev_hr_max > 0;
    e.hrMaxValue = e.hrMax ? v.ev_hr_max : 0;
    FillVitalText(v.ev_weight, e.weight, e.weightText);
    if (e.weight) {
        // The weight is kept as stored, with the system of its unit, and the box is given it shown
        // in today's system.
        s.weight = TTypedWeight{e.weightText, TEventEditor::MeasurementOfWeightScale(v.ev_weight_scale_id)};
        e.weightText = s.weight.Shown(measurementScale);
    }
    FillVitalText(v.ev_sleep, e.sleep, e.sleepText);
    FillVitalText(v.ev_body_fat, e.bodyFat, e.bodyFatText);
    e.hrNotes = v.ev_hr_notes;
    // The vitals count as used when any of their boxes is ticked or heart-rate notes are stored.
    s.vitalsUsed = e.hrRest || e.hrChron || e.hrZone || e.hrMax || e.weight || e.sleep || e.bodyFat
        || !e.hrNotes.isEmpty();
}

TLapEntry LapRow(const TEventLapStructure &lap, int place)
{
    // In TLapEntry's order: the lap id, its stored time, its distance with the unit's name, its
    // type's name, its notes, its formatted time and its place.
    return {QString::number(lap.el_lap_id),
            lap.el_time,
            lap.el_distance + QLatin1Char(' ') + GetDistanceValue(lap.el_scale_id),
            GetEventTypeNameValue(lap.el_et_id),
            lap.el_notes,
            FormatTime(lap.el_time),
            place};
}

} // namespace

TStoredEntry TEventEditor::StoredEntry(int measurementScale) const
{
    // Throws when no stored event is held.
    if (!m_hasStored)
        throw std::runtime_error("The stored event is not available.");
    TStoredEntry s;
    FillEventRow(EventNode, s.entry);
    try {
        FillWeather(EventNode, s);
    } catch (const std::exception &e) {
        s.failure = QString::fromUtf8(e.what());
        return s;
    }
    FillVitals(EventNode.vitals, measurementScale, s);
    for (size_t i = 0; i < EventNode.laps.size(); ++i)
        s.entry.laps.push_back(LapRow(EventNode.laps[i], int(i)));
    s.entry.checkedGear = EventNode.gear;
    return s;
}
