/*
 * Runs the import dialog: the constructor wires the controls to handlers, FormCreate fills the
 * combos from reference data and stored preferences, and EnableOKButton recounts the unmet choices
 * after each user action. On OK, btnOKClick picks an importer for the chosen source, builds a
 * TImportContext from the controls, and runs RunImport under a progress window. It then gathers
 * the stored events, reports the outcome, saves the preferences and accepts. Questions and
 * messages raised during the import pass through TPausingPrompt, which hides the progress window
 * while a box is open. The m_importing flag blocks a second OK, Cancel and reject while an import
 * runs.
 */
#include "ImportDialog.h"
#include "ExchangeControls.h"
#include "ui_Import.h"

#include "AppState.h"
#include "DataModule.h"
#include "ErrorLog.h"
#include "ForerunnerFolder.h"
#include "GarminImporters.h"
#include "GridRecords.h"
#include "ImportContext.h"
#include "ImportErrorLog.h"
#include "ImportPipeline.h"
#include "ImporterRegistry.h"
#include "ListLoaders.h"
#include "Lookups.h"
#include "NewEntity.h"
#include "OwnFormat.h"
#include "Settings.h"
#include "TimeZones.h"
#include "UiHelpers.h"
#include "UiService.h"
#include "WaitCursor.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSignalBlocker>

#include <algorithm>

