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

bool TfrmNewEvent::ReadLapEntry(bool correctTime, QString &lapNumber, QString &fullTime)
{
    bool isNumber = false;
    const int number = edtLapID->text().trimmed().toInt(&isNumber);
    if (!isNumber || number < 1 || number > 500) {
        ShowMessage(TUiService::Warning,
                    QStringLiteral("The lap number \"%1\" is not valid.").arg(edtLapID->text()) + gblLineBreak
                        + QStringLiteral("A lap number is a whole number from 1 to 500."),
                    TUiService::OkButton, this);
        return false;
    }

    QString typed = MaskValue(ui->mskLapTime);
    if (correctTime)
        typed = CorrectTimeValue(typed);
    // hh:mm:ss.zz as a time of day: hours below 24, minutes and seconds below 60.
    const QStringList clock = typed.section(QLatin1Char('.'), 0, 0).split(QLatin1Char(':'));
    const QString hundredths = typed.section(QLatin1Char('.'), 1);
    bool valid = clock.size() == 3 && hundredths.size() == 2;
    int parts[3] = {0, 0, 0};
    for (int i = 0; valid && i < 3; ++i)
        parts[i] = clock.at(i).toInt(&valid);
    int cc = 0;
    if (valid)
        cc = hundredths.toInt(&valid);
    valid = valid && parts[0] >= 0 && parts[0] < 24 && parts[1] >= 0 && parts[1] < 60 && parts[2] >= 0
        && parts[2] < 60 && cc >= 0;
    if (!valid) {
        ShowMessage(TUiService::Warning,
                    QStringLiteral("The lap time \"%1\" is not valid.").arg(MaskText(ui->mskLapTime)) + gblLineBreak
                        + QStringLiteral("Hours must be below 24, and minutes and seconds below 60."),
                    TUiService::OkButton, this);
        return false;
    }

    double distance = 0;
    if (!TryParseNumber(ui->edtLapDistance->text().trimmed(), distance)) {
        ShowMessage(TUiService::Warning,
                    QStringLiteral("The lap distance \"%1\" is not a valid number.").arg(ui->edtLapDistance->text()),
                    TUiService::OkButton, this);
        return false;
    }

    lapNumber = QString::number(number);
    fullTime = QStringLiteral("%1:%2:%3.%4")
                   .arg(parts[0], 2, 10, QLatin1Char('0'))
                   .arg(parts[1], 2, 10, QLatin1Char('0'))
                   .arg(parts[2], 2, 10, QLatin1Char('0'))
                   .arg(hundredths);
    return true;
}

void TfrmNewEvent::btnAddLapClick(QPushButton *sender)
{
    Guarded("btnAddLapClick", [&] {
        const bool adding = sender != ui->btnSaveLap;
        QTreeWidgetItem *row = adding ? nullptr : SelectedLapRow();
        if (!adding && !row)
            return;
        QString lapNumber, fullTime;
        if (!ReadLapEntry(adding, lapNumber, fullTime))
            return;
        const QStringList texts{lapNumber, StripTimeFromMask(fullTime),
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
        const QString time = MaskText(ui->mskLapTime);
        const bool ready = (!IsMultisport() || ui->cboLapType->currentIndex() >= 0)
            && ((!distance.isEmpty() && distance != QLatin1String("0")) || kindOther)
            && (ui->cboLapDistance->currentIndex() >= 0 || kindOther)
            && ((time != kZeroTime && time != kBlankTime) || kindOther);
        (ui->btnSaveLap->isHidden() ? ui->btnAddLap : ui->btnSaveLap)->setEnabled(ready);
    });
    EnableOkSaveButton();
}
