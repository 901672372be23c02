// The event editor's rules: modes, required entries, refused entries, the
// records built from the entries, the change set of a modify, and saving.

#include "EventEditor.h"

#include "Conversions.h"
#include "DataModule.h"
#include "ErrorLog.h"
#include "EventEditorDefaults.h"
#include "EventLimits.h"
#include "Lookups.h"
#include "Numbers.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr const char *UNIT = "NewEvent";

// Whether an elapsed time keeps two-digit hours once its seconds and minutes
// are carried into range ("99:99:99.99" would become "100:40:39.99").
bool TimeFitsOnceCarried(const QString &time)
{
    try {
        return CorrectTimeValue(time).indexOf(QLatin1Char(':')) == 2;
    } catch (const TConversionError &) {
        return false;   // not a time: the label turns bold, nothing to report
    }
}

// A value or NULL as a change of a nullable column.
template <typename T> TNullableChange<T> ValueOrNull(bool given, const T &value)
{
    return given ? std::optional<T>(value) : std::optional<T>();
}

std::optional<int> IdOrNull(int id) { return id > 0 ? std::optional<int>(id) : std::nullopt; }

std::optional<QString> TextOrNull(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

int LookupId(const char *code) { return GetSystemLookupTableID(QString::fromLatin1(code)); }

QString NotANumber(const char *what, const QString &text)
{
    return QStringLiteral("The %1 \"%2\" is not a valid number.").arg(QString::fromLatin1(what), text);
}

double TypedNumber(const QString &text, const char *what)
{
    double value = 0;
    if (!TryParseNumber(text, value))
        throw std::runtime_error(NotANumber(what, text).toStdString());
    return value;
}

int TemperatureScaleId(const TEditorContext &context)
{
    return LookupId(context.temperatureScale == TEMP_CELSIUS ? "SCALE_TEMP_CEL" : "SCALE_TEMP_FAHR");
}

bool IsMultisport(const TEventEntry &e) { return e.eventClass == EVENT_CLASS_MULTISPORT; }

std::vector<int> GearIds(const TEventEntry &e)
{
    std::vector<int> ids;
    for (const TGearInfoStructure &gear : e.checkedGear)
        ids.push_back(gear.gear_id);
    return ids;
}

// The parts of an event that every record built from the entries shares.
TEventInfoStructure CommonRecord(const TEventEntry &e, const TEditorContext &context, int status)
{
    TEventInfoStructure r;
    r.node_type = status;
    r.evt_type = status;
    r.evt_user_id = context.user;
    r.evt_et_id = e.eventTypeId;
    r.event_class = e.eventTypeClass;
    r.evt_distance = e.distance;
    r.evt_scale_id = GetDistanceTableID(e.distanceUnit);
    r.evt_date = e.date;
    r.evt_start_time = e.startTime;
    r.evt_notes = e.notes;
    r.evt_wx_id = -1;
    return r;
}

// A lap row as a record takes it (calories and the event's identifier
// aside); eventTypeId is the type of a single-sport event's laps.
TEventLapStructure LapRecord(const TEventEntry &e, const TLapEntry &row, int eventTypeId)
{
    TEventLapStructure lap;
    lap.el_lap_id = row.lap.toInt();
    lap.el_time = row.time;
    lap.display_time = FormatTime(row.time);
    lap.el_distance = GetDistance(row.distance);
    lap.el_scale_id = GetScaleIDFromLapDistance(row.distance);
    // The laps of a single-sport event carry the event's own type.
    lap.el_et_id = IsMultisport(e) ? GetEventTypeID(row.type) : eventTypeId;
    lap.el_notes = row.notes;
    return lap;
}

// The heart rates, notes, weight, sleep and body fat; an unchecked entry
// reads as none (-1). A weight is stored with the unit it was entered in.
// The heart-rate zone is left to the caller.
void ReadVitals(const TEventEntry &e, const TEditorContext &context, TVitalStatsStructure &v)
{
    v.ev_hr_resting = e.hrRest ? e.hrRestValue : -1;
    v.ev_hr_chron = e.hrChron ? e.hrChronValue : -1;
    v.ev_hr_max = e.hrMax ? e.hrMaxValue : -1;
    v.ev_hr_notes = e.hrNotes;
    v.ev_weight = e.weight ? e.weightText : QStringLiteral("-1");
    v.ev_weight_scale_id = e.weight ? TEventEditor::WeightScaleId(context.measurementScale) : 0;
    v.ev_sleep = e.sleep ? e.sleepText : QStringLiteral("-1");
    v.ev_body_fat = e.bodyFat ? e.bodyFatText : QStringLiteral("-1");
}

// The condition and the checked measurements when the weather is used.
// skipUnchosenWinds: no wind measurement without a chosen band.
void ReadWeather(const TEventEntry &e, const TEditorContext &context, TEventInfoStructure &r, bool skipUnchosenWinds)
{
    if (!e.weather)
        return;
    r.evt_wx_id = e.conditionId;
    if (e.precipitation)
        r.weather.push_back({0, QString::number(e.precipitationValue), GetPrecipitationTableID(e.precipitationUnit)});
    if (e.temperature)
        r.weather.push_back({0, QString::number(e.temperatureValue), TemperatureScaleId(context)});
    if (e.humidity)
        r.weather.push_back({0, QString::number(e.humidityValue), LookupId("SCALE_HUMIDITY")});
    if (e.winds && !(skipUnchosenWinds && e.windBand < 0))
        r.weather.push_back({0, QString::number(e.windBand), LookupId("SCALE_WINDS")});
}

} // namespace

