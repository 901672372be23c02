// The chart page's controls and the drawing of the chosen graph kind over the
// chosen period and class.

#include "ChartController.h"

#include "DataModule.h"
#include "ErrorLog.h"
#include "MainChart.h"
#include "NumberEdit.h"
#include "Records.h"
#include "UiService.h"
#include "WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>

namespace {
// The unit name given to ReportException with the failing handler's name.
constexpr const char *MAIN_UNIT = "Main";
} // namespace

TChartController::TChartController(const TChartWidgets &widgets, TChartSources sources, QObject *parent)
    : QObject(parent)
    , m_widgets(widgets)
    , m_sources(std::move(sources))
{
    // The key filter and the text watch are attached only when the week box exists.
    if (m_widgets.userWeeks) {
        // Each key typed into the week box goes through edtUserWeeksKeyPress, which rewrites the
        // typed text in place before the box takes it.
        new TNumberKeyFilter(m_widgets.userWeeks, &TChartController::edtUserWeeksKeyPress);
        // The box's edit reports every change of its text, also one that leaves
        // no number (which the box itself keeps to itself until editing ends).
        if (auto *edit = m_widgets.userWeeks->findChild<QLineEdit *>())
            connect(edit, &QLineEdit::textChanged, this, [this] { edtUserWeeksChange(); });
    }
}

void TChartController::edtUserWeeksKeyPress(QString &keys) { FilterNumberText(keys); }

void TChartController::edtUserWeeksChange()
{
    // The box's text carries its suffix; the number is its clean text.
    if (m_widgets.userWeeks->cleanText().trimmed().isEmpty())
        m_widgets.userWeeks->setValue(1);   // rewrites the box's text even when the count was 1
}

TChartPage *TChartController::Page()
{
    // The page is set up once, so later calls neither make a second page nor connect the handlers
    // again, and each handler runs once per signal.
    if (m_page)
        return m_page;
    m_page = new TChartPage(m_widgets.view, this);
    {
        // The saved preference is set with the box's signals blocked, so the start state raises no
        // notice.
        const QSignalBlocker block(m_widgets.showLines);
        m_widgets.showLines->setChecked(m_sources.showLines());
    }
    // The handlers are connected only here, so the controls do nothing until the page is first
    // asked for.
    connect(m_widgets.timePeriod, &QComboBox::currentIndexChanged, this, [this] { cboTimePeriodChange(); });
    connect(m_widgets.graphType, &QComboBox::currentIndexChanged, this, [this] { cboGraphTypeChange(); });
    connect(m_widgets.showLines, &QCheckBox::clicked, this, [this] { chkShowLinesClick(); });
    connect(m_widgets.graph, &QPushButton::clicked, this, [this] { btnGraphClick(); });
    return m_page;
}

void TChartController::ShowGraphs()
{
    try {
        m_widgets.pages->setCurrentWidget(m_widgets.chartPage);
        // The page and its connections exist before the combo indexes are set below, so those
        // changes reach the handlers.
        Page();
        if (m_widgets.timePeriod->currentIndex() < 0) {
            m_widgets.timePeriod->setCurrentIndex(0);
            // Also called directly, so the week box and the date controls match period 0.
            cboTimePeriodChange();
        }
        if (m_widgets.graphType->currentIndex() < 0) {
            // The kinds are loaded with the combo's signals blocked; the index set next goes
            // through cboGraphTypeChange, which sets the lines box for the first kind.
            LoadGraphTypeCombo();
            m_widgets.graphType->setCurrentIndex(0);
        }
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "trvEventsChange", e);
    }
    // Outside the try, so the chart is drawn even after a failure above; the drawing reports its
    // own failures.
    btnGraphClick();
}

void TChartController::LoadGraphTypeCombo()
{
    try {
        const QSignalBlocker block(m_widgets.graphType);
        m_widgets.graphType->clear();
        m_widgets.graphType->addItems(GraphKindNames());
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "LoadGraphTypeCombo", e);
    }
}