namespace {
// Unit name given to RunReported and ReportException, so that the call sites in this file only
// name their procedure.
constexpr const char *UNIT_NAME = "Imports";

// A context for the current user and units of the main window's state, the
// store dbModule(), the program folder and the system clock; filter,
// defaults, zone and prompt are left for the caller.
TImportContext ProgramImportContext()
{
    return TImportContext::ForUser(frmMainState(), dbModule(), GetAppPath());
}

// Folder that LoadForeRunnerFiles falls back to when no Forerunner path has been stored.
const QString kDefaultGarminFolder =
    QStringLiteral("C:\\Documents and Settings\\All Users\\Application Data\\GARMIN\\Forerunner Logbook");

// Forwards the work unchanged to RunReported, together with this unit's name and the procedure's
// name.
template <typename Work> void Reported(const char *procedure, Work &&work)
{
    RunReported(UNIT_NAME, procedure, std::forward<Work>(work));
}

// The duplicate question and the messages of an import as message boxes,
// each parented to the window on top, so that it is the one that takes input.
class TMessageBoxPrompt final : public TImportPrompt {
public:
    // parent is the fallback owner of the boxes when no modal window is active.
    explicit TMessageBoxPrompt(QWidget *parent) : m_parent(parent) {}
    TDuplicateAnswer AskDuplicate(const QString &text) override
    {
        // Yes is the default button. Any result other than Yes, NoToAll or YesToAll maps to
        // DuplicateNo.
        switch (QMessageBox::question(TopWindow(), QCoreApplication::applicationName(), text,
                                      QMessageBox::Yes | QMessageBox::No | QMessageBox::NoToAll
                                          | QMessageBox::YesToAll,
                                      QMessageBox::Yes)) {
        case QMessageBox::Yes: return DuplicateYes;
        case QMessageBox::NoToAll: return DuplicateNoToAll;
        case QMessageBox::YesToAll: return DuplicateYesToAll;
        default: return DuplicateNo;
        }
    }
    void Information(const QString &text) override { ShowMessage(TUiService::Information, text, TUiService::OkButton, TopWindow()); }
    void Error(const QString &text) override { ShowMessage(TUiService::Error, text, TUiService::OkButton, TopWindow()); }

private:
    QWidget *m_parent;
    QWidget *TopWindow() const
    {
        // The active modal widget is on top whenever one exists, for example this dialog or the
        // shown progress window; otherwise the boxes fall back to the given parent.
        QWidget *top = QApplication::activeModalWidget();
        return top ? top : m_parent;
    }
};

// A progress dialog that can be told to show now, which also keeps it from
// ever showing itself later.
class TProgressWindow final : public QProgressDialog {
public:
    using QProgressDialog::QProgressDialog;
    using QProgressDialog::forceShow;
};

// The progress window of an import. It shows once the import has run a
// while, keeps the window painted and lets the user stop after the current
// event, and steps aside while a question or message is open: QProgressDialog's
// own timer would pop it up over that box, window-modal, and the box would
// stop taking input. Here only this class decides when it shows.
class TImportProgress {
public:
    // The range is 0 to 100 because Update reports a percentage, not raw counts.
    explicit TImportProgress(QWidget *parent)
        : m_dialog(QStringLiteral("Importing events..."), QStringLiteral("Cancel"), 0, 100, parent)
    {
        m_dialog.setWindowModality(Qt::WindowModal);
        // With auto reset and auto close off, reaching 100 neither resets nor hides the window;
        // btnOKClick closes it explicitly after the import.
        m_dialog.setAutoReset(false);
        m_dialog.setAutoClose(false);
        m_dialog.reset();   // stops the dialog's own show timer
        m_clock.start();
    }
    // False once the user pressed Cancel.
    bool Update(qint64 done, qint64 total)
    {
        // Turns the counts into a percentage: done 250 of total 1000 gives 25. A total of 0 gives
        // 0, and the clamp keeps an over-count at 100.
        const int percent = total > 0 ? int(std::clamp<qint64>(done * 100 / total, 0, 100)) : 0;
        // The window appears only on a call made 800 ms or more after construction while no box is
        // open, so an import that finishes sooner never shows it.
        if (m_paused == 0 && !m_shown && m_clock.elapsed() >= kShowAfterMs) {
            // forceShow marks the dialog as shown, so it never shows itself again.
            m_dialog.forceShow();
            m_shown = true;
        }
        // Updates the value only when the percent changes, not on every event.
        if (m_shown && percent != m_dialog.value())
            m_dialog.setValue(percent);
        // Input stays on, so that the progress window's Cancel can be pressed; the
        // modal dialogs keep everything else out of reach.
        QCoreApplication::processEvents();
        // The caller's progress callback hands this result to the pipeline, which decides what
        // stopping means.
        return !m_dialog.wasCanceled();
    }
    void Pause()
    {
        // Pauses nest: with two boxes open, the window hides on the first Pause and shows again
        // only when both have resumed. A window never shown stays hidden.
        if (m_paused++ == 0 && m_shown)
            m_dialog.hide();
    }
    void Resume()
    {
        // Each Resume must follow a Pause; the counter returning to 0 is what brings the window
        // back.
        if (--m_paused == 0 && m_shown)
            m_dialog.show();
    }
    QProgressDialog &dialog() { return m_dialog; }

private:
    // Delay in milliseconds before the window may appear.
    static constexpr int kShowAfterMs = 800;
    TProgressWindow m_dialog;
    QElapsedTimer m_clock;
    int m_paused = 0;
    bool m_shown = false;
};

// Hands every question and message to the prompt with the progress window
// out of the way.
class TPausingPrompt final : public TImportPrompt {
public:
    TPausingPrompt(TImportPrompt &inner, TImportProgress &progress) : m_inner(inner), m_progress(progress) {}
    TDuplicateAnswer AskDuplicate(const QString &text) override
    {
        // The guard hides the progress window before the box opens and restores it when the call
        // returns or throws.
        const TPause pause(m_progress);
        return m_inner.AskDuplicate(text);
    }
    void Information(const QString &text) override
    {
        const TPause pause(m_progress);
        m_inner.Information(text);
    }
    void Error(const QString &text) override
    {
        const TPause pause(m_progress);
        m_inner.Error(text);
    }

private:
    // Scope guard pairing one Pause with one Resume.
    struct TPause {
        explicit TPause(TImportProgress &progress) : m_progress(progress) { m_progress.Pause(); }
        ~TPause() { m_progress.Resume(); }
        TImportProgress &m_progress;
    };
    TImportPrompt &m_inner;
    TImportProgress &m_progress;
};

// A file of a kind the program does not read is news for the user, not an error.
bool IsUnsupportedFileText(const QString &text)
{
    // Only an exact match with one of these three texts counts; any other file error is shown as
    // an error.
    return text == InvalidOwnFormatMessage() || text == QString::fromUtf8(kNotForerunnerData)
        || text == QString::fromUtf8(kOldHistoryFile);
}

// Sorts the items by their text and leaves none selected. Signals are blocked so that no handler
// runs for this change.
void SortCombo(QComboBox *combo)
{
    const QSignalBlocker block(combo);
    combo->model()->sort(0);
    combo->setCurrentIndex(-1);
}

// Selects the item of exactly that text; none when it is not listed.
void SelectText(QComboBox *combo, const QString &text)
{
    const QSignalBlocker block(combo);
    // Empty text selects nothing without searching; findText gives -1 for an absent text, so an
    // unknown name also leaves the combo empty.
    combo->setCurrentIndex(text.isEmpty() ? -1 : combo->findText(text, Qt::MatchExactly));
}

// Removes every item whose event type's class the test refuses.
template <typename Keep> void FilterTypes(QComboBox *combo, Keep keep)
{
    const QSignalBlocker block(combo);
    // Walks backwards so that removing an item never shifts the indexes still to be visited. Items
    // carrying no event type are removed as well.
    for (int i = combo->count() - 1; i >= 0; --i) {
        const auto type = ItemObject<TEventTypeStructure>(combo, i);
        if (!type || !keep(type->et_class))
            combo->removeItem(i);
    }
}

int SelectedTypeId(const QComboBox *combo)
{
    const auto type = SelectedObject<TEventTypeStructure>(combo);
    // -1 stands for "no type chosen".
    return type ? type->et_id : -1;
}
} // namespace

