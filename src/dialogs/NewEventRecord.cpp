// The event editor's entries read from the controls, and storing them through
// the editor's rules: the form reports what the rules refuse or the store
// fails, and hands back what was stored.

#include "NewEvent.h"
#include "NewEventParts.h"
#include "WaitCursor.h"
#include "ui_NewEvent.h"

#include "AppState.h"
#include "Conversions.h"
#include "DataModule.h"
#include "ErrorLog.h"
#include "ListLoaders.h"
#include "TimeBoxTyping.h"
#include "UiService.h"
#include "UiHelpers.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>

using namespace neweditor;

namespace {
void ReadWeather(const Ui::TfrmNewEvent *f, TEventEntry &e)
{
    e.weather = f->chkWeather->isChecked();
    // The condition id is only written when a condition is chosen; otherwise it keeps its default
    // in TEventEntry.
    if (const auto condition = SelectedObject<TWeatherInfoStructure>(f->cboConditions))
        e.conditionId = condition->id;
    e.precipitation = f->chkPrecipitation->isChecked();
    // Each value is read whether or not its box is checked; the checked flags travel alongside.
    e.precipitationValue = f->updPrecip->value();
    e.precipitationUnit = f->cboPrecip->currentText();
    e.temperature = f->chkTemperature->isChecked();
    e.temperatureValue = f->updTemp->value();
    e.humidity = f->chkHumidity->isChecked();
    e.humidityValue = f->updHumidity->value();
    e.winds = f->chkWinds->isChecked();
    // The winds entry is the list position, -1 when nothing is chosen.
    e.windBand = f->cboWinds->currentIndex();
}

void ReadVitals(const Ui::TfrmNewEvent *f, TEventEntry &e)
{
    e.hrRest = f->chkHRRest->isChecked();
    e.hrRestValue = f->updHRRest->value();
    e.hrChron = f->chkHRChron->isChecked();
    e.hrChronValue = f->updHRChron->value();
    e.hrMax = f->chkHRMax->isChecked();
    e.hrMaxValue = f->updHRMax->value();
    e.hrZone = f->chkHRZone->isChecked();
    e.hrZoneValue = f->updHRZone->value();
    e.hrZoneName = f->cboHRZone->currentText();
    // Both the parsed time and the text as shown are kept.
    e.hrTime = TimeBoxValue(f->mskHRTime);
    e.hrTimeShown = f->mskHRTime->text();
    e.weight = f->chkWeight->isChecked();
    e.weightText = f->edtWeight->text();
    e.sleep = f->chkSleep->isChecked();
    e.sleepText = f->edtSleep->text();
    e.bodyFat = f->chkBodyFat->isChecked();
    e.bodyFatText = f->edtBodyFat->text();
    e.hrNotes = f->memHRNotes->toPlainText();
}

void ReadGearAndLaps(const Ui::TfrmNewEvent *f, TEventEntry &e)
{
    for (int i = 0; i < f->cklGear->count(); ++i) {
        const QListWidgetItem *item = f->cklGear->item(i);
        const auto gear = ItemObject<TGearInfoStructure>(item);
        // A row without a gear object is skipped entirely, neither listed nor checked.
        if (!gear)
            continue;
        // Every listed gear id is recorded; the checked ones are also copied whole into
        // checkedGear.
        e.listedGearIds.push_back(gear->gear_id);
        if (item->checkState() == Qt::Checked)
            e.checkedGear.push_back(*gear);
    }
    // Laps are taken from top-level rows only, in the list's order.
    for (int i = 0; i < f->lsvLapData->topLevelItemCount(); ++i)
        e.laps.push_back(LapEntryOfRow(f->lsvLapData->topLevelItem(i)));
}
} // namespace

TEventEntry TfrmNewEvent::EntryFromControls() const
{
    TEventEntry e;
    e.eventClass = EventClass;
    e.title = ui->edtTitle->text();
    e.date = ui->dtpDate->date();
    e.startTime = ui->dtpStartTime->time();
    // The type id and class are only written when a type is chosen.
    if (const auto type = SelectedObject<TEventTypeStructure>(ui->cboEventType)) {
        e.eventTypeId = type->et_id;
        e.eventTypeClass = type->et_class;
    }
    if (const auto course = SelectedObject<TCourseInfoStructure>(ui->cboCourse))
        e.courseId = course->crs_id;
    e.distance = ui->edtDistance->text();
    e.distanceUnit = ui->cboDistance->currentText();
    e.elapsedShown = ui->mskEventTime->text();
    e.elapsed = TimeBoxValue(ui->mskEventTime);
    e.notes = ui->memNotes->toPlainText();
    ReadWeather(ui.get(), e);
    ReadVitals(ui.get(), e);
    ReadGearAndLaps(ui.get(), e);
    return e;
}

namespace {
// The user and units of the main window now, and the store.
TEditorContext Context()
{
    // The values are copied when the call is made, so a save uses the main window's state at that
    // moment.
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
    // With no routine, nothing is read, warned or stored.
    if (routine == TSaveRoutine::None)
        return false;
    const TEventEntry entry = EntryFromControls();
    // A non-empty text lists what the rules refuse; the user sees it and nothing is stored.
    const QString refused = TEventEditor::RefusedEntries(routine, entry);
    if (!refused.isEmpty()) {
        ShowMessage(TUiService::Warning, refused, TUiService::OkButton, this);
        return false;
    }
    // The wait cursor lasts until the function returns, covering both the save and the result.
    const TWaitCursor wait;
    TEditorContext context = Context();
    // A weight that cannot be read (a user row written by another program
    // without one) counts no calories: the event is still stored, and the
    // save says so once.
    const bool weightUnread = !IsValidNumber(context.userWeight);
    // The original text is kept for the message, because the context's weight may be replaced
    // below.
    const QString unreadWeight = context.userWeight;
    if (weightUnread)
        context.userWeight = QStringLiteral("0");
    try {
        // If the save throws, it is reported under its routine's procedure and false is returned,
        // so AddResult never runs.
        Editor.Save(routine, m_loaded, entry, context);
    } catch (const std::exception &e) {
        ReportException(UNIT, TEventEditor::ProcedureOf(routine), e);
        return false;
    }
    // A failure in AddResult is logged but does not undo the save: Store still returns true.
    HandleLoggingFailure("UpdateEventInfo", [&] { Editor.AddResult(entry, context); });
    // Only a save that counted calories names the weight.
    if (weightUnread && Editor.CaloriesCounted)
        ReportException(QString::fromLatin1(UNIT), QString::fromLatin1(TEventEditor::ProcedureOf(routine)),
                        QStringLiteral("The user's weight \"%1\" is not a number: the event was stored with 0 "
                                       "calories.")
                            .arg(unreadWeight));
    // True means the save itself threw nothing.
    return true;
}
