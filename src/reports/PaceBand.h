#pragma once
// The tools' race arithmetic and the printed pace band: the race-time estimate
// from an earlier result, the pace band's distance box rule, and the band's
// rows and layout.

#include "BandReport.h"

#include <QString>

#include <vector>

// One race distance of the tools' race lists.
struct TRaceTimeStructure {
    int Distance = 0;   // metres
    QString Name;
    int Scale = 0;      // the measurement system the distance belongs to
};

// The eleven race distances, shortest first.
const std::vector<TRaceTimeStructure> &RaceDistances();

// The estimated time in whole seconds of a race of d2 metres from a time of
// t1 seconds over d1 metres: t1 x (d2 / d1)^1.06, rounded ties to even; 0 when
// a distance is not above 0. An estimate beyond any whole number of seconds
// raises TConversionError.
long long EstimateRaceSeconds(int d1, int d2, long long t1);
// The same from and to time texts: "00:50:00.00" -> "1:50:19"; an estimate
// longer than the time texts hold raises TConversionError.
QString EstimateRaceTime(int d1, int d2, const QString &time1);

// What the pace band's distance box shows after an edit: rounded to one
// decimal, at most "26.2", "0" for an empty box or text that is no number.
QString PaceDistanceText(const QString &typed);

struct TPaceBandRow {
    QString unit;   // "1" ... or the last row's fraction "0.2"
    QString time;   // cumulative time
    bool last = false;
};

struct TPaceBandData {
    QString title;        // "26.2 miles"
    QString subTitle;     // "Goal Time: 3:30:00"
    QString goal;         // "8:00 min/mile"
    QString unitHeading;  // "Mile" or "Kilometer"
    std::vector<TPaceBandRow> rows;
};

// The band of a goal: pace "m:ss" per unit of the pace system, the distance as
// typed in the unit of distanceScaleId. Rows count units of the pace system
// (10 kilometres on an imperial band are 6 mile rows and a last row of 0.2);
// each row shows the pace added up, the last row the goal time.
TPaceBandData ComputePaceBand(const QString &pace, const QString &paceUnit, const QString &distanceText,
                              int distanceScaleId, int paceSystem, const QString &goalTime, const QString &unitWord);

// The printable band (portrait Letter): a strip with the goal over the rows of
// units and their times.
class TfrmPaceBand : public TBandReport {
public:
    explicit TfrmPaceBand(const TPaceBandData &band);
};
