// Activity and report queries: one day's events for the activity calendars,
// and the totals and rows of a period for the activity report.

#include "ClassFilter.h"
#include "Conversions.h"
#include "EventTotals.h"
#include "DataModule.h"
#include "EventListing.h"
#include "EventRecordRow.h"
#include "EventText.h"
#include "Numbers.h"

#include <QSqlQuery>

namespace {
// The class filter in a statement: the filter bound twice. A filter that
// selects nothing is refused before any query runs.
#define CLASS_FILTER_CONDITION "(? = 0 or et_class = ? - 1) "

// The bounds of a period as bound values: the ISO start and the ISO end, or an
// empty text for no upper bound. Invalid date texts are refused.
std::pair<QString, QString> PeriodBounds(const QString &startText, const QString &endText)
{
    const QString start = IsoFromProgramDate(startText);
    const QString end = endText.trimmed().isEmpty() ? QString() : IsoFromProgramDate(endText);
    return {start, end};
}

int IntOr(const QVariant &v, int none) { return v.isNull() || v.toString().isEmpty() ? none : v.toInt(); }
QString Text(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }

// The period condition shared by the totals and the rows: logged events of the
// user strictly between the bounds, of the filtered class.
const char *const kPeriodCondition = "where evt_user_id = ? and evt_type = 1 and evt_date > ? "
                                     "and (coalesce(?, '') = '' or evt_date < ?) and " CLASS_FILTER_CONDITION;

TSqlParams PeriodParams(int userId, const std::pair<QString, QString> &bounds, int classFilter)
{
    return {userId, bounds.first, bounds.second, bounds.second, classFilter, classFilter};
}
} // namespace

std::vector<TEventInfoStructure> TdbModule::GetUserActivity(int userId, int classFilter, const QDate &date)
{
    std::vector<TEventInfoStructure> events;
    if (!ClassFilterSelectsAny(classFilter) || !date.isValid())
        return events;
    ReadRows(QStringLiteral("select evt_id, evt_user_id, evt_crs_id, evt_et_id, evt_distance, evt_scale_id, "
                            "evt_date, evt_start_time, evt_end_time, evt_notes, evt_calories, evt_title, evt_type, "
                            "et_class from event left join event_type on evt_et_id = et_id "
                            "where evt_user_id = ? and evt_date = ? and " CLASS_FILTER_CONDITION
                            "order by evt_start_time, evt_id"),
             {userId, date.toString(Qt::ISODate), classFilter, classFilter}, [&](const QSqlQuery &q) {
                 TEventInfoStructure e;
                 e.evt_id = q.value(0).toInt();
                 e.evt_user_id = q.value(1).toInt();
                 e.evt_crs_id = IntOr(q.value(2), -1);
                 e.evt_et_id = q.value(3).toInt();
                 e.evt_distance = Text(q.value(4));
                 e.evt_scale_id = q.value(5).toInt();
                 e.evt_date = date;
                 e.evt_start_time = TimeFromGridText(Text(q.value(7)));
                 e.evt_end_time = Text(q.value(8));
                 e.evt_notes = Text(q.value(9));
                 e.evt_calories = q.value(10).toFloat();
                 e.evt_title = Text(q.value(11));
                 e.evt_type = q.value(12).toInt();
                 e.node_type = e.evt_type;
                 e.event_class = IntOr(q.value(13), EVENT_CLASS_NONE);
                 e.evt_wx_id = -1;
                 e.lap_count = -1;
                 events.push_back(std::move(e));
             });
    return events;
}

