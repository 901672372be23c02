/*
 * Implements the date filter and file box that the import and export dialogs share.
 * TDateFilterControls maps its five radio buttons to the stored choice 0–4 and, through that
 * choice, to a search kind. FilterAt and FilterIndexOf convert between a stored 1-based filter
 * index and the filter text. PickFileInto uses both of them around a file prompt that the caller
 * supplies.
 */
#include "ExchangeControls.h"

#include "Records.h"

#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>

int TDateFilterControls::StoredChoice() const
{
    if (before->isChecked())
        return 1;
    if (after->isChecked())
        return 2;
    if (specified->isChecked())
        return 3;
    if (between->isChecked())
        return 4;
    // With no button checked, the choice counts as "all".
    return 0;
}

void TDateFilterControls::SetStoredChoice(int choice) const
{
    QRadioButton *const buttons[] = {all, before, after, specified, between};
    // A stored number out of range falls back to 0, so -1 or 7 checks "all".
    buttons[choice >= 0 && choice <= 4 ? choice : 0]->setChecked(true);
}

int TDateFilterControls::SearchKind() const
{
    static const int kinds[] = {SEARCH_ALL_DATES, SEARCH_BEFORE_DATE, SEARCH_AFTER_DATE, SEARCH_SPECIFIED_DATE,
                                SEARCH_BETWEEN_DATES};
    // StoredChoice indexes this table, so choice 2 ("after") gives SEARCH_AFTER_DATE.
    return kinds[StoredChoice()];
}

// Equal start and end dates fail, because the end must be strictly later.
bool TDateFilterControls::DatesRight() const { return !between->isChecked() || end->date() > start->date(); }

void TDateFilterControls::EnableDates() const
{
    end->setEnabled(between->isChecked());
    endLabel->setEnabled(between->isChecked());
    start->setEnabled(!all->isChecked());
    startLabel->setEnabled(!all->isChecked());
}

QString FilterAt(const QString &filters, int filterIndex)
{
    const QStringList entries = filters.split(QStringLiteral(";;"));
    // With filters "A;;B", index 2 gives "B". Index 0 or index 3 gives "A".
    return entries.value(filterIndex >= 1 && filterIndex <= entries.size() ? filterIndex - 1 : 0);
}

int FilterIndexOf(const QString &filters, const QString &filter)
{
    const qsizetype at = filters.split(QStringLiteral(";;")).indexOf(filter);
    // Filter text that is not among the entries gives 0, which FilterAt reads as the first entry.
    return at < 0 ? 0 : int(at) + 1;
}

void PickFileInto(QLineEdit *edit, const QString &filters, int &filterIndex, const TPickFile &pick)
{
    const QString current = edit->text().trimmed();
    // A path that is empty or does not exist passes an empty start folder to the prompt.
    const QString start =
        !current.isEmpty() && QFileInfo::exists(current) ? QFileInfo(current).absolutePath() : QString();
    QString chosen = FilterAt(filters, filterIndex);
    const QString picked = pick ? pick(start, filters, chosen) : QString();
    if (picked.isEmpty())
        return;
    edit->setText(QDir::toNativeSeparators(picked));
    // filterIndex changes only when the chosen filter is one of the offered entries. A cancel has
    // already returned, leaving both the box and the index untouched.
    if (const int index = FilterIndexOf(filters, chosen); index > 0)
        filterIndex = index;
}
