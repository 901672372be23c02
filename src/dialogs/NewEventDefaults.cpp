// The event editor's remembered entries: the window's place and size
// (settings group "NewEvent"), and the weather and vitals offered again for
// the next new event, moved between the controls and the remembered values
// of EventEditorDefaults.h.

#include "NewEvent.h"
#include "NewEventParts.h"
#include "ui_NewEvent.h"

#include "AppState.h"
#include "DataModule.h"
#include "EventEditorDefaults.h"
#include "ListLoaders.h"
#include "Lookups.h"
#include "Settings.h"

#include <QHeaderView>
#include <QSignalBlocker>

using namespace neweditor;

namespace {
// A remembered value moves into its control; an absent one leaves it.
void Put(QCheckBox *box, const std::optional<bool> &checked)
{
    // setChecked only runs when the optional holds a value, so a setting never written keeps
    // whatever the control already showed, such as the cleared state or the form's design value.
    if (checked)
        box->setChecked(*checked);
}

// QSpinBox clamps a value set this way into its range, so a remembered number outside the
// control's minimum and maximum arrives clamped.
void Put(QSpinBox *upDown, const std::optional<int> &value)
{
    if (value)
        upDown->setValue(*value);
}

// An optional holding an empty string still counts as a value, so a remembered empty text empties
// the edit.
void Put(QLineEdit *edit, const std::optional<QString> &text)
{
    if (text)
        edit->setText(*text);
}
// The weather the controls hold, as the next event is offered it.
TWeatherDefaults WeatherOfControls(const Ui::TfrmNewEvent *ui)
{
    // Every field is taken from the controls, including numbers whose check box is off, so an
    // unchecked measurement still remembers its last number for the next event.
    TWeatherDefaults d;
    d.weather = ui->chkWeather->isChecked();
    // The position is kept beside the id. The id is assigned only when the selected item carries a
    // TWeatherInfoStructure. GetWeatherConditions prefers the id and falls back to the position.
    d.conditionIndex = ui->cboConditions->currentIndex();
    if (const auto condition = ItemObject<TWeatherInfoStructure>(ui->cboConditions, ui->cboConditions->currentIndex()))
        d.conditionId = condition->id;
    d.precipitation = ui->chkPrecipitation->isChecked();
    d.precipitationValue = ui->updPrecip->value();
    d.precipitationUnitIndex = ui->cboPrecip->currentIndex();
    d.temperature = ui->chkTemperature->isChecked();
    d.temperatureValue = ui->updTemp->value();
    d.humidity = ui->chkHumidity->isChecked();
    d.humidityValue = ui->updHumidity->value();
    d.winds = ui->chkWinds->isChecked();
    // The wind band is stored as a position in the combo. Both band lists in GetWindConditions
    // have seven entries in the same order, so the position means the same strength in either
    // measurement system.
    d.windBand = ui->cboWinds->currentIndex();
    return d;
}

TVitalDefaults VitalsOfControls(const Ui::TfrmNewEvent *ui)
{
    // Weight, sleep and body fat are taken as the edits' raw text; no number check is made here.
    TVitalDefaults d;
    d.hrRest = ui->chkHRRest->isChecked();
    d.hrRestValue = ui->updHRRest->value();
    d.hrZone = ui->chkHRZone->isChecked();
    d.hrZoneValue = ui->updHRZone->value();
    // hrZoneIndex is a position among the five zones GetFormLayout loads, in the order of its code
    // list.
    d.hrZoneIndex = ui->cboHRZone->currentIndex();
    d.hrMax = ui->chkHRMax->isChecked();
    d.hrMaxValue = ui->updHRMax->value();
    d.hrChron = ui->chkHRChron->isChecked();
    d.hrChronValue = ui->updHRChron->value();
    d.weight = ui->chkWeight->isChecked();
    d.weightText = ui->edtWeight->text();
    d.sleep = ui->chkSleep->isChecked();
    d.sleepText = ui->edtSleep->text();
    d.bodyFat = ui->chkBodyFat->isChecked();
    d.bodyFatText = ui->edtBodyFat->text();
    return d;
}

} // namespace