// ================================================================ modes

TEventEditor::TEventEditor(int mode, const TEventInfoStructure *stored)
    : m_rules(RulesOf(mode))
{
    if (stored && m_rules.stored) {
        EventNode = *stored;
        m_hasStored = true;
        EventID = EventNode.evt_id;
        if (m_rules.storedDetails)
            Calories = EventNode.evt_calories;
    }
}

TEditorMode TEventEditor::RulesOf(int mode)
{
    TEditorMode m;
    m.mode = mode;
    switch (mode) {
    case FORM_MODE_NEW_EVENT:
        m.caption = QStringLiteral("Add New Event");
        m.logged = true;
        m.saveNewShown = m.viewButtonsShown = m.courseGivesDistance = m.nextEventClearsDetails = true;
        m.okSave = m.saveNewSave = TSaveRoutine::NewEvent;
        break;
    case FORM_MODE_MODIFY_EVENT:
        m.caption = QStringLiteral("Modify Event");
        m.logged = m.stored = m.storedDetails = true;
        m.okEnabledAtStart = m.viewButtonsShown = true;
        // The stored event's own distance stays whatever course is chosen.
        m.okSave = TSaveRoutine::EventChanges;
        break;
    case FORM_MODE_NEW_PLANNED_EVENT:
        m.caption = QStringLiteral("Add Planned Event");
        m.planned = true;
        m.saveNewShown = m.courseGivesDistance = true;
        m.okSave = m.saveNewSave = TSaveRoutine::NewPlannedEvent;
        break;
    case FORM_MODE_MODIFY_PLANNED_EVENT:
        m.caption = QStringLiteral("Modify Planned Event");
        m.planned = m.stored = true;
        m.courseGivesDistance = true;
        m.okSave = TSaveRoutine::PlannedEventChanges;
        break;
    case FORM_MODE_LOG_PLANNED_EVENT:
        m.caption = QStringLiteral("Log Planned Event");
        m.logged = m.stored = m.logging = true;
        m.viewButtonsShown = m.courseGivesDistance = true;
        m.okSave = TSaveRoutine::EventChanges;
        break;
    default:
        break;
    }
    return m;
}

void TEventEditor::LoadStoredDetails(TdbModule &store)
{
    if (!m_hasStored)
        return;
    if (const std::optional<QString> title = store.StoredEventTitle(EventNode.evt_id))
        EventNode.evt_title = *title;
    if (EventNode.lap_count < 0)
        store.GetEventDetails(EventNode);
}

int TEventEditor::WeightScaleId(int measurementScale)
{
    return LookupId(measurementScale == MEASURE_METRIC ? "SCALE_TYPE_MET" : "SCALE_TYPE_IMP");
}

int TEventEditor::MeasurementOfWeightScale(int scaleId)
{
    if (scaleId > 0 && scaleId == WeightScaleId(MEASURE_IMPERIAL))
        return MEASURE_IMPERIAL;
    if (scaleId > 0 && scaleId == WeightScaleId(MEASURE_METRIC))
        return MEASURE_METRIC;
    return -1;
}

QString TEventEditor::WeightShown(const QString &weight, int weightScaleId, int measurementScale)
{
    return WeightInMeasurement(weight, MeasurementOfWeightScale(weightScaleId), measurementScale);
}

// ================================================================ validation

TEntryCheck TEventEditor::CheckEntries(const TEventEntry &e) const
{
    TEntryCheck c;
    const bool other = e.eventClass == EVENT_CLASS_OTHER;
    c.typeMissing = e.eventTypeId < 0;
    c.missing += c.typeMissing;
    c.courseMissing = e.courseId < 0 && !other;
    c.missing += c.courseMissing;
    if (e.distanceUnit.isEmpty() && !other)
        ++c.missing;

    // An empty distance or one that is not a number is a missing entry in
    // every mode, never an error. So is a distance above the largest, and a
    // time that does not fit two-digit hours once its parts are carried.
    double distance = 0;
    const bool distanceIsNumber = TryParseNumber(e.distance, distance) && distance <= kEventMaxDistance;
    const bool timeFits = TimeFitsOnceCarried(e.elapsed);
    const bool validTime = IsValidTime(e.elapsedShown) && timeFits;

    if (m_rules.logged) {
        c.timeMissing = (!other && !validTime) || !timeFits;
        c.missing += c.timeMissing;
        c.distanceMissing = !distanceIsNumber || (!other && distance == 0);
        c.missing += c.distanceMissing;
        if (LapsMissing(e.eventClass, e.laps.size()))
            ++c.missing;
    } else {
        // A planned event needs a time or a distance.
        const bool neither = !validTime && !(distanceIsNumber && distance > 0);
        c.timeMissing = neither || !timeFits;
        c.distanceMissing = neither || !distanceIsNumber;
        c.missing += (neither || !distanceIsNumber || !timeFits);
    }
    return c;
}

