// Preview, printing and PDF files of the printed reports.

#include "ReportViewer.h"

#include "AppState.h"
#include "ErrorLog.h"
#include "EventText.h"
#include "UiHelpers.h"
#include "UiService.h"
#include "WaitCursor.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QToolBar>

// The report context takes the current user and measurement scale from the main state, stamped
// with the time of the call.
TReportContext CurrentReportContext()
{
    TReportContext context;
    context.userId = frmMainState().CurrentUser;
    context.measurementScale = frmMainState().DefaultMeasurementScale;
    context.now = QDateTime::currentDateTime();
    return context;
}

void SaveReportPdf(TBandReport &report, QWidget *parent)
{
    QString name = report.title;
    // Each run of characters other than letters, digits, space, "_" and "-" becomes one space, and
    // simplified then collapses spaces. For example, "Runs: 5km/day" becomes "Runs  5km day" and
    // then "Runs 5km day".
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9 _-]+")), QStringLiteral(" "));
    name = name.simplified();
    // A title with no allowed characters at all still proposes a file name.
    if (name.isEmpty())
        name = QStringLiteral("Halvora report");
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString fileName = QFileDialog::getSaveFileName(parent, QStringLiteral("Save as PDF"),
                                                          QDir(folder).filePath(name + QStringLiteral(".pdf")),
                                                          QStringLiteral("PDF files (*.pdf)"));
    // An empty name means the user cancelled the dialog.
    if (fileName.isEmpty())
        return;
    QString error;
    bool written = false;
    {
        // The wait cursor is scoped to the export alone, so it is gone before any error message
        // appears.
        TWaitCursor wait;
        written = report.ExportPdf(fileName, &error);
    }
    // The message shows the chosen path with native separators, followed by the export's own error
    // text.
    if (!written)
        ShowMessage(TUiService::Error,
                    QStringLiteral("The report could not be saved as") + gblLineBreak
                        + QDir::toNativeSeparators(fileName) + gblLineBreak + error,
                    TUiService::OkButton, parent);
}

namespace {
// Shows the print preview (modal). With savePdf, the preview's tool bar
// offers "Save as PDF..." and calls it.
void PreviewReport(TBandReport &report, QWidget *parent, const std::function<void()> &savePdf)
{
    QPrinter printer(QPrinter::HighResolution);
    report.ApplyPageLayout(printer);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(report.title);
    // F1 opens the help here as in every other window.
    InstallHelpKey(&dialog);
    if (savePdf)
        if (QToolBar *bar = dialog.findChild<QToolBar *>()) {
            bar->addSeparator();
            QAction *save = bar->addAction(QStringLiteral("Save as PDF..."));
            save->setObjectName(QStringLiteral("actSavePdf"));
            // The dialog is the connection's context, so the action's connection ends with the
            // dialog.
            QObject::connect(save, &QAction::triggered, &dialog, savePdf);
        }
    // The preview asks for a repaint whenever it needs pages. Capturing the report by reference
    // holds only because exec below keeps the dialog modal within this call.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&report](QPrinter *p) { report.Render(p); });
    dialog.exec();
}

// Asks for a printer and prints; false when the user cancelled.
bool PrintReport(TBandReport &report, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    report.ApplyPageLayout(printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print"));
    // A cancelled print dialog renders nothing.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    report.Render(&printer);
    return true;
}
} // namespace

void ShowReport(TBandReport &report, bool preview, QWidget *parent)
{
    // Only the preview route offers saving as PDF; ShowReport ignores PrintReport's result.
    if (preview)
        PreviewReport(report, parent, [&report, parent] { SaveReportPdf(report, parent); });
    else
        PrintReport(report, parent);
}

void ViewReport(const QString &StartDate, const QString &EndDate, int ClassFilter, bool Preview, const QString &Title,
                bool Detailed, const TReportContext &context, QWidget *parent, const TShowDocument &show)
{
    try {
        // A failure here or while building the report ends in the catch below, and nothing is
        // shown.
        TdbModule &db = RequiredDbModule();
        std::unique_ptr<TrptDetails> report;
        {
            TWaitCursor wait;
            report = CreateActivityReport(db, StartDate, EndDate, ClassFilter, Title, Detailed, context);
        }
        // Unadded times are reported before the report is shown.
        ReportUnaddedTimes(report->UnaddedTimes, report->FirstUnaddedTime);
        // A caller-supplied show function replaces the default preview or print.
        if (show)
            show(*report, Preview);
        else
            ShowReport(*report, Preview, parent);
        if (!report->UnreadableFigures.isEmpty()) {
            // The reasons are sorted so the logged list has a fixed order. They are logged only
            // after the report has been shown.
            QStringList reasons = report->UnreadableFigures.values();
            reasons.sort();
            ReportException(QStringLiteral("rptDetailedActivity"), QStringLiteral("rptDetailsNeedData"),
                            QStringLiteral("Figures of the report left empty: ") + reasons.join(QLatin1Char(' ')));
        }
    } catch (const std::exception &e) {
        ReportException("Globals", "ViewReport", e);
    }
}
