// The event list, its totals, the gear summary and the reaction to a selection.

#include "MainWindow.h"
#include "WaitCursor.h"

#include "ui_MainWindow.h"

#include "AppState.h"
#include "Conversions.h"
#include "DataModule.h"
#include "ErrorLog.h"
#include "EventListModel.h"
#include "EventListing.h"
#include "EventText.h"
#include "EventTotals.h"
#include "ImageList.h"
#include "Lookups.h"
#include "Numbers.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeView>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <vector>

namespace {
constexpr const char *MAIN_UNIT = "Main";
const QString kZeroTime = QStringLiteral("00:00:00.00");

int Sign(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }
int Sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

// The number before the first blank ("6.5 mph"); 0 when there is none.
double LeadingNumber(const QString &text)
{
    double value = 0;
    return TryParseNumber(text.section(QLatin1Char(' '), 0, 0), value) ? value : 0;
}

// The listing figures of a tree node's event record.
TListedEvent ListedOf(const TEventInfoStructure &r)
{
    TListedEvent e;
    e.id = r.evt_id;
    e.status = r.evt_type;
    e.date = r.evt_date;
    e.start = r.evt_start_time;
    e.elapsed = r.evt_end_time;
    e.distance = r.evt_distance;
    e.scaleId = r.evt_scale_id;
    e.eventTypeId = r.evt_et_id;
    e.courseId = r.evt_crs_id;
    e.eventClass = r.event_class;
    e.calories = r.evt_calories;
    return e;
}

// Distances into the user's unit. The conversions are factors per scale, so
// each scale is looked up once per listing rather than once per row.
class TDistanceConverter {
public:
    double operator()(const TShortText &distance, int scaleId)
    {
        double value = 0;
        if (!distance.toNumber(value))
            return 0;
        auto it = m_factors.find(scaleId);
        if (it == m_factors.end()) {
            const int system = frmMainState().DefaultMeasurementScale;
            it = m_factors.insert(scaleId, double(GetEventDistance(QStringLiteral("1"), scaleId, system)));
        }
        return value * it.value();
    }

private:
    QHash<int, double> m_factors;
};

// A row of the gear summary; sorts numbers as numbers and dates as dates.
class TGearRow : public QTreeWidgetItem {
public:
    static constexpr int ItemType = QTreeWidgetItem::UserType + 3;
    TGearRow() : QTreeWidgetItem(ItemType) {}
    QDate bought;

    bool operator<(const QTreeWidgetItem &other) const override
    {
        if (other.type() != ItemType)
            return QTreeWidgetItem::operator<(other);
        const auto &row = static_cast<const TGearRow &>(other);
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        int result = 0;
        switch (column) {
        case 0:
        case 3:
        case 4: result = Sign(LeadingNumber(text(column)), LeadingNumber(row.text(column))); break;
        case 5: result = Sign(double(bought.toJulianDay()), double(row.bought.toJulianDay())); break;
        default: result = Sign(QString::localeAwareCompare(text(column), row.text(column))); break;
        }
        return result * gblSortOrder < 0;
    }
};

void SetDeleteHint(QAction *action, const QString &hint)
{
    if (!action)
        return;
    action->setToolTip(hint);
    action->setStatusTip(hint);
}
} // namespace

// ---------------------------------------------------------------- selection

