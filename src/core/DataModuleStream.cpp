// Whole event records of a user, read a batch at a time: the batch's events
// through one keyset-paged query (the event index gives them in order, so a
// page costs the same wherever it starts), then the laps, gear and weather of
// that batch only, one query each.

#include "ClassFilter.h"
#include "Conversions.h"
#include "DataModule.h"
#include "EventRecordRow.h"
#include "EventStream.h"
#include "Lookups.h"

#include <QHash>
#include <QSqlQuery>

#include <climits>

namespace {
using namespace EventRecordColumns;

// One page: the rows after the last one handed out (by date, then id, both
// descending), within the user's status and date bounds. The upper date bound
// is the lower of the filter's and the last row's date, so the index scan
// starts where the last page ended instead of at the top (the index holds the
// identifier after the date, so it gives the order without sorting).
const QString &PageQuery()
{
    static const QString query = EventRecordSelect()
        + QStringLiteral("where evt_user_id = ? and evt_type = ? and evt_date >= ? and evt_date <= ? "
                         "and (evt_date < ? or evt_id < ?) "
                         "order by evt_date desc, evt_id desc limit ?");
    return query;
}

// The laps, gear and weather of one batch. The statement text depends on the
// batch size only; the identifiers are bound (unused places get -1, which no
// event has).
void LoadBatchDetails(TdbModule &db, std::vector<TEventInfoStructure> &batch, int batchSize)
{
    QHash<int, size_t> index;
    TSqlParams ids;
    for (size_t i = 0; i < batch.size(); ++i) {
        index.insert(batch[i].evt_id, i);
        ids << batch[i].evt_id;
    }
    while (ids.size() < batchSize)
        ids << -1;
    const QString in = Placeholders(batchSize);
    LoadEventDetails(db,
                     {QStringLiteral("select " EVENT_LAP_COLUMNS " from event_lap where el_evt_id in (%1) "
                                     "order by el_evt_id, el_lap_id")
                          .arg(in),
                      QStringLiteral("select " EVENT_GEAR_COLUMNS " "
                                     "from event_gear join gear on gear_id = eg_gear_id "
                                     "join gear_type on gt_id = gear_gt_id where eg_evt_id in (%1) "
                                     "order by eg_evt_id, event_gear.rowid")
                          .arg(in),
                      QStringLiteral("select " EVENT_WEATHER_COLUMNS " from event_weather "
                                     "where ew_evt_id in (%1) order by ew_evt_id, ew_id")
                          .arg(in)},
                     ids, batch, index);
}
} // namespace

void ForEachUserEventRecord(TdbModule &db, const TEventListFilter &filter,
                            const std::function<void(TEventInfoStructure &)> &each, int batchSize)
{
    if (!ClassFilterSelectsAny(filter.classFilter))
        return;
    batchSize = std::max(1, batchSize);
    const QHash<int, int> typeClass = EventTypeClasses();

    for (const int status : {EVENT_PLANNED, EVENT_LOGGED}) {
        // Above every ISO date and every identifier: the first page starts at the top.
        QString lastDate = QStringLiteral("9999-99-99");
        int lastId = INT_MAX;
        for (;;) {
            std::vector<TEventInfoStructure> batch;
            int rows = 0;
            const QString upper = std::min(UpperDateBound(filter.dates), lastDate);
            db.ReadRows(PageQuery(),
                        {filter.userId, status, LowerDateBound(filter.dates), upper, lastDate, lastId, batchSize},
                        [&](const QSqlQuery &q) {
                ++rows;
                lastDate = ColumnText(q, C_DATE);
                lastId = q.value(C_ID).toInt();
                const int eventTypeId = q.value(C_ET).toInt();
                const int eventClass = typeClass.value(eventTypeId, 0);
                if (!ClassFilterPasses(filter.classFilter, eventClass))
                    return;
                if (filter.eventTypeId && eventTypeId != *filter.eventTypeId)
                    return;
                if (filter.courseId && ColumnIntOr(q, C_CRS, -1) != *filter.courseId)
                    return;
                TEventInfoStructure e;
                ReadEventRecordRow(q, status, eventClass, e);
                batch.push_back(std::move(e));
            });
            if (!batch.empty())
                LoadBatchDetails(db, batch, batchSize);
            for (TEventInfoStructure &e : batch)
                each(e);
            if (rows < batchSize)
                break;
        }
    }
}
