// The events that the charts plot: a user's logged events of a period with
// their heart rates, and the legs of the multisport ones, read in one lean
// pass each.

#include "ChartData.h"
#include "DataModule.h"
#include "Records.h"

#include <QHash>

namespace {
int IntOr(const TRowReader &q, int column, int otherwise) { return q.IsNull(column) ? otherwise : q.Int(column); }
} // namespace

// Reads in two passes: first each logged event of the user between first and last inclusive, then
// the legs of the multisport ones, which are attached to their events. The returned events keep
// the first query's order of date, start time and identifier.
std::vector<TChartEvent> GetChartEvents(TdbModule &db, int userId, const QDate &first, const QDate &last)
{
    std::vector<TChartEvent> events;
    // Maps an event identifier to its position in events. The first pass fills it and the second
    // uses it to find the event that owns each leg.
    QHash<int, size_t> indexOf;
    const QString from = first.toString(Qt::ISODate);
    const QString to = last.toString(Qt::ISODate);

    db.ReadRowsFast(QStringLiteral("select evt_id, evt_date, et_class, evt_distance, evt_scale_id, evt_end_time, "
                               "ev_hr_resting, ev_hr_chron, ev_hr_max, ev_hr_in_zone "
                               "from event left outer join event_type on evt_et_id = et_id "
                               "left outer join event_vitals on evt_id = ev_evt_id "
                               "where evt_user_id = ? and evt_type = ? and evt_date >= ? and evt_date <= ? "
                               "order by evt_date, evt_start_time, evt_id"),
                {userId, EVENT_LOGGED, from, to}, [&](const TRowReader &q) {
                    // The vitals join can give one event several rows; because of the ordering by
                    // identifier within date and time, the first row read is the one kept.
                    const int id = q.Int(0);
                    if (indexOf.contains(id))
                        return;   // a second vitals row adds nothing
                    TChartEvent e;
                    e.evt_id = id;
                    // The date is read as ISO first, with the stored text parsed as a fallback. A
                    // date that neither reading accepts throws, which stops the whole read.
                    e.date = q.IsoDate(1);
                    if (!e.date.isValid())
                        e.date = QDate::fromString(q.Text(1), Qt::ISODate);
                    if (!e.date.isValid())
                        throw TDatabaseError(
                            QStringLiteral("The event date \"%1\" is not a valid date.").arg(q.Text(1)));
                    // With the left outer join, an event whose type is gone has a NULL class, so
                    // it is charted as EVENT_CLASS_NONE.
                    e.eventClass = IntOr(q, 2, EVENT_CLASS_NONE);
                    e.distance = q.Text(3);
                    e.scaleId = q.Int(4);
                    e.elapsed = q.Text(5);
                    e.hrResting = q.Int(6);
                    e.hrChron = q.Int(7);
                    e.hrMax = q.Int(8);
                    e.hrInZone = q.Int(9);
                    indexOf.insert(id, events.size());
                    events.push_back(std::move(e));
                });

    // Uses the same user, status and date filters as the first query, narrowed to multisport
    // types. Legs come in lap order, so they are appended in sequence.
    db.ReadRowsFast(QStringLiteral("select el_evt_id, et_class, el_distance, el_scale_id, el_time "
                               "from event_lap left outer join event_type on el_et_id = et_id "
                               "where el_evt_id in (select evt_id from event where evt_user_id = ? and evt_type = ? "
                               "and evt_date >= ? and evt_date <= ? and evt_et_id in "
                               "(select et_id from event_type where et_class = ?)) "
                               "order by el_evt_id, el_lap_id, el_id"),
                {userId, EVENT_LOGGED, from, to, EVENT_CLASS_MULTISPORT}, [&](const TRowReader &q) {
                    const auto it = indexOf.constFind(q.Int(0));
                    // A leg whose event was not kept by the first pass is dropped rather than
                    // charted alone.
                    if (it == indexOf.cend())
                        return;
                    TChartLap lap;
                    lap.eventClass = IntOr(q, 1, EVENT_CLASS_NONE);
                    lap.distance = q.Text(2);
                    lap.scaleId = q.Int(3);
                    lap.time = q.Text(4);
                    events[it.value()].laps.push_back(std::move(lap));
                });
    return events;
}