TReportTotals TdbModule::GetReportDetails(int userId, const QString &startText, const QString &endText,
                                          int classFilter, int measurementScale)
{
    TReportTotals totals;
    QString totalTime = QStringLiteral("00:00:00.00");
    float distanceSum = 0;
    float calorieSum = 0;
    int count = 0;
    if (ClassFilterSelectsAny(classFilter)) {
        const auto bounds = PeriodBounds(startText, endText);
        ReadRows(QString::fromLatin1("select evt_distance, evt_scale_id, evt_end_time, evt_calories "
                                     "from event left join event_type on evt_et_id = et_id ")
                     + QLatin1String(kPeriodCondition),
                 PeriodParams(userId, bounds, classFilter), [&](const QSqlQuery &q) {
                     distanceSum += GetEventDistance(Text(q.value(0)), q.value(1).toInt(), measurementScale);
                     // A time that cannot be added leaves the total as it was;
                     // the report names it once.
                     QString sum;
                     if (GetEventTime(totalTime, FormatTime(Text(q.value(2))), sum)) {
                         totalTime = sum;
                     } else if (totals.unaddedTimes++ == 0) {
                         totals.firstUnaddedTime = Text(q.value(2));
                     }
                     calorieSum += q.value(3).toFloat();
                     ++count;
                 });
    }
    // An empty period totals 0, so the distance never shows a unit alone.
    totals.totalDistance = FloatToStr(RoundTiesEven(distanceSum, 2));
    totals.averageSpeed = GetAverageSpeed(totals.totalDistance, totalTime, true, measurementScale);
    totals.averagePace = GetAveragePace(totals.totalDistance, totalTime, true, measurementScale);
    totals.totalTime = ShortTotalTimeText(totalTime);
    totals.totalDistance += measurementScale == MEASURE_IMPERIAL ? QStringLiteral(" mile(s)") : QStringLiteral(" km(s)");
    totals.calories = FloatToStr(calorieSum);
    totals.eventCount = QString::number(count);
    return totals;
}

std::vector<TEventInfoStructure> TdbModule::GetReportInfo(int userId, const QString &startText,
                                                          const QString &endText, int classFilter)
{
    std::vector<TEventInfoStructure> rows;
    if (!ClassFilterSelectsAny(classFilter))
        return rows;
    const auto bounds = PeriodBounds(startText, endText);
    // The event and vitals columns every whole-record reader selects, and the class after them.
    static const QString query = QStringLiteral("select ") + EventRecordColumnList()
        + QStringLiteral(", et_class from event left outer join event_vitals on evt_id = ev_evt_id "
                         "left join event_type on evt_et_id = et_id ")
        + QLatin1String(kPeriodCondition) + QLatin1String("order by evt_date, evt_start_time, evt_id");
    ReadRows(query, PeriodParams(userId, bounds, classFilter), [&](const QSqlQuery &q) {
        TEventInfoStructure e;
        ReadEventRecordRow(q, EVENT_LOGGED, IntOr(q.value(EventRecordColumnCount()), EVENT_CLASS_NONE), e);
        e.lap_count = -1;
        rows.push_back(std::move(e));
    });
    return rows;
}

void LoadReportEventDetails(TdbModule &db, int userId, const QString &startText, const QString &endText,
                            std::vector<TEventInfoStructure> &rows)
{
    if (rows.empty())
        return;
    // One pass per table over the period's logged events; the rows not in the
    // report (another class) are skipped.
#define REPORT_EVENTS "where evt_user_id = ? and evt_type = 1 and evt_date > ? and (coalesce(?, '') = '' or evt_date < ?) "
    static const TEventDetailQueries queries{
        QStringLiteral("select " EVENT_LAP_COLUMNS " from event_lap join event on evt_id = el_evt_id " REPORT_EVENTS
                       "order by el_evt_id, el_lap_id"),
        QStringLiteral("select " EVENT_GEAR_COLUMNS " from event_gear join event on evt_id = eg_evt_id "
                       "join gear on gear_id = eg_gear_id join gear_type on gt_id = gear_gt_id " REPORT_EVENTS
                       "order by eg_evt_id, event_gear.rowid"),
        QStringLiteral("select " EVENT_WEATHER_COLUMNS " from event_weather join event on evt_id = ew_evt_id "
                       REPORT_EVENTS "order by ew_evt_id, ew_id")};
#undef REPORT_EVENTS
    QHash<int, size_t> index;
    index.reserve(qsizetype(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].laps.clear();
        rows[i].gear.clear();
        rows[i].weather.clear();
        index.insert(rows[i].evt_id, i);
    }
    const auto bounds = PeriodBounds(startText, endText);
    LoadEventDetails(db, queries, {userId, bounds.first, bounds.second, bounds.second}, rows, index);
}
