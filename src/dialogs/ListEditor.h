#pragma once
// TListEditor: an edit line, a Save button and a list of reference names
// (gear types, weather conditions) that the user adds to, renames and
// deletes from. The owner passes in the store calls, the list's loader and
// the captions; the owner's handlers call the editor and report what it
// throws.
//
// A Save adds the typed name, or, after a double click on an entry, renames
// that entry. A name the list already holds (any case) is refused. Delete
// asks first and removes the selected entry; when the store refuses, the list
// is filled again so that it shows what the store holds.

#include "ListLoaders.h"

#include <QString>

#include <functional>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QWidget;

class TListEditor {
public:
    // How the editor reads and renames the record an item of its list holds.
    struct TEntryAccess {
        // The entry's identifier, -1 when the item holds no entry.
        std::function<int(const QListWidgetItem *)> id;
        std::function<void(QListWidgetItem *, const QString &)> rename;
    };

    struct TStoreCalls {
        std::function<void(const QString &name)> add;
        std::function<void(int id, const QString &name)> rename;
        std::function<void(int id)> remove;
        // Fills the list from the store.
        std::function<void()> reload;
    };

    struct TCaptions {
        QString duplicate;      // the name is in the list already
        QString deleteQuestion; // asked before a delete
    };

    struct TOptions {
        // After a Save the entry is emptied and the next Save adds.
        bool startNewAfterSave = false;
        // After a double click Save waits for an edit of the name.
        bool saveWaitsForEdit = false;
    };

    TListEditor(QListWidget *list, QLineEdit *entry, QPushButton *save, QWidget *parent, TEntryAccess access,
                TStoreCalls store, TCaptions captions, TOptions options);

    // The name typed changed: Save is offered for a name that is not empty.
    void EntryChanged();
    // A double click: the selected entry's name goes into the edit line and
    // the next Save renames it.
    void EditSelected();
    // Saves the typed name (added or renamed) and reads the cache again.
    // Raises what the store raises.
    void Save();
    // Escape: the entry is cleared and nothing is selected, so that the next
    // Save adds.
    void StartNew();
    // Asks, then deletes the selected entry. Raises what the store raises.
    void DeleteSelected();

private:
    // Tells that the typed name is in the list already and selects it for a change.
    bool RefuseDuplicate();

    QListWidget *m_list;
    QLineEdit *m_entry;
    QPushButton *m_save;
    QWidget *m_parent;
    TEntryAccess m_access;
    TStoreCalls m_store;
    TCaptions m_captions;
    TOptions m_options;
    bool m_renaming = false;
};

// The access to a record kind held by the list's items, given its identifier
// and name members.
template <typename Record> TListEditor::TEntryAccess ListEntryAccess(int Record::*id, QString Record::*name)
{
    return {[id](const QListWidgetItem *item) {
                const auto record = ItemObject<Record>(item);
                return record ? (*record).*id : -1;
            },
            [name](QListWidgetItem *item, const QString &text) {
                if (const auto record = ItemObject<Record>(item))
                    (*record).*name = text;
            }};
}
