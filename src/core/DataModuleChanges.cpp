// Changes to a stored event: the change set applied in one transaction, and
// the gear totals, which move from what the event added before to what it
// adds now, so that they agree with what storing and deleting events add and take.

#include "DataModule.h"
#include "DataModuleBinding.h"
#include "EventFields.h"
#include "EventText.h"
#include "Numbers.h"

#include <cmath>
#include <map>

namespace {
using namespace binding;

// "update <table> set a = ?, b = ? where <key> = ?" from constant column
// clauses, with their values bound in the same order.
class TUpdateStatement {
public:
    TUpdateStatement(const char *table, const char *key) : m_table(table), m_key(key) {}
    void Add(const QString &clause, const QVariant &value)
    {
        m_clauses << clause;
        m_values << value;
    }
    void Add(const char *clause, const QVariant &value) { Add(QString::fromLatin1(clause), value); }
    template <typename T> void AddIf(const char *clause, const std::optional<T> &change)
    {
        if (change)
            Add(clause, QVariant(*change));
    }
    template <typename T> void AddIf(const QString &clause, const TNullableChange<T> &change)
    {
        if (change)
            Add(clause, Nullable(*change));
    }
    template <typename T> void AddIf(const char *clause, const TNullableChange<T> &change)
    {
        if (change)
            Add(clause, Nullable(*change));
    }
    bool Empty() const { return m_clauses.isEmpty(); }
    const QStringList &Clauses() const { return m_clauses; }
    const QVariantList &Values() const { return m_values; }
    void Run(TdbModule &db, int id) const
    {
        if (Empty())
            return;
        QVariantList params = m_values;
        params << id;
        db.RunSQL(QStringLiteral("update %1 set %2 where %3 = ?")
                      .arg(QString::fromLatin1(m_table), m_clauses.join(QStringLiteral(", ")), QString::fromLatin1(m_key)),
                  params);
    }

private:
    const char *m_table;
    const char *m_key;
    QStringList m_clauses;
    QVariantList m_values;
};

// A number of a change set, refused when it is not finite.
std::optional<double> Finite(const std::optional<double> &value, const QString &what)
{
    if (value && !std::isfinite(*value))
        throw TDatabaseError(QStringLiteral("The %1 is not a valid number.").arg(what));
    return value;
}

template <typename T> TNullableChange<double> FiniteChange(const TNullableChange<T> &change, const QString &what)
{
    if (change && *change)
        Finite(**change, what);
    return change;
}

void UpdateEventRow(TdbModule &db, int eventId, const TEventChanges &c)
{
    TUpdateStatement event("event", "evt_id");
    if (c.date)
        event.Add("evt_date = ?", IsoDate(*c.date));
    event.AddIf("evt_title = ?", c.title);
    if (c.startTime)
        event.Add("evt_start_time = ?", StoredTime(*c.startTime));
    event.AddIf("evt_et_id = ?", c.eventTypeId);
    event.AddIf("evt_crs_id = ?", c.courseId);
    if (c.distance) // checked as a number, stored as typed
        event.Add("evt_distance = ?", EventDistance(*c.distance));
    event.AddIf("evt_scale_id = ?", c.scaleId);
    if (c.elapsed) {
        event.Add("evt_end_time = ?", Elapsed(*c.elapsed));
    }
    if (c.calories)
        event.Add("evt_calories = ?", EventCalories(*c.calories));
    event.AddIf("evt_notes = ?", c.notes);
    event.AddIf("evt_wx_id = ?", c.conditionId);
    event.AddIf("evt_type = ?", c.status);
    event.Run(db, eventId);
}

void ReplaceGearLinks(TdbModule &db, int eventId, const std::vector<int> &gearIds)
{
    db.RunSQL(QStringLiteral("delete from event_gear where eg_evt_id = ?"), {eventId});
    for (int gearId : gearIds)
        db.RunSQL(QStringLiteral("insert into event_gear (eg_evt_id, eg_gear_id) values (?, ?)"), {eventId, gearId});
}

void ChangeWeather(TdbModule &db, int eventId, const TEventChanges &c)
{
    if (c.removeAllWeather)
        db.RunSQL(QStringLiteral("delete from event_weather where ew_evt_id = ?"), {eventId});
    for (const TMeasurementChange &m : c.weather) {
        for (int scaleId : m.removeScaleIds)
            db.RunSQL(QStringLiteral("delete from event_weather where ew_evt_id = ? and ew_scale_id = ?"),
                      {eventId, scaleId});
        if (m.value)
            db.RunSQL(QStringLiteral("insert into event_weather (ew_evt_id, ew_measurement, ew_scale_id) "
                                     "values (?, ?, ?)"),
                      {eventId, *Finite(m.value, QStringLiteral("weather measurement")), m.scaleId});
    }
}

void ChangeVitals(TdbModule &db, int eventId, const TVitalsChanges &v)
{
    // One clause per described vital that the change set holds, with the
    // column's constant name.
    TUpdateStatement row("event_vitals", "ev_evt_id");
    for (const TVitalField &f : kVitalFields) {
        const QString clause = QLatin1String(f.column) + QStringLiteral(" = ?");
        if (f.wholeChange)
            row.AddIf(clause, v.*f.wholeChange);
        else if (f.textChange)
            row.AddIf(clause, v.*f.textChange);
        else if (f.numberChange)
            row.AddIf(clause, FiniteChange(v.*f.numberChange, QString::fromLatin1(f.importName).toLower()));
    }
    if (row.Empty())
        return;

    const TStringArray existing =
        db.Query(QStringLiteral("select count(*) from event_vitals where ev_evt_id = ?"), {eventId});
    if (!existing.empty() && existing[0][0].toInt() > 0) {
        row.Run(db, eventId);
        return;
    }
    // No row yet: one with the values given, and none when all are NULL.
    QStringList columns{QStringLiteral("ev_evt_id")};
    QStringList marks{QStringLiteral("?")};
    QVariantList values{eventId};
    bool given = false;
    for (qsizetype i = 0; i < row.Clauses().size(); ++i) {
        columns << row.Clauses()[i].section(QLatin1Char(' '), 0, 0);
        marks << QStringLiteral("?");
        values << row.Values()[i];
        given = given || !row.Values()[i].isNull();
    }
    if (given)
        db.RunSQL(QStringLiteral("insert into event_vitals (%1) values (%2)")
                      .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                  values);
}

void ReplaceLaps(TdbModule &db, int eventId, const std::vector<TEventLapStructure> &laps)
{
    db.RunSQL(QStringLiteral("delete from event_lap where el_evt_id = ?"), {eventId});
    for (const TEventLapStructure &lap : laps) {
        const QString notes = lap.el_notes.trimmed();
        db.RunSQL(QStringLiteral("insert into event_lap (el_evt_id, el_et_id, el_lap_id, el_time, el_distance, "
                                 "el_calories, el_scale_id, el_notes) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {eventId, lap.el_et_id, lap.el_lap_id, lap.el_time,
                   Number(lap.el_distance, QStringLiteral("lap distance")), Calories(lap.el_calories),
                   lap.el_scale_id, TextOrNull(notes)});
    }
}

// The rows the change makes the event point at. Another running copy may
// have deleted one since the event was loaded (it deletes only what no event
// uses yet): the change is refused, naming it, and nothing is written.
void RequireChangedReferences(TdbModule &db, const TEventChanges &c)
{
    if (c.eventTypeId)
        RequireRow(db, TMissingReferenceError::EventType, *c.eventTypeId);
    if (c.courseId && *c.courseId && **c.courseId > 0)
        RequireRow(db, TMissingReferenceError::Course, **c.courseId);
    if (c.gearIds)
        for (int gearId : *c.gearIds)
            RequireRow(db, TMissingReferenceError::Gear, gearId);
    if (c.laps)
        for (const TEventLapStructure &lap : *c.laps)
            if (lap.el_et_id > 0)
                RequireRow(db, TMissingReferenceError::EventType, lap.el_et_id);
}

} // namespace

