#pragma once
// Listings of one user's events straight from the data file: what the event
// list, the tree's lazily filled weeks, the calendar's marks, saved searches,
// reports and the export read. Each is one query over the event indexes;
// numbers are read as numbers. All of them raise TDatabaseError on a failed
// query and show nothing: the caller reports.
//
// The class filter is the tree's: 0 keeps every event, 1 to 5 keep the events
// of class 0 to 4 (the class of the event type in the event-type cache, 0 for
// a type that is not cached), any other value keeps none.

#include "Records.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QTime>

#include <functional>
#include <optional>
#include <vector>

class TdbModule;

// Inclusive date bounds; an absent bound is open.
struct TDateBounds {
    std::optional<QDate> from;
    std::optional<QDate> to;
    static TDateBounds Between(const QDate &first, const QDate &last) { return {first, last}; }
    static TDateBounds Day(const QDate &day) { return {day, day}; }
    static TDateBounds Before(const QDate &last) { return {std::nullopt, last}; }     // the day included
    static TDateBounds After(const QDate &first) { return {first, std::nullopt}; }    // the day included
};

// The bounds as the texts bound to "evt_date >= ? and evt_date <= ?".
QString LowerDateBound(const TDateBounds &dates);
QString UpperDateBound(const TDateBounds &dates);

// The bounds of a saved date search of a kind of TDateSearchKind (start and
// end as the search holds them); nullopt for a kind that selects nothing.
std::optional<TDateBounds> SearchBounds(int searchKind, const QDate &start, const QDate &end);

// Which events a listing takes.
struct TEventListFilter {
    int userId = 0;
    int status = EVENT_LOGGED;          // EVENT_PLANNED or EVENT_LOGGED
    int classFilter = 0;
    TDateBounds dates;
    std::optional<int> eventTypeId;     // only events of this type
    std::optional<int> courseId;        // only events on this course
    // The logged events, then the planned ones (status is then ignored).
    bool loggedThenPlanned = false;
};

// A short text kept inline, without an allocation of its own: a listing of
// many thousands of events holds two per row (distance and elapsed time).
// Longer or non-ASCII texts are kept as a QString.
class TShortText {
public:
    TShortText() = default;
    TShortText(const char *utf8, qsizetype size);
    TShortText(const QString &text);   // NOLINT: a text converts implicitly
    QString toString() const;
    operator QString() const { return toString(); }
    bool operator==(QLatin1String text) const;
    bool operator==(const QString &text) const { return toString() == text; }
    // The number the text holds (as TryParseNumber reads it); false when none.
    bool toNumber(double &value) const;
    // An elapsed time "hh:mm:ss.zz" in hundredths; false for any other text.
    bool toHundredths(qint64 &hundredths) const;

private:
    static constexpr int InlineSize = 15;
    char m_inline[InlineSize] = {};
    qint8 m_size = 0;   // 0 to 15: inline; -1: the text is m_long
    QString m_long;
};

// One event as a listing row needs it.
struct TListedEvent {
    int id = 0;
    int status = EVENT_LOGGED;
    QDate date;
    QTime start;
    TShortText elapsed;     // "hh:mm:ss.zz" as stored
    TShortText distance;    // as stored
    int scaleId = 0;
    int eventTypeId = 0;
    int courseId = -1;      // -1: none
    int eventClass = 0;     // from the event-type cache
    double calories = 0;
};

// What a listing's totals add up of each event, read without the rest of
// its row: a long listing keeps only the identities of its rows and reads the
// rows that are shown.
struct TListedFigures {
    int id = 0;
    int status = EVENT_LOGGED;
    int eventTypeId = 0;
    int eventClass = 0;     // from the event-type cache
    TShortText elapsed;
    TShortText distance;
    int scaleId = 0;
    double calories = 0;
};

// The columns a listing can be ordered by: the keys the event list sorts its
// columns by (the class letter, the date, the elapsed time, the distance in
// the user's unit, pace and speed (zero for planned events), the names of the
// type and the course, the start time and the calories).
enum class TListOrderKey { Class, Date, Elapsed, Distance, Pace, Speed, EventType, Course, Start, Calories };
struct TListOrderTerm {
    TListOrderKey key = TListOrderKey::Date;
    bool descending = false;
};
// An order of a listing: its terms, the first deciding, then the listing's
// own order (newest first). The ranks and factors are bound to the statement.
struct TListOrder {
    std::vector<TListOrderTerm> terms;
    QHash<int, int> classRanks;        // event type -> rank of its class letter
    int otherClassRank = -1;
    QHash<int, int> typeRanks;         // event type -> rank of its name
    int otherTypeRank = 0;
    QHash<int, int> courseRanks;       // course (-1: none) -> rank of its name
    int otherCourseRank = 0;
    QHash<int, double> distanceFactors;   // distance scale -> factor into the user's unit; other scales: 1
};

