// The event editor's remembered entries: the window's place and size, and the
// weather and vitals entries offered again for the next new event (settings
// groups "NewEvent", "WxConditions" and "VitalStats").

#include "NewEvent.h"
#include "NewEventParts.h"
#include "ui_NewEvent.h"

#include "AppState.h"
#include "DataModule.h"
#include "ListLoaders.h"
#include "Lookups.h"
#include "Settings.h"

#include <QHeaderView>
#include <QSignalBlocker>

#include <cmath>

using namespace neweditor;

namespace {
// Reads a whole number of a settings group. A missing value is written with
// its default; the result tells whether a stored value was read.
bool ReadIntSetting(QSettings &s, const QString &name, int defaultValue, int &value)
{
    if (ReadInt(s, name, value))
        return true;
    if (!s.contains(name))
        s.setValue(name, defaultValue);
    return false;
}

bool ReadBoolSetting(QSettings &s, const QString &name, bool &value)
{
    int stored = 0;
    if (ReadInt(s, name, stored)) {
        value = stored != 0;
        return true;
    }
    if (!s.contains(name))
        s.setValue(name, false);
    return false;
}

bool ReadStringSetting(QSettings &s, const QString &name, const QString &defaultValue, QString &value)
{
    if (s.contains(name)) {
        value = s.value(name).toString();
        return true;
    }
    s.setValue(name, defaultValue);
    return false;
}
// A whole temperature from one scale into another, rounded.
int TemperatureInScale(int value, int from, int to)
{
    if (from == to || (from != TEMP_CELSIUS && from != TEMP_FAHRENHEIT))
        return value;
    const double converted = to == TEMP_CELSIUS ? (value - 32) * 5.0 / 9.0 : value * 9.0 / 5.0 + 32;
    return int(std::lround(converted));
}

// The vital statistics belong to a user: each user's are remembered apart,
// in a subgroup named after the user's identifier.
std::unique_ptr<QSettings> VitalStatsKey()
{
    return OpenSettingsKey(QStringLiteral("VitalStats/User%1").arg(frmMainState().CurrentUser));
}
} // namespace

// The remembered weather and vitals defaults do not belong to a stored event.
void TfrmNewEvent::ClearRegistryDefaults()
{
    ui->chkWeather->setChecked(false);
    SelectIndex(ui->cboConditions, -1);
    ui->chkPrecipitation->setChecked(false);
    ui->updPrecip->setValue(0);
    SelectIndex(ui->cboPrecip, -1);
    ui->updHumidity->setValue(0);
    ui->chkHumidity->setChecked(false);
    ui->chkTemperature->setChecked(false);
    ui->updTemp->setValue(0);
    ui->chkWinds->setChecked(false);
    ui->chkHRRest->setChecked(false);
    ui->updHRRest->setValue(0);
    ui->chkHRZone->setChecked(false);
    ui->updHRZone->setValue(0);
    SelectIndex(ui->cboHRZone, -1);
    ui->chkHRMax->setChecked(false);
    ui->updHRMax->setValue(0);
    ui->chkWeight->setChecked(false);
    ui->edtWeight->clear();
    ui->chkSleep->setChecked(false);
    ui->edtSleep->clear();
    ui->chkBodyFat->setChecked(false);
    ui->edtBodyFat->clear();
}

