// The event editor's lap list: what a chosen row puts back into the lap
// entry line, and when the list asks for laps.

#include "EventEditor.h"

#include "Conversions.h"
#include "Lookups.h"

TLapInput TEventEditor::LapInputOfRow(const TLapEntry &row)
{
    TLapInput lap;
    lap.number = row.lap;
    lap.timeShown = FormatTimeToMask(row.time);
    lap.time = QString(lap.timeShown).replace(QLatin1Char(' '), QLatin1Char('0')).replace(QLatin1Char('_'), QLatin1Char('0'));
    lap.distance = GetDistance(row.distance);
    // The unit's name as the unit list shows it, read through its identifier.
    lap.distanceUnit = GetDistanceValue(GetScaleIDFromLapDistance(row.distance));
    lap.type = row.type;
    lap.notes = row.notes;
    return lap;
}

bool TEventEditor::LapsMissing(int eventClass, size_t lapCount)
{
    return eventClass == EVENT_CLASS_MULTISPORT && lapCount == 0;
}
