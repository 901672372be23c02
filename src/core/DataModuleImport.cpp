// The importers' statements.

#include "DataModuleImport.h"

#include "Conversions.h"
#include "DataModule.h"

int FindImportDuplicate(TdbModule &db, int userId, const QString &distance, int scaleId, const QDate &date,
                        const QTime &startTime, bool planned)
{
    if (!date.isValid())
        throw TDatabaseError(QStringLiteral("The event date is not a valid date."));
    TSqlParams params{date.toString(Qt::ISODate), userId};
    QString sql = planned ? QStringLiteral("select evt_id, evt_distance, evt_scale_id from event where evt_date = ? "
                                           "and evt_user_id = ? and evt_type = ? order by evt_id")
                          : QStringLiteral("select evt_id, evt_distance, evt_scale_id from event where evt_date = ? "
                                           "and evt_user_id = ? and evt_start_time = ? and evt_type in (?, ?) "
                                           "order by evt_id");
    if (planned)
        params << EVENT_PLANNED;
    else
        // Both kinds are named so that the search runs on the index of user,
        // kind and day instead of every event of the user.
        params << (startTime.isValid() ? startTime.toString(QStringLiteral("HH:mm:ss")) : QStringLiteral("00:00:00"))
               << EVENT_PLANNED << EVENT_LOGGED;
    // The distance is compared as a real distance, not as text: the same
    // event stored in miles comes back in kilometres after a change of units.
    const TStringArray grid = db.Query(sql, params);
    for (size_t row = 0; !grid.empty() && row < grid[0].size(); ++row)
        if (IsSameRealDistance(grid[1][row], grid[2][row].toInt(), distance, scaleId))
            return grid[0][row].toInt();
    return 0;
}
