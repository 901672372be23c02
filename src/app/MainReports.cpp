// The main window's report commands: the summary and detailed activity report
// of the selected week or saved search.

#include "EventTreeController.h"
#include "MainWindow.h"

#include "ErrorLog.h"
#include "ReportViewer.h"

#include <QTreeWidget>

void TfrmMain::actViewSummaryReportExecute(bool detailed)
{
    try {
        QString startText, endText, title;
        if (!SummaryReportArguments(m_tree->Widget()->currentItem(), startText, endText, title))
            return;
        ViewReport(startText, endText, State().FilterByClass, true, title, detailed, CurrentReportContext(), this);
    } catch (const std::exception &e) {
        ReportException("Main", "actViewSummaryReportExecute", e);
    }
}