// The hooks below default to real dialogs, and FormCreate runs before the constructor returns.
// During that call Creating is set, so a missing Forerunner folder prompts no one even though
// PickFolder cannot have been replaced yet.
TfrmImport::TfrmImport(QWidget *owner, TImportPrompt *prompt)
    : QDialog(owner), ui(std::make_unique<Ui::frmImport>()), m_prompt(prompt)
{
    ui->setupUi(this);
    // Removes the title bar's question-mark button.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // Opens a modal new-entity dialog for the mode; the callers reload their lists afterwards.
    OpenEntityDialog = [this](int mode) {
        TfrmNewEntity dialog(this, mode, -1);
        dialog.exec();
    };
    PickFile = [this](const QString &startFolder, const QString &filters, QString &chosenFilter) {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Select a file to import..."), startFolder, filters,
                                            &chosenFilter);
    };
    PickFolder = [this] {
        return QFileDialog::getExistingDirectory(
            this, QStringLiteral("Please select the directory where the ForeRunner datafiles are located:"));
    };

    // The two sources are one choice of their own: left to the buttons' own
    // exclusivity, which reaches into the date group below, clicking the
    // chosen source would uncheck it and leave none.
    auto *sources = new QButtonGroup(this);
    sources->setExclusive(true);
    sources->addButton(ui->radFile);
    sources->addButton(ui->radGarmin);

    // Handlers run for what the user does; changes made in code call them
    // where they are meant to run.
    connect(ui->radFile, &QRadioButton::clicked, this, [this] { radFileClick(); });
    // Both source buttons share one handler, which reads the state of both buttons.
    connect(ui->radGarmin, &QRadioButton::clicked, this, [this] { radFileClick(); });
    // textEdited fires only for typing, so a text set in code (LoadPreferences, PickFileInto) is
    // followed by an explicit EnableOKButton call.
    connect(ui->edtImportFile, &QLineEdit::textEdited, this, &TfrmImport::edtImportFileChange);
    connect(ui->btnNewType, &QToolButton::clicked, this, [this] { btnNewTypeClick(); });
    // activated fires only when the user picks an item, never for selections made in code.
    connect(ui->cboForeRunner, qOverload<int>(&QComboBox::activated), this, [this] { EnableOKButton(); });
    for (QRadioButton *button : {ui->radAll, ui->radBefore, ui->radAfter, ui->radSpecifiedDate, ui->radBetween})
        connect(button, &QRadioButton::clicked, this, [this] { EnableOKButton(); });
    connect(ui->dtpStartDate, &QDateEdit::userDateChanged, this, [this] { EnableOKButton(); });
    connect(ui->dtpEndDate, &QDateEdit::userDateChanged, this, [this] { EnableOKButton(); });
    connect(ui->cboEventClass, qOverload<int>(&QComboBox::activated), this, [this] { cboEventClassChange(); });
    for (QComboBox *combo : {ui->cboEventType, ui->cboRunCourse, ui->cboTimeZone})
        connect(combo, qOverload<int>(&QComboBox::activated), this, [this] { EnableOKButton(); });
    for (QComboBox *combo : {ui->cboMSRun, ui->cboMSBike, ui->cboMSOther})
        connect(combo, qOverload<int>(&QComboBox::activated), this, &TfrmImport::cboMSRunChange);
    connect(ui->btnNewEventType, &QToolButton::clicked, this, [this] { btnNewEventTypeClick(); });
    connect(ui->btnNewCourse, &QToolButton::clicked, this, [this] { btnNewCourseClick(); });
    connect(ui->btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(ui->btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });

    InstallHelpKey(this);
    // Runs after setupUi and the connections, because it fills and selects the controls those
    // lines created.
    FormCreate();
}

TfrmImport::~TfrmImport() = default;

// The Clock hook, when set, replaces the system clock for the default dates, the time zone list
// and the import context.
QDateTime TfrmImport::Now() const { return Clock ? Clock() : QDateTime::currentDateTime(); }

