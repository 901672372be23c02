#include "EventRecordRow.h"

#include "DataModule.h"

#include <QSqlQuery>

using namespace EventRecordColumns;

namespace {
QString TextOf(const QSqlQuery &q, int c)
{
    const QVariant v = q.value(c);
    return v.isNull() ? QString() : v.toString();
}

int IntOr(const QSqlQuery &q, int c, int none)
{
    const QVariant v = q.value(c);
    return v.isNull() ? none : v.toInt();
}
} // namespace

QString EventRecordSelect()
{
    return QStringLiteral("select evt_id, evt_user_id, evt_crs_id, evt_et_id, evt_wx_id, evt_distance, "
                          "evt_scale_id, evt_date, evt_start_time, evt_end_time, evt_icon, evt_notes, "
                          "evt_calories, ev_id, ev_hr_resting, ev_hr_chron, ev_hr_max, ev_hr_in_zone, "
                          "ev_hr_scale_id, ev_hr_time, ev_hr_notes, ev_weight, ev_weight_scale_id, ev_sleep, "
                          "ev_body_fat, evt_title "
                          "from event left outer join event_vitals on evt_id = ev_evt_id ");
}

void ReadEventRecordRow(const QSqlQuery &q, int status, int eventClass, TEventInfoStructure &e)
{
    e.node_type = status;
    e.evt_id = q.value(C_ID).toInt();
    e.evt_user_id = q.value(C_USER).toInt();
    e.evt_crs_id = IntOr(q, C_CRS, -1);
    e.evt_et_id = q.value(C_ET).toInt();
    e.event_class = eventClass;
    e.evt_title = TextOf(q, C_TITLE);
    e.evt_wx_id = IntOr(q, C_WX, -1);
    e.evt_distance = TextOf(q, C_DISTANCE);
    e.evt_scale_id = q.value(C_SCALE).toInt();
    const QString dateText = TextOf(q, C_DATE);
    e.evt_date = QDate::fromString(dateText, Qt::ISODate);
    if (!e.evt_date.isValid())
        throw TDatabaseError(QStringLiteral("The event date \"%1\" is not a valid date.").arg(dateText));
    e.evt_start_time = TimeFromGridText(TextOf(q, C_START));
    e.evt_end_time = TextOf(q, C_END);
    e.evt_icon = IntOr(q, C_ICON, -1);
    e.evt_notes = TextOf(q, C_NOTES);
    e.evt_type = status;
    e.evt_calories = q.value(C_CALORIES).toFloat();

    TVitalStatsStructure &v = e.vitals;
    v.ev_id = IntOr(q, C_EV_ID, -1);
    v.ev_hr_resting = IntOr(q, C_HR_RESTING, 0);
    v.ev_hr_chron = IntOr(q, C_HR_CHRON, 0);
    v.ev_hr_max = IntOr(q, C_HR_MAX, 0);
    v.ev_hr_in_zone = IntOr(q, C_HR_IN_ZONE, 0);
    v.ev_hr_scale_id = IntOr(q, C_HR_SCALE, 0);
    v.ev_hr_time = TextOf(q, C_HR_TIME);
    v.ev_hr_notes = TextOf(q, C_HR_NOTES);
    v.ev_weight = TextOf(q, C_WEIGHT);
    v.ev_weight_scale_id = IntOr(q, C_WEIGHT_SCALE, 0);
    v.ev_sleep = TextOf(q, C_SLEEP);
    v.ev_body_fat = TextOf(q, C_BODY_FAT);
}
