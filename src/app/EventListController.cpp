// The event list, its totals and the gear summary.

#include "EventListController.h"
#include "ColumnLimits.h"
#include "WaitCursor.h"

#include "AppState.h"
#include "Conversions.h"
#include "DataModule.h"
#include "ErrorLog.h"
#include "EventListModel.h"
#include "EventListing.h"
#include "EventText.h"
#include "EventTotals.h"
#include "Lookups.h"
#include "Numbers.h"
#include "StoreChanges.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QLabel>
#include <QSet>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

// Distances into the user's unit. The conversions are factors per scale, so
// each scale is looked up once per listing rather than once per row. Every
// distance scale's factor is known from the start: a sort orders events the
// listing has not read yet (or that arrive later) by them too.
class TDistanceConverter {
public:
    explicit TDistanceConverter(int system) : m_system(system)
    {
        for (const char *code : {"SCALE_DISTANCE_YD", "SCALE_DISTANCE_MTR", "SCALE_DISTANCE_KM", "SCALE_DISTANCE_MI"})
            if (const int scaleId = GetSystemLookupTableID(QString::fromLatin1(code)); scaleId > 0)
                Factor(scaleId);
    }
    double operator()(const TShortText &distance, int scaleId)
    {
        double value = 0;
        if (!distance.toNumber(value))
            return 0;
        return value * Factor(scaleId);
    }
    // The factors of every distance scale and of the other scales met so far
    // (a scale that is not a distance's leaves the number as it is: 1).
    const QHash<int, double> &Factors() const { return m_factors; }

private:
    double Factor(int scaleId)
    {
        auto it = m_factors.find(scaleId);
        if (it == m_factors.end())
            it = m_factors.insert(scaleId, double(GetEventDistance(QStringLiteral("1"), scaleId, m_system)));
        return it.value();
    }

    int m_system;
    QHash<int, double> m_factors;
};

namespace {
constexpr const char *MAIN_UNIT = "Main";

int Sign(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }
int Sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

// The number before the first blank ("6.5 mph"); 0 when there is none.
double LeadingNumber(const QString &text)
{
    double value = 0;
    return TryParseNumber(text.section(QLatin1Char(' '), 0, 0), value) ? value : 0;
}

class TGearRow;

// The sort comparison of two rows of the gear summary by a column, in the
// direction of gblSortOrder: numbers as numbers, the purchase date as a date,
// texts in the locale's order. Below 0 when the first row comes first.
int CompareListItems(const TGearRow &first, const TGearRow &second, int column);

// A row of the gear summary; the view sorts it through CompareListItems.
class TGearRow : public QTreeWidgetItem {
public:
    static constexpr int ItemType = QTreeWidgetItem::UserType + 3;
    TGearRow() : QTreeWidgetItem(ItemType) {}
    QDate bought;

