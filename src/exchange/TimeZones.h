#pragma once
// Time zones of the import dialog and the conversion of device times. Devices
// record start times in UTC; the athlete names the zone in which they trained,
// and every device time becomes the local time of that zone at that instant,
// with that zone's own offset and daylight-saving rules.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <vector>

// One entry of the dialog's zone list.
struct TTimeZoneStructure {
    QString standardName;     // the zone's standard-time name
    QString displayName;      // the entry's caption
    int offset = 0;           // minutes to add to UTC for standard time now
    bool flag = false;
    QByteArray zoneId;        // the IANA identifier ("America/New_York")
};

// The entry of one zone, with its standard offset at the given moment.
TTimeZoneStructure CreateTimeZoneObject(const QByteArray &zoneId, const QTimeZone &zone, const QDateTime &now);
// Every zone the system knows, sorted by display name.
std::vector<TTimeZoneStructure> LoadTimeZoneInformation(const QDateTime &now);
// The caption of a zone: "America/New_York (UTC-05:00)", with the standard
// offset at the given moment.
QString TimeZoneDisplayName(const QTimeZone &zone, const QDateTime &at);
// The system's own zone identifier.
QByteArray SystemTimeZoneId();

// Reads characters 1-10 as "yyyy-mm-dd" and 12-19 as "hh:mm:ss" of a UTC
// stamp; anything else in the stamp is ignored. False when they are no date
// and time.
bool ParseUtcStamp(const QString &stamp, QDateTime &utc);
// The seconds that daylight saving adds to the zone's standard time at a UTC
// moment, by the zone's own rules (0 outside daylight saving, for a zone that
// has none, and for an invalid zone).
int InDaylightSavings(const QTimeZone &zone, const QDateTime &utc);
// The local time of a UTC moment in the zone: its standard offset plus
// InDaylightSavings.
QDateTime ToZoneLocal(const QDateTime &utc, const QTimeZone &zone);
