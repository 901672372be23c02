/*
 * Runs the export dialog. It restores its choices from settings and lets the user narrow the
 * events by logged or planned kind, date condition, event class and event type. The passing events
 * are written to the chosen file in the program's own format. The class combo drives the type
 * combo: picking a class sets ExportClass and reloads the types, and the chosen type's name is
 * kept so it can be selected again. SavePreferences runs on OK and Cancel alike, but the file name
 * is remembered only after a successful export.
 */
#include "ExportActivity.h"
#include "ExchangeControls.h"
#include "ui_Export.h"

#include "AppState.h"
#include "DataModule.h"
#include "ErrorLog.h"
#include "GridRecords.h"
#include "ListLoaders.h"
#include "Lookups.h"
#include "OwnFormat.h"
#include "ProgramFiles.h"
#include "Settings.h"
#include "UiHelpers.h"
#include "UiService.h"
#include "WaitCursor.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSignalBlocker>

namespace {
constexpr const char *UNIT_NAME = "ExportActivity";
const QString kAllClasses = QStringLiteral("All Event Classes");
const QString kAllTypes = QStringLiteral("All Types");
const QString kExportFilters = QStringLiteral("Halvora Event Files (*.xml *.XML);;All Files (*)");

template <typename Work> void Reported(const char *procedure, Work &&work)
{
    RunReported(UNIT_NAME, procedure, std::forward<Work>(work));
}

// Sorts the types before inserting "All Types", which keeps that entry at index 0, and then leaves
// nothing selected. The blocker keeps these steps from firing the combo's signals.
void SortTypes(QComboBox *combo)
{
    const QSignalBlocker block(combo);
    combo->model()->sort(0);
    combo->insertItem(0, kAllTypes);
    combo->setCurrentIndex(-1);
}
} // namespace

