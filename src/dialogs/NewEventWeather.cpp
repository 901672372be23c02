// The event editor's weather group: its boxes, values and lists.

#include "NewEventWeather.h"
#include "NewEventMarks.h"
#include "NewEventParts.h"
#include "NumberEdit.h"
#include "UpDownSpinBox.h"

#include "ListLoaders.h"
#include "Lookups.h"
#include "Settings.h"
#include "UiHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

using namespace neweditor;

// The three QLineEdit fields are the up-downs' own edits, taken once here; the marks, the tag
// clearing and the enabling all address these edits rather than the spin boxes.
TWeatherGroup::TWeatherGroup(const TWeatherControls &controls, TEditMarks &marks)
    : w(controls)
    , m_marks(marks)
    , edtTemp(controls.updTemp->edit())
    , edtHumidity(controls.updHumidity->edit())
    , edtPrecip(controls.updPrecip->edit())
{
    // The up-downs report every change of their text, their own steps and
    // values set from code included, as the edit's change.
    connect(w.chkWeather, &QCheckBox::toggled, this, &TWeatherGroup::chkWeatherClick);
    connect(w.chkTemperature, &QCheckBox::toggled, this, &TWeatherGroup::chkTemperatureClick);
    connect(w.chkHumidity, &QCheckBox::toggled, this, &TWeatherGroup::chkHumidityClick);
    connect(w.chkPrecipitation, &QCheckBox::toggled, this, &TWeatherGroup::chkPrecipitationClick);
    connect(w.chkWinds, &QCheckBox::toggled, this, &TWeatherGroup::chkWindsClick);
    connect(w.cboConditions, &QComboBox::currentIndexChanged, this, &TWeatherGroup::cboConditionsChange);
    connect(w.cboWinds, &QComboBox::currentIndexChanged, this, &TWeatherGroup::cboWindsChange);
    connect(w.updTemp, &QSpinBox::textChanged, this, &TWeatherGroup::edtTempChange);
    connect(w.updHumidity, &QSpinBox::textChanged, this, &TWeatherGroup::edtHumidityChange);
    connect(w.updPrecip, &QSpinBox::textChanged, this, &TWeatherGroup::edtPrecipChange);
    connect(w.updTemp, &TUpDownSpinBox::arrowClicked, this, &TWeatherGroup::updTempClick);
    connect(w.updHumidity, &TUpDownSpinBox::arrowClicked, this, &TWeatherGroup::updHumidityClick);
    connect(w.updPrecip, &TUpDownSpinBox::arrowClicked, this, &TWeatherGroup::updPrecipClick);
    // Each filter is parented to its spin box and watches that box's key presses. A key whose text
    // FilterNumberText reduces to nothing, such as a letter or a minus sign, is swallowed. A digit
    // or separator passes on to the spin box's own validator.
    for (TUpDownSpinBox *box : {w.updTemp, w.updHumidity, w.updPrecip})
        new TNumberKeyFilter(box, &TWeatherGroup::edtPrecipKeyPress);
}

void TWeatherGroup::GetWindConditions(int measurementScale)
{
    HandleLoggingFailure("GetWindConditions", [&] {
        // Blocking the combo box's signals keeps the clear, the refill and the reset to no
        // selection from reaching cboWindsChange and marking the winds as changed.
        const QSignalBlocker blocker(w.cboWinds);
        w.cboWinds->clear();
        w.cboWinds->addItems(TEventEditor::WindBandNames(measurementScale));
        w.cboWinds->setCurrentIndex(-1);
    });
}

void TWeatherGroup::GetWeatherConditions(int temperatureScale)
{
    HandleLoggingFailure("GetWeatherConditions", [&] {
        // The conditions are loaded and then sorted, so an item's index depends on the sort; a
        // remembered condition is therefore looked up by id first (see below).
        gblLoadWxConditions(w.cboConditions);
        SortComboItems(w.cboConditions);
        {
            const QSignalBlocker blocker(w.cboPrecip);
            w.cboPrecip->clear();
            // The order of these three units fixes their indices (0, 1, 2). Remembered stores the
            // unit as cboPrecip's current index and this method selects it back by index, so
            // reordering the list would change which unit a remembered index means.
            for (const char *code : {"SCALE_PRECIP_CM", "SCALE_PRECIP_IN", "SCALE_PRECIP_FT"})
                w.cboPrecip->addItem(LookupDisplayName(QString::fromLatin1(code)));
            w.cboPrecip->setCurrentIndex(-1);
        }

        // The remembered weather comes from the "WxConditions" settings key, read for the caller's
        // temperatureScale.
        const TWeatherDefaults d = ReadWeatherDefaults(*OpenSettingsKey(QStringLiteral("WxConditions")), temperatureScale);
        Put(w.chkWeather, d.weather);
        // A stored condition id is matched against the sorted list through GetWeatherIndex. The
        // bare index is used only when no id was kept.
        if (d.conditionId)
            SelectIndex(w.cboConditions, GetWeatherIndex(w.cboConditions, *d.conditionId));
        else if (d.conditionIndex)
            SelectIndex(w.cboConditions, *d.conditionIndex);
        Put(w.chkPrecipitation, d.precipitation);
        Put(w.updPrecip, d.precipitationValue);
        if (d.precipitationUnitIndex)
            SelectIndex(w.cboPrecip, *d.precipitationUnitIndex);
        Put(w.chkTemperature, d.temperature);
        Put(w.updTemp, d.temperatureValue);
        // The typed temperature falls back to a default-constructed one and the shown value to 0
        // when nothing was remembered. GiveTemperature then pairs them for Remembered.
        GiveTemperature(d.temperatureTyped.value_or(TTypedTemperature{}), d.temperatureValue.value_or(0));
        Put(w.chkHumidity, d.humidity);
        Put(w.updHumidity, d.humidityValue);
        Put(w.chkWinds, d.winds);
        if (d.windBand)
            SelectIndex(w.cboWinds, *d.windBand);
    });
    // Once the values are in, the whole group's enabled state is set from the Weather box.
    EnableWeatherControls();
}

