#pragma once
// The saved date searches of the main window: made through the date search
// dialog, listed under the tree's "Date Range" node, changed, renamed by
// label editing, ordered, deleted, and kept per user in the settings.
//
// It works on the tree widget the searches show in and asks the tree's
// controller for the "Date Range" node through a look-up; it reads the
// current user from the state it is given, at the moment it needs it.

#include "EventTree.h"

#include <QDate>
#include <QObject>

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;
class TfrmDateSearch;
struct TMainState;

class TSavedSearchController : public QObject {
    Q_OBJECT
public:
    // dateRangeNode: the tree's "Date Range" node, nullptr while there is no tree.
    TSavedSearchController(QTreeWidget *tree, std::function<QTreeWidgetItem *()> dateRangeNode, TMainState &state,
                           QObject *parent = nullptr);

    // ---- commands
    // The date search command: a new search from the dialog under "Date
    // Range"; when the same condition is saved already, that search is shown.
    void actDateSearchExecute();
    // Changes the selected saved search through the dialog.
    void actModifySearchExecute();
    // Runs the date search dialog modally; tests answer it through RunDateSearch.
    std::function<int(TfrmDateSearch &)> RunDateSearch;
    int RunDateSearchDialog(TfrmDateSearch &dialog);
    // What the window does when a changed search is the current node: lists it anew.
    std::function<void()> RefreshCurrentNode;

    // ---- the search nodes
    QTreeWidgetItem *FindSavedSearchNode(const QString &caption, const QTreeWidgetItem *except = nullptr) const;
    // A new search node under "Date Range", stored at once; nullptr (and no
    // node) when the settings did not take it, which is reported.
    QTreeWidgetItem *AddSavedSearch(const QString &caption, const TSavedSearchRecord &search);
    // A label edit of a saved search: false when refused (empty, or the
    // caption of another search) or when the settings did not take the new
    // name (reported); the node then keeps its caption.
    bool RenameSavedSearch(QTreeWidgetItem *node, const QString &text);

    // ---- the settings
    // Each reports its failure once, a settings file that did not take the
    // change included; those that change the settings then return false.
    bool SaveSearchToRegistry(const QString &caption, int kind, const QDate &start, const QDate &end, int order);
    // Adds the user's stored searches under the parent ("Date Range"), in their order.
    void ReadSearchesFromRegistry(QTreeWidgetItem *parent);
    bool DeleteUserDateSearch(const QString &caption);
    // The layout save's rewrite of every search with its position.
    void SaveSearchesToRegistry();

private:
    QTreeWidgetItem *DateRangeNode() const { return m_dateRangeNode ? m_dateRangeNode() : nullptr; }

    QTreeWidget *m_tree;
    std::function<QTreeWidgetItem *()> m_dateRangeNode;
    TMainState &m_state;
};
