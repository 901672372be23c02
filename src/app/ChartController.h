#pragma once
// The chart page's controls: the period, graph kind, class and lines that the
// user chooses, and the drawing of the chosen graph through a TChartPage. It
// asks the store for the data and its window for the user, unit, class filter
// and today; the lines preference it reports through a signal.

#include "ChartData.h"

#include <QObject>

#include <functional>

namespace Ui {
class frmMain;
}
class TChartPage;
class TdbModule;

// What the chart asks its window for.
struct TChartSources {
    std::function<TdbModule *()> store;        // the store the window shows; nullptr while none
    std::function<int()> user;                 // the current user
    std::function<int()> measurementSystem;    // the user's unit
    std::function<int()> classFilter;          // the tree's class filter
    std::function<QDate()> today;
    std::function<bool()> showLines;           // the preference the page starts with
    std::function<bool()> startingUp;          // while true, the lines box changes nothing
};

class TChartController : public QObject {
    Q_OBJECT
public:
    // form: the main window's form, whose chart page's controls these are.
    TChartController(Ui::frmMain *form, TChartSources sources, QObject *parent);

    // What selecting "Graphs" does: the chart page comes to the front, the
    // first period and graph kind are chosen when none is, and the chart drawn.
    void ShowGraphs();
    // The chart page, set up on first use.
    TChartPage *Page();
    // The chart's request from the page's controls, today and the user's unit.
    TChartRequest Request() const;

    // The controls' handlers.
    void btnGraphClick();
    void cboTimePeriodChange();
    void cboGraphTypeChange();
    void chkShowLinesClick();

signals:
    // The user turned the connecting lines on or off.
    void ShowLinesChanged(bool show);

private:
    void LoadGraphTypeCombo();

    Ui::frmMain *ui = nullptr;
    TChartSources m_sources;
    TChartPage *m_page = nullptr;   // a child of this controller
};
