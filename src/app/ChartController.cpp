// The chart page's controls and the drawing of the chosen graph kind over the
// chosen period and class.

#include "ChartController.h"

#include "ui_MainWindow.h"

#include "DataModule.h"
#include "ErrorLog.h"
#include "MainChart.h"
#include "Records.h"
#include "UiService.h"
#include "WaitCursor.h"

#include <QSignalBlocker>

namespace {
constexpr const char *MAIN_UNIT = "Main";
} // namespace

TChartController::TChartController(Ui::frmMain *form, TChartSources sources, QObject *parent)
    : QObject(parent)
    , ui(form)
    , m_sources(std::move(sources))
{
}

TChartPage *TChartController::Page()
{
    if (m_page)
        return m_page;
    m_page = new TChartPage(ui->chtChart, this);
    {
        const QSignalBlocker block(ui->chkShowLines);
        ui->chkShowLines->setChecked(m_sources.showLines());
    }
    connect(ui->cboTimePeriod, &QComboBox::currentIndexChanged, this, [this] { cboTimePeriodChange(); });
    connect(ui->cboGraphType, &QComboBox::currentIndexChanged, this, [this] { cboGraphTypeChange(); });
    connect(ui->chkShowLines, &QCheckBox::clicked, this, [this] { chkShowLinesClick(); });
    connect(ui->btnGraph, &QPushButton::clicked, this, [this] { btnGraphClick(); });
    return m_page;
}

void TChartController::ShowGraphs()
{
    try {
        ui->stkRight->setCurrentWidget(ui->pnlChart);
        Page();
        if (ui->cboTimePeriod->currentIndex() < 0) {
            ui->cboTimePeriod->setCurrentIndex(0);
            cboTimePeriodChange();
        }
        if (ui->cboGraphType->currentIndex() < 0) {
            LoadGraphTypeCombo();
            ui->cboGraphType->setCurrentIndex(0);
        }
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "trvEventsChange", e);
    }
    btnGraphClick();
}

void TChartController::LoadGraphTypeCombo()
{
    try {
        const QSignalBlocker block(ui->cboGraphType);
        ui->cboGraphType->clear();
        ui->cboGraphType->addItems(GraphKindNames());
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "LoadGraphTypeCombo", e);
    }
}

TChartRequest TChartController::Request() const
{
    TChartRequest r;
    r.graphKind = ui->cboGraphType->currentIndex();
    r.period = ui->cboTimePeriod->currentIndex();
    r.weekCount = ui->edtUserWeeks->value();
    r.from = ui->dtpFrom->date();
    r.to = ui->dtpTo->date();
    r.today = m_sources.today();
    r.eventClass = ui->radBike->isChecked() ? EVENT_CLASS_BIKE
        : ui->radSwim->isChecked()          ? EVENT_CLASS_SWIM
                                            : EVENT_CLASS_RUN;
    r.measurementScale = m_sources.measurementSystem();
    r.treeClassFilter = m_sources.classFilter();
    return r;
}

void TChartController::btnGraphClick()
{
    const TWaitCursor wait;
    TChartPage *page = Page();
    try {
        page->Clear();
        const TChartRequest request = Request();
        if (request.graphKind >= GRAPH_DISTANCE_TIME && request.graphKind <= GRAPH_TIME_HR) {
            if (request.period == CHART_DATE_RANGE && request.from > request.to) {
                ShowMessage(TUiService::Warning, QStringLiteral("The \"From\" date lies after the \"To\" date."),
                            TUiService::OkButton, ui->pnlChart->window());
            } else {
                static const char *const loaders[] = {"LoadDistanceTimeInfo", "LoadPaceSpeedInfo", "LoadPaceHRInfo",
                                                      "LoadSpeedHRInfo",      "LoadDistanceHRInfo", "LoadTimeHRInfo"};
                try {
                    TdbModule *db = m_sources.store();
                    if (!db)
                        throw std::runtime_error("The data module is not available.");
                    const TChartData data = LoadChartData(*db, m_sources.user(), request);
                    page->Render(data, ui->chkShowLines->isChecked());
                } catch (const std::exception &e) {
                    ReportException(MAIN_UNIT, loaders[request.graphKind], e);
                }
            }
        }
        ui->chkShowLines->setEnabled(request.graphKind > GRAPH_DISTANCE_TIME);
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "btnGraphClick", e);
    }
}

void TChartController::cboTimePeriodChange()
{
    try {
        const int period = ui->cboTimePeriod->currentIndex();
        const bool custom = period == CHART_CUSTOM_WEEKS;
        ui->lblUserWeeks->setEnabled(custom);
        ui->edtUserWeeks->setEnabled(custom);
        const bool range = period == CHART_DATE_RANGE;
        for (QWidget *w : {static_cast<QWidget *>(ui->lblFrom), static_cast<QWidget *>(ui->dtpFrom),
                           static_cast<QWidget *>(ui->lblTo), static_cast<QWidget *>(ui->dtpTo)})
            w->setVisible(range);
        if (range) {
            const QDate today = m_sources.today();
            ui->dtpFrom->setDate(today.addDays(-28));
            ui->dtpTo->setDate(today);
        }
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "cboTimePeriodChange", e);
    }
}

void TChartController::cboGraphTypeChange()
{
    const bool lines = ui->cboGraphType->currentIndex() > GRAPH_DISTANCE_TIME;
    ui->chkShowLines->setVisible(lines);
    ui->chkShowLines->setEnabled(false);   // until the next drawing
}

void TChartController::chkShowLinesClick()
{
    try {
        if (m_sources.startingUp())
            return;
        emit ShowLinesChanged(ui->chkShowLines->isChecked());
        Page()->SetLinesVisible(ui->chkShowLines->isChecked());
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "chkShowLinesClick", e);
    }
}
