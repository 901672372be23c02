#pragma once
// The neutral form of one event read from a device file (Forerunner logbooks,
// Training Center histories and activity files), and the one routine that
// turns it into an imported event for the pipeline.
//
// A reader fills a TDeviceActivity per run, activity or multisport session;
// when something of it cannot be read it says so in `error` and keeps what the
// import error log needs (the first lap's start, the lap count, the notes).
// SubmitDeviceActivity then applies the pipeline's rules in order: a start that
// cannot be read fails the event; the date filter skips it quietly; a read
// error or an event without laps fails it; otherwise the event is built and
// submitted.

#include "ImportPipeline.h"

#include <QDateTime>
#include <QString>

#include <vector>

struct TDeviceLap {
    double seconds = 0;        // duration
    double metres = 0;         // distance
    double calories = 0;
    int averageHr = -1;        // -1: the lap has none
};

// A leg of a multisport session; a single-sport event has exactly one.
struct TDeviceLeg {
    QString sport;             // as written in the file ("Running", "Biking", ...)
    std::vector<TDeviceLap> laps;
    bool hasTransition = false;   // the transition before this leg, read whole
    TDeviceLap transition;
};

struct TDeviceActivity {
    QString startStamp;        // the first lap's start in UTC, as written
    QDateTime utcStart;        // or as a moment (binary files)
    QString notes;
    std::vector<TDeviceLeg> legs;
    int maxHr = -1;            // highest track heart rate; -1: none
    bool multisport = false;
    QString error;             // not empty: the event cannot be imported
    // Values that could not be read (heart rates, a transition); the pipeline
    // decides by their field what they do to the event.
    std::vector<TImportValue> unreadable;
    int unreadableTrackPoints = 0;   // further track heart rates like the first one named
    int LapCount() const;
};

// How a format sums its event.
struct TDeviceImportRules {
    // Forerunner files: whole seconds only, the fraction dropped.
    bool wholeSeconds = false;
    // The binary logbook adds its laps' rounded distances; the others round
    // the sum of the unrounded ones.
    bool sumRoundedLapDistances = false;
    // Identifier of the "Transition" event type for transition records.
    int transitionTypeId = -1;
};

// Runs the pipeline for one activity; false when the user asked to stop.
bool SubmitDeviceActivity(const TDeviceActivity &activity, const TDeviceImportRules &rules,
                          TImportPipeline &pipeline);

// A start written with an explicit offset from UTC ("2010-05-10T14:00:00+02:00",
// as some services write them) as the UTC stamp it stands for
// ("2010-05-10T12:00:00Z"); any other text unchanged.
QString DeviceUtcStamp(const QString &stamp);

// A duration as the lap's time text: hundredths kept (or dropped with
// wholeSeconds), zero parts stripped ("5:30", "1:02:03.45"). Throws
// std::runtime_error for a negative, unreadable or 24-hour-or-longer duration,
// which is not a lap time.
QString DeviceLapDuration(double seconds, bool wholeSeconds);
QString DeviceLapTimeText(const QString &duration);