    bool operator<(const QTreeWidgetItem &other) const override
    {
        if (other.type() != ItemType)
            return QTreeWidgetItem::operator<(other);
        return CompareListItems(*this, static_cast<const TGearRow &>(other),
                                treeWidget() ? treeWidget()->sortColumn() : 0) < 0;
    }
};

int CompareListItems(const TGearRow &first, const TGearRow &second, int column)
{
    int result = 0;
    switch (column) {
    case 0:
    case 3:
    case 4: result = Sign(LeadingNumber(first.text(column)), LeadingNumber(second.text(column))); break;
    case 5: result = Sign(double(first.bought.toJulianDay()), double(second.bought.toJulianDay())); break;
    default: result = Sign(QString::localeAwareCompare(first.text(column), second.text(column))); break;
    }
    return result * gblSortOrder;
}

// Empties the totals panel; the calories' label only when asked.
void ClearTotals(const TEventListWidgets &form, bool withCalories)
{
    form.totalDistance->clear();
    form.totalTime->clear();
    form.avgSpeed->clear();
    form.avgPace->clear();
    if (withCalories)
        form.calsBurned->clear();
}

// Fills the totals panel and makes the first row the list's current row.
void ShowTotals(const TEventListWidgets &form, const TTotalsTexts &texts)
{
    form.totalDistance->setText(texts.distance);
    form.totalTime->setText(texts.time);
    form.avgPace->setText(texts.pace);
    form.avgSpeed->setText(texts.speed);
    form.calsBurned->setText(texts.calories);
    QTreeView *list = form.list;
    if (list->model() && list->model()->rowCount() > 0)
        list->setCurrentIndex(list->model()->index(0, 0));
}

// The listing filter of the current user and class filter.
TEventListFilter UserFilter(const TMainState &st, int status)
{
    TEventListFilter filter;
    filter.userId = st.CurrentUser;
    filter.status = status;
    filter.classFilter = st.FilterByClass;
    return filter;
}

TEventListFilter WeekFilter(const TMainState &st, int status, const QDate &weekStart)
{
    TEventListFilter filter = UserFilter(st, status);
    filter.dates = TDateBounds::Between(weekStart, weekStart.addDays(6));
    return filter;
}

// Adds one listed event to the listing: its identity in the list's order,
// and its distance, time and calories to the totals when they add up its
// status.
void AddEventToList(std::vector<TEventKey> &keys, TEventTotals *totals, const TListedFigures &f,
                    TDistanceConverter &distanceOf)
{
    keys.push_back(TEventKey{f.status, f.id});
    if (!totals)
        return;
    qint64 hundredths = 0;
    totals->Add(distanceOf(f.distance, f.scaleId), f.elapsed.toHundredths(hundredths) ? hundredths : -1, f.calories);
}

// The listing of a selected node by criterion; nullopt when the node lists
// nothing (a saved search of an unknown kind). A saved search lists by the
// selected search, the one copied from its node.
std::optional<TEventListFilter> CriterionFilter(const TMainState &st, QTreeWidgetItem *selected, const QDate &today,
                                                const TSavedSearchRecord &selectedSearch)
{
    const int type = NodeTypeOf(selected);
    TEventListFilter filter = UserFilter(st, type == NODE_PLANNED_EVENTS ? EVENT_PLANNED : EVENT_LOGGED);
    switch (type) {
    case NODE_ROOT:
    case NODE_EVENT_HISTORY:
    case NODE_PLANNED_EVENTS:
        return filter;
    case NODE_MONTH_TO_DATE: {
        const QDate first(today.year(), today.month(), 1);
        filter.dates = TDateBounds::Between(first, first.addMonths(1).addDays(-1));
        return filter;
    }
    case NODE_YEAR_TO_DATE:
        filter.dates = TDateBounds::Between(QDate(today.year(), 1, 1), QDate(today.year(), 12, 31));
        return filter;
    case NODE_EVENT_TYPE: {
        const TTreeNode *node = AsNode(selected);
        filter.eventTypeId = node->referenceId > 0 ? node->referenceId : GetEventTypeID(selected->text(0));
        return filter;
    }
    case NODE_COURSE: {
        const TTreeNode *node = AsNode(selected);
        filter.courseId = node->referenceId > 0 ? node->referenceId : GetCourseID(selected->text(0));
        return filter;
    }
    case NODE_SAVED_SEARCH: {
        const TSavedSearchRecord &search = selectedSearch;
        const std::optional<TDateBounds> bounds = SearchBounds(search.kind, search.start, search.end);
        if (!bounds)
            return std::nullopt;
        filter.dates = *bounds;
        return filter;
    }
    default:
        return std::nullopt;
    }
}

bool Within(const TDateBounds &bounds, const QDate &day)
{
    return (!bounds.from || day >= *bounds.from) && (!bounds.to || day <= *bounds.to);
}

// A click on a column header turns the sort direction and sorts by the column.
// Both lists report a failure under the event list's handler name.
void SortByColumn(const std::function<void()> &sort)
{
    const TWaitCursor wait;
    try {
        gblSortOrder = -gblSortOrder;
        sort();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "lstDetailsColumnClick", e);
    }
}
} // namespace

