// The views' controllers of the main window: the month calendar, the detail
// panes, the chart page, the tray and the status message. The window makes
// them, hands each what it asks for (the store, the user and unit, the tree's
// nodes, today) and wires their signals.

#include "MainWindow.h"

#include "ui_MainWindow.h"

#include "CalendarController.h"
#include "ChartController.h"
#include "DataModule.h"
#include "EventTreeController.h"
#include "DetailPanes.h"
#include "StatusTimer.h"
#include "TrayController.h"

#include <QApplication>
#include <QTreeWidget>

namespace {
// Collects the form's widgets into one struct, so the detail panes take only the widgets they fill
// and do not need the whole form.
TDetailPaneWidgets DetailPaneWidgets(Ui::frmMain &ui)
{
    TDetailPaneWidgets w;
    w.tree = ui.trvEvents;
    w.eventDate = ui.lblEventDate;
    w.startTime = ui.lblEventStartTime;
    w.eventType = ui.lblEventType;
    w.course = ui.lblCourse;
    w.courseDescription = ui.memCourse;
    w.laps = ui.lsvLapData;
    w.metrics = ui.valMetrics;
    w.gear = ui.lstGear;
    w.notes = ui.memNotes;
    w.hrNotes = ui.memHRNotes;
    w.totalDistance = ui.lblTotalDistance;
    w.totalTime = ui.lblTotalTime;
    w.avgSpeed = ui.lblAvgSpeed;
    w.avgPace = ui.lblAvgPace;
    w.calsBurned = ui.lblCalsBurned;
    return w;
}

// Collects the chart page and its controls into one struct for the chart controller.
TChartWidgets ChartWidgets(Ui::frmMain &ui)
{
    TChartWidgets w;
    w.pages = ui.stkRight;
    w.chartPage = ui.pnlChart;
    w.view = ui.chtChart;
    w.timePeriod = ui.cboTimePeriod;
    w.userWeeksLabel = ui.lblUserWeeks;
    w.userWeeks = ui.edtUserWeeks;
    w.fromLabel = ui.lblFrom;
    w.from = ui.dtpFrom;
    w.toLabel = ui.lblTo;
    w.to = ui.dtpTo;
    w.graphType = ui.cboGraphType;
    w.bike = ui.radBike;
    w.swim = ui.radSwim;
    w.showLines = ui.chkShowLines;
    w.graph = ui.btnGraph;
    return w;
}
} // namespace

void TfrmMain::CreateControllers()
{
    // Status messages go to the third status panel, which the status timer also clears.
    m_statusMessage = std::make_unique<TStatusMessage>(m_statusPanels[2]);

    // Each source is a lambda that reads its value on every call, so the calendar follows later
    // changes of user and filter rather than the values at creation.
    TCalendarSources days;
    days.store = [] { return dbModule(); };
    days.user = [this] { return State().CurrentUser; };
    days.classFilter = [this] { return State().FilterByClass; };
    // Searches "Planned Events" before "Event History", loading each node's children on demand.
    // m_tree is read when the lambda runs, not when it is created.
    days.firstEventNodeOn = [this](const QDate &day) {
        // "Planned Events" precedes "Event History": a planned event of the
        // day is found before a logged one.
        return FirstEventNodeUnder(day, {m_tree->gblPlannedEventsNode, m_tree->gblEventHistoryNode},
                                   [this](QTreeWidgetItem *node) { m_tree->EnsureChildrenLoaded(node); });
    };
    m_calendar = new TCalendarController(ui->moCal, std::move(days), this);
    // Setting the current item raises currentItemChanged, which runs trvEventsChange for the
    // chosen event.
    connect(m_calendar, &TCalendarController::EventChosen, this,
            [this](QTreeWidgetItem *node) { ui->trvEvents->setCurrentItem(node); });

    TDetailSources shown;
    shown.store = [] { return dbModule(); };
    // Read on each use, so a change of measurement system in the settings is picked up on the next
    // load.
    shown.measurementSystem = [this] { return State().DefaultMeasurementScale; };
    shown.findNode = [this](const TEventKey &key) { return m_tree->FindEventNode(key); };
    m_details = new TDetailPanes(DetailPaneWidgets(*ui), std::move(shown), this);

    TChartSources graphs;
    graphs.store = [] { return dbModule(); };
    graphs.user = [this] { return State().CurrentUser; };
    graphs.measurementSystem = [this] { return State().DefaultMeasurementScale; };
    graphs.classFilter = [this] { return State().FilterByClass; };
    graphs.today = [this] { return Today(); };
    graphs.showLines = [this] { return State().ShowGraphLines; };
    graphs.startingUp = [this] { return State().StartingUp; };
    m_chart = new TChartController(ChartWidgets(*ui), std::move(graphs), this);
    // When the chart controller changes the line setting, the new value is written back to the
    // shared state, which graphs.showLines reads.
    connect(m_chart, &TChartController::ShowLinesChanged, this, [this](bool show) { State().ShowGraphLines = show; });

    // The tray controller gets the three commands its menu offers and a callback that runs the
    // main window's exit.
    m_tray = new TTrayController(this, TTrayCommands{actNewEvent, actPlannedEvent, actImport, [this] { mnuMainExitClick(); }},
                                 this);
}
