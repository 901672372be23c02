/*
 * Runs the date-condition dialog. The constructor puts today into both pickers and wires the four
 * radio buttons and the two buttons. LoadSearch presets the dialog from a saved search. On OK,
 * btnOKClick copies the pickers and the checked button into StartDate, EndDate and SearchType
 * before the dialog is accepted. radSpecifiedDateClick keeps the end picker usable only while the
 * range button is checked.
 */
#include "DateSearch.h"
#include "WindowPlacement.h"

#include "ui_DateSearch.h"

#include "ErrorLog.h"
#include "UiHelpers.h"

namespace {
constexpr const char *UNIT = "DateSearch";
}

TfrmDateSearch::TfrmDateSearch(QWidget *owner, const QDate &today)
    : QDialog(owner)
    , ui(std::make_unique<Ui::frmDateSearch>())
{
    ui->setupUi(this);
    KeepInsideScreen(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    try {
        ui->dtpStartDate->setDate(today);
        ui->dtpEndDate->setDate(today);
        // The public fields match the pickers from the start, so they hold today even if OK is
        // never pressed.
        StartDate = EndDate = today;
        // toggled also fires for the button that loses its check. Only the button that gains the
        // check reruns the enabling, so each change runs it once.
        for (QRadioButton *r : {ui->radSpecifiedDate, ui->radBetween, ui->radBefore, ui->radAfter})
            connect(r, &QRadioButton::toggled, this, [this](bool checked) {
                if (checked)
                    radSpecifiedDateClick();
            });
        // The fields are copied before accept(), so a caller reading them after the OK result sees
        // the final choice.
        connect(ui->btnOK, &QPushButton::clicked, this, [this] {
            btnOKClick();
            accept();
        });
        connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
        InstallHelpKey(this);
    } catch (const std::exception &e) {
        ReportException(UNIT, "FormCreate", e);
    }
}

TfrmDateSearch::~TfrmDateSearch() = default;

// Any kind other than the three listed checks the single-day button.
void TfrmDateSearch::LoadSearch(const QDate &start, const QDate &end, int kind, const QString &caption)
{
    ui->dtpStartDate->setDate(start);
    ui->dtpEndDate->setDate(end);
    SearchType = kind;
    switch (kind) {
    case SEARCH_BETWEEN_DATES: ui->radBetween->setChecked(true); break;
    case SEARCH_BEFORE_DATE: ui->radBefore->setChecked(true); break;
    case SEARCH_AFTER_DATE: ui->radAfter->setChecked(true); break;
    default: ui->radSpecifiedDate->setChecked(true); break;
    }
    // Called directly because setChecked raises no toggled signal when the button was already
    // checked, and the end picker must still follow the kind.
    radSpecifiedDateClick();
    setWindowTitle(QStringLiteral("Modify ") + caption);
}

void TfrmDateSearch::radSpecifiedDateClick()
{
    try {
        // The end date only counts for a range; elsewhere it keeps its value.
        const bool between = ui->radBetween->isChecked();
        ui->lblEndDate->setEnabled(between);
        ui->dtpEndDate->setEnabled(between);
    } catch (const std::exception &e) {
        ReportException(UNIT, "radSpecifiedDateClick", e);
    }
}

void TfrmDateSearch::btnOKClick()
{
    try {
        StartDate = ui->dtpStartDate->date();
        EndDate = ui->dtpEndDate->date();
        // If no button is checked, SearchType keeps its earlier value, either the one from
        // LoadSearch or the default.
        if (ui->radSpecifiedDate->isChecked())
            SearchType = SEARCH_SPECIFIED_DATE;
        else if (ui->radBetween->isChecked())
            SearchType = SEARCH_BETWEEN_DATES;
        else if (ui->radBefore->isChecked())
            SearchType = SEARCH_BEFORE_DATE;
        else if (ui->radAfter->isChecked())
            SearchType = SEARCH_AFTER_DATE;
    } catch (const std::exception &e) {
        ReportException(UNIT, "btnOKClick", e);
    }
}
