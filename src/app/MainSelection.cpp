// What the tree's nodes show: rebuilding the tree for the user and the class
// filter and listing its selection, the refresh command, and what selecting a
// node shows: the node's listing (through the list's controller), its event,
// the gear summary or the chart, and the layout of the right-hand side.

#include "ChartController.h"
#include "ColumnLimits.h"
#include "DetailPanes.h"
#include "EventListController.h"
#include "EventTreeController.h"
#include "SavedSearchController.h"
#include "MainWindow.h"
#include "WaitCursor.h"
#include "WindowPlacement.h"

#include "ui_MainWindow.h"

#include "AppState.h"
#include "CalendarController.h"
#include "ErrorLog.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

namespace {
// Unit name passed to ReportException together with the method name, so each reported exception
// says where it arose.
constexpr const char *MAIN_UNIT = "Main";

// Sets the tooltip and the status tip to the same hint, so the Delete command describes what it
// will remove. A null action is ignored. trvEventsChange sets the event wording first, and
// ShowNodeContent replaces it for a saved search.
void SetDeleteHint(QAction *action, const QString &hint)
{
    if (!action)
        return;
    action->setToolTip(hint);
    action->setStatusTip(hint);
}

// Maps FilterByClass (0 to 5) to the status-bar wording; for example, 2 gives "Show Bike events
// only.". Any other value gives an empty string, so the panel shows only its " Events Filter: "
// label.
QString FilterText(int filter)
{
    switch (filter) {
    case 0: return QStringLiteral("Show All events.");
    case 1: return QStringLiteral("Show Run events only.");
    case 2: return QStringLiteral("Show Bike events only.");
    case 3: return QStringLiteral("Show Swim events only.");
    case 4: return QStringLiteral("Show Multisport events only.");
    case 5: return QStringLiteral("Show Other events only.");
    default: return QString();
    }
}
} // namespace

// ---------------------------------------------------------------- building

void TfrmMain::LoadUserEvents()
{
    QTreeWidget *tree = ui->trvEvents;
    {
        // The tree raises no selection signals while it is built; the final
        // selection is listed once below.
        const QSignalBlocker blocker(tree);
        try {
            const TMainState &st = State();
            // Both status panels are written before the build, so they name the new user and
            // filter even if Build throws.
            m_statusPanels[0]->setText(QStringLiteral(" Current User: ") + st.CurrentUserName);
            m_statusPanels[1]->setText(QStringLiteral(" Events Filter: ") + FilterText(st.FilterByClass));
            const TWaitCursor wait;
            // Lets pending paints, such as the new status text and the wait cursor, appear before
            // the long build. User input is excluded, so no click can act on a tree that is only
            // half built.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            // An exception here is reported, and the calendar refresh and the selection listing
            // below still run.
            m_tree->Build();
        } catch (const std::exception &e) {
            ReportException(MAIN_UNIT, "LoadUserEvents", e);
        }
    }
    // Another user or filter marks other days.
    m_calendar->RefreshMarks();
    // Called by hand because the blocker above suppressed currentItemChanged during the build, so
    // without this the panes would keep showing the old tree's node.
    trvEventsChange(tree->currentItem());
}

// ---------------------------------------------------------------- refresh and calendar

void TfrmMain::RefreshCurrentNode()
{
    {
        // The wait cursor stays for the whole reload, including the re-enabling of updates below.
        const TWaitCursor wait;
        try {
            m_details->ClearEventInfoDetails();
            m_list->ClearSummaryInfoDetails();
            // Painting is held off while rows are added, so the list repaints once at the end
            // instead of after each row.
            ui->lstDetails->setUpdatesEnabled(false);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            // refreshing=true keeps a "Date Range" node from expanding again or launching a new
            // search.
            ShowNodeContent(ui->trvEvents->currentItem(), true);
        } catch (const std::exception &e) {
            ReportException(MAIN_UNIT, "RefreshCurrentNode", e);
        }
        // Re-enabled outside the try, so an exception in ShowNodeContent cannot leave the list
        // frozen.
        ui->lstDetails->setUpdatesEnabled(true);
    }
    // The commands' enabled states follow whatever content was just loaded.
    EnableUserControls();
}

