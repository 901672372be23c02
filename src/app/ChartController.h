#pragma once
// The chart page's controls: the period, graph kind, class and lines that the
// user chooses, and the drawing of the chosen graph through a TChartPage. It
// asks the store for the data and its window for the user, unit, class filter
// and today; the lines preference it reports through a signal.

#include "ChartData.h"

#include <QObject>

#include <QString>

#include <functional>

class QChartView;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QWidget;
class TChartPage;
class TdbModule;

// The window's widgets of the chart page.
struct TChartWidgets {
    QStackedWidget *pages = nullptr;   // the window's right-hand pages
    QWidget *chartPage = nullptr;      // the chart's page among them
    QChartView *view = nullptr;
    QComboBox *timePeriod = nullptr;
    QLabel *userWeeksLabel = nullptr;
    QSpinBox *userWeeks = nullptr;
    QLabel *fromLabel = nullptr;
    QDateEdit *from = nullptr;
    QLabel *toLabel = nullptr;
    QDateEdit *to = nullptr;
    QComboBox *graphType = nullptr;
    // The class: run unless bike or swim is checked.
    QRadioButton *bike = nullptr;
    QRadioButton *swim = nullptr;
    QCheckBox *showLines = nullptr;
    QPushButton *graph = nullptr;
};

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
    TChartController(const TChartWidgets &widgets, TChartSources sources, QObject *parent);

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
    // The week count's keys: digits and backspace pass, "," and "." become the
    // decimal separator (which the whole-number box then refuses), every other
    // key is dropped.
    static void edtUserWeeksKeyPress(QString &keys);
    // A week count emptied by the user is "1" again at once.
    void edtUserWeeksChange();

signals:
    // The user turned the connecting lines on or off.
    void ShowLinesChanged(bool show);

private:
    void LoadGraphTypeCombo();

    TChartWidgets m_widgets;
    TChartSources m_sources;
    TChartPage *m_page = nullptr;   // a child of this controller
};
