// The event editor's entries read from the controls, and storing them through
// the editor's rules: the form reports what the rules refuse or the store
// fails, and hands back what was stored.

#include "NewEvent.h"
#include "NewEventParts.h"
#include "WaitCursor.h"
#include "ui_NewEvent.h"

#include "AppState.h"
#include "DataModule.h"
#include "ErrorLog.h"
#include "ListLoaders.h"
#include "UiService.h"
#include "UiHelpers.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>

using namespace neweditor;

TEventEntry TfrmNewEvent::EntryFromControls() const
{
    TEventEntry e;
    e.eventClass = EventClass;
    e.title = ui->edtTitle->text();
    e.date = ui->dtpDate->date();
    e.startTime = ui->dtpStartTime->time();
    if (const auto type = SelectedObject<TEventTypeStructure>(ui->cboEventType)) {
        e.eventTypeId = type->et_id;
        e.eventTypeClass = type->et_class;
    }
    if (const auto course = SelectedObject<TCourseInfoStructure>(ui->cboCourse))
        e.courseId = course->crs_id;
    e.distance = ui->edtDistance->text();
    e.distanceUnit = ui->cboDistance->currentText();
    e.elapsedShown = ui->mskEventTime->displayText();
    e.elapsed = MaskValue(ui->mskEventTime);
    e.notes = ui->memNotes->toPlainText();

    e.weather = ui->chkWeather->isChecked();
    if (const auto condition = SelectedObject<TWeatherInfoStructure>(ui->cboConditions))
        e.conditionId = condition->id;
    e.precipitation = ui->chkPrecipitation->isChecked();
    e.precipitationValue = ui->updPrecip->value();
    e.precipitationUnit = ui->cboPrecip->currentText();
    e.temperature = ui->chkTemperature->isChecked();
    e.temperatureValue = ui->updTemp->value();
    e.humidity = ui->chkHumidity->isChecked();
    e.humidityValue = ui->updHumidity->value();
    e.winds = ui->chkWinds->isChecked();
    e.windBand = ui->cboWinds->currentIndex();

    e.hrRest = ui->chkHRRest->isChecked();
    e.hrRestValue = ui->updHRRest->value();
    e.hrChron = ui->chkHRChron->isChecked();
    e.hrChronValue = ui->updHRChron->value();
    e.hrMax = ui->chkHRMax->isChecked();
    e.hrMaxValue = ui->updHRMax->value();
    e.hrZone = ui->chkHRZone->isChecked();
    e.hrZoneValue = ui->updHRZone->value();
    e.hrZoneName = ui->cboHRZone->currentText();
    e.hrTime = MaskValue(ui->mskHRTime);
    e.weight = ui->chkWeight->isChecked();
    e.weightText = ui->edtWeight->text();
    e.sleep = ui->chkSleep->isChecked();
    e.sleepText = ui->edtSleep->text();
    e.bodyFat = ui->chkBodyFat->isChecked();
    e.bodyFatText = ui->edtBodyFat->text();
    e.hrNotes = ui->memHRNotes->toPlainText();

    for (int i = 0; i < ui->cklGear->count(); ++i) {
        const QListWidgetItem *item = ui->cklGear->item(i);
        const auto gear = ItemObject<TGearInfoStructure>(item);
        if (!gear)
            continue;
        e.listedGearIds.push_back(gear->gear_id);
        if (item->checkState() == Qt::Checked)
            e.checkedGear.push_back(*gear);
    }
    for (int i = 0; i < ui->lsvLapData->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = ui->lsvLapData->topLevelItem(i);
        e.laps.push_back({row->text(COL_LAP), row->text(COL_TIME), row->text(COL_DISTANCE), row->text(COL_TYPE),
                          row->text(COL_NOTES), row->data(COL_LAP, FULL_TIME_ROLE).toString()});
    }
    return e;
}

namespace {
// The user and units of the main window now, and the store.
TEditorContext Context()
{
    const TMainState &state = frmMainState();
    TEditorContext c;
    c.user = state.CurrentUser;
    c.userWeight = state.CurrentUserWeight;
    c.measurementScale = state.DefaultMeasurementScale;
    c.temperatureScale = state.DefaultTemperatureScale;
    c.store = dbModule();
    return c;
}
} // namespace

bool TfrmNewEvent::Store(TSaveRoutine routine)
{
    if (routine == TSaveRoutine::None)
        return false;
    const TEventEntry entry = EntryFromControls();
    const QString refused = TEventEditor::RefusedEntries(routine, entry);
    if (!refused.isEmpty()) {
        ShowMessage(TUiService::Warning, refused, TUiService::OkButton, this);
        return false;
    }
    const TWaitCursor wait;
    const TEditorContext context = Context();
    try {
        Editor.Save(routine, m_loaded, entry, context);
    } catch (const std::exception &e) {
        ReportException(UNIT, TEventEditor::ProcedureOf(routine), e);
        return false;
    }
    Guarded("UpdateEventInfo", [&] { Editor.AddResult(entry, context); });
    return true;
}