void TfrmMain::actRefreshExecute()
{
    // LoadUserEvents catches its own build errors, so this handler covers mainly the clearing
    // steps before it.
    try {
        m_details->ClearEventInfoDetails();
        m_list->ClearSummaryInfoDetails();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        LoadUserEvents();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "actRefreshExecute", e);
    }
}

// ---------------------------------------------------------------- selection

void TfrmMain::trvEventsChange(QTreeWidgetItem *node)
{
    // While a node is being deleted, nothing is loaded for the changing selection. The list's
    // updates and the command states below are still restored.
    if (!DeletingNode) {
        const TWaitCursor wait;
        try {
            // The default wording for Delete; ShowNodeContent changes it when the node is a saved
            // search.
            SetDeleteHint(actDelete, QStringLiteral("Delete the selected event."));
            m_details->ClearEventInfoDetails();
            m_list->ClearSummaryInfoDetails();
            ui->lstDetails->setUpdatesEnabled(false);

            const int type = NodeTypeOf(node);
            const bool isEvent = type == NODE_PLANNED_EVENT || type == NODE_LOGGED_EVENT;
            // Only events and saved searches may be renamed in place, by the edit key or by
            // clicking a node that is already selected. Every other node type gets no edit
            // triggers.
            const bool editable = isEvent || type == NODE_SAVED_SEARCH;
            ui->trvEvents->setEditTriggers(editable ? (QAbstractItemView::EditKeyPressed |
                                                       QAbstractItemView::SelectedClicked)
                                                    : QAbstractItemView::NoEditTriggers);
            // The flag is added with the tree's signals blocked, so changing it raises no tree
            // signal while the selection is being handled.
            if (type == NODE_SAVED_SEARCH && !(node->flags() & Qt::ItemIsEditable)) {
                const QSignalBlocker blocker(ui->trvEvents);
                node->setFlags(node->flags() | Qt::ItemIsEditable);
            }

            // The gear node shows the gear summary page and every other node shows the information
            // panel. This is chosen before the content loads.
            ui->stkRight->setCurrentWidget(type == NODE_GEAR ? static_cast<QWidget *>(ui->lsvGearSummary)
                                                             : ui->pnlInformation);

            ShowNodeContent(node, false);

            // The chart page is chosen after ShowNodeContent, so for the graphs node it wins over
            // the page chosen above.
            if (type == NODE_GRAPHS)
                ui->stkRight->setCurrentWidget(ui->pnlChart);

            // Layout: an event shows its fields instead of the list.
            const int summaryHeight = qMax(ui->pnlSummary->height(), ui->pnlSummary->sizeHint().height());
            // total is taken only when the splitter has exactly two panes. Otherwise it is 0,
            // which makes both setSizes branches below fail their total > header test.
            const QList<int> sizes = ui->splInfo->sizes();
            const int total = sizes.size() == 2 ? sizes[0] + sizes[1] : 0;
            // The handle between the two panes. It may be null, so each use below checks it first.
            QSplitterHandle *handle = ui->splInfo->handle(1);
            // A height given while the splitter is not shown waits for it.
            const bool pending = FirstPanePending(ui->splInfo);
            const bool shown = ui->splInfo->isVisible();
            // For an event, the list's current height is stored in m_listHeaderHeight, but only
            // while the list is the header page. The header is then twice the summary height: with
            // a summary of 40 and a total of 500, the sizes become {80, 420}, and the handle is
            // locked.
            if (isEvent) {
                // The list's height, as the user left it, is what is saved.
                if (ui->stkHeader->currentWidget() == ui->lstDetails)
                    m_listHeaderHeight = FirstPaneSize(ui->splInfo);
                ui->lblEventDate->setVisible(true);
                ui->stkHeader->setCurrentWidget(ui->pnlEventDetails);
                const int header = 2 * summaryHeight;
                if (pending || !shown)
                    RestoreFirstPaneSize(ui->splInfo, header);
                else if (total > header)
                    ui->splInfo->setSizes({header, total - header});
                if (handle)
                    handle->setEnabled(false);
            } else {
                // A list height still waiting (the one saved) stays.
                const bool listWaiting = pending && ui->stkHeader->currentWidget() == ui->lstDetails;
                // listWaiting keeps a saved list height that is still pending from being
                // overwritten by the default. For example, with a summary of 40 and a handle width
                // of 6, the default is 40 + 3 + 129 = 172, and a total of 500 gives {172, 328}.
                const int header = ListHeaderHeight(*ui);
                if (!listWaiting && (pending || !shown))
                    RestoreFirstPaneSize(ui->splInfo, header);
                else if (!listWaiting && total > header)
                    ui->splInfo->setSizes({header, total - header});
                if (handle)
                    handle->setEnabled(true);
                // The list comes back as the header page only after the sizes are set, and the
                // event date label is hidden with it.
                ui->stkHeader->setCurrentWidget(ui->lstDetails);
                ui->lblEventDate->setVisible(false);
            }
        } catch (const std::exception &e) {
            ReportException(MAIN_UNIT, "trvEventsChange", e);
        }
    }
    // Both steps run after the guard and after any exception, so a skipped or failed change still
    // leaves the list painting and the commands current.
    ui->lstDetails->setUpdatesEnabled(true);
    EnableUserControls();
}

