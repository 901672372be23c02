#pragma once
// The program's number texts and its rounding rules.

#include <QString>

#include <optional>

// Rounds to the given number of decimals (0 to 15), ties to even, judged on the
// exact binary value: 0.125 -> 0.12 and 22.5 -> 22 at zero decimals, while
// 1.005 (stored a little below 1.005) -> 1.00.
double RoundTiesEven(double value, int decimals);
// The same with ties rounded away from zero (up for the positive values that
// paces use); also judged on the exact binary value.
double RoundHalfUp(double value, int decimals);

// The value rounded to a whole number (ties to even); nullopt when no 64-bit
// whole number holds it (not finite, or 2^63 and beyond either way), where a
// cast would be undefined and would show a wrapped number.
std::optional<qint64> RoundedWhole(double value);

// The general float-to-text form: shortest text that reads back to the same
// value, '.' as separator, no exponent for magnitudes from 1E-5 to below 1E15
// ("262", "5.5", "0.00001"); others as "1E15", "-2.5E-7".
QString FloatToStr(double value);
QString FloatToStr(float value);

// Reads a number text with '.' (a ',' is accepted as well); blanks around it
// are allowed; false when the whole text is not a finite number.
bool TryParseNumber(const QString &text, double &value);
// The same for a Latin-1 text (read without building a QString).
bool TryParseNumber(QLatin1String text, double &value);
