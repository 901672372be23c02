/*
 * Carries each event an importer hands over from its raw form to a stored record, and one importer
 * call through one store transaction. Submit turns the UTC start into the import zone's date and
 * time, applies the date filter, reads the handed text values, holds the values to the editor's
 * limits, asks about duplicates, builds the record and saves it, counting each outcome in the
 * result and logging failures to the day's log. RunImport wraps the importer in the transaction;
 * an import stopped because its user is gone, or a transaction that throws, keeps none of its
 * events. The clock is read once per pipeline, and a stopped pipeline fails everything after it
 * silently.
 */
#include "ImportPipeline.h"

#include "AppState.h"

#include "Conversions.h"
#include "DataModule.h"
#include "DataModuleImport.h"
#include "EventEditor.h"
#include "EventLimits.h"
#include "Numbers.h"
#include "ImportErrorLog.h"
#include "ImportNumbers.h"
#include "Importer.h"
#include "TextImporters.h"
#include "Lookups.h"
#include "TimeZones.h"

#include <QRegularExpression>

#include <cmath>

// Both bounds are inclusive, and the before and after kinds use `start` as their one bound; an
// unknown kind lets every day through.
bool TImportFilter::Passes(const QDate &day) const
{
    switch (ImportDateKind) {
    case SEARCH_ALL_DATES:
        return true;
    case SEARCH_SPECIFIED_DATE:
        return day == start;
    case SEARCH_BEFORE_DATE:
        return day <= start;
    case SEARCH_AFTER_DATE:
        return day >= start;
    case SEARCH_BETWEEN_DATES:
        return day >= start && day <= end;
    default:
        return true;
    }
}

// An event is planned when it lies after today; e.g. now on a Monday and an event on Tuesday gives
// true whatever its values. Otherwise the program's own format with a class at or above
// EVENT_CLASS_OTHER is always logged, and any other event is planned when its distance or its
// elapsed time is not valid.
bool IsPlannedImport(const QDateTime &now, const QDate &date, const QString &distance, const QString &elapsed,
                     bool ownFormat, int eventClass)
{
    // The present moment lies before the event's day: a day after today.
    if (now.date() < date)
        return true;
    if (ownFormat && eventClass >= EVENT_CLASS_OTHER)
        return false;
    return !IsValidEventDistance(distance) || !IsValidEventTime(elapsed);
}

namespace {
// A number text within [minimum, maximum]; false for anything else.
bool NumberWithin(const QString &text, double minimum, double maximum)
{
    double value = 0;
    // The && stops at a failed parse, so the range test never sees an unread value.
    return ParseUserNumber(text, value) && value >= minimum && value <= maximum;
}

// An elapsed time as the editor keeps it: two-digit hours, minutes and
// seconds below 60, two-digit hundredths.
bool EditorElapsed(const QString &time)
{
    // "01:02:03.45" matches; "1:02:03.45", "01:60:00.00" and "01:02:03" do not, so with two hour
    // digits the largest time is 99:59:59.99, below 100 hours.
    static const QRegularExpression form(QStringLiteral("^\\d\\d:[0-5]\\d:[0-5]\\d\\.\\d\\d$"));
    return form.match(time).hasMatch();
}

} // namespace

// The fields whose unreadable value fails the whole event; a value of any other field is left out
// and the event stored without it.
bool ImportFieldFailsEvent(TImportField field)
{
    switch (field) {
    case TImportField::Date:
    case TImportField::StartTime:
    case TImportField::Distance:
    case TImportField::Duration:
    case TImportField::Status:
    case TImportField::EventClass:
    case TImportField::LapCount:
    case TImportField::LapDuration:
    case TImportField::LapDistance:
        return true;
    default:
        return false;
    }
}

