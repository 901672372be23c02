#pragma once
// TfrmImport: the dialog through which events come in from files. It gathers
// the source (a file, or a logbook of the Forerunner folder), the date filter,
// the defaults and the time zone, and hands the work to the importer that the
// exchange layer's registry picks; the pipeline there filters, checks for
// duplicates, stores and counts. The dialog only shows what came of it.

#include "ImportPrompt.h"
#include "Records.h"

#include <QDateTime>
#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace Ui {
class frmImport;
}

struct TImportContext;
struct TImportResult;

class TfrmImport : public QDialog {
    Q_OBJECT

public:
    // prompt: who answers the duplicate question; message boxes when null.
    explicit TfrmImport(QWidget *owner, TImportPrompt *prompt = nullptr);
    ~TfrmImport() override;

    // ---- results for the main window
    std::vector<TEventInfoStructure> ImportedEvents;   // stored events, in storing order
    int ImportedEventCount() const { return int(ImportedEvents.size()); }
    int PlannedEventCount = 0;
    bool EventsImported = false;

    // ---- state
    bool Creating = false;
    QString GarminFilePath;
    QString ImportEventTypeName;
    QString MSRunTypeName;
    QString MSBikeTypeName;
    QString MSOtherTypeName;
    int ImportClass = 0;
    // The file picker's filter index (counted from 1; 0: the first filter).
    int FilterIndex = 0;

    // ---- hooks, replaceable so that tests open no modal window
    // Opens the reference-data dialog for a new entity of the mode.
    std::function<void(int mode)> OpenEntityDialog;
    // Asks for a file to import (see TPickFile); empty when cancelled.
    std::function<QString(const QString &startFolder, const QString &filters, QString &chosenFilter)> PickFile;
    // Asks for the Forerunner logbook folder; empty when cancelled.
    std::function<QString()> PickFolder;
    // The present moment (the system clock when empty).
    std::function<QDateTime()> Clock;

    // ---- handlers
    void FormCreate();
    void radFileClick();
    void btnNewTypeClick();
    void EnableOKButton();
    void edtImportFileChange();
    void cboEventClassChange();
    void cboMSRunChange();
    void btnNewEventTypeClick();
    void btnNewCourseClick();
    void btnOKClick();
    void btnCancelClick();

    void LoadPreferences();
    void SavePreferences();
    void LoadTimeZoneInformation();
    void LoadForeRunnerFiles();
    QString GetBinFileName() const;
    void LoadEventTypes();
    void SetEventClass();
    void SetMSEventClass();
    void SetEventTypes();
    void UpdateGUI();
    void EnableMultiSportSupport(bool enable);
    void LoadNewEntityForm(int mode);

    // The context of an import with the dialog's present choices.
    TImportContext BuildContext(TImportPrompt &prompt) const;

    Ui::frmImport *form() const { return ui.get(); }

    // While an import runs the dialog can neither start another nor close.
    void reject() override;

private:
    std::unique_ptr<Ui::frmImport> ui;
    TImportPrompt *m_prompt = nullptr;
    bool m_importing = false;
    QDateTime Now() const;
    void ReportResult(const TImportResult &result);
};