void TfrmMain::trvEventsChange(QTreeWidgetItem *node)
{
    if (!DeletingNode) {
        const TWaitCursor wait;
        try {
            SetDeleteHint(actDelete, QStringLiteral("Delete the selected event."));
            ClearEventInfoDetails();
            ClearSummaryInfoDetails();
            ui->lstDetails->setUpdatesEnabled(false);

            const int type = NodeTypeOf(node);
            const bool isEvent = type == NODE_PLANNED_EVENT || type == NODE_LOGGED_EVENT;
            const bool editable = isEvent || type == NODE_SAVED_SEARCH;
            ui->trvEvents->setEditTriggers(editable ? (QAbstractItemView::EditKeyPressed |
                                                       QAbstractItemView::SelectedClicked)
                                                    : QAbstractItemView::NoEditTriggers);
            if (type == NODE_SAVED_SEARCH && !(node->flags() & Qt::ItemIsEditable)) {
                const QSignalBlocker blocker(ui->trvEvents);
                node->setFlags(node->flags() | Qt::ItemIsEditable);
            }

            ui->stkRight->setCurrentWidget(type == NODE_GEAR ? static_cast<QWidget *>(ui->lsvGearSummary)
                                                             : ui->pnlInformation);

            ShowNodeContent(node, false);

            if (type == NODE_GRAPHS)
                ui->stkRight->setCurrentWidget(ui->pnlChart);

            // Layout: an event shows its fields instead of the list.
            const int summaryHeight = qMax(ui->pnlSummary->height(), ui->pnlSummary->sizeHint().height());
            const QList<int> sizes = ui->splInfo->sizes();
            const int total = sizes.size() == 2 ? sizes[0] + sizes[1] : 0;
            QSplitterHandle *handle = ui->splInfo->handle(1);
            int header = 0;
            if (isEvent) {
                ui->lblEventDate->setVisible(true);
                ui->stkHeader->setCurrentWidget(ui->pnlEventDetails);
                header = 2 * summaryHeight;
                if (handle)
                    handle->setEnabled(false);
            } else {
                header = summaryHeight + ui->splInfo->handleWidth() / 2 + 129;
                if (handle)
                    handle->setEnabled(true);
                ui->stkHeader->setCurrentWidget(ui->lstDetails);
                ui->lblEventDate->setVisible(false);
            }
            if (total > header)
                ui->splInfo->setSizes({header, total - header});
        } catch (const std::exception &e) {
            ReportException(MAIN_UNIT, "trvEventsChange", e);
        }
    }
    ui->lstDetails->setUpdatesEnabled(true);
    EnableUserControls();
}