// Distance and DistanceOrZero share one name; the last return covers a value outside the named
// cases.
QString ImportFieldName(TImportField field)
{
    switch (field) {
    case TImportField::Date: return QStringLiteral("Date");
    case TImportField::StartTime: return QStringLiteral("Start time");
    case TImportField::Distance:
    case TImportField::DistanceOrZero: return QStringLiteral("Distance");
    case TImportField::Duration: return QStringLiteral("Time");
    case TImportField::Status: return QStringLiteral("Status (Type)");
    case TImportField::EventClass: return QStringLiteral("Class");
    case TImportField::LapCount: return QStringLiteral("Lap count");
    case TImportField::LapDuration: return QStringLiteral("Lap time");
    case TImportField::LapDistance: return QStringLiteral("Lap distance");
    case TImportField::Calories: return QStringLiteral("Calories");
    case TImportField::LapCalories: return QStringLiteral("Lap calories");
    case TImportField::Temperature: return QStringLiteral("Temperature");
    case TImportField::Vital: return QStringLiteral("Vital");
    case TImportField::LapHeartRate: return QStringLiteral("Lap heart rate");
    case TImportField::TrackHeartRate: return QStringLiteral("Track heart rate");
    case TImportField::Transition: return QStringLiteral("Transition");
    case TImportField::WeatherValue: return QStringLiteral("Weather value");
    }
    return QStringLiteral("Value");
}

namespace {
// "2 activities of the sport "Running", which the class Run imports".
QString ClassKindText(const TClassContents::TKind &kind)
{
    QString what;
    // The branches are tried in order: a multisport reader first, then several sports, then no
    // sport, then a named sport cut to 40 characters.
    if (kind.readBy == EVENT_CLASS_MULTISPORT)
        what = kind.count == 1 ? QStringLiteral("1 multisport session")
                               : QStringLiteral("%1 multisport sessions").arg(kind.count);
    else if (kind.severalSports)
        what = QStringLiteral("%1 activities of other sports").arg(kind.count);
    else if (kind.sport.isEmpty())
        what = kind.count == 1 ? QStringLiteral("1 activity without a sport")
                               : QStringLiteral("%1 activities without a sport").arg(kind.count);
    else
        // A sport no class reads is the file's own word; a long one is cut.
        what = (kind.count == 1 ? QStringLiteral("1 activity") : QStringLiteral("%1 activities").arg(kind.count))
               + QStringLiteral(" of the sport \"%1\"").arg(kind.sport.left(40));
    // A kind whose class has no name is read by no class, which the text says.
    const QString reader = GetEventClassName(kind.readBy);
    return what + (reader.isEmpty() ? QStringLiteral(", which no class imports")
                                    : QStringLiteral(", which the class %1 imports").arg(reader));
}
} // namespace

// Returns empty unless the whole file was passed over for its class: events sorted by class, a
// named chosen class, nothing imported, no file error, no cancel, at least one kind, and none read
// by the chosen class.
QString NoneOfClassMessage(const TImportResult &result)
{
    const TClassContents &contents = result.contents;
    const QString chosen = GetEventClassName(contents.chosenClass);
    if (!contents.byClass || chosen.isEmpty() || !result.imported.empty() || !result.fileError.isEmpty()
        || result.cancelled || contents.kinds.empty() || contents.ReadBy(contents.chosenClass) > 0)
        return QString();
    QStringList kinds;
    QStringList readers;
    // Readers are kept without duplicates in the order first seen; two kinds both read by Run give
    // one reader and the sentence naming Run.
    for (const TClassContents::TKind &kind : contents.kinds) {
        kinds << ClassKindText(kind);
        const QString reader = GetEventClassName(kind.readBy);
        if (!reader.isEmpty() && !readers.contains(reader))
            readers << reader;
    }
    // One kind in a sentence, several one to a line.
    QString text = QStringLiteral("Nothing was imported: the file holds no events of the class %1.").arg(chosen)
                   + gblLineBreak + gblLineBreak;
    if (kinds.size() == 1)
        text += QStringLiteral("It holds ") + kinds.first() + QLatin1Char('.');
    else
        text += QStringLiteral("It holds:") + gblLineBreak + kinds.join(gblLineBreak);
    // With no named reader at all, no advice sentence is added.
    if (readers.size() == 1)
        text += gblLineBreak + gblLineBreak
                + QStringLiteral("Choose the class %1 and import the file again.").arg(readers.first());
    else if (readers.size() > 1)
        text += gblLineBreak + gblLineBreak
                + QStringLiteral("Choose the class of the events you want and import the file again.");
    return text;
}

