// Saved date searches: made through the date search dialog, listed under
// "Date Range", changed, renamed by label editing, deleted, and kept per user
// in the settings. A caption names one search only: a change that would give
// a search the caption of another one is refused, so no two nodes ever share
// a stored search.

#include "EventTreeController.h"
#include "MainWindow.h"

#include "ui_MainWindow.h"

#include "AppState.h"
#include "DateSearch.h"
#include "ErrorLog.h"
#include "EventTree.h"
#include "ImageList.h"
#include "SavedSearches.h"
#include "UiService.h"

#include <QTreeWidget>

namespace {
// Unit name passed to ReportException for errors in the saved-search code.
constexpr const char *MAIN_UNIT = "Main";

// For caption X this gives: There is already a saved search named "X".
QString DuplicateCaptionMessage(const QString &caption)
{
    return QStringLiteral("There is already a saved search named \"") + caption + QStringLiteral("\".");
}
} // namespace

// Scans only the direct children of "Date Range" and matches the caption exactly and
// case-sensitively. Passing except lets a node skip itself. Returns null when no node matches or
// there is no "Date Range" node.
QTreeWidgetItem *TEventTreeController::FindSavedSearchNode(const QString &caption,
                                                           const QTreeWidgetItem *except) const
{
    // When gblDateRangeNode is null the condition fails at once, and the loop never runs.
    for (int i = 0; gblDateRangeNode && i < gblDateRangeNode->childCount(); ++i) {
        QTreeWidgetItem *child = gblDateRangeNode->child(i);
        if (child != except && child->text(0) == caption)
            return child;
    }
    return nullptr;
}

// Uses the RunDateSearch hook when it is set; otherwise runs the dialog modally.
int TfrmMain::RunDateSearchDialog(TfrmDateSearch &dialog) { return RunDateSearch ? RunDateSearch(dialog) : dialog.exec(); }

void TfrmMain::actDateSearchExecute()
{
    try {
        TEventTreeController &tree = Tree();
        // Without a "Date Range" node a new search would have no parent.
        if (!tree.gblDateRangeNode)
            return;
        TfrmDateSearch dialog(this);
        if (RunDateSearchDialog(dialog) != QDialog::Accepted)
            return;
        // The caption is built from the search type and its dates; an empty caption saves nothing.
        const QString caption = SavedSearchCaption(dialog.SearchType, dialog.StartDate, dialog.EndDate);
        if (caption.isEmpty())
            return;
        // The same condition is saved already: show that search.
        if (QTreeWidgetItem *existing = tree.FindSavedSearchNode(caption)) {
            ShowMessage(TUiService::Information, DuplicateCaptionMessage(caption), TUiService::OkButton, this);
            // The existing search is selected instead of adding a second node with the same
            // caption.
            ui->trvEvents->setCurrentItem(existing);
            return;
        }
        TSavedSearchRecord search;
        search.start = dialog.StartDate;
        search.end = dialog.EndDate;
        search.kind = dialog.SearchType;
        // AddSavedSearch stores the search and returns its node, and making that node current
        // shows its events.
        ui->trvEvents->setCurrentItem(tree.AddSavedSearch(caption, search));
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "actDateSearchExecute", e);
    }
}

void TfrmMain::actModifySearchExecute()
{
    try {
        QTreeWidgetItem *node = ui->trvEvents->currentItem();
        TTreeNode *treeNode = AsNode(node);
        // Only a saved-search node can be modified.
        if (!treeNode || treeNode->nodeType() != NODE_SAVED_SEARCH)
            return;
        // The old caption is kept so the node can be found again after the dialog, since each
        // caption names one search.
        const QString oldCaption = node->text(0);
        TfrmDateSearch dialog(this);
        {
            // Scoped so the reference is not used after the modal dialog, during which the node
            // may be deleted.
            const TSavedSearchRecord &search = treeNode->search();
            dialog.LoadSearch(search.start, search.end, search.kind, oldCaption);
        }
        if (RunDateSearchDialog(dialog) != QDialog::Accepted)
            return;
        // The dialog ran modally: the node may be gone since.
        TEventTreeController &tree = Tree();
        // Looked up again by its old caption; if the search is gone, nothing is changed.
        treeNode = AsNode(tree.FindSavedSearchNode(oldCaption));
        if (!treeNode)
            return;
        const QString newCaption = SavedSearchCaption(dialog.SearchType, dialog.StartDate, dialog.EndDate);
        if (newCaption.isEmpty())
            return;
        // On a new caption, a clash with another search is refused with no change. Otherwise the
        // stored entry is moved before the node is retitled, so a failed move leaves the old
        // caption.
        if (newCaption != oldCaption) {
            if (tree.FindSavedSearchNode(newCaption, treeNode)) {
                ShowMessage(TUiService::Warning, DuplicateCaptionMessage(newCaption), TUiService::OkButton, this);
                return;
            }
            TSavedSearchSettings(State().CurrentUser).Move(oldCaption, newCaption);
            treeNode->setText(0, newCaption);
        }
        TSavedSearchRecord &search = treeNode->search();
        search.start = dialog.StartDate;
        search.end = dialog.EndDate;
        search.kind = dialog.SearchType;
        // The order is taken from the node's current position under "Date Range".
        search.order = tree.gblDateRangeNode->indexOfChild(treeNode);
        // Written at once: a crash before the next layout save loses nothing.
        tree.SaveSearchToRegistry(newCaption, search.kind, search.start, search.end, search.order);
        // A node that is already current is refreshed to show its new dates; otherwise selecting
        // it triggers the change handler.
        if (ui->trvEvents->currentItem() == treeNode)
            RefreshCurrentNode();
        else
            ui->trvEvents->setCurrentItem(treeNode);
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "actModifySearchExecute", e);
    }
}

