// The event editor's records built from the controls, and the storing of new
// and planned events with them.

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

bool TfrmNewEvent::VitalNumbersValid() const
{
    const struct {
        const QCheckBox *box;
        const QLineEdit *edit;
        const char *what;
    } numbers[] = {{ui->chkWeight, ui->edtWeight, "weight"},
                   {ui->chkSleep, ui->edtSleep, "hours of sleep"},
                   {ui->chkBodyFat, ui->edtBodyFat, "body fat"}};
    for (const auto &n : numbers) {
        double value = 0;
        if (n.box->isChecked() && !TryParseNumber(n.edit->text().trimmed(), value)) {
            ShowMessage(TUiService::Warning,
                        QStringLiteral("The %1 \"%2\" is not a valid number.").arg(QString::fromLatin1(n.what), n.edit->text()),
                        TUiService::OkButton, const_cast<TfrmNewEvent *>(this));
            return false;
        }
    }
    return true;
}

// The parts of an event that the store record and the result record share.
TEventInfoStructure TfrmNewEvent::RecordFromControls(int status) const
{
    TEventInfoStructure r;
    r.node_type = status;
    r.evt_type = status;
    r.evt_user_id = frmMainState().CurrentUser;
    r.evt_et_id = SelectedEventTypeId();
    r.event_class = SelectedEventTypeClass();
    r.evt_distance = ui->edtDistance->text();
    r.evt_scale_id = GetDistanceTableID(ui->cboDistance->currentText());
    r.evt_date = ui->dtpDate->date();
    r.evt_start_time = ui->dtpStartTime->time();
    r.evt_notes = ui->memNotes->toPlainText();
    r.evt_wx_id = -1;
    return r;
}

TEventLapStructure TfrmNewEvent::LapFromRow(const QTreeWidgetItem *row, int eventTypeId) const
{
    TEventLapStructure lap;
    lap.el_lap_id = row->text(COL_LAP).toInt();
    lap.el_time = row->text(COL_TIME);
    lap.display_time = FormatTime(row->text(COL_TIME));
    lap.el_distance = GetDistance(row->text(COL_DISTANCE));
    lap.el_scale_id = GetScaleIDFromLapDistance(row->text(COL_DISTANCE));
    // The laps of a single-sport event carry the event's own type.
    lap.el_et_id = IsMultisport() ? GetEventTypeID(row->text(COL_TYPE)) : eventTypeId;
    lap.el_notes = row->text(COL_NOTES);
    return lap;
}

void TfrmNewEvent::ReadVitals(TVitalStatsStructure &v) const
{
    v.ev_hr_resting = ui->chkHRRest->isChecked() ? ui->updHRRest->value() : -1;
    v.ev_hr_chron = ui->chkHRChron->isChecked() ? ui->updHRChron->value() : -1;
    v.ev_hr_max = ui->chkHRMax->isChecked() ? ui->updHRMax->value() : -1;
    v.ev_hr_notes = ui->memHRNotes->toPlainText();
    v.ev_weight = ui->chkWeight->isChecked() ? ui->edtWeight->text() : QStringLiteral("-1");
    v.ev_sleep = ui->chkSleep->isChecked() ? ui->edtSleep->text() : QStringLiteral("-1");
    v.ev_body_fat = ui->chkBodyFat->isChecked() ? ui->edtBodyFat->text() : QStringLiteral("-1");
}

void TfrmNewEvent::ReadWeather(TEventInfoStructure &r, bool skipUnchosenWinds) const
{
    if (!ui->chkWeather->isChecked())
        return;
    const auto condition = SelectedObject<TWeatherInfoStructure>(ui->cboConditions);
    r.evt_wx_id = condition ? condition->id : -1;
    if (ui->chkPrecipitation->isChecked())
        r.weather.push_back({0, QString::number(ui->updPrecip->value()),
                             GetPrecipitationTableID(ui->cboPrecip->currentText())});
    if (ui->chkTemperature->isChecked())
        r.weather.push_back({0, QString::number(ui->updTemp->value()), TemperatureScaleId()});
    if (ui->chkHumidity->isChecked())
        r.weather.push_back({0, QString::number(ui->updHumidity->value()),
                             GetSystemLookupTableID(QStringLiteral("SCALE_HUMIDITY"))});
    if (ui->chkWinds->isChecked() && !(skipUnchosenWinds && ui->cboWinds->currentIndex() < 0))
        r.weather.push_back({0, QString::number(ui->cboWinds->currentIndex()),
                             GetSystemLookupTableID(QStringLiteral("SCALE_WINDS"))});
}