void TfrmMain::ShowNodeContent(QTreeWidgetItem *node, bool refreshing)
{
    switch (NodeTypeOf(node)) {
    case NODE_PLANNED_EVENT:
        LoadPlannedEventInfoDetails(node);
        SetCalendarDate(node);
        break;
    case NODE_LOGGED_EVENT:
        LoadEventInfoDetails(node);
        SetCalendarDate(node);
        break;
    case NODE_ROOT:
    case NODE_EVENT_HISTORY:
    case NODE_EVENT_TYPE:
    case NODE_COURSE:
    case NODE_PLANNED_EVENTS:
        LoadAllChildEventDetails();
        break;
    case NODE_WEEK:
        LoadChildEventDetails(node, NODE_WEEK, true);
        break;
    case NODE_GEAR:
        LoadGearSummary();
        break;
    case NODE_CURRENT_WEEK:
        LoadCurrentWeekDetails();
        break;
    case NODE_MONTH_TO_DATE:
        LoadCurrentMonthDetails();
        break;
    case NODE_YEAR_TO_DATE:
        LoadCurrentYearDetails();
        break;
    case NODE_DATE_RANGE:
        if (refreshing)
            break;
        if (node->childCount() > 0) {
            m_listModel->clear();
            node->setExpanded(true);
        } else {
            // Opened once the tree has finished the click or key that chose
            // the node: run inside it, the tree would highlight "Date Range"
            // again after the new search has become the current node.
            QTimer::singleShot(0, this, [this] {
                if (ui->trvEvents->currentItem() == gblDateRangeNode && gblDateRangeNode
                    && gblDateRangeNode->childCount() == 0)
                    actDateSearchExecute();
            });
        }
        break;
    case NODE_SAVED_SEARCH: {
        SetDeleteHint(actDelete, QStringLiteral("Delete the selected search."));
        const TSavedSearchRecord &search = AsNode(node)->search();
        SelectedSearchStart = search.start;
        SelectedSearchEnd = search.end;
        SelectedSearchKind = search.kind;
        LoadAllChildEventDetails();
        break;
    }
    case NODE_GRAPHS:
        ShowGraphsNode();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- listings

namespace {
// Empties the totals panel; the calories' label only when asked.
void ClearTotals(Ui::frmMain *form, bool withCalories)
{
    form->lblTotalDistance->clear();
    form->lblTotalTime->clear();
    form->lblAvgSpeed->clear();
    form->lblAvgPace->clear();
    if (withCalories)
        form->lblCalsBurned->clear();
}

// Fills the totals panel and makes the first row the list's current row.
void ShowTotals(Ui::frmMain *form, const TTotalsTexts &texts)
{
    form->lblTotalDistance->setText(texts.distance);
    form->lblTotalTime->setText(texts.time);
    form->lblAvgPace->setText(texts.pace);
    form->lblAvgSpeed->setText(texts.speed);
    form->lblCalsBurned->setText(texts.calories);
    QTreeView *list = form->lstDetails;
    if (list->model() && list->model()->rowCount() > 0)
        list->setCurrentIndex(list->model()->index(0, 0));
}

// The listing filter of the current user and class filter.
TEventListFilter UserFilter(int status)
{
    const TMainState &st = frmMainState();
    TEventListFilter filter;
    filter.userId = st.CurrentUser;
    filter.status = status;
    filter.classFilter = st.FilterByClass;
    return filter;
}

TEventListFilter WeekFilter(int status, const QDate &weekStart)
{
    TEventListFilter filter = UserFilter(status);
    filter.dates = TDateBounds::Between(weekStart, weekStart.addDays(6));
    return filter;
}

// The first day of the week that holds the date.
QDate WeekStartOf(const QDate &date)
{
    return date.addDays(-DaysBackToWeekStart(date, frmMainState().WeekStartsOn));
}

// The events of a filter as rows, with their totals summed in the same pass.
struct TListing {
    std::vector<TEventListRow> rows;
    TEventTotals totals;
};

TListing ListFromStore(const TEventListFilter &filter)
{
    TListing listing;
    TDistanceConverter distanceOf;
    TdbModule &db = RequiredDbModule();
    ListEvents(db, filter, [&](TListedEvent &e) {
        const double distance = distanceOf(e.distance, e.scaleId);
        listing.rows.push_back(MakeEventListRow(std::move(e), distance));
        const TEventListRow &row = listing.rows.back();
        listing.totals.Add(distance, row.timed ? row.hundredths : -1, row.event.calories);
    });
    return listing;
}

// Elapsed times that could not be added are reported once for the listing.
void ReportUnreadableTimes(const TEventTotals &totals, const char *procedure)
{
    if (totals.unreadableTimes > 0)
        ReportException(MAIN_UNIT, procedure,
                        std::runtime_error(QStringLiteral("%1 elapsed time(s) of this list are not valid times "
                                                          "and were left out of the total time.")
                                               .arg(totals.unreadableTimes)
                                               .toStdString()));
}

// The listing of a selected node by criterion; nullopt when the node lists
// nothing (a saved search of an unknown kind).
std::optional<TEventListFilter> CriterionFilter(QTreeWidgetItem *selected, const QDate &today,
                                                const QDate &searchStart, const QDate &searchEnd, int searchKind)
{
    const int type = NodeTypeOf(selected);
    TEventListFilter filter = UserFilter(type == NODE_PLANNED_EVENTS ? EVENT_PLANNED : EVENT_LOGGED);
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
        const std::optional<TDateBounds> bounds = SearchBounds(searchKind, searchStart, searchEnd);
        if (!bounds)
            return std::nullopt;
        filter.dates = *bounds;
        return filter;
    }
    default:
        return std::nullopt;
    }
}
} // namespace

