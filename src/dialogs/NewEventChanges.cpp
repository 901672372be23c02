// The event editor's change set for a stored event: what the controls hold
// at OK compared with what the set-up loaded into them, so that a change made
// and undone, or a value written by code, is no change, and unchecking a
// stored value is one. The store applies the set in one transaction.

#include "NewEvent.h"
#include "NewEventParts.h"
#include "WaitCursor.h"
#include "ui_NewEvent.h"

#include "AppState.h"
#include "Conversions.h"
#include "DataModule.h"
#include "ListLoaders.h"
#include "Lookups.h"
#include "Numbers.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include <cmath>
#include <stdexcept>

using namespace neweditor;

namespace {

// A value or NULL as a change of a nullable column.
template <typename T> TNullableChange<T> ValueOrNull(bool given, const T &value)
{
    // When given is false the result holds an empty optional, which these change sets use for
    // NULL; for example, an unchecked resting heart rate yields an empty value whatever its spin
    // box shows.
    return given ? std::optional<T>(value) : std::optional<T>();
}

// An id of zero or below means nothing is selected and becomes NULL; for example, a
// SelectedCourseId() of -1 stores no course.
std::optional<int> IdOrNull(int id) { return id > 0 ? std::optional<int>(id) : std::nullopt; }

std::optional<QString> TextOrNull(const QString &text)
{
    // Empty text becomes NULL. Callers trim first, so a title of spaces alone is also stored as
    // NULL.
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// The lookup code is resolved to its table id on every call; nothing is cached here.
int LookupId(const char *code) { return GetSystemLookupTableID(QString::fromLatin1(code)); }

double TypedNumber(const QLineEdit *edit, const char *what)
{
    double value = 0;
    // Text that does not parse is refused, and so are infinities and NaN. The message quotes the
    // caller's wording and the untrimmed text. The exception reaches StoreEventChanges, which
    // reports it and stores nothing.
    if (!TryParseNumber(edit->text().trimmed(), value) || !std::isfinite(value))
        throw std::runtime_error(QStringLiteral("The %1 \"%2\" is not a valid number.")
                                     .arg(QString::fromLatin1(what), edit->text())
                                     .toStdString());
    return value;
}

} // namespace

// ================================================================ loaded state

QString TfrmNewEvent::ControlState(const QWidget *control) const
{
    // Each control is reduced to one string, so a loaded state and a current state compare with
    // plain equality. A check box compares as 1 or 0.
    if (const auto *box = qobject_cast<const QCheckBox *>(control))
        return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (const auto *spin = qobject_cast<const QSpinBox *>(control))
        return QString::number(spin->value());
    // Both the index and the text count, as in "2|Miles". Choosing another item with the same text
    // is therefore a change, and so is a reloaded list whose index now shows a different text.
    if (const auto *combo = qobject_cast<const QComboBox *>(control))
        return QString::number(combo->currentIndex()) + QLatin1Char('|') + combo->currentText();
    if (const auto *dateTime = qobject_cast<const QDateTimeEdit *>(control))
        return dateTime->dateTime().toString(Qt::ISODate);
    // A line edit with an input mask compares by MaskValue; one without a mask compares by its raw
    // text.
    if (const auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->inputMask().isEmpty() ? edit->text() : MaskValue(edit);
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(control))
        return memo->toPlainText();
    // The gear list compares as the ids of its checked gear in list order, joined by commas, as in
    // "3,7".
    if (control == ui->cklGear) {
        QStringList ids;
        for (int id : CheckedGearIds())
            ids << QString::number(id);
        return ids.join(QLatin1Char(','));
    }
    // Each lap row compares as its cells plus the full time held under FULL_TIME_ROLE, joined by
    // tabs, with rows joined by newlines. Editing, adding, removing or reordering a lap therefore
    // changes the state.
    if (control == ui->lsvLapData) {
        QStringList rows;
        for (int i = 0; i < ui->lsvLapData->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = ui->lsvLapData->topLevelItem(i);
            QStringList cells;
            for (int c = 0; c < row->columnCount(); ++c)
                cells << row->text(c);
            cells << row->data(COL_LAP, FULL_TIME_ROLE).toString();
            rows << cells.join(QLatin1Char('\t'));
        }
        return rows.join(QLatin1Char('\n'));
    }
    // Any other widget compares as an empty string, so it never counts as changed.
    return QString();
}

QList<const QWidget *> TfrmNewEvent::ComparedControls() const
{
    // Only these controls are recorded by RememberLoadedState. Asking ChangedSinceLoad about any
    // other control compares the map's default empty string with that control's current state.
    return {ui->dtpDate, ui->edtTitle, ui->dtpStartTime, ui->cboEventType, ui->cboCourse, ui->edtDistance,
            ui->cboDistance, ui->mskEventTime, ui->memNotes, ui->chkWeather, ui->cboConditions,
            ui->chkPrecipitation, ui->updPrecip, ui->cboPrecip, ui->chkTemperature, ui->updTemp, ui->chkHumidity,
            ui->updHumidity, ui->chkWinds, ui->cboWinds, ui->chkHRRest, ui->updHRRest, ui->chkHRChron,
            ui->updHRChron, ui->chkHRZone, ui->updHRZone, ui->cboHRZone, ui->mskHRTime, ui->chkHRMax,
            ui->updHRMax, ui->chkWeight, ui->edtWeight, ui->chkSleep, ui->edtSleep, ui->chkBodyFat,
            ui->edtBodyFat, ui->memHRNotes, ui->cklGear, ui->lsvLapData};
}

void TfrmNewEvent::RememberLoadedState()
{
    // This snapshot is what every later comparison treats as unchanged, so a value written into a
    // control after this call counts as a user change at OK.
    m_loadedState.clear();
    for (const QWidget *control : ComparedControls())
        m_loadedState.insert(control, ControlState(control));
}

bool TfrmNewEvent::ChangedSinceLoad(std::initializer_list<const QWidget *> controls) const
{
    // The result is true as soon as one listed control differs; an empty list gives false.
    for (const QWidget *control : controls)
        if (m_loadedState.value(control) != ControlState(control))
            return true;
    return false;
}

std::vector<int> TfrmNewEvent::CheckedGearIds() const
{
    std::vector<int> ids;
    // Only checked items whose data holds a gear record contribute, and they appear in list order.
    for (int i = 0; i < ui->cklGear->count(); ++i)
        if (ui->cklGear->item(i)->checkState() == Qt::Checked)
            if (const auto gear = ItemObject<TGearInfoStructure>(ui->cklGear->item(i)))
                ids.push_back(gear->gear_id);
    return ids;
}

// ================================================================ the change set

bool TfrmNewEvent::AddEventRowChanges(TEventChanges &c) const
{
    // The flag records whether a value the calories depend on has changed: the type, the distance,
    // its unit or the elapsed time.
    bool recalculate = false;
    if (ChangedSinceLoad({ui->dtpDate}))
        c.date = ui->dtpDate->date();
    if (ChangedSinceLoad({ui->edtTitle}))
        c.title = TextOrNull(ui->edtTitle->text().trimmed());
    if (ChangedSinceLoad({ui->dtpStartTime}))
        c.startTime = ui->dtpStartTime->time();
    if (ChangedSinceLoad({ui->cboEventType})) {
        const int typeId = SelectedEventTypeId();
        // A changed type with no selection aborts the whole save through the exception, so nothing
        // is stored.
        if (typeId < 0)
            throw std::runtime_error("No event type is selected.");
        c.eventTypeId = typeId;
        recalculate = true;
    }
    // A course list that lost its selection (an event of class Other after a
    // new course was added) stores no course, as a new event of that class.
    if (ChangedSinceLoad({ui->cboCourse}))
        c.courseId = IdOrNull(SelectedCourseId());
    if (ChangedSinceLoad({ui->edtDistance})) {
        c.distance = ui->edtDistance->text();
        recalculate = true;
    }
    if (ChangedSinceLoad({ui->cboDistance})) {
        // The unit is stored as the id that its shown text maps to.
        c.scaleId = GetDistanceTableID(ui->cboDistance->currentText());
        recalculate = true;
    }
    if (ChangedSinceLoad({ui->mskEventTime})) {
        // CorrectTimeValue yields empty text for a time it cannot accept. That aborts the save,
        // and the message shows the masked text.
        const QString elapsed = CorrectTimeValue(MaskValue(ui->mskEventTime));
        if (elapsed.isEmpty())
            throw std::runtime_error(
                QStringLiteral("The time \"%1\" is not valid.").arg(MaskText(ui->mskEventTime)).toStdString());
        c.elapsed = elapsed;
        recalculate = true;
    }
    return recalculate;
}

void TfrmNewEvent::AddWeatherChanges(TEventChanges &c, bool rewriteAll) const
{
    const bool weather = ui->chkWeather->isChecked();
    const bool weatherToggled = ChangedSinceLoad({ui->chkWeather});
    // With the weather unchecked, no quantity is examined. Weather that was unchecked at load and
    // is still unchecked produces no change at all.
    if (!weather) {
        // Unchecking the weather takes the event's condition and measurements.
        if (weatherToggled || rewriteAll) {
            // Removing all weather and setting the condition to NULL together clear the event's
            // weather.
            c.removeAllWeather = true;
            c.conditionId = std::optional<int>();
        }
        return;
    }
    // When rewriteAll is set (logging), every stored weather row is removed first, and the
    // condition and each quantity are then written whether or not they changed.
    if (rewriteAll)
        c.removeAllWeather = true;
    if (rewriteAll || weatherToggled || ChangedSinceLoad({ui->cboConditions})) {
        const auto condition = SelectedObject<TWeatherInfoStructure>(ui->cboConditions);
        c.conditionId = condition ? std::optional<int>(condition->id) : std::nullopt;
    }
    // Each quantity is rewritten whole: its rows of every scale go first, so
    // a change of unit never leaves a second, mislabelled row.
    auto quantity = [&](const QCheckBox *box, std::initializer_list<const QWidget *> controls,
                        std::vector<int> scales, std::optional<double> value, int scaleId) {
        // A quantity is left out unless rewriteAll is set, the weather box was toggled, or one of
        // its own controls changed. A change with an unchecked box or no value only removes rows.
        // For example, unchecking precipitation removes its cm, in and ft rows and adds none.
        if (!rewriteAll && !weatherToggled && !ChangedSinceLoad(controls))
            return;
        TMeasurementChange m;
        m.removeScaleIds = std::move(scales);
        if (box->isChecked() && value)
            m.value = value;
        m.scaleId = scaleId;
        c.weather.push_back(std::move(m));
    };
    quantity(ui->chkPrecipitation, {ui->chkPrecipitation, ui->updPrecip, ui->cboPrecip},
             {LookupId("SCALE_PRECIP_CM"), LookupId("SCALE_PRECIP_IN"), LookupId("SCALE_PRECIP_FT")},
             double(ui->updPrecip->value()), GetPrecipitationTableID(ui->cboPrecip->currentText()));
    quantity(ui->chkTemperature, {ui->chkTemperature, ui->updTemp},
             {LookupId("SCALE_TEMP_CEL"), LookupId("SCALE_TEMP_FAHR")}, double(ui->updTemp->value()),
             TemperatureScaleId());
    quantity(ui->chkHumidity, {ui->chkHumidity, ui->updHumidity}, {LookupId("SCALE_HUMIDITY")},
             double(ui->updHumidity->value()), LookupId("SCALE_HUMIDITY"));
    // No wind measurement without a chosen band, as for new events.
    const int band = ui->cboWinds->currentIndex();
    quantity(ui->chkWinds, {ui->chkWinds, ui->cboWinds}, {LookupId("SCALE_WINDS")},
             band >= 0 ? std::optional<double>(band) : std::nullopt, LookupId("SCALE_WINDS"));
}

void TfrmNewEvent::AddVitalsChanges(TEventChanges &c, bool rewriteAll) const
{
    TVitalsChanges &v = c.vitals;
    // Under rewriteAll, every vital counts as changed and is written.
    auto changed = [&](std::initializer_list<const QWidget *> controls) {
        return rewriteAll || ChangedSinceLoad(controls);
    };
    auto rate = [&](TNullableChange<int> &column, const QCheckBox *box, const QSpinBox *upDown) {
        if (changed({box, upDown}))
            column = ValueOrNull(box->isChecked(), upDown->value());
    };
    auto number = [&](TNullableChange<double> &column, const QCheckBox *box, const QLineEdit *edit,
                      const char *what) {
        if (changed({box, edit}))
            column = box->isChecked() ? std::optional<double>(TypedNumber(edit, what)) : std::nullopt;
    };
    rate(v.hrResting, ui->chkHRRest, ui->updHRRest);
    rate(v.hrChron, ui->chkHRChron, ui->updHRChron);
    rate(v.hrMax, ui->chkHRMax, ui->updHRMax);
    // The in-zone value, its scale and its time change together, so unchecking the zone box sets
    // all three to NULL.
    if (changed({ui->chkHRZone, ui->updHRZone, ui->cboHRZone, ui->mskHRTime})) {
        const bool zone = ui->chkHRZone->isChecked();
        v.hrInZone = ValueOrNull(zone, ui->updHRZone->value());
        v.hrScaleId = zone ? IdOrNull(GetHRTableID(ui->cboHRZone->currentText())) : std::nullopt;
        v.hrTime = ValueOrNull(zone, MaskValue(ui->mskHRTime).trimmed());
    }
    if (changed({ui->chkWeight, ui->edtWeight})) {
        const bool weight = ui->chkWeight->isChecked();
        v.weight = weight ? std::optional<double>(TypedNumber(ui->edtWeight, "weight")) : std::nullopt;
        // The weight's scale is the default measurement scale in force at save time, not the one
        // loaded with the event.
        v.weightScaleId = ValueOrNull(weight, frmMainState().DefaultMeasurementScale);
    }
    number(v.sleep, ui->chkSleep, ui->edtSleep, "hours of sleep");
    number(v.bodyFat, ui->chkBodyFat, ui->edtBodyFat, "body fat");
    if (changed({ui->memHRNotes}))
        v.hrNotes = TextOrNull(ui->memHRNotes->toPlainText().trimmed());
}

std::vector<TEventLapStructure> TfrmNewEvent::LapsFromList() const
{
    std::vector<TEventLapStructure> laps;
    for (int i = 0; i < ui->lsvLapData->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = ui->lsvLapData->topLevelItem(i);
        bool isNumber = false;
        // The lap number only has to parse as an integer here; the value itself is discarded, and
        // LapFromRow builds the lap.
        row->text(COL_LAP).trimmed().toInt(&isNumber);
        if (!isNumber)
            throw std::runtime_error(
                QStringLiteral("The lap number \"%1\" is not a valid integer.").arg(row->text(COL_LAP)).toStdString());
        TEventLapStructure lap = LapFromRow(row, SelectedEventTypeId());
        // Each lap is tied to EventID, its calories are recomputed from the row, and its notes are
        // trimmed.
        lap.el_evt_id = EventID;
        lap.el_calories = LapCalories(row);
        lap.el_notes = lap.el_notes.trimmed();
        laps.push_back(std::move(lap));
    }
    return laps;
}

TEventChanges TfrmNewEvent::BuildEventChanges() const
{
    TEventChanges c;
    bool recalculate = AddEventRowChanges(c);
    // A planned modify builds only the event row's changes.
    if (Mode == FORM_MODE_MODIFY_PLANNED_EVENT)
        return c;   // a planned event keeps its calories, notes, weather, vitals, gear and laps

    const bool logging = Mode == FORM_MODE_LOG_PLANNED_EVENT;
    if (logging)
        c.status = EVENT_LOGGED;
    const bool lapsChanged = ChangedSinceLoad({ui->lsvLapData});
    // Logging computes the calories from what is logged (planned events are
    // stored with none); laps change a multisport event's calories.
    if (logging || (lapsChanged && IsMultisport()))
        recalculate = true;
    // The calories are stored only when a value they depend on changed, when the event is logged,
    // or when the laps of a multisport event changed.
    if (recalculate)
        c.calories = ChangedEventCalories();
    if (ChangedSinceLoad({ui->memNotes})) {
        const QString notes = ui->memNotes->toPlainText();
        // Notes of whitespace alone become NULL; any other notes are kept untrimmed.
        c.notes = notes.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(notes);
    }
    if (ChangedSinceLoad({ui->cklGear})) {
        // Links to gear that the list does not show (retired or deleted gear)
        // stay; the list's own items follow their check marks.
        std::vector<int> ids = CheckedGearIds();
        // Stored links to gear the list does not show are added back. For example, with stored
        // gear 3 and 9 and a list showing 3 (unchecked) and 5 (checked), the ids become 5 and 9.
        for (const TGearInfoStructure &gear : m_stored.gear) {
            bool shown = false;
            for (int i = 0; i < ui->cklGear->count() && !shown; ++i)
                if (const auto item = ItemObject<TGearInfoStructure>(ui->cklGear->item(i)))
                    shown = item->gear_id == gear.gear_id;
            if (!shown)
                ids.push_back(gear.gear_id);
        }
        c.gearIds = std::move(ids);
    }
    // Logging a planned event stores the weather and vitals it shows, in
    // place of whatever an importer stored with the planned event.
    AddWeatherChanges(c, logging);
    AddVitalsChanges(c, logging);
    if (lapsChanged)
        c.laps = LapsFromList();
    return c;
}

// ================================================================ calories

float TfrmNewEvent::LapCalories(const QTreeWidgetItem *row) const
{
    const QString distanceText = row->text(COL_DISTANCE);
    const QString distance = GetDistance(distanceText);
    const int scaleId = GetScaleIDFromLapDistance(distanceText);
    const QString fullTime = row->data(COL_LAP, FULL_TIME_ROLE).toString();
    const int kind = GetEventTypeClass(GetEventTypeID(row->text(COL_TYPE)));
    // A lap of class Other counts as a run when its type is named gblTransitionName; any other lap
    // of that class counts 0.
    if (kind == EVENT_CLASS_OTHER)
        return row->text(COL_TYPE) == gblTransitionName
            ? GetCalorieCount(distance, scaleId, fullTime, EVENT_CLASS_RUN, frmMainState().CurrentUserWeight)
            : 0;
    return GetCalorieCount(distance, scaleId, fullTime, kind, frmMainState().CurrentUserWeight);
}

float TfrmNewEvent::ChangedEventCalories() const
{
    float total = 0;
    // Lap calories are summed with truncation after each addition. For example, laps of 10.6 and
    // 5.7 give trunc(0+10.6)=10, then trunc(10+5.7)=15.
    if (EventClass == EVENT_CLASS_MULTISPORT || EventClass == EVENT_CLASS_OTHER) {
        for (int i = 0; i < ui->lsvLapData->topLevelItemCount(); ++i)
            total = std::trunc(total + LapCalories(ui->lsvLapData->topLevelItem(i)));
    } else {
        // Any other class takes the calories from the event's own distance, unit, elapsed time and
        // type class, using the current user weight.
        total = GetCalorieCount(ui->edtDistance->text(), GetDistanceTableID(ui->cboDistance->currentText()),
                                MaskValue(ui->mskEventTime), SelectedEventTypeClass(),
                                frmMainState().CurrentUserWeight);
    }
    return total;
}

// ================================================================ storing

bool TfrmNewEvent::StoreEventChanges(const char *procedure)
{
    // The wait cursor lasts for the whole build and store, including the error report.
    const TWaitCursor wait;
    try {
        // Outside a planned modify, a false result from VitalNumbersValid returns false before
        // anything is built or stored.
        if (Mode != FORM_MODE_MODIFY_PLANNED_EVENT && !VitalNumbersValid())
            return false;
        const TEventChanges changes = BuildEventChanges();
        TdbModule &db = RequiredDbModule();
        // Any exception from building the set or from the store ends in the catch below, where it
        // is reported under the procedure's name and false is returned.
        db.UpdateEvent(EventID, changes);
        // The result record carries the calories the event now has stored.
        Calories = db.GetEventCalories(EventID);
        DataChanged = true;
        return true;
    } catch (const std::exception &e) {
        ReportException(UNIT, procedure, e);
        return false;
    }
}

// Both save routines share one path: the mode decides what is built, and the procedure name only
// labels the report.
bool TfrmNewEvent::SaveEventChanges() { return StoreEventChanges("SaveEventChanges"); }

bool TfrmNewEvent::SavePlannedEventChanges() { return StoreEventChanges("SavePlannedEventChanges"); }