void TfrmNewEvent::GetFormLayout()
{
    Guarded("GetFormLayout", [&] {
        {
            const QSignalBlocker blocker(ui->cboHRZone);
            ui->cboHRZone->clear();
            for (const char *code : {"SCALE_HRZONE_LIGHT", "SCALE_HRZONE_EASY", "SCALE_HRZONE_AEROBIC",
                                     "SCALE_HRZONE_ANAEROBIC", "SCALE_HRZONE_VO2MAX"})
                ui->cboHRZone->addItem(LookupDisplayName(QString::fromLatin1(code)));
            ui->cboHRZone->setCurrentIndex(-1);
        }
        auto s = OpenSettingsKey(QStringLiteral("NewEvent"));
        int value = 0;
        if (ReadInt(*s, QStringLiteral("Top"), value))
            move(x(), value);
        if (ReadInt(*s, QStringLiteral("Left"), value))
            move(value, y());
        LessMoreValue = ReadInt(*s, QStringLiteral("LessMoreValue"), value) ? value : LESS_VIEW;
        const char *widths[] = {"LapID", "LapTime", "LapDistance", "LapNotes"};
        for (int c = 0; c < 4; ++c)
            if (ReadInt(*s, QString::fromLatin1(widths[c]), value) && value >= 0)
                ui->lsvLapData->header()->resizeSection(c, value);
        EventClass = ReadInt(*s, QStringLiteral("LastEventClass"), value) ? value : EVENT_CLASS_RUN;
        if (s->contains(QStringLiteral("LastEventTime"))) {
            const QTime time = TimeFromGridText(s->value(QStringLiteral("LastEventTime")).toString());
            if (time.isValid()) {
                const QSignalBlocker blocker(ui->dtpStartTime);
                ui->dtpStartTime->setTime(time);
            }
        }
    });
}

void TfrmNewEvent::SaveFormLayout()
{
    Guarded("SaveFormLayout", [&] {
        auto s = OpenSettingsKey(QStringLiteral("NewEvent"));
        s->setValue(QStringLiteral("Top"), y());
        s->setValue(QStringLiteral("Left"), x());
        const char *widths[] = {"LapID", "LapTime", "LapDistance", "LapNotes"};
        for (int c = 0; c < 4; ++c)
            s->setValue(QString::fromLatin1(widths[c]), ui->lsvLapData->header()->sectionSize(c));
        s->setValue(QStringLiteral("LessMoreValue"), LessMoreValue);
        s->setValue(QStringLiteral("LastEventTime"), ui->dtpStartTime->time().toString(QStringLiteral("HH:mm:ss")));
        s->setValue(QStringLiteral("LastEventClass"), EventClass);
    });
}

void TfrmNewEvent::GetWindConditions()
{
    Guarded("GetWindConditions", [&] {
        const QSignalBlocker blocker(ui->cboWinds);
        ui->cboWinds->clear();
        if (frmMainState().DefaultMeasurementScale == MEASURE_METRIC)
            ui->cboWinds->addItems({QStringLiteral("Calm (0-5 kph)"), QStringLiteral("Light (5-16 kph)"),
                                    QStringLiteral("Moderate (16-32 kph)"), QStringLiteral("Strong (32-48 kph)"),
                                    QStringLiteral("Near Gale (48-64 kph)"), QStringLiteral("Gale (64-80 kph)"),
                                    QStringLiteral("Strong Gale (80+ kph)")});
        else
            ui->cboWinds->addItems({QStringLiteral("Calm (0-3 mph)"), QStringLiteral("Light (3-10 mph)"),
                                    QStringLiteral("Moderate (10-20 mph)"), QStringLiteral("Strong (20-30 mph)"),
                                    QStringLiteral("Near Gale (30-40 mph)"), QStringLiteral("Gale (40-50 mph)"),
                                    QStringLiteral("Strong Gale (50+ mph)")});
        ui->cboWinds->setCurrentIndex(-1);
    });
}