// The figures of the events of the filter, in the order (the listing's own
// order when it has no terms).
void ListEventFigures(TdbModule &db, const TEventListFilter &filter, const TListOrder &order,
                      const std::function<void(const TListedFigures &)> &sink);

// The listing rows of the user's events of the identifiers, in no particular
// order; identifiers of other users' or of deleted events give nothing.
std::vector<TListedEvent> ListEventsById(TdbModule &db, int userId, const std::vector<int> &ids);

// The distinct days, newest first, on which the user has events of the status
// that pass the class filter, within the bounds. The tree builds its week nodes
// from these.
std::vector<QDate> ListEventDays(TdbModule &db, int userId, int status, int classFilter,
                                 const TDateBounds &dates = {});

// The first days of the weeks (weekStartsOn: 1 = Sunday ... 7 = Saturday)
// that hold events of the status passing the class filter, newest first: the
// week nodes of a branch of the tree.
std::vector<QDate> ListEventWeeks(TdbModule &db, int userId, int status, int classFilter, int weekStartsOn);

// The days within [first, last] on which the user has any event, planned or
// logged, in ascending order (the month calendar's marks).
std::vector<QDate> EventDaysBetween(TdbModule &db, int userId, const QDate &first, const QDate &last);

// Whether the user has any event of the status that passes the class filter.
bool HasEvents(TdbModule &db, int userId, int status, int classFilter);

// The status and date of a stored event of the user; false when there is none.
bool GetEventStatusDate(TdbModule &db, int userId, int eventId, int &status, QDate &date);

// Every event of the user that passes the filter as a whole record (vitals
// included), in the order the tree shows them: "Planned Events" before "Event
// History", each newest first. bothStatuses takes planned and logged events
// (filter.status is then ignored). withDetails also loads each record's laps,
// gear and weather, a few queries for the whole lot. Anything that must see
// every event (the export, a search) walks this instead of the tree.
std::vector<TEventInfoStructure> GetUserEventRecords(TdbModule &db, const TEventListFilter &filter, bool bothStatuses,
                                                     bool withDetails);

// The laps, gear and weather of the rows of an activity report of the period
// (the report's exclusive "MM/DD/YYYY" bounds, an empty end for none), one
// query per table for all of them.
void LoadReportEventDetails(TdbModule &db, int userId, const QString &startText, const QString &endText,
                            std::vector<TEventInfoStructure> &rows);

// Which events of the event tree TdbModule::GetUserEvents loads: the user's
// events of one status that pass the class filter, limited to the bounds, with
// what their captions need.
struct TTreeEventsQuery {
    int userId = 0;
    int status = EVENT_LOGGED;
    int classFilter = 0;
    int weekStartsOn = 1;        // 1 = Sunday ... 7 = Saturday
    QString titleTemplate;       // the default caption's template
    TDateBounds dates;
};
// The event nodes of the identifiers that belong to the query's user and pass
// its class filter, planned or logged (each record says which), in a few
// queries for any number of identifiers; the query's status and dates are not
// used. Identifiers of other users' or of deleted events give nothing.
struct TLoadedEventNode;
struct TWeekGroup;
// The weeks of TdbModule::GetUserEvents with every event read whole (its
// record as the editor and the export see it), for checks that compare them.
std::vector<TWeekGroup> LoadUserEventRecordsByWeek(TdbModule &db, const TTreeEventsQuery &query);
std::vector<TLoadedEventNode> LoadEventNodesById(TdbModule &db, const TTreeEventsQuery &query,
                                                 const std::vector<int> &ids);
// The same with only what a node shows read into each record: its identity,
// status, date, title, type, class, course, distance and scale (the rest keeps
// its defaults), in one pass for both statuses.
std::vector<TLoadedEventNode> LoadEventNodeHeadsById(TdbModule &db, const TTreeEventsQuery &query,
                                                     const std::vector<int> &ids);