void TWeatherGroup::ClearDefaults()
{
    // The check boxes emit toggled on these state changes too, so their click handlers run and
    // flip the marks just as a user click would.
    w.chkWeather->setChecked(false);
    SelectIndex(w.cboConditions, -1);
    w.chkPrecipitation->setChecked(false);
    w.updPrecip->setValue(0);
    SelectIndex(w.cboPrecip, -1);
    w.updHumidity->setValue(0);
    w.chkHumidity->setChecked(false);
    w.chkTemperature->setChecked(false);
    w.updTemp->setValue(0);
    // The given temperature is reset to match the box's value of 0 set just above.
    GiveTemperature(TTypedTemperature{}, 0);
    w.chkWinds->setChecked(false);
}

void TWeatherGroup::GiveTemperature(const TTypedTemperature &temperature, int shown)
{
    // Remembered later passes this pair, together with the box's current value, to
    // TemperatureBehindBox.
    m_temperatureGiven = temperature;
    m_temperatureGivenValue = shown;
}

void TWeatherGroup::ShowStored(const TStoredEntry &stored)
{
    const TEventEntry &e = stored.entry;
    // An event without weather leaves the group as it stands; this method never clears anything
    // itself.
    if (!e.weather)
        return;
    w.chkWeather->setChecked(true);
    SelectIndex(w.cboConditions, GetWeatherIndex(w.cboConditions, e.conditionId));
    // Each measured kind turns its box on. The stored value is shown only when Valued(i) says the
    // entry holds one for that position.
    for (size_t i = 0; i < stored.measured.size(); ++i) {
        const bool valued = stored.Valued(i);
        switch (stored.measured[i]) {
        case TWeatherKind::Temperature:
            w.chkTemperature->setChecked(true);
            if (valued) {
                w.updTemp->setValue(e.temperatureValue);
                // The stored temperature, in its own scale, is kept with the value now shown, so
                // remembering this event keeps it.
                GiveTemperature(stored.temperature, e.temperatureValue);
            }
            break;
        case TWeatherKind::Humidity:
            w.chkHumidity->setChecked(true);
            if (valued)
                w.updHumidity->setValue(e.humidityValue);
            break;
        case TWeatherKind::Winds:
            w.chkWinds->setChecked(true);
            if (valued)
                SelectIndex(w.cboWinds, e.windBand);
            break;
        case TWeatherKind::Precipitation:
            // For precipitation only the unit is selected and the value shown; chkPrecipitation is
            // not touched here.
            SelectIndex(w.cboPrecip, stored.precipitationUnitIndex);
            if (valued)
                w.updPrecip->setValue(e.precipitationValue);
            break;
        }
    }
}

void TWeatherGroup::ClearTags()
{
    // The conditions list is not reset here; only these four controls return to unmodified.
    for (const QWidget *control : std::initializer_list<const QWidget *>{edtPrecip, edtTemp, edtHumidity, w.cboWinds})
        m_marks.SetTag(control, TAG_UNMODIFIED);
}

void TWeatherGroup::EnableWeatherControls()
{
    HandleLoggingFailure("EnableWeatherControls", [&] {
        const bool on = w.chkWeather->isChecked();
        // Every listed control follows the Weather box alone, so switching the group on also
        // enables a value box whose own box is unchecked.
        for (QWidget *control : std::initializer_list<QWidget *>{
                 w.grpWeather, w.lblConditions, w.cboConditions, w.chkPrecipitation, w.updPrecip, w.cboPrecip,
                 edtPrecip, w.chkTemperature, w.updTemp, edtTemp, w.chkHumidity, w.updHumidity, edtHumidity,
                 w.chkWinds, w.cboWinds})
            control->setEnabled(on);
        // Each call flips the modified flag of a checked temperature or humidity edit. Turning the
        // group on and then off again therefore flips the flag twice, back to where it started.
        if (w.chkTemperature->isChecked())
            m_marks.ToggleModified(edtTemp);
        if (w.chkHumidity->isChecked())
            m_marks.ToggleModified(edtHumidity);
    });
}

