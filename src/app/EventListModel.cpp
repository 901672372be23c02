/*
 * Shows an ordered list of event keys as a ten-column table whose rows are fetched through the row
 * reader 64 at a time and cached by page number, up to 32 pages. Any change to the keys drops the
 * cached pages, or for an append only the page the new rows extend, while emitting the reset,
 * insert, remove or layout signals that keep views and persistent indexes in step. The free
 * functions build rows and compute the rank tables a listing sorts by.
 */
#include "EventListModel.h"

#include "AppState.h"
#include "Conversions.h"
#include "DataModule.h"
#include "EventText.h"
#include "EventTotals.h"
#include "ImageList.h"
#include "Lookups.h"
#include "Numbers.h"

#include <QHash>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {
QString ClassLetter(int eventClass)
{
    switch (eventClass) {
    case EVENT_CLASS_RUN: return QStringLiteral("r");
    case EVENT_CLASS_BIKE: return QStringLiteral("b");
    case EVENT_CLASS_SWIM: return QStringLiteral("s");
    case EVENT_CLASS_MULTISPORT: return QStringLiteral("x");
    case EVENT_CLASS_OTHER: return QStringLiteral("o");
    default: return QString();
    }
}

// An event's calories as a whole number; a stored value that no whole number
// holds shows as its number text, an infinite one as "--".
QString CaloriesText(double calories)
{
    if (const std::optional<qint64> whole = RoundedWhole(calories))
        return QString::number(*whole);
    return std::isfinite(calories) ? FloatToStr(calories) : QStringLiteral("--");
}

// The rank of each name among the names, in the locale-aware order of the
// texts; equal names share a rank.
QHash<int, int> NameRanks(const QHash<int, QString> &names)
{
    // Dense ranks: the rank rises only where a text differs from the one before it, so "", "Bike",
    // "Bike", "Run" get 0, 1, 1, 2.
    std::vector<std::pair<QString, int>> sorted;
    sorted.reserve(size_t(names.size()));
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        sorted.emplace_back(it.value(), it.key());
    std::sort(sorted.begin(), sorted.end(),
              [](const auto &a, const auto &b) { return QString::localeAwareCompare(a.first, b.first) < 0; });
    QHash<int, int> ranks;
    int rank = 0;
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (i > 0 && QString::localeAwareCompare(sorted[i - 1].first, sorted[i].first) != 0)
            ++rank;
        ranks.insert(sorted[i].second, rank);
    }
    return ranks;
}
} // namespace

std::optional<TListOrderKey> ColumnOrderKey(int column)
{
    static const TListOrderKey keys[TEventListModel::ColumnCount] = {
        TListOrderKey::Class,     TListOrderKey::Date,  TListOrderKey::Elapsed,   TListOrderKey::Distance,
        TListOrderKey::Pace,      TListOrderKey::Speed, TListOrderKey::EventType, TListOrderKey::Course,
        TListOrderKey::Start,     TListOrderKey::Calories};
    // Every column from 0 to ColumnCount - 1 has a key, so only an out-of-range index gives
    // nullopt.
    if (column < 0 || column >= TEventListModel::ColumnCount)
        return std::nullopt;
    return keys[column];
}

void SetOrderRanks(TListOrder &order)
{
    // The class letters in the locale's order; a type's class comes from the
    // cache (0 for a type that is not cached).
    const int classes[] = {EVENT_CLASS_RUN, EVENT_CLASS_BIKE, EVENT_CLASS_SWIM, EVENT_CLASS_MULTISPORT,
                           EVENT_CLASS_OTHER};
    QHash<int, int> classRank;
    // A class's rank counts the classes whose letter sorts strictly before its own; in an
    // alphabetical locale bike is 0, other 1, run 2, swim 3, multisport 4.
    for (const int c : classes) {
        int rank = 0;
        for (const int other : classes)
            if (QString::localeAwareCompare(ClassLetter(other), ClassLetter(c)) < 0)
                ++rank;
        classRank.insert(c, rank);
    }
    const QHash<int, int> typeClasses = EventTypeClasses();
    order.classRanks.clear();
    for (auto it = typeClasses.cbegin(); it != typeClasses.cend(); ++it)
        order.classRanks.insert(it.key(), classRank.value(it.value(), -1));
    order.otherClassRank = classRank.value(0, -1);

    // A type or course that is not cached shows no name: it ranks with the
    // empty name (key 0 stands for it among the names).
    QHash<int, QString> names;
    names.insert(0, QString());
    for (const auto &type : gblEventTypes)
        if (type && type->et_id != 0)
            names.insert(type->et_id, GetEventTypeNameValue(type->et_id));
    order.typeRanks = NameRanks(names);
    // take removes the placeholder, leaving only real identifiers in the table.
    order.otherTypeRank = order.typeRanks.take(0);
    names.clear();
    names.insert(0, QString());
    names.insert(-1, GetCourseNameValue(-1));
    for (const auto &course : gblCourseInfo)
        if (course && course->crs_id != 0)
            names.insert(course->crs_id, GetCourseNameValue(course->crs_id));
    order.courseRanks = NameRanks(names);
    order.otherCourseRank = order.courseRanks.take(0);
}

