#pragma once
// The printed activity calendars: one month on a landscape page or two
// consecutive months on a portrait page. Each day cell shows its day number,
// one letter per event (its class, or P for planned) and a summary of the
// day's distance and time; each month shows its total distance and time.

#include "BandReport.h"
#include "DataModule.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

// One day's events, summed.
struct TDayActivity {
    float distance = 0;                               // in the user's unit
    QString time = QStringLiteral("00:00:00.00");
    QString letters;
    QString summary;
    int events = 0;
    // Elapsed times that could not be added, left out of the time; the first
    // of them as stored.
    int unaddedTimes = 0;
    QString firstUnaddedTime;
};

// A day of the calendar's grid.
struct TCalendarCell {
    QDate date;
    bool outside = true;   // a day of the month before or after
    TDayActivity activity; // empty for outside cells
};

// One month's grid of 7 x 6 cells, Sunday first.
struct TCalendarMonth {
    QDate first;                    // the month's first day
    int leading = 0;                // cells before the first day
    int trailing = 0;               // empty cells on the month's last row (0 to 6)
    int rows = 0;                   // rows the month uses (4 to 6)
    std::array<TCalendarCell, 42> cells;
    float distance = 0;
    QString time = QStringLiteral("00:00:00.00");
    QString distanceText;           // "123.45 miles"
    QString timeText;               // "12:30:00"
    int unaddedTimes = 0;           // of all its days, and of the month's own sum
    QString firstUnaddedTime;
};

// Sums one day: the user's events of the date of the class filter (0 all,
// n = class n-1), planned and logged. distanceScaleId is the scale of the
// user's unit, miles or kilometres: the sums are in it. Raises on a database
// failure.
TDayActivity GetUserActivity(TdbModule &db, int userId, const QDate &date, int classFilter, int distanceScaleId);

// The month that holds the date, with every month cell filled. The elapsed
// times that could not be added are counted, not reported: the command that
// shows the calendar reports them once (ReportUnaddedTimes).
TCalendarMonth BuildCalendarMonth(TdbModule &db, int userId, const QDate &date, int classFilter, int distanceScaleId);

// What both printed calendars share: each grid's elements are placed, empty,
// when the report is made, then found by name (letter case ignored, and only
// of the kind expected; a missing one is skipped) and filled with a month.
class TCalendarReport : public TBandReport {
public:
    // Fills a grid with the month: each cell's day number, letters and
    // summary (empty outside the month) and its shading, the spacers over the
    // empty cells of the month's first row (at spacerTop) and its last row,
    // and the month's totals. grid: 1 the first, 2 the second.
    void SetupCalendar(const TCalendarMonth &month, const QString &dayPrefix, const QString &cellPrefix,
                       const QString &lettersPrefix, const QString &summaryPrefix, const QString &spacerPrefix,
                       double spacerTop, int grid);
    // The day's summary into the summary element of cell 1 to 42.
    void AddActivity(int cell, bool outside, const QString &summaryPrefix, const QString &text);
    // A label's caption; an outside cell's labels stay empty.
    void ChangeLabelCap(const QString &labelName, const QString &caption, bool outside);
    // The top of the named cell; -1 when there is none.
    double GetLastCellTop(const QString &cellName);
    // Spans the spacer over cellCount empty cells of a row: from the grid's
    // left, or, as the end spacer, up to its right edge. 0 or 7 cells leave
    // it without width; a negative top puts it off the page.
    void SetupSpacer(const QString &spacerName, int cellCount, bool end, double top);
    // An outside cell loses its outline and goes behind; a month cell is
    // white, outlined and in front.
    void ShadeCell(const QString &cellName, bool outside);

    // Positions in screen pixels; both grids of a page share left and pitch.
    struct TGridGeometry {
        double left, top, cellWidth, cellHeight, columnPitch, rowPitch;
        double dayFont, lettersFont, summaryFont, headingTop;
    };

protected:
    TCalendarReport(QPageLayout::Orientation orientation, const QString &dateSpan, const TGridGeometry &geometry);
    // Places one grid's elements. prefix: the cells' name part ("Top", "Low");
    // totalsSuffix: the totals' ("", "Top", "Low").
    void AddGridLayout(const TGridGeometry &g, const QString &prefix, const QString &monthLabelName,
                       const QStringList &dayLabelNames, const QString &spacerPrefix, const QString &totalsSuffix);

private:
    TGridGeometry m_geometry;
    QStringList m_totalsSuffixes;   // by grid
};

// One month on a landscape page.
class TfrmMonthly : public TCalendarReport {
public:
    explicit TfrmMonthly(const TCalendarMonth &month);
};

// Two consecutive months on a portrait page.
class TfrmBiMonthly : public TCalendarReport {
public:
    TfrmBiMonthly(const TCalendarMonth &first, const TCalendarMonth &second);
};