namespace {
// Reads a handed text into a vital of the event by the vital's kind; why it
// cannot be read, or empty when it was read.
QString ReadHandedVital(TImportedEvent &event, const TVitalField &f, const QString &text)
{
    // Each vital is reached through a pointer to member, f.whole or f.text; the kind decides which
    // one is set.
    TVitalStatsStructure &v = event.vitals;
    double number = 0;
    int whole = 0;
    switch (f.kind) {
    case TVitalKind::HeartRate:
    case TVitalKind::Zone:
    case TVitalKind::WeightUnit:
        if (!ParseUserInteger(text, whole))
            return QStringLiteral("not a whole number");
        // Only a parsed value is written; on failure the vital keeps what it held.
        v.*f.whole = whole;
        return QString();
    case TVitalKind::ZoneTime: {
        // ReadImportDuration gives an empty text for anything that is no time.
        const QString time = ReadImportDuration(text);
        if (time.isEmpty())
            return QStringLiteral("not a time");
        v.*f.text = time;
        return QString();
    }
    case TVitalKind::Notes:
        v.*f.text = text;
        return QString();
    case TVitalKind::Number:
        if (!ParseUserNumber(text, number))
            return QStringLiteral("not a number");
        // The text as handed is kept, not the parsed number; its range is checked later in
        // CheckImportLimits.
        v.*f.text = text;
        // A weight read from the file, which states no unit: today's units.
        if (f.text == &TVitalStatsStructure::ev_weight)
            v.ev_weight_scale_id = 0;
        return QString();
    }
    // Kinds the switch does not handle end here, and the value is left out with this reason.
    return QStringLiteral("not read from text by the import");
}

// Reads a handed text into its field of the event; why it cannot be read,
// or empty when it was read.
QString ReadHandedValue(TImportedEvent &event, TImportField field, const QString &text)
{
    double number = 0;
    // Stores the text as handed once it parses; the field is left alone when it does not.
    auto numberText = [&](QString &target) {
        if (!ParseUserNumber(text, number))
            return QStringLiteral("not a number");
        target = text;
        return QString();
    };
    switch (field) {
    case TImportField::Calories:
        if (!ParseUserNumber(text, number))
            return QStringLiteral("not a number");
        // Only the parse is checked here; CheckImportLimits holds calories to 0 up to
        // kEventMaxCalories.
        event.calories = float(number);
        return QString();
    case TImportField::Temperature: return numberText(event.temperature);
    default:
        // The importer reads every other field itself.
        return QStringLiteral("not read from text by the import");
    }
}
} // namespace

// A value that arrives with a reason is reported without being read, and a blank one is skipped.
// The first failing value of a field that fails the event returns at once, leaving the values
// uncleared, since the event is not stored; other failures collect in leftOut.
QString ReadImportValues(TImportedEvent &event, QStringList &leftOut)
{
    for (const TImportValue &value : event.values) {
        QString why = value.why;
        if (why.isEmpty()) {
            const QString text = value.text.trimmed();
            if (text.isEmpty())
                continue;
            why = value.vital ? ReadHandedVital(event, *value.vital, text) : ReadHandedValue(event, value.field, text);
            if (why.isEmpty())
                continue;
        }
        const QString name = value.vital ? QString::fromLatin1(value.vital->importName) : ImportFieldName(value.field);
        // E.g. the field Calories with the text "abc" gives: Calories "abc" (not a number).
        const QString line = QStringLiteral("%1 \"%2\" (%3)").arg(name, value.text, why);
        if (ImportFieldFailsEvent(value.field))
            return QStringLiteral("The value cannot be read: %1.").arg(line);
        leftOut << line;
    }
    // Emptied so that the values are not read a second time.
    event.values.clear();
    return QString();
}

