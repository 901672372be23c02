// Event persistence: storing one event with its vitals, laps, gear links and
// weather measurements, loading its details, renaming, counting, the importers'
// duplicate test and deletion.

#include "Conversions.h"
#include "DataModule.h"
#include "DataModuleBinding.h"
#include "DataModuleImport.h"
#include "EventFields.h"
#include "EventRecordRow.h"
#include "EventText.h"
#include "Numbers.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>

namespace binding {

// Trims before parsing and also refuses infinity and NaN; what names the value in the error, e.g.
// "The lap distance "x" is not a valid number.".
double Number(const QString &text, const QString &what)
{
    double value = 0;
    if (!TryParseNumber(text.trimmed(), value) || !std::isfinite(value))
        throw TDatabaseError(QStringLiteral("The %1 \"%2\" is not a valid number.").arg(what, text));
    return value;
}

// Passes the float through FloatToStr's text, so the stored double carries the digits of that text
// rather than the float's widened binary value.
double Calories(float calories) { return FloatToStr(calories).toDouble(); }

QString IsoDate(const QDate &date)
{
    if (!date.isValid())
        throw TDatabaseError(QStringLiteral("The event date is not a valid date."));
    // ISO text holds a four-digit year, so only years 1 to 9999 are written.
    if (date.year() < 1 || date.year() > 9999)
        throw TDatabaseError(QStringLiteral("The event date lies outside the years 1 to 9999."));
    return date.toString(Qt::ISODate);
}

QString EventDistance(const QString &text)
{
    // The lists, totals and gear read the text back as a number.
    if (Number(text, QStringLiteral("distance")) < 0)
        throw TDatabaseError(QStringLiteral("The distance \"%1\" is negative.").arg(text));
    // Returns the text as given, untrimmed; the trim in Number applies only to the check.
    return text;
}

double EventCalories(float calories)
{
    if (!std::isfinite(calories))
        throw TDatabaseError(QStringLiteral("The calories are not a valid number."));
    if (calories < 0)
        throw TDatabaseError(QStringLiteral("The calories %1 are negative.").arg(FloatToStr(calories)));
    return Calories(calories);
}

// An invalid or null time is stored as midnight; 7:05 becomes "07:05:00".
QString StoredTime(const QTime &time)
{
    return time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : QStringLiteral("00:00:00");
}

QString Elapsed(const QString &time)
{
    // Accepts exactly "hh:mm:ss.cc", e.g. "01:23:45.67". Hours may be 00 to 99, while minutes and
    // seconds must be 00 to 59.
    static const QRegularExpression form(QStringLiteral("^\\d\\d:[0-5]\\d:[0-5]\\d\\.\\d\\d$"));
    if (!form.match(time).hasMatch())
        throw TDatabaseError(QStringLiteral("The time \"%1\" is not valid.").arg(time));
    return time;
}

void RequireRow(TdbModule &db, TMissingReferenceError::TKind kind, int id)
{
    // kind indexes both tables, so its value must pick the matching statement and name in this
    // order: user, event type, course, gear.
    static const char *const statements[] = {
        "select 1 from user_info where ui_id = ?", "select 1 from event_type where et_id = ?",
        "select 1 from course where crs_id = ?", "select 1 from gear where gear_id = ?"};
    static const char *const names[] = {"user", "event type", "course", "gear item"};
    // Any returned row means the referenced row exists; an empty grid leads to
    // TMissingReferenceError carrying kind and id.
    if (!db.Query(QString::fromLatin1(statements[kind]), {id}).empty())
        return;
    const QString name = QLatin1String(names[kind]);
    throw TMissingReferenceError(kind, id,
                                 QStringLiteral("The %1 of the event (number %2) is no longer in the data file; "
                                                "another copy of Halvora may have deleted it. Nothing was saved.")
                                     .arg(name)
                                     .arg(id));
}

} // namespace binding

