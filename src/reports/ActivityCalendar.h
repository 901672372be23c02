#pragma once
// The printed activity calendars: one month on a landscape page or two
// consecutive months on a portrait page. Each day cell shows its day number,
// one letter per event (its class, or P for planned) and a summary of the
// day's distance and time; each month shows its total distance and time.

#include "BandReport.h"
#include "DataModule.h"

#include <QDate>
#include <QString>

#include <array>
#include <memory>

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

// The printable calendars.
std::unique_ptr<TBandReport> CreateMonthlyCalendar(const TCalendarMonth &month);
std::unique_ptr<TBandReport> CreateBiMonthlyCalendar(const TCalendarMonth &first, const TCalendarMonth &second);