// Distance, elapsed time, lap count and each lap's distance and time fail the event; out-of-range
// vitals, calories, temperature and weather values are reported in leftOut and reset to their
// "none" value, so the event can still be stored. Empty when it may be stored.
QString CheckImportLimits(TImportedEvent &event, QStringList &leftOut)
{
    // Computed once, on the first call.
    static const QString maxDistance = FloatToStr(kEventMaxDistance);
    if (!NumberWithin(event.distance, 0, kEventMaxDistance))
        return QStringLiteral("The distance \"%1\" is not a number from 0 to %2.").arg(event.distance, maxDistance);
    if (!EditorElapsed(event.elapsed))
        return QStringLiteral("The time \"%1\" is not a time below 100 hours.").arg(event.elapsed);
    if (event.laps.size() > size_t(kEventMaxLaps))
        return QStringLiteral("The event has %1 laps; at most %2 are possible.").arg(event.laps.size()).arg(kEventMaxLaps);
    for (const TEventLapStructure &lap : event.laps) {
        if (!NumberWithin(lap.el_distance, 0, kEventMaxDistance))
            return QStringLiteral("The distance \"%1\" of lap %2 is not a number from 0 to %3.")
                .arg(lap.el_distance)
                .arg(lap.el_lap_id)
                .arg(maxDistance);
        // An empty lap time is allowed; any other is normalised by FormatTime before it meets the
        // editor's form.
        if (!lap.el_time.trimmed().isEmpty() && !EditorElapsed(FormatTime(lap.el_time.trimmed())))
            return QStringLiteral("The time \"%1\" of lap %2 is not a time below 100 hours.").arg(lap.el_time).arg(lap.el_lap_id);
    }

    // Heart rates and numbers of the vitals, each held to its described range.
    for (const TVitalField &f : kVitalFields) {
        if (f.kind == TVitalKind::HeartRate) {
            int &value = event.vitals.*f.whole;
            // -1 and 0 are "none"; the store writes nothing for them.
            if (value == -1 || value == 0 || (value >= f.minimum && value <= f.maximum))
                continue;
            leftOut << QStringLiteral("%1 %2 (not from %3 to %4)")
                           .arg(QLatin1String(f.importName))
                           .arg(value)
                           .arg(f.minimum)
                           .arg(f.maximum);
            // -1 is the vital's "none", so the store writes nothing for it.
            value = -1;
        } else if (f.kind == TVitalKind::Number) {
            QString &text = event.vitals.*f.text;
            const QString t = text.trimmed();
            // An empty text and "-1" mean no value; only a number text outside its range is
            // dropped.
            if (t.isEmpty() || t == QLatin1String("-1") || NumberWithin(t, f.minimum, f.maximum))
                continue;
            leftOut << QStringLiteral("%1 \"%2\" (not a number from %3 to %4)")
                           .arg(QLatin1String(f.importName), text, FloatToStr(f.minimum), FloatToStr(f.maximum));
            text = QStringLiteral("-1");
        }
    }

    // NaN and infinity fail isfinite and are reported like any other calories out of range; 0 is
    // stored instead.
    if (!std::isfinite(event.calories) || event.calories < 0 || event.calories > kEventMaxCalories) {
        leftOut << QStringLiteral("Calories %1 (not from 0 to %2)")
                       .arg(FloatToStr(event.calories), FloatToStr(kEventMaxCalories));
        event.calories = 0;
    }

    const QString temperature = event.temperature.trimmed();
    double degrees = 0;
    // A temperature that does not parse is not reported here; BuildRecord stores it only when
    // IsValidNumber accepts it.
    if (temperature != QLatin1String("-1") && ParseUserNumber(temperature, degrees)
        && (degrees < kEventMinTemperature || degrees > kEventMaxTemperature)) {
        leftOut << QStringLiteral("Temperature %1 (not from %2 to %3)")
                       .arg(temperature, FloatToStr(kEventMinTemperature), FloatToStr(kEventMaxTemperature));
        event.temperature = QStringLiteral("-1");
    }
    std::vector<TWeatherInfoStructure> weather;
    // Rebuilds the weather rows, keeping only readable values within their kind's range; a
    // readable value of a scale with no known kind is kept unchecked. The name of a dropped row
    // falls back from the kind's import name to the lookup's display name to "Weather value".
    for (TWeatherInfoStructure &w : event.weather) {
        const QString code = GetSystemLookupTableValue(w.scale_id);
        const TWeatherField *kind = WeatherFieldOfScale(code);
        double value = 0;
        const bool readable = ParseUserNumber(w.text, value);
        if (readable && (!kind || (value >= kind->minimum && value <= kind->maximum))) {
            weather.push_back(std::move(w));
            continue;
        }
        const QString name = kind && kind->importName ? QString::fromLatin1(kind->importName)
            : LookupDisplayName(code).isEmpty()      ? QStringLiteral("Weather value")
                                                     : LookupDisplayName(code);
        leftOut << (kind ? QStringLiteral("%1 \"%2\" (not a number from %3 to %4)")
                               .arg(name, w.text, FloatToStr(kind->minimum), FloatToStr(kind->maximum))
                         : QStringLiteral("%1 \"%2\" (not a number)").arg(name, w.text));
    }
    event.weather = std::move(weather);
    return QString();
}

