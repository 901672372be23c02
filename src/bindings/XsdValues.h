#pragma once
// Numbers and truth values as XML Schema writes them (xsd:decimal, xsd:integer,
// xsd:double, xsd:boolean): always the C locale, '.' as the decimal separator,
// no group separators, surrounding XML white space ignored. Device files are
// read with these whatever the user's regional settings are.

#include <cstdint>
#include <string>
#include <string_view>

namespace xsd {

// True when the text is empty or white space only.
bool isBlank(std::string_view text);
// An integer; a decimal fraction is rounded to the nearest whole number, ties
// to even ("2.5" -> 2). False for anything else or beyond 64 bits.
bool parseInteger(std::string_view text, std::int64_t &out);
// A finite double ("1000.0000000", "-1.5E3", ".5"). False for anything else.
bool parseDouble(std::string_view text, double &out);
// "true", "false", "1", "0" (letters in any case).
bool parseBoolean(std::string_view text, bool &out);

// The schema's text of a number: the shortest that reads back as the same
// value ("1000", "0.1", "1e+21"); "NaN", "INF", "-INF" for the others.
std::string formatDouble(double value);
std::string formatInteger(std::int64_t value);

} // namespace xsd
