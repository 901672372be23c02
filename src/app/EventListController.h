#pragma once
// The main window's event list with its totals, and the gear summary. It lists
// what a tree node stands for (a week, a branch, a group entry, a period, a
// saved search), keeps the rows as a model over numbers, sorts them by column,
// and lists the current node anew when the store's change notice touches what
// it lists, keeping the selected rows selected. A selected row's event is
// handed to the window to show; a double click asks the window to modify it.
// It works on the widgets the window hands it and asks the tree for nodes
// through a look-up; nothing else of the window.

#include "EventListing.h"
#include "EventTotals.h"
#include "EventTree.h"

#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;
class TDistanceConverter;
class TEventListModel;
struct TMainState;
struct TStoreChangeSet;

// The window's widgets the list works on.
struct TEventListWidgets {
    QTreeView *list = nullptr;           // the event list
    QTreeWidget *gearSummary = nullptr;  // the gear summary
    // The totals panel.
    QLabel *totalDistance = nullptr;
    QLabel *totalTime = nullptr;
    QLabel *avgSpeed = nullptr;
    QLabel *avgPace = nullptr;
    QLabel *calsBurned = nullptr;
};

// What the list asks the tree; the tree's controller answers.
struct TEventTreeLookup {
    // The node of an event, nullptr when it is not in the tree.
    std::function<QTreeWidgetItem *(const TEventKey &)> findEventNode;
    // The "Month to Date" and "Year to Date" nodes (nullptr before the tree is built).
    std::function<QTreeWidgetItem *()> monthToDateNode;
    std::function<QTreeWidgetItem *()> yearToDateNode;
};

// What a row's selection and double click ask of the window.
struct TEventListCommands {
    std::function<void()> clearDetails;                      // empties the detail panes
    std::function<void(QTreeWidgetItem *)> showPlannedEvent; // shows the planned event of the node
    std::function<void(QTreeWidgetItem *)> showEvent;        // shows the logged event of the node
    std::function<void()> enableControls;                    // the commands follow the selection
    std::function<void()> modifyEvent;                       // the modify command
};

class TEventListController : public QObject {
    Q_OBJECT
public:
    TEventListController(const TEventListWidgets &widgets, TEventTreeLookup tree, TEventListCommands commands,
                         TMainState &state, QObject *parent = nullptr);

    // ---- listing
    // Lists what the node stands for with its totals; any other node lists
    // nothing. Returns whether the node is one the list shows.
    bool ShowNode(QTreeWidgetItem *node);
    // A week's events; the totals only when asked.
    void LoadChildEventDetails(QTreeWidgetItem *week, bool withTotals);
    // The events of the current node's criterion (a branch, the root, a group
    // entry, a period, a saved search) with their totals.
    void LoadAllChildEventDetails(QTreeWidgetItem *node);
    // "Current Week": this week's logged events with totals, then its planned ones.
    void LoadCurrentWeekDetails();
    // "Month to Date" and "Year to Date": the logged events of the current
    // month or year with their totals.
    void LoadCurrentMonthDetails();
    void LoadCurrentYearDetails();
    // Empties the list and the totals, and lets them paint.
    void ClearSummaryInfoDetails();
    // Widens the list's columns to their texts, within their limits.
    void FitColumns();
    void LoadGearSummary();
    // A click on a column's header: the sort direction turns, and the rows
    // sort by the column.
    void lstDetailsColumnClick(int column);
    void GearColumnClick(int column);
    // The selection moved: the row's event is shown (the current row when it
    // is selected, else the last selected row); a row whose event left the
    // tree shows nothing. The commands follow the selection.
    void lstDetailsSelectItem();
    // A double click on a selected row modifies its event.
    void lstDetailsDblClick();
    // The width ranges of the list's columns; the widths already set are
    // brought within them.
    void ResizeColumns();

    // ---- rows
    int RowCount() const;
    QString Text(int row, int column) const;   // as the list shows it
    TEventKey RowEvent(int row) const;
    QList<int> SelectedRows() const;           // ascending
    void SelectRow(int row);                   // the only selected and current row
    void ClearRows();
    // The event node of the list's selected row (exactly one selected), or nullptr.
    QTreeWidgetItem *SelectedEventNode() const;

    // ---- the store's change notice
    // Lists the node anew when the changes touch what it lists (an event of
    // its rows, a date within its period, or the event types, courses and
    // races its rows show); the selected rows whose events are still listed
    // stay selected. The gear summary follows the gear and its types.
    void FollowStore(const TStoreChangeSet &changes, QTreeWidgetItem *current);

    // Today, for "Current Week", "Month to Date" and "Year to Date".
    std::function<QDate()> Today;

    // The saved search listed last, copied from its node whenever it is
    // listed (selected or listed again); its listing reads these.
    QDate SelectedSearchStart;
    QDate SelectedSearchEnd;
    int SelectedSearchKind = SEARCH_ALL_DATES;

private:
    TSavedSearchRecord SelectedSearch() const;
    // The gear summary's rows from the gear cache as it is.
    void FillGearSummary();
    bool Touches(const TStoreChangeSet &changes, QTreeWidgetItem *node) const;
    // Starts a listing: the distance factors anew, no order, no totals.
    void BeginListing(const TEventListFilter &filter);
    // The identities of the listing's events in the order, with the totals
    // of the events of the status summed in the same pass.
    std::vector<TEventKey> ReadListing(const TListOrder &order, std::optional<int> totalsStatus);
    // The list sorted by a column over all its events.
    void SortList(int column, int direction);
    // Takes the deleted events out of the list and their figures out of the
    // totals, without listing anew; false when that cannot be done.
    bool DropDeleted(const TStoreChangeSet &changes);
    void ShowListTotals();
    void ReselectRows(const QList<TEventKey> &selected);

    TEventListWidgets m_widgets;
    TEventTreeLookup m_tree;
    TEventListCommands m_commands;
    TMainState &m_state;
    TEventListModel *m_model;
    bool m_reconciling = false;   // LoadGearSummary is reconciling the gear totals

    // What the list shows: its filter, the order asked for (the last
    // column clicked first), and the totals shown with it.
    std::optional<TEventListFilter> m_listed;
    std::vector<TListOrderTerm> m_order;
    std::shared_ptr<TDistanceConverter> m_distance;
    TEventTotals m_totals;
    std::optional<int> m_totalsStatus;   // the status the totals add up; none shown
    TCaloriesRule m_caloriesRule = TCaloriesRule::Criterion;
};
