#include "Numbers.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace {

enum class TTieRule { ToEven, AwayFromZero };

double PowerOfTen(int decimals)
{
    // Every power of ten up to 1E22 is exact in a double.
    double scale = 1.0;
    for (int i = 0; i < decimals; ++i)
        scale *= 10.0;
    return scale;
}

double RoundDecimals(double value, int decimals, TTieRule rule)
{
    if (!std::isfinite(value))
        return value;
    if (decimals < 0)
        decimals = 0;
    if (decimals > 15)
        decimals = 15;
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    const double scale = PowerOfTen(decimals);
    const double product = magnitude * scale;
    // At this size the scaled value has no fraction left to round.
    if (!(product < 4503599627370496.0))   // 2^52
        return value;
    // The rounding error of the product, exactly: magnitude * scale equals
    // product + error. It decides the cases where the product itself landed
    // on a half although the true value lies just below or above it.
    const double error = std::fma(magnitude, scale, -product);
    const double whole = std::floor(product);
    // Exact for products of at least 1 (Sterbenz) and below 1 (whole is 0);
    // where the fraction is below 0.25 the sign is still right.
    const double fromHalf = (product - whole) - 0.5;
    int side = 0;
    if (fromHalf > 0)
        side = 1;
    else if (fromHalf < 0)
        side = -1;
    else if (error > 0)
        side = 1;
    else if (error < 0)
        side = -1;
    double rounded = whole;
    if (side > 0)
        rounded = whole + 1;
    else if (side == 0 && (rule == TTieRule::AwayFromZero || std::fmod(whole, 2.0) != 0))
        rounded = whole + 1;
    const double result = rounded / scale;
    if (result == 0)
        return 0.0;
    return negative ? -result : result;
}

// Scientific text in the program's form: "1E15", "-2.5E-7".
QString ScientificText(const char *begin, const char *end)
{
    const std::string text(begin, end);
    const auto e = text.find('e');
    if (e == std::string::npos)
        return QString::fromStdString(text);
    std::string mantissa = text.substr(0, e);
    std::string exponent = text.substr(e + 1);
    std::string sign;
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
        if (exponent[0] == '-')
            sign = "-";
        exponent.erase(0, 1);
    }
    while (exponent.size() > 1 && exponent[0] == '0')
        exponent.erase(0, 1);
    return QString::fromStdString(mantissa + "E" + sign + exponent);
}

template <typename T> QString ShortestText(T value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0)
        return QStringLiteral("0");   // also for -0
    char buffer[64];
    const T magnitude = std::fabs(value);
    if (magnitude >= T(1e-5) && magnitude < T(1e15)) {
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        return QString::fromLatin1(buffer, int(r.ptr - buffer));
    }
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    return ScientificText(buffer, r.ptr);
}

} // namespace

double RoundTiesEven(double value, int decimals) { return RoundDecimals(value, decimals, TTieRule::ToEven); }

double RoundHalfUp(double value, int decimals) { return RoundDecimals(value, decimals, TTieRule::AwayFromZero); }

std::optional<qint64> RoundedWhole(double value)
{
    // 2^63 is exact as a double; every double below it in magnitude fits.
    constexpr double kLimit = 9223372036854775808.0;
    if (!std::isfinite(value))
        return std::nullopt;
    const double whole = RoundTiesEven(value, 0);
    if (!(whole >= -kLimit && whole < kLimit))
        return std::nullopt;
    return static_cast<qint64>(whole);
}

QString FloatToStr(double value) { return ShortestText(value); }

QString FloatToStr(float value) { return ShortestText(value); }

namespace {
// The number of an ASCII text, ',' already read as '.', blanks trimmed.
bool ParseAsciiNumber(const std::string &s, double &value)
{
    if (s.empty())
        return false;
    size_t start = 0;
    if (s[0] == '+') {
        start = 1;
        if (s.size() > 1 && s[1] == '-')
            return false;
    }
    // Only digits and a decimal point may start the number: no "inf", "nan".
    const size_t first = (start < s.size() && s[start] == '-') ? start + 1 : start;
    if (first >= s.size() || !((s[first] >= '0' && s[first] <= '9') || s[first] == '.'))
        return false;
    double parsed = 0;
    const char *begin = s.data() + start;
    const char *end = s.data() + s.size();
    const auto r = std::from_chars(begin, end, parsed, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool AsciiBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
} // namespace

bool TryParseNumber(const QString &text, double &value)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    std::string s;
    s.reserve(size_t(trimmed.size()));
    for (const QChar c : trimmed) {
        const char16_t u = c.unicode();
        if (u > 0x7f)
            return false;
        s.push_back(u == ',' ? '.' : char(u));
    }
    return ParseAsciiNumber(s, value);
}

bool TryParseNumber(QLatin1String text, double &value)
{
    qsizetype from = 0, to = text.size();
    while (from < to && AsciiBlank(text[from].toLatin1()))
        ++from;
    while (to > from && AsciiBlank(text[to - 1].toLatin1()))
        --to;
    std::string s;
    s.reserve(size_t(to - from));
    for (qsizetype i = from; i < to; ++i) {
        const char c = text[i].toLatin1();
        if (static_cast<unsigned char>(c) > 0x7f)
            return false;
        s.push_back(c == ',' ? '.' : c);
    }
    return ParseAsciiNumber(s, value);
}