// Throws TImportError without a store or a prompt, so every later use may rely on both.
TImportPipeline::TImportPipeline(const TImportContext &context) : m_context(context)
{
    if (!m_context.store)
        throw TImportError(QStringLiteral("The data file is not open."));
    if (!m_context.prompt)
        throw TImportError(QStringLiteral("The import has no way to ask the user."));
    // What this run makes is found through its own record until it commits.
    m_context.made = std::make_shared<TImportMadeNames>();
    // One moment for the whole import: an event does not change from logged to
    // planned halfway through a file, and the clock is read once.
    m_now = m_context.Now();
    // The log path is taken from the same moment, so an import that runs past midnight writes to
    // one log.
    const QDate today = m_now.date();
    m_result.errorLogPath = ImportErrorLogPath(m_context.programFolder, today);
}

bool TImportPipeline::ImportEvent(const QDate &day) const { return m_context.filter.Passes(day); }

// On a stamp that does not parse, day and time are left unchanged.
bool TImportPipeline::ParseLapDateTime(const QString &utcStamp, QDate &day, QTime &time) const
{
    QDateTime utc;
    if (!ParseUtcStamp(utcStamp, utc))
        return false;
    const QDateTime local = ToLocal(utc);
    day = local.date();
    time = local.time();
    return true;
}

QDateTime TImportPipeline::ToLocal(const QDateTime &utc) const { return ToZoneLocal(utc, m_context.ImportTimeZoneOffset); }

// Only these three exact upper-case words have a default type; any other sport gives -1.
int TImportPipeline::GetDefaultEventTypeID(const QString &sport) const
{
    if (sport == QLatin1String("RUNNING"))
        return m_context.defaults.msRunTypeId;
    if (sport == QLatin1String("BIKING"))
        return m_context.defaults.msBikeTypeId;
    if (sport == QLatin1String("OTHER"))
        return m_context.defaults.msOtherTypeId;
    return -1;
}

QString TImportPipeline::DuplicateQuestion(const QString &distance, const QDate &date, const QTime &startTime) const
{
    // The date as MM/dd/yyyy, the time as "h:mm AP", and the distance followed by the name of the
    // user's distance unit.
    return QStringLiteral("An event being imported matches one that already exists:") + gblLineBreak + gblLineBreak
           + gblTab + QStringLiteral("Date:") + gblTab + gblTab + date.toString(QStringLiteral("MM/dd/yyyy"))
           + gblLineBreak + gblTab + QStringLiteral("Time:") + gblTab + gblTab
           + startTime.toString(QStringLiteral("h:mm AP")) + gblLineBreak + gblTab + QStringLiteral("Distance:")
           + gblTab + distance + QLatin1Char(' ') + GetDistanceValue(m_context.distanceScaleId) + gblLineBreak
           + gblLineBreak + QStringLiteral("Do you want to import it anyway?");
}

