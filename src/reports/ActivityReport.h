#pragma once
// The activity report: the current user's logged events of a period under a
// title band with the period's totals; in its detailed form each event is
// followed by its vital signs and by its weather, gear and notes.

#include "BandReport.h"
#include "DataModule.h"
#include "Records.h"

#include <QDate>
#include <QDateTime>
#include <QSet>

#include <memory>
#include <vector>

// Who the report is for and when it is printed; the caller passes them in.
struct TReportContext {
    int userId = -1;
    int measurementScale = MEASURE_IMPERIAL;
    QDateTime now;
};

// One report row.
struct TEventDetails {
    int Index = 0;
    TEventInfoStructure Event;
};

class TrptDetails : public TBandReport {
public:
    // StartDate and EndDate are "MM/DD/YYYY" texts, both exclusive; an empty
    // EndDate has no upper bound. EventClass is the class filter as text.
    TrptDetails(const QString &startDate, const QString &endDate, const QString &eventClass, const QString &title,
                bool detailed);

    // Loads the rows with their laps, gear and weather; raises on failure.
    void FormCreate(TdbModule &db, int userId);
    void rptDetailsBeforePrint() { RowIndex = 0; }
    // Fills the detail band and its sub-bands with the next row; false when
    // there is none.
    bool rptDetailsNeedData();

    int RowIndex = 0;
    QString StartDate;
    QString EndDate;
    QString EventClass;
    QString Title;
    bool Detailed = false;
    int MeasurementScale = MEASURE_IMPERIAL;   // the unit of speeds, paces, winds and weights
    // Elapsed times the totals could not add (left out of the total time),
    // for the command that shows the report to name once.
    int UnaddedTimes = 0;
    QString FirstUnaddedTime;
    // What the rows' figures could not be computed from (a stored time or
    // wind band that cannot be read): the figure shows as none, and the
    // command that shows the report names these once, however often the
    // pages are drawn.
    QSet<QString> UnreadableFigures;
    std::vector<TEventDetails> Rows;

    TReportBand &bndSubVitalInfo() { return subDetails[0]; }
    TReportBand &bndSubGearInfo() { return subDetails[1]; }
    TReportBand &bndSubFooter() { return subDetails[2]; }
    TReportBand &bndSummaryFooter() { return subDetails[3]; }
    // The text of a named element of any band; empty when there is none.
    QString Caption(const QString &name);

private:
    void BuildLayout();
};

// The title's suffix for a class filter 0 to 5 (" - All Events" ...).
QString ReportClassSuffix(int classFilter);

// Builds the whole report: totals, title band and rows. Raises on failure.
std::unique_ptr<TrptDetails> CreateActivityReport(TdbModule &db, const QString &startDate, const QString &endDate,
                                                  int classFilter, const QString &title, bool detailed,
                                                  const TReportContext &context);

// The report bounds of a saved date search. The search's dates are inclusive
// and the report's bounds exclusive: a specified day d gives d-1 .. d+1,
// between s and e gives s-1 .. e+1, before d gives no lower bound .. d+1, after
// d gives d-1 and no upper bound, all dates neither. A missing lower bound is
// the earliest date the report accepts; a missing upper bound an empty text.
void SearchReportBounds(int searchKind, const QDate &start, const QDate &end, QString &startText, QString &endText);

// The Reports page's period for the selected date: from the first of its month
// (the start bound is the day before); "Current Month" ends with the month
// (the end bound is the first of the next month) and is titled with the
// month's name and year; "Day Forward" has no end and is titled from the
// month's first day to today.
void ReportPageArguments(const QDate &selected, bool currentMonth, const QDate &today, QString &startText,
                         QString &endText, QString &title);
