#include "ImportNumbers.h"

#include "Conversions.h"
#include "Lookups.h"
#include "Numbers.h"
#include "Records.h"

#include <cmath>

QString ImportDistanceText(double value, int decimals)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    const double rounded = RoundTiesEven(value, decimals);
    // "-0" would not compare equal to "0".
    return FloatToStr(rounded == 0 ? 0.0 : rounded);
}

double ImportUserDistance(const QString &distance, int scaleId, int userScaleId)
{
    // The unit the import stores, not the one the main window happens to show.
    const bool imperial = userScaleId == GetSystemLookupTableID(QStringLiteral("SCALE_DISTANCE_MI"));
    return float(DistanceInMeasurementSystem(distance, scaleId, imperial ? MEASURE_IMPERIAL : MEASURE_METRIC));
}

// The program's own number reading already takes both separators, trims, and
// leaves the value alone when it fails.
bool ParseUserNumber(const QString &text, double &value) { return TryParseNumber(text, value); }

bool ParseUserInteger(const QString &text, int &value)
{
    bool ok = false;
    const int parsed = text.trimmed().toInt(&ok);
    if (!ok)
        return false;
    value = parsed;
    return true;
}
