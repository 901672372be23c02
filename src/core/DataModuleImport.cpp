// The importers' statements.

#include "DataModuleImport.h"

#include "DataModule.h"

int FindImportDuplicate(TdbModule &db, int userId, const QString &distance, int scaleId, const QDate &date,
                        const QTime &startTime, bool planned)
{
    if (!date.isValid())
        throw TDatabaseError(QStringLiteral("The event date is not a valid date."));
    TSqlParams params{distance, scaleId, date.toString(Qt::ISODate), userId};
    QString sql = planned ? QStringLiteral("select evt_id from event where evt_distance = ? and evt_scale_id = ? "
                                           "and evt_date = ? and evt_user_id = ? and evt_type = ? order by evt_id")
                          : QStringLiteral("select evt_id from event where evt_distance = ? and evt_scale_id = ? "
                                           "and evt_date = ? and evt_user_id = ? and evt_start_time = ? "
                                           "and evt_type in (?, ?) order by evt_id");
    if (planned)
        params << EVENT_PLANNED;
    else
        // Both kinds are named so that the search runs on the index of user,
        // kind and day instead of every event of the user.
        params << (startTime.isValid() ? startTime.toString(QStringLiteral("HH:mm:ss")) : QStringLiteral("00:00:00"))
               << EVENT_PLANNED << EVENT_LOGGED;
    const TStringArray grid = db.Query(sql, params);
    return grid.empty() || grid[0].empty() ? 0 : grid[0][0].toInt();
}