TEventListController::TEventListController(const TEventListWidgets &widgets, TEventTreeLookup tree,
                                           TEventListCommands commands, TMainState &state, QObject *parent)
    : QObject(parent)
    , m_widgets(widgets)
    , m_tree(std::move(tree))
    , m_commands(std::move(commands))
    , m_state(state)
    , m_model(new TEventListModel(this))
{
    QTreeView *list = widgets.list;
    list->setModel(m_model);
    m_distance = std::make_shared<TDistanceConverter>(state.DefaultMeasurementScale);
    m_model->setRowReader([this](const std::vector<int> &ids) {
        std::vector<TEventListRow> rows;
        TdbModule *db = dbModule();
        if (!db)
            return rows;
        std::vector<TListedEvent> events = ListEventsById(*db, m_state.CurrentUser, ids);
        rows.reserve(events.size());
        for (TListedEvent &e : events) {
            const double distance = (*m_distance)(e.distance, e.scaleId);
            rows.push_back(MakeEventListRow(std::move(e), distance));
        }
        return rows;
    });
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setIconSize(QSize(16, 16));
    list->setUniformRowHeights(true);
    list->setItemsExpandable(false);
    list->header()->setSectionsClickable(true);
    connect(list->header(), &QHeaderView::sectionClicked, this, [this](int column) { lstDetailsColumnClick(column); });
    // Rows read as the user scrolls may hold wider texts than the first screen.
    connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { FitColumns(); });
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { lstDetailsSelectItem(); });
    connect(list, &QTreeView::doubleClicked, this, [this](const QModelIndex &) { lstDetailsDblClick(); });

    QTreeWidget *gear = widgets.gearSummary;
    gear->setSelectionBehavior(QAbstractItemView::SelectRows);
    gear->header()->setSectionsClickable(true);
    connect(gear->header(), &QHeaderView::sectionClicked, this, [this](int column) { GearColumnClick(column); });

    // Initial and minimum widths; the saved layout and the column limits
    // adjust them later at start.
    const int listWidths[] = {20, 80, 73, 75, 75, 60, 75, 100, 75, 50};
    for (int c = 0; c < 10; ++c)
        list->header()->resizeSection(c, listWidths[c]);
}

// ---------------------------------------------------------------- listings

bool TEventListController::ShowNode(QTreeWidgetItem *node)
{
    switch (NodeTypeOf(node)) {
    case NODE_ROOT:
    case NODE_EVENT_HISTORY:
    case NODE_EVENT_TYPE:
    case NODE_COURSE:
    case NODE_PLANNED_EVENTS:
        LoadAllChildEventDetails(node);
        return true;
    case NODE_MONTH_TO_DATE:
        LoadCurrentMonthDetails();
        return true;
    case NODE_YEAR_TO_DATE:
        LoadCurrentYearDetails();
        return true;
    case NODE_SAVED_SEARCH: {
        const TSavedSearchRecord &search = AsNode(node)->search();
        SelectedSearchStart = search.start;
        SelectedSearchEnd = search.end;
        SelectedSearchKind = search.kind;
        LoadAllChildEventDetails(node);
        return true;
    }
    case NODE_WEEK:
        LoadChildEventDetails(node, true);
        return true;
    case NODE_CURRENT_WEEK:
        LoadCurrentWeekDetails();
        return true;
    default:
        return false;
    }
}

void TEventListController::BeginListing(const TEventListFilter &filter)
{
    m_listed = filter;
    m_order.clear();
    m_distance = std::make_shared<TDistanceConverter>(m_state.DefaultMeasurementScale);
    m_totals = TEventTotals();
    m_totalsStatus.reset();
}

