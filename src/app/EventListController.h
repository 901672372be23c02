#pragma once
// The main window's event list with its totals, and the gear summary. It lists
// what a tree node stands for (a week, a branch, a group entry, a period, a
// saved search), keeps the rows as a model over numbers, sorts them by column,
// and lists the current node anew when the store's change notice touches what
// it lists, keeping the selected rows selected.

#include "EventListing.h"
#include "EventTotals.h"
#include "EventTree.h"

#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Ui {
class frmMain;
}
class QTreeWidgetItem;
class TDistanceConverter;
class TEventListModel;
class TEventTreeController;
struct TMainState;
struct TStoreChangeSet;

class TEventListController : public QObject {
    Q_OBJECT
public:
    TEventListController(Ui::frmMain *form, TEventTreeController &tree, TMainState &state, QObject *parent = nullptr);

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
    // Empties the list and the totals (ClearSummaryInfoDetails).
    void Clear();
    // Widens the list's columns to their texts, within their limits.
    void FitColumns();
    void LoadGearSummary();
    // A click on a column's header: the sort direction turns, and the rows
    // sort by the column.
    void lstDetailsColumnClick(int column);
    void GearColumnClick(int column);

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

    Ui::frmMain *m_form;
    TEventTreeController &m_tree;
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