void TWeatherGroup::chkWeatherClick() { EnableWeatherControls(); }

void TWeatherGroup::chkTemperatureClick()
{
    HandleLoggingFailure("chkTemperatureClick", [&] {
        // The flag is toggled, not set, so it tracks an even or odd number of state changes of the
        // box.
        w.updTemp->setEnabled(w.chkTemperature->isChecked());
        m_marks.ToggleModified(edtTemp);
    });
}

void TWeatherGroup::chkHumidityClick()
{
    HandleLoggingFailure("chkHumidityClick", [&] {
        w.updHumidity->setEnabled(w.chkHumidity->isChecked());
        m_marks.ToggleModified(edtHumidity);
    });
}

void TWeatherGroup::chkPrecipitationClick()
{
    HandleLoggingFailure("chkPrecipitationClick", [&] { w.updPrecip->setEnabled(w.chkPrecipitation->isChecked()); });
}

void TWeatherGroup::chkWindsClick()
{
    HandleLoggingFailure("chkWindsClick", [&] {
        w.cboWinds->setEnabled(w.chkWinds->isChecked());
        // The winds tag is flipped by hand. MODIFIED becomes UNMODIFIED, while UNMODIFIED or any
        // other tag becomes MODIFIED.
        m_marks.SetTag(w.cboWinds, m_marks.Tag(w.cboWinds) == TAG_MODIFIED ? TAG_UNMODIFIED : TAG_MODIFIED);
    });
}

void TWeatherGroup::cboConditionsChange() { m_marks.MarkChanged(w.cboConditions, true, false); }
void TWeatherGroup::cboWindsChange() { m_marks.MarkChanged(w.cboWinds, false, false); }
void TWeatherGroup::edtTempChange() { m_marks.MarkChanged(edtTemp, true, false); }
void TWeatherGroup::edtHumidityChange() { m_marks.MarkChanged(edtHumidity, true, false); }
void TWeatherGroup::edtPrecipChange() { m_marks.MarkChanged(edtPrecip, true, false); }

// The precipitation's edit keeps its modified flag: only typing sets it.
void TWeatherGroup::updPrecipClick() { m_marks.MarkChanged(w.updPrecip, true, false); }
// Unlike the precipitation's arrows, the temperature and humidity arrows hand both the spin box
// and its edit to MarkStepped.
void TWeatherGroup::updTempClick() { m_marks.MarkStepped(w.updTemp, edtTemp); }
void TWeatherGroup::updHumidityClick() { m_marks.MarkStepped(w.updHumidity, edtHumidity); }

// FilterNumberText also keeps "," and "." (as "."); whether such a character is then accepted is
// left to the spin box's own validator.
void TWeatherGroup::edtPrecipKeyPress(QString &text) { FilterNumberText(text); }

void TWeatherGroup::ReadInto(TEventEntry &e) const
{
    e.weather = w.chkWeather->isChecked();
    // With no chosen item carrying a condition object, e.conditionId keeps whatever it held
    // before.
    if (const auto condition = SelectedObject<TWeatherInfoStructure>(w.cboConditions))
        e.conditionId = condition->id;
    e.precipitation = w.chkPrecipitation->isChecked();
    e.precipitationValue = w.updPrecip->value();
    // The unit is read as its display text, which is empty when no unit is chosen.
    e.precipitationUnit = w.cboPrecip->currentText();
    e.temperature = w.chkTemperature->isChecked();
    e.temperatureValue = w.updTemp->value();
    e.humidity = w.chkHumidity->isChecked();
    e.humidityValue = w.updHumidity->value();
    e.winds = w.chkWinds->isChecked();
    // The band is the list index, -1 when none is chosen.
    e.windBand = w.cboWinds->currentIndex();
}

TWeatherDefaults TWeatherGroup::Remembered() const
{
    TWeatherDefaults d;
    d.weather = w.chkWeather->isChecked();
    // Both the index and the id are kept, so GetWeatherConditions can fall back to the index when
    // no id is found.
    d.conditionIndex = w.cboConditions->currentIndex();
    if (const auto condition = ItemObject<TWeatherInfoStructure>(w.cboConditions, w.cboConditions->currentIndex()))
        d.conditionId = condition->id;
    d.precipitation = w.chkPrecipitation->isChecked();
    d.precipitationValue = w.updPrecip->value();
    d.precipitationUnitIndex = w.cboPrecip->currentIndex();
    d.temperature = w.chkTemperature->isChecked();
    d.temperatureValue = w.updTemp->value();
    // d.temperatureValue was set on the line before, so it holds a value when dereferenced here.
    d.temperatureTyped = TemperatureBehindBox(m_temperatureGiven, m_temperatureGivenValue, *d.temperatureValue);
    d.humidity = w.chkHumidity->isChecked();
    d.humidityValue = w.updHumidity->value();
    d.winds = w.chkWinds->isChecked();
    d.windBand = w.cboWinds->currentIndex();
    return d;
}