namespace {
using namespace binding;

// An optional number of the vitals: none when empty or "-1".
bool NumberGiven(const QString &text) { return !text.trimmed().isEmpty() && text.trimmed() != QLatin1String("-1"); }

// The rows the event row points at: its user, type and course (when given).
void RequireEventReferences(TdbModule &db, const TEventInfoStructure &record)
{
    RequireRow(db, TMissingReferenceError::User, record.evt_user_id);
    RequireRow(db, TMissingReferenceError::EventType, record.evt_et_id);
    // A course id of 0 or below means no course and is not checked.
    if (record.evt_crs_id > 0)
        RequireRow(db, TMissingReferenceError::Course, record.evt_crs_id);
}

// The insert of the event row shared by both save operations. Everything the
// readers could not read back is refused before anything is written.
void InsertEventRow(TdbModule &db, const TEventInfoStructure &record, const QVariant &course, int status,
                    double calories)
{
    // Every validation runs before RunSQL, so a bad date, distance or elapsed time throws before
    // anything is inserted.
    const QString title = record.evt_title.trimmed();
    const QString date = IsoDate(record.evt_date);
    const QString distance = EventDistance(record.evt_distance);
    const QString elapsed = Elapsed(record.evt_end_time);
    // An empty trimmed title or notes text and a negative weather id are stored as NULL. Non-empty
    // notes are stored untrimmed.
    db.RunSQL(QStringLiteral("insert into event (EVT_USER_ID, EVT_TITLE, EVT_CRS_ID, EVT_ET_ID, EVT_WX_ID, "
                             "EVT_DISTANCE, EVT_SCALE_ID, EVT_DATE, EVT_START_TIME, EVT_END_TIME, EVT_NOTES, "
                             "EVT_TYPE, EVT_CALORIES) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {record.evt_user_id, title.isEmpty() ? NullText() : QVariant(title), course, record.evt_et_id,
               record.evt_wx_id >= 0 ? QVariant(record.evt_wx_id) : NullInt(), distance,
               record.evt_scale_id, date, StoredTime(record.evt_start_time), elapsed,
               record.evt_notes.trimmed().isEmpty() ? NullText() : QVariant(record.evt_notes), status, calories});
}

// The vitals row, one column per described vital, written only when at
// least one value is given. The zone and the time in it go with the rate in
// zone and count with it.
void InsertVitals(TdbModule &db, int eventId, const TVitalStatsStructure &v)
{
    // Built once per process: ev_evt_id plus one column per vital, with kVitalFieldCount + 1
    // placeholders.
    static const QString statement = [] {
        QString columns = QStringLiteral("ev_evt_id");
        for (const TVitalField &f : kVitalFields)
            columns += QStringLiteral(", ") + QLatin1String(f.column);
        return QStringLiteral("insert into event_vitals (%1) values (%2)")
            .arg(columns, Placeholders(kVitalFieldCount + 1));
    }();
    // The zone and the time in it are written only when the time-in-zone rate is at least 1;
    // otherwise both are NULL.
    const bool inZone = v.ev_hr_in_zone >= 1;
    int given = 0;
    QVariantList values{eventId};
    for (const TVitalField &f : kVitalFields) {
        QVariant value;
        switch (f.kind) {
        case TVitalKind::HeartRate:
        case TVitalKind::WeightUnit:
            // Values below 1 mean none and are stored as NULL.
            value = v.*f.whole >= 1 ? QVariant(v.*f.whole) : NullInt();
            break;
        case TVitalKind::Zone:
            value = inZone ? QVariant(v.*f.whole) : NullInt();
            break;
        case TVitalKind::ZoneTime:
            value = inZone ? QVariant((v.*f.text).trimmed()) : NullText();
            break;
        case TVitalKind::Notes:
            value = TextOrNull((v.*f.text).trimmed());
            break;
        case TVitalKind::Number:
            // An empty text or "-1" is NULL. Any other text must parse, and the lowercased import
            // name labels the error.
            value = NumberGiven(v.*f.text) ? QVariant(Number(v.*f.text, QString::fromLatin1(f.importName).toLower()))
                                           : NullReal();
            break;
        }
        // Zone and zone time never count. Vitals holding only a zone therefore give 0 and no row
        // is written.
        if (!value.isNull() && f.kind != TVitalKind::Zone && f.kind != TVitalKind::ZoneTime)
            ++given;
        values << value;
    }
    if (given > 0)
        db.RunSQL(statement, values);
}

// The scale of a gear item's distances; false when the gear does not exist.
bool GearScale(TdbModule &db, int gearId, int &scaleId)
{
    const TStringArray grid = db.Query(QStringLiteral("select gear_scale_id from gear where gear_id = ?"), {gearId});
    if (grid.empty())
        return false;
    // The grid is column-major: [0][0] is the first column of the first row.
    scaleId = grid[0][0].toInt();
    return true;
}

// Adds (or with a negative sign subtracts) an event's distance to a gear
// item's total, in the gear's own scale.
void ChangeGearTotal(TdbModule &db, int gearId, int gearScaleId, const QString &distance, int eventScaleId,
                     int sign)
{
    // The event distance is converted from its scale into the gear's; SQL rounds the new total to
    // two decimals.
    const double amount = GetGearDistance(distance, eventScaleId, gearScaleId);
    db.RunSQL(QStringLiteral("update gear set gear_total_distance = round(gear_total_distance + ?, 2) "
                             "where gear_id = ?"),
              {sign * amount, gearId});
}
} // namespace

