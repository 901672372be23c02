#pragma once
// What the event editor's source files share: its report unit, the lap
// list's columns and the helpers of its controls.

#include "Conversions.h"
#include "ErrorLog.h"
#include "EventEditor.h"

#include <QComboBox>
#include <QFont>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QLineEdit>
#include <QWidget>
#include <QString>

namespace Ui {
class TfrmNewEvent;
}

namespace neweditor {

inline constexpr const char *UNIT = "NewEvent";

// Lap list columns; the full time of a row is kept in the first column's data.
enum { COL_LAP = 0, COL_TIME = 1, COL_DISTANCE = 2, COL_TYPE = 3, COL_NOTES = 4 };
inline constexpr int FULL_TIME_ROLE = Qt::UserRole;

// Runs a handler's work and reports what it throws under the editor's unit.
template <typename Work> void HandleLoggingFailure(const char *procedure, Work &&work)
{
    RunReported(UNIT, procedure, std::forward<Work>(work));
}

// Turns a control's caption bold or back, without touching an unchanged font.
inline void SetBold(QWidget *widget, bool bold)
{
    QFont font = widget->font();
    if (font.bold() == bold)
        return;
    font.setBold(bold);
    widget->setFont(font);
}

// Selects an item (none when out of range) without running the change
// handler: a selection from code is no choice of the user.
void SelectIndex(QComboBox *combo, int index);

// The item with this exact text; none for an empty text.
inline int IndexOfName(const QComboBox *combo, const QString &text)
{
    return text.isEmpty() ? -1 : combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

// A row of the lap list as the editor's rules take it.
inline TLapEntry LapEntryOfRow(const QTreeWidgetItem *row)
{
    return {row->text(COL_LAP), row->text(COL_TIME), row->text(COL_DISTANCE), row->text(COL_TYPE),
            row->text(COL_NOTES), row->data(COL_LAP, FULL_TIME_ROLE).toString()};
}

// The lists and pages that need nothing of the dialog but its controls:
// the distance units, the wind bands in the user's units, and the order of
// the pages as the user set it.
void GetDistanceTypes(Ui::TfrmNewEvent *ui);
void GetWindConditions(Ui::TfrmNewEvent *ui);
void SetDefaultTabOrder(Ui::TfrmNewEvent *ui);

// Clears the remembered weather and vitals: they do not belong to a stored event.
void ClearRegistryDefaults(Ui::TfrmNewEvent *ui);

// The lap list: a row added at its end, and the first row selected (none
// when none is).
void AddLapRow(QTreeWidget *laps, const TLapEntry &lap);
QTreeWidgetItem *SelectedLapRow(const QTreeWidget *laps);

// Sorts a filled combo box by item text, ignoring letter case, and leaves it
// without a selection. Item data travels with its item.
void SortComboItems(QComboBox *combo);

} // namespace neweditor
