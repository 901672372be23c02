#pragma once
// Numbers and texts as the importers read them from files. Distance texts come
// from one helper because the duplicate test compares distances as text: a
// value is rounded (ties to even) and written in its shortest form, "5.2" or
// "2", never "5.19999980926514".

#include <QString>

// The distance text of a value rounded to the given decimals.
QString ImportDistanceText(double value, int decimals);
// A distance in a scale (lookup id) in the import's distance unit (the lookup
// id of miles or kilometres that the import stores with it); 0 for a text
// that is not a number. Unknown scales pass the value unchanged.
double ImportUserDistance(const QString &distance, int scaleId, int userScaleId);

// Numbers of the user's own files: '.' or ',' as the separator, the whole text.
// Infinity, NaN and texts beyond a double's range ("1e999") are no numbers.
bool ParseUserNumber(const QString &text, double &value);
// A whole number of the user's own files (blanks around it allowed).
bool ParseUserInteger(const QString &text, int &value);