std::vector<TEventKey> TEventListController::ReadListing(const TListOrder &order, std::optional<int> totalsStatus)
{
    std::vector<TEventKey> keys;
    if (!m_listed)
        return keys;
    TEventTotals totals;
    TDistanceConverter &distanceOf = *m_distance;
    ListEventFigures(RequiredDbModule(), *m_listed, order, [&](const TListedFigures &f) {
        AddEventToList(keys, totalsStatus && f.status == *totalsStatus ? &totals : nullptr, f, distanceOf);
    });
    if (totalsStatus) {
        m_totals = totals;
        m_totalsStatus = totalsStatus;
    }
    return keys;
}

void TEventListController::ShowListTotals()
{
    if (!m_totalsStatus || m_totals.count == 0)
        ClearTotals(m_widgets, true);
    else
        ShowTotals(m_widgets, TotalsTexts(m_totals, m_state.DefaultMeasurementScale, m_caloriesRule));
}

void TEventListController::LoadChildEventDetails(QTreeWidgetItem *node, bool withTotals)
{
    try {
        const TTreeNode *week = AsNode(node);
        if (!week || week->nodeType() != NODE_WEEK || !week->weekStart.isValid())
            return;
        const int status = NodeTypeOf(node->parent()) == NODE_PLANNED_EVENTS ? EVENT_PLANNED : EVENT_LOGGED;
        BeginListing(WeekFilter(m_state, status, week->weekStart));
        m_caloriesRule = TCaloriesRule::Week;
        std::vector<TEventKey> keys = ReadListing({}, status);
        const bool empty = keys.empty();
        m_model->append(std::move(keys));
        FitColumns();
        ReportUnaddedTimes(m_totals.unreadableTimes);
        if (!withTotals) {
            m_totalsStatus.reset();
            return;
        }
        // An empty week leaves the calories' label as it was.
        if (empty)
            ClearTotals(m_widgets, false);
        else
            ShowListTotals();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "LoadChildEventDetails", e);
    }
}

void TEventListController::LoadCurrentWeekDetails()
{
    try {
        // The logged events of this week with their totals, then its planned
        // events without.
        const QDate weekStart = WeekStartOf(Today(), m_state.WeekStartsOn);
        TEventListFilter filter = WeekFilter(m_state, EVENT_LOGGED, weekStart);
        filter.loggedThenPlanned = true;
        BeginListing(filter);
        m_caloriesRule = TCaloriesRule::Week;
        m_model->append(ReadListing({}, EVENT_LOGGED));
        FitColumns();
        ReportUnaddedTimes(m_totals.unreadableTimes);
        if (m_totals.count > 0)
            ShowListTotals();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "LoadChildEventDetails", e);
    }
}

void TEventListController::LoadAllChildEventDetails(QTreeWidgetItem *node)
{
    try {
        const std::optional<TEventListFilter> filter = CriterionFilter(m_state, node, Today(), SelectedSearch());
        std::vector<TEventKey> keys;
        if (filter) {
            BeginListing(*filter);
            m_caloriesRule = TCaloriesRule::Criterion;
            keys = ReadListing({}, filter->status);
        } else {
            m_listed.reset();
            m_totalsStatus.reset();
        }
        m_model->append(std::move(keys));
        FitColumns();
        ReportUnaddedTimes(m_totals.unreadableTimes);
        ShowListTotals();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "LoadAllChildEventDetails", e);
    }
}

void TEventListController::LoadCurrentMonthDetails()
{
    try {
        LoadAllChildEventDetails(m_tree.monthToDateNode());
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "LoadCurrentMonthDetails", e);
    }
}

void TEventListController::LoadCurrentYearDetails()
{
    try {
        LoadAllChildEventDetails(m_tree.yearToDateNode());
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "LoadCurrentYearDetails", e);
    }
}

TSavedSearchRecord TEventListController::SelectedSearch() const
{
    TSavedSearchRecord search;
    search.start = SelectedSearchStart;
    search.end = SelectedSearchEnd;
    search.kind = SelectedSearchKind;
    return search;
}

