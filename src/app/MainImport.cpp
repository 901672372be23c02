// The main window's import command: the import dialog, then the stored events
// placed in the tree with their counts.

#include "ImportDialog.h"
#include "MainWindow.h"

#include "ErrorLog.h"

void TfrmMain::actImportExecute()
{
    try {
        TfrmImport dialog(this);
        if (dialog.exec() == QDialog::Accepted && dialog.EventsImported)
            PlaceImportedEvents(dialog.ImportedEvents, dialog.PlannedEventCount);
    } catch (const std::exception &e) {
        ReportException("Main", "actImportExecute", e);
    }
}
