// Listings of one user's events for the event list, the tree's weeks, the
// calendar's marks and saved searches: one query each, numbers read as numbers.

#include "ClassFilter.h"
#include "DataModule.h"
#include "EventListing.h"
#include "EventText.h"
#include "EventTotals.h"
#include "Numbers.h"
#include "Lookups.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>

namespace {
QString FromText(const TDateBounds &dates) { return LowerDateBound(dates); }
QString ToText(const TDateBounds &dates) { return UpperDateBound(dates); }

// "YYYY-MM-DD" read without the general date parser.
QDate IsoDay(const QString &text)
{
    if (text.size() == 10 && text[4] == QLatin1Char('-') && text[7] == QLatin1Char('-')) {
        int parts[3] = {0, 0, 0};
        const int starts[3] = {0, 5, 8};
        const int lengths[3] = {4, 2, 2};
        for (int p = 0; p < 3; ++p)
            for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
                const QChar c = text[i];
                if (!c.isDigit())
                    return QDate();
                parts[p] = parts[p] * 10 + (c.unicode() - u'0');
            }
        return QDate(parts[0], parts[1], parts[2]);
    }
    return QDate::fromString(text, Qt::ISODate);
}

QDate RequiredDay(const QVariant &value)
{
    const QString text = value.toString();
    const QDate day = IsoDay(text);
    if (!day.isValid())
        throw TDatabaseError(QStringLiteral("The event date \"%1\" is not a valid date.").arg(text));
    return day;
}
} // namespace

TShortText::TShortText(const char *utf8, qsizetype size)
{
    bool ascii = size <= InlineSize;
    for (qsizetype i = 0; ascii && i < size; ++i)
        ascii = static_cast<unsigned char>(utf8[i]) < 0x80;
    if (ascii) {
        std::copy(utf8, utf8 + size, m_inline);
        m_size = qint8(size);
    } else {
        m_long = QString::fromUtf8(utf8, size);
        m_size = -1;
    }
}

TShortText::TShortText(const QString &text)
{
    bool ascii = text.size() <= InlineSize;
    for (qsizetype i = 0; ascii && i < text.size(); ++i)
        ascii = text.at(i).unicode() < 0x80;
    if (ascii) {
        for (qsizetype i = 0; i < text.size(); ++i)
            m_inline[i] = char(text.at(i).unicode());
        m_size = qint8(text.size());
    } else {
        m_long = text;
        m_size = -1;
    }
}

QString TShortText::toString() const { return m_size < 0 ? m_long : QString::fromLatin1(m_inline, m_size); }

bool TShortText::operator==(QLatin1String text) const
{
    if (m_size < 0)
        return m_long == text;
    return text.size() == m_size && std::equal(m_inline, m_inline + m_size, text.data());
}

bool TShortText::toNumber(double &value) const
{
    return m_size < 0 ? TryParseNumber(m_long, value) : TryParseNumber(QLatin1String(m_inline, m_size), value);
}

bool TShortText::toHundredths(qint64 &hundredths) const
{
    if (m_size < 0)
        return ReadElapsedHundredths(m_long, hundredths);
    const char *t = m_inline;
    if (m_size != 11 || t[2] != ':' || t[5] != ':' || t[8] != '.')
        return false;
    int parts[4] = {};
    const int at[4] = {0, 3, 6, 9};
    for (int p = 0; p < 4; ++p) {
        const char a = t[at[p]], b = t[at[p] + 1];
        if (a < '0' || a > '9' || b < '0' || b > '9')
            return false;
        parts[p] = (a - '0') * 10 + (b - '0');
    }
    // Parts above their range carry, as the time addition always did.
    hundredths = ((qint64(parts[0]) * 60 + parts[1]) * 60 + parts[2]) * 100 + parts[3];
    return true;
}

// Open bounds are bound as texts below and above every ISO date, so that the
// statements stay constant and the date index always serves the range. The
// lower one is an empty text, never a null one (which would bind NULL).
QString LowerDateBound(const TDateBounds &dates)
{
    return dates.from ? dates.from->toString(Qt::ISODate) : QStringLiteral("");
}

QString UpperDateBound(const TDateBounds &dates)
{
    return dates.to ? dates.to->toString(Qt::ISODate) : QStringLiteral("~");
}

std::optional<TDateBounds> SearchBounds(int searchKind, const QDate &start, const QDate &end)
{
    switch (searchKind) {
    case SEARCH_SPECIFIED_DATE: return TDateBounds::Day(start);
    case SEARCH_BETWEEN_DATES: return TDateBounds::Between(start, end);
    case SEARCH_BEFORE_DATE: return TDateBounds::Before(start);
    case SEARCH_AFTER_DATE: return TDateBounds::After(start);
    default: return std::nullopt;
    }
}