void TfrmMain::LoadChildEventDetails(QTreeWidgetItem *node, int nodeKind, bool withTotals)
{
    Q_UNUSED(nodeKind);
    try {
        const TTreeNode *week = AsNode(node);
        if (!week || week->nodeType() != NODE_WEEK || !week->weekStart.isValid())
            return;
        const int status = NodeTypeOf(node->parent()) == NODE_PLANNED_EVENTS ? EVENT_PLANNED : EVENT_LOGGED;
        TListing listing = ListFromStore(WeekFilter(status, week->weekStart));
        const bool empty = listing.rows.empty();
        m_listModel->append(std::move(listing.rows));
        FitListColumns();
        ReportUnreadableTimes(listing.totals, "LoadChildEventDetails");
        if (!withTotals)
            return;
        // An empty week leaves the calories' label as it was.
        if (empty)
            ClearTotals(ui.get(), false);
        else
            ShowTotals(ui.get(), TotalsTexts(listing.totals, State().DefaultMeasurementScale, TCaloriesRule::Week));
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "LoadChildEventDetails", e);
    }
}

void TfrmMain::LoadCurrentWeekDetails()
{
    try {
        // The logged events of this week with their totals, then its planned
        // events without; an empty part adds nothing.
        const QDate weekStart = WeekStartOf(Today());
        TListing logged = ListFromStore(WeekFilter(EVENT_LOGGED, weekStart));
        TListing planned = ListFromStore(WeekFilter(EVENT_PLANNED, weekStart));
        const bool anyLogged = !logged.rows.empty();
        m_listModel->append(std::move(logged.rows));
        m_listModel->append(std::move(planned.rows));
        FitListColumns();
        ReportUnreadableTimes(logged.totals, "LoadChildEventDetails");
        if (anyLogged)
            ShowTotals(ui.get(), TotalsTexts(logged.totals, State().DefaultMeasurementScale, TCaloriesRule::Week));
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "LoadChildEventDetails", e);
    }
}

void TfrmMain::LoadAllChildEventDetails()
{
    try {
        const std::optional<TEventListFilter> filter = CriterionFilter(
            ui->trvEvents->currentItem(), Today(), SelectedSearchStart, SelectedSearchEnd, SelectedSearchKind);
        TListing listing;
        if (filter)
            listing = ListFromStore(*filter);
        const bool empty = listing.rows.empty();
        m_listModel->append(std::move(listing.rows));
        FitListColumns();
        ReportUnreadableTimes(listing.totals, "LoadAllChildEventDetails");
        if (empty)
            ClearTotals(ui.get(), true);
        else
            ShowTotals(ui.get(),
                       TotalsTexts(listing.totals, State().DefaultMeasurementScale, TCaloriesRule::Criterion));
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "LoadAllChildEventDetails", e);
    }
}

void TfrmMain::LoadCurrentMonthDetails()
{
    try {
        LoadAllChildEventDetails();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "LoadCurrentMonthDetails", e);
    }
}

void TfrmMain::LoadCurrentYearDetails()
{
    try {
        LoadAllChildEventDetails();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "LoadCurrentYearDetails", e);
    }
}

void TfrmMain::AddEventToList(QTreeWidgetItem *node)
{
    try {
        const TEventInfoStructure *record = EventOf(node);
        if (!record)
            return;
        TListedEvent listed = ListedOf(*record);
        const double distance = GetEventDistance(listed.distance, listed.scaleId, State().DefaultMeasurementScale);
        std::vector<TEventListRow> row;
        row.push_back(MakeEventListRow(std::move(listed), distance));
        m_listModel->append(std::move(row));
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "AddEventToList", e);
    }
}

void TfrmMain::FitListColumns()
{
    // A column grows to show the texts of the rows on screen (laying out
    // the texts of thousands of rows would take longer than listing them) and
    // never shrinks below the width the user gave it; the column limits
    // still hold.
    QTreeView *list = ui->lstDetails;
    QHeaderView *header = list->header();
    header->setResizeContentsPrecision(0);
    for (int c = 1; c < header->count(); ++c) {
        if (list->isColumnHidden(c))
            continue;
        const int wanted = qMax(static_cast<QAbstractItemView *>(list)->sizeHintForColumn(c), header->sectionSizeHint(c));
        if (wanted > header->sectionSize(c))
            header->resizeSection(c, wanted);
    }
}

