// The main window's side of the event tree: making and wiring the tree's
// controller, rebuilding the tree for the user and the class filter, and the
// refresh command. The store's change notice reaches the
// controllers through the window's one slot (MainWindow.cpp).

#include "CalendarController.h"
#include "EventListController.h"
#include "EventTreeController.h"
#include "MainWindow.h"
#include "WaitCursor.h"

#include "ui_MainWindow.h"

#include "ErrorLog.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QTreeView>
#include <QTreeWidget>

namespace {
// Unit name given to ReportException by the tree handlers below.
constexpr const char *MAIN_UNIT = "Main";

// Turns the class filter (0 to 5) into status-bar text; any other value gives an empty string.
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

// ---------------------------------------------------------------- set-up

void TfrmMain::ConnectSignals()
{
    QTreeWidget *tree = ui->trvEvents;
    // The tree controller works on the tree widget and the shared state. Its callbacks route
    // selection moves and refreshes back into the window's handlers.
    m_tree = new TEventTreeController(tree, State(), this);
    m_tree->SelectionMoved = [this](QTreeWidgetItem *node) { trvEventsChange(node); };
    m_tree->RefreshCurrentNode = [this] { RefreshCurrentNode(); };
    // The previous item is ignored; only the new current item matters to trvEventsChange.
    connect(tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current, QTreeWidgetItem *) { trvEventsChange(current); });
    connect(tree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item, int) { trvEventsDblClick(item); });

    // Widths for the lap list's eight columns, applied in column order; the loop bound matches the
    // eight entries.
    const int lapWidths[] = {35, 60, 65, 150, 85, 75, 75, 325};
    for (int c = 0; c < 8; ++c)
        ui->lsvLapData->header()->resizeSection(c, lapWidths[c]);
}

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
            m_statusPanels[0]->setText(QStringLiteral(" Current User: ") + st.CurrentUserName);
            m_statusPanels[1]->setText(QStringLiteral(" Events Filter: ") + FilterText(st.FilterByClass));
            const TWaitCursor wait;
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            m_tree->Build();
        } catch (const std::exception &e) {
            ReportException(MAIN_UNIT, "LoadUserEvents", e);
        }
    }
    // Another user or filter marks other days.
    m_calendar->RefreshMarks();
    // Lists whatever node is current after the rebuild, because the blocked build raised no change
    // signal.
    trvEventsChange(tree->currentItem());
}

// ---------------------------------------------------------------- refresh and calendar

void TfrmMain::RefreshCurrentNode()
{
    {
        const TWaitCursor wait;
        try {
            // Both panes are emptied before the current node is loaded again.
            ClearEventInfoDetails();
            m_list->Clear();
            ui->lstDetails->setUpdatesEnabled(false);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            ShowNodeContent(ui->trvEvents->currentItem(), true);
        } catch (const std::exception &e) {
            ReportException(MAIN_UNIT, "RefreshCurrentNode", e);
        }
        // Re-enabled outside the try, so an exception cannot leave the list frozen.
        ui->lstDetails->setUpdatesEnabled(true);
    }
    EnableUserControls();
}

void TfrmMain::SetCalendarDate(QTreeWidgetItem *node)
{
    try {
        // Nodes without an event record yield null, and the calendar keeps its date.
        if (const TEventInfoStructure *record = EventOf(node))
            ui->moCal->setSelectedDate(record->evt_date);
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "SetCalendarDate", e);
    }
}

void TfrmMain::actRefreshExecute()
{
    try {
        ClearEventInfoDetails();
        m_list->Clear();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        LoadUserEvents();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "actRefreshExecute", e);
    }
}

// ---------------------------------------------------------------- class filter

void TfrmMain::SetFilterByClass(int filter)
{
    // The state is written first, because CheckFilterEntries and the rebuild both read
    // FilterByClass from it.
    State().FilterByClass = filter;
    CheckFilterEntries();
    actRefreshExecute();
}

void TfrmMain::CheckFilterEntries()
{
    const int filter = State().FilterByClass;
    // Exactly one of the six filters is checked, in both the menu and the popup; missing entries
    // are skipped. A filter outside 0 to 5 leaves all entries unchecked.
    for (int i = 0; i < 6; ++i) {
        for (QAction *entry : {mnuFilter[i], popFilter[i]}) {
            // setChecked raises no trigger, and the radio groups follow it.
            if (entry)
                entry->setChecked(i == filter);
        }
    }
}

// ---------------------------------------------------------------- tree events

void TfrmMain::trvEventsDblClick(QTreeWidgetItem *node)
{
    try {
        const int type = NodeTypeOf(node);
        // A double click edits an event or a saved search, but only when the matching command is
        // enabled. Other node types are ignored.
        if (type == NODE_PLANNED_EVENT || type == NODE_LOGGED_EVENT) {
            if (actModifyEvent && actModifyEvent->isEnabled())
                actModifyEventExecute();
        } else if (type == NODE_SAVED_SEARCH) {
            if (actModifySearch && actModifySearch->isEnabled())
                actModifySearch->trigger();
        }
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "trvEventsDblClick", e);
    }
}