bool TEventEditor::IsValidTime(const QString &text)
{
    try {
        for (const QChar c : text) {
            if (c == QLatin1Char(':') || c == QLatin1Char('_') || c == QLatin1Char('.') || c == QLatin1Char(' '))
                continue;
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                throw std::runtime_error(QStringLiteral("'%1' is not a valid integer value").arg(c).toStdString());
            if (c > QLatin1Char('0'))
                return true;
        }
    } catch (const std::exception &e) {
        ReportException(UNIT, "IsValidTime", e);
    }
    return false;
}

QString TEventEditor::VitalNumbersMessage(const TEventEntry &e)
{
    const struct {
        bool checked;
        const QString &text;
        const char *what;
    } numbers[] = {{e.weight, e.weightText, "weight"},
                   {e.sleep, e.sleepText, "hours of sleep"},
                   {e.bodyFat, e.bodyFatText, "body fat"}};
    for (const auto &n : numbers)
        if (n.checked && !IsValidNumber(n.text))
            return NotANumber(n.what, n.text);
    return QString();
}

// ================================================================ lists

namespace {
TEventTypeList SortedByName(TEventTypeList types)
{
    std::stable_sort(types.begin(), types.end(), [](const auto &a, const auto &b) {
        return a->et_name.compare(b->et_name, Qt::CaseInsensitive) < 0;
    });
    return types;
}
} // namespace

TEventTypeList TEventEditor::EventTypesOffered(int eventClass, const TEventTypeList &types)
{
    TEventTypeList offered;
    for (const auto &type : types)
        if (type && !type->et_deleted && (eventClass == EVENT_CLASS_NONE || type->et_class == eventClass)
            && type->et_name != gblTransitionName)
            offered.push_back(type);
    return SortedByName(std::move(offered));
}

TEventTypeList TEventEditor::LapTypesOffered(int eventClass, const TEventTypeList &types)
{
    // A single-sport event's laps are of its sport; a multisport event's
    // legs are of any type but multisport (a transition included).
    const bool singleSport = eventClass == EVENT_CLASS_RUN || eventClass == EVENT_CLASS_BIKE
        || eventClass == EVENT_CLASS_SWIM;
    TEventTypeList offered;
    for (const auto &type : types)
        if (type && !type->et_deleted
            && (singleSport ? type->et_class == eventClass : type->et_class != EVENT_CLASS_MULTISPORT))
            offered.push_back(std::make_shared<TEventTypeStructure>(*type));
    return SortedByName(std::move(offered));
}

TCourseOffer TEventEditor::CourseOffer(const TCourseInfoStructure &course)
{
    double length = 0;
    if (!TryParseNumber(course.crs_length, length))
        throw std::runtime_error(
            QStringLiteral("\"%1\" is not a valid floating point value").arg(course.crs_length).toStdString());
    TCourseOffer offer;
    if (length > 0)
        offer.distance = course.crs_length;
    const QString code = GetSystemLookupTableValue(course.crs_length_type);
    if (code == QLatin1String("SCALE_DISTANCE_YD") || code == QLatin1String("SCALE_DISTANCE_MTR")
        || code == QLatin1String("SCALE_DISTANCE_KM") || code == QLatin1String("SCALE_DISTANCE_MI"))
        offer.unitName = LookupDisplayName(code);
    return offer;
}

QStringList TEventEditor::WindBandNames(int measurementScale)
{
    if (measurementScale == MEASURE_METRIC)
        return {QStringLiteral("Calm (0-5 kph)"), QStringLiteral("Light (5-16 kph)"),
                QStringLiteral("Moderate (16-32 kph)"), QStringLiteral("Strong (32-48 kph)"),
                QStringLiteral("Near Gale (48-64 kph)"), QStringLiteral("Gale (64-80 kph)"),
                QStringLiteral("Strong Gale (80+ kph)")};
    return {QStringLiteral("Calm (0-3 mph)"), QStringLiteral("Light (3-10 mph)"),
            QStringLiteral("Moderate (10-20 mph)"), QStringLiteral("Strong (20-30 mph)"),
            QStringLiteral("Near Gale (30-40 mph)"), QStringLiteral("Gale (40-50 mph)"),
            QStringLiteral("Strong Gale (50+ mph)")};
}