int TdbModule::SaveNewEvent(TEventInfoStructure &record)
{
    int newId = -1;
    // The id stays -1 until the event row is inserted; evt_id is set only after the transaction
    // returns.
    Transaction([&] {
        // A logged event always stores its course id, even 0 or below. Other types store it only
        // when positive and NULL otherwise.
        const QVariant course = (record.evt_type == EVENT_LOGGED || record.evt_crs_id > 0)
            ? QVariant(record.evt_crs_id)
            : NullInt();
        RequireEventReferences(*this, record);
        // References are checked before the insert, and LastInsertId must be read right after it,
        // before any later insert replaces it.
        InsertEventRow(*this, record, course, record.evt_type, EventCalories(record.evt_calories));
        newId = int(LastInsertId());

        InsertVitals(*this, newId, record.vitals);

        for (const TEventLapStructure &lap : record.laps) {
            // A lap's event type is checked only when positive.
            if (lap.el_et_id > 0)
                RequireRow(*this, TMissingReferenceError::EventType, lap.el_et_id);
            const QString notes = lap.el_notes.trimmed();
            // The lap distance is stored as a parsed number, unlike the event distance, which
            // keeps its text.
            RunSQL(QStringLiteral("insert into event_lap (el_evt_id, el_et_id, el_lap_id, el_time, el_distance, "
                                  "el_calories, el_scale_id, el_notes) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                   {newId, lap.el_et_id, lap.el_lap_id, lap.el_time,
                    Number(lap.el_distance, QStringLiteral("lap distance")),
                    Calories(lap.el_calories), lap.el_scale_id,
                    notes.isEmpty() ? NullText() : QVariant(notes)});
        }

        for (const TGearInfoStructure &gear : record.gear) {
            RequireRow(*this, TMissingReferenceError::Gear, gear.gear_id);
            RunSQL(QStringLiteral("insert into event_gear (eg_evt_id, eg_gear_id) values (?, ?)"),
                   {newId, gear.gear_id});
            int gearScaleId = 0;
            // The gear row was required just above, so its scale is normally found. Each link adds
            // the event distance to that gear's total once.
            if (GearScale(*this, gear.gear_id, gearScaleId))
                ChangeGearTotal(*this, gear.gear_id, gearScaleId, record.evt_distance, record.evt_scale_id, 1);
        }

        for (const TWeatherInfoStructure &wx : record.weather)
            RunSQL(QStringLiteral("insert into event_weather (ew_evt_id, ew_measurement, ew_scale_id) "
                                  "values (?, ?, ?)"),
                   {newId, Number(wx.text, QStringLiteral("weather measurement")), wx.scale_id});
        // Noted only after every row is written; a gear change is noted as well when any gear is
        // linked.
        NoteEvent(newId, record.evt_date, TEventChangeKind::Stored);
        if (!record.gear.empty())
            NoteReference(REF_GEAR);
    });
    record.evt_id = newId;
    return newId;
}

int TdbModule::SavePlannedEvent(TEventInfoStructure &record)
{
    // Calories are rounded to one place and validated before the transaction starts, so bad
    // calories throw without opening it.
    const double calories = EventCalories(float(RoundTiesEven(record.evt_calories, 1)));
    int newId = -1;
    Transaction([&] {
        RequireEventReferences(*this, record);
        // A planned event always passes its course id as a number and writes no vitals, laps, gear
        // or weather.
        InsertEventRow(*this, record, record.evt_crs_id, EVENT_PLANNED, calories);
        newId = int(LastInsertId());
        NoteEvent(newId, record.evt_date, TEventChangeKind::Stored);
    });
    record.evt_id = newId;
    return newId;
}

