// The days on which the current user has events, for the month calendar's
// bold days.

#include "AppState.h"
#include "DataModule.h"
#include "ErrorLog.h"

#include <QSqlQuery>

QSet<QDate> TdbModule::GetEventDays(const QDate &first, const QDate &last)
{
    QSet<QDate> days;
    try {
        const TMainState &state = frmMainState();
        const int filter = state.FilterByClass;
        // The calendar marks what the tree shows: both statuses, through the
        // class filter (any value outside 0 to 5 shows nothing).
        if (filter < 0 || filter > 5 || !first.isValid() || !last.isValid())
            return days;
        ReadRows(QStringLiteral("select distinct evt_date from event "
                                "left outer join event_type on et_id = evt_et_id "
                                "where evt_user_id = ? and evt_date >= ? and evt_date <= ? "
                                "and (? = 0 or coalesce(et_class, 0) = ? - 1)"),
                 {state.CurrentUser, first.toString(Qt::ISODate), last.toString(Qt::ISODate), filter, filter},
                 [&](const QSqlQuery &q) {
                     const QDate day = QDate::fromString(q.value(0).toString(), Qt::ISODate);
                     if (day.isValid())
                         days.insert(day);
                 });
    } catch (const std::exception &e) {
        ReportException(DATABASE_UNIT, "GetEventDays", e);
    }
    return days;
}
