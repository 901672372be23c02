/*
 * Turns Qt SQL query rows into the event, lap, gear and weather structures, and builds the event
 * select those rows come from. EventRecordColumnList and EventRecordSelect produce the columns in
 * the order that the C_ constants index, with one trailing column per vital field from C_VITALS
 * onward, and ReadEventRecordRow reads them by those positions. LoadEventDetails runs three detail
 * queries with the same parameters, each with the event id in column 0. It files every row under
 * the record found through an id-to-position index and skips ids the index lacks. Null columns
 * read as null text or a fallback number chosen per field.
 */
#include "EventRecordRow.h"

#include "Conversions.h"
#include "DataModule.h"
#include "EventFields.h"

#include <QSqlQuery>

using namespace EventRecordColumns;

QString ColumnText(const QSqlQuery &q, int column)
{
    const QVariant v = q.value(column);
    return v.isNull() ? QString() : v.toString();
}

// NULL and empty text give none; any other text goes through QVariant::toInt, so a non-numeric
// text such as "abc" gives 0, not none.
int ColumnIntOr(const QSqlQuery &q, int column, int none)
{
    const QVariant v = q.value(column);
    // An empty text, as older data files may hold, is no number either.
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()) ? none : v.toInt();
}

// For count 3 this gives "?, ?, ?"; for 0 or less it gives an empty text.
QString Placeholders(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += i ? QStringLiteral(", ?") : QStringLiteral("?");
    return text;
}

// Must equal the number of names EventRecordColumnList emits, or the C_ positions and the select
// disagree.
int EventRecordColumnCount() { return C_VITALS + kVitalFieldCount; }

QString EventRecordColumnList()
{
    QString list = QStringLiteral("evt_id, evt_user_id, evt_crs_id, evt_et_id, evt_wx_id, evt_distance, "
                                  "evt_scale_id, evt_date, evt_start_time, evt_end_time, evt_icon, evt_notes, "
                                  "evt_calories, evt_title, ev_id");
    for (const TVitalField &f : kVitalFields)
        list += QStringLiteral(", ") + QLatin1String(f.column);
    return list;
}

QString EventRecordSelect()
{
    // The outer join keeps events that have no vitals row; their ev_id and vital columns come back
    // NULL and read as -1, 0 or null text. The trailing space lets callers append a where or order
    // clause.
    return QStringLiteral("select ") + EventRecordColumnList()
        + QStringLiteral(" from event left outer join event_vitals on evt_id = ev_evt_id ");
}

// status fills both node_type and evt_type. A date that is not ISO yyyy-MM-dd throws
// TDatabaseError after the earlier fields are already set, so e is left partly filled.
void ReadEventRecordRow(const QSqlQuery &q, int status, int eventClass, TEventInfoStructure &e)
{
    e.node_type = status;
    e.evt_id = q.value(C_ID).toInt();
    e.evt_user_id = q.value(C_USER).toInt();
    // -1 stands for no course when the column is NULL or empty.
    e.evt_crs_id = ColumnIntOr(q, C_CRS, -1);
    e.evt_et_id = q.value(C_ET).toInt();
    e.event_class = eventClass;
    e.evt_title = ColumnText(q, C_TITLE);
    e.evt_wx_id = ColumnIntOr(q, C_WX, -1);
    e.evt_distance = ColumnText(q, C_DISTANCE);
    e.evt_scale_id = q.value(C_SCALE).toInt();
    const QString dateText = ColumnText(q, C_DATE);
    e.evt_date = QDate::fromString(dateText, Qt::ISODate);
    if (!e.evt_date.isValid())
        throw TDatabaseError(QStringLiteral("The event date \"%1\" is not a valid date.").arg(dateText));
    e.evt_start_time = TimeFromGridText(ColumnText(q, C_START));
    e.evt_end_time = ColumnText(q, C_END);
    e.evt_icon = ColumnIntOr(q, C_ICON, -1);
    e.evt_notes = ColumnText(q, C_NOTES);
    e.evt_type = status;
    e.evt_calories = q.value(C_CALORIES).toFloat();

    TVitalStatsStructure &v = e.vitals;
    v.ev_id = ColumnIntOr(q, C_EV_ID, -1);
    // Column C_VITALS + i belongs to kVitalFields[i], the same order EventRecordColumnList
    // appended them in.
    for (int i = 0; i < kVitalFieldCount; ++i) {
        const TVitalField &f = kVitalFields[i];
        // A field with a whole-number member pointer reads as an int with 0 for none; otherwise
        // its text member pointer takes the column text.
        if (f.whole)
            v.*f.whole = ColumnIntOr(q, C_VITALS + i, 0);
        else
            v.*f.text = ColumnText(q, C_VITALS + i);
    }
}

