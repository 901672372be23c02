// Saved date searches. A caption names one search only: a change that would
// give a search the caption of another one is refused, so no two nodes ever
// share a stored search. A change the settings file does not take is told
// once and, where the tree can, not shown: the tree shows what the next
// start will show.

#include "SavedSearchController.h"

#include "AppState.h"
#include "DateSearch.h"
#include "ErrorLog.h"
#include "ImageList.h"
#include "SavedSearches.h"
#include "UiService.h"

#include <QTreeWidget>

#include <stdexcept>

namespace {
constexpr const char *MAIN_UNIT = "Main";

QString DuplicateCaptionMessage(const QString &caption)
{
    return QStringLiteral("There is already a saved search named \"") + caption + QStringLiteral("\".");
}

// Writes the changes made through the settings object; when the file did not
// take them, raises what was lost and why, for the handler to report.
void Commit(TSavedSearchSettings &settings, const QString &lost)
{
    QString failure;
    if (!settings.Commit(&failure))
        throw std::runtime_error((lost + QLatin1Char(' ') + failure).toStdString());
}

QString Quoted(const QString &caption) { return QLatin1Char('"') + caption + QLatin1Char('"'); }

// A search node; its caption may be edited in place.
TTreeNode *NewSearchNode(const QString &caption, const TSavedSearchRecord &search)
{
    auto *node = new TTreeNode(NODE_SAVED_SEARCH);
    node->search() = search;
    node->setText(0, caption);
    node->setIcon(0, MainImage(IMG_WEEK));
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    return node;
}
} // namespace

TSavedSearchController::TSavedSearchController(QTreeWidget *tree, std::function<QTreeWidgetItem *()> dateRangeNode,
                                               TMainState &state, QObject *parent)
    : QObject(parent)
    , m_tree(tree)
    , m_dateRangeNode(std::move(dateRangeNode))
    , m_state(state)
{
}

QTreeWidgetItem *TSavedSearchController::FindSavedSearchNode(const QString &caption,
                                                             const QTreeWidgetItem *except) const
{
    QTreeWidgetItem *dateRange = DateRangeNode();
    for (int i = 0; dateRange && i < dateRange->childCount(); ++i) {
        QTreeWidgetItem *child = dateRange->child(i);
        if (child != except && child->text(0) == caption)
            return child;
    }
    return nullptr;
}

int TSavedSearchController::RunDateSearchDialog(TfrmDateSearch &dialog)
{
    return RunDateSearch ? RunDateSearch(dialog) : dialog.exec();
}

void TSavedSearchController::actDateSearchExecute()
{
    try {
        if (!DateRangeNode())
            return;
        TfrmDateSearch dialog(m_tree->window());
        if (RunDateSearchDialog(dialog) != QDialog::Accepted)
            return;
        const QString caption = SavedSearchCaption(dialog.SearchType, dialog.StartDate, dialog.EndDate);
        if (caption.isEmpty())
            return;
        // The same condition is saved already: show that search.
        if (QTreeWidgetItem *existing = FindSavedSearchNode(caption)) {
            ShowMessage(TUiService::Information, DuplicateCaptionMessage(caption), TUiService::OkButton,
                        m_tree->window());
            m_tree->setCurrentItem(existing);
            return;
        }
        TSavedSearchRecord search;
        search.start = dialog.StartDate;
        search.end = dialog.EndDate;
        search.kind = dialog.SearchType;
        if (QTreeWidgetItem *node = AddSavedSearch(caption, search))
            m_tree->setCurrentItem(node);
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "actDateSearchExecute", e);
    }
}

void TSavedSearchController::actModifySearchExecute()
{
    try {
        QTreeWidgetItem *node = m_tree->currentItem();
        TTreeNode *treeNode = AsNode(node);
        if (!treeNode || treeNode->nodeType() != NODE_SAVED_SEARCH)
            return;
        const QString oldCaption = node->text(0);
        TfrmDateSearch dialog(m_tree->window());
        {
            const TSavedSearchRecord &search = treeNode->search();
            dialog.LoadSearch(search.start, search.end, search.kind, oldCaption);
        }
        if (RunDateSearchDialog(dialog) != QDialog::Accepted)
            return;
        // The dialog ran modally: the node may be gone since.
        treeNode = AsNode(FindSavedSearchNode(oldCaption));
        if (!treeNode)
            return;
        const QString newCaption = SavedSearchCaption(dialog.SearchType, dialog.StartDate, dialog.EndDate);
        if (newCaption.isEmpty())
            return;
        if (newCaption != oldCaption) {
            if (FindSavedSearchNode(newCaption, treeNode)) {
                ShowMessage(TUiService::Warning, DuplicateCaptionMessage(newCaption), TUiService::OkButton,
                            m_tree->window());
                return;
            }
        }
        TSavedSearchRecord search = treeNode->search();
        search.start = dialog.StartDate;
        search.end = dialog.EndDate;
        search.kind = dialog.SearchType;
        search.order = DateRangeNode()->indexOfChild(treeNode);
        // The new caption and values are written at once, in one write: a
        // crash before the next layout save loses nothing, and a file that
        // does not take them leaves the search as it was.
        {
            TSavedSearchSettings settings(m_state.CurrentUser);
            settings.Move(oldCaption, newCaption);
            settings.Save(newCaption, search.kind, search.start, search.end, search.order);
            Commit(settings, QStringLiteral("The saved search %1 could not be changed.").arg(Quoted(oldCaption)));
        }
        treeNode->setText(0, newCaption);
        treeNode->search() = search;
        if (m_tree->currentItem() != treeNode)
            m_tree->setCurrentItem(treeNode);
        else if (RefreshCurrentNode)
            RefreshCurrentNode();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "actModifySearchExecute", e);
    }
}