void TEventListController::FitColumns()
{
    // A column grows to show the texts of the rows on screen (laying out
    // the texts of thousands of rows would take longer than listing them) and
    // never shrinks below the width the user gave it; the column limits
    // still hold.
    QTreeView *list = m_widgets.list;
    QHeaderView *header = list->header();
    header->setResizeContentsPrecision(0);
    for (int c = 1; c < header->count(); ++c) {
        if (list->isColumnHidden(c))
            continue;
        const int wanted =
            qMax(static_cast<QAbstractItemView *>(list)->sizeHintForColumn(c), header->sectionSizeHint(c));
        if (wanted > header->sectionSize(c))
            header->resizeSection(c, wanted);
    }
}

void TEventListController::ClearSummaryInfoDetails()
{
    try {
        ClearTotals(m_widgets, true);
        // A reset clears the selection without announcing it.
        m_model->clear();
        m_listed.reset();
        m_totalsStatus.reset();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "ClearSummaryInfoDetails", e);
    }
    m_widgets.list->update();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TEventListController::lstDetailsColumnClick(int column)
{
    SortByColumn([this, column] { SortList(column, gblSortOrder); });
}

void TEventListController::SortList(int column, int direction)
{
    const std::optional<TListOrderKey> key = ColumnOrderKey(column);
    if (!key || !m_listed || m_model->rowCount() < 2)
        return;
    // A sort keeps the order of rows of equal keys: the earlier sorts order
    // them, then the listing's own order.
    m_order.erase(std::remove_if(m_order.begin(), m_order.end(),
                                 [&](const TListOrderTerm &term) { return term.key == *key; }),
                  m_order.end());
    m_order.insert(m_order.begin(), TListOrderTerm{*key, direction < 0});
    TListOrder order;
    order.terms = m_order;
    SetOrderRanks(order);
    order.distanceFactors = m_distance->Factors();
    m_model->reorder(ReadListing(order, std::nullopt));
}

void TEventListController::GearColumnClick(int column)
{
    // The gear rows compare by the column in the direction of gblSortOrder,
    // so the view always sorts "ascending".
    SortByColumn([this, column] { m_widgets.gearSummary->sortItems(column, Qt::AscendingOrder); });
}

void TEventListController::LoadGearSummary()
{
    // A failed reconciliation is reported once and the gear is listed with
    // the totals it has; the cache refill reports its own failure.
    try {
        // The reconciliation's own notice needs no filling: it follows.
        const QScopedValueRollback reconciling(m_reconciling, true);
        if (TdbModule *db = dbModule())
            db->ReconcileGearMileage();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "LoadGearSummary", e);
    }
    FillGearSummary();
}

void TEventListController::FillGearSummary()
{
    QTreeWidget *list = m_widgets.gearSummary;
    list->setUpdatesEnabled(false);
    try {
        list->clear();
        QList<QTreeWidgetItem *> rows;
        for (const auto &gear : gblGearInfo) {
            auto *row = new TGearRow;
            row->bought = gear->gear_buy_date;
            row->setText(0, QString::number(gear->gear_id));
            row->setText(1, gear->gear_name);
            row->setText(2, gear->gear_type ? gear->gear_type->gt_name : QString());
            row->setText(3, gear->gear_initial_distance);
            row->setText(4, gear->gear_total_distance);
            row->setText(5, ProgramDateText(gear->gear_buy_date));
            row->setText(6, gear->gear_active ? QStringLiteral("Active") : QStringLiteral("Inactive"));
            rows.append(row);
        }
        list->addTopLevelItems(rows);
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "LoadGearSummary", e);
    }
    list->setUpdatesEnabled(true);
}

// ---------------------------------------------------------------- selection and column limits

