/*
 * Turns system lookup ids and codes into display text and back. Each row of gblSystemLookup pairs
 * an id (slt_id) with a code (slt_value) and a group (slt_setting). gblLookupNames maps a code to
 * its English display name and is filled from a fixed table the first time a name is needed. The
 * id lookups go id → code → name. The display-name lookups go the other way, comparing each row of
 * one group against the name its code maps to.
 */
#include "Lookups.h"

#include "ErrorLog.h"

#include <QHash>

// Every lookup below searches these rows one by one. While it is empty, every id lookup gives -1
// or empty text.
std::vector<TSystemLookupStructure> gblSystemLookup;
QHash<QString, QString> gblLookupNames;

namespace {
// Gives the first row of the group whose code's display name equals displayName exactly, including
// case, or -1. For example, group SCALE_DISTANCE with "Mile(s)" finds the row whose code maps to
// that name, SCALE_DISTANCE_MI.
int IdOfDisplayName(const QString &group, const QString &displayName)
{
    for (const auto &row : gblSystemLookup)
        if (row.slt_setting == group && LookupDisplayName(row.slt_value) == displayName)
            return row.slt_id;
    return -1;
}
} // namespace

// Clears the map before filling it, so calling this again rebuilds the same entries instead of
// adding duplicates.
void LoadSystemLookupResources()
{
    static const std::pair<const char *, const char *> table[] = {
        {"SCALE_TEMP_CEL", "Celsius"},
        {"SCALE_TEMP_FAHR", "Fahrenheit"},
        {"SCALE_HUMIDITY", "Humidity"},
        {"SCALE_PRECIP_CM", "Centimeter(s)"},
        {"SCALE_PRECIP_IN", "Inch(es)"},
        {"SCALE_PRECIP_FT", "Feet"},
        {"SCALE_DISTANCE_YD", "Yard(s)"},
        {"SCALE_DISTANCE_MTR", "Meter(s)"},
        {"SCALE_DISTANCE_KM", "Kilometer(s)"},
        {"SCALE_DISTANCE_MI", "Mile(s)"},
        {"SCALE_TYPE_START", "Start"},
        {"SCALE_TYPE_END", "End"},
        {"SCALE_TYPE_EST", "Estimated"},
        {"SCALE_TYPE_AVG", "Average"},
        {"SCALE_TYPE_TOT", "Total"},
        {"SCALE_TYPE_IMP", "Imperial"},
        {"SCALE_TYPE_MET", "Metric"},
        {"GROUP_BY_DAY", "Day"},
        {"GROUP_BY_WEEK", "Week"},
        {"GROUP_BY_MON", "Month"},
        {"GROUP_BY_YEAR", "Year"},
        {"GROUP_BY_EVTTYPE", "Event Type"},
        {"SCALE_HRZONE_LIGHT", "Light (50 - 60%)"},
        {"SCALE_HRZONE_EASY", "Easy (61 - 70%)"},
        {"SCALE_HRZONE_AEROBIC", "Aerobic (71 - 80%)"},
        {"SCALE_HRZONE_ANAEROBIC", "Anaerobic (81 - 90%)"},
        {"SCALE_HRZONE_VO2MAX", "VO2 Max (91 - 100%)"},
    };
    gblLookupNames.clear();
    for (const auto &[code, name] : table)
        gblLookupNames.insert(QString::fromLatin1(code), QString::fromLatin1(name));
}

QString LookupDisplayName(const QString &code)
{
    // An empty map is filled on first use. After that, an unknown code gives an empty string.
    if (gblLookupNames.isEmpty())
        LoadSystemLookupResources();
    return gblLookupNames.value(code);
}

QString GetSystemLookupTableValue(int id)
{
    for (const auto &row : gblSystemLookup)
        if (row.slt_id == id)
            return row.slt_value;
    return QString();
}

// Matches the code without regard to case. The first matching row wins, and -1 means no row
// matched.
int GetSystemLookupTableID(const QString &code)
{
    for (const auto &row : gblSystemLookup)
        if (row.slt_value.compare(code, Qt::CaseInsensitive) == 0)
            return row.slt_id;
    return -1;
}

QString GetDistanceValue(int scaleId)
{
    const QString code = GetSystemLookupTableValue(scaleId);
    // Only distance codes answer. An id from another group, or an unknown id (which gives an empty
    // code), returns empty text.
    if (!code.startsWith(QLatin1String("SCALE_DISTANCE_")))
        return QString();
    return LookupDisplayName(code);
}

// Gives the short unit for an amount: "Mile(s)" cut at the bracket is "Mile", and an amount above
// 1 makes it "Miles". An amount of 1, or anything below it, stays "Mile".
QString GetDistanceValue(int scaleId, double amount)
{
    QString name = GetDistanceValue(scaleId);
    const int bracket = name.indexOf(QLatin1Char('('));
    if (bracket >= 0)
        name = name.left(bracket);
    // A non-distance id gives an empty name, and that name stays empty instead of becoming "s".
    if (!name.isEmpty() && amount > 1)
        name += QLatin1Char('s');
    return name;
}

QString GetHRZoneValue(int zoneId)
{
    const QString code = GetSystemLookupTableValue(zoneId);
    if (!code.startsWith(QLatin1String("SCALE_HRZONE_")))
        return QString();
    return LookupDisplayName(code);
}

// Each of these searches only its own group. Precipitation names include "Feet", which has no
// bracket to cut.
int GetDistanceTableID(const QString &displayName) { return IdOfDisplayName(QStringLiteral("SCALE_DISTANCE"), displayName); }
int GetHRTableID(const QString &displayName) { return IdOfDisplayName(QStringLiteral("SCALE_HRZONE"), displayName); }
int GetPrecipitationTableID(const QString &displayName) { return IdOfDisplayName(QStringLiteral("SCALE_PRECIP"), displayName); }

// Any class code outside the five known ones gives empty text.
QString GetEventClassName(int classCode)
{
    switch (classCode) {
    case EVENT_CLASS_RUN: return QStringLiteral("Run");
    case EVENT_CLASS_BIKE: return QStringLiteral("Bike");
    case EVENT_CLASS_SWIM: return QStringLiteral("Swim");
    case EVENT_CLASS_MULTISPORT: return QStringLiteral("Multisport");
    case EVENT_CLASS_OTHER: return QStringLiteral("Other");
    default: return QString();
    }
}
