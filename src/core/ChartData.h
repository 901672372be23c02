#pragma once
// The figures behind the chart page: a period cut into buckets of days or
// weeks, the logged events of one class added to their buckets, and the series,
// labels and axis ranges that each graph kind plots from them. No widgets: the
// chart page turns a TChartData into the picture.
//
// Times are durations, not times of day: a week of training often sums to more
// than 24 hours, so bucket totals, paces and axis ranges are counted in days
// without a limit (1.5 = 36 hours).

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

class TdbModule;

// Items of the period list, in list order.
enum TChartPeriod : int {
    CHART_LAST_SEVEN_DAYS = 0,
    CHART_LAST_WEEK = 1,
    CHART_LAST_FOUR_WEEKS = 2,
    CHART_LAST_EIGHT_WEEKS = 3,
    CHART_LAST_16_WEEKS = 4,
    CHART_CUSTOM_WEEKS = 5,
    CHART_DATE_RANGE = 6,
};

// Items of the graph-kind list, in list order.
enum TGraphKind : int {
    GRAPH_DISTANCE_TIME = 0,
    GRAPH_PACE_SPEED = 1,
    GRAPH_PACE_HR = 2,
    GRAPH_SPEED_HR = 3,
    GRAPH_DISTANCE_HR = 4,
    GRAPH_TIME_HR = 5,
};

// The captions of the two lists.
QStringList ChartPeriodNames();
QStringList GraphKindNames();

// One bucket of a chart. A loader sets only the fields it uses.
struct TDateTotalGraphStructure {
    QDate DayDate;                 // daily buckets: the day
    QString DayLabel;              // daily buckets: the day as "MM/dd/yy"
    double DistanceSum = 0;        // in the user's unit (miles or kilometres)
    int LastHRMax = 0;             // heart rates of the last event added
    int LastHRInZone = 0;
    int LastHRChron = 0;
    int LastHRResting = 0;
    QString WeekLabel;             // weekly buckets: "first - last" as "MM/dd/yy"
    QString TimeSum = QStringLiteral("00:00:00.00");   // hours may exceed two digits
    QString PaceText = QStringLiteral("0");            // "m:ss", no unit
    QString SpeedText = QStringLiteral("0");           // no unit
    QString AvgHRMax = QStringLiteral("0");            // running averages
    QString AvgHRChron = QStringLiteral("0");
    QString AvgHRResting = QStringLiteral("0");
    QString AvgHRInZone = QStringLiteral("0");
    // The days the bucket covers, both included.
    QDate FirstDay;
    QDate LastDay;
    qint64 timeHundredths = 0;     // TimeSum as a number
};

// What the chart page asks for.
struct TChartRequest {
    int graphKind = GRAPH_DISTANCE_TIME;
    int period = CHART_LAST_SEVEN_DAYS;
    int weekCount = 1;             // "Custom (by week)"
    QDate from;                    // "Date Range"
    QDate to;
    QDate today;
    int eventClass = 0;            // class code: Run 0, Bike 1, Swim 2
    int treeClassFilter = 0;       // the event tree's class filter: 0 all, else class code + 1
    int measurementScale = 1;      // MEASURE_IMPERIAL or MEASURE_METRIC
};

// One leg of a multisport event.
struct TChartLap {
    int eventClass = -1;           // class of the lap's event type
    QString distance;
    int scaleId = 0;
    QString time;                  // as stored
};

// One logged event as the chart reads it.
struct TChartEvent {
    int evt_id = 0;
    QDate date;
    int eventClass = -1;
    QString distance;
    int scaleId = 0;
    QString elapsed;
    int hrResting = 0;             // below 1 = none
    int hrChron = 0;
    int hrMax = 0;
    int hrInZone = 0;
    std::vector<TChartLap> laps;   // multisport events only
};

// The buckets of the request's period, oldest first. Daily for "Last Seven
// Days" and "Last Week (by day)" and for date ranges of up to 14 days; weekly
// (Sunday to Saturday) otherwise. A date range is cut into weeks that end on
// its last day, the oldest clipped at its first day. Throws
// std::invalid_argument for a week count below 0 or above 520, or a date range
// whose end lies before its start.
std::vector<TDateTotalGraphStructure> BuildChartBuckets(const TChartRequest &request);
bool BucketsAreDaily(const TChartRequest &request);
// The last day of the last complete Sunday-to-Saturday week before today.
QDate LastCompleteWeekEnd(const QDate &today);

// Running average of heart rates, weighted towards the latest value: both above
// 0 gives their sum halved (integer division), only the new value above 0
// gives it, a new value not above 0 keeps the previous ("0" when none).
QString GetHRAverage(const QString &previous, int value);

// A duration "h:mm:ss.ff" (any number of hour digits) or a pace "m:ss" as a
// fraction of a day; false when the text is neither.
bool DurationDays(const QString &text, double &days);

