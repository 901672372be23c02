// The main window's import command: the import dialog stores the events (the
// tree places them on the store's notice); then the last one is selected and
// the counts are reported.

#include "EventTreeController.h"
#include "ImportDialog.h"
#include "MainWindow.h"
#include "WaitCursor.h"

#include "ui_MainWindow.h"

#include "ErrorLog.h"
#include "UiService.h"

#include <QTreeWidget>

namespace {
constexpr const char *MAIN_UNIT = "Main";

// Empty below 1.
QString ImportPlannedMessage(int plannedCount)
{
    if (plannedCount < 1)
        return QString();
    const QString reason = QStringLiteral("due to the") + gblLineBreak
                           + QStringLiteral("event duration and/or distance being zero (or undefined).") + gblLineBreak
                           + gblLineBreak;
    if (plannedCount == 1)
        return QStringLiteral("There was one event imported as a planned event ") + reason
               + QStringLiteral("You can convert this via the Planned Events node.");
    return QStringLiteral("There were ") + QString::number(plannedCount)
           + QStringLiteral(" events imported as planned events ") + reason
           + QStringLiteral("You can convert these via the Planned Events node.");
}

QString ImportStatusText(int importedCount)
{
    return QString::number(importedCount) + QStringLiteral(" events imported.");
}
} // namespace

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

void TfrmMain::PlaceImportedEvents(const std::vector<TEventInfoStructure> &imported, int plannedCount)
{
    try {
        {
            TWaitCursor wait;
            // The tree placed the stored events on the store's notice, where
            // their weeks are loaded, and the calendar marked their days;
            // imported events are captioned by the template, whatever their
            // title.
            std::vector<TEventKey> keys;
            keys.reserve(imported.size());
            for (const TEventInfoStructure &record : imported)
                keys.push_back(KeyOf(record));
            m_tree->CaptionByTemplate(keys);
            if (!imported.empty()) {
                QTreeWidgetItem *last = m_tree->FindEventNode(KeyOf(imported.back()));
                m_tree->CaptionByTemplate(last);
                if (last)
                    ui->trvEvents->setCurrentItem(last);
            }
        }
        ShowImportCounts(int(imported.size()), plannedCount);
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "actImportExecute", e);
    }
}

void ShowImportCounts(int importedCount, int plannedCount)
{
    if (plannedCount > 0)
        ShowMessage(TUiService::Information, ImportPlannedMessage(plannedCount), TUiService::OkButton, frmMain());
    UpdateStatusTimer(ImportStatusText(importedCount));
}