// True when the event is to be imported. An event with no match is always imported; after a "to
// all" answer, DuplicateAnswer (-1 until then) answers every later match without asking. An answer
// outside the four cases counts as no.
bool TImportPipeline::CheckDuplicateEventExists(const QString &elapsed, const QString &distance, const QDate &date,
                                                const QTime &startTime, bool ownFormat, int eventClass)
{
    if (!CheckForDuplicateEvents(elapsed, distance, date, startTime, ownFormat, eventClass))
        return true;
    if (DuplicateAnswer != -1)
        return DuplicateAnswer == 1;
    switch (m_context.prompt->AskDuplicate(DuplicateQuestion(distance, date, startTime))) {
    case TImportPrompt::DuplicateYes:
        return true;
    case TImportPrompt::DuplicateNo:
        return false;
    case TImportPrompt::DuplicateNoToAll:
        DuplicateAnswer = 0;
        return false;
    case TImportPrompt::DuplicateYesToAll:
        DuplicateAnswer = 1;
        return true;
    }
    return false;
}

bool TImportPipeline::CheckForDuplicateEvents(const QString &elapsed, const QString &distance, const QDate &date,
                                              const QTime &startTime, bool ownFormat, int eventClass) const
{
    // The same planned or logged decision that Submit makes for the record is passed to the
    // search.
    const bool planned = IsPlannedImport(m_now, date, distance, elapsed, ownFormat, eventClass);
    return FindImportDuplicate(*m_context.store, m_context.userId, distance, m_context.distanceScaleId, date, startTime,
                               planned)
           > 0;
}

// A new record (id -1) for the context's user and distance unit. Lap notes are kept only for the
// program's own format; the file's weather rows win over a single temperature, stored in the
// user's temperature scale; the file's gear list wins over a gear name, which links only gear
// found by that name.
TEventInfoStructure TImportPipeline::BuildRecord(TImportedEvent &event, bool planned) const
{
    TEventInfoStructure record;
    record.evt_id = -1;
    record.evt_title = event.title;
    record.evt_user_id = m_context.userId;
    record.evt_crs_id = event.courseId;
    record.evt_et_id = event.eventTypeId;
    record.event_class = event.eventClass;
    record.evt_wx_id = event.wxId;
    record.evt_distance = event.distance;
    record.evt_scale_id = m_context.distanceScaleId;
    record.evt_date = event.date;
    record.evt_start_time = event.startTime;
    record.evt_end_time = event.elapsed;
    record.evt_notes = event.notes;
    record.evt_calories = event.calories;
    record.evt_type = planned ? EVENT_PLANNED : EVENT_LOGGED;
    record.node_type = record.evt_type;

    TVitalStatsStructure &v = record.vitals;
    v = event.vitals;
    v.ev_id = 0;
    // A weight is stored with the unit it is in, so that nothing reads a
    // pound as a kilogram; no weight, no unit.
    const QString weight = v.ev_weight.trimmed();
    if (weight.isEmpty() || weight == QLatin1String("-1"))
        v.ev_weight_scale_id = 0;
    else if (v.ev_weight_scale_id < 1)
        v.ev_weight_scale_id = TEventEditor::WeightScaleId(m_context.measurementScale);

    for (const TEventLapStructure &lap : event.laps) {
        TEventLapStructure copy;
        copy.el_lap_id = lap.el_lap_id;
        copy.el_time = lap.el_time;
        copy.display_time = FormatTime(lap.el_time);
        copy.el_distance = lap.el_distance;
        copy.el_et_id = lap.el_et_id;
        copy.el_scale_id = lap.el_scale_id;
        copy.el_calories = lap.el_calories;
        copy.el_notes = event.ownFormat ? lap.el_notes : QString();
        record.laps.push_back(std::move(copy));
    }
    // The count comes from the copied laps, so the record can never disagree with its lap list.
    record.lap_count = int(record.laps.size());

    if (!event.weather.empty()) {
        record.weather = std::move(event.weather);
    } else if (event.temperature != QLatin1String("-1") && IsValidNumber(event.temperature)) {
        const char *code = m_context.temperatureScale == TEMP_CELSIUS ? "SCALE_TEMP_CEL" : "SCALE_TEMP_FAHR";
        record.weather.push_back({0, event.temperature.trimmed(), GetSystemLookupTableID(QLatin1String(code))});
    }

    if (!event.gear.empty()) {
        record.gear = std::move(event.gear);
    } else if (event.gearName != QLatin1String("-1")) {
        TGearInfoStructure gear;
        gear.gear_name = event.gearName;
        gear.gear_id = m_context.GearID(event.gearName);
        // A name that is no gear links nothing.
        if (gear.gear_id > 0)
            record.gear.push_back(std::move(gear));
    }
    return record;
}

