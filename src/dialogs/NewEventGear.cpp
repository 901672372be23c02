// The event editor's gear list: its items, clicks and check marks.

#include "NewEventGear.h"
#include "NewEventMarks.h"
#include "NewEventParts.h"

#include "DataModule.h"
#include "ListLoaders.h"

#include <QHash>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

using namespace neweditor;

// newEntity is moved in and may be empty; btnNewGearClick checks it before calling.
TGearList::TGearList(QListWidget *list, QPushButton *btnNewGear, TEditMarks &marks,
                     std::function<void(int mode)> newEntity)
    : cklGear(list)
    , m_marks(marks)
    , m_newEntity(std::move(newEntity))
{
    connect(btnNewGear, &QPushButton::clicked, this, &TGearList::btnNewGearClick);
    // A check-box click arrives as a change of the item, then as a click.
    connect(cklGear, &QListWidget::itemChanged, this, &TGearList::cklGearClickCheck);
    // Each item click first runs cklGearMouseUp, which may toggle the mark, then cklGearClick,
    // which tags the list and sets DataChanged without rechecking the OK buttons.
    connect(cklGear, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        cklGearMouseUp(item);
        cklGearClick();
    });
}

void TGearList::GetGearInfo()
{
    HandleLoggingFailure("GetGearInfo", [&] {
        // Both the signal blocker and WriteFromCode surround the rebuild, so clearing and
        // refilling emit no itemChanged, and the marks object treats the writes as coming from
        // code.
        const QSignalBlocker blocker(cklGear);
        m_marks.WriteFromCode([&] {
            cklGear->clear();
            TStringArray grid;
            RequiredDbModule().Reference().GetGearInfo(grid);
            std::vector<std::shared_ptr<TGearInfoStructure>> items;
            for (size_t row = 0; row < GridRowCount(grid); ++row)
                items.push_back(GearFromGrid(grid, row));
            // GearOffered decides which items are listed and in what order. Each listed item gets
            // a check box and starts unchecked.
            for (const auto &gear : TEventEditor::GearOffered(std::move(items))) {
                QListWidgetItem *item = AddItemObject(cklGear, gear->gear_name, gear);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Unchecked);
            }
        });
    });
}

// Each listed item whose gear_id matches a stored gear is checked. Stored gear missing from the
// list is skipped, and marks already set stay set.
void TGearList::ShowStored(const std::vector<TGearInfoStructure> &gear)
{
    m_marks.WriteFromCode([&] {
        for (const TGearInfoStructure &g : gear)
            for (int i = 0; i < cklGear->count(); ++i)
                if (const auto item = ItemObject<TGearInfoStructure>(cklGear->item(i)); item && item->gear_id == g.gear_id)
                    cklGear->item(i)->setCheckState(Qt::Checked);
    });
}

void TGearList::UncheckAll()
{
    m_marks.WriteFromCode([&] {
        for (int i = 0; i < cklGear->count(); ++i)
            cklGear->item(i)->setCheckState(Qt::Unchecked);
    });
}

void TGearList::ClearTags() { m_marks.SetTag(cklGear, TAG_UNMODIFIED); }

void TGearList::btnNewGearClick()
{
    HandleLoggingFailure("btnNewGearClick", [&] {
        // The marks are keyed by gear_id because GetGearInfo rebuilds every item. An item new to
        // the list, such as the one just added, keeps its unchecked start.
        QHash<int, Qt::CheckState> marks;
        for (int i = 0; i < cklGear->count(); ++i)
            if (const auto gear = ItemObject<TGearInfoStructure>(cklGear->item(i)))
                marks.insert(gear->gear_id, cklGear->item(i)->checkState());
        if (m_newEntity)
            m_newEntity(FORM_MODE_NEW_GEAR);
        GetGearInfo();
        m_marks.WriteFromCode([&] {
            for (int i = 0; i < cklGear->count(); ++i)
                if (const auto gear = ItemObject<TGearInfoStructure>(cklGear->item(i)))
                    if (marks.contains(gear->gear_id))
                        cklGear->item(i)->setCheckState(marks.value(gear->gear_id));
        });
    });
}

void TGearList::cklGearClick() { m_marks.MarkChanged(cklGear, true, false); }

void TGearList::cklGearClickCheck()
{
    if (m_marks.WritingFromCode())
        return;
    // The click that follows in the same mouse release must not toggle the
    // item a second time; anything later is a new click.
    GearCheckClicked = true;
    QTimer::singleShot(0, this, [this] { GearCheckClicked = false; });
    m_marks.MarkChanged(cklGear, true, false);
}

void TGearList::cklGearMouseUp(QListWidgetItem *item)
{
    HandleLoggingFailure("cklGearMouseUp", [&] {
        // A click on the row outside the check box toggles the mark here. After a check-box click
        // the flag is set, so the mark is not toggled a second time.
        if (!GearCheckClicked && item)
            m_marks.WriteFromCode(
                [&] { item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); });
    });
    // The flag is cleared here whether or not the toggle ran.
    GearCheckClicked = false;
}

void TGearList::ReadInto(TEventEntry &e) const
{
    for (int i = 0; i < cklGear->count(); ++i) {
        const QListWidgetItem *item = cklGear->item(i);
        const auto gear = ItemObject<TGearInfoStructure>(item);
        if (!gear)
            continue;
        // Every listed gear id is recorded, checked or not, while checkedGear receives copies of
        // the checked items only.
        e.listedGearIds.push_back(gear->gear_id);
        if (item->checkState() == Qt::Checked)
            e.checkedGear.push_back(*gear);
    }
}