void TfrmMain::ClearSummaryInfoDetails()
{
    try {
        ClearTotals(ui.get(), true);
        // A reset clears the selection without announcing it.
        m_listModel->clear();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "ClearSummaryInfoDetails", e);
    }
    ui->lstDetails->update();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// ---------------------------------------------------------------- list events

QTreeWidgetItem *TfrmMain::SelectedListEventNode() const
{
    const QList<int> rows = SelectedListRows();
    return rows.size() == 1 ? FindEventNode(m_listModel->row(rows.front()).key()) : nullptr;
}

void TfrmMain::lstDetailsSelectItem()
{
    try {
        // The current row when it is selected, else the last selected row.
        const QItemSelectionModel *selection = ui->lstDetails->selectionModel();
        int row = selection ? selection->currentIndex().row() : -1;
        if (row < 0 || !selection->isRowSelected(row, QModelIndex())) {
            const QList<int> rows = SelectedListRows();
            row = rows.isEmpty() ? -1 : rows.last();
        }
        if (row >= 0) {
            // A row whose event left the tree shows nothing rather than
            // another event.
            ClearEventInfoDetails();
            QTreeWidgetItem *node = FindEventNode(m_listModel->row(row).key());
            if (NodeTypeOf(node) == NODE_PLANNED_EVENT)
                LoadPlannedEventInfoDetails(node);
            else if (NodeTypeOf(node) == NODE_LOGGED_EVENT)
                LoadEventInfoDetails(node);
        }
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "lstDetailsSelectItem", e);
    }
    EnableUserControls();
}

// ---------------------------------------------------------------- the list's rows

int TfrmMain::ListRowCount() const { return m_listModel->rowCount(); }

QString TfrmMain::ListText(int row, int column) const { return m_listModel->text(row, column); }

TEventKey TfrmMain::ListRowEvent(int row) const
{
    return row >= 0 && row < m_listModel->rowCount() ? m_listModel->row(row).key() : TEventKey{};
}

QList<int> TfrmMain::SelectedListRows() const
{
    QList<int> rows;
    if (const QItemSelectionModel *selection = ui->lstDetails->selectionModel())
        for (const QModelIndex &index : selection->selectedRows())
            rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TfrmMain::SelectListRow(int row)
{
    QTreeView *list = ui->lstDetails;
    if (row < 0 || row >= m_listModel->rowCount()) {
        list->clearSelection();
        return;
    }
    list->clearSelection();
    list->setCurrentIndex(m_listModel->index(row, 0));
}

void TfrmMain::ClearEventList() { m_listModel->clear(); }

void TfrmMain::RemoveSelectedListRow()
{
    const QList<int> rows = SelectedListRows();
    if (rows.size() == 1)
        m_listModel->removeRow(rows.front());
}

void TfrmMain::RewriteSelectedListRow(QTreeWidgetItem *node)
{
    const QList<int> rows = SelectedListRows();
    const TEventInfoStructure *record = EventOf(node);
    if (rows.size() != 1 || !record)
        return;
    TListedEvent listed = ListedOf(*record);
    const double distance = GetEventDistance(listed.distance, listed.scaleId, State().DefaultMeasurementScale);
    m_listModel->replaceRow(rows.front(), MakeEventListRow(std::move(listed), distance));
}

void TfrmMain::lstDetailsDblClick()
{
    try {
        if (!SelectedListRows().isEmpty())
            actModifyEventExecute();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "lstDetailsDblClick", e);
    }
}

