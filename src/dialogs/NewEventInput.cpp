// The event editor's input rules: the edited marks of the controls, which
// entries are required before OK and Save/New are offered, and the handlers
// that keep each entry within its rules.

#include "NewEvent.h"
#include "NewEventParts.h"
#include "NumberEdit.h"
#include "ui_NewEvent.h"

#include "ListLoaders.h"
#include "TimeBoxTyping.h"
#include "UiHelpers.h"

#include <QSignalBlocker>
#include <QTabBar>
#include <QTimer>

using namespace neweditor;

// A control with no recorded tag counts as TAG_UNMODIFIED.
int TfrmNewEvent::Tag(const QWidget *control) const { return m_tags.value(control, TAG_UNMODIFIED); }

// The modified flag is kept apart from the tag, as membership in a set of controls.
bool TfrmNewEvent::Modified(const QWidget *control) const { return m_modified.contains(control); }

// The bold state lives in the Laps tab's data. A missing tab gives index -1, whose tabData is an
// invalid QVariant that reads as false.
bool TfrmNewEvent::LapsCaptionBold() const
{
    const int index = ui->pgcEventData->indexOf(ui->tabLaps);
    return ui->pgcEventData->tabBar()->tabData(index).toBool();
}

void TfrmNewEvent::SetModified(const QWidget *control, bool modified)
{
    if (modified)
        m_modified.insert(control);
    else
        m_modified.remove(control);
}

void TfrmNewEvent::ToggleModified(const QWidget *control) { SetModified(control, !Modified(control)); }

// Each handler chooses the flags. The required entries pass true, true, so the OK check reruns,
// while weather and vitals set only DataChanged.
void TfrmNewEvent::MarkChanged(const QWidget *control, bool setDataChanged, bool enableButtons)
{
    SetTag(control, TAG_MODIFIED);
    if (setDataChanged)
        DataChanged = true;
    if (enableButtons)
        EnableOkSaveButton();
}

// A step tags the spin box and also sets the modified flag on the spin box's own edit.
void TfrmNewEvent::MarkStepped(const TUpDownSpinBox *upDown)
{
    MarkChanged(upDown, true, false);
    SetModified(upDown->edit(), true);
}

void TfrmNewEvent::CheckMeasurement(const char *procedure, const QCheckBox *box,
                                    std::initializer_list<QWidget *> controls, const QWidget *edit)
{
    HandleLoggingFailure(procedure, [&] {
        for (QWidget *control : controls)
            control->setEnabled(box->isChecked());
        // The edit's flag is flipped, not set, on each click, so two clicks leave it as before.
        ToggleModified(edit);
    });
}

void TfrmNewEvent::SetMemoText(QPlainTextEdit *memo, const QString &text)
{
    // m_codeWrites counts writes made by code. The memo change handlers only set the modified flag
    // when it is zero, so text set here does not count as typed.
    ++m_codeWrites;
    memo->setPlainText(text);
    --m_codeWrites;
}