TEventListRow MakeEventListRow(TListedEvent event, double distanceInUserUnit)
{
    TEventListRow row;
    row.event = std::move(event);
    row.distance = distanceInUserUnit;
    // toHundredths reports whether the elapsed text is timed; an untimed row is reset to 0
    // whatever the call left in hundredths.
    row.timed = row.event.elapsed.toHundredths(row.hundredths);
    if (!row.timed)
        row.hundredths = 0;
    return row;
}

TEventListModel::TEventListModel(QObject *parent) : QAbstractTableModel(parent) {}

int TEventListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_keys.size());
}

int TEventListModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QString TEventListModel::text(int row, int column) const
{
    // row() can call the reader for a whole unread page, so formatting one cell may fetch 64 rows.
    if (row < 0 || row >= rowCount())
        return QString();
    const TListedEvent &e = this->row(row).event;
    const bool logged = e.status == EVENT_LOGGED;
    switch (column) {
    case 1: return ProgramDateText(e.date);
    case 2: return e.elapsed.toString();
    case 3:
        // A distance stored as the text 0 shows as not available, not as zero with a unit.
        return e.distance == QLatin1String("0") ? kNotAvailable
                                                : e.distance.toString() + QLatin1Char(' ') + GetDistanceValue(e.scaleId);
    case 4:
    case 5:
        if (!logged)
            return kNotAvailable;
        // A cell is drawn, not acted on: a stored time that cannot be read
        // leaves it empty instead of reporting at every repaint.
        try {
            // Pace and speed use the main window's default measurement scale, not the event's own
            // unit.
            const int system = frmMainState().DefaultMeasurementScale;
            return column == 4 ? GetAveragePace(e.distance, e.scaleId, e.elapsed, system)
                               : GetAverageSpeed(e.distance, e.scaleId, e.elapsed, system);
        } catch (const TConversionError &) {
            return QString();
        }
    case 6: return GetEventTypeNameValue(e.eventTypeId);
    case 7: return GetCourseNameValue(e.courseId);
    // The C locale keeps the AM/PM marker fixed whatever the system locale; 14:05 shows as 2:05
    // PM.
    case 8: return QLocale::c().toString(e.start, QStringLiteral("h:mm AP"));
    case 9: return logged ? CaloriesText(e.calories) : kNotAvailable;
    default: return QString();
    }
}

QVariant TEventListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const int column = index.column();
    if ((role == Qt::DisplayRole || role == Qt::ToolTipRole) && column >= 1)
        return text(index.row(), column);
    if (role == Qt::DecorationRole && column == 0) {
        const TListedEvent &e = row(index.row()).event;
        // A logged row shows its tree node's image, a planned one the planned image.
        if (e.status != EVENT_LOGGED)
            return MainImage(IMG_PLANNED_EVENT);
        // A race course takes precedence over the class image; a course id of 0 or below is never
        // checked.
        return MainImage(e.courseId > 0 && IsRaceCourse(e.courseId) ? IMG_RACE : EventClassImage(e.eventClass));
    }
    return QVariant();
}

