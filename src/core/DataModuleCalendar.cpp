// The days on which a user has events, for the month calendar's
// bold days.

#include "ClassFilter.h"
#include "DataModule.h"
#include "ErrorLog.h"
#include "EventListing.h"

#include <QSqlQuery>

QSet<QDate> TdbModule::GetEventDays(int userId, int classFilter, const QDate &first, const QDate &last)
{
    QSet<QDate> days;
    // The calendar marks what the tree shows: both statuses, through the
    // class filter.
    if (!ClassFilterSelectsAny(classFilter) || !first.isValid() || !last.isValid())
        return days;
    // Per status, so that the date index serves the month's range.
    for (const int status : {EVENT_PLANNED, EVENT_LOGGED})
        for (const QDate &day :
             ListEventDays(*this, userId, status, classFilter, TDateBounds::Between(first, last)))
            days.insert(day);
    return days;
}