void neweditor::SelectIndex(QComboBox *combo, int index)
{
    const QSignalBlocker blocker(combo);
    // Any index outside 0 to count-1 becomes -1, so a lookup that found nothing leaves the combo
    // with no selection. The blocker keeps its signals from firing.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

void TfrmNewEvent::EnableOkSaveButton()
{
    HandleLoggingFailure("EnableOkSaveButton", [&] {
        // The check runs on the whole entry built from the controls, and each missing part bolds
        // its label. For example, a missing distance bolds lblDistance.
        const TEntryCheck check = Editor.CheckEntries(EntryFromControls());
        SetBold(ui->lblType, check.typeMissing);
        SetBold(ui->lblCourse, check.courseMissing);
        SetBold(ui->lblEventTime, check.timeMissing);
        SetBold(ui->lblDistance, check.distanceMissing);
        // While Loading, the labels still follow the check but both buttons keep their state.
        if (!Loading) {
            ui->btnSave->setEnabled(check.Complete());
            ui->btnApply->setEnabled(check.Complete());
        }
    });
}

void TfrmNewEvent::EnableWeatherControls()
{
    HandleLoggingFailure("EnableWeatherControls", [&] {
        const bool on = ui->chkWeather->isChecked();
        for (QWidget *w : std::initializer_list<QWidget *>{
                 ui->grpWeather, ui->lblConditions, ui->cboConditions, ui->chkPrecipitation, ui->updPrecip,
                 ui->cboPrecip, edtPrecip, ui->chkTemperature, ui->updTemp, edtTemp, ui->chkHumidity,
                 ui->updHumidity, edtHumidity, ui->chkWinds, ui->cboWinds})
            w->setEnabled(on);
        // The edits' modified flags are flipped when their measurement is checked, the same toggle
        // the check boxes' click handlers apply.
        if (ui->chkTemperature->isChecked())
            ToggleModified(edtTemp);
        if (ui->chkHumidity->isChecked())
            ToggleModified(edtHumidity);
    });
}

void TfrmNewEvent::edtDistanceKeyUp() { ZeroWhenEmpty(ui->edtDistance); }
void TfrmNewEvent::edtLapDistanceKeyUp() { ZeroWhenEmpty(ui->edtLapDistance); }

void TfrmNewEvent::mskEventTimeExit() { CorrectTimeBox(ui->mskEventTime); }
void TfrmNewEvent::mskLapTimeExit() { CorrectTimeBox(ui->mskLapTime); }
void TfrmNewEvent::mskHRTimeExit() { CorrectTimeBox(ui->mskHRTime); }

// The required entries pass true, true, so every change reruns EnableOkSaveButton.
void TfrmNewEvent::edtTitleChange() { MarkChanged(ui->edtTitle, true, true); }
void TfrmNewEvent::dtpDateChange() { MarkChanged(ui->dtpDate, true, true); }
void TfrmNewEvent::dtpStartTimeChange() { MarkChanged(ui->dtpStartTime, true, true); }
void TfrmNewEvent::mskEventTimeChange() { MarkChanged(ui->mskEventTime, true, true); }
void TfrmNewEvent::edtDistanceChange() { MarkChanged(ui->edtDistance, true, true); }
void TfrmNewEvent::cboDistanceChange() { MarkChanged(ui->cboDistance, true, true); }
void TfrmNewEvent::cboConditionsChange() { MarkChanged(ui->cboConditions, true, false); }
void TfrmNewEvent::edtTempChange() { MarkChanged(edtTemp, true, false); }
void TfrmNewEvent::edtHumidityChange() { MarkChanged(edtHumidity, true, false); }
void TfrmNewEvent::edtPrecipChange() { MarkChanged(edtPrecip, true, false); }
// The wind combo neither sets DataChanged nor rechecks the entries.
void TfrmNewEvent::cboWindsChange() { MarkChanged(ui->cboWinds, false, false); }
void TfrmNewEvent::edtHRRestChange() { MarkChanged(edtHRRest, true, false); }
void TfrmNewEvent::edtHRChronChange() { MarkChanged(edtHRChron, true, false); }
void TfrmNewEvent::edtHRZoneChange() { MarkChanged(edtHRZone, true, false); }
void TfrmNewEvent::cboHRZoneChange() { MarkChanged(ui->cboHRZone, true, false); }
void TfrmNewEvent::mskHRTimeChange() { MarkChanged(ui->mskHRTime, true, false); }
void TfrmNewEvent::edtHRMaxChange() { MarkChanged(edtHRMax, true, false); }
void TfrmNewEvent::edtWeightChange() { MarkChanged(ui->edtWeight, true, false); }
void TfrmNewEvent::edtSleepChange() { MarkChanged(ui->edtSleep, true, false); }
void TfrmNewEvent::edtBodyFatChange() { MarkChanged(ui->edtBodyFat, true, false); }

void TfrmNewEvent::memHRNotesChange()
{
    // Only a change not made through SetMemoText sets the modified flag; the tag and DataChanged
    // are set either way.
    if (m_codeWrites == 0)
        SetModified(ui->memHRNotes, true);
    MarkChanged(ui->memHRNotes, true, false);
}

void TfrmNewEvent::memNotesChange()
{
    // The notes get only the modified flag. Unlike the heart-rate notes, they set no tag and leave
    // DataChanged alone.
    if (m_codeWrites == 0)
        SetModified(ui->memNotes, true);
}

void TfrmNewEvent::cklGearClick() { MarkChanged(ui->cklGear, true, false); }

void TfrmNewEvent::cklGearClickCheck()
{
    if (m_codeWrites > 0)
        return;
    // The click that follows in the same mouse release must not toggle the
    // item a second time; anything later is a new click.
    GearCheckClicked = true;
    QTimer::singleShot(0, this, [this] { GearCheckClicked = false; });
    MarkChanged(ui->cklGear, true, false);
}

void TfrmNewEvent::cklGearMouseUp(QListWidgetItem *item)
{
    HandleLoggingFailure("cklGearMouseUp", [&] {
        // A row click outside the check box toggles the mark. m_codeWrites is raised so the
        // resulting itemChanged is ignored by cklGearClickCheck.
        if (!GearCheckClicked && item) {
            ++m_codeWrites;
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            --m_codeWrites;
        }
    });
    GearCheckClicked = false;
}

void TfrmNewEvent::chkWeatherClick() { EnableWeatherControls(); }

void TfrmNewEvent::chkTemperatureClick()
{
    CheckMeasurement("chkTemperatureClick", ui->chkTemperature, {ui->updTemp}, edtTemp);
}

void TfrmNewEvent::chkHumidityClick()
{
    CheckMeasurement("chkHumidityClick", ui->chkHumidity, {ui->updHumidity}, edtHumidity);
}

void TfrmNewEvent::chkPrecipitationClick()
{
    // This only enables the spin box; no tag or modified flag changes.
    HandleLoggingFailure("chkPrecipitationClick", [&] { ui->updPrecip->setEnabled(ui->chkPrecipitation->isChecked()); });
}

void TfrmNewEvent::chkWindsClick()
{
    HandleLoggingFailure("chkWindsClick", [&] {
        ui->cboWinds->setEnabled(ui->chkWinds->isChecked());
        // Each click flips the wind combo's tag between modified and unmodified.
        SetTag(ui->cboWinds, Tag(ui->cboWinds) == TAG_MODIFIED ? TAG_UNMODIFIED : TAG_MODIFIED);
    });
}

void TfrmNewEvent::chkHRRestClick()
{
    CheckMeasurement("chkHRRestClick", ui->chkHRRest, {ui->updHRRest}, edtHRRest);
}

void TfrmNewEvent::chkHRChronClick()
{
    CheckMeasurement("chkHRChronClick", ui->chkHRChron, {ui->updHRChron}, edtHRChron);
}

void TfrmNewEvent::chkHRZoneClick()
{
    // The zone box enables the zone value, the zone combo and the zone time together.
    CheckMeasurement("chkHRZoneClick", ui->chkHRZone, {ui->updHRZone, ui->cboHRZone, ui->mskHRTime}, edtHRZone);
}

void TfrmNewEvent::chkHRMaxClick()
{
    CheckMeasurement("chkHRMaxClick", ui->chkHRMax, {ui->updHRMax}, edtHRMax);
}

void TfrmNewEvent::chkWeightClick()
{
    // For weight, sleep and body fat, the edit that is enabled is also the one whose modified flag
    // flips.
    CheckMeasurement("chkWeightClick", ui->chkWeight, {ui->edtWeight}, ui->edtWeight);
}

void TfrmNewEvent::chkSleepClick()
{
    CheckMeasurement("chkSleepClick", ui->chkSleep, {ui->edtSleep}, ui->edtSleep);
}

void TfrmNewEvent::chkBodyFatClick()
{
    CheckMeasurement("chkBodyFatClick", ui->chkBodyFat, {ui->edtBodyFat}, ui->edtBodyFat);
}

// The precipitation's edit keeps its modified flag: only typing sets it.
void TfrmNewEvent::updPrecipClick() { MarkChanged(ui->updPrecip, true, false); }

void TfrmNewEvent::updTempClick() { MarkStepped(ui->updTemp); }

void TfrmNewEvent::updHumidityClick() { MarkStepped(ui->updHumidity); }

void TfrmNewEvent::updHRRestClick() { MarkStepped(ui->updHRRest); }

void TfrmNewEvent::updHRChronClick() { MarkStepped(ui->updHRChron); }

void TfrmNewEvent::updHRZoneClick() { MarkStepped(ui->updHRZone); }

void TfrmNewEvent::updHRMaxClick() { MarkStepped(ui->updHRMax); }

void TfrmNewEvent::cboEventTypeChange()
{
    // A -1 index, as after clearing or SelectIndex with -1, changes nothing and skips the OK
    // check.
    if (ui->cboEventType->currentIndex() < 0)
        return;
    HandleLoggingFailure("cboEventTypeChange", [&] {
        // Laps of a single-sport event carry the event's type. Without a
        // chosen class the event counts as single-sport.
        const bool classChosen = ui->cboEventClass->currentIndex() >= 0;
        // For example, with no class chosen the lap type follows the event type. With the
        // multisport class chosen, the laps keep their own types.
        if (!classChosen || EventClass != EVENT_CLASS_MULTISPORT) {
            const auto type = SelectedObject<TEventTypeStructure>(ui->cboEventType);
            // With no event type selected, -1 is looked up. Any out-of-range result clears the lap
            // type through SelectIndex.
            SelectIndex(ui->cboLapType, GetEventTypeIndex(ui->cboLapType, type ? type->et_id : -1));
            EnableLapButtons();
        }
        MarkChanged(ui->cboEventType, true, false);
    });
    // This call sits outside the guard, so the buttons are rechecked even when the guarded part
    // fails.
    EnableOkSaveButton();
}
