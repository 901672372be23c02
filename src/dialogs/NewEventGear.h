#pragma once
// TGearList: the event editor's gear list. A click anywhere on an item's row
// toggles its check mark, a click on the check box itself once; "..." adds a
// gear item through the reference-data dialog and keeps the check marks.

#include "EventEditor.h"

#include <QObject>

#include <functional>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class TEditMarks;

class TGearList : public QObject {
public:
    // newEntity runs the reference-data dialog in the mode it is given.
    TGearList(QListWidget *cklGear, QPushButton *btnNewGear, TEditMarks &marks,
              std::function<void(int mode)> newEntity);

    // The active gear items, sorted by name, all unchecked.
    void GetGearInfo();
    void ShowStored(const std::vector<TGearInfoStructure> &gear);
    void UncheckAll();
    void ClearTags();

    // ---- handlers
    void btnNewGearClick();
    void cklGearClick();
    void cklGearClickCheck();
    void cklGearMouseUp(QListWidgetItem *item);

    void ReadInto(TEventEntry &e) const;

    // Set while the click on an item's check box is being handled.
    bool GearCheckClicked = false;

private:
    QListWidget *cklGear;
    TEditMarks &m_marks;
    std::function<void(int mode)> m_newEntity;
};
