/*
 * Carries out the add, rename and delete steps of a reference-name list for handlers the owner
 * wires up. It keeps the list widget, the edit line and the Save button in step with the store
 * through the owner's callbacks. m_renaming is set by a double click and cleared by StartNew or by
 * a Save with startNewAfterSave; it decides whether Save adds or renames the current item.
 */
#include "ListEditor.h"

#include "UiService.h"
#include "WaitCursor.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <utility>

namespace {

// The list already holds the name (any case).
bool ListHolds(const QListWidget *list, const QString &name)
{
    // Both sides are upper-cased before comparing, so "Rain" matches "RAIN"; an empty list gives
    // false.
    const QString wanted = name.toUpper();
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().toUpper() == wanted)
            return true;
    return false;
}

} // namespace

TListEditor::TListEditor(QListWidget *list, QLineEdit *entry, QPushButton *save, QWidget *parent,
                         TEntryAccess access, TStoreCalls store, TCaptions captions, TOptions options)
    : m_list(list), m_entry(entry), m_save(save), m_parent(parent), m_access(std::move(access)),
      m_store(std::move(store)), m_captions(std::move(captions)), m_options(options)
{
}

void TListEditor::EntryChanged()
{
    m_save->setEnabled(!m_entry->text().isEmpty());
}

void TListEditor::EditSelected()
{
    QListWidgetItem *item = m_list->currentItem();
    if (!item)
        return;
    m_renaming = true;
    m_entry->setText(item->text());
    // This comes after setText, so anything reacting to the new text runs first and cannot
    // re-enable the button.
    if (m_options.saveWaitsForEdit)
        m_save->setEnabled(false);
}

bool TListEditor::RefuseDuplicate()
{
    if (!ListHolds(m_list, m_entry->text()))
        return false;
    ShowMessage(TUiService::Information, m_captions.duplicate, TUiService::OkButton, m_parent);
    m_entry->setFocus();
    m_entry->selectAll();
    return true;
}

void TListEditor::Save()
{
    const TWaitCursor wait;
    const QString name = m_entry->text();
    // The duplicate check covers adding and renaming alike.
    if (RefuseDuplicate())
        return;
    if (!m_renaming) {
        m_store.add(name);
        // No item is created here; the added entry reaches the list only through reload.
        m_store.reload();
    } else if (QListWidgetItem *item = m_list->currentItem(); m_access.id(item) >= 0) {
        // The list shows the new name only once the store has it.
        m_store.rename(m_access.id(item), name);
        m_access.rename(item, name);
        item->setText(name);
    }
    if (m_options.startNewAfterSave) {
        m_renaming = false;
        m_entry->clear();
    }
}

void TListEditor::StartNew()
{
    m_entry->clear();
    m_list->setCurrentItem(nullptr);
    m_list->clearSelection();
    m_renaming = false;
}

void TListEditor::DeleteSelected()
{
    QListWidgetItem *item = m_list->currentItem();
    const int id = m_access.id(item);
    if (id < 0)
        return;
    // Any answer but Yes leaves the store and the list untouched.
    if (ShowMessage(TUiService::Confirmation, m_captions.deleteQuestion, TUiService::YesNoButtons, m_parent)
        != TUiService::Yes)
        return;
    try {
        m_store.remove(id);
    } catch (...) {
        // After a failed delete the list shows what the store holds; the
        // caller reports the failure.
        m_store.reload();
        throw;
    }
    // This runs only when remove returned: takeItem detaches the item and delete frees it.
    delete m_list->takeItem(m_list->row(item));
}