TTypedWeight TEventEditor::UserWeight(TdbModule *store, int user, const QString &weight, int measurementScale)
{
    if (store)
        if (const auto row = store->Reference().GetUser(user))
            return TTypedWeight{weight, row->ui_scale_id};
    return TTypedWeight{weight, measurementScale};
}

std::vector<int> TEventEditor::PageOrder(const QString &order, QString &failure)
{
    std::vector<int> pages;
    for (int place = 0; place < 3 && place < order.size(); ++place) {
        const QChar c = order.at(place);
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            failure = QStringLiteral("'%1' is not a valid integer value").arg(order.mid(place, 1));
            break;
        }
        const int page = c.digitValue();
        pages.push_back(page >= 1 && page <= 3 ? page : 0);
    }
    return pages;
}

bool TEventEditor::LapsTakeEventType(bool classChosen, int eventClass)
{
    return !classChosen || eventClass != EVENT_CLASS_MULTISPORT;
}

QString TEventEditor::WeightCaption(int measurementScale)
{
    return measurementScale == MEASURE_IMPERIAL ? QStringLiteral("Weight (lbs)") : QStringLiteral("Weight (kgs)");
}

std::vector<std::shared_ptr<TGearInfoStructure>>
TEventEditor::GearOffered(std::vector<std::shared_ptr<TGearInfoStructure>> gear)
{
    std::erase_if(gear, [](const auto &item) { return !item || !item->gear_active || item->gear_deleted; });
    std::stable_sort(gear.begin(), gear.end(), [](const auto &a, const auto &b) {
        return a->gear_name.compare(b->gear_name, Qt::CaseInsensitive) < 0;
    });
    return gear;
}

// ================================================================ records

TEventInfoStructure TEventEditor::NewEventRecord(const TEventEntry &e, const TEditorContext &context) const
{
    TEventInfoStructure r = CommonRecord(e, context, EVENT_LOGGED);
    r.evt_title = e.title;
    r.evt_crs_id = e.eventClass == EVENT_CLASS_OTHER ? -1 : e.courseId;
    r.evt_end_time = CorrectTimeValue(e.elapsed);

    r.lap_count = int(e.laps.size());
    for (const TLapEntry &row : e.laps) {
        TEventLapStructure lap = LapRecord(e, row, r.evt_et_id);
        const int lapClass = GetEventTypeClass(lap.el_et_id);
        lap.el_calories = lapClass == EVENT_CLASS_OTHER
            ? 0
            : GetCalorieCount(lap.el_distance, lap.el_scale_id, lap.display_time, lapClass, context.userWeight);
        r.laps.push_back(lap);
    }

    float calories = 0;
    if (e.eventClass == EVENT_CLASS_RUN || e.eventClass == EVENT_CLASS_BIKE || e.eventClass == EVENT_CLASS_SWIM)
        calories = GetCalorieCount(r.evt_distance, r.evt_scale_id, r.evt_end_time, e.eventTypeClass,
                                   context.userWeight);
    else if (IsMultisport(e))
        for (const TEventLapStructure &lap : r.laps)
            calories = std::trunc(calories + lap.el_calories);
    r.evt_calories = calories;

    TVitalStatsStructure &v = r.vitals;
    ReadVitals(e, context, v);
    v.ev_hr_in_zone = e.hrZone ? e.hrZoneValue : -1;
    v.ev_hr_scale_id = e.hrZoneName.isEmpty() ? -1 : GetHRTableID(e.hrZoneName);
    v.ev_hr_time = e.hrTime;

    r.gear = e.checkedGear;
    // No wind measurement is stored without a chosen band.
    ReadWeather(e, context, r, true);
    return r;
}

TEventInfoStructure TEventEditor::PlannedEventRecord(const TEventEntry &e, const TEditorContext &context) const
{
    TEventInfoStructure r = CommonRecord(e, context, EVENT_PLANNED);
    r.evt_title = e.title.trimmed();
    r.evt_crs_id = e.courseId;
    // Carried into range as in every other mode ("00:75:00.00" is 01:15).
    r.evt_end_time = CorrectTimeValue(e.elapsed);
    r.evt_calories = 0;
    return r;
}

