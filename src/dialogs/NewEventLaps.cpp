// The event editor's lap editor: the lap entry line, adding and changing
// rows, and the buttons that follow the selection.

#include "NewEvent.h"
#include "NewEventParts.h"
#include "ui_NewEvent.h"

#include "Conversions.h"
#include "ListLoaders.h"
#include "UiService.h"
#include "UiHelpers.h"

using namespace neweditor;

void TfrmNewEvent::btnAddLapClick(QPushButton *sender)
{
    Guarded("btnAddLapClick", [&] {
        const bool adding = sender != ui->btnSaveLap;
        QTreeWidgetItem *row = adding ? nullptr : SelectedLapRow();
        if (!adding && !row)
            return;
        const TLapCheck lap = TEventEditor::CheckLapEntry(LapInputFromControls(), adding);
        if (!lap.Accepted()) {
            ShowMessage(TUiService::Warning, lap.message, TUiService::OkButton, this);
            return;
        }
        const QString &fullTime = lap.row.fullTime;
        const QStringList texts{lap.row.lap, lap.row.time, lap.row.distance, lap.row.type, lap.row.notes};
        if (adding) {
            AddLapRow(texts, fullTime);
            ui->updLapID->setValue(ui->updLapID->value() + 1);
        } else {
            for (int c = 0; c < texts.size(); ++c)
                row->setText(c, texts.at(c));
            row->setData(COL_LAP, FULL_TIME_ROLE, fullTime);
            ResetLapEntry();
        }
        ShowMissingLaps();
    });
    EnableLapButtons();
}

void TfrmNewEvent::AddLapRow(const QStringList &texts, const QString &fullTime)
{
    auto *row = new QTreeWidgetItem(texts);
    row->setTextAlignment(COL_TIME, Qt::AlignRight | Qt::AlignVCenter);
    row->setData(COL_LAP, FULL_TIME_ROLE, fullTime);
    ui->lsvLapData->addTopLevelItem(row);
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
    Guarded("lsvLapDataDblClick", [&] {
        QTreeWidgetItem *row = SelectedLapRow();
        if (!row) {
            ResetLapEntry();
            return;
        }
        ui->updLapID->setValue(row->text(COL_LAP).toInt());
        ui->mskLapTime->setText(FormatTimeToMask(row->text(COL_TIME)));
        CorrectMaskTime(ui->mskLapTime);
        const QString distance = row->text(COL_DISTANCE);
        ui->edtLapDistance->setText(GetDistance(distance));
        SelectIndex(ui->cboLapDistance, GetDistanceIndex(ui->cboLapDistance, GetScaleIDFromLapDistance(distance)));
        if (IsMultisport())
            SelectIndex(ui->cboLapType, ui->cboLapType->findText(row->text(COL_TYPE), Qt::MatchExactly));
        SetMemoText(ui->memLapNotes, row->text(COL_NOTES));
        ui->btnAddLap->hide();
        ui->btnSaveLap->show();
    });
    EnableLapButtons();
}

void TfrmNewEvent::lsvLapDataKeyDown(int key)
{
    Guarded("lsvLapDataKeyDown", [&] {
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
    Guarded("EnableLapButtons", [&] {
        const bool ready = TEventEditor::LapEntryReady(EventClass, LapInputFromControls());
        (ui->btnSaveLap->isHidden() ? ui->btnAddLap : ui->btnSaveLap)->setEnabled(ready);
    });
    EnableOkSaveButton();
}

TLapInput TfrmNewEvent::LapInputFromControls() const
{
    TLapInput lap;
    lap.number = edtLapID->text();
    lap.time = MaskValue(ui->mskLapTime);
    lap.timeShown = ui->mskLapTime->displayText();
    lap.distance = ui->edtLapDistance->text();
    lap.distanceUnit = ui->cboLapDistance->currentText();
    lap.type = ui->cboLapType->currentText();
    if (const auto type = SelectedObject<TEventTypeStructure>(ui->cboLapType))
        lap.typeClass = type->et_class;
    lap.notes = ui->memLapNotes->toPlainText();
    return lap;
}