namespace {
// The where clause of a listing, from constant pieces; every value is bound.
// A type or course listing uses the index that leads with it.
QString ListingConditions(const TEventListFilter &filter, TSqlParams &params)
{
    QString where = filter.loggedThenPlanned
                        ? QStringLiteral("where evt_user_id = ? and evt_type in (?, ?) and evt_date >= ? and evt_date <= ?")
                        : QStringLiteral("where evt_user_id = ? and evt_type = ? and evt_date >= ? and evt_date <= ?");
    params = {filter.userId};
    if (filter.loggedThenPlanned)
        params << EVENT_LOGGED << EVENT_PLANNED;
    else
        params << filter.status;
    params << FromText(filter.dates) << ToText(filter.dates);
    if (filter.eventTypeId) {
        where += QStringLiteral(" and evt_et_id = ?");
        params << *filter.eventTypeId;
    }
    if (filter.courseId) {
        where += QStringLiteral(" and evt_crs_id = ?");
        params << *filter.courseId;
    }
    return where;
}

// The listing's own order: newest first (the logged events before the
// planned ones when it takes both).
QString OwnOrder(const TEventListFilter &filter, TSqlParams &params)
{
    if (!filter.loggedThenPlanned)
        return QStringLiteral("evt_date desc, evt_id desc");
    params << EVENT_LOGGED;
    return QStringLiteral("case when evt_type = ? then 0 else 1 end, evt_date desc, evt_id desc");
}

// "case <column> when ? then ? ... else ? end" over a map of bound values.
template <typename Value>
QString BoundCase(const QString &column, const QHash<int, Value> &values, const Value &other, TSqlParams &params)
{
    QString sql = QStringLiteral("(case ") + column;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        sql += QStringLiteral(" when ? then ?");
        params << it.key() << it.value();
    }
    sql += QStringLiteral(" else ? end)");
    params << other;
    return sql;
}

// The stored elapsed time "hh:mm:ss.zz" in hundredths, 0 for any other text
// (as the list reads it).
const QString kElapsedHundredths = QStringLiteral(
    "(case when evt_end_time glob '[0-9][0-9]:[0-9][0-9]:[0-9][0-9].[0-9][0-9]' then "
    "((cast(substr(evt_end_time, 1, 2) as integer) * 60 + cast(substr(evt_end_time, 4, 2) as integer)) * 60 "
    "+ cast(substr(evt_end_time, 7, 2) as integer)) * 100 + cast(substr(evt_end_time, 10, 2) as integer) else 0 end)");

// The stored distance as a number (a decimal comma read as a point), 0 for a
// text that is not one.
const QString kDistanceNumber = QStringLiteral(
    "(case when replace(trim(evt_distance), ',', '.') glob '*[^0-9.eE+-]*' then 0.0 "
    "else cast(replace(trim(evt_distance), ',', '.') as real) end)");

// The expression of one order key; its values are bound.
QString OrderExpression(TListOrderKey key, const TListOrder &order, TSqlParams &params)
{
    // A scale without a factor is not a distance's: its number is taken as
    // it is, as the conversion into the user's unit does.
    auto distance = [&] {
        return QStringLiteral("(") + kDistanceNumber + QStringLiteral(" * ")
               + BoundCase(QStringLiteral("evt_scale_id"), order.distanceFactors, 1.0, params) + QStringLiteral(")");
    };
    switch (key) {
    case TListOrderKey::Class: return BoundCase(QStringLiteral("evt_et_id"), order.classRanks, order.otherClassRank, params);
    case TListOrderKey::Date: return QStringLiteral("evt_date");
    case TListOrderKey::Elapsed: return kElapsedHundredths;
    case TListOrderKey::Distance: return distance();
    case TListOrderKey::Pace: {
        params << EVENT_LOGGED;
        QString sql = QStringLiteral("(case when evt_type = ? and ");
        sql += distance() + QStringLiteral(" > 0 then (") + kElapsedHundredths + QStringLiteral(" / 100.0) / ");
        sql += distance() + QStringLiteral(" else 0 end)");
        return sql;
    }
    case TListOrderKey::Speed: {
        params << EVENT_LOGGED;
        QString sql = QStringLiteral("(case when evt_type = ? and ") + kElapsedHundredths + QStringLiteral(" > 0 then ");
        sql += distance() + QStringLiteral(" * 3600 / (") + kElapsedHundredths + QStringLiteral(" / 100.0) else 0 end)");
        return sql;
    }
    case TListOrderKey::EventType: return BoundCase(QStringLiteral("evt_et_id"), order.typeRanks, order.otherTypeRank, params);
    case TListOrderKey::Course:
        return BoundCase(QStringLiteral("coalesce(evt_crs_id, -1)"), order.courseRanks, order.otherCourseRank, params);
    case TListOrderKey::Start:
        // A start time that is not "hh:mm:ss" sorts as midnight.
        return QStringLiteral("(case when evt_start_time glob '[0-9][0-9]:[0-9][0-9]:[0-9][0-9]' then evt_start_time "
                              "else '00:00:00' end)");
    case TListOrderKey::Calories: return QStringLiteral("coalesce(evt_calories, 0)");
    }
    return QStringLiteral("evt_date");
}
} // namespace