void TfrmImport::FormCreate()
{
    // Creating keeps LoadForeRunnerFiles from asking for a folder while the dialog is being built;
    // it is cleared before the final EnableOKButton.
    Creating = true;
    Reported("FormCreate", [&] {
        // Each combo first receives the full list of event types; SetEventClass and
        // SetMSEventClass below narrow them by class.
        for (QComboBox *combo : {ui->cboEventType, ui->cboMSRun, ui->cboMSBike, ui->cboMSOther}) {
            gblLoadEventTypes(combo);
            SortCombo(combo);
        }
        gblLoadCourseInfo(ui->cboRunCourse);
        SortCombo(ui->cboRunCourse);
        // Both date pickers start at today according to Now().
        const QDate today = Now().date();
        ui->dtpStartDate->setDate(today);
        ui->dtpEndDate->setDate(today);
        // Filled before LoadPreferences so that a stored zone text can be selected among the
        // loaded items.
        LoadTimeZoneInformation();
        // Cleared here so that a missing preference leaves no stale name; LoadPreferences fills it
        // again.
        ImportEventTypeName.clear();
        LoadPreferences();
        // Classes are loaded after LoadPreferences so that the stored ImportClass can be selected
        // among them.
        gblLoadEventClasses(ui->cboEventClass);
        gblSetEventClass(ImportClass, ui->cboEventClass);
        // Order matters: SetEventClass reloads cboEventType, so the saved type names are applied
        // by SetEventTypes only after every combo has been filtered.
        SetEventClass();
        SetMSEventClass();
        SetEventTypes();
        // Shows or hides the multisport rows for the class that was just loaded.
        UpdateGUI();
        // A fresh dialog reports no events and no planned count.
        ImportedEvents.clear();
        PlannedEventCount = 0;
    });
    Creating = false;
    // Runs after Creating is cleared, so it sees the dialog as the user does.
    EnableOKButton();
}

void TfrmImport::LoadTimeZoneInformation()
{
    Reported("LoadTimeZoneInformation", [&] {
        const QSignalBlocker block(ui->cboTimeZone);
        ui->cboTimeZone->clear();
        // systemIndex stays -1 when the system zone is not listed; the combo then selects nothing
        // and OK stays off until the user picks a zone.
        const QByteArray systemId = SystemTimeZoneId();
        int systemIndex = -1;
        for (const TTimeZoneStructure &zone : ::LoadTimeZoneInformation(Now())) {
            if (zone.zoneId == systemId)
                systemIndex = ui->cboTimeZone->count();
            ui->cboTimeZone->addItem(zone.displayName, zone.zoneId);
        }
        ui->cboTimeZone->setCurrentIndex(systemIndex);
    });
}

void TfrmImport::LoadPreferences()
{
    Reported("LoadPreferences", [&] {
        auto s = OpenSettingsKey();
        // Empty when the path was never saved; LoadForeRunnerFiles then uses the default folder.
        GarminFilePath = s->value(QStringLiteral("GarminFilePath")).toString();
        ui->edtImportFile->setText(s->value(QStringLiteral("LastFileImported")).toString());
        // FilterIndex falls back to 0, the first filter, when the key is missing or unreadable.
        if (!ReadInt(*s, QStringLiteral("LastFileImportedExtension"), FilterIndex))
            FilterIndex = 0;
        // A non-zero stored value selects the Garmin source and lists its files at once; because
        // Creating is set, no folder prompt appears.
        if (ReadIntOrWrite(*s, QStringLiteral("LastImport"), 0) != 0) {
            ui->radGarmin->setChecked(true);
            LoadForeRunnerFiles();
        } else {
            ui->radFile->setChecked(true);
        }
        DateFilterOf(ui.get()).SetStoredChoice(ReadIntOrWrite(*s, QStringLiteral("ImportDateType"), 0));
        int importClass = 0;
        // ImportClass is 0 when the key is missing or unreadable.
        ImportClass = ReadInt(*s, QStringLiteral("ImportEventClass"), importClass) ? importClass : 0;
        ImportEventTypeName = s->value(QStringLiteral("ImportEventType")).toString();
        // The leg names are only remembered here; SetEventTypes applies them after the leg combos
        // have been filtered.
        MSRunTypeName = s->value(QStringLiteral("ImportMSEventTypeRun")).toString();
        MSBikeTypeName = s->value(QStringLiteral("ImportMSEventTypeBike")).toString();
        MSOtherTypeName = s->value(QStringLiteral("ImportMSEventTypeOther")).toString();
        // The course can be selected now because FormCreate filled the course combo before this
        // call.
        SelectText(ui->cboRunCourse, s->value(QStringLiteral("ImportCourseType")).toString());
        // Without a stored zone the system zone chosen by LoadTimeZoneInformation stays selected.
        // The zone is stored and matched by its display text.
        if (s->contains(QStringLiteral("ImportTimeZone")))
            SelectText(ui->cboTimeZone, s->value(QStringLiteral("ImportTimeZone")).toString());
        // The source buttons enable their controls.
        ui->edtImportFile->setEnabled(ui->radFile->isChecked());
        ui->btnNewType->setEnabled(ui->radFile->isChecked());
        ui->cboForeRunner->setEnabled(ui->radGarmin->isChecked());
    });
}

