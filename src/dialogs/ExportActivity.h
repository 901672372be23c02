#pragma once
// TfrmExport: writes events into a file of the program's own format. The user
// chooses the file, which events (all, logged or planned), a date filter and
// optionally a class and an event type. The events come from the caller (the
// main window's tree) through EventSource; details a record has not loaded
// yet are read for the file without changing the caller's records.

#include "Records.h"

#include <QDateTime>
#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace Ui {
class frmExport;
}

class TfrmExport : public QDialog {
    Q_OBJECT

public:
    explicit TfrmExport(QWidget *owner);
    ~TfrmExport() override;

    // ---- hooks
    // Every event of the tree, in tree order.
    std::function<std::vector<TEventInfoStructure>()> EventSource;
    // The same one at a time, so that a long log is never held whole; when
    // set, it is used instead of EventSource.
    std::function<void(const std::function<void(TEventInfoStructure &)> &each)> EventStream;
    // Asks for the export file (see TPickFile); empty when cancelled.
    std::function<QString(const QString &startFolder, const QString &filters, QString &chosenFilter)> PickFile;

    int ExportClass = -1;
    QString ExportEventTypeName;
    // The file picker's filter index (counted from 1; 0: the first filter).
    int FilterIndex = 0;
    // What the last OK did: the events written, and whether the file was saved.
    int ExportedCount = 0;
    bool Exported = false;

    void FormCreate();
    void btnBrowseClick();
    void EnableOKButton();
    void edtExportFileChange();
    void radAllClick();
    void cboEventClassChange();
    void cboEventTypeChange();
    void btnOKClick();
    void btnCancelClick();
    void LoadPreferences();
    void SavePreferences();
    void SetEventClass();
    void SetEventTypes();
    void LoadEventTypes();

    Ui::frmExport *form() const { return ui.get(); }

private:
    std::unique_ptr<Ui::frmExport> ui;
};