TEventInfoStructure TEventEditor::ResultRecord(const TEventEntry &e, const TEditorContext &context, int eventId,
                                               float calories) const
{
    TEventInfoStructure r = CommonRecord(e, context, m_rules.planned ? EVENT_PLANNED : EVENT_LOGGED);
    r.evt_id = eventId;
    r.evt_title = e.title.trimmed();
    r.evt_crs_id = e.eventClass == EVENT_CLASS_OTHER ? -1 : e.courseId;
    r.evt_end_time = CorrectTimeValue(e.elapsed);
    r.evt_calories = calories;
    r.lap_count = 0;

    TVitalStatsStructure &v = r.vitals;
    if (m_rules.planned) {
        // A planned event is stored without vitals, laps, gear and weather;
        // its record claims none either.
        v.ev_hr_resting = v.ev_hr_chron = v.ev_hr_in_zone = v.ev_hr_max = v.ev_hr_scale_id = -1;
        v.ev_hr_time = kZeroTime;
        v.ev_weight = v.ev_sleep = v.ev_body_fat = QStringLiteral("-1");
        return r;
    }

    ReadVitals(e, context, v);
    v.ev_hr_in_zone = e.hrZone ? e.hrZoneValue : -1;
    v.ev_hr_scale_id = e.hrZone ? GetHRTableID(e.hrZoneName) : -1;
    v.ev_hr_time = e.hrZone ? e.hrTime : kZeroTime;

    r.lap_count = int(e.laps.size());
    for (const TLapEntry &row : e.laps) {
        TEventLapStructure lap = LapRecord(e, row, r.evt_et_id);
        lap.el_evt_id = r.evt_id;
        lap.el_calories = LapCaloriesToStore(e, row, context);
        r.laps.push_back(lap);
    }
    // The record owns its gear: the list's items go with the dialog.
    for (const TGearInfoStructure &gear : e.checkedGear) {
        TGearInfoStructure copy = gear;
        copy.gear_type = gear.gear_type ? std::make_shared<TGearTypeStructure>(*gear.gear_type) : nullptr;
        r.gear.push_back(copy);
    }
    ReadWeather(e, context, r, false);
    return r;
}

float TEventEditor::LapCalories(const TEventEntry &e, const TLapEntry &row, const TEditorContext &context)
{
    const QString distance = GetDistance(row.distance);
    const int scaleId = GetScaleIDFromLapDistance(row.distance);
    // A lap counts by the type it is stored with: a multisport leg by its
    // own, a single-sport event's lap by the event's, whatever its row names
    // (one typed in while the hidden lap-type list has no choice names none).
    const int kind = GetEventTypeClass(IsMultisport(e) ? GetEventTypeID(row.type) : e.eventTypeId);
    if (kind == EVENT_CLASS_OTHER)
        return row.type == gblTransitionName
            ? GetCalorieCount(distance, scaleId, row.fullTime, EVENT_CLASS_RUN, context.userWeight)
            : 0;
    return GetCalorieCount(distance, scaleId, row.fullTime, kind, context.userWeight);
}

namespace {
// Whether a lap row still holds the time, the distance and, for a multisport
// leg, the type of the stored lap it shows; its number and notes may differ.
bool SameLapMeasure(const TEventEntry &e, const TLapEntry &row, const TEventLapStructure &stored)
{
    // In the stored unit, "3" typed over a stored "3.0" is the same distance.
    const int scaleId = GetScaleIDFromLapDistance(row.distance);
    return FormatTime(row.time.trimmed()) == FormatTime(stored.el_time.trimmed()) && scaleId == stored.el_scale_id
        && IsSameRealDistance(GetDistance(row.distance), scaleId, stored.el_distance, stored.el_scale_id)
        && (!IsMultisport(e) || GetEventTypeID(row.type) == stored.el_et_id);
}

// The stored lap a row shows; none for a lap entered in the editor.
const TEventLapStructure *StoredLapOf(const TLapEntry &row, const std::vector<TEventLapStructure> &stored)
{
    return row.storedLap >= 0 && size_t(row.storedLap) < stored.size() ? &stored[size_t(row.storedLap)] : nullptr;
}

// The laps' calories added up, the total kept whole after each lap.
template <typename Count> float LapTotal(const std::vector<TLapEntry> &rows, Count lapCalories)
{
    float total = 0;
    for (const TLapEntry &row : rows)
        total = std::trunc(total + lapCalories(row));
    return total;
}

// Whether the laps' calories are no longer the stored laps': a lap was
// added or deleted, or one of them is stored with other calories.
template <typename Count>
bool LapCaloriesMoved(const std::vector<TLapEntry> &rows, const std::vector<TEventLapStructure> &stored,
                      Count lapCalories)
{
    std::vector<bool> shown(stored.size(), false);
    for (const TLapEntry &row : rows) {
        const TEventLapStructure *lap = StoredLapOf(row, stored);
        if (!lap || shown[size_t(row.storedLap)] || lapCalories(row) != lap->el_calories)
            return true;
        shown[size_t(row.storedLap)] = true;
    }
    return std::find(shown.begin(), shown.end(), false) != shown.end();
}
} // namespace

float TEventEditor::LapCaloriesToStore(const TEventEntry &e, const TLapEntry &row, const TEditorContext &context) const
{
    const TEventLapStructure *stored = m_hasStored ? StoredLapOf(row, EventNode.laps) : nullptr;
    return stored && SameLapMeasure(e, row, *stored) ? stored->el_calories : LapCalories(e, row, context);
}

