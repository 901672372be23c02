// The event editor's lap editor: the lap entry line, adding and changing
// rows, and the buttons that follow the selection.

#include "NewEvent.h"
#include "NewEventParts.h"
#include "NumberEdit.h"
#include "WaitCursor.h"
#include "ui_NewEvent.h"

#include "AppState.h"
#include "Conversions.h"
#include "DataModule.h"
#include "ErrorLog.h"
#include "ListLoaders.h"
#include "Lookups.h"
#include "NewEntity.h"
#include "Numbers.h"
#include "Settings.h"
#include "UiService.h"
#include "UiHelpers.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QSignalBlocker>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTextCursor>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace neweditor;

void TfrmNewEvent::btnAddLapClick(QPushButton *sender)
{
    Guarded("btnAddLapClick", [&] {
        const bool adding = sender != ui->btnSaveLap;
        QTreeWidgetItem *row = adding ? nullptr : SelectedLapRow();
        if (!adding && !row)
            return;
        const TLapCheck lap = TEventEditor::CheckLapEntry(edtLapID->text(), MaskValue(ui->mskLapTime),
                                                          ui->mskLapTime->displayText(),
                                                          ui->edtLapDistance->text(), adding);
        if (!lap.Accepted()) {
            ShowMessage(TUiService::Warning, lap.message, TUiService::OkButton, this);
            return;
        }
        const QString &fullTime = lap.fullTime;
        const QStringList texts{lap.lapNumber, StripTimeFromMask(fullTime),
                                ui->edtLapDistance->text() + QLatin1Char(' ') + ui->cboLapDistance->currentText(),
                                ui->cboLapType->currentText(), ui->memLapNotes->toPlainText()};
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
        const bool kindOther = SelectedLapTypeClass() == EVENT_CLASS_OTHER;
        const QString distance = ui->edtLapDistance->text();
        const QString time = ui->mskLapTime->displayText();
        const bool ready = (!IsMultisport() || ui->cboLapType->currentIndex() >= 0)
            && ((!distance.isEmpty() && distance != QLatin1String("0")) || kindOther)
            && (ui->cboLapDistance->currentIndex() >= 0 || kindOther)
            && ((time != kZeroTime && time != kBlankTime) || kindOther);
        (ui->btnSaveLap->isHidden() ? ui->btnAddLap : ui->btnSaveLap)->setEnabled(ready);
    });
    EnableOkSaveButton();
}
