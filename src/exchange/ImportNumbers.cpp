#include "ImportNumbers.h"

#include "Conversions.h"
#include "Numbers.h"

#include <QLocale>

#include <cmath>

QString ImportDistanceText(double value, int decimals)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    const double rounded = RoundTiesEven(value, decimals);
    // "-0" would not compare equal to "0".
    return FloatToStr(rounded == 0 ? 0.0 : rounded);
}

double ImportUserDistance(const QString &distance, int scaleId, int measurementSystem)
{
    return GetEventDistance(distance, scaleId, measurementSystem);
}

bool ParseDeviceNumber(const QString &text, double &value)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(QLatin1Char(',')))
        return false;
    bool ok = false;
    const double parsed = QLocale::c().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool ParseUserNumber(const QString &text, double &value)
{
    double parsed = 0;
    if (!TryParseNumber(text.trimmed(), parsed))
        return false;
    value = parsed;
    return true;
}

bool ParseUserInteger(const QString &text, int &value)
{
    bool ok = false;
    const int parsed = text.trimmed().toInt(&ok);
    if (!ok)
        return false;
    value = parsed;
    return true;
}
