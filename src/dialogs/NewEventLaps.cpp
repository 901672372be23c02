// The event editor's lap editor: the lap entry line, adding and changing
// rows, and the buttons that follow the selection.

#include "NewEvent.h"
#include "NewEventParts.h"
#include "ui_NewEvent.h"

#include "Conversions.h"
#include "ListLoaders.h"
#include "TimeBoxTyping.h"
#include "UiService.h"
#include "UiHelpers.h"

using namespace neweditor;

namespace {
// A lap row's texts in the list's column order.
QStringList LapRowTexts(const TLapEntry &lap) { return {lap.lap, lap.time, lap.distance, lap.type, lap.notes}; }
} // namespace

void TfrmNewEvent::btnAddLapClick(QPushButton *sender)
{
    HandleLoggingFailure("btnAddLapClick", [&] {
        const bool adding = sender != ui->btnSaveLap;
        QTreeWidgetItem *row = adding ? nullptr : SelectedLapRow(ui->lsvLapData);
        if (!adding && !row)
            return;
        const TLapCheck lap = TEventEditor::CheckLapEntry(LapInputFromControls(), adding);
        if (!lap.Accepted()) {
            ShowMessage(TUiService::Warning, lap.message, TUiService::OkButton, this);
            return;
        }
        if (adding) {
            AddLapRow(ui->lsvLapData, lap.row);
            ui->updLapID->setValue(ui->updLapID->value() + 1);
        } else {
            const QStringList texts = LapRowTexts(lap.row);
            for (int c = 0; c < texts.size(); ++c)
                row->setText(c, texts.at(c));
            row->setData(COL_LAP, FULL_TIME_ROLE, lap.row.fullTime);
            ResetLapEntry();
        }
        ShowMissingLaps();
    });
    EnableLapButtons();
}

void neweditor::AddLapRow(QTreeWidget *laps, const TLapEntry &lap)
{
    auto *row = new QTreeWidgetItem(LapRowTexts(lap));
    row->setTextAlignment(COL_TIME, Qt::AlignRight | Qt::AlignVCenter);
    row->setData(COL_LAP, FULL_TIME_ROLE, lap.fullTime);
    laps->addTopLevelItem(row);
    // The distance carries its unit ("3.4 Mile(s)"): the columns before the
    // notes grow to show their texts whole, never shrinking below the form's widths.
    for (int c = COL_LAP; c < COL_NOTES; ++c) {
        if (!laps->isColumnHidden(c))
            laps->setColumnWidth(c, qMax(laps->columnWidth(c), static_cast<QAbstractItemView *>(laps)->sizeHintForColumn(c)));
    }
}

void TfrmNewEvent::ResetLapEntry()
{
    ui->mskLapTime->setText(kZeroTime);
    ui->edtLapDistance->setText(QStringLiteral("0"));
    SelectIndex(ui->cboLapDistance, -1);
    SetMemoText(ui->memLapNotes, QString());
    ui->btnAddLap->show();
    ui->btnSaveLap->hide();
    if (IsMultisport())
        SelectIndex(ui->cboLapType, -1);
}

void TfrmNewEvent::lsvLapDataClick()
{
    HandleLoggingFailure("lsvLapDataDblClick", [&] {
        QTreeWidgetItem *row = SelectedLapRow(ui->lsvLapData);
        if (!row) {
            ResetLapEntry();
            return;
        }
        const TLapInput lap = TEventEditor::LapInputOfRow(LapEntryOfRow(row));
        ui->updLapID->setValue(lap.number.toInt());
        ui->mskLapTime->setText(lap.timeShown);
        ui->edtLapDistance->setText(lap.distance);
        SelectIndex(ui->cboLapDistance, IndexOfName(ui->cboLapDistance, lap.distanceUnit));
        if (IsMultisport())
            SelectIndex(ui->cboLapType, ui->cboLapType->findText(lap.type, Qt::MatchExactly));
        SetMemoText(ui->memLapNotes, lap.notes);
        ui->btnAddLap->hide();
        ui->btnSaveLap->show();
    });
    EnableLapButtons();
}

void TfrmNewEvent::lsvLapDataKeyDown(int key)
{
    HandleLoggingFailure("lsvLapDataKeyDown", [&] {
        if (key != Qt::Key_Delete || ui->lsvLapData->selectedItems().isEmpty())
            return;
        if (ShowMessage(TUiService::Confirmation, QStringLiteral("Delete the selected lap?"), TUiService::YesNoButtons,
                        this)
            != TUiService::Yes)
            return;
        qDeleteAll(ui->lsvLapData->selectedItems());
        ShowMissingLaps();
    });
    EnableOkSaveButton();
}

void TfrmNewEvent::lsvLapDataChange() { MarkChanged(ui->lsvLapData, true, false); }

void TfrmNewEvent::EnableLapButtons()
{
    HandleLoggingFailure("EnableLapButtons", [&] {
        const bool ready = TEventEditor::LapEntryReady(EventClass, LapInputFromControls());
        (ui->btnSaveLap->isHidden() ? ui->btnAddLap : ui->btnSaveLap)->setEnabled(ready);
    });
    EnableOkSaveButton();
}

TLapInput TfrmNewEvent::LapInputFromControls() const
{
    TLapInput lap;
    lap.number = edtLapID->text();
    lap.time = TimeBoxValue(ui->mskLapTime);
    lap.timeShown = ui->mskLapTime->text();
    lap.distance = ui->edtLapDistance->text();
    lap.distanceUnit = ui->cboLapDistance->currentText();
    lap.type = ui->cboLapType->currentText();
    if (const auto type = SelectedObject<TEventTypeStructure>(ui->cboLapType))
        lap.typeClass = type->et_class;
    lap.notes = ui->memLapNotes->toPlainText();
    return lap;
}