void TfrmNewEvent::GetWeatherConditions()
{
    Guarded("GetWeatherConditions", [&] {
        gblLoadWxConditions(ui->cboConditions);
        SortComboItems(ui->cboConditions);
        {
            const QSignalBlocker blocker(ui->cboPrecip);
            ui->cboPrecip->clear();
            for (const char *code : {"SCALE_PRECIP_CM", "SCALE_PRECIP_IN", "SCALE_PRECIP_FT"})
                ui->cboPrecip->addItem(LookupDisplayName(QString::fromLatin1(code)));
            ui->cboPrecip->setCurrentIndex(-1);
        }

        auto s = OpenSettingsKey(QStringLiteral("WxConditions"));
        bool checked = false;
        int value = 0;
        if (ReadBoolSetting(*s, QStringLiteral("UseWeatherConditions"), checked))
            ui->chkWeather->setChecked(checked);
        // The condition is remembered by its identity: its place in the list
        // moves when conditions are added. A stored place without an identity
        // is of an older version and still taken.
        if (ReadInt(*s, QStringLiteral("ConditionsID"), value))
            SelectIndex(ui->cboConditions, GetWeatherIndex(ui->cboConditions, value));
        else if (ReadIntSetting(*s, QStringLiteral("Conditions"), -1, value))
            SelectIndex(ui->cboConditions, value);
        if (ReadBoolSetting(*s, QStringLiteral("UsePecipitation"), checked))
            ui->chkPrecipitation->setChecked(checked);
        if (ReadIntSetting(*s, QStringLiteral("Preciptation"), 0, value))
            ui->updPrecip->setValue(value);
        if (ReadIntSetting(*s, QStringLiteral("PrecipIndex"), -1, value))
            SelectIndex(ui->cboPrecip, value);
        if (ReadBoolSetting(*s, QStringLiteral("UseTemperature"), checked))
            ui->chkTemperature->setChecked(checked);
        // The temperature is remembered with its scale and offered in the scale
        // of today.
        if (ReadIntSetting(*s, QStringLiteral("Temperature"), 0, value)) {
            int scale = 0;
            if (ReadInt(*s, QStringLiteral("TemperatureScale"), scale))
                value = TemperatureInScale(value, scale, frmMainState().DefaultTemperatureScale);
            ui->updTemp->setValue(value);
        } else {
            ui->updTemp->setValue(0);
        }
        if (ReadBoolSetting(*s, QStringLiteral("UseHumidity"), checked))
            ui->chkHumidity->setChecked(checked);
        if (ReadIntSetting(*s, QStringLiteral("Humidity"), 0, value))
            ui->updHumidity->setValue(value);
        if (ReadBoolSetting(*s, QStringLiteral("UseWinds"), checked))
            ui->chkWinds->setChecked(checked);
        if (ReadIntSetting(*s, QStringLiteral("Winds"), 0, value))
            SelectIndex(ui->cboWinds, value);
    });
    EnableWeatherControls();
}

void TfrmNewEvent::GetVitalStatistics()
{
    Guarded("GetVitalStatistics", [&] {
        auto s = VitalStatsKey();
        bool checked = false;
        int value = 0;
        QString text;
        if (ReadBoolSetting(*s, QStringLiteral("UseHRResting"), checked))
            ui->chkHRRest->setChecked(checked);
        if (ReadIntSetting(*s, QStringLiteral("HRResting"), 0, value))
            ui->updHRRest->setValue(value);
        if (ReadBoolSetting(*s, QStringLiteral("UseHRInZone"), checked))
            ui->chkHRZone->setChecked(checked);
        if (ReadIntSetting(*s, QStringLiteral("HRInZone"), 0, value))
            ui->updHRZone->setValue(value);
        if (ReadIntSetting(*s, QStringLiteral("TargetHRZone"), -1, value))
            SelectIndex(ui->cboHRZone, value);
        if (ReadBoolSetting(*s, QStringLiteral("UseHRMax"), checked))
            ui->chkHRMax->setChecked(checked);
        if (ReadIntSetting(*s, QStringLiteral("HRMax"), 0, value))
            ui->updHRMax->setValue(value);
        if (ReadBoolSetting(*s, QStringLiteral("UseHRChron"), checked))
            ui->chkHRChron->setChecked(checked);
        if (ReadIntSetting(*s, QStringLiteral("HRChron"), 0, value))
            ui->updHRChron->setValue(value);
        if (ReadBoolSetting(*s, QStringLiteral("UseWeight"), checked))
            ui->chkWeight->setChecked(checked);
        ui->chkWeight->setText(frmMainState().DefaultMeasurementScale == MEASURE_IMPERIAL ? QStringLiteral("Weight (lbs)")
                                                                                          : QStringLiteral("Weight (kgs)"));
        if (ReadStringSetting(*s, QStringLiteral("Weight"), QStringLiteral("0"), text))
            ui->edtWeight->setText(text.isEmpty() ? frmMainState().CurrentUserWeight : text);
        else
            ui->edtWeight->setText(frmMainState().CurrentUserWeight);
        if (ReadBoolSetting(*s, QStringLiteral("UseSleep"), checked))
            ui->chkSleep->setChecked(checked);
        if (ReadStringSetting(*s, QStringLiteral("Sleep"), QStringLiteral("0"), text))
            ui->edtSleep->setText(text);
        if (ReadBoolSetting(*s, QStringLiteral("UseBodyFat"), checked))
            ui->chkBodyFat->setChecked(checked);
        if (ReadStringSetting(*s, QStringLiteral("BodyFat"), QStringLiteral("0"), text))
            ui->edtBodyFat->setText(text);
    });
}