void TfrmImport::SavePreferences()
{
    Reported("SavePreferences", [&] {
        auto s = OpenSettingsKey();
        // Stores 1 for Garmin and 0 for a file, which matches the non-zero test in
        // LoadPreferences.
        s->setValue(QStringLiteral("LastImport"), ui->radGarmin->isChecked() ? 1 : 0);
        s->setValue(QStringLiteral("ImportDateType"), DateFilterOf(ui.get()).StoredChoice());
        s->setValue(QStringLiteral("ImportEventClass"), ImportClass);
        // Types, course and zone are saved as their combo text, so an empty selection saves an
        // empty string.
        s->setValue(QStringLiteral("ImportEventType"), ui->cboEventType->currentText());
        s->setValue(QStringLiteral("ImportMSEventTypeRun"), ui->cboMSRun->currentText());
        s->setValue(QStringLiteral("ImportMSEventTypeBike"), ui->cboMSBike->currentText());
        s->setValue(QStringLiteral("ImportMSEventTypeOther"), ui->cboMSOther->currentText());
        s->setValue(QStringLiteral("ImportCourseType"), ui->cboRunCourse->currentText());
        s->setValue(QStringLiteral("ImportTimeZone"), ui->cboTimeZone->currentText());
        // The Garmin path and the last file are written only when non-empty, so an empty field
        // keeps the value saved earlier.
        if (!GarminFilePath.trimmed().isEmpty())
            s->setValue(QStringLiteral("GarminFilePath"), GarminFilePath);
        const QString file = ui->edtImportFile->text().trimmed();
        if (!file.isEmpty())
            s->setValue(QStringLiteral("LastFileImported"), file);
        s->setValue(QStringLiteral("LastFileImportedExtension"), FilterIndex);
    });
}

void TfrmImport::LoadForeRunnerFiles()
{
    Reported("LoadForeRunnerFiles", [&] {
        // Falls back to the default Garmin folder when no path is set.
        if (GarminFilePath.isEmpty())
            GarminFilePath = kDefaultGarminFolder;
        bool found = HasForerunnerFiles(GarminFilePath);
        // Only outside FormCreate: asks again and again until a folder holds Forerunner files, the
        // picker is cancelled, or the user declines to retry.
        if (!found && !Creating) {
            for (;;) {
                // Without the hook this behaves like a cancelled picker.
                const QString folder = PickFolder ? PickFolder() : QString();
                if (folder.isEmpty())
                    break;
                if (HasForerunnerFiles(folder)) {
                    GarminFilePath = folder;
                    found = true;
                    break;
                }
                if (ShowMessage(TUiService::Confirmation,
                                QStringLiteral("No ForeRunner files were found in that directory.  Would you like to "
                                               "try again?"),
                                TUiService::YesNoButtons, this)
                    != TUiService::Yes)
                    break;
            }
        }
        // With no files found, the dialog switches back to the file source. cboForeRunner stays
        // empty, so the next Garmin click tries again through radFileClick's count check.
        if (!found) {
            ui->cboForeRunner->setEnabled(false);
            ui->radFile->setChecked(true);
            ui->edtImportFile->setEnabled(true);
            ui->btnNewType->setEnabled(true);
            return;
        }
        const QSignalBlocker block(ui->cboForeRunner);
        ui->cboForeRunner->clear();
        ui->cboForeRunner->addItems(ListForerunnerFiles(GarminFilePath));
        // A single logbook is selected for the user; with several, nothing is selected and OK
        // waits for a choice.
        ui->cboForeRunner->setCurrentIndex(ui->cboForeRunner->count() == 1 ? 0 : -1);
    });
}

QString TfrmImport::GetBinFileName() const
{
    // Joins the folder and the chosen logbook name; the name is empty when none is selected.
    return ForerunnerFilePath(GarminFilePath, ui->cboForeRunner->currentText());
}

void TfrmImport::radFileClick()
{
    const bool file = ui->radFile->isChecked();
    ui->edtImportFile->setEnabled(file);
    ui->btnNewType->setEnabled(file);
    // The logbook list is loaded lazily on the first Garmin choice. LoadForeRunnerFiles may switch
    // back to the file source, so the Garmin button is read again below.
    if (ui->radGarmin->isChecked() && ui->cboForeRunner->count() == 0)
        LoadForeRunnerFiles();
    ui->cboForeRunner->setEnabled(ui->radGarmin->isChecked());
    EnableOKButton();
}

void TfrmImport::btnNewTypeClick()
{
    Reported("btnNewTypeClick", [&] {
        // Setting the field from the picker does not fire textEdited, so OK is refreshed after
        // this call.
        PickFileInto(ui->edtImportFile, ImportQtFileFilter(), FilterIndex, PickFile);
    });
    EnableOKButton();
}