bool TfrmNewEvent::SaveNewEvent()
{
    try {
        TdbModule &db = RequiredDbModule();
        if (!VitalNumbersValid())
            return false;

        TEventInfoStructure r = RecordFromControls(EVENT_LOGGED);
        r.evt_title = ui->edtTitle->text();
        r.evt_crs_id = EventClass == EVENT_CLASS_OTHER ? -1 : SelectedCourseId();
        r.evt_end_time = CorrectTimeValue(MaskValue(ui->mskEventTime));

        // Laps.
        const int rows = ui->lsvLapData->topLevelItemCount();
        r.lap_count = rows;
        for (int i = 0; i < rows; ++i) {
            TEventLapStructure lap = LapFromRow(ui->lsvLapData->topLevelItem(i), r.evt_et_id);
            const int lapClass = GetEventTypeClass(lap.el_et_id);
            lap.el_calories = lapClass == EVENT_CLASS_OTHER
                ? 0
                : GetCalorieCount(lap.el_distance, lap.el_scale_id, lap.display_time, lapClass,
                                  frmMainState().CurrentUserWeight);
            r.laps.push_back(lap);
        }

        // Calories of the event.
        Calories = 0;
        if (EventClass == EVENT_CLASS_RUN || EventClass == EVENT_CLASS_BIKE || EventClass == EVENT_CLASS_SWIM)
            Calories = GetCalorieCount(r.evt_distance, r.evt_scale_id, r.evt_end_time, SelectedEventTypeClass(),
                                       frmMainState().CurrentUserWeight);
        else if (EventClass == EVENT_CLASS_MULTISPORT)
            for (const TEventLapStructure &lap : r.laps)
                Calories = std::trunc(Calories + lap.el_calories);
        r.evt_calories = Calories;

        // Vitals.
        TVitalStatsStructure &v = r.vitals;
        ReadVitals(v);
        v.ev_hr_in_zone = ui->chkHRZone->isChecked() ? ui->updHRZone->value() : -1;
        v.ev_hr_scale_id = ui->cboHRZone->currentText().isEmpty() ? -1 : GetHRTableID(ui->cboHRZone->currentText());
        v.ev_hr_time = MaskValue(ui->mskHRTime);

        // Gear: the checked items, in list order.
        for (int i = 0; i < ui->cklGear->count(); ++i)
            if (ui->cklGear->item(i)->checkState() == Qt::Checked)
                if (const auto gear = ItemObject<TGearInfoStructure>(ui->cklGear->item(i)))
                    r.gear.push_back(*gear);

        // Weather: no wind measurement is stored without a chosen band.
        ReadWeather(r, true);

        NewEventID = db.SaveNewEvent(r);
        DataChanged = true;
        return true;
    } catch (const std::exception &e) {
        ReportException(UNIT, "SaveNewEvent", e);
        return false;
    }
}

bool TfrmNewEvent::SavePlannedEvent()
{
    const TWaitCursor wait;
    try {
        TdbModule &db = RequiredDbModule();
        TEventInfoStructure r = RecordFromControls(EVENT_PLANNED);
        r.evt_title = ui->edtTitle->text().trimmed();
        r.evt_crs_id = SelectedCourseId();
        // Carried into range as in every other mode ("00:75:00.00" is 01:15).
        r.evt_end_time = CorrectTimeValue(MaskValue(ui->mskEventTime));
        r.evt_calories = 0;
        NewEventID = db.SavePlannedEvent(r);
        return true;
    } catch (const std::exception &e) {
        ReportException(UNIT, "SavePlannedEvent", e);
        return false;
    }
}

