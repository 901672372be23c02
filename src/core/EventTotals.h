#pragma once
// The totals of a listing of events (total distance, total time, average
// speed and pace, calories), summed as numbers in one pass. The main window's
// lists, the reports, the calendars and the charts add events up the same way.

#include <QString>
#include <QtGlobal>

// Reads an elapsed time "hh:mm:ss.zz" (two-digit hours, minutes, seconds and
// hundredths) into hundredths of a second; false for any other text.
bool ReadElapsedHundredths(const QString &text, qint64 &hundredths);
// A running total "00:00:00.00" whose hours may have any number of digits
// ("123:04:05.06"); at least two digits of hours.
QString TotalTimeText(qint64 hundredths);
// A total time as the reports and calendars print it: the running total
// without leading zero hours and minutes ("2:24:00", "45:30"), and without
// zero hundredths once the hours have three digits or more ("100:30:00").
QString ShortTotalTimeText(const QString &total);

// Running sums of a listing. Distances are in the user's unit.
struct TEventTotals {
    double distance = 0;
    qint64 hundredths = 0;
    double calories = 0;
    int count = 0;
    // Elapsed times that are not "hh:mm:ss.zz" count no time; the caller
    // reports them once for the whole listing.
    int unreadableTimes = 0;

    void Add(double distanceInUserUnit, const QString &elapsed, double eventCalories);
    // The same with the elapsed time read already; a negative one is unreadable.
    void Add(double distanceInUserUnit, qint64 elapsedHundredths, double eventCalories);
    // Takes out what Add put in for an event that leaves the listing.
    void Remove(double distanceInUserUnit, qint64 elapsedHundredths, double eventCalories);
    QString TimeText() const { return TotalTimeText(hundredths); }
};

// Which rule decides the calories of the totals panel: a week shows them only
// where pace and speed are shown; a listing by criterion whenever their sum is
// not zero.
enum class TCaloriesRule { Week, Criterion };

struct TTotalsTexts {
    QString distance;   // "12.5 Mile(s)"
    QString time;       // "01:02:03.04"
    QString pace;       // "8:00 min/mile" or "N/A"
    QString speed;      // "7.5 mph" or "N/A"
    QString calories;   // whole number or "N/A"
};

// The texts of the totals panel. measurementSystem: MEASURE_IMPERIAL or
// MEASURE_METRIC, the unit of the distance label.
TTotalsTexts TotalsTexts(const TEventTotals &totals, int measurementSystem, TCaloriesRule rule);
