#pragma once
// Where the user asks for a printed report: the preview (with "Save as PDF..."),
// the printer, and the activity report's driver.

#include "ActivityReport.h"

#include <functional>

class QWidget;

// The current user, unit and clock, as the commands that print pass them on.
TReportContext CurrentReportContext();

// Previews the report (preview true) or prints it after the print dialog.
void ShowReport(TBandReport &report, bool preview, QWidget *parent);
// Asks for a file name and writes the report there as PDF; a failure is
// reported to the user.
void SaveReportPdf(TBandReport &report, QWidget *parent);

// The activity report of a period: StartDate and EndDate are exclusive
// "MM/DD/YYYY" texts (EndDate may be empty), ClassFilter 0 to 5. Failures are
// reported here, once. show, when given, takes the finished report in place
// of the preview or the printer.
using TShowDocument = std::function<void(TBandReport &report, bool preview)>;
void ViewReport(const QString &StartDate, const QString &EndDate, int ClassFilter, bool Preview, const QString &Title,
                bool Detailed, const TReportContext &context, QWidget *parent, const TShowDocument &show = {});