// The file's name decides the importer and whether OK can be pressed.
void TfrmImport::edtImportFileChange() { EnableOKButton(); }

// A multisport leg's event type is one of the choices OK waits for.
void TfrmImport::cboMSRunChange() { EnableOKButton(); }

void TfrmImport::EnableOKButton()
{
    Reported("EnableOKButton", [&] {
        // Counts unmet requirements; OK is enabled only when the count is 0. For example, a file
        // source with no file named and no time zone gives 2.
        int missing = 0;
        if (ui->radFile->isChecked()) {
            const QString file = ui->edtImportFile->text().trimmed();
            const QFileInfo info(file);
            // A missing path and a wrong extension each count one, but at most one per file.
            if (file.isEmpty() || !info.isFile())
                ++missing;
            else if (!IsImportExtension(file))
                ++missing;
            // The multisport class is offered or withdrawn only for an existing file, depending on
            // its extension; a missing file leaves the class list as it is.
            if (!file.isEmpty() && info.isFile())
                EnableMultiSportSupport(IsMultisportExtension(file));
        } else {
            if (ui->cboForeRunner->currentIndex() < 0)
                ++missing;
            // A Garmin logbook never offers the multisport class.
            EnableMultiSportSupport(false);
        }
        const auto eventClass = SelectedObject<TEventClassStructure>(ui->cboEventClass);
        // The three leg types are required only while the multisport class is selected, and
        // EnableMultiSportSupport above may just have removed that class.
        if (eventClass && eventClass->class_code == EVENT_CLASS_MULTISPORT)
            for (QComboBox *combo : {ui->cboMSRun, ui->cboMSBike, ui->cboMSOther})
                if (combo->currentIndex() < 0)
                    ++missing;
        for (QComboBox *combo : {ui->cboEventClass, ui->cboEventType, ui->cboRunCourse})
            if (combo->currentIndex() < 0)
                ++missing;
        if (!DateFilterOf(ui.get()).DatesRight())
            ++missing;
        if (ui->cboTimeZone->currentIndex() < 0)
            ++missing;
        ui->btnOK->setEnabled(missing == 0);
        // Runs after the count, so the date pickers follow the current date choice whether or not
        // OK is enabled.
        DateFilterOf(ui.get()).EnableDates();
        // The tooltips show the full text, which can be longer than the field.
        ui->edtImportFile->setToolTip(ui->edtImportFile->text());
        ui->cboTimeZone->setToolTip(ui->cboTimeZone->currentText());
    });
}

void TfrmImport::EnableMultiSportSupport(bool enable)
{
    QComboBox *combo = ui->cboEventClass;
    // Finds the multisport class by its display name; -1 when it is not listed.
    const int index = combo->findText(GetEventClassName(EVENT_CLASS_MULTISPORT), Qt::MatchExactly);
    if (!enable) {
        if (index < 0)
            return;
        // When the removed class was selected, the item before it takes its place (none if it was
        // first), and the class handler runs once the blocker has been released. That handler
        // calls EnableOKButton, which returns here; the item is gone by then, so the second call
        // stops at the check above.
        const bool wasSelected = combo->currentIndex() == index;
        {
            const QSignalBlocker block(combo);
            combo->removeItem(index);
            if (wasSelected)
                combo->setCurrentIndex(index - 1);
        }
        if (wasSelected)
            cboEventClassChange();
    } else if (index < 0 && combo->count() > 0) {
        LoadEventClass(EVENT_CLASS_MULTISPORT, GetEventClassName(EVENT_CLASS_MULTISPORT), combo);
    }
}

void TfrmImport::cboEventClassChange()
{
    Reported("cboEventClassChange", [&] {
        // With no class selected, nothing changes apart from the OK refresh below.
        if (const auto eventClass = SelectedObject<TEventClassStructure>(ui->cboEventClass)) {
            ImportClass = eventClass->class_code;
            // Reloading clears the type selection, so the user must pick a type for the new class.
            LoadEventTypes();
            UpdateGUI();
        }
    });
    EnableOKButton();
}

void TfrmImport::LoadEventTypes()
{
    Reported("LoadEventTypes", [&] {
        TStringArray grid;
        // Reads the whole list of event types from the store on every call.
        RequiredDbModule().Reference().GetEventTypes(grid);
        QComboBox *combo = ui->cboEventType;
        const QSignalBlocker block(combo);
        combo->clear();
        for (size_t row = 0; row < GridRowCount(grid); ++row) {
            auto type = EventTypeFromGrid(grid, row);
            // Deleted types and rows that give no type are skipped.
            if (!type || type->et_deleted)
                continue;
            // An ImportClass of -1 lists every type. The Other class also lists swim types; any
            // other class lists only its own types.
            if (ImportClass == -1 || type->et_class == ImportClass
                || (type->et_class == EVENT_CLASS_SWIM && ImportClass == EVENT_CLASS_OTHER))
                AddItemObject(combo, type->et_name, type);
        }
        combo->model()->sort(0);
        // Sorted by name and left unselected.
        combo->setCurrentIndex(-1);
    });
}