// The remembered weather and vitals defaults do not belong to a stored event.
void neweditor::ClearRegistryDefaults(Ui::TfrmNewEvent *ui)
{
    // Sets the weather and vitals controls back to unchecked, zero, empty or no selection.
    // SelectIndex with -1 empties a combo without emitting its signals. The check boxes, spin
    // boxes and edits are set without a blocker.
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
    HandleLoggingFailure("GetFormLayout", [&] {
        {
            // The inner block holds the blocker only while the zone list is rebuilt, so clearing,
            // adding and resetting the zone combo emit no signals.
            const QSignalBlocker blocker(ui->cboHRZone);
            ui->cboHRZone->clear();
            // The zone codes go through LookupDisplayName in this order, so positions 0 to 4
            // follow this list. A remembered hrZoneIndex refers to these positions.
            for (const char *code : {"SCALE_HRZONE_LIGHT", "SCALE_HRZONE_EASY", "SCALE_HRZONE_AEROBIC",
                                     "SCALE_HRZONE_ANAEROBIC", "SCALE_HRZONE_VO2MAX"})
                ui->cboHRZone->addItem(LookupDisplayName(QString::fromLatin1(code)));
            // The combo starts with no zone chosen until GetVitalStatistics selects a remembered
            // one.
            ui->cboHRZone->setCurrentIndex(-1);
        }
        // Top and Left are read separately, and each move keeps the other coordinate. For example,
        // a saved Top of 120 with no Left moves the window to the current x and y 120.
        auto s = OpenSettingsKey(QStringLiteral("NewEvent"));
        int value = 0;
        if (ReadInt(*s, QStringLiteral("Top"), value))
            move(x(), value);
        if (ReadInt(*s, QStringLiteral("Left"), value))
            move(value, y());
        // ReadInt's result decides, not value, which may still hold the previous key's number. An
        // absent key gives LESS_VIEW.
        LessMoreValue = ReadInt(*s, QStringLiteral("LessMoreValue"), value) ? value : LESS_VIEW;
        const char *widths[] = {"LapID", "LapTime", "LapDistance", "LapNotes"};
        // These are the widths of the first four lap columns. A stored negative width is ignored
        // and leaves that section's current size.
        for (int c = 0; c < 4; ++c)
            if (ReadInt(*s, QString::fromLatin1(widths[c]), value) && value >= 0)
                ui->lsvLapData->header()->resizeSection(c, value);
        EventClass = ReadInt(*s, QStringLiteral("LastEventClass"), value) ? value : EVENT_CLASS_RUN;
        // Only a time of day is restored. Text that TimeFromGridText cannot turn into a valid
        // QTime leaves the start time as it was.
        if (s->contains(QStringLiteral("LastEventTime"))) {
            const QTime time = TimeFromGridText(s->value(QStringLiteral("LastEventTime")).toString());
            if (time.isValid()) {
                // The blocker keeps restoring the time from emitting the time control's change
                // signals.
                const QSignalBlocker blocker(ui->dtpStartTime);
                ui->dtpStartTime->setTime(time);
            }
        }
    });
}

void TfrmNewEvent::SaveFormLayout()
{
    HandleLoggingFailure("SaveFormLayout", [&] {
        auto s = OpenSettingsKey(QStringLiteral("NewEvent"));
        // Top holds y and Left holds x, the pairing GetFormLayout reads back.
        s->setValue(QStringLiteral("Top"), y());
        s->setValue(QStringLiteral("Left"), x());
        const char *widths[] = {"LapID", "LapTime", "LapDistance", "LapNotes"};
        for (int c = 0; c < 4; ++c)
            s->setValue(QString::fromLatin1(widths[c]), ui->lsvLapData->header()->sectionSize(c));
        s->setValue(QStringLiteral("LessMoreValue"), LessMoreValue);
        // The time is written as 24-hour HH:mm:ss text, and the date part is not kept.
        s->setValue(QStringLiteral("LastEventTime"), ui->dtpStartTime->time().toString(QStringLiteral("HH:mm:ss")));
        s->setValue(QStringLiteral("LastEventClass"), EventClass);
    });
}

void neweditor::GetWindConditions(Ui::TfrmNewEvent *ui)
{
    HandleLoggingFailure("GetWindConditions", [&] {
        const QSignalBlocker blocker(ui->cboWinds);
        ui->cboWinds->clear();
        // The labels follow the default measurement scale: MEASURE_METRIC gets kph bands and any
        // other value gets mph bands.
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
        // No band is chosen until a remembered windBand is selected.
        ui->cboWinds->setCurrentIndex(-1);
    });
}

