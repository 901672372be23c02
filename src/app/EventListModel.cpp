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

#include <algorithm>
#include <functional>
#include <numeric>

namespace {
int Sign(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }
int Sign(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }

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

double Seconds(const TEventListRow &r) { return r.hundredths / 100.0; }
bool Logged(const TEventListRow &r) { return r.event.status == EVENT_LOGGED; }

// Planned events show no pace or speed, and sort as zero by them.
double PaceKey(const TEventListRow &r) { return Logged(r) && r.distance > 0 ? Seconds(r) / r.distance : 0; }
double SpeedKey(const TEventListRow &r) { return Logged(r) && r.hundredths > 0 ? r.distance * 3600 / Seconds(r) : 0; }
int StartKey(const TEventListRow &r) { return r.event.start.isValid() ? r.event.start.msecsSinceStartOfDay() : 0; }

// The rank of each name among the names of the rows, in the locale-aware
// order of the texts; equal names share a rank. Computed once per sort, so
// that a sort of many rows compares numbers.
template <typename IdOf, typename NameOf>
QHash<int, int> NameRanks(const std::vector<TEventListRow> &rows, IdOf idOf, NameOf nameOf)
{
    QHash<int, QString> names;
    for (const TEventListRow &r : rows) {
        const int id = idOf(r);
        if (!names.contains(id))
            names.insert(id, nameOf(id));
    }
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

TEventListRow MakeEventListRow(TListedEvent event, double distanceInUserUnit)
{
    TEventListRow row;
    row.event = std::move(event);
    row.distance = distanceInUserUnit;
    row.timed = row.event.elapsed.toHundredths(row.hundredths);
    if (!row.timed)
        row.hundredths = 0;
    return row;
}

TEventListModel::TEventListModel(QObject *parent) : QAbstractTableModel(parent) {}

int TEventListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TEventListModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QString TEventListModel::text(int row, int column) const
{
    if (row < 0 || row >= rowCount())
        return QString();
    const TListedEvent &e = m_rows[size_t(row)].event;
    const bool logged = e.status == EVENT_LOGGED;
    switch (column) {
    case 1: return ProgramDateText(e.date);
    case 2: return e.elapsed.toString();
    case 3:
        return e.distance == QLatin1String("0") ? kNotAvailable
                                                : e.distance.toString() + QLatin1Char(' ') + GetDistanceValue(e.scaleId);
    case 4:
    case 5:
        if (!logged)
            return kNotAvailable;
        // A cell is drawn, not acted on: a stored time that cannot be read
        // leaves it empty instead of reporting at every repaint.
        try {
            const int system = frmMainState().DefaultMeasurementScale;
            return column == 4 ? GetAveragePace(e.distance, e.scaleId, e.elapsed, system)
                               : GetAverageSpeed(e.distance, e.scaleId, e.elapsed, system);
        } catch (const TConversionError &) {
            return QString();
        }
    case 6: return GetEventTypeNameValue(e.eventTypeId);
    case 7: return GetCourseNameValue(e.courseId);
    case 8: return QLocale::c().toString(e.start, QStringLiteral("h:mm AP"));
    case 9: return logged ? QString::number(static_cast<qint64>(RoundTiesEven(e.calories, 0))) : kNotAvailable;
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
        const TListedEvent &e = m_rows[size_t(index.row())].event;
        // A logged row shows its tree node's image, a planned one the planned image.
        if (e.status != EVENT_LOGGED)
            return MainImage(IMG_PLANNED_EVENT);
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

void TEventListModel::clear()
{
    beginResetModel();
    m_rows.clear();
    m_rows.shrink_to_fit();
    endResetModel();
}

void TEventListModel::append(std::vector<TEventListRow> rows)
{
    if (rows.empty())
        return;
    if (m_rows.empty()) {
        // A whole listing arrives at once: one reset instead of row inserts.
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        return;
    }
    beginInsertRows(QModelIndex(), rowCount(), rowCount() + int(rows.size()) - 1);
    m_rows.insert(m_rows.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    endInsertRows();
}

namespace {
using TRowCompare = std::function<int(const TEventListRow &, const TEventListRow &)>;

// The key of each column (the sort keys of the list: the class letter, the
// date, the elapsed time, distance, pace and speed as numbers, the type and
// course names, the start time and the calories); empty for no column.
TRowCompare ColumnCompare(int column, const std::vector<TEventListRow> &rows)
{
    switch (column) {
    case 0: {
        QHash<int, int> ranks;
        const int classes[] = {EVENT_CLASS_RUN, EVENT_CLASS_BIKE, EVENT_CLASS_SWIM, EVENT_CLASS_MULTISPORT,
                               EVENT_CLASS_OTHER};
        for (const int c : classes)
            ranks.insert(c, 0);
        for (const int c : classes)
            for (const int other : classes)
                if (QString::localeAwareCompare(ClassLetter(other), ClassLetter(c)) < 0)
                    ++ranks[c];
        return [ranks](const TEventListRow &a, const TEventListRow &b) {
            return Sign(ranks.value(a.event.eventClass, -1), ranks.value(b.event.eventClass, -1));
        };
    }
    case 1:
        return [](const TEventListRow &a, const TEventListRow &b) {
            return Sign(double(a.event.date.toJulianDay()), double(b.event.date.toJulianDay()));
        };
    case 2:
        return [](const TEventListRow &a, const TEventListRow &b) {
            return Sign(double(a.hundredths), double(b.hundredths));
        };
    case 3: return [](const TEventListRow &a, const TEventListRow &b) { return Sign(a.distance, b.distance); };
    case 4: return [](const TEventListRow &a, const TEventListRow &b) { return Sign(PaceKey(a), PaceKey(b)); };
    case 5: return [](const TEventListRow &a, const TEventListRow &b) { return Sign(SpeedKey(a), SpeedKey(b)); };
    case 6: {
        const QHash<int, int> ranks = NameRanks(
            rows, [](const TEventListRow &r) { return r.event.eventTypeId; }, [](int id) { return GetEventTypeNameValue(id); });
        return [ranks](const TEventListRow &a, const TEventListRow &b) {
            return Sign(ranks.value(a.event.eventTypeId), ranks.value(b.event.eventTypeId));
        };
    }
    case 7: {
        const QHash<int, int> ranks = NameRanks(
            rows, [](const TEventListRow &r) { return r.event.courseId; }, [](int id) { return GetCourseNameValue(id); });
        return [ranks](const TEventListRow &a, const TEventListRow &b) {
            return Sign(ranks.value(a.event.courseId), ranks.value(b.event.courseId));
        };
    }
    case 8: return [](const TEventListRow &a, const TEventListRow &b) { return Sign(StartKey(a), StartKey(b)); };
    case 9: return [](const TEventListRow &a, const TEventListRow &b) { return Sign(a.event.calories, b.event.calories); };
    default: return {};
    }
}
} // namespace

void TEventListModel::sortByColumn(int column, int direction)
{
    if (m_rows.size() < 2)
        return;
    const TRowCompare compare = ColumnCompare(column, m_rows);
    if (!compare)
        return;

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The new order as positions of the old rows.
    std::vector<int> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return compare(m_rows[size_t(a)], m_rows[size_t(b)]) * direction < 0;
    });
    std::vector<TEventListRow> sorted;
    sorted.reserve(m_rows.size());
    std::vector<int> newPosition(m_rows.size());
    for (size_t i = 0; i < order.size(); ++i) {
        sorted.push_back(std::move(m_rows[size_t(order[i])]));
        newPosition[size_t(order[i])] = int(i);
    }
    m_rows = std::move(sorted);
    // Selections and the current row follow their rows.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex &i : from)
        to.append(index(newPosition[size_t(i.row())], i.column()));
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