TChartRequest TChartController::Request() const
{
    TChartRequest r;
    r.graphKind = m_widgets.graphType->currentIndex();
    r.period = m_widgets.timePeriod->currentIndex();
    r.weekCount = m_widgets.userWeeks->value();
    r.from = m_widgets.from->date();
    r.to = m_widgets.to->date();
    r.today = m_sources.today();
    // The class comes from the radio buttons: bike first, then swim, and any other state counts as
    // run.
    r.eventClass = m_widgets.bike->isChecked() ? EVENT_CLASS_BIKE
        : m_widgets.swim->isChecked()          ? EVENT_CLASS_SWIM
                                            : EVENT_CLASS_RUN;
    r.measurementScale = m_sources.measurementSystem();
    r.treeClassFilter = m_sources.classFilter();
    return r;
}

void TChartController::btnGraphClick()
{
    // The wait cursor holds for the whole drawing and goes when the method returns.
    const TWaitCursor wait;
    TChartPage *page = Page();
    try {
        // Cleared first, so a kind out of range or a refused date range leaves an empty chart
        // rather than the last one.
        page->Clear();
        const TChartRequest request = Request();
        // Only kinds from distance-time to time-HR are drawn; no kind chosen (index -1) draws
        // nothing.
        if (request.graphKind >= GRAPH_DISTANCE_TIME && request.graphKind <= GRAPH_TIME_HR) {
            // The date order is checked only for the date-range period; equal dates pass.
            if (request.period == CHART_DATE_RANGE && request.from > request.to) {
                ShowMessage(TUiService::Warning, QStringLiteral("The \"From\" date lies after the \"To\" date."),
                            TUiService::OkButton, m_widgets.chartPage->window());
            } else {
                // Loader names in graph-kind order; they name the failing step in the report.
                static const char *const loaders[] = {"LoadDistanceTimeInfo", "LoadPaceSpeedInfo", "LoadPaceHRInfo",
                                                      "LoadSpeedHRInfo",      "LoadDistanceHRInfo", "LoadTimeHRInfo"};
                try {
                    TdbModule *db = m_sources.store();
                    // A missing store is thrown so it is reported under the loader's name like any
                    // other failure.
                    if (!db)
                        throw std::runtime_error("The data module is not available.");
                    const TChartData data = LoadChartData(*db, m_sources.user(), request);
                    page->Render(data, m_widgets.showLines->isChecked());
                } catch (const std::exception &e) {
                    ReportException(MAIN_UNIT, loaders[request.graphKind], e);
                }
            }
        }
        // After each attempt the lines box is enabled for every kind past distance-time;
        // cboGraphTypeChange keeps it disabled until then.
        m_widgets.showLines->setEnabled(request.graphKind > GRAPH_DISTANCE_TIME);
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "btnGraphClick", e);
    }
}

void TChartController::cboTimePeriodChange()
{
    try {
        const int period = m_widgets.timePeriod->currentIndex();
        // The week count can be edited only for the custom-weeks period.
        const bool custom = period == CHART_CUSTOM_WEEKS;
        m_widgets.userWeeksLabel->setEnabled(custom);
        m_widgets.userWeeks->setEnabled(custom);
        const bool range = period == CHART_DATE_RANGE;
        for (QWidget *w : {static_cast<QWidget *>(m_widgets.fromLabel), static_cast<QWidget *>(m_widgets.from),
                           static_cast<QWidget *>(m_widgets.toLabel), static_cast<QWidget *>(m_widgets.to)})
            w->setVisible(range);
        // Each switch to the date range resets the dates: "From" 28 days before today, "To" today.
        if (range) {
            const QDate today = m_sources.today();
            m_widgets.from->setDate(today.addDays(-28));
            m_widgets.to->setDate(today);
        }
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "cboTimePeriodChange", e);
    }
}

void TChartController::cboGraphTypeChange()
{
    // The lines box is shown only for kinds after distance-time.
    const bool lines = m_widgets.graphType->currentIndex() > GRAPH_DISTANCE_TIME;
    m_widgets.showLines->setVisible(lines);
    m_widgets.showLines->setEnabled(false);   // until the next drawing
}

void TChartController::chkShowLinesClick()
{
    try {
        // While starting up, a click neither notifies the window nor changes the chart.
        if (m_sources.startingUp())
            return;
        // The window learns the new preference first, then the page shows or hides the lines to
        // match the box.
        emit ShowLinesChanged(m_widgets.showLines->isChecked());
        Page()->SetLinesVisible(m_widgets.showLines->isChecked());
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "chkShowLinesClick", e);
    }
}
