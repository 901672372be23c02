#pragma once
// Texts and small figures of one event that the store and the main window
// share: the week caption, the default node caption, the time addition of the
// lists and reports, and the readers of an event record's calories, distance
// and tree image.

#include "Records.h"

#include <QDate>
#include <QString>

// How many days (0 to 6) the date lies after the first day of its week, with
// weekStartsOn counted 1 = Sunday ... 7 = Saturday. This is the one place that
// converts between that count and QDate::dayOfWeek (1 = Monday ... 7 = Sunday).
// A weekStartsOn outside 1 to 7 counts as Sunday.
int DaysBackToWeekStart(const QDate &date, int weekStartsOn);
// The first day of the date's week, counted the same way.
QDate WeekStartOf(const QDate &date, int weekStartsOn);

// The caption of the week that holds the date: "MM/dd/yyyy - MM/dd/yyyy", the
// week starting on weekStartsOn; raises TConversionError for an invalid date.
QString GetEventWeek(const QDate &date, int weekStartsOn);

// The caption of an untitled event node, built by the template (the user's
// default title: five triples of "+"/"-" and a code: D% date,
// L% class, E% event type, C% course, T% distance), e.g. with "+D%-E%+C%+T%-L%"
// "06/24/2005 :: Park :: 5 Mile(s)". Falls back to the date when the template
// shows nothing. The names come from the caches.
QString GetDefaultNodeCaption(const TEventInfoStructure &record, const QString &titleTemplate);

// The same with the names supplied by the caller, for loops over many events
// that look the names up in their own tables.
struct TCaptionNames {
    QString eventTypeName;
    QString courseName;
    QString distanceUnit;   // "Mile(s)" ... for the event's scale
};
QString BuildDefaultNodeCaption(const QString &titleTemplate, const TEventInfoStructure &record,
                                const TCaptionNames &names);

// Adds a time text "00:00:00.00" to a running total of the same form whose hours
// may have any number of digits ("99:59:59.99" + "00:00:00.01" =
// "100:00:00.00"). When a part of either text is not a number, result is the
// total unchanged and the answer is false; nothing is reported (the caller
// decides).
bool GetEventTime(const QString &total, const QString &time, QString &result);
// Reports, once for whatever the user asked to see (a list, a report, a
// calendar), the elapsed times that GetEventTime could not add: the total went
// on without them. firstTime names one of them for the log. Nothing when count
// is 0.
void ReportUnaddedTimes(int count, const QString &firstTime = QString());

// The calories of an event record.
float GetEventCalories(const TEventInfoStructure &record);

// The tree image of an event: IMG_RACE on a race course, else by its class.
int EventNodeImage(const TEventInfoStructure &record);
int EventClassImage(int eventClass);

// An event's distance as it counts on a gear item: converted from the event's
// scale into the gear's own scale and rounded to 2 decimals (ties to even);
// 0 when the distance is not a number.
double GetGearDistance(const QString &distance, int eventScaleId, int gearScaleId);
