/*
 * Converts between text and the XML Schema's integers, doubles and booleans with hand-written
 * scanning, std::from_chars and std::to_chars, so no locale setting affects a value. Each parser
 * first trims XML white space, returns false on failure and writes out only on success. Each
 * formatter gives text that the parsers read back, except the non-finite doubles.
 */
#include "XsdValues.h"

#include <charconv>
#include <cmath>

namespace xsd {

namespace {

bool isXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Only the four XML space characters are removed from either end; any other character, such as a
// non-breaking space, stays and makes the value fail to parse.
std::string_view trimmed(std::string_view t)
{
    while (!t.empty() && isXmlSpace(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && isXmlSpace(t.back()))
        t.remove_suffix(1);
    return t;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Only a's capitals are folded, so b must already be lowercase, as the literals passed by
// parseBoolean are.
bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i])
            return false;
    }
    return true;
}

} // namespace

bool isBlank(std::string_view text)
{
    return trimmed(text).empty();
}

bool parseInteger(std::string_view text, std::int64_t &out)
{
    std::string_view t = trimmed(text);
    bool negative = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    std::uint64_t whole = 0;
    std::size_t i = 0;
    bool anyDigit = false;
    for (; i < t.size() && isDigit(t[i]); ++i) {
        anyDigit = true;
        const unsigned d = static_cast<unsigned>(t[i] - '0');
        // This checks that whole * 10 + d still fits in 64 unsigned bits before computing it, so a
        // long run of digits returns false instead of wrapping around.
        if (whole > (UINT64_MAX - d) / 10)
            return false;
        whole = whole * 10 + d;
    }
    // A fraction rounds the whole part: above one half up, exactly one half to even.
    int roundUp = 0;
    // Fraction digits also count as digits, so ".5" is accepted (it rounds to 0) and so is "5."
    // (5).
    if (i < t.size() && t[i] == '.') {
        ++i;
        const std::size_t fracStart = i;
        for (; i < t.size() && isDigit(t[i]); ++i)
            anyDigit = true;
        const std::string_view frac = t.substr(fracStart, i - fracStart);
        if (!frac.empty()) {
            if (frac[0] > '5')
                roundUp = 1;
            else if (frac[0] == '5') {
                const bool rest = frac.substr(1).find_first_not_of('0') != std::string_view::npos;
                // For example, "2.5" gives whole 2 and rest false, so it stays 2; "3.5" rounds to
                // 4; "2.50001" has a nonzero rest and rounds to 3.
                roundUp = rest || (whole % 2 == 1) ? 1 : 0;
            }
        }
    }
    if (!anyDigit || i != t.size())
        return false;
    if (roundUp) {
        if (whole == UINT64_MAX)
            return false;
        ++whole;
    }
    if (negative) {
        // A negative magnitude may reach 2^63, because INT64_MIN has no positive counterpart;
        // negating 2^63 as int64 would overflow, so that case is assigned directly.
        if (whole > static_cast<std::uint64_t>(INT64_MAX) + 1)
            return false;
        out = whole == static_cast<std::uint64_t>(INT64_MAX) + 1 ? INT64_MIN : -static_cast<std::int64_t>(whole);
    } else {
        if (whole > static_cast<std::uint64_t>(INT64_MAX))
            return false;
        out = static_cast<std::int64_t>(whole);
    }
    return true;
}

bool parseDouble(std::string_view text, double &out)
{
    std::string_view t = trimmed(text);
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    // from_chars would accept "inf", "nan" and hexadecimal forms after a sign
    // check of its own; a schema number starts with a digit, a dot or a minus.
    if (t.empty() || !(isDigit(t.front()) || t.front() == '.' || t.front() == '-'))
        return false;
    // A minus sign must be followed by a digit or a dot, so "-", "-inf" and "-nan" are refused
    // before from_chars sees them.
    if (t.front() == '-' && (t.size() < 2 || !(isDigit(t[1]) || t[1] == '.')))
        return false;
    double v = 0;
    // The general format takes fixed and scientific notation but not hexadecimal. A value out of
    // range ("1e400") sets ec, and a trailing character leaves end short, so both return false.
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

bool parseBoolean(std::string_view text, bool &out)
{
    const std::string_view t = trimmed(text);
    // "1" and "0" must match exactly, so "01" and "1.0" fail; letters may be in any case ("TRUE",
    // "False").
    if (t == "1" || equalsIgnoringCase(t, "true")) {
        out = true;
        return true;
    }
    if (t == "0" || equalsIgnoringCase(t, "false")) {
        out = false;
        return true;
    }
    return false;
}

std::string formatDouble(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    char buffer[64];
    // With no format argument, to_chars gives the shortest text that reads back as the same
    // double.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ec == std::errc() ? end : buffer);
}

std::string formatInteger(std::int64_t value)
{
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // 32 bytes hold the 20 characters of INT64_MIN; an error would give "".
    return std::string(buffer, ec == std::errc() ? end : buffer);
}

} // namespace xsd
