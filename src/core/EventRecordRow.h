#pragma once
// An event record with its vitals as one row of a query: the tree's branches
// and the stream of whole records read the same columns the same way.

#include <QHash>
#include <QString>
#include <QVariantList>

#include <vector>

class QSqlQuery;
class TdbModule;
struct TEventInfoStructure;
struct TEventLapStructure;
struct TGearInfoStructure;
struct TWeatherInfoStructure;

// Column positions of the row: the event's columns, the vitals row's id, then
// one column per described vital (EventFields.h), in that table's order.
namespace EventRecordColumns {
enum : int {
    C_ID, C_USER, C_CRS, C_ET, C_WX, C_DISTANCE, C_SCALE, C_DATE, C_START, C_END, C_ICON, C_NOTES, C_CALORIES,
    C_TITLE, C_EV_ID, C_VITALS
};
}
// The number of columns of the row; a caller may select more after them.
int EventRecordColumnCount();

// The columns of the row, as a select list.
QString EventRecordColumnList();
// The select list of those columns with its joins, up to (not including) the
// caller's "where".
QString EventRecordSelect();

// Fills the record (status, class and every column; laps, gear and weather are
// left alone, and so is lap_count) from a row of such a query. Raises
// TDatabaseError for a stored date that is not a valid date.
void ReadEventRecordRow(const QSqlQuery &q, int status, int eventClass, TEventInfoStructure &e);

// A column's text, empty for NULL; a column's number, `none` for NULL.
QString ColumnText(const QSqlQuery &q, int column);
int ColumnIntOr(const QSqlQuery &q, int column, int none);
// "?, ?, ..., ?": count places for the values of an "in (...)" list.
QString Placeholders(int count);

// The detail rows of whole records. Each query selects the event id first and
// then the columns below, in this order; the readers take the row after the id.
#define EVENT_LAP_COLUMNS "el_evt_id, el_id, el_lap_id, el_time, el_distance, el_scale_id, el_notes, el_et_id, el_calories"
#define EVENT_GEAR_COLUMNS                                                                                            \
    "eg_evt_id, gear_id, gear_name, gear_buy_date, gear_initial_distance, gear_total_distance, gear_scale_id, "      \
    "gear_active, gt_id, gt_name, gear_deleted"
#define EVENT_WEATHER_COLUMNS "ew_evt_id, ew_id, ew_measurement, ew_scale_id"
TEventLapStructure ReadEventLapRow(const QSqlQuery &q, int eventId);
TGearInfoStructure ReadEventGearRow(const QSqlQuery &q);
TWeatherInfoStructure ReadEventWeatherRow(const QSqlQuery &q);

// The laps, gear and weather of the records, one query each: the three
// statements select EVENT_LAP_COLUMNS, EVENT_GEAR_COLUMNS and
// EVENT_WEATHER_COLUMNS in event order, all bound to the same values. Rows go
// to the record whose event id the index holds (others are skipped); each
// indexed record's lap_count becomes its number of laps.
struct TEventDetailQueries {
    QString laps;
    QString gear;
    QString weather;
};
void LoadEventDetails(TdbModule &db, const TEventDetailQueries &queries, const QVariantList &params,
                      std::vector<TEventInfoStructure> &records, const QHash<int, size_t> &index);