// One plotted point: its value and the text of its mark (empty: no mark).
struct TChartPoint {
    double value = 0;
    QString mark;
};

struct TChartSeriesData {
    QString title;
    bool bar = false;              // bar, else line with diamond points
    bool rightAxis = false;
    quint32 rgb = 0;               // 0xRRGGBB
    bool timeValued = false;       // values are days; marks show the label text
    bool invertedStairs = false;   // the line rises or falls at a point, then runs level to the next
    std::vector<TChartPoint> points;
};

struct TChartAxisData {
    QString title;
    quint32 titleRgb = 0;
    double maximum = 0;            // the minimum is always 0
    bool timeValued = false;       // values are days
    QString timeFormat;            // "hh:mm:ss" or "hh:mm" for time axes
    bool gridCentred = false;
};

struct TChartData {
    QString title;
    QString bottomTitle;
    QStringList xLabels;           // one per bucket, oldest first
    TChartAxisData left;
    TChartAxisData right;
    std::vector<TChartSeriesData> series;   // the left axis's first
    std::vector<TDateTotalGraphStructure> buckets;
};

// Adds the events to the buckets that hold their dates: an event of the
// request's class whole, a multisport event by its legs of that class; heart
// rates (for the heart-rate kinds) from every counted event and every
// multisport event. Events must come oldest first. Throws std::runtime_error
// naming the event when a time cannot be read.
struct TChartMaxima {
    double distance = 0;
    double days = 0;               // longest time
    double speed = 0;
    double paceDays = 0;
};
void AddChartEvents(const TChartRequest &request, std::vector<TDateTotalGraphStructure> &buckets,
                    const std::vector<TChartEvent> &events, TChartMaxima &maxima);

// An event's heart rate of a kind (HR_VALUE_RESTING, _CHRON, _MAX, _IN_ZONE);
// below 1 when it has none, 0 for any other kind.
int GetEventHRValues(const TChartEvent &event, int kind);

// The series creators: each adds an empty series to the chart on the left or
// the right axis and returns it. Bars of distance and time; lines (with
// diamond points) of distance, time, speed and pace; and the four heart-rate
// lines "HR in Zone", "HR Chron", "HR Rest" and "HR Max", in that order.
TChartSeriesData &CreateDistanceChartSeries(TChartData &chart, bool rightAxis, quint32 rgb);
TChartSeriesData &CreateTimeChartSeries(TChartData &chart, bool rightAxis, quint32 rgb);
TChartSeriesData &CreateDistanceLineSeries(TChartData &chart, bool rightAxis, quint32 rgb);
TChartSeriesData &CreateTimeLineSeries(TChartData &chart, bool rightAxis, quint32 rgb);
TChartSeriesData &CreateSpeedChartSeries(TChartData &chart, bool rightAxis, quint32 rgb);
TChartSeriesData &CreatePaceChartSeries(TChartData &chart, bool rightAxis, quint32 rgb);
void CreateHRChartSeries(TChartData &chart, bool rightAxis);

// The loaders, one per graph kind: each cuts the request's period into
// buckets, adds the events (oldest first) to them, and sets the chart's
// axes, series, points and X labels. The chart comes titled; "Speed/HR"
// titles itself by its kind and the period's text, whatever the period.
void LoadDistanceTimeInfo(const TChartRequest &request, const std::vector<TChartEvent> &events, TChartData &chart);
void LoadPaceSpeedInfo(const TChartRequest &request, const std::vector<TChartEvent> &events, TChartData &chart);
void LoadPaceHRInfo(const TChartRequest &request, const std::vector<TChartEvent> &events, TChartData &chart);
void LoadSpeedHRInfo(const TChartRequest &request, const std::vector<TChartEvent> &events, TChartData &chart);
void LoadDistanceHRInfo(const TChartRequest &request, const std::vector<TChartEvent> &events, TChartData &chart);
void LoadTimeHRInfo(const TChartRequest &request, const std::vector<TChartEvent> &events, TChartData &chart);

// The whole chart from the request and the events of its period: the title
// ("kind - period", a date range named by its days) and the kind's loader.
TChartData BuildChartData(const TChartRequest &request, const std::vector<TChartEvent> &events);

// The logged events of a user from first to last (both days included), oldest
// first, with the legs of multisport events. Raises TDatabaseError.
std::vector<TChartEvent> GetChartEvents(TdbModule &db, int userId, const QDate &first, const QDate &last);

// Reads the events of the request's period and builds the chart. Throws on a
// database failure or an unreadable time.
TChartData LoadChartData(TdbModule &db, int userId, const TChartRequest &request);

// Time-axis label of a fraction of a day: "hh:mm:ss" or "hh:mm", hours not
// wrapped at 24.
QString DaysToAxisText(double days, const QString &format);