void TfrmNewEvent::GetWeatherConditions()
{
    HandleLoggingFailure("GetWeatherConditions", [&] {
        // The conditions are sorted after loading, so their positions need not match the load
        // order. That is why a remembered conditionId is tried before conditionIndex.
        gblLoadWxConditions(ui->cboConditions);
        SortComboItems(ui->cboConditions);
        {
            const QSignalBlocker blocker(ui->cboPrecip);
            ui->cboPrecip->clear();
            for (const char *code : {"SCALE_PRECIP_CM", "SCALE_PRECIP_IN", "SCALE_PRECIP_FT"})
                ui->cboPrecip->addItem(LookupDisplayName(QString::fromLatin1(code)));
            ui->cboPrecip->setCurrentIndex(-1);
        }

        // The default temperature scale is passed with the WxConditions group. FormClose writes
        // the same group with the same scale.
        const TWeatherDefaults d = ReadWeatherDefaults(*OpenSettingsKey(QStringLiteral("WxConditions")),
                                                       frmMainState().DefaultTemperatureScale);
        Put(ui->chkWeather, d.weather);
        // The id's position is found in the sorted list. SelectIndex turns any out-of-range result
        // into no selection rather than failing.
        if (d.conditionId)
            SelectIndex(ui->cboConditions, GetWeatherIndex(ui->cboConditions, *d.conditionId));
        else if (d.conditionIndex)
            SelectIndex(ui->cboConditions, *d.conditionIndex);
        Put(ui->chkPrecipitation, d.precipitation);
        Put(ui->updPrecip, d.precipitationValue);
        if (d.precipitationUnitIndex)
            SelectIndex(ui->cboPrecip, *d.precipitationUnitIndex);
        Put(ui->chkTemperature, d.temperature);
        Put(ui->updTemp, d.temperatureValue);
        Put(ui->chkHumidity, d.humidity);
        Put(ui->updHumidity, d.humidityValue);
        Put(ui->chkWinds, d.winds);
        // An out-of-range band clears the combo. For example, a stored band of 9 with seven bands
        // leaves cboWinds with no selection.
        if (d.windBand)
            SelectIndex(ui->cboWinds, *d.windBand);
    });
    // This call sits outside the failure guard, so the weather controls' enabled state follows
    // chkWeather even if loading the defaults stopped partway.
    EnableWeatherControls();
}

void TfrmNewEvent::GetVitalStatistics()
{
    HandleLoggingFailure("GetVitalStatistics", [&] {
        // The user's own weight is in the measurement system the user was
        // made with; the editor offers it in today's.
        const TMainState &state = frmMainState();
        // The method starts from the weight held in the main state. The weight is converted only
        // when a data module exists and the current user is found; otherwise it passes on
        // unconverted.
        QString userWeight = state.CurrentUserWeight;
        if (TdbModule *store = dbModule())
            if (const auto user = store->GetUser(state.CurrentUser))
                userWeight = WeightInMeasurement(userWeight, user->ui_scale_id, state.DefaultMeasurementScale);
        const TVitalDefaults d =
            ReadVitalDefaults(*OpenVitalDefaults(state.CurrentUser), userWeight, state.DefaultMeasurementScale);
        Put(ui->chkHRRest, d.hrRest);
        Put(ui->updHRRest, d.hrRestValue);
        Put(ui->chkHRZone, d.hrZone);
        Put(ui->updHRZone, d.hrZoneValue);
        if (d.hrZoneIndex)
            SelectIndex(ui->cboHRZone, *d.hrZoneIndex);
        Put(ui->chkHRMax, d.hrMax);
        Put(ui->updHRMax, d.hrMaxValue);
        Put(ui->chkHRChron, d.hrChron);
        Put(ui->updHRChron, d.hrChronValue);
        Put(ui->chkWeight, d.weight);
        // The label follows the default scale: MEASURE_IMPERIAL shows lbs and any other value
        // shows kgs. The weight text itself is not changed here.
        ui->chkWeight->setText(frmMainState().DefaultMeasurementScale == MEASURE_IMPERIAL ? QStringLiteral("Weight (lbs)")
                                                                                          : QStringLiteral("Weight (kgs)"));
        Put(ui->edtWeight, d.weightText);
        Put(ui->chkSleep, d.sleep);
        Put(ui->edtSleep, d.sleepText);
        Put(ui->chkBodyFat, d.bodyFat);
        Put(ui->edtBodyFat, d.bodyFatText);
    });
}

void TfrmNewEvent::FormClose()
{
    // The layout is saved first and outside the guard, so it is kept even if writing the defaults
    // fails.
    SaveFormLayout();
    HandleLoggingFailure("FormClose", [&] {
        // The controls' current state, checked or not, becomes the next event's defaults. The same
        // scales are used as when GetWeatherConditions and GetVitalStatistics read them.
        WriteWeatherDefaults(*OpenSettingsKey(QStringLiteral("WxConditions")), WeatherOfControls(ui.get()),
                             frmMainState().DefaultTemperatureScale);
        WriteVitalDefaults(*OpenVitalDefaults(frmMainState().CurrentUser), VitalsOfControls(ui.get()),
                           frmMainState().DefaultMeasurementScale);
    });
    // Any entry in SavedEvents sets DataChanged, whatever the controls hold. An empty list leaves
    // DataChanged as it was.
    if (!SavedEvents.empty())
        DataChanged = true;
}