// Column 0 holds the event id that LoadEventDetails matched, so the lap fields start at column 1.
TEventLapStructure ReadEventLapRow(const QSqlQuery &q, int eventId)
{
    TEventLapStructure lap;
    lap.el_evt_id = eventId;
    lap.el_id = q.value(1).toInt();
    lap.el_lap_id = q.value(2).toInt();
    lap.el_time = ColumnText(q, 3);
    lap.display_time = FormatTime(lap.el_time);
    lap.el_distance = ColumnText(q, 4);
    lap.el_scale_id = q.value(5).toInt();
    lap.el_notes = ColumnText(q, 6);
    lap.el_et_id = q.value(7).toInt();
    lap.el_calories = q.value(8).toFloat();
    return lap;
}

// gear_active and gear_deleted are true only for the exact text "1"; each item gets its own gear
// type object.
TGearInfoStructure ReadEventGearRow(const QSqlQuery &q)
{
    TGearInfoStructure item;
    item.gear_id = q.value(1).toInt();
    item.gear_name = ColumnText(q, 2);
    item.gear_buy_date = DateFromGridText(ColumnText(q, 3));
    item.gear_initial_distance = ColumnText(q, 4);
    item.gear_total_distance = ColumnText(q, 5);
    item.gear_scale_id = q.value(6).toInt();
    item.gear_active = ColumnText(q, 7) == QLatin1String("1");
    item.gear_type = std::make_shared<TGearTypeStructure>();
    item.gear_type->gt_id = q.value(8).toInt();
    item.gear_type->gt_name = ColumnText(q, 9);
    item.gear_deleted = ColumnText(q, 10) == QLatin1String("1");
    return item;
}

TWeatherInfoStructure ReadEventWeatherRow(const QSqlQuery &q)
{
    // Brace order follows the structure's members: column 1, the measurement text, then the scale.
    return {q.value(1).toInt(), ColumnText(q, 2), q.value(3).toInt()};
}

void LoadEventDetails(TdbModule &db, const TEventDetailQueries &queries, const QVariantList &params,
                      std::vector<TEventInfoStructure> &records, const QHash<int, size_t> &index)
{
    // Every indexed record starts at zero laps, so one with no lap rows reports 0 even though its
    // laps vector is not cleared here.
    for (const size_t at : index)
        records[at].lap_count = 0;
    // Returns null for an event id the index does not hold, and such rows are dropped.
    auto recordOf = [&](const QSqlQuery &q) -> TEventInfoStructure * {
        const auto it = index.constFind(q.value(0).toInt());
        return it == index.constEnd() ? nullptr : &records[it.value()];
    };
    db.ReadRows(queries.laps, params, [&](const QSqlQuery &q) {
        if (TEventInfoStructure *record = recordOf(q)) {
            record->laps.push_back(ReadEventLapRow(q, record->evt_id));
            // lap_count follows laps.size() after each append.
            record->lap_count = int(record->laps.size());
        }
    });
    db.ReadRows(queries.gear, params, [&](const QSqlQuery &q) {
        if (TEventInfoStructure *record = recordOf(q))
            record->gear.push_back(ReadEventGearRow(q));
    });
    db.ReadRows(queries.weather, params, [&](const QSqlQuery &q) {
        if (TEventInfoStructure *record = recordOf(q))
            record->weather.push_back(ReadEventWeatherRow(q));
    });
}