// Appends the search as the last child of "Date Range", so the caller must have checked that this
// node exists.
QTreeWidgetItem *TEventTreeController::AddSavedSearch(const QString &caption, const TSavedSearchRecord &search)
{
    auto *node = new TTreeNode(NODE_SAVED_SEARCH);
    node->search() = search;
    node->setText(0, caption);
    node->setIcon(0, MainImage(IMG_WEEK));
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    gblDateRangeNode->addChild(node);
    // The order is the node's index, so a search added as the third child gets order 2.
    node->search().order = gblDateRangeNode->indexOfChild(node);
    SaveSearchToRegistry(caption, search.kind, search.start, search.end, node->search().order);
    gblDateRangeNode->setExpanded(true);
    return node;
}

// Returns true when the caption is kept or changed, and false when the name is empty, taken or
// failed to move. A false result keeps the old text.
bool TEventTreeController::RenameSavedSearch(QTreeWidgetItem *node, const QString &text)
{
    try {
        const QString oldCaption = node->text(0);
        // Surrounding spaces are dropped, so " Week " renames to "Week", and a name of only spaces
        // counts as empty.
        const QString newCaption = text.trimmed();
        if (newCaption == oldCaption)
            return true;
        if (newCaption.isEmpty()) {
            ShowMessage(TUiService::Warning, QStringLiteral("A saved search needs a name."), TUiService::OkButton,
                        m_tree->window());
            return false;
        }
        if (FindSavedSearchNode(newCaption, node)) {
            ShowMessage(TUiService::Warning, DuplicateCaptionMessage(newCaption), TUiService::OkButton,
                        m_tree->window());
            return false;
        }
        // Settings are moved before the text changes, so a throw here leaves the node with its old
        // caption.
        TSavedSearchSettings(m_state.CurrentUser).Move(oldCaption, newCaption);
        node->setText(0, newCaption);
        return true;
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "trvEventsEdited", e);
        return false;
    }
}

// Failures are reported here, not thrown to the caller.
void TEventTreeController::SaveSearchToRegistry(const QString &caption, int kind, const QDate &start, const QDate &end, int order)
{
    try {
        TSavedSearchSettings(m_state.CurrentUser).Save(caption, kind, start, end, order);
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "SaveSearchToRegistry", e);
    }
}

void TEventTreeController::ReadSearchesFromRegistry(QTreeWidgetItem *parent)
{
    try {
        if (!parent)
            return;
        QString unreadable;
        // ReadAll returns the readable searches and names one whose dates could not be read.
        const std::vector<TStoredSearch> stored = TSavedSearchSettings(m_state.CurrentUser).ReadAll(&unreadable);
        for (const TStoredSearch &s : stored) {
            auto *node = new TTreeNode(NODE_SAVED_SEARCH);
            node->search() = TSavedSearchRecord{s.start, s.end, s.kind, s.order};
            node->setText(0, s.caption);
            node->setIcon(0, MainImage(IMG_WEEK));
            node->setFlags(node->flags() | Qt::ItemIsEditable);
            // Each search goes before the first one with a greater order.
            const int count = parent->childCount();
            // Order 0, or no children yet, puts the search first. With one child it goes before or
            // after it; otherwise it goes before the first child with a greater order, or at the
            // end. Orders 0, 2, 5 with a new order 3 insert at index 2.
            int at = count;
            if (s.order == 0 || count == 0) {
                at = 0;
            } else if (count == 1) {
                at = s.order < AsNode(parent->child(0))->search().order ? 0 : 1;
            } else {
                for (int i = 0; i < count; ++i) {
                    if (AsNode(parent->child(i))->search().order > s.order) {
                        at = i;
                        break;
                    }
                }
            }
            parent->insertChild(at, node);
        }
        // Thrown only after every readable search is placed, so the report does not stop the
        // others from loading.
        if (!unreadable.isEmpty())
            throw std::runtime_error(QStringLiteral("The dates of the saved search \"%1\" cannot be read.")
                                         .arg(unreadable)
                                         .toStdString());
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "ReadSearchesFromRegistry", e);
    }
}

// Removes only the stored entry; the tree node is not touched here.
void TEventTreeController::DeleteUserDateSearch(const QString &caption)
{
    try {
        TSavedSearchSettings(m_state.CurrentUser).Remove(caption);
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "DeleteUserDateSearch", e);
    }
}

void TEventTreeController::SaveSearchesToRegistry()
{
    try {
        // Without a "Date Range" node (no data file, a failed rebuild) there
        // is nothing to write; a user without stored searches gets none.
        if (!gblDateRangeNode || gblDateRangeNode->childCount() == 0)
            return;
        TSavedSearchSettings settings(m_state.CurrentUser);
        // Nothing is written for a user whose settings entry does not exist.
        if (!settings.Exists())
            return;
        // Runs from the last child back, and gives each search its index as its order: three
        // searches get 2, 1 and 0.
        for (int i = gblDateRangeNode->childCount() - 1; i >= 0; --i) {
            QTreeWidgetItem *node = gblDateRangeNode->child(i);
            TTreeNode *treeNode = AsNode(node);
            // A child that is not a saved search is skipped, but its index still counts toward the
            // orders.
            if (!treeNode || treeNode->nodeType() != NODE_SAVED_SEARCH)
                continue;
            TSavedSearchRecord &search = treeNode->search();
            search.order = i;
            settings.Save(node->text(0), search.kind, search.start, search.end, i);
        }
    } catch (const std::exception &e) {
        // Errors here are reported under the name "SaveApplicationLayout".
        ReportException(MAIN_UNIT, "SaveApplicationLayout", e);
    }
}