namespace {
// The columns of a listing row and how they are read.
const QString kRowColumns = QStringLiteral("select evt_id, evt_date, evt_start_time, evt_end_time, evt_distance, "
                                           "evt_scale_id, evt_et_id, evt_crs_id, evt_calories, evt_type from event ");

// A short text column (an elapsed time, a distance) read without a QString.
TShortText ShortTextOf(const TRowReader &q, int column)
{
    qsizetype size = 0;
    const char *text = q.Bytes(column, size);
    return TShortText(text, size);
}

void ReadListedEvent(const TRowReader &q, TListedEvent &e)
{
    e.id = q.Int(0);
    e.status = q.Int(9);
    e.date = q.IsoDate(1);
    if (!e.date.isValid())
        e.date = RequiredDay(q.Text(1));
    e.start = q.ClockTime(2);
    if (!e.start.isValid() && !q.IsNull(2))
        e.start = TimeFromGridText(q.Text(2));
    e.elapsed = ShortTextOf(q, 3);
    e.distance = ShortTextOf(q, 4);
    e.scaleId = q.Int(5);
    e.courseId = q.IsNull(7) ? -1 : q.Int(7);
    e.calories = q.Double(8);
}
} // namespace

void ListEventFigures(TdbModule &db, const TEventListFilter &filter, const TListOrder &order,
                      const std::function<void(const TListedFigures &)> &sink)
{
    if (!ClassFilterSelectsAny(filter.classFilter))
        return;
    const QHash<int, int> classes = EventTypeClasses();

    TSqlParams params;
    QString sql = QStringLiteral("select evt_id, evt_type, evt_et_id, evt_end_time, evt_distance, evt_scale_id, "
                                 "evt_calories, evt_date from event ")
                  + ListingConditions(filter, params) + QStringLiteral(" order by ");
    // Each key comes from a fixed set of expressions; only bound values vary.
    for (const TListOrderTerm &term : order.terms)
        sql += OrderExpression(term.key, order, params)
               + (term.descending ? QStringLiteral(" desc, ") : QStringLiteral(" asc, "));
    sql += OwnOrder(filter, params);

    TListedFigures f;
    db.ReadRowsFast(sql, params, [&](const TRowReader &q) {
        f.eventTypeId = q.Int(2);
        f.eventClass = classes.value(f.eventTypeId, 0);
        if (!ClassFilterPasses(filter.classFilter, f.eventClass))
            return;
        // A stored date that is not a date fails the listing, as reading its
        // row would.
        if (!q.IsoDate(7).isValid())
            RequiredDay(q.Text(7));
        f.id = q.Int(0);
        f.status = q.Int(1);
        f.elapsed = ShortTextOf(q, 3);
        f.distance = ShortTextOf(q, 4);
        f.scaleId = q.Int(5);
        f.calories = q.Double(6);
        sink(f);
    });
}

std::vector<TListedEvent> ListEventsById(TdbModule &db, int userId, const std::vector<int> &ids)
{
    std::vector<TListedEvent> rows;
    if (ids.empty())
        return rows;
    rows.reserve(ids.size());
    const QHash<int, int> classes = EventTypeClasses();
    // In pieces of a constant number of identifiers (the last one padded), so
    // that one statement serves every piece. The rows are found by their keys;
    // the user only tests them ("+" keeps the user's index, which would walk
    // every event of the user, from being used instead).
    constexpr size_t Piece = 64;
    QString sql = kRowColumns + QStringLiteral("where +evt_user_id = ? and evt_id in (?");
    for (size_t i = 1; i < Piece; ++i)
        sql += QStringLiteral(", ?");
    sql += QStringLiteral(")");
    for (size_t from = 0; from < ids.size(); from += Piece) {
        TSqlParams params{userId};
        for (size_t i = from; i < from + Piece; ++i)
            params << (i < ids.size() ? ids[i] : -1);
        db.ReadRowsFast(sql, params, [&](const TRowReader &q) {
            TListedEvent e;
            e.eventTypeId = q.Int(6);
            e.eventClass = classes.value(e.eventTypeId, 0);
            ReadListedEvent(q, e);
            rows.push_back(std::move(e));
        });
    }
    return rows;
}

