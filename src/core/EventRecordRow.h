#pragma once
// An event record with its vitals as one row of a query: the tree's branches
// and the stream of whole records read the same columns the same way.

#include <QString>

class QSqlQuery;
struct TEventInfoStructure;

// Column positions of the row.
namespace EventRecordColumns {
enum : int {
    C_ID, C_USER, C_CRS, C_ET, C_WX, C_DISTANCE, C_SCALE, C_DATE, C_START, C_END, C_ICON, C_NOTES, C_CALORIES,
    C_EV_ID, C_HR_RESTING, C_HR_CHRON, C_HR_MAX, C_HR_IN_ZONE, C_HR_SCALE, C_HR_TIME, C_HR_NOTES, C_WEIGHT,
    C_WEIGHT_SCALE, C_SLEEP, C_BODY_FAT, C_TITLE
};
}

// The select list of those columns with its joins, up to (not including) the
// caller's "where".
QString EventRecordSelect();

// Fills the record (status, class and every column; laps, gear and weather are
// left alone, and so is lap_count) from a row of such a query. Raises
// TDatabaseError for a stored date that is not a valid date.
void ReadEventRecordRow(const QSqlQuery &q, int status, int eventClass, TEventInfoStructure &e);