TfrmExport::TfrmExport(QWidget *owner) : QDialog(owner), ui(std::make_unique<Ui::frmExport>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // PickFileInto calls this. The dialog writes back into chosenFilter the filter the user left
    // selected.
    PickFile = [this](const QString &startFolder, const QString &filters, QString &chosenFilter) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Select Export File"), startFolder, filters,
                                            &chosenFilter);
    };
    connect(ui->edtExportFile, &QLineEdit::textChanged, this, &TfrmExport::edtExportFileChange);
    connect(ui->btnBrowse, &QToolButton::clicked, this, [this] { btnBrowseClick(); });
    // clicked, unlike toggled, fires only for the user. The SetStoredChoice call in
    // LoadPreferences gets its enabling from the radAllClick at the end of FormCreate.
    for (QRadioButton *b : {ui->radAll, ui->radBefore, ui->radAfter, ui->radSpecifiedDate, ui->radBetween})
        connect(b, &QRadioButton::clicked, this, [this] { radAllClick(); EnableOKButton(); });
    connect(ui->dtpStartDate, &QDateEdit::userDateChanged, this, [this] { EnableOKButton(); });
    connect(ui->dtpEndDate, &QDateEdit::userDateChanged, this, [this] { EnableOKButton(); });
    // activated fires only for user choices, so the index changes made in code below do not reload
    // the types.
    connect(ui->cboEventClass, qOverload<int>(&QComboBox::activated), this, [this] { cboEventClassChange(); });
    connect(ui->cboEventType, qOverload<int>(&QComboBox::activated), this, [this] { cboEventTypeChange(); });
    connect(ui->btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(ui->btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    InstallHelpKey(this);
    FormCreate();
}

TfrmExport::~TfrmExport() = default;

void TfrmExport::FormCreate()
{
    // Preferences load first, so ExportClass and ExportEventTypeName are known before the combos
    // are filled.
    Reported("FormCreate", [&] {
        const QDate today = QDate::currentDate();
        ui->dtpStartDate->setDate(today);
        ui->dtpEndDate->setDate(today);
        ExportEventTypeName.clear();
        LoadPreferences();
        gblLoadEventClasses(ui->cboEventClass);
        {
            const QSignalBlocker block(ui->cboEventClass);
            ui->cboEventClass->insertItem(0, kAllClasses);
            // -1 (no stored class, or "all classes" saved) selects the "All Event Classes" entry
            // at index 0.
            if (ExportClass == -1)
                ui->cboEventClass->setCurrentIndex(0);
            else
                gblSetEventClass(ExportClass, ui->cboEventClass);
        }
        // SetEventClass narrows the types to ExportClass, and SetEventTypes then selects the saved
        // type name again.
        SetEventClass();
        SetEventTypes();
        // The type combo applies only once a real class, at an index above 0, is chosen.
        const bool byClass = ui->cboEventClass->currentIndex() > 0;
        ui->cboEventType->setEnabled(byClass);
        ui->lblType->setEnabled(byClass);
    });
    // These run outside Reported, so the dates are enabled and OK is checked even if loading
    // threw.
    radAllClick();
    EnableOKButton();
}

void TfrmExport::LoadPreferences()
{
    Reported("LoadPreferences", [&] {
        auto s = OpenSettingsKey();
        int kind = 0;
        // A missing value leaves the buttons as the form set them. Any number other than 0 or 1
        // means planned.
        if (ReadInt(*s, QStringLiteral("ExportEventTypes"), kind)) {
            if (kind == 0)
                ui->radAllEventTypes->setChecked(true);
            else if (kind == 1)
                ui->radLogged->setChecked(true);
            else
                ui->radPlanned->setChecked(true);
        }
        ui->edtExportFile->setText(s->value(QStringLiteral("LastFileExported")).toString());
        // 0 makes FilterAt pick the first filter.
        if (!ReadInt(*s, QStringLiteral("LastFileExportedExtension"), FilterIndex))
            FilterIndex = 0;
        // Unlike the other keys read here, a missing date choice is written back as 0, meaning all
        // dates.
        DateFilterOf(ui.get()).SetStoredChoice(ReadIntOrWrite(*s, QStringLiteral("ExportDateType"), 0));
        int eventClass = -1;
        // A value that is missing or not a whole number means no class (-1).
        ExportClass = ReadInt(*s, QStringLiteral("ExportEventClass"), eventClass) ? eventClass : -1;
        ExportEventTypeName = s->value(QStringLiteral("ExportClassEventType")).toString();
    });
}

void TfrmExport::SavePreferences()
{
    Reported("SavePreferences", [&] {
        auto s = OpenSettingsKey();
        // 0 means all, 1 logged and 2 planned, the same numbers LoadPreferences reads.
        s->setValue(QStringLiteral("ExportEventTypes"), ui->radLogged->isChecked() ? 1 : ui->radPlanned->isChecked() ? 2 : 0);
        s->setValue(QStringLiteral("ExportDateType"), DateFilterOf(ui.get()).StoredChoice());
        // The "all classes" entry stores -1, even though ExportClass still holds the last class
        // picked.
        s->setValue(QStringLiteral("ExportEventClass"), ui->cboEventClass->currentIndex() > 0 ? ExportClass : -1);
        s->setValue(QStringLiteral("ExportClassEventType"), ExportEventTypeName);
        // Only a file this dialog wrote is offered again: a name that was
        // refused or failed would come back at the next export.
        const QString file = ui->edtExportFile->text().trimmed();
        if (Exported && !file.isEmpty())
            s->setValue(QStringLiteral("LastFileExported"), file);
        s->setValue(QStringLiteral("LastFileExportedExtension"), FilterIndex);
    });
}

// Drops every type of another class, and every item with no type attached. It walks backwards so a
// removal cannot shift the items not yet visited. With ExportClass -1, every type stays.
void TfrmExport::SetEventClass()
{
    QComboBox *combo = ui->cboEventType;
    gblLoadEventTypes(combo);
    {
        const QSignalBlocker block(combo);
        if (ExportClass >= 0)
            for (int i = combo->count() - 1; i >= 0; --i) {
                const auto type = ItemObject<TEventTypeStructure>(combo, i);
                if (!type || type->et_class != ExportClass)
                    combo->removeItem(i);
            }
    }
    SortTypes(combo);
}

void TfrmExport::SetEventTypes()
{
    // An empty saved name keeps the no-selection state that SortTypes left.
    if (ExportEventTypeName.isEmpty())
        return;
    const QSignalBlocker block(ui->cboEventType);
    // findText gives -1 for a name no longer listed, which leaves no type selected.
    ui->cboEventType->setCurrentIndex(ui->cboEventType->findText(ExportEventTypeName, Qt::MatchExactly));
}

// Unlike SetEventClass, this reads the event types into a grid, skips deleted types, and also
// takes swim types under the Other class.
void TfrmExport::LoadEventTypes()
{
    Reported("LoadEventTypes", [&] {
        TStringArray grid;
        RequiredDbModule().Reference().GetEventTypes(grid);
        QComboBox *combo = ui->cboEventType;
        const QSignalBlocker block(combo);
        combo->clear();
        for (size_t row = 0; row < GridRowCount(grid); ++row) {
            auto type = EventTypeFromGrid(grid, row);
            // With ExportClass set to EVENT_CLASS_OTHER, swim types are listed as well. With
            // EVENT_CLASS_SWIM, only swim types are listed.
            if (type && !type->et_deleted
                && (type->et_class == ExportClass
                    || (type->et_class == EVENT_CLASS_SWIM && ExportClass == EVENT_CLASS_OTHER)))
                AddItemObject(combo, type->et_name, type);
        }
        SortTypes(combo);
    });
}

void TfrmExport::radAllClick()
{
    DateFilterOf(ui.get()).EnableDates();
}

// OK waits for a file name.
void TfrmExport::edtExportFileChange() { EnableOKButton(); }

// OK needs a class entry, a type unless "all classes" is chosen, a valid date condition and a file
// name. For example, a class picked with no type selected keeps OK disabled.
void TfrmExport::EnableOKButton()
{
    const bool classChosen = ui->cboEventClass->currentIndex() >= 0;
    const bool allClasses = ui->cboEventClass->currentIndex() == 0;
    const bool typeChosen = ui->cboEventType->currentIndex() >= 0;
    const bool datesRight = DateFilterOf(ui.get()).DatesRight();
    // A file must be named: without one there is nothing to write to.
    const bool fileNamed = !ui->edtExportFile->text().trimmed().isEmpty();
    ui->btnOK->setEnabled(classChosen && (typeChosen || allClasses) && datesRight && fileNamed);
    // Reapplies the date enabling on every call, so the dates follow whatever path changed the
    // buttons.
    radAllClick();
    // The tooltip repeats the text, so a long path can be read in full.
    ui->edtExportFile->setToolTip(ui->edtExportFile->text());
}

void TfrmExport::cboEventClassChange()
{
    Reported("cboEventClassChange", [&] {
        const int index = ui->cboEventClass->currentIndex();
        ui->lblType->setEnabled(index > 0);
        ui->cboEventType->setEnabled(index > 0);
        // A class entry with no TEventClassStructure attached leaves ExportClass and the type list
        // as they were.
        if (index > 0)
            if (const auto eventClass = SelectedObject<TEventClassStructure>(ui->cboEventClass)) {
                ExportClass = eventClass->class_code;
                LoadEventTypes();
            }
    });
    EnableOKButton();
}

void TfrmExport::cboEventTypeChange()
{
    // The type is kept by name, not by index, because the list is rebuilt and sorted again
    // whenever the class changes.
    ExportEventTypeName = ui->cboEventType->currentText();
    EnableOKButton();
}

void TfrmExport::btnBrowseClick()
{
    Reported("btnBrowseClick", [&] {
        // A cancelled prompt leaves the box alone. A picked file sets the text, which fires
        // edtExportFileChange.
        PickFileInto(ui->edtExportFile, kExportFilters, FilterIndex, PickFile);
    });
    EnableOKButton();
}

void TfrmExport::btnOKClick()
{
    // Reset first, so an attempt that is refused or fails never counts as exported, and its file
    // name is not remembered.
    Exported = false;
    ExportedCount = 0;
    // The data file, its journal, the settings or the log named here, by
    // whatever path, would be overwritten with the export: refused before
    // anything is written or remembered, and the dialog stays open for
    // another name. The export checks again where it makes and replaces
    // the file.
    const QString refusal = ProgramFileRefusal(ui->edtExportFile->text().trimmed());
    if (!refusal.isEmpty()) {
        ShowMessage(TUiService::Error, refusal, TUiService::OkButton, this);
        return;
    }
    try {
        TWaitCursor wait;
        TExportFilter filter;
        // The logged and planned buttons narrow the kind. With neither checked, every event
        // passes.
        filter.kind = ui->radLogged->isChecked()    ? TExportFilter::LoggedOnly
                      : ui->radPlanned->isChecked() ? TExportFilter::PlannedOnly
                                                    : TExportFilter::AllEvents;
        filter.start = ui->dtpStartDate->date();
        filter.end = ui->dtpEndDate->date();
        filter.dateKind = DateFilterOf(ui.get()).SearchKind();
        // Class and type apply only for a real class. With no type selected, eventTypeId is left
        // unset.
        if (ui->cboEventClass->currentIndex() > 0) {
            filter.eventClass = ExportClass;
            if (const auto type = SelectedObject<TEventTypeStructure>(ui->cboEventType))
                filter.eventTypeId = type->et_id;
        }
        // The events are written as they come; the old file is replaced only
        // once the new one is complete.
        const TExportFeed feed = [&](const TExportSink &sink) {
            auto take = [&](TEventInfoStructure &record) {
                // Events that fail the filter are skipped before any details are read for them.
                if (!filter.Passes(record))
                    return;
                // Details not loaded yet are read for the file; the tree keeps its record.
                if (record.evt_type == EVENT_LOGGED && record.lap_count == -1)
                    RequiredDbModule().GetEventDetails(record);
                sink(record);
            };
            // EventStream wins when both are set. With neither set, the feed passes no events to
            // the sink.
            if (EventStream)
                EventStream(take);
            else if (EventSource)
                for (TEventInfoStructure &record : EventSource())
                    take(record);
        };
        // An exception from the feed, including one from GetEventDetails, ends up in the catch
        // below.
        ExportedCount = ExportOwnFormatFile(ui->edtExportFile->text().trimmed(), feed,
                                            frmMainState().CurrentUserName, gblAppVersion);
        Exported = true;
    } catch (const std::exception &e) {
        // The export's own error text follows two line breaks.
        ShowMessage(TUiService::Error,
                    QStringLiteral("The events could not be exported.") + gblLineBreak + gblLineBreak
                        + QString::fromUtf8(e.what()),
                    TUiService::OkButton, this);
    }
    // Runs after both outcomes. Exported decides whether the file name is saved.
    SavePreferences();
    // After a failure the dialog stays open, so another file can be chosen.
    if (!Exported)
        return;
    // A count of 1 gives "1 event exported."; 0 or 3 give the plural form.
    UpdateStatusTimer(ExportedCount == 1 ? QStringLiteral("1 event exported.")
                                         : QString::number(ExportedCount) + QStringLiteral(" events exported."));
    accept();
}

void TfrmExport::btnCancelClick()
{
    // Cancel keeps the other choices as well. Every OK that reaches this point without closing the
    // dialog has set Exported to false first, so it adds no file name.
    SavePreferences();
    reject();
}
