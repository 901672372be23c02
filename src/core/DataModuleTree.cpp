// The event tree's branches: the current user's planned or logged events,
// grouped by week, newest first; and the whole records of a user's events for
// anything that must see every one of them.

#include "ClassFilter.h"
#include "Conversions.h"
#include "DataModule.h"
#include "ErrorLog.h"
#include "EventListing.h"
#include "EventRecordRow.h"
#include "EventText.h"
#include "Lookups.h"

#include <QHash>
#include <QSqlQuery>
#include <QSet>

namespace {
// The reference names and classes that the captions and images need, read from
// the caches once per load so that each event costs a hash look-up instead of
// a walk through a cache.
struct TTreeLookups {
    QHash<int, int> typeClass;
    QHash<int, QString> typeName;
    QHash<int, QString> courseName;
    QSet<int> raceCourses;
    QHash<int, QString> distanceUnit;

    TTreeLookups() : typeClass(EventTypeClasses())
    {
        // The first entry of an identifier wins, as in the lookups by identifier.
        for (const auto &t : gblEventTypes)
            if (!typeName.contains(t->et_id))
                typeName.insert(t->et_id, t->et_name);
        for (const auto &c : gblCourseInfo)
            if (!courseName.contains(c->crs_id))
                courseName.insert(c->crs_id, c->crs_name);
        for (const auto &r : gblRaceInfo)
            if (r->rc_course_id > 0)
                raceCourses.insert(r->rc_course_id);
    }

    QString unitOf(int scaleId)
    {
        auto it = distanceUnit.find(scaleId);
        if (it == distanceUnit.end())
            it = distanceUnit.insert(scaleId, GetDistanceValue(scaleId));
        return it.value();
    }
};

// Index (evt_user_id, evt_type, evt_date) gives the rows of one user, status
// and date range in order; the bounds are always bound, open ones as texts
// below and above every ISO date.
const QString &RecordQuery()
{
    static const QString query = EventRecordSelect()
        + QStringLiteral("where evt_user_id = ? and evt_type = ? and evt_date >= ? and evt_date <= ? "
                         "order by evt_date desc, evt_id desc");
    return query;
}

// Reads one row of the record query; false when the class filter drops it.
bool ReadEventRecord(const QSqlQuery &q, int status, int classFilter, const TTreeLookups &lookups,
                     TEventInfoStructure &e)
{
    const int eventClass = lookups.typeClass.value(q.value(EventRecordColumns::C_ET).toInt(), 0);
    if (!ClassFilterPasses(classFilter, eventClass))
        return false;
    ReadEventRecordRow(q, status, eventClass, e);
    e.lap_count = -1;
    return true;
}

// Runs the record query for one user, status and date range.
void ReadEventRecords(TdbModule &db, int userId, int status, const TDateBounds &dates,
                      const std::function<void(const QSqlQuery &)> &reader)
{
    db.ReadRows(RecordQuery(), {userId, status, LowerDateBound(dates), UpperDateBound(dates)}, reader);
}
} // namespace

namespace {
// The node of a record read by ReadEventRecord: its caption (the title, else
// the template's) and its image.
void CaptionNode(TLoadedEventNode &node, const QString &titleTemplate, TTreeLookups &lookups)
{
    const TEventInfoStructure &e = node.record;
    const QString title = e.evt_title.trimmed();
    if (!title.isEmpty()) {
        node.caption = title;
    } else {
        const TCaptionNames captionNames{lookups.typeName.value(e.evt_et_id), lookups.courseName.value(e.evt_crs_id),
                                         lookups.unitOf(e.evt_scale_id)};
        node.caption = BuildDefaultNodeCaption(titleTemplate, e, captionNames);
    }
    node.image = (e.evt_crs_id > 0 && lookups.raceCourses.contains(e.evt_crs_id)) ? IMG_RACE
                                                                                   : EventClassImage(e.event_class);
}

// Appends a node to the last week, or to a new week when its date leaves
// that one: the rows come newest first, so a week's events come together.
void AppendToItsWeek(std::vector<TWeekGroup> &weeks, TLoadedEventNode &&node, int weekStartsOn)
{
    const QDate date = node.record.evt_date;
    const QDate weekStart = WeekStartOf(date, weekStartsOn);
    if (weeks.empty() || weekStart != weeks.back().weekStart)
        weeks.push_back(TWeekGroup{GetEventWeek(date, weekStartsOn), weekStart, {}});
    weeks.back().events.push_back(std::move(node));
}

// Identifiers per statement of a load by identifiers: the statement text stays
// the same for every batch, the places a short batch leaves are bound to 0,
// which no event has.
constexpr int kIdsPerStatement = 200;

const QString &RecordsByIdQuery()
{
    // The rows are found by their keys; the user and the status only test
    // them ("+" keeps the user's index from being walked instead).
    static const QString query = EventRecordSelect()
        + QStringLiteral("where evt_id in (%1) and +evt_user_id = ? and +evt_type = ?")
              .arg(Placeholders(kIdsPerStatement));
    return query;
}
} // namespace

