#pragma once
// What the event editor's form and its pages share: the unit their failures
// are reported under and the helpers of their controls.

#include "ErrorLog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QLineEdit>
#include <QSpinBox>
#include <QString>
#include <QWidget>

#include <optional>

namespace neweditor {

inline constexpr const char *UNIT = "NewEvent";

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

// A remembered value moves into its control; an absent one leaves it.
inline void Put(QCheckBox *box, const std::optional<bool> &checked)
{
    if (checked)
        box->setChecked(*checked);
}

inline void Put(QSpinBox *upDown, const std::optional<int> &value)
{
    if (value)
        upDown->setValue(*value);
}

inline void Put(QLineEdit *edit, const std::optional<QString> &text)
{
    if (text)
        edit->setText(*text);
}

// Sorts a filled combo box by item text, ignoring letter case, and leaves it
// without a selection. Item data travels with its item.
void SortComboItems(QComboBox *combo);

} // namespace neweditor
