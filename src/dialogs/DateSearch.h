#pragma once
// TfrmDateSearch: asks for the date condition of an event search: one day,
// between two days, before a day or after a day. The caller reads StartDate,
// EndDate and SearchType after the OK result; the dialog itself neither
// searches nor stores anything.

#include "Records.h"

#include <QDate>
#include <QDialog>

#include <memory>

namespace Ui {
class frmDateSearch;
}

class TfrmDateSearch : public QDialog {
    Q_OBJECT
public:
    // today: the day both pickers start with.
    explicit TfrmDateSearch(QWidget *owner, const QDate &today = QDate::currentDate());
    ~TfrmDateSearch() override;

    QDate StartDate;
    QDate EndDate;
    int SearchType = SEARCH_SPECIFIED_DATE;

    // Sets up the dialog for changing a saved search: its dates, its kind
    // (with the matching radio button) and the caption "Modify <caption>".
    void LoadSearch(const QDate &start, const QDate &end, int kind, const QString &caption);

    void radSpecifiedDateClick();
    void btnOKClick();

    Ui::frmDateSearch *form() { return ui.get(); }

private:
    std::unique_ptr<Ui::frmDateSearch> ui;
};
