/*
 * Builds the time-zone list for a picker and turns UTC device stamps into local wall times.
 * LoadTimeZoneInformation takes every zone id Qt reports, adds the system zone's id when it is
 * missing, keeps the valid zones as entries made by CreateTimeZoneObject, and sorts them by
 * caption. ParseUtcStamp checks a fixed-position stamp before it builds a UTC date-time.
 * ToZoneLocal adds the zone's standard offset and InDaylightSavings' extra seconds to that
 * instant. It returns the wall clock still tagged as UTC, so callers read its date and time fields
 * as plain local values.
 */
#include "TimeZones.h"

#include <algorithm>

namespace {
QString OffsetText(int seconds)
{
    const QChar sign = seconds < 0 ? QLatin1Char('-') : QLatin1Char('+');
    // The sign is taken before std::abs, and leftover seconds under a minute are dropped. For
    // example, -18000 gives 300 minutes, "UTC-05:00", and 19800 gives 330, "UTC+05:30".
    const int minutes = std::abs(seconds) / 60;
    return QStringLiteral("UTC%1%2:%3")
        .arg(sign)
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

bool AllDigits(const QString &text)
{
    // An empty string does not count as all digits, so a blank field makes ParseUtcStamp fail.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}
} // namespace

QString TimeZoneDisplayName(const QTimeZone &zone, const QDateTime &at)
{
    return QString::fromLatin1(zone.id()) + QStringLiteral(" (") + OffsetText(zone.standardTimeOffset(at))
           + QLatin1Char(')');
}

QByteArray SystemTimeZoneId() { return QTimeZone::systemTimeZoneId(); }

TTimeZoneStructure CreateTimeZoneObject(const QByteArray &zoneId, const QTimeZone &zone, const QDateTime &now)
{
    TTimeZoneStructure entry;
    entry.zoneId = zoneId;
    entry.standardName = zone.displayName(QTimeZone::StandardTime, QTimeZone::LongName);
    entry.displayName = TimeZoneDisplayName(zone, now);
    // Qt gives the offset in seconds and the entry keeps minutes: -18000 is stored as -300.
    entry.offset = zone.standardTimeOffset(now) / 60;
    return entry;
}

std::vector<TTimeZoneStructure> LoadTimeZoneInformation(const QDateTime &now)
{
    std::vector<TTimeZoneStructure> zones;
    QList<QByteArray> ids = QTimeZone::availableTimeZoneIds();
    // The system's own zone may go by an alias that the list leaves out.
    const QByteArray systemId = SystemTimeZoneId();
    // An empty system id is not added, and an id already in the list is not added twice.
    if (!systemId.isEmpty() && !ids.contains(systemId))
        ids.append(systemId);
    zones.reserve(size_t(ids.size()));
    for (const QByteArray &id : ids) {
        const QTimeZone zone(id);
        if (zone.isValid())
            zones.push_back(CreateTimeZoneObject(id, zone, now));
    }
    std::sort(zones.begin(), zones.end(), [](const TTimeZoneStructure &a, const TTimeZoneStructure &b) {
        return a.displayName < b.displayName;
    });
    return zones;
}

bool ParseUtcStamp(const QString &stamp, QDateTime &utc)
{
    // The length check comes before any indexing, because mid(11, 8) and time[5] below need at
    // least 19 characters.
    if (stamp.size() < 19)
        return false;
    const QString date = stamp.left(10);
    const QString time = stamp.mid(11, 8);
    // The character between the date and the time, at index 10, is never checked, so a "T" and a
    // space both pass.
    if (date[4] != QLatin1Char('-') || date[7] != QLatin1Char('-') || time[2] != QLatin1Char(':')
        || time[5] != QLatin1Char(':'))
        return false;
    if (!AllDigits(date.left(4)) || !AllDigits(date.mid(5, 2)) || !AllDigits(date.mid(8, 2))
        || !AllDigits(time.left(2)) || !AllDigits(time.mid(3, 2)) || !AllDigits(time.mid(6, 2)))
        return false;
    const QDate day(date.left(4).toInt(), date.mid(5, 2).toInt(), date.mid(8, 2).toInt());
    const QTime clock(time.left(2).toInt(), time.mid(3, 2).toInt(), time.mid(6, 2).toInt());
    // A stamp of digits alone can still name no day or time, such as month 13 or hour 25. QDate
    // and QTime reject it here.
    if (!day.isValid() || !clock.isValid())
        return false;
    utc = QDateTime(day, clock, QTimeZone::utc());
    return true;
}

int InDaylightSavings(const QTimeZone &zone, const QDateTime &utc)
{
    if (!zone.isValid())
        return 0;
    // Converting first makes a stamp that carries another offset name the same instant.
    const QDateTime instant = utc.toUTC();
    // What the zone's clocks show beyond its standard time at that instant.
    return zone.offsetFromUtc(instant) - zone.standardTimeOffset(instant);
}

QDateTime ToZoneLocal(const QDateTime &utc, const QTimeZone &zone)
{
    const QDateTime instant = utc.toUTC();
    // The sum equals the zone's full offset at that instant, for example -18000 + 3600 = -14400
    // for a zone one hour into daylight saving. An invalid zone leaves the UTC time unchanged.
    const int offset = zone.isValid() ? zone.standardTimeOffset(instant) + InDaylightSavings(zone, instant) : 0;
    // Local wall time as a plain date and time, to the whole second.
    const QDateTime wall = instant.addSecs(offset);
    // Milliseconds are dropped.
    return QDateTime(wall.date(), QTime(wall.time().hour(), wall.time().minute(), wall.time().second()),
                     QTimeZone::utc());
}