QTreeWidgetItem *TSavedSearchController::AddSavedSearch(const QString &caption, const TSavedSearchRecord &search)
{
    QTreeWidgetItem *dateRange = DateRangeNode();
    // The new node goes last: its position is the count of searches before it.
    const int order = dateRange->childCount();
    if (!SaveSearchToRegistry(caption, search.kind, search.start, search.end, order))
        return nullptr;
    TTreeNode *node = NewSearchNode(caption, search);
    node->search().order = order;
    dateRange->addChild(node);
    dateRange->setExpanded(true);
    return node;
}

bool TSavedSearchController::RenameSavedSearch(QTreeWidgetItem *node, const QString &text)
{
    try {
        const QString oldCaption = node->text(0);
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
        {
            TSavedSearchSettings settings(m_state.CurrentUser);
            settings.Move(oldCaption, newCaption);
            Commit(settings, QStringLiteral("The saved search %1 could not be renamed.").arg(Quoted(oldCaption)));
        }
        node->setText(0, newCaption);
        return true;
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "trvEventsEdited", e);
        return false;
    }
}

bool TSavedSearchController::SaveSearchToRegistry(const QString &caption, int kind, const QDate &start, const QDate &end, int order)
{
    try {
        TSavedSearchSettings settings(m_state.CurrentUser);
        settings.Save(caption, kind, start, end, order);
        Commit(settings, QStringLiteral("The saved search %1 could not be stored.").arg(Quoted(caption)));
        return true;
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "SaveSearchToRegistry", e);
        return false;
    }
}

void TSavedSearchController::ReadSearchesFromRegistry(QTreeWidgetItem *parent)
{
    try {
        if (!parent)
            return;
        QString unreadable;
        const std::vector<TStoredSearch> stored = TSavedSearchSettings(m_state.CurrentUser).ReadAll(&unreadable);
        for (const TStoredSearch &s : stored) {
            TTreeNode *node = NewSearchNode(s.caption, TSavedSearchRecord{s.start, s.end, s.kind, s.order});
            // Each search goes before the first one with a greater order.
            const int count = parent->childCount();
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
        if (!unreadable.isEmpty())
            throw std::runtime_error(QStringLiteral("The dates of the saved search \"%1\" cannot be read.")
                                         .arg(unreadable)
                                         .toStdString());
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "ReadSearchesFromRegistry", e);
    }
}

bool TSavedSearchController::DeleteUserDateSearch(const QString &caption)
{
    try {
        TSavedSearchSettings settings(m_state.CurrentUser);
        settings.Remove(caption);
        Commit(settings, QStringLiteral("The saved search %1 could not be removed.").arg(Quoted(caption)));
        return true;
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "DeleteUserDateSearch", e);
        return false;
    }
}

void TSavedSearchController::SaveSearchesToRegistry()
{
    try {
        // Without a "Date Range" node (no data file, a failed rebuild) there
        // is nothing to write; a user without stored searches gets none.
        QTreeWidgetItem *dateRange = DateRangeNode();
        if (!dateRange || dateRange->childCount() == 0)
            return;
        TSavedSearchSettings settings(m_state.CurrentUser);
        if (!settings.Exists())
            return;
        for (int i = dateRange->childCount() - 1; i >= 0; --i) {
            QTreeWidgetItem *node = dateRange->child(i);
            TTreeNode *treeNode = AsNode(node);
            if (!treeNode || treeNode->nodeType() != NODE_SAVED_SEARCH)
                continue;
            TSavedSearchRecord &search = treeNode->search();
            search.order = i;
            settings.Save(node->text(0), search.kind, search.start, search.end, i);
        }
        // One report for all of them.
        Commit(settings, QStringLiteral("The saved searches and their order could not be stored."));
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "SaveApplicationLayout", e);
    }
}
