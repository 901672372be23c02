// The main window's export command: the export dialog over every event that
// the tree shows, read from the store.

#include "ExportActivity.h"
#include "MainWindow.h"

#include "DataModule.h"
#include "ErrorLog.h"
#include "EventListing.h"
#include "EventStream.h"

namespace {
// The tree fills its weeks when they are opened, so its nodes are not every
// event: the store gives the events the tree shows (the current user's,
// through the class filter), in tree order ("Planned Events" before "Event
// History", each newest first), each once, with their laps, gear and weather.
TEventListFilter ExportListFilter()
{
    const TMainState &st = frmMainState();
    TEventListFilter filter;
    filter.userId = st.CurrentUser;
    filter.classFilter = st.FilterByClass;
    return filter;
}
} // namespace

std::vector<TEventInfoStructure> TfrmMain::ExportEvents() const
{
    return GetUserEventRecords(RequiredDbModule(), ExportListFilter(), true, true);
}

void TfrmMain::actExportEventsExecute()
{
    try {
        TfrmExport dialog(this);
        dialog.EventSource = [this] { return ExportEvents(); };
        // The export reads the events a batch at a time instead of all at once.
        dialog.EventStream = [](const std::function<void(TEventInfoStructure &)> &each) {
            ForEachUserEventRecord(RequiredDbModule(), ExportListFilter(), each);
        };
        dialog.exec();
    } catch (const std::exception &e) {
        ReportException("Main", "actExportEventsExecute", e);
    }
}
