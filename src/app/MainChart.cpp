// The chart page's drawing: series, axes and the marks that a click turns on
// and off.

#include "MainChart.h"

#include "ErrorLog.h"
#include "Records.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBrush>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFontMetrics>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>

#include <cmath>
#include <memory>

namespace {
// Unit name passed to ReportException by the click handler.
constexpr const char *MAIN_UNIT = "Main";

// Stored colours carry no alpha; OR-ing in 0xFF000000 makes them opaque, so 0x2235AE becomes
// 0xFF2235AE.
QColor Rgb(quint32 rgb) { return QColor::fromRgb(QRgb(0xFF000000u | rgb)); }

// The chart's fonts: Verdana where it exists, the desktop's sans serif elsewhere.
QFont ChartFont(int pointSize, bool bold = false)
{
    QFont font(QStringLiteral("Verdana"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

// Marks stand on a light box with a border in their series' colour.
class TMarkItem : public QGraphicsRectItem {
public:
    // The box is the text's size plus 3 pixels on each side and 1 above and below: text 40 by 12
    // gives a box 46 by 14, with the text at (3, 1). A z value of 10 raises it above chart items
    // with a lower z.
    TMarkItem(const QString &text, const QColor &colour, QGraphicsItem *parent)
        : QGraphicsRectItem(parent)
    {
        m_text = new QGraphicsSimpleTextItem(text, this);
        m_text->setFont(ChartFont(7));
        const QRectF bounds = m_text->boundingRect();
        setRect(QRectF(0, 0, bounds.width() + 6, bounds.height() + 2));
        m_text->setPos(3, 1);
        setBrush(QColor(255, 255, 225));
        setPen(QPen(colour.darker(130), 1));
        setZValue(10);
    }
    // The line from the point up to a line series' mark, drawn under the box.
    QGraphicsLineItem *arrow = nullptr;
    // The arrow is a child of the box and stacks behind it; PlaceMarks sets its line in the box's
    // own coordinates.
    void AddArrow(const QColor &colour)
    {
        arrow = new QGraphicsLineItem(this);
        arrow->setFlag(QGraphicsItem::ItemStacksBehindParent);
        arrow->setPen(QPen(colour.darker(130), 1));
    }

private:
    // The text is a child item of the box; MarkTexts finds it among the box's children.
    QGraphicsSimpleTextItem *m_text = nullptr;
};

// An axis's upper end as drawn: a range of nothing is widened so the axis
// still reads from 0.
double DisplayMax(const TChartAxisData &axis)
{
    // A zero or negative maximum is replaced: a time axis gets 1/24 of a day, which is one hour; a
    // number axis gets 1.
    if (axis.maximum > 0)
        return axis.maximum;
    return axis.timeValued ? 1.0 / 24.0 : 1.0;
}
} // namespace

// ---------------------------------------------------------------- TChartPage

TChartPage::TChartPage(QChartView *view, QObject *parent)
    : QObject(parent),
      m_view(view)
{
    QChart *c = new QChart;
    c->setTitleFont(ChartFont(11, true));
    c->setTitleBrush(QBrush(Qt::blue));
    c->legend()->setAlignment(Qt::AlignBottom);
    c->legend()->setFont(ChartFont(8));
    c->setMargins(QMargins(6, 6, 6, 6));
    // The view hands its default chart back to the caller when it takes ours.
    std::unique_ptr<QChart> defaultChart(view->chart());
    view->setChart(c);
    view->setRenderHint(QPainter::Antialiasing);
    // Marks are placed in pixels, so they are placed again whenever the plot area moves or
    // resizes.
    connect(c, &QChart::plotAreaChanged, this, [this] { PlaceMarks(); });
}

TChartPage::~TChartPage() = default;

// m_view is a QPointer, so chart() returns null once the view is gone, and Clear, Render and
// PlaceMarks then return early.
QChart *TChartPage::chart() const { return m_view ? m_view->chart() : nullptr; }

void TChartPage::Clear()
{
    QChart *c = chart();
    if (!c)
        return;
    // Mark boxes are child items of the chart, not of any series, so removeAllSeries leaves them
    // and they are deleted here.
    for (TSeriesView &s : m_series)
        for (TMark &m : s.marks)
            delete m.item;
    m_series.clear();
    c->removeAllSeries();
    // removeAxis hands the axis back to the caller, so each axis is deleted after it is removed.
    for (QAbstractAxis *axis : c->axes()) {
        c->removeAxis(axis);
        delete axis;
    }
    c->setTitle(QString());
    m_leftLabels.clear();
    m_rightLabels.clear();
}

// Example: maximum 37 gives raw 4.625 and power 1; the first factor reaching 4.625 is 5, so the
// step is 5. Maximum 3 gives 0.5, which is raised to 1. A maximum that is zero, negative or NaN
// gives 1.
double TChartPage::NumberStep(double maximum)
{
    if (!(maximum > 0))
        return 1;
    const double raw = maximum / 8;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double f : {1.0, 2.0, 5.0, 10.0})
        if (f * power >= raw)
            return std::max(1.0, f * power);
    return std::max(1.0, 10 * power);
}

// Returns the step in days. Example: a maximum of 0.5 days (12 hours) fails at 60 minutes (12
// steps) and passes at 120 minutes (6 steps), so the step is 2 hours. Past 800 days, which is 8
// steps of the table's 100 days, the step is a whole number of days.
double TChartPage::TimeStepDays(double maximumDays)
{
    // Steps of at least five minutes, then whole hours, then whole days.
    static const int minutes[] = {5,   10,  15,  30,   60,   120,  180,  240,   360,   480,
                                  720, 1440, 2880, 7200, 14400, 28800, 72000, 144000};
    for (int m : minutes)
        if (maximumDays / (m / 1440.0) <= 8)
            return m / 1440.0;
    return std::ceil(maximumDays / 8);
}

QAbstractAxis *TChartPage::MakeAxis(const TChartAxisData &axis, Qt::Alignment alignment, double displayMax)
{
    QChart *c = chart();
    QAbstractAxis *made = nullptr;
    // Labels are collected for AxisLabels, so it can report each axis as drawn.
    QStringList &labels = alignment == Qt::AlignRight ? m_rightLabels : m_leftLabels;
    if (axis.timeValued) {
        // Durations: labels placed by hand so that hours go on past 24.
        auto *a = new QCategoryAxis;
        a->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        a->setStartValue(0);
        const double step = TimeStepDays(displayMax);
        // The zero label goes at 1e-9 rather than 0 and has a trailing space; the stored label
        // list records it without the space.
        a->append(DaysToAxisText(0, axis.timeFormat) + QStringLiteral(" "), 1e-9);
        labels << DaysToAxisText(0, axis.timeFormat);
        // The 1e-12 tolerance keeps rounding from dropping the last label. Example: with a maximum
        // of 0.5 and a step of 1/12, i runs from 1 to 6 and adds labels from 2 to 12 hours.
        for (int i = 1; i * step <= displayMax + 1e-12; ++i) {
            const QString text = DaysToAxisText(i * step, axis.timeFormat);
            a->append(text, i * step);
            labels << text;
        }
        a->setRange(0, displayMax);
        made = a;
    } else {
        auto *a = new QValueAxis;
        a->setRange(0, displayMax);
        // Dynamic ticks anchored at 0 follow the NumberStep interval; the loop below builds the
        // same labels by hand, so a maximum of 37 with a step of 5 gives "0" to "35".
        a->setTickType(QValueAxis::TicksDynamic);
        a->setTickAnchor(0);
        const double step = NumberStep(displayMax);
        a->setTickInterval(step);
        a->setLabelFormat(QStringLiteral("%.0f"));
        for (double v = 0; v <= displayMax + 1e-9; v += step)
            labels << QString::number(v, 'f', 0);
        made = a;
    }
    made->setTitleText(axis.title);
    made->setTitleFont(ChartFont(9, true));
    made->setTitleBrush(QBrush(Rgb(axis.titleRgb)));
    made->setLabelsFont(ChartFont(8));
    made->setLineVisible(false);   // no ticks
    // The right axis draws no grid of its own: two grids would cross.
    made->setGridLineVisible(alignment != Qt::AlignRight);
    c->addAxis(made, alignment);
    return made;
}

QAbstractAxis *TChartPage::MakeCategoryAxis(const TChartData &data)
{
    auto *x = new QBarCategoryAxis;
    // Week labels go on two lines; many buckets turn their labels upright so
    // that none is cut short.
    QStringList xLabels = data.xLabels;
    if (xLabels.size() > 7)
        x->setLabelsAngle(-90);
    else
        for (QString &label : xLabels)
            label.replace(QStringLiteral(" - "), QStringLiteral(" -<br>"));
    x->append(xLabels);
    x->setTitleText(data.bottomTitle);
    x->setTitleFont(ChartFont(9, true));
    x->setLabelsFont(ChartFont(8));
    x->setGridLineVisible(false);
    // chart() is not checked here; Render calls this only after its own null check.
    chart()->addAxis(x, Qt::AlignBottom);
    return x;
}

void TChartPage::AddLineSeries(int index, const TChartSeriesData &s, QAbstractAxis *x, QAbstractAxis *y,
                               bool showLines)
{
    QChart *c = chart();
    const QColor colour = Rgb(s.rgb);
    auto *line = new QLineSeries;
    line->setName(s.title);
    line->setPen(QPen(colour, 2));
    auto *points = new QScatterSeries;
    points->setName(s.title);
    points->setMarkerShape(QScatterSeries::MarkerShapeRotatedRectangle);
    points->setMarkerSize(10);
    points->setColor(colour);
    points->setBorderColor(colour.darker(150));
    // Example of inverted stairs: values 3 then 5 give line points (0,3), (0,5), (1,5), while the
    // diamonds stay at (0,3) and (1,5).
    for (size_t i = 0; i < s.points.size(); ++i) {
        // Inverted stairs: at the previous point the line first climbs or
        // drops to this value, then runs level to this point.
        if (s.invertedStairs && i > 0)
            line->append(double(i - 1), s.points[i].value);
        line->append(double(i), s.points[i].value);
        points->append(double(i), s.points[i].value);
    }
    // Both series are tied to the same axes, so mapping a mark through the scatter series lands on
    // the drawn line.
    for (QAbstractSeries *series : {static_cast<QAbstractSeries *>(line), static_cast<QAbstractSeries *>(points)}) {
        c->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
    }
    line->setVisible(showLines);
    // Only the diamond series keeps a legend entry, so each data series is listed once.
    for (QLegendMarker *m : c->legend()->markers(line))
        m->setVisible(false);
    // A click on either the diamonds or the line toggles the marks of the same series index.
    connect(points, &QScatterSeries::clicked, this, [this, index] { chtChartClickSeries(index); });
    connect(line, &QLineSeries::clicked, this, [this, index] { chtChartClickSeries(index); });
    // Render has already pushed the view at this index. lineMarks is set before AddMarks so that
    // each mark gets an arrow.
    TSeriesView &view = m_series[size_t(index)];
    view.plotted = points;
    view.line = line;
    view.lineMarks = true;
    AddMarks(view, s.points, s.rgb, 0, 1);
}

void TChartPage::Render(const TChartData &data, bool showLines)
{
    // Clearing first removes the earlier series, axes, marks and labels; Clear itself does nothing
    // when the chart is gone.
    Clear();
    QChart *c = chart();
    if (!c)
        return;
    c->setTitle(data.title);
    QAbstractAxis *x = MakeCategoryAxis(data);

    const double leftMax = DisplayMax(data.left);
    const double rightMax = DisplayMax(data.right);
    QAbstractAxis *left = MakeAxis(data.left, Qt::AlignLeft, leftMax);
    QAbstractAxis *right = MakeAxis(data.right, Qt::AlignRight, rightMax);

    // Bars stand side by side in one bar series on the left axis; the values
    // of a right-axis bar are scaled so they read against the right axis.
    int barCount = 0;
    // Only the bar count matters here: it sets how wide each bar's slot is for the mark offsets
    // further down.
    for (const TChartSeriesData &s : data.series)
        barCount += s.bar ? 1 : 0;
    QBarSeries *bars = nullptr;
    constexpr double kBarWidth = 0.7;
    if (barCount > 0) {
        // All bar sets share one bar series, so they stand side by side in each category and are
        // tied to the left axis only.
        bars = new QBarSeries;
        bars->setBarWidth(kBarWidth);
        c->addSeries(bars);
        bars->attachAxis(x);
        bars->attachAxis(left);
    }
    // An empty series keeps the right axis tied to the plot.
    auto *anchor = new QLineSeries;
    c->addSeries(anchor);
    anchor->attachAxis(x);
    anchor->attachAxis(right);
    // The anchor series gets no legend entry.
    for (QLegendMarker *m : c->legend()->markers(anchor))
        m->setVisible(false);

    int barIndex = 0;
    for (const TChartSeriesData &s : data.series) {
        // Clear emptied m_series, so this index equals the series' position in data.series; click
        // handlers and the public getters use it.
        const int index = int(m_series.size());
        m_series.push_back(TSeriesView{});
        TSeriesView &view = m_series.back();
        view.title = s.title;
        if (s.bar) {
            const QColor colour = Rgb(s.rgb);
            auto *set = new QBarSet(s.title);
            set->setColor(colour);
            set->setBorderColor(colour.darker(150));
            // Example: with leftMax 40 and rightMax 10, a right-axis value of 5 is drawn as 20 on
            // the left axis, which lines up with 5 on the right axis.
            const double scale = s.rightAxis ? leftMax / rightMax : 1.0;
            for (const TChartPoint &p : s.points)
                set->append(p.value * scale);
            bars->append(set);
            connect(set, &QBarSet::clicked, this, [this, index](int) { chtChartClickSeries(index); });
            view.plotted = bars;
            // This places the mark at the centre of this bar within its group. Example: two bars
            // of total width 0.7 give offsets of -0.175 and +0.175.
            const double offset = -kBarWidth / 2 + (barIndex + 0.5) * kBarWidth / barCount;
            AddMarks(view, s.points, s.rgb, offset, scale);
            ++barIndex;
        } else {
            AddLineSeries(index, s, x, s.rightAxis ? right : left, showLines);
        }
    }
    // Places the new marks now; later changes to the plot area place them again through
    // plotAreaChanged.
    PlaceMarks();
}

void TChartPage::AddMarks(TSeriesView &view, const std::vector<TChartPoint> &points, quint32 rgb, double xOffset,
                          double scale)
{
    QChart *c = chart();
    for (size_t i = 0; i < points.size(); ++i) {
        TMark mark;
        // Marks keep data coordinates; PlaceMarks turns them into pixels each time.
        mark.x = double(i) + xOffset;
        mark.y = points[i].value * scale;
        // A point without text still gets a TMark with no item, so mark indices match point
        // indices and MarkTexts returns an empty string for it.
        if (!points[i].mark.isEmpty()) {
            // The chart is the box's parent, so the box lives until Clear deletes it.
            auto *item = new TMarkItem(points[i].mark, Rgb(rgb), c);
            if (view.lineMarks)
                item->AddArrow(Rgb(rgb));
            mark.item = item;
        }
        view.marks.push_back(mark);
    }
}

void TChartPage::PlaceMarks()
{
    QChart *c = chart();
    if (!c)
        return;
    const QRectF area = c->plotArea();
    // Marks that would cover one another move up until they stand free.
    std::vector<QRectF> placed;
    for (TSeriesView &s : m_series) {
        for (TMark &m : s.marks) {
            auto *item = static_cast<TMarkItem *>(m.item);
            if (!item)
                continue;
            // Mapping through the series' own plotted series uses its axes; bar marks go through
            // the bar series, on the left axis.
            const QPointF at = c->mapToPosition(QPointF(m.x, m.y), s.plotted);
            const QRectF box = item->rect();
            // Line marks stand higher to leave room for the arrow; bar marks sit just over the
            // bar's top.
            const double lift = s.lineMarks ? 20 : 3;
            double left = at.x() - box.width() / 2;
            // Keeps the box inside the chart with a 2-pixel margin; the std::max stops the upper
            // bound from falling below the lower one when the box is wider than the chart.
            left = std::clamp(left, c->rect().left() + 2, std::max(c->rect().left() + 2, c->rect().right() - box.width() - 2));
            double top = at.y() - lift - box.height();
            // A box may rise at most one box height above the top of the plot area.
            top = std::max(top, area.top() - box.height());
            if (s.marksVisible) {
                // Each overlap moves the box to 1 pixel above the box it hit, then all placed
                // boxes are checked again, since the move may cause a new overlap. Only visible
                // marks take part, and earlier series keep their places.
                for (bool moved = true; moved;) {
                    moved = false;
                    const QRectF here(left, top, box.width(), box.height());
                    for (const QRectF &other : placed)
                        if (here.intersects(other)) {
                            top = other.top() - box.height() - 1;
                            moved = true;
                        }
                }
                placed.emplace_back(left, top, box.width(), box.height());
            }
            // Hidden marks are still positioned, so they stand in the right place when a click
            // shows them again.
            item->setPos(left, top);
            item->setVisible(s.marksVisible);
            // The arrow runs straight up from the point to the box's lower edge, mapped into the
            // box's coordinates because it is the box's child.
            if (item->arrow)
                item->arrow->setLine(QLineF(item->mapFromParent(at), item->mapFromParent(QPointF(at.x(), top + box.height()))));
        }
    }
}

void TChartPage::SetLinesVisible(bool visible)
{
    // Bar series have no line and are skipped.
    for (TSeriesView &s : m_series)
        if (s.line)
            s.line->setVisible(visible);
}

void TChartPage::chtChartClickSeries(int seriesIndex)
{
    try {
        if (seriesIndex < 0 || seriesIndex >= int(m_series.size()))
            return;
        // After the toggle, every mark is placed again, because showing or hiding one series
        // changes which boxes the others must avoid.
        m_series[size_t(seriesIndex)].marksVisible = !m_series[size_t(seriesIndex)].marksVisible;
        PlaceMarks();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "chtChartClickSeries", e);
    }
}

bool TChartPage::MarksVisible(int seriesIndex) const
{
    return seriesIndex >= 0 && seriesIndex < int(m_series.size()) && m_series[size_t(seriesIndex)].marksVisible;
}

QString TChartPage::SeriesTitle(int seriesIndex) const
{
    return seriesIndex >= 0 && seriesIndex < int(m_series.size()) ? m_series[size_t(seriesIndex)].title : QString();
}

QStringList TChartPage::MarkTexts(int seriesIndex) const
{
    QStringList out;
    if (seriesIndex < 0 || seriesIndex >= int(m_series.size()))
        return out;
    for (const TMark &m : m_series[size_t(seriesIndex)].marks) {
        QString text;
        // The arrow is a line item, so the cast skips it; only the box's text child gives the
        // mark's text.
        if (m.item)
            for (QGraphicsItem *child : m.item->childItems())
                if (auto *t = dynamic_cast<QGraphicsSimpleTextItem *>(child))
                    text = t->text();
        out << text;
    }
    return out;
}

QStringList TChartPage::AxisLabels(bool right) const { return right ? m_rightLabels : m_leftLabels; }