void TdbModule::DeleteEvent(int eventId, const QString &distance, int scaleId)
{
    Q_UNUSED(distance);
    Q_UNUSED(scaleId);
    Transaction([&] {
        // The date is read first because the event row is deleted last; NoteEvent needs it
        // afterwards.
        const QDate date = StoredEventDate(eventId);
        RunSQL(QStringLiteral("delete from event_weather where ew_evt_id = ?"), {eventId});
        RunSQL(QStringLiteral("delete from event_vitals where ev_evt_id = ?"), {eventId});
        RunSQL(QStringLiteral("delete from event_lap where el_evt_id = ?"), {eventId});
        // One subtraction per link, as saving added one per link, of the
        // distance the event has in the data file (which the reconcile counts),
        // so that a caller holding an older copy of the event cannot take away
        // another amount than was added.
        const TStringArray links =
            Query(QStringLiteral("select gear_id, gear_scale_id, evt_distance, evt_scale_id from event_gear, gear, event "
                                 "where eg_evt_id = ? and eg_gear_id = gear_id and evt_id = eg_evt_id"),
                  {eventId});
        // The grid is column-major: links[0] holds the gear ids, and row runs across each column's
        // entries.
        if (!links.empty())
            for (size_t row = 0; row < links[0].size(); ++row)
                ChangeGearTotal(*this, links[0][row].toInt(), links[1][row].toInt(), links[2][row],
                                links[3][row].toInt(), -1);
        // A gear change is noted only when at least one link was found and subtracted.
        if (!links.empty() && !links[0].empty())
            NoteReference(REF_GEAR);
        // The links are deleted only after the subtraction query has read them.
        RunSQL(QStringLiteral("delete from event_gear where eg_evt_id = ?"), {eventId});
        RunSQL(QStringLiteral("delete from event_race where er_evt_id = ?"), {eventId});
        // The deletion is noted only when an event row was actually removed, so an unknown id
        // notes nothing.
        if (RunSQL(QStringLiteral("delete from event where evt_id = ?"), {eventId}) > 0)
            NoteEvent(eventId, date, TEventChangeKind::Deleted);
    });
}

// Runs three queries into local vectors, reading every column from its text in the column-major
// grid; an empty grid means no rows.
void TdbModule::GetEventDetails(TEventInfoStructure &record)
{
    std::vector<TEventLapStructure> laps;
    std::vector<TGearInfoStructure> gear;
    std::vector<TWeatherInfoStructure> weather;

    // Laps come in lap number order.
    const TStringArray lapRows =
        Query(QStringLiteral("select el_id, el_lap_id, el_time, el_distance, el_scale_id, el_notes, el_et_id, "
                             "el_calories from event_lap where el_evt_id = ? order by el_lap_id"),
              {record.evt_id});
    if (!lapRows.empty())
        for (size_t r = 0; r < lapRows[0].size(); ++r) {
            TEventLapStructure lap;
            lap.el_id = lapRows[0][r].toInt();
            lap.el_evt_id = record.evt_id;
            lap.el_lap_id = lapRows[1][r].toInt();
            lap.el_time = lapRows[2][r];
            lap.display_time = FormatTime(lap.el_time);
            lap.el_distance = lapRows[3][r];
            lap.el_scale_id = lapRows[4][r].toInt();
            lap.el_notes = lapRows[5][r];
            lap.el_et_id = lapRows[6][r].toInt();
            lap.el_calories = lapRows[7][r].toFloat();
            laps.push_back(std::move(lap));
        }

    const TStringArray gearRows =
        Query(QStringLiteral("select gear_id, gear_name, gear_buy_date, gear_initial_distance, "
                             "gear_total_distance, gear_scale_id, gear_active, gt_id, gt_name, gear_deleted "
                             "from gear, gear_type, event_gear "
                             "where eg_evt_id = ? and eg_gear_id = gear_id and gear_gt_id = gt_id"),
              {record.evt_id});
    if (!gearRows.empty())
        for (size_t r = 0; r < gearRows[0].size(); ++r) {
            TGearInfoStructure item;
            item.gear_id = gearRows[0][r].toInt();
            item.gear_name = gearRows[1][r];
            item.gear_buy_date = DateFromGridText(gearRows[2][r]);
            item.gear_initial_distance = gearRows[3][r];
            item.gear_total_distance = gearRows[4][r];
            item.gear_scale_id = gearRows[5][r].toInt();
            item.gear_active = gearRows[6][r] == QLatin1String("1");
            item.gear_type = std::make_shared<TGearTypeStructure>();
            item.gear_type->gt_id = gearRows[7][r].toInt();
            item.gear_type->gt_name = gearRows[8][r];
            item.gear_deleted = gearRows[9][r] == QLatin1String("1");
            gear.push_back(std::move(item));
        }

    const TStringArray wxRows =
        Query(QStringLiteral("select ew_id, ew_measurement, ew_scale_id from event_weather where ew_evt_id = ? "
                             "order by ew_id"),
              {record.evt_id});
    if (!wxRows.empty())
        for (size_t r = 0; r < wxRows[0].size(); ++r)
            weather.push_back({wxRows[0][r].toInt(), wxRows[1][r], wxRows[2][r].toInt()});

    // The arrays are always replaced, so a record never keeps details of
    // another load; on a failure above the record stays as it was.
    record.lap_count = int(laps.size());
    record.laps = std::move(laps);
    record.gear = std::move(gear);
    record.weather = std::move(weather);
}