void TfrmImport::SetEventClass()
{
    QComboBox *combo = ui->cboEventType;
    gblLoadEventTypes(combo);
    SortCombo(combo);
    // A negative ImportClass keeps every type; otherwise only types of exactly that class remain.
    if (ImportClass >= 0)
        FilterTypes(combo, [this](int typeClass) { return typeClass == ImportClass; });
}

void TfrmImport::SetMSEventClass()
{
    FilterTypes(ui->cboMSRun, [](int c) { return c == EVENT_CLASS_RUN; });
    FilterTypes(ui->cboMSBike, [](int c) { return c == EVENT_CLASS_BIKE; });
    // The Other leg accepts both Other and swim types.
    FilterTypes(ui->cboMSOther, [](int c) { return c == EVENT_CLASS_OTHER || c == EVENT_CLASS_SWIM; });
}

void TfrmImport::SetEventTypes()
{
    // A saved name that is no longer listed leaves its combo unselected.
    SelectText(ui->cboEventType, ImportEventTypeName);
    SelectText(ui->cboMSRun, MSRunTypeName);
    SelectText(ui->cboMSBike, MSBikeTypeName);
    SelectText(ui->cboMSOther, MSOtherTypeName);
}

void TfrmImport::UpdateGUI()
{
    // The six multisport widgets are visible only for the multisport class, and adjustSize fits
    // the dialog to whichever rows are visible.
    const bool multisport = ImportClass == EVENT_CLASS_MULTISPORT;
    for (QWidget *w : std::initializer_list<QWidget *>{ui->lblMSRun, ui->cboMSRun, ui->lblMSBike, ui->cboMSBike,
                                                       ui->lblMSOther, ui->cboMSOther})
        w->setVisible(multisport);
    adjustSize();
}

void TfrmImport::LoadNewEntityForm(int mode)
{
    Reported("LoadNewEntityForm", [&] {
        // Without the hook no dialog opens, and the reload that follows is harmless.
        if (OpenEntityDialog)
            OpenEntityDialog(mode);
    });
}

void TfrmImport::btnNewEventTypeClick()
{
    LoadNewEntityForm(FORM_MODE_NEW_EVENT_TYPE);
    // Reloads whether or not a type was created, which also clears the type selection.
    LoadEventTypes();
    EnableOKButton();
}

void TfrmImport::btnNewCourseClick()
{
    LoadNewEntityForm(FORM_MODE_NEW_COURSE);
    // Remembers the chosen course, reloads the list so that a new course appears, then chooses the
    // same course again by its text.
    const QString current = ui->cboRunCourse->currentText();
    gblLoadCourseInfo(ui->cboRunCourse);
    SortCombo(ui->cboRunCourse);
    SelectText(ui->cboRunCourse, current);
    EnableOKButton();
}

TImportContext TfrmImport::BuildContext(TImportPrompt &prompt) const
{
    // The context stores a pointer to prompt, so prompt must outlive every use of the context.
    TImportContext context = ProgramImportContext();
    context.prompt = &prompt;
    // The context keeps the clock set by ForUser unless the Clock hook is set.
    if (Clock)
        context.clock = Clock;
    TImportFilter &filter = context.filter;
    filter.start = ui->dtpStartDate->date();
    filter.end = ui->dtpEndDate->date();
    // Both dates are always copied; the search kind decides which of them the filter uses.
    filter.ImportDateKind = DateFilterOf(ui.get()).SearchKind();
    TImportDefaults &d = context.defaults;
    // The default type and class are set only when a type is selected; otherwise they keep the
    // values the context starts with.
    if (const auto type = SelectedObject<TEventTypeStructure>(ui->cboEventType)) {
        d.eventTypeId = type->et_id;
        d.eventClass = type->et_class;
    }
    if (const auto course = SelectedObject<TCourseInfoStructure>(ui->cboRunCourse))
        d.courseId = course->crs_id;
    d.importClass = ImportClass;
    // Unselected legs pass -1.
    d.msRunTypeId = SelectedTypeId(ui->cboMSRun);
    d.msBikeTypeId = SelectedTypeId(ui->cboMSBike);
    d.msOtherTypeId = SelectedTypeId(ui->cboMSOther);
    // The zone id is the item data stored by LoadTimeZoneInformation; with none, the context keeps
    // its initial zone.
    const QByteArray zoneId = ui->cboTimeZone->currentData().toByteArray();
    if (!zoneId.isEmpty())
        context.ImportTimeZoneOffset = QTimeZone(zoneId);
    return context;
}