void TfrmNewEvent::UpdateEventInfo()
{
    Guarded("UpdateEventInfo", [&] {
        const bool planned = Mode == FORM_MODE_NEW_PLANNED_EVENT || Mode == FORM_MODE_MODIFY_PLANNED_EVENT;
        TEventInfoStructure r = RecordFromControls(planned ? EVENT_PLANNED : EVENT_LOGGED);
        // The stored event's identifier: the new one, or the event's own.
        r.evt_id = (Mode == FORM_MODE_NEW_EVENT || Mode == FORM_MODE_NEW_PLANNED_EVENT) ? NewEventID : EventID;
        r.evt_title = ui->edtTitle->text().trimmed();
        r.evt_crs_id = EventClass == EVENT_CLASS_OTHER ? -1 : SelectedCourseId();
        r.evt_end_time = CorrectTimeValue(MaskValue(ui->mskEventTime));
        r.evt_calories = Calories;
        r.lap_count = 0;

        if (planned) {
            // A planned event is stored without vitals, laps, gear and
            // weather; its record claims none either.
            TVitalStatsStructure &v = r.vitals;
            v.ev_hr_resting = v.ev_hr_chron = v.ev_hr_in_zone = v.ev_hr_max = v.ev_hr_scale_id = -1;
            v.ev_hr_time = kZeroTime;
            v.ev_weight = v.ev_sleep = v.ev_body_fat = QStringLiteral("-1");
            SavedEvents.push_back(r);
            SavedEventCount = int(SavedEvents.size());
            return;
        }

        TVitalStatsStructure &v = r.vitals;
        ReadVitals(v);
        if (ui->chkHRZone->isChecked()) {
            v.ev_hr_in_zone = ui->updHRZone->value();
            v.ev_hr_scale_id = GetHRTableID(ui->cboHRZone->currentText());
            v.ev_hr_time = MaskValue(ui->mskHRTime);
        } else {
            v.ev_hr_in_zone = -1;
            v.ev_hr_scale_id = -1;
            v.ev_hr_time = kZeroTime;
        }

        const int rows = ui->lsvLapData->topLevelItemCount();
        r.lap_count = rows;
        for (int i = 0; i < rows; ++i) {
            const QTreeWidgetItem *row = ui->lsvLapData->topLevelItem(i);
            TEventLapStructure lap = LapFromRow(row, r.evt_et_id);
            lap.el_evt_id = r.evt_id;
            const QString fullTime = row->data(COL_LAP, FULL_TIME_ROLE).toString();
            const int kind = GetEventTypeClass(GetEventTypeID(row->text(COL_TYPE)));
            if (kind == EVENT_CLASS_OTHER)
                lap.el_calories = row->text(COL_TYPE) == gblTransitionName
                    ? GetCalorieCount(lap.el_distance, lap.el_scale_id, fullTime, EVENT_CLASS_RUN,
                                      frmMainState().CurrentUserWeight)
                    : 0;
            else
                lap.el_calories =
                    GetCalorieCount(lap.el_distance, lap.el_scale_id, fullTime, kind, frmMainState().CurrentUserWeight);
            r.laps.push_back(lap);
        }

        for (int i = 0; i < ui->cklGear->count(); ++i) {
            if (ui->cklGear->item(i)->checkState() != Qt::Checked)
                continue;
            const auto gear = ItemObject<TGearInfoStructure>(ui->cklGear->item(i));
            if (!gear)
                continue;
            TGearInfoStructure copy = *gear;
            copy.gear_type = gear->gear_type ? std::make_shared<TGearTypeStructure>(*gear->gear_type) : nullptr;
            r.gear.push_back(copy);
        }

        ReadWeather(r, false);

        SavedEvents.push_back(r);
        SavedEventCount = int(SavedEvents.size());
    });
}