void TdbModule::UpdateEvent(int eventId, const TEventChanges &changes)
{
    Transaction([&] {
        // What the event added to its gear before the change, as stored.
        const TEventGearShare gearBefore = GetEventGearShare(eventId);
        RequireChangedReferences(*this, changes);
        UpdateEventRow(*this, eventId, changes);
        if (changes.gearIds)
            ReplaceGearLinks(*this, eventId, *changes.gearIds);
        ChangeWeather(*this, eventId, changes);
        ChangeVitals(*this, eventId, changes.vitals);
        if (changes.laps)
            ReplaceLaps(*this, eventId, *changes.laps);
        ChangeEventGearTotals(gearBefore, GetEventGearShare(eventId));
        NoteEvent(eventId, StoredEventDate(eventId), TEventChangeKind::Changed);
    });
}

float TdbModule::GetEventCalories(int eventId)
{
    const TStringArray grid = Query(QStringLiteral("select evt_calories from event where evt_id = ?"), {eventId});
    if (grid.empty())
        throw TDatabaseError(QStringLiteral("The event %1 no longer exists.").arg(eventId));
    return grid[0][0].toFloat();
}

TEventGearShare TdbModule::GetEventGearShare(int eventId)
{
    TEventGearShare share;
    const TStringArray event =
        Query(QStringLiteral("select evt_distance, evt_scale_id from event where evt_id = ?"), {eventId});
    if (event.empty())
        throw TDatabaseError(QStringLiteral("The event %1 no longer exists.").arg(eventId));
    share.distance = event[0][0];
    share.scaleId = event[1][0].toInt();
    // A link to a gear item that is gone counts for nothing.
    const TStringArray links = Query(QStringLiteral("select gear_id, gear_scale_id from event_gear, gear "
                                                    "where eg_evt_id = ? and eg_gear_id = gear_id"),
                                     {eventId});
    if (!links.empty())
        for (size_t row = 0; row < links[0].size(); ++row)
            share.links.emplace_back(links[0][row].toInt(), links[1][row].toInt());
    return share;
}

void TdbModule::ChangeEventGearTotals(const TEventGearShare &before, const TEventGearShare &after)
{
    // The change of each item's total, one contribution per link as storing
    // adds one per link. Every linked event counts, planned or logged, as in
    // storing, deleting and the reconcile: logging a planned event moves only
    // the difference between its old and its new distance.
    std::map<int, double> change;
    auto add = [&change](const TEventGearShare &share, int sign) {
        for (const auto &[gearId, gearScaleId] : share.links)
            change[gearId] += sign * GetGearDistance(share.distance, share.scaleId, gearScaleId);
    };
    add(before, -1);
    add(after, 1);
    for (const auto &[gearId, amount] : change) {
        const double rounded = RoundTiesEven(amount, 2);
        if (rounded == 0)
            continue;
        RunSQL(QStringLiteral("update gear set gear_total_distance = round(coalesce(gear_total_distance, 0) + ?, 2) "
                              "where gear_id = ?"),
               {rounded, gearId});
        NoteReference(REF_GEAR);
    }
}
