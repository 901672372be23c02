// The importers' statements.

#include "DataModuleImport.h"

#include "Conversions.h"
#include "DataModule.h"

int FindImportDuplicate(TdbModule &db, int userId, const QString &distance, int scaleId, const QDate &date,
                        const QTime &startTime, bool planned)
{
    // An invalid date is refused before any query runs, so the search never binds an empty date
    // text.
    if (!date.isValid())
        throw TDatabaseError(QStringLiteral("The event date is not a valid date."));
    TSqlParams params{date.toString(Qt::ISODate), userId};
    QString sql = planned ? QStringLiteral("select evt_id, evt_distance, evt_scale_id from event where evt_date = ? "
                                           "and evt_user_id = ? and evt_type = ? order by evt_id")
                          : QStringLiteral("select evt_id, evt_distance, evt_scale_id from event where evt_date = ? "
                                           "and evt_user_id = ? and evt_start_time = ? and evt_type in (?, ?) "
                                           "order by evt_id");
    // A planned import matches any planned event of that day whatever its start. A logged one
    // needs the same start second, with a missing start counting as midnight, and may match a
    // stored event of either kind.
    if (planned)
        params << EVENT_PLANNED;
    else
        // Both kinds are named so that the search runs on the index of user,
        // kind and day instead of every event of the user.
        params << (startTime.isValid() ? startTime.toString(QStringLiteral("HH:mm:ss")) : QStringLiteral("00:00:00"))
               << EVENT_PLANNED << EVENT_LOGGED;
    return FirstEventOfSameDistance(db.Query(sql, params), distance, scaleId);
}

int FirstEventOfSameDistance(const TStringArray &rows, const QString &distance, int scaleId)
{
    // The grid holds one vector per column, so rows[0].size() is the row count. An empty grid
    // gives 0, and the lowest evt_id wins because the query sorts by it.
    for (size_t row = 0; !rows.empty() && row < rows[0].size(); ++row)
        if (IsSameRealDistance(rows[1][row], rows[2][row].toInt(), distance, scaleId))
            return rows[0][row].toInt();
    return 0;
}
