// The helpers of the event editor's controls.

#include "NewEventParts.h"

#include <QSignalBlocker>
#include <QVariant>

#include <algorithm>
#include <vector>

void neweditor::SelectIndex(QComboBox *combo, int index)
{
    // The blocker restores signals when it goes out of scope, so this call emits no
    // currentIndexChanged.
    const QSignalBlocker blocker(combo);
    // For example, with 3 items, an index of 5 or -2 becomes -1 and clears the selection.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

void neweditor::SortComboItems(QComboBox *combo)
{
    struct Entry {
        QString text;
        QVariant data;
    };
    std::vector<Entry> entries;
    for (int i = 0; i < combo->count(); ++i)
        entries.push_back({combo->itemText(i), combo->itemData(i)});
    // A stable sort keeps items whose texts differ only in case, such as "run" and "Run", in their
    // earlier order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
    });
    // Blocking before the clear keeps the removal and refill from running the change handler once
    // per item.
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (const Entry &e : entries)
        combo->addItem(e.text, e.data);
    // Adding to an empty combo selects the first item, so the selection is reset afterwards.
    combo->setCurrentIndex(-1);
}
