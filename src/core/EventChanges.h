#pragma once
// A change set for one stored event, built by whoever edits the event and
// applied by TdbModule::UpdateEvent in one transaction: every member that
// holds a value is written, every empty one stays as stored.

#include "Records.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>
#include <vector>

// A column that may also be set to NULL: empty = unchanged; holding an empty
// inner value = NULL.
template <typename T> using TNullableChange = std::optional<std::optional<T>>;

// The columns of the event's vitals row, one member per vital described in
// EventFields.h. The row is updated when the event has one; otherwise one is
// inserted with the values given here (and none when every value given is
// NULL), so an event never gets a second row.
struct TVitalsChanges {
    TNullableChange<int> hrResting;
    TNullableChange<int> hrChron;
    TNullableChange<int> hrMax;
    TNullableChange<int> hrInZone;
    TNullableChange<int> hrScaleId;
    TNullableChange<QString> hrTime;
    TNullableChange<QString> hrNotes;
    TNullableChange<double> weight;
    TNullableChange<int> weightScaleId;
    TNullableChange<double> sleep;
    TNullableChange<double> bodyFat;
};

// One weather quantity rewritten: the event's rows in every listed scale go,
// then the new measurement (when there is one) is stored in scaleId.
struct TMeasurementChange {
    std::vector<int> removeScaleIds;
    std::optional<double> value;
    int scaleId = 0;
};

struct TEventChanges {
    std::optional<QDate> date;
    TNullableChange<QString> title;          // stored as given (trim before)
    std::optional<QTime> startTime;
    std::optional<int> eventTypeId;
    TNullableChange<int> courseId;
    std::optional<QString> distance;         // number text, stored as typed
    std::optional<int> scaleId;
    std::optional<QString> elapsed;          // "00:00:00.00"
    std::optional<float> calories;
    TNullableChange<QString> notes;
    TNullableChange<int> conditionId;
    std::optional<int> status;               // EVENT_LOGGED when a planned event is logged
    std::optional<std::vector<int>> gearIds; // every link of the event after the change
    bool removeAllWeather = false;           // before the measurement changes
    std::vector<TMeasurementChange> weather;
    TVitalsChanges vitals;
    std::optional<std::vector<TEventLapStructure>> laps;   // all laps after the change
};