TImportPipeline::TOutcome TImportPipeline::Submit(TImportedEvent event)
{
    // Once stopped, every event fails without being counted or logged, since EventFailed returns
    // early too.
    if (m_stopped)
        return Failed;
    const QString stampText = !event.utcStamp.isEmpty() ? event.utcStamp : event.logStartText;
    // Evaluated when called, so a failure after the stamp was parsed still shows the stamp or the
    // date and time found by then.
    auto startText = [&] {
        QString start = stampText;
        if (start.isEmpty() && event.date.isValid())
            start = event.date.toString(QStringLiteral("MM/dd/yyyy")) + QLatin1Char(' ')
                    + event.startTime.toString(QStringLiteral("h:mm:ss AP"));
        return start;
    };
    auto fail = [&](const QString &reason) {
        EventFailed(startText(), int(event.laps.size()), event.notes, reason);
        return Failed;
    };

    try {
        // A UTC stamp text wins over a UTC start; with neither, the date and time as handed are
        // used.
        if (!event.utcStamp.isEmpty()) {
            if (!ParseLapDateTime(event.utcStamp, event.date, event.startTime))
                return fail(QStringLiteral("The time stamp \"%1\" is not a date and time.").arg(event.utcStamp));
        } else if (event.utcStart.isValid()) {
            const QDateTime local = ToLocal(event.utcStart);
            event.date = local.date();
            event.startTime = local.time();
        }
        if (!event.date.isValid())
            return fail(QStringLiteral("The event has no valid date."));
        // Filtered before the values are read, so an event outside the dates is never logged as a
        // failure.
        if (!ImportEvent(event.date)) {
            ++m_result.filteredCount;
            return Filtered;
        }
        // Values that cannot be read fail the event or are left out, by their
        // field; nothing the event editor would refuse comes in through a file.
        QStringList leftOut = event.leftOut;
        const QString unreadable = ReadImportValues(event, leftOut);
        if (!unreadable.isEmpty())
            return fail(unreadable);
        const QString refused = CheckImportLimits(event, leftOut);
        if (!refused.isEmpty())
            return fail(refused);
        // Limits are checked first, so the user is never asked about an event that would fail
        // anyway; false means the user declined it.
        if (!CheckDuplicateEventExists(event.elapsed, event.distance, event.date, event.startTime, event.ownFormat,
                                       event.eventClass)) {
            ++m_result.duplicateCount;
            return Duplicate;
        }
        const bool planned = IsPlannedImport(m_now, event.date, event.distance, event.elapsed,
                                             event.ownFormat, event.eventClass);
        TEventInfoStructure record = BuildRecord(event, planned);
        // The store writes the event with all its rows in one transaction, or nothing.
        const int id = m_context.store->SaveNewEvent(record);
        // An id below 1 means nothing was stored.
        if (id < 1)
            return fail(QStringLiteral("The event could not be stored."));
        record.evt_id = id;
        if (planned)
            ++m_result.plannedCount;
        // Left-out values are logged only for a stored event; when the log cannot be written they
        // go to unloggedFailures instead.
        if (!leftOut.isEmpty()) {
            if (WriteImportLeftOutEntry(m_result.errorLogPath, startText(), leftOut))
                m_result.errorLogWritten = true;
            else
                m_result.unloggedFailures << (startText() + QStringLiteral(": left out ") + leftOut.join(QStringLiteral("; ")));
        }
        m_result.imported.push_back(std::move(record));
        return Stored;
    } catch (const TMissingReferenceError &e) {
        // Any other missing reference fails this event alone; a missing user stops the import, and
        // only one message is set.
        if (e.Kind() != TMissingReferenceError::User)
            return fail(QString::fromUtf8(e.what()));
        // Another running copy of the program deleted the user: no event of
        // this file can be stored, so the import ends here, with one message.
        m_stopped = true;
        m_result.fileError = QStringLiteral("The user of this import no longer exists in the data file; another "
                                            "copy of the program may have deleted it. Nothing was imported. "
                                            "Choose a user and import the file again.");
        return Failed;
    } catch (const std::exception &e) {
        return fail(QString::fromUtf8(e.what()));
    }
}

