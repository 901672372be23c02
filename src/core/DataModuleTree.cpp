// The event tree's two branches: the current user's planned or logged events,
// grouped by week, newest first.

#include "AppState.h"
#include "DataModule.h"
#include "ErrorLog.h"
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

    TTreeLookups()
    {
        // The first entry of an identifier wins, as in the lookups by identifier.
        for (const auto &t : gblEventTypes) {
            if (!typeClass.contains(t->et_id)) {
                typeClass.insert(t->et_id, t->et_class);
                typeName.insert(t->et_id, t->et_name);
            }
        }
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

// Column positions of the tree query.
enum : int {
    C_ID, C_USER, C_CRS, C_ET, C_WX, C_DISTANCE, C_SCALE, C_DATE, C_START, C_END, C_ICON, C_NOTES, C_CALORIES,
    C_EV_ID, C_HR_RESTING, C_HR_CHRON, C_HR_MAX, C_HR_IN_ZONE, C_HR_SCALE, C_HR_TIME, C_HR_NOTES, C_WEIGHT,
    C_WEIGHT_SCALE, C_SLEEP, C_BODY_FAT, C_TITLE
};

int IntOr(const QString &text, int none) { return text.isEmpty() ? none : text.toInt(); }
} // namespace

std::vector<TWeekGroup> TdbModule::GetUserEvents(int status)
{
    std::vector<TWeekGroup> weeks;
    try {
        const TMainState &state = frmMainState();
        const int filter = state.FilterByClass;
        if (filter < 0 || filter > 5)
            return weeks;   // any other filter value keeps no event

        TTreeLookups lookups;
        const QString titleTemplate = state.DefaultTitle;
        const int weekStartsOn = state.WeekStartsOn;
        QDate lastWeekStart;
        ReadRows(
            QStringLiteral("select evt_id, evt_user_id, evt_crs_id, evt_et_id, evt_wx_id, evt_distance, "
                           "evt_scale_id, evt_date, evt_start_time, evt_end_time, evt_icon, evt_notes, "
                           "evt_calories, ev_id, ev_hr_resting, ev_hr_chron, ev_hr_max, ev_hr_in_zone, "
                           "ev_hr_scale_id, ev_hr_time, ev_hr_notes, ev_weight, ev_weight_scale_id, ev_sleep, "
                           "ev_body_fat, evt_title "
                           "from event left outer join event_vitals on evt_id = ev_evt_id "
                           "where evt_user_id = ? and evt_type = ? "
                           "order by evt_date desc, evt_id desc"),
            {state.CurrentUser, status}, [&](const QSqlQuery &q) {
            // Texts as the grid gives them: NULL reads as an empty text.
            auto col = [&](int c) -> QString {
                const QVariant v = q.value(c);
                return v.isNull() ? QString() : v.toString();
            };

            const int eventTypeId = col(C_ET).toInt();
            const int eventClass = lookups.typeClass.value(eventTypeId, 0);
            if (filter != 0 && eventClass != filter - 1)
                return;

            TLoadedEventNode node;
            TEventInfoStructure &e = node.record;
            e.node_type = status;
            e.evt_id = col(C_ID).toInt();
            e.evt_user_id = col(C_USER).toInt();
            e.evt_crs_id = IntOr(col(C_CRS), -1);
            e.evt_et_id = eventTypeId;
            e.event_class = eventClass;
            e.evt_title = col(C_TITLE);
            e.evt_wx_id = IntOr(col(C_WX), -1);
            e.evt_distance = col(C_DISTANCE);
            e.evt_scale_id = col(C_SCALE).toInt();
            e.evt_date = QDate::fromString(col(C_DATE), Qt::ISODate);
            if (!e.evt_date.isValid())
                throw TDatabaseError(QStringLiteral("The event date \"%1\" is not a valid date.").arg(col(C_DATE)));
            e.evt_start_time = TimeFromGridText(col(C_START));
            e.evt_end_time = col(C_END);
            e.evt_icon = IntOr(col(C_ICON), -1);
            e.evt_notes = col(C_NOTES);
            e.evt_type = status;
            e.evt_calories = q.value(C_CALORIES).toFloat();
            e.lap_count = -1;

            TVitalStatsStructure &v = e.vitals;
            v.ev_id = IntOr(col(C_EV_ID), -1);
            v.ev_hr_resting = IntOr(col(C_HR_RESTING), 0);
            v.ev_hr_chron = IntOr(col(C_HR_CHRON), 0);
            v.ev_hr_max = IntOr(col(C_HR_MAX), 0);
            v.ev_hr_in_zone = IntOr(col(C_HR_IN_ZONE), 0);
            v.ev_hr_scale_id = IntOr(col(C_HR_SCALE), 0);
            v.ev_hr_time = col(C_HR_TIME);
            v.ev_hr_notes = col(C_HR_NOTES);
            v.ev_weight = col(C_WEIGHT);
            v.ev_weight_scale_id = IntOr(col(C_WEIGHT_SCALE), 0);
            v.ev_sleep = col(C_SLEEP);
            v.ev_body_fat = col(C_BODY_FAT);

            // Rows come newest first, so a new week starts whenever the date
            // leaves the current week.
            const QDate weekStart = e.evt_date.addDays(-DaysBackToWeekStart(e.evt_date, weekStartsOn));
            if (weeks.empty() || weekStart != lastWeekStart) {
                weeks.push_back(TWeekGroup{GetEventWeek(e.evt_date, weekStartsOn), {}});
                lastWeekStart = weekStart;
            }

            const QString title = e.evt_title.trimmed();
            if (!title.isEmpty()) {
                node.caption = title;
            } else {
                const TCaptionNames names{lookups.typeName.value(e.evt_et_id), lookups.courseName.value(e.evt_crs_id),
                                          lookups.unitOf(e.evt_scale_id)};
                node.caption = BuildDefaultNodeCaption(titleTemplate, e, names);
            }
            node.image = (e.evt_crs_id > 0 && lookups.raceCourses.contains(e.evt_crs_id))
                ? IMG_RACE
                : EventClassImage(eventClass);

            weeks.back().events.push_back(std::move(node));
        });
    } catch (const std::exception &e) {
        ReportException(DATABASE_UNIT, "GetUserEvents", e);
    }
    return weeks;
}