void TdbModule::UpdateEventTitle(int eventId, const QString &title)
{
    // The title is stored exactly as given. The change is noted, with the stored date, only when
    // the update touched a row.
    if (RunSQL(QStringLiteral("update event set evt_title = ? where evt_id = ?"), {title, eventId}) > 0)
        NoteEvent(eventId, StoredEventDate(eventId), TEventChangeKind::Changed);
}

QDate TdbModule::StoredEventDate(int eventId)
{
    const TStringArray grid = Query(QStringLiteral("select evt_date from event where evt_id = ?"), {eventId});
    // An event id that is not stored gives an invalid QDate.
    return grid.empty() || grid[0].empty() ? QDate() : DateFromGridText(grid[0][0]);
}

std::optional<QString> TdbModule::StoredEventTitle(int eventId)
{
    const TStringArray grid = Query(QStringLiteral("select evt_title from event where evt_id = ?"), {eventId});
    // nullopt only when no event row exists; a NULL title still returns a value.
    if (grid.empty() || grid[0].empty())
        return std::nullopt;
    return grid[0][0];
}

int TdbModule::GetEventCount(int kind, const QString &idText)
{
    bool ok = false;
    // Surrounding spaces are allowed ("12 " counts event 12), while text like "abc" throws.
    const int id = idText.trimmed().toInt(&ok);
    if (!ok)
        throw TDatabaseError(QStringLiteral("\"%1\" is not a valid identifier.").arg(idText));
    const TStringArray grid =
        Query(kind == COUNT_BY_COURSE ? QStringLiteral("select count(*) from event where evt_crs_id = ?")
                                      : QStringLiteral("select count(*) from event where evt_et_id = ?"),
              {id});
    return grid.empty() ? 0 : grid[0][0].toInt();
}

int TdbModule::GetEventID(int userId, const QString &distance, int scaleId, const QDate &date,
                          const QTime &startTime, const QString &elapsed, const QDateTime &now)
{
    // A past event with a real distance and time is the same event when it
    // started at the same second; anything else can only match a planned event.
    const bool byStartTime = now >= QDateTime(date, QTime(0, 0)) &&
                             IsValidEventDistance(distance) && IsValidEventTime(elapsed);
    // Parameter order follows the placeholders: date, user, then the start time or planned type;
    // IsoDate throws for an invalid date.
    TSqlParams params{IsoDate(date), userId};
    QString sql = QStringLiteral("select evt_id, evt_distance, evt_scale_id from event where evt_date = ? "
                                 "and evt_user_id = ?");
    if (byStartTime) {
        sql += QStringLiteral(" and evt_start_time = ?");
        params << StoredTime(startTime);
    } else {
        sql += QStringLiteral(" and evt_type = ?");
        params << EVENT_PLANNED;
    }
    sql += QStringLiteral(" order by evt_id");
    // Distances are compared as real distances, whatever unit each was stored in.
    return FirstEventOfSameDistance(Query(sql, params), distance, scaleId);
}