// Default height of the list pane: the larger of the summary panel's actual and hinted heights,
// plus half the splitter handle, plus 129.
int ListHeaderHeight(const Ui::frmMain &form)
{
    const int summaryHeight = qMax(form.pnlSummary->height(), form.pnlSummary->sizeHint().height());
    return summaryHeight + form.splInfo->handleWidth() / 2 + 129;
}

// While the list is the header page, its live pane size is returned. Otherwise the kept height is
// returned if it is positive, and ListHeaderHeight if it is zero or negative.
int SavedHeaderHeight(const Ui::frmMain &form, int keptListHeight)
{
    if (form.stkHeader->currentWidget() == form.lstDetails)
        return FirstPaneSize(form.splInfo);
    return keptListHeight > 0 ? keptListHeight : ListHeaderHeight(form);
}

void TfrmMain::ShowNodeContent(QTreeWidgetItem *node, bool refreshing)
{
    switch (NodeTypeOf(node)) {
    // Both event kinds load their fields into the detail panes and move the calendar to the
    // event's date; planned and logged events use different loaders.
    case NODE_PLANNED_EVENT:
        m_details->LoadPlannedEventInfoDetails(node);
        m_calendar->SetCalendarDate(node);
        break;
    case NODE_LOGGED_EVENT:
        m_details->LoadEventInfoDetails(node);
        m_calendar->SetCalendarDate(node);
        break;
    case NODE_GEAR:
        m_list->LoadGearSummary();
        break;
    // On a refresh, a date range does nothing, so a refresh never repeats a search.
    case NODE_DATE_RANGE:
        if (refreshing)
            break;
        // If the node already has searches, the rows are cleared and the node is expanded to show
        // them.
        if (node->childCount() > 0) {
            m_list->ClearRows();
            node->setExpanded(true);
        } else {
            // Opened once the tree has finished the click or key that chose
            // the node: run inside it, the tree would highlight "Date Range"
            // again after the new search has become the current node.
            QTimer::singleShot(0, this, [this] {
                // Checked again when the timer fires: the search runs only if the node still
                // exists, is still current and still has no children. A selection that moved away,
                // or a search added in the meantime, cancels it.
                QTreeWidgetItem *dateRange = m_tree->gblDateRangeNode;
                if (dateRange && ui->trvEvents->currentItem() == dateRange && dateRange->childCount() == 0)
                    m_searches->actDateSearchExecute();
            });
        }
        break;
    case NODE_SAVED_SEARCH:
        // The hint tells the user that Delete will remove the search, not an event.
        SetDeleteHint(actDelete, QStringLiteral("Delete the selected search."));
        m_list->ShowNode(node);
        break;
    case NODE_GRAPHS:
        m_chart->ShowGraphs();
        break;
    default:
        // Every other node lists its rows through the list's controller.
        m_list->ShowNode(node);
        break;
    }
}
