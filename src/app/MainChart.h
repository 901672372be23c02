#pragma once
// The chart page of the main window: draws a TChartData (see ChartData.h) into
// the form's chart view, with bars or diamond-pointed lines on two value axes,
// marks that a click on their series turns on and off, and time axes that read
// hours beyond 24.

#include "ChartData.h"

#include <QObject>
#include <QPointer>

#include <vector>

class QAbstractAxis;
class QAbstractSeries;
class QChart;
class QChartView;
class QGraphicsItem;
class QLineSeries;

class TChartPage : public QObject {
    Q_OBJECT
public:
    TChartPage(QChartView *view, QObject *parent);
    ~TChartPage() override;

    // Replaces whatever the chart shows by the data.
    void Render(const TChartData &data, bool showLines);
    // Removes every series, axis and mark, and the title.
    void Clear();
    // Shows or hides the connecting lines of every line series.
    void SetLinesVisible(bool visible);
    // Turns the marks of one series (by its title) on or off; what a click on
    // the series does.
    void chtChartClickSeries(int seriesIndex);
    bool MarksVisible(int seriesIndex) const;
    int SeriesCount() const { return int(m_series.size()); }
    QString SeriesTitle(int seriesIndex) const;
    // The texts of the marks of one series, in point order (hidden ones too).
    QStringList MarkTexts(int seriesIndex) const;
    // The labels of the right (or left) axis as drawn.
    QStringList AxisLabels(bool right) const;
    QChart *chart() const;

    // A tick step that gives at most eight steps up to the maximum: 1, 2 or 5
    // times a power of ten for numbers; whole minutes and hours for times.
    static double NumberStep(double maximum);
    static double TimeStepDays(double maximumDays);

private:
    struct TMark {
        double x = 0;
        double y = 0;
        QGraphicsItem *item = nullptr;
    };
    struct TSeriesView {
        QString title;
        QAbstractSeries *plotted = nullptr;   // the series that the marks map through
        QLineSeries *line = nullptr;          // line series: the connecting line
        bool marksVisible = true;
        bool lineMarks = false;               // marks stand 20 pixels above their point
        std::vector<TMark> marks;
    };

    // The bottom axis of the buckets' labels.
    QAbstractAxis *MakeCategoryAxis(const TChartData &data);
    QAbstractAxis *MakeAxis(const TChartAxisData &axis, Qt::Alignment alignment, double displayMax);
    // A line series with its diamond points, drawn for the series view at index.
    void AddLineSeries(int index, const TChartSeriesData &s, QAbstractAxis *x, QAbstractAxis *y, bool showLines);
    void AddMarks(TSeriesView &view, const std::vector<TChartPoint> &points, quint32 rgb, double xOffset,
                  double scale);
    void PlaceMarks();

    QPointer<QChartView> m_view;
    std::vector<TSeriesView> m_series;
    QStringList m_leftLabels;
    QStringList m_rightLabels;
};