std::vector<QDate> ListEventDays(TdbModule &db, int userId, int status, int classFilter, const TDateBounds &dates)
{
    std::vector<QDate> days;
    if (!ClassFilterSelectsAny(classFilter))
        return days;
    const TSqlParams params{userId, status, FromText(dates), ToText(dates)};
    if (classFilter == 0) {
        db.ReadRows(QStringLiteral("select distinct evt_date from event where evt_user_id = ? and evt_type = ? "
                                   "and evt_date >= ? and evt_date <= ? order by evt_date desc"),
                    params, [&](const QSqlQuery &q) { days.push_back(RequiredDay(q.value(0))); });
        return days;
    }
    const QHash<int, int> classes = EventTypeClasses();
    db.ReadRows(QStringLiteral("select distinct evt_date, evt_et_id from event where evt_user_id = ? and evt_type = ? "
                               "and evt_date >= ? and evt_date <= ? order by evt_date desc"),
                params, [&](const QSqlQuery &q) {
        if (!ClassFilterPasses(classFilter, classes.value(q.value(1).toInt(), 0)))
            return;
        const QDate day = RequiredDay(q.value(0));
        if (days.empty() || days.back() != day)
            days.push_back(day);
    });
    return days;
}

std::vector<QDate> ListEventWeeks(TdbModule &db, int userId, int status, int classFilter, int weekStartsOn)
{
    std::vector<QDate> weeks;
    if (!ClassFilterSelectsAny(classFilter))
        return weeks;
    auto weekStartOf = [weekStartsOn](const QDate &day) { return WeekStartOf(day, weekStartsOn); };
    if (classFilter != 0 || weekStartsOn < 1 || weekStartsOn > 7) {
        // The class comes from the cache, so the days are filtered here.
        for (const QDate &day : ListEventDays(db, userId, status, classFilter)) {
            const QDate start = weekStartOf(day);
            if (weeks.empty() || weeks.back() != start)
                weeks.push_back(start);
        }
        return weeks;
    }
    // One index probe per week: the latest day, then the latest day before
    // that day's week began, and so on, instead of reading every event's date.
    // strftime('%w') counts 0 = Sunday; ?1 is the first day of the week in that
    // count.
    const QString sql = QStringLiteral(
        "with recursive latest(d) as ("
        " select max(evt_date) from event where evt_user_id = ?2 and evt_type = ?3"
        " union all"
        " select (select max(evt_date) from event where evt_user_id = ?2 and evt_type = ?3 and evt_date < "
        "date(latest.d, '-' || ((cast(strftime('%w', latest.d) as integer) - ?1 + 7) % 7) || ' days'))"
        " from latest where latest.d is not null)"
        " select d from latest where d is not null");
    db.ReadRowsFast(sql, {weekStartsOn - 1, userId, status}, [&](const TRowReader &q) {
        QDate day = q.IsoDate(0);
        if (!day.isValid())
            day = RequiredDay(q.Text(0));
        weeks.push_back(weekStartOf(day));
    });
    return weeks;
}

std::vector<QDate> EventDaysBetween(TdbModule &db, int userId, const QDate &first, const QDate &last)
{
    std::vector<QDate> days;
    const TDateBounds dates = TDateBounds::Between(first, last);
    for (const int status : {EVENT_PLANNED, EVENT_LOGGED}) {
        db.ReadRows(QStringLiteral("select distinct evt_date from event where evt_user_id = ? and evt_type = ? "
                                   "and evt_date >= ? and evt_date <= ?"),
                    {userId, status, FromText(dates), ToText(dates)},
                    [&](const QSqlQuery &q) { days.push_back(RequiredDay(q.value(0))); });
    }
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return days;
}

bool HasEvents(TdbModule &db, int userId, int status, int classFilter)
{
    if (!ClassFilterSelectsAny(classFilter))
        return false;
    bool found = false;
    if (classFilter == 0) {
        db.ReadRows(QStringLiteral("select 1 from event where evt_user_id = ? and evt_type = ? limit 1"),
                    {userId, status}, [&](const QSqlQuery &) { found = true; });
        return found;
    }
    const QHash<int, int> classes = EventTypeClasses();
    db.ReadRows(QStringLiteral("select distinct evt_et_id from event where evt_user_id = ? and evt_type = ?"),
                {userId, status}, [&](const QSqlQuery &q) {
        if (ClassFilterPasses(classFilter, classes.value(q.value(0).toInt(), 0)))
            found = true;
    });
    return found;
}

bool GetEventStatusDate(TdbModule &db, int userId, int eventId, int &status, QDate &date)
{
    bool found = false;
    db.ReadRows(QStringLiteral("select evt_type, evt_date from event where evt_id = ? and evt_user_id = ?"),
                {eventId, userId}, [&](const QSqlQuery &q) {
        status = q.value(0).toInt();
        date = IsoDay(q.value(1).toString());
        found = date.isValid();
    });
    return found;
}
