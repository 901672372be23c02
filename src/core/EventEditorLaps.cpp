// The event editor's lap list: when the lap entry line is ready, the row it
// makes, what a chosen row puts back into the line, and when the list asks
// for laps.

#include "EventEditor.h"

#include "Conversions.h"
#include "EventLimits.h"
#include "Lookups.h"
#include "Numbers.h"

#include <QStringList>

namespace {

// hh:mm:ss.zz as a time of day (hours below 24, minutes and seconds below
// 60) in full, two digits each; empty when the text is no such time.
QString LapClockTime(const QString &typed)
{
    const QStringList clock = typed.section(QLatin1Char('.'), 0, 0).split(QLatin1Char(':'));
    const QString hundredths = typed.section(QLatin1Char('.'), 1);
    bool valid = clock.size() == 3 && hundredths.size() == 2;
    int parts[3] = {0, 0, 0};
    for (int i = 0; valid && i < 3; ++i)
        parts[i] = clock.at(i).toInt(&valid);
    int cc = 0;
    if (valid)
        cc = hundredths.toInt(&valid);
    valid = valid && parts[0] >= 0 && parts[0] < 24 && parts[1] >= 0 && parts[1] < 60 && parts[2] >= 0
        && parts[2] < 60 && cc >= 0;
    if (!valid)
        return QString();
    return QStringLiteral("%1:%2:%3.%4")
        .arg(parts[0], 2, 10, QLatin1Char('0'))
        .arg(parts[1], 2, 10, QLatin1Char('0'))
        .arg(parts[2], 2, 10, QLatin1Char('0'))
        .arg(hundredths);
}

} // namespace


bool TEventEditor::LapEntryReady(int eventClass, const TLapInput &lap)
{
    // A lap of kind Other (a transition) needs no distance, unit or time.
    const bool kindOther = lap.typeClass == EVENT_CLASS_OTHER;
    return (eventClass != EVENT_CLASS_MULTISPORT || !lap.type.isEmpty())
        && ((!lap.distance.isEmpty() && lap.distance != QLatin1String("0")) || kindOther)
        && (!lap.distanceUnit.isEmpty() || kindOther)
        && ((!lap.timeShown.trimmed().isEmpty() && lap.time != kZeroTime) || kindOther);
}

TLapCheck TEventEditor::CheckLapEntry(const TLapInput &lap, bool carryTime)
{
    TLapCheck check;
    bool isNumber = false;
    const int number = lap.number.trimmed().toInt(&isNumber);
    if (!isNumber || number < 1 || number > kEventMaxLaps) {
        check.message = QStringLiteral("The lap number \"%1\" is not valid.").arg(lap.number) + gblLineBreak
            + QStringLiteral("A lap number is a whole number from 1 to 500.");
        return check;
    }

    if (lap.time.isEmpty()) {
        check.message = QStringLiteral("The lap time \"%1\" is not valid.").arg(lap.timeShown) + gblLineBreak
            + QStringLiteral("Type it as minutes and seconds (12:30) or hours, minutes and seconds (1:05:00).");
        return check;
    }
    const QString fullTime = LapClockTime(carryTime ? CorrectTimeValue(lap.time) : lap.time);
    if (fullTime.isEmpty()) {
        check.message = QStringLiteral("The lap time \"%1\" is not valid.").arg(lap.timeShown) + gblLineBreak
            + QStringLiteral("Hours must be below 24, and minutes and seconds below 60.");
        return check;
    }

    double distance = 0;
    if (!TryParseNumber(lap.distance, distance)) {
        check.message = QStringLiteral("The lap distance \"%1\" is not a valid number.").arg(lap.distance);
        return check;
    }

    TLapEntry &row = check.row;
    row.lap = QString::number(number);
    row.fullTime = fullTime;
    row.time = StripTimeFromMask(row.fullTime);
    row.distance = lap.distance + QLatin1Char(' ') + lap.distanceUnit;
    row.type = lap.type;
    row.notes = lap.notes;
    return check;
}

TLapInput TEventEditor::LapInputOfRow(const TLapEntry &row)
{
    TLapInput lap;
    lap.number = row.lap;
    // The row's time read as the time box reads what is typed, so that the
    // box offers the time the row shows.
    lap.time = ReadTypedDuration(row.time);
    lap.timeShown = lap.time;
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