std::vector<TWeekGroup> LoadUserEventRecordsByWeek(TdbModule &db, const TTreeEventsQuery &query)
{
    std::vector<TWeekGroup> weeks;
    if (!ClassFilterSelectsAny(query.classFilter))
        return weeks;   // any other filter value keeps no event
    TTreeLookups lookups;
    ReadEventRecords(db, query.userId, query.status, query.dates, [&](const QSqlQuery &q) {
        TLoadedEventNode node;
        TEventInfoStructure &e = node.record;
        if (!ReadEventRecord(q, query.status, query.classFilter, lookups, e))
            return;
        CaptionNode(node, query.titleTemplate, lookups);
        AppendToItsWeek(weeks, std::move(node), query.weekStartsOn);
    });
    return weeks;
}

std::vector<TLoadedEventNode> LoadEventNodesById(TdbModule &db, const TTreeEventsQuery &query,
                                                 const std::vector<int> &ids)
{
    std::vector<TLoadedEventNode> nodes;
    if (!ClassFilterSelectsAny(query.classFilter) || ids.empty())
        return nodes;
    TTreeLookups lookups;
    for (size_t first = 0; first < ids.size(); first += kIdsPerStatement) {
        for (const int status : {EVENT_PLANNED, EVENT_LOGGED}) {
            TSqlParams params;
            for (size_t i = first; i < first + kIdsPerStatement; ++i)
                params << (i < ids.size() ? ids[i] : 0);
            params << query.userId << status;
            db.ReadRows(RecordsByIdQuery(), params, [&](const QSqlQuery &q) {
                TLoadedEventNode node;
                if (!ReadEventRecord(q, status, query.classFilter, lookups, node.record))
                    return;
                CaptionNode(node, query.titleTemplate, lookups);
                nodes.push_back(std::move(node));
            });
        }
    }
    return nodes;
}

namespace {
// The few columns an event node shows: its place (status, date, identifier),
// its caption's inputs and its image's.
const QString &NodeHeadsByIdQuery()
{
    static const QString query =
        QStringLiteral("select evt_id, evt_type, evt_et_id, evt_crs_id, evt_title, evt_distance, evt_scale_id, "
                       "evt_date from event where evt_id in (%1) and +evt_user_id = ? and +evt_type in (?, ?)")
            .arg(Placeholders(kIdsPerStatement));
    return query;
}
} // namespace

namespace {
// Reads one row of a head query (the columns of NodeHeadsByIdQuery); false
// when the class filter drops it.
bool ReadNodeHead(const TRowReader &q, const TTreeEventsQuery &query, TTreeLookups &lookups, TLoadedEventNode &node)
{
    const int eventClass = lookups.typeClass.value(q.Int(2), 0);
    if (!ClassFilterPasses(query.classFilter, eventClass))
        return false;
    TEventInfoStructure &e = node.record;
    e.evt_id = q.Int(0);
    e.evt_type = e.node_type = q.Int(1);
    e.evt_user_id = query.userId;
    e.evt_et_id = q.Int(2);
    e.event_class = eventClass;
    e.evt_crs_id = q.IsNull(3) ? -1 : q.Int(3);
    e.evt_title = q.Text(4);
    e.evt_distance = q.Text(5);
    e.evt_scale_id = q.Int(6);
    e.evt_date = q.IsoDate(7);
    if (!e.evt_date.isValid())
        throw TDatabaseError(QStringLiteral("The event date \"%1\" is not a valid date.").arg(q.Text(7)));
    e.lap_count = -1;
    CaptionNode(node, query.titleTemplate, lookups);
    return true;
}
} // namespace

