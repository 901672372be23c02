// The main window's export command: the export dialog over the events of the tree.

#include "EventTree.h"
#include "ExportDialog.h"
#include "MainWindow.h"

#include "ErrorLog.h"

#include <QSet>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

void TfrmMain::actExportEventsExecute()
{
    try {
        TfrmExport dialog(this);
        dialog.EventSource = [this] {
            // Every event node in tree order; an event listed under several
            // branches is written once.
            std::vector<TEventInfoStructure> events;
            QSet<QPair<int, int>> seen;
            for (QTreeWidgetItemIterator it(trvEvents()); *it; ++it) {
                if ((*it)->childCount() > 0)
                    continue;
                const TEventInfoStructure *record = EventOf(*it);
                if (!record || seen.contains({record->evt_type, record->evt_id}))
                    continue;
                seen.insert({record->evt_type, record->evt_id});
                events.push_back(*record);
            }
            return events;
        };
        dialog.exec();
    } catch (const std::exception &e) {
        ReportException("Main", "actExportEventsExecute", e);
    }
}