void TfrmNewEvent::FormClose()
{
    SaveFormLayout();
    Guarded("FormClose", [&] {
        auto wx = OpenSettingsKey(QStringLiteral("WxConditions"));
        wx->setValue(QStringLiteral("UseWeatherConditions"), ui->chkWeather->isChecked());
        wx->setValue(QStringLiteral("Conditions"), ui->cboConditions->currentIndex());
        if (const auto condition = ItemObject<TWeatherInfoStructure>(ui->cboConditions, ui->cboConditions->currentIndex()))
            wx->setValue(QStringLiteral("ConditionsID"), condition->id);
        else
            wx->remove(QStringLiteral("ConditionsID"));
        wx->setValue(QStringLiteral("UsePecipitation"), ui->chkPrecipitation->isChecked());
        wx->setValue(QStringLiteral("Preciptation"), ui->updPrecip->value());
        wx->setValue(QStringLiteral("PrecipIndex"), ui->cboPrecip->currentIndex());
        wx->setValue(QStringLiteral("UseTemperature"), ui->chkTemperature->isChecked());
        wx->setValue(QStringLiteral("Temperature"), ui->updTemp->value());
        wx->setValue(QStringLiteral("TemperatureScale"), frmMainState().DefaultTemperatureScale);
        wx->setValue(QStringLiteral("UseHumidity"), ui->chkHumidity->isChecked());
        wx->setValue(QStringLiteral("Humidity"), ui->updHumidity->value());
        wx->setValue(QStringLiteral("UseWinds"), ui->chkWinds->isChecked());
        wx->setValue(QStringLiteral("Winds"), ui->cboWinds->currentIndex());

        auto vs = VitalStatsKey();
        vs->setValue(QStringLiteral("UseHRResting"), ui->chkHRRest->isChecked());
        vs->setValue(QStringLiteral("HRResting"), ui->updHRRest->value());
        vs->setValue(QStringLiteral("UseHRInZone"), ui->chkHRZone->isChecked());
        vs->setValue(QStringLiteral("HRInZone"), ui->updHRZone->value());
        vs->setValue(QStringLiteral("TargetHRZone"), ui->cboHRZone->currentIndex());
        vs->setValue(QStringLiteral("UseHRMax"), ui->chkHRMax->isChecked());
        vs->setValue(QStringLiteral("HRMax"), ui->updHRMax->value());
        vs->setValue(QStringLiteral("UseHRChron"), ui->chkHRChron->isChecked());
        vs->setValue(QStringLiteral("HRChron"), ui->updHRChron->value());
        vs->setValue(QStringLiteral("UseWeight"), ui->chkWeight->isChecked());
        vs->setValue(QStringLiteral("Weight"), ui->edtWeight->text());
        vs->setValue(QStringLiteral("UseSleep"), ui->chkSleep->isChecked());
        vs->setValue(QStringLiteral("Sleep"), ui->edtSleep->text());
        vs->setValue(QStringLiteral("UseBodyFat"), ui->chkBodyFat->isChecked());
        vs->setValue(QStringLiteral("BodyFat"), ui->edtBodyFat->text());
    });
    if (SavedEventCount > 0)
        DataChanged = true;
}