std::vector<TWeekGroup> TdbModule::GetUserEvents(const TTreeEventsQuery &query)
{
    std::vector<TWeekGroup> weeks;
    if (!ClassFilterSelectsAny(query.classFilter))
        return weeks;
    static const QString sql =
        QStringLiteral("select evt_id, evt_type, evt_et_id, evt_crs_id, evt_title, evt_distance, evt_scale_id, "
                       "evt_date from event where evt_user_id = ? and evt_type = ? and evt_date >= ? and "
                       "evt_date <= ? order by evt_date desc, evt_id desc");
    TTreeLookups lookups;
    ReadRowsFast(sql, {query.userId, query.status, LowerDateBound(query.dates), UpperDateBound(query.dates)},
                    [&](const TRowReader &q) {
                        TLoadedEventNode node;
                        if (!ReadNodeHead(q, query, lookups, node))
                            return;
                        AppendToItsWeek(weeks, std::move(node), query.weekStartsOn);
                    });
    return weeks;
}

std::vector<TLoadedEventNode> LoadEventNodeHeadsById(TdbModule &db, const TTreeEventsQuery &query,
                                                     const std::vector<int> &ids)
{
    std::vector<TLoadedEventNode> nodes;
    if (!ClassFilterSelectsAny(query.classFilter) || ids.empty())
        return nodes;
    nodes.reserve(ids.size());
    TTreeLookups lookups;
    for (size_t first = 0; first < ids.size(); first += kIdsPerStatement) {
        TSqlParams params;
        for (size_t i = first; i < first + kIdsPerStatement; ++i)
            params << (i < ids.size() ? ids[i] : 0);
        params << query.userId << EVENT_PLANNED << EVENT_LOGGED;
        db.ReadRowsFast(NodeHeadsByIdQuery(), params, [&](const TRowReader &q) {
            TLoadedEventNode node;
            if (ReadNodeHead(q, query, lookups, node))
                nodes.push_back(std::move(node));
        });
    }
    return nodes;
}

// ---------------------------------------------------------------- whole records

namespace {
// Laps, gear and weather of every event of one user and status, a query each,
// handed to the records they belong to (records not in the index are skipped).
void LoadDetails(TdbModule &db, int userId, int status, std::vector<TEventInfoStructure> &records,
                 const QHash<int, size_t> &index)
{
    static const TEventDetailQueries queries{
        QStringLiteral("select " EVENT_LAP_COLUMNS " from event_lap join event on evt_id = el_evt_id "
                       "where evt_user_id = ? and evt_type = ? order by el_evt_id, el_lap_id"),
        QStringLiteral("select " EVENT_GEAR_COLUMNS " "
                       "from event_gear join event on evt_id = eg_evt_id "
                       "join gear on gear_id = eg_gear_id join gear_type on gt_id = gear_gt_id "
                       "where evt_user_id = ? and evt_type = ? order by eg_evt_id, event_gear.rowid"),
        QStringLiteral("select " EVENT_WEATHER_COLUMNS " "
                       "from event_weather join event on evt_id = ew_evt_id "
                       "where evt_user_id = ? and evt_type = ? order by ew_evt_id, ew_id")};
    LoadEventDetails(db, queries, {userId, status}, records, index);
}
} // namespace

std::vector<TEventInfoStructure> GetUserEventRecords(TdbModule &db, const TEventListFilter &filter, bool bothStatuses,
                                                     bool withDetails)
{
    std::vector<TEventInfoStructure> records;
    if (filter.classFilter < 0 || filter.classFilter > 5)
        return records;
    const TTreeLookups lookups;
    const std::vector<int> statuses =
        bothStatuses ? std::vector<int>{EVENT_PLANNED, EVENT_LOGGED} : std::vector<int>{filter.status};
    for (const int status : statuses) {
        QHash<int, size_t> index;
        ReadEventRecords(db, filter.userId, status, filter.dates, [&](const QSqlQuery &q) {
            TEventInfoStructure e;
            if (!ReadEventRecord(q, status, filter.classFilter, lookups, e))
                return;
            if (filter.eventTypeId && e.evt_et_id != *filter.eventTypeId)
                return;
            if (filter.courseId && e.evt_crs_id != *filter.courseId)
                return;
            index.insert(e.evt_id, records.size());
            records.push_back(std::move(e));
        });
        if (withDetails && !index.isEmpty())
            LoadDetails(db, filter.userId, status, records, index);
    }
    return records;
}