namespace {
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

void TfrmMain::lstDetailsColumnClick(int column)
{
    SortByColumn([this, column] { m_listModel->sortByColumn(column, gblSortOrder); });
}

void TfrmMain::lsvGearSummaryColumnClick(int column)
{
    // The gear rows compare by the column in the direction of gblSortOrder,
    // so the view always sorts "ascending".
    SortByColumn([this, column] { ui->lsvGearSummary->sortItems(column, Qt::AscendingOrder); });
}

// ---------------------------------------------------------------- gear summary

void TfrmMain::LoadGearSummary()
{
    // A failed reconciliation is reported once and the gear is listed with
    // the totals it has; the cache refill reports its own failure.
    try {
        if (TdbModule *db = dbModule())
            db->ReconcileGearMileage();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "LoadGearSummary", e);
    }
    QTreeWidget *list = ui->lsvGearSummary;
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

// ---------------------------------------------------------------- column limits

namespace {
// Keeps every section of a header within its limits (a maximum of 0 is none).
void SetColumnLimits(QHeaderView *header, const std::vector<std::pair<int, int>> &limits)
{
    QVariantList stored;
    for (const auto &[minimum, maximum] : limits)
        stored.append(QPoint(minimum, maximum));
    header->setProperty("columnLimits", stored);
    if (header->property("columnLimitsConnected").toBool())
        return;
    header->setProperty("columnLimitsConnected", true);
    QObject::connect(header, &QHeaderView::sectionResized, header, [header](int section, int, int size) {
        const QVariantList all = header->property("columnLimits").toList();
        if (section < 0 || section >= all.size())
            return;
        const QPoint limit = all[section].toPoint();
        int clamped = qMax(size, limit.x());
        if (limit.y() > 0)
            clamped = qMin(clamped, limit.y());
        if (clamped != size)
            header->resizeSection(section, clamped);
    });
}
} // namespace

void TfrmMain::ResizeColumns()
{
    try {
        auto scaled = [](int width) { return static_cast<int>(width * gblFontScale); };

        const int listMin[] = {20, 80, 70, 60, 60, 60, 75, 100, 75, 50};
        const int listMax[] = {20, 80, 90, 150, 150, 150, 160, 250, 100, 100};
        std::vector<std::pair<int, int>> list;
        for (int c = 0; c < 10; ++c)
            list.emplace_back(listMin[c], scaled(listMax[c]));
        SetColumnLimits(ui->lstDetails->header(), list);

        // The lap list: "Lap" fixed, the others within their ranges; "Type"
        // stays hidden until a multisport event is shown.
        const int lapMin[] = {35, 60, 60, 0, 60, 60, 60, 50};
        const int lapMax[] = {scaled(35), scaled(75), scaled(80), 150, 150, 150, 100, 500};
        std::vector<std::pair<int, int>> laps;
        for (int c = 0; c < 8; ++c)
            laps.emplace_back(lapMin[c], lapMax[c]);
        SetColumnLimits(ui->lsvLapData->header(), laps);
        ui->lsvLapData->setColumnHidden(3, true);

        // Widths already set (the saved layout) are brought within the limits.
        auto clampAll = [](QHeaderView *header, const std::vector<std::pair<int, int>> &limits) {
            for (int c = 0; c < header->count() && c < int(limits.size()); ++c) {
                const int size = header->sectionSize(c);
                int clamped = qMax(size, limits[c].first);
                if (limits[c].second > 0)
                    clamped = qMin(clamped, limits[c].second);
                if (clamped != size)
                    header->resizeSection(c, clamped);
            }
        };
        clampAll(ui->lstDetails->header(), list);
        clampAll(ui->lsvLapData->header(), laps);
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "ResizeColumns", e);
    }
}

// ---------------------------------------------------------------- time addition

void TfrmMain::GetEventTime(const QString &total, QTreeWidgetItem *node, QString &result)
{
    const TEventInfoStructure *record = EventOf(node);
    if (!record) {
        result = total;
        return;
    }
    const QString sum = total;
    ::GetEventTime(sum, record->evt_end_time, result);
}

void TfrmMain::GetEventTime(const QString &total, const QString &time, QString &result)
{
    const QString sum = total;
    ::GetEventTime(sum, time, result);
}