void TEventListController::lstDetailsSelectItem()
{
    try {
        // The current row when it is selected, else the last selected row.
        const QItemSelectionModel *selection = m_widgets.list->selectionModel();
        int row = selection ? selection->currentIndex().row() : -1;
        if (row < 0 || !selection->isRowSelected(row, QModelIndex())) {
            const QList<int> rows = SelectedRows();
            row = rows.isEmpty() ? -1 : rows.last();
        }
        if (row >= 0) {
            // A row whose event left the tree shows nothing rather than
            // another event.
            m_commands.clearDetails();
            QTreeWidgetItem *node = m_tree.findEventNode(RowEvent(row));
            if (NodeTypeOf(node) == NODE_PLANNED_EVENT)
                m_commands.showPlannedEvent(node);
            else if (NodeTypeOf(node) == NODE_LOGGED_EVENT)
                m_commands.showEvent(node);
        }
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "lstDetailsSelectItem", e);
    }
    m_commands.enableControls();
}

void TEventListController::lstDetailsDblClick()
{
    try {
        if (!SelectedRows().isEmpty())
            m_commands.modifyEvent();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "lstDetailsDblClick", e);
    }
}

void TEventListController::ResizeColumns()
{
    try {
        const int listMin[] = {20, 80, 70, 60, 60, 60, 75, 100, 75, 50};
        const int listMax[] = {20, 80, 90, 150, 150, 150, 160, 250, 100, 100};
        TColumnLimits limits;
        for (int c = 0; c < 10; ++c)
            limits.emplace_back(listMin[c], static_cast<int>(listMax[c] * gblFontScale));
        QHeaderView *header = m_widgets.list->header();
        SetColumnLimits(header, limits);
        KeepColumnsWithinLimits(header, limits);
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "ResizeColumns", e);
    }
}

// ---------------------------------------------------------------- rows

int TEventListController::RowCount() const { return m_model->rowCount(); }

QString TEventListController::Text(int row, int column) const { return m_model->text(row, column); }

TEventKey TEventListController::RowEvent(int row) const
{
    return row >= 0 && row < m_model->rowCount() ? m_model->key(row) : TEventKey{};
}

