// What selecting a tree node or a list row shows: the node's listing (through
// the list's controller), its event, the gear summary or the chart, and the
// layout of the right-hand side; and the event list's column limits.

#include "ChartController.h"
#include "ColumnLimits.h"
#include "DetailPanes.h"
#include "EventListController.h"
#include "EventTreeController.h"
#include "MainWindow.h"
#include "WaitCursor.h"

#include "ui_MainWindow.h"

#include "AppState.h"
#include "ErrorLog.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

namespace {
constexpr const char *MAIN_UNIT = "Main";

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
            m_list->Clear();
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
        m_details->ShowPlannedEvent(node);
        SetCalendarDate(node);
        break;
    case NODE_LOGGED_EVENT:
        m_details->ShowEvent(node);
        SetCalendarDate(node);
        break;
    case NODE_GEAR:
        m_list->LoadGearSummary();
        break;
    case NODE_DATE_RANGE:
        if (refreshing)
            break;
        if (node->childCount() > 0) {
            m_list->ClearRows();
            node->setExpanded(true);
        } else {
            // Opened once the tree has finished the click or key that chose
            // the node: run inside it, the tree would highlight "Date Range"
            // again after the new search has become the current node.
            QTimer::singleShot(0, this, [this] {
                QTreeWidgetItem *dateRange = m_tree->gblDateRangeNode;
                if (dateRange && ui->trvEvents->currentItem() == dateRange && dateRange->childCount() == 0)
                    actDateSearchExecute();
            });
        }
        break;
    case NODE_SAVED_SEARCH:
        SetDeleteHint(actDelete, QStringLiteral("Delete the selected search."));
        m_list->ShowNode(node);
        break;
    case NODE_GRAPHS:
        m_chart->ShowGraphs();
        break;
    default:
        m_list->ShowNode(node);
        break;
    }
}

// ---------------------------------------------------------------- list events

void TfrmMain::lstDetailsSelectItem()
{
    try {
        // The current row when it is selected, else the last selected row.
        const QItemSelectionModel *selection = ui->lstDetails->selectionModel();
        int row = selection ? selection->currentIndex().row() : -1;
        if (row < 0 || !selection->isRowSelected(row, QModelIndex())) {
            const QList<int> rows = m_list->SelectedRows();
            row = rows.isEmpty() ? -1 : rows.last();
        }
        if (row >= 0) {
            // A row whose event left the tree shows nothing rather than
            // another event.
            ClearEventInfoDetails();
            QTreeWidgetItem *node = m_tree->FindEventNode(m_list->RowEvent(row));
            if (NodeTypeOf(node) == NODE_PLANNED_EVENT)
                m_details->ShowPlannedEvent(node);
            else if (NodeTypeOf(node) == NODE_LOGGED_EVENT)
                m_details->ShowEvent(node);
        }
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "lstDetailsSelectItem", e);
    }
    EnableUserControls();
}

void TfrmMain::lstDetailsDblClick()
{
    try {
        if (!m_list->SelectedRows().isEmpty())
            actModifyEventExecute();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "lstDetailsDblClick", e);
    }
}

// ---------------------------------------------------------------- column limits

void TfrmMain::ResizeColumns()
{
    try {
        auto scaled = [](int width) { return static_cast<int>(width * gblFontScale); };

        const int listMin[] = {20, 80, 70, 60, 60, 60, 75, 100, 75, 50};
        const int listMax[] = {20, 80, 90, 150, 150, 150, 160, 250, 100, 100};
        TColumnLimits list;
        for (int c = 0; c < 10; ++c)
            list.emplace_back(listMin[c], scaled(listMax[c]));
        SetColumnLimits(ui->lstDetails->header(), list);

        // The lap list: "Lap" fixed, the others within their ranges; "Type"
        // stays hidden until a multisport event is shown.
        const int lapMin[] = {35, 60, 60, 0, 60, 60, 60, 50};
        const int lapMax[] = {scaled(35), scaled(75), scaled(80), 150, 150, 150, 100, 500};
        TColumnLimits laps;
        for (int c = 0; c < 8; ++c)
            laps.emplace_back(lapMin[c], lapMax[c]);
        SetColumnLimits(ui->lsvLapData->header(), laps);
        ui->lsvLapData->setColumnHidden(3, true);

        // Widths already set (the saved layout) are brought within the limits.
        KeepColumnsWithinLimits(ui->lstDetails->header(), list);
        KeepColumnsWithinLimits(ui->lsvLapData->header(), laps);
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "ResizeColumns", e);
    }
}