float TEventEditor::EventCalories(const TEventEntry &e, const TEditorContext &context)
{
    if (e.eventClass == EVENT_CLASS_MULTISPORT || e.eventClass == EVENT_CLASS_OTHER)
        return LapTotal(e.laps, [&](const TLapEntry &row) { return LapCalories(e, row, context); });
    return GetCalorieCount(e.distance, GetDistanceTableID(e.distanceUnit), e.elapsed, e.eventTypeClass,
                           context.userWeight);
}

// ================================================================ the change set

namespace {

// The event row's columns; true when a value the calories depend on changed.
bool AddEventRowChanges(const TEventEntry &was, const TEventEntry &now, TEventChanges &c)
{
    bool recalculate = false;
    if (now.date != was.date)
        c.date = now.date;
    if (now.title != was.title)
        c.title = TextOrNull(now.title.trimmed());
    if (now.startTime != was.startTime)
        c.startTime = now.startTime;
    if (now.eventTypeId != was.eventTypeId) {
        if (now.eventTypeId < 0)
            throw std::runtime_error("No event type is selected.");
        c.eventTypeId = now.eventTypeId;
        recalculate = true;
    }
    // A course list that lost its selection (an event of class Other after a
    // new course was added) stores no course, as a new event of that class.
    if (now.courseId != was.courseId)
        c.courseId = IdOrNull(now.courseId);
    if (now.distance != was.distance) {
        c.distance = now.distance;
        recalculate = true;
    }
    if (now.distanceUnit != was.distanceUnit) {
        c.scaleId = GetDistanceTableID(now.distanceUnit);
        recalculate = true;
    }
    if (now.elapsed != was.elapsed) {
        const QString elapsed = CorrectTimeValue(now.elapsed);
        if (elapsed.isEmpty())
            throw std::runtime_error(QStringLiteral("The time \"%1\" is not valid.").arg(now.elapsedShown).toStdString());
        c.elapsed = elapsed;
        recalculate = true;
    }
    return recalculate;
}

// rewriteAll: logging a planned event stores every value shown.
void AddWeatherChanges(const TEventEntry &was, const TEventEntry &now, const TEditorContext &context, bool rewriteAll,
                       TEventChanges &c)
{
    const bool weatherToggled = now.weather != was.weather;
    if (!now.weather) {
        // Unchecking the weather takes the event's condition and measurements.
        if (weatherToggled || rewriteAll) {
            c.removeAllWeather = true;
            c.conditionId = std::optional<int>();
        }
        return;
    }
    if (rewriteAll)
        c.removeAllWeather = true;
    if (rewriteAll || weatherToggled || now.conditionId != was.conditionId)
        c.conditionId = now.conditionId >= 0 ? std::optional<int>(now.conditionId) : std::nullopt;
    // Each quantity is rewritten whole: its rows of every scale go first, so
    // a change of unit never leaves a second, mislabelled row.
    auto quantity = [&](bool changed, bool checked, std::vector<int> scales, std::optional<double> value,
                        int scaleId) {
        if (!rewriteAll && !weatherToggled && !changed)
            return;
        TMeasurementChange m;
        m.removeScaleIds = std::move(scales);
        if (checked && value)
            m.value = value;
        m.scaleId = scaleId;
        c.weather.push_back(std::move(m));
    };
    quantity(now.precipitation != was.precipitation || now.precipitationValue != was.precipitationValue
                 || now.precipitationUnit != was.precipitationUnit,
             now.precipitation, {LookupId("SCALE_PRECIP_CM"), LookupId("SCALE_PRECIP_IN"), LookupId("SCALE_PRECIP_FT")},
             double(now.precipitationValue), GetPrecipitationTableID(now.precipitationUnit));
    quantity(now.temperature != was.temperature || now.temperatureValue != was.temperatureValue, now.temperature,
             {LookupId("SCALE_TEMP_CEL"), LookupId("SCALE_TEMP_FAHR")}, double(now.temperatureValue),
             TemperatureScaleId(context));
    quantity(now.humidity != was.humidity || now.humidityValue != was.humidityValue, now.humidity,
             {LookupId("SCALE_HUMIDITY")}, double(now.humidityValue), LookupId("SCALE_HUMIDITY"));
    // No wind measurement without a chosen band, as for new events.
    quantity(now.winds != was.winds || now.windBand != was.windBand, now.winds, {LookupId("SCALE_WINDS")},
             now.windBand >= 0 ? std::optional<double>(now.windBand) : std::nullopt, LookupId("SCALE_WINDS"));
}

void AddVitalsChanges(const TEventEntry &was, const TEventEntry &now, const TEditorContext &context, bool rewriteAll,
                      TEventChanges &c)
{
    TVitalsChanges &v = c.vitals;
    auto rate = [&](TNullableChange<int> &column, bool TEventEntry::*box, int TEventEntry::*value) {
        if (rewriteAll || now.*box != was.*box || now.*value != was.*value)
            column = ValueOrNull(now.*box, now.*value);
    };
    auto number = [&](TNullableChange<double> &column, bool TEventEntry::*box, QString TEventEntry::*text,
                      const char *what) {
        if (rewriteAll || now.*box != was.*box || now.*text != was.*text)
            column = now.*box ? std::optional<double>(TypedNumber(now.*text, what)) : std::nullopt;
    };
    rate(v.hrResting, &TEventEntry::hrRest, &TEventEntry::hrRestValue);
    rate(v.hrChron, &TEventEntry::hrChron, &TEventEntry::hrChronValue);
    rate(v.hrMax, &TEventEntry::hrMax, &TEventEntry::hrMaxValue);
    if (rewriteAll || now.hrZone != was.hrZone || now.hrZoneValue != was.hrZoneValue
        || now.hrZoneName != was.hrZoneName || now.hrTime != was.hrTime) {
        v.hrInZone = ValueOrNull(now.hrZone, now.hrZoneValue);
        v.hrScaleId = now.hrZone ? IdOrNull(GetHRTableID(now.hrZoneName)) : std::nullopt;
        v.hrTime = ValueOrNull(now.hrZone, now.hrTime.trimmed());
    }
    if (rewriteAll || now.weight != was.weight || now.weightText != was.weightText) {
        v.weight = now.weight ? std::optional<double>(TypedNumber(now.weightText, "weight")) : std::nullopt;
        v.weightScaleId = ValueOrNull(now.weight, TEventEditor::WeightScaleId(context.measurementScale));
    }
    number(v.sleep, &TEventEntry::sleep, &TEventEntry::sleepText, "hours of sleep");
    number(v.bodyFat, &TEventEntry::bodyFat, &TEventEntry::bodyFatText, "body fat");
    if (rewriteAll || now.hrNotes != was.hrNotes)
        v.hrNotes = TextOrNull(now.hrNotes.trimmed());
}

} // namespace

