// The events that the charts plot: a user's logged events of a period with
// their heart rates, and the legs of the multisport ones.

#include "ChartData.h"
#include "DataModule.h"
#include "EventRecordRow.h"
#include "Records.h"

#include <QHash>
#include <QSqlQuery>

std::vector<TChartEvent> GetChartEvents(TdbModule &db, int userId, const QDate &first, const QDate &last)
{
    std::vector<TChartEvent> events;
    QHash<int, size_t> indexOf;
    const QString from = first.toString(Qt::ISODate);
    const QString to = last.toString(Qt::ISODate);

    db.ReadRows(QStringLiteral("select evt_id, evt_date, et_class, evt_distance, evt_scale_id, evt_end_time, "
                               "ev_hr_resting, ev_hr_chron, ev_hr_max, ev_hr_in_zone "
                               "from event left outer join event_type on evt_et_id = et_id "
                               "left outer join event_vitals on evt_id = ev_evt_id "
                               "where evt_user_id = ? and evt_type = ? and evt_date >= ? and evt_date <= ? "
                               "order by evt_date, evt_start_time, evt_id"),
                {userId, EVENT_LOGGED, from, to}, [&](const QSqlQuery &q) {
                    const int id = q.value(0).toInt();
                    if (indexOf.contains(id))
                        return;   // a second vitals row adds nothing
                    TChartEvent e;
                    e.evt_id = id;
                    e.date = QDate::fromString(ColumnText(q, 1), Qt::ISODate);
                    if (!e.date.isValid())
                        throw TDatabaseError(
                            QStringLiteral("The event date \"%1\" is not a valid date.").arg(ColumnText(q, 1)));
                    e.eventClass = ColumnIntOr(q, 2, EVENT_CLASS_NONE);
                    e.distance = ColumnText(q, 3);
                    e.scaleId = ColumnIntOr(q, 4, 0);
                    e.elapsed = ColumnText(q, 5);
                    e.hrResting = ColumnIntOr(q, 6, 0);
                    e.hrChron = ColumnIntOr(q, 7, 0);
                    e.hrMax = ColumnIntOr(q, 8, 0);
                    e.hrInZone = ColumnIntOr(q, 9, 0);
                    indexOf.insert(id, events.size());
                    events.push_back(std::move(e));
                });

    db.ReadRows(QStringLiteral("select el_evt_id, et_class, el_distance, el_scale_id, el_time "
                               "from event_lap left outer join event_type on el_et_id = et_id "
                               "where el_evt_id in (select evt_id from event where evt_user_id = ? and evt_type = ? "
                               "and evt_date >= ? and evt_date <= ? and evt_et_id in "
                               "(select et_id from event_type where et_class = ?)) "
                               "order by el_evt_id, el_lap_id, el_id"),
                {userId, EVENT_LOGGED, from, to, EVENT_CLASS_MULTISPORT}, [&](const QSqlQuery &q) {
                    const auto it = indexOf.constFind(q.value(0).toInt());
                    if (it == indexOf.cend())
                        return;
                    TChartLap lap;
                    lap.eventClass = ColumnIntOr(q, 1, EVENT_CLASS_NONE);
                    lap.distance = ColumnText(q, 2);
                    lap.scaleId = ColumnIntOr(q, 3, 0);
                    lap.time = ColumnText(q, 4);
                    events[it.value()].laps.push_back(std::move(lap));
                });
    return events;
}