QList<int> TEventListController::SelectedRows() const
{
    QList<int> rows;
    if (const QItemSelectionModel *selection = m_widgets.list->selectionModel())
        for (const QModelIndex &index : selection->selectedRows())
            rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TEventListController::SelectRow(int row)
{
    QTreeView *list = m_widgets.list;
    list->clearSelection();
    if (row >= 0 && row < m_model->rowCount())
        list->setCurrentIndex(m_model->index(row, 0));
}

void TEventListController::ClearRows()
{
    m_model->clear();
    m_listed.reset();
    m_totalsStatus.reset();
}

QTreeWidgetItem *TEventListController::SelectedEventNode() const
{
    const QList<int> rows = SelectedRows();
    return rows.size() == 1 ? m_tree.findEventNode(m_model->key(rows.front())) : nullptr;
}

// ---------------------------------------------------------------- the store's notice

bool TEventListController::Touches(const TStoreChangeSet &changes, QTreeWidgetItem *node) const
{
    // The rows show the names of event types and courses and an image by the
    // event type's class or a race course, and the class filter picks the
    // rows by that class: a change of these touches every listing.
    const bool shownReference =
        changes.Touches(REF_EVENT_TYPES) || changes.Touches(REF_COURSES) || changes.Touches(REF_RACES);
    if (changes.events.empty() && !shownReference)
        return false;
    // The days the node lists; a node without limits of days (a branch, a
    // group entry) is touched by any change of an event.
    TDateBounds days;
    switch (NodeTypeOf(node)) {
    case NODE_WEEK:
        days = TDateBounds::Between(AsNode(node)->weekStart, AsNode(node)->weekStart.addDays(6));
        break;
    case NODE_CURRENT_WEEK: {
        const QDate weekStart = WeekStartOf(Today(), m_state.WeekStartsOn);
        days = TDateBounds::Between(weekStart, weekStart.addDays(6));
        break;
    }
    case NODE_ROOT:
    case NODE_EVENT_HISTORY:
    case NODE_PLANNED_EVENTS:
    case NODE_EVENT_TYPE:
    case NODE_COURSE:
    case NODE_MONTH_TO_DATE:
    case NODE_YEAR_TO_DATE:
    case NODE_SAVED_SEARCH: {
        const std::optional<TEventListFilter> filter = CriterionFilter(m_state, node, Today(), SelectedSearch());
        if (!filter)
            return false;
        days = filter->dates;
        break;
    }
    default:
        return false;
    }
    if (shownReference)
        return true;
    QSet<int> changed;
    for (const TEventChange &change : changes.events) {
        if (change.date.isValid() && Within(days, change.date))
            return true;
        changed.insert(change.eventId);
    }
    const std::vector<TEventKey> &listed = m_model->keys();
    return std::any_of(listed.begin(), listed.end(), [&](const TEventKey &key) { return changed.contains(key.id); });
}

bool TEventListController::DropDeleted(const TStoreChangeSet &changes)
{
    // Names and images the rows show come from the types, courses and races.
    if (!m_listed || (changes.reference & (REF_EVENT_TYPES | REF_COURSES | REF_RACES | REF_USERS)) != 0
        || !std::all_of(changes.events.begin(), changes.events.end(),
                        [](const TEventChange &c) { return c.kind == TEventChangeKind::Deleted; }))
        return false;
    QSet<int> deleted;
    for (const TEventChange &change : changes.events)
        deleted.insert(change.eventId);
    // The figures of the rows that go; each must be held (a row chosen to be
    // deleted has been shown), or the listing is read anew.
    TEventTotals totals = m_totals;
    const std::vector<TEventKey> &keys = m_model->keys();
    for (size_t row = 0; row < keys.size(); ++row) {
        if (!deleted.contains(keys[row].id))
            continue;
        if (!m_totalsStatus || keys[row].status != *m_totalsStatus)
            continue;
        const TEventListRow *held = m_model->heldRow(int(row));
        if (!held)
            return false;
        totals.Remove(held->distance, held->timed ? held->hundredths : -1, held->event.calories);
    }
    QList<TEventKey> selected;
    for (const int row : SelectedRows())
        if (!deleted.contains(m_model->key(row).id))
            selected.append(m_model->key(row));
    m_model->remove(deleted);
    m_totals = totals;
    if (m_totalsStatus && m_totals.count > 0)
        ShowListTotals();
    else
        ClearTotals(m_widgets, true);
    ReselectRows(selected);
    return true;
}

void TEventListController::ReselectRows(const QList<TEventKey> &selected)
{
    QItemSelectionModel *selection = m_widgets.list->selectionModel();
    if (!selection || selected.isEmpty())
        return;
    bool first = true;
    const std::vector<TEventKey> &keys = m_model->keys();
    for (size_t row = 0; row < keys.size(); ++row) {
        if (!selected.contains(keys[row]))
            continue;
        if (first)
            SelectRow(int(row));
        else
            selection->select(m_model->index(int(row), 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        first = false;
    }
}

void TEventListController::FollowStore(const TStoreChangeSet &changes, QTreeWidgetItem *current)
{
    try {
        // The gear summary shows the gear and gear type names as the cache
        // holds them; it is filled again without reconciling the totals,
        // which would be a write of its own.
        if (NodeTypeOf(current) == NODE_GEAR) {
            if (!m_reconciling && (changes.Touches(REF_GEAR) || changes.Touches(REF_GEAR_TYPES)))
                FillGearSummary();
            return;
        }
        if (!Touches(changes, current))
            return;
        // Deleted events leave the list without reading it again.
        if (DropDeleted(changes))
            return;
        QList<TEventKey> selected;
        for (const int row : SelectedRows())
            selected.append(m_model->key(row));
        // Emptied without handing control to the event loop: the notice may
        // come while a dialog is open.
        ClearTotals(m_widgets, true);
        m_model->clear();
        ShowNode(current);
        // The rows that were selected and are still listed stay selected.
        ReselectRows(selected);
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "FollowStore", e);
    }
}