namespace {
// The gear a modify links: links to gear that the list does not show
// (retired or deleted gear) stay; the list's own items follow their marks.
std::vector<int> GearLinks(const TEventEntry &now, const std::vector<TGearInfoStructure> &stored)
{
    std::vector<int> ids = GearIds(now);
    for (const TGearInfoStructure &gear : stored)
        if (std::find(now.listedGearIds.begin(), now.listedGearIds.end(), gear.gear_id) == now.listedGearIds.end())
            ids.push_back(gear.gear_id);
    return ids;
}

// The laps a modify stores whole, for the event, with their calories and
// trimmed notes. Throws at a lap number that is no whole number.
template <typename Count>
std::vector<TEventLapStructure> ChangedLaps(const TEventEntry &now, int eventId, Count lapCalories)
{
    std::vector<TEventLapStructure> laps;
    for (const TLapEntry &row : now.laps) {
        bool isNumber = false;
        row.lap.trimmed().toInt(&isNumber);
        if (!isNumber)
            throw std::runtime_error(
                QStringLiteral("The lap number \"%1\" is not a valid integer.").arg(row.lap).toStdString());
        TEventLapStructure lap = LapRecord(now, row, now.eventTypeId);
        lap.el_evt_id = eventId;
        lap.el_calories = lapCalories(row);
        lap.el_notes = lap.el_notes.trimmed();
        laps.push_back(std::move(lap));
    }
    return laps;
}
} // namespace

TEventChanges TEventEditor::BuildChanges(const TEventEntry &was, const TEventEntry &now,
                                         const TEditorContext &context) const
{
    TEventChanges c;
    bool recalculate = AddEventRowChanges(was, now, c);
    if (m_rules.planned)
        return c;   // a planned event keeps its calories, notes, weather, vitals, gear and laps

    const bool logging = m_rules.logging;
    if (logging)
        c.status = EVENT_LOGGED;
    const bool lapsChanged = now.laps != was.laps;
    // A lap keeps the calories it is stored with (a device's own) until its
    // time, distance or leg type changes.
    const auto lapCalories = [&](const TLapEntry &row) { return LapCaloriesToStore(now, row, context); };
    // Logging computes the calories from what is logged (planned events are
    // stored with none). A multisport event's calories are its laps' added
    // up, as they are stored: they change when a lap's calories do or a lap
    // comes or goes, and a note alone keeps them.
    const bool multisportTotal = !logging && IsMultisport(now);
    if (logging)
        recalculate = true;
    else if (multisportTotal)
        recalculate = !IsMultisport(was) || (lapsChanged && LapCaloriesMoved(now.laps, EventNode.laps, lapCalories));
    if (recalculate)
        c.calories = multisportTotal ? LapTotal(now.laps, lapCalories) : EventCalories(now, context);
    if (now.notes != was.notes)
        c.notes = now.notes.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(now.notes);
    if (GearIds(now) != GearIds(was))
        c.gearIds = GearLinks(now, EventNode.gear);
    // Logging a planned event stores the weather and vitals it shows, in
    // place of whatever an importer stored with the planned event.
    AddWeatherChanges(was, now, context, logging, c);
    AddVitalsChanges(was, now, context, logging, c);
    if (lapsChanged)
        c.laps = ChangedLaps(now, EventID, lapCalories);
    return c;
}

