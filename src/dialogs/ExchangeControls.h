#pragma once
// Controls that the import and export dialogs share: the date filter (five
// choice buttons with a start and an end date) and the file box with its
// browse button.

#include <QString>

#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;

struct TDateFilterControls {
    QRadioButton *all = nullptr;
    QRadioButton *before = nullptr;
    QRadioButton *after = nullptr;
    QRadioButton *specified = nullptr;
    QRadioButton *between = nullptr;
    QDateEdit *start = nullptr;
    QDateEdit *end = nullptr;
    QLabel *startLabel = nullptr;
    QLabel *endLabel = nullptr;

    // The choice as the settings number it: 0 all, 1 before, 2 after,
    // 3 specified, 4 between (not the search kinds' numbers).
    int StoredChoice() const;
    void SetStoredChoice(int choice) const;
    // The chosen button as a search kind (SEARCH_*).
    int SearchKind() const;
    // "Between" needs an end date after the start date.
    bool DatesRight() const;
    // The start date serves every choice but "all", the end date only "between".
    void EnableDates() const;
};

// The date filter of a dialog form whose controls carry the shared names.
template <typename Form> TDateFilterControls DateFilterOf(const Form *ui)
{
    return {ui->radAll,       ui->radBefore,  ui->radAfter,     ui->radSpecifiedDate, ui->radBetween,
            ui->dtpStartDate, ui->dtpEndDate, ui->lblStartDate, ui->lblEndDate};
}

// Asks for a file: starts in a folder, offers the filters (entries separated
// by ";;") with one of them chosen, and sets chosenFilter to the one the user
// left chosen; empty when cancelled.
using TPickFile =
    std::function<QString(const QString &startFolder, const QString &filters, QString &chosenFilter)>;

// A file dialog's filter index as the settings keep it: counted from 1, with
// 0 (nothing chosen yet) and any number out of range meaning the first entry.
QString FilterAt(const QString &filters, int filterIndex);
int FilterIndexOf(const QString &filters, const QString &filter);

// Lets the user pick a file, starting in the folder of the file named in the
// box when there is one and with the filter of filterIndex chosen, and puts
// the picked file's path into the box and the filter chosen last into
// filterIndex.
void PickFileInto(QLineEdit *edit, const QString &filters, int &filterIndex, const TPickFile &pick);