void TImportPipeline::EventFailed(const QString &startText, int lapCount, const QString &notes, const QString &reason)
{
    if (m_stopped)
        return;
    // A failure that cannot be written to the log is kept in memory with its reason, so it is not
    // lost.
    ++m_result.failedCount;
    if (WriteXMLImportError(m_result.errorLogPath, startText, lapCount, notes, reason))
        m_result.errorLogWritten = true;
    else
        m_result.unloggedFailures << (startText + QStringLiteral(": ") + reason);
}

bool TImportPipeline::Progress(qint64 done, qint64 total)
{
    if (m_stopped)
        return false;
    // Once cancelled, the result stays cancelled and every later call returns false, which
    // importers take as their cue to stop.
    if (m_context.progress && !m_context.progress(done, total))
        m_result.cancelled = true;
    return !m_result.cancelled;
}

TImportResult RunImport(const TImporter &importer, const QString &path, const TImportContext &context)
{
    TImportPipeline pipeline(context);
    // The tally is shared by every copy of the context, so only the notes appended after this
    // count belong to this run.
    const qsizetype notesBefore = context.created->notes.size();
    QString fileError;
    try {
        // One outer transaction for the file, one savepoint per event inside
        // it (the store nests them): an event that fails is undone alone, and
        // the file costs one commit instead of one per event.
        context.store->Transaction([&] {
            // Importer errors are caught inside the transaction, so the events stored before a
            // file error still commit, and the error becomes the result's fileError.
            try {
                importer(path, pipeline);
            } catch (const TImportError &e) {
                fileError = e.message();
            } catch (const std::exception &e) {
                fileError = QString::fromUtf8(e.what());
            }
            // An import stopped for want of its user keeps nothing, not even
            // the courses or gear that the importer created on the way.
            if (pipeline.Stopped())
                throw TImportError(pipeline.Result().fileError);
        });
    } catch (const std::exception &e) {
        // Nothing of this file was kept. The courses, event types and gear
        // made for it were only in the run's own record, which goes with the
        // pipeline; the caches never saw them (a rollback announces nothing).
        TImportResult result = pipeline.TakeResult();
        // A stopped import's result already carries its message and counts, and is returned as it
        // is.
        if (pipeline.Stopped())
            return result;
        // The transaction itself failed: every event thought stored is counted as failed and none
        // is reported as imported.
        result.failedCount += int(result.imported.size());
        result.imported.clear();
        result.plannedCount = 0;
        result.fileError = QStringLiteral("The imported events could not be stored: ") + QString::fromUtf8(e.what());
        return result;
    }
    TImportResult result = pipeline.TakeResult();
    result.fileError = fileError;
    // What the kept import made beyond its file's names goes to the day's log.
    const QStringList notes = context.created->notes.mid(notesBefore);
    // Notes go to the log only once the import is kept; when they cannot be written they join
    // unloggedFailures.
    if (!notes.isEmpty()) {
        if (WriteImportNoteEntry(result.errorLogPath, notes))
            result.errorLogWritten = true;
        else
            result.unloggedFailures << notes;
    }
    return result;
}

TImportContext TImportContext::ForUser(const TMainState &state, TdbModule *store, const QString &programFolder)
{
    TImportContext context;
    context.userId = state.CurrentUser;
    context.userWeight = state.CurrentUserWeight;
    context.measurementScale = state.DefaultMeasurementScale;
    // The user's weight is in the measurement system the user was made with.
    int userSystem = state.DefaultMeasurementScale;
    if (store)
        if (const auto user = store->Reference().GetUser(state.CurrentUser))
            userSystem = user->ui_scale_id;
    context.userWeightScaleId = TEventEditor::WeightScaleId(userSystem);
    context.distanceScaleId = state.DistanceScaleID;
    context.temperatureScale = state.DefaultTemperatureScale;
    context.store = store;
    context.programFolder = programFolder;
    return context;
}