QVariant TEventListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char *const captions[ColumnCount] = {"",     "Date", "Time",   "Distance",   "Pace",
                                                      "Speed", "Type", "Course", "Start Time", "Calories"};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return QString::fromLatin1(captions[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

const std::vector<TEventListRow> &TEventListModel::page(int number) const
{
    auto it = m_pages.find(number);
    if (it != m_pages.end())
        return it.value();
    // Rows are read as they are painted: a scroll through a long listing
    // would otherwise keep every row it passed.
    if (m_pages.size() >= 32)
        m_pages.clear();
    const size_t first = size_t(number) * PageSize;
    // The last page may be short: with 150 keys page 2 covers rows 128 to 149.
    const size_t last = std::min(m_keys.size(), first + PageSize);
    std::vector<int> ids;
    ids.reserve(last - first);
    for (size_t i = first; i < last; ++i)
        ids.push_back(m_keys[i].id);
    std::vector<TEventListRow> read;
    if (m_read) {
        try {
            read = m_read(ids);
        } catch (const std::exception &) {
            // A page that cannot be read shows its rows empty; the listing
            // that failed to read reports it.
            read.clear();
        }
    }
    // Rows come back in any order and may be missing, so they are matched to keys by identifier;
    // an identifier read twice keeps its last row.
    QHash<int, size_t> byId;
    for (size_t i = 0; i < read.size(); ++i)
        byId.insert(read[i].event.id, i);
    std::vector<TEventListRow> rows(last - first);
    for (size_t i = first; i < last; ++i) {
        TEventListRow &r = rows[i - first];
        const auto found = byId.constFind(m_keys[i].id);
        if (found != byId.cend())
            r = std::move(read[found.value()]);
        // Identity and status come from the key, so a row the reader did not return still names
        // its event.
        r.event.id = m_keys[i].id;
        r.event.status = m_keys[i].status;
    }
    return m_pages.insert(number, std::move(rows)).value();
}

const TEventListRow &TEventListModel::row(int row) const
{
    return page(row / PageSize)[size_t(row % PageSize)];
}

const TEventListRow *TEventListModel::heldRow(int row) const
{
    const auto it = m_pages.constFind(row / PageSize);
    return it == m_pages.cend() ? nullptr : &it.value()[size_t(row % PageSize)];
}

void TEventListModel::clear()
{
    beginResetModel();
    m_keys.clear();
    // shrink_to_fit returns the storage of a long listing, which clear alone keeps.
    m_keys.shrink_to_fit();
    m_pages.clear();
    endResetModel();
}

void TEventListModel::append(std::vector<TEventKey> keys)
{
    // Returning here also keeps beginInsertRows from getting a last row before the first.
    if (keys.empty())
        return;
    if (m_keys.empty()) {
        // A whole listing arrives at once: one reset instead of row inserts.
        beginResetModel();
        m_keys = std::move(keys);
        m_pages.clear();
        endResetModel();
        return;
    }
    // The last page may have been read short.
    m_pages.remove(int(m_keys.size()) / PageSize);
    beginInsertRows(QModelIndex(), rowCount(), rowCount() + int(keys.size()) - 1);
    m_keys.insert(m_keys.end(), keys.begin(), keys.end());
    endInsertRows();
}

void TEventListModel::reorder(std::vector<TEventKey> keys)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes such as the selection are remapped by event identifier, as any position
    // may change.
    const QModelIndexList from = persistentIndexList();
    // Where each held row's event went.
    QHash<int, int> oldRowOf;
    for (const QModelIndex &i : from)
        oldRowOf.insert(m_keys[size_t(i.row())].id, i.row());
    QHash<int, int> newRowOf;
    // Stops once every held identifier is found, so a small selection need not scan the whole new
    // order.
    for (size_t row = 0; row < keys.size() && newRowOf.size() < oldRowOf.size(); ++row)
        if (oldRowOf.contains(keys[row].id))
            newRowOf.insert(keys[row].id, int(row));
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex &i : from) {
        const auto found = newRowOf.constFind(m_keys[size_t(i.row())].id);
        // A held row whose event is absent from the new order becomes an invalid index; the column
        // is kept.
        to.append(found == newRowOf.cend() ? QModelIndex() : index(found.value(), i.column()));
    }
    m_keys = std::move(keys);
    m_pages.clear();
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TEventListModel::remove(const QSet<int> &eventIds)
{
    // From the last row up, in runs of adjacent rows.
    int row = rowCount() - 1;
    // Working upwards means a removal never shifts rows still to be examined; with rows 2, 3, 4
    // and 7 marked, 7 goes first, then 2 to 4 in one removal.
    while (row >= 0) {
        if (!eventIds.contains(m_keys[size_t(row)].id)) {
            --row;
            continue;
        }
        int first = row;
        while (first > 0 && eventIds.contains(m_keys[size_t(first - 1)].id))
            --first;
        beginRemoveRows(QModelIndex(), first, row);
        m_keys.erase(m_keys.begin() + first, m_keys.begin() + row + 1);
        // Removal shifts the positions pages are keyed by, so the whole cache goes.
        m_pages.clear();
        endRemoveRows();
        row = first - 1;
    }
}