void TfrmImport::btnOKClick()
{
    // The window stays responsive during an import (its progress is painted),
    // so a second OK must not start a second import inside the first.
    if (m_importing)
        return;
    m_importing = true;
    // Clears m_importing on every way out: early returns, the normal end and a caught exception.
    struct TDone {
        bool &flag;
        ~TDone() { flag = false; }
    } done{m_importing};
    try {
        TImporter importer;
        QString path;
        if (ui->radGarmin->isChecked()) {
            path = GetBinFileName();
            // The path is empty when no logbook is chosen.
            importer = CreateForerunnerFolderImporter();
            if (!importer || path.isEmpty()) {
                ShowMessage(TUiService::Warning,
                            QStringLiteral("The Forerunner logbook files cannot be read by this version."),
                            TUiService::OkButton, this);
                return;
            }
        } else {
            path = ui->edtImportFile->text().trimmed();
            // The importer is chosen from the path, as EnableOKButton's extension check expects.
            importer = CreateImporterFor(path);
            if (!importer) {
                ShowMessage(TUiService::Warning, QStringLiteral("An invalid file format was selected.  Please try again."),
                            TUiService::OkButton, this);
                return;
            }
        }

        // The message boxes are built every time but used only when no prompt was given to the
        // constructor.
        TMessageBoxPrompt boxes(this);
        TImportProgress progress(this);
        // Every question goes through TPausingPrompt, so the progress window steps aside for each
        // box.
        TPausingPrompt prompt(m_prompt ? *m_prompt : boxes, progress);
        TImportContext context = BuildContext(prompt);
        // The pipeline gets false from this callback once Cancel has been pressed.
        context.progress = [&progress](qint64 done, qint64 total) { return progress.Update(done, total); };

        TImportResult result;
        {
            // The wait cursor is scoped to RunImport only, so the result messages show the normal
            // cursor.
            TWaitCursor wait;
            result = RunImport(importer, path, context);
        }
        // Closed before reporting so that the message boxes are not covered.
        progress.dialog().close();

        // Computed before the records are moved out. A file error with nothing imported keeps the
        // dialog open, unless the user cancelled; a cancelled import is accepted.
        const bool nothingRead = !result.fileError.isEmpty() && result.imported.empty() && !result.cancelled;
        // Appended to the list, so events from several OK presses in one dialog accumulate.
        for (TEventInfoStructure &record : result.imported)
            ImportedEvents.push_back(std::move(record));
        // Added to the running total, like the events above.
        PlannedEventCount += result.plannedCount;
        ReportResult(result);
        // A file that gave nothing (damaged, cut short, of a kind the program
        // does not read, or a store another program holds) leaves the dialog
        // open, so that the user can choose another file or try again.
        if (nothingRead)
            return;
    } catch (const std::exception &e) {
        ReportException(UNIT_NAME, "btnOKClick", e);
    }
    // Also reached after a caught exception, so the dialog then accepts with whatever was stored
    // before the failure.
    EventsImported = ImportedEventCount() > 0;
    // The class of the chosen type becomes the class saved as a preference.
    if (const auto type = SelectedObject<TEventTypeStructure>(ui->cboEventType))
        ImportClass = type->et_class;
    SavePreferences();
    accept();
}

void TfrmImport::ReportResult(const TImportResult &result)
{
    // The importer's and the store's own words, as they are.
    if (!result.fileError.isEmpty())
        ShowMessage(IsUnsupportedFileText(result.fileError) ? TUiService::Information : TUiService::Error,
                    result.fileError, TUiService::OkButton, this);
    for (const QString &text : result.information)
        ShowMessage(TUiService::Information, text, TUiService::OkButton, this);
    // A file read by class that held none of the chosen one says what it holds.
    const QString noneOfClass = NoneOfClassMessage(result);
    if (!noneOfClass.isEmpty())
        ShowMessage(TUiService::Information, noneOfClass, TUiService::OkButton, this);
    if (result.errorLogWritten)
        ShowMessage(TUiService::Error, ImportErrorLogMessage(result.errorLogPath), TUiService::OkButton, this);
    // All unlogged failures are joined with line breaks and reported as one exception text.
    if (!result.unloggedFailures.isEmpty())
        ReportException(QString::fromLatin1(UNIT_NAME), QStringLiteral("btnOKClick"),
                        result.unloggedFailures.join(gblLineBreak));
}

void TfrmImport::btnCancelClick()
{
    // Ignored while an import runs.
    if (m_importing)
        return;
    // Preferences are saved on Cancel as well as on OK.
    SavePreferences();
    reject();
}

void TfrmImport::reject()
{
    // Escape and the close button also end up here, so those are ignored while an import runs too.
    if (!m_importing)
        QDialog::reject();
}