// ================================================================ saving

QString TEventEditor::RefusedEntries(TSaveRoutine routine, const TEventEntry &entry)
{
    // Only the routines that store vitals read their numbers and the time
    // in zone.
    if (routine != TSaveRoutine::NewEvent && routine != TSaveRoutine::EventChanges)
        return QString();
    if (entry.hrZone && entry.hrTime.isEmpty())
        return QStringLiteral("The time in zone \"%1\" is not valid.").arg(entry.hrTimeShown) + gblLineBreak
            + QStringLiteral("Type it as minutes and seconds (40:00) or hours, minutes and seconds (1:05:00).");
    return VitalNumbersMessage(entry);
}

void TEventEditor::Save(TSaveRoutine routine, const TEventEntry &loaded, const TEventEntry &entry,
                        const TEditorContext &context)
{
    CaloriesCounted = false;
    switch (routine) {
    case TSaveRoutine::NewEvent: SaveNewEvent(entry, context); break;
    case TSaveRoutine::NewPlannedEvent: SavePlannedEvent(entry, context); break;
    case TSaveRoutine::EventChanges: SaveEventChanges(loaded, entry, context); break;
    case TSaveRoutine::PlannedEventChanges: SavePlannedEventChanges(loaded, entry, context); break;
    case TSaveRoutine::None: break;
    }
}

namespace {
TdbModule &StoreOf(const TEditorContext &context) { return context.store ? *context.store : RequiredDbModule(); }
} // namespace

void TEventEditor::SaveNewEvent(const TEventEntry &entry, const TEditorContext &context)
{
    TEventInfoStructure r = NewEventRecord(entry, context);
    Calories = r.evt_calories;
    CaloriesCounted = true;
    NewEventID = StoreOf(context).SaveNewEvent(r);
    DataChanged = true;
}

void TEventEditor::SavePlannedEvent(const TEventEntry &entry, const TEditorContext &context)
{
    TEventInfoStructure r = PlannedEventRecord(entry, context);
    NewEventID = StoreOf(context).SavePlannedEvent(r);
}

void TEventEditor::SaveEventChanges(const TEventEntry &loaded, const TEventEntry &entry, const TEditorContext &context)
{
    TdbModule &db = StoreOf(context);
    const TEventChanges changes = BuildChanges(loaded, entry, context);
    CaloriesCounted = changes.calories.has_value();
    db.UpdateEvent(EventID, changes);
    // The result record carries the calories the event now has stored.
    Calories = db.GetEventCalories(EventID);
    DataChanged = true;
}

void TEventEditor::SavePlannedEventChanges(const TEventEntry &loaded, const TEventEntry &entry,
                                           const TEditorContext &context)
{
    // The event row alone: a planned event keeps its calories, and the
    // result record carries those stored.
    TdbModule &db = StoreOf(context);
    db.UpdateEvent(EventID, BuildChanges(loaded, entry, context));
    Calories = db.GetEventCalories(EventID);
    DataChanged = true;
}

TStoreOutcome TEventEditor::Store(TSaveRoutine routine, const TEventEntry &loaded, const TEventEntry &entry,
                                  TEditorContext context)
{
    TStoreOutcome outcome;
    const QString userWeight = context.userWeight;
    const bool weightUnread = !IsValidNumber(userWeight);
    if (weightUnread)
        context.userWeight = QStringLiteral("0");
    try {
        Save(routine, loaded, entry, context);
    } catch (const std::exception &e) {
        outcome.failure = QString::fromUtf8(e.what());
        return outcome;
    }
    outcome.stored = true;
    try {
        UpdateEventInfo(entry, context);
    } catch (const std::exception &e) {
        outcome.resultFailure = QString::fromUtf8(e.what());
    }
    // Only a save that counted calories names the weight.
    if (weightUnread && CaloriesCounted)
        outcome.weightNote =
            QStringLiteral("The user's weight \"%1\" is not a number: the event was stored with 0 calories.")
                .arg(userWeight);
    return outcome;
}

void TEventEditor::UpdateEventInfo(const TEventEntry &entry, const TEditorContext &context)
{
    const bool added = m_rules.okSave == TSaveRoutine::NewEvent || m_rules.okSave == TSaveRoutine::NewPlannedEvent;
    SavedEvents.push_back(ResultRecord(entry, context, added ? NewEventID : EventID, Calories));
}

const char *TEventEditor::ProcedureOf(TSaveRoutine routine)
{
    switch (routine) {
    case TSaveRoutine::NewEvent: return "SaveNewEvent";
    case TSaveRoutine::NewPlannedEvent: return "SavePlannedEvent";
    case TSaveRoutine::EventChanges: return "SaveEventChanges";
    case TSaveRoutine::PlannedEventChanges: return "SavePlannedEventChanges";
    case TSaveRoutine::None: break;
    }
    return "btnSaveClick";
}
