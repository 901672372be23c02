#pragma once
// Values as the data module binds them: typed NULLs, user-typed numbers
// validated before they are bound, calories and stored dates and times. Used
// only inside the data module's own files.

#include "DataModule.h"

#include <QDate>
#include <QTime>
#include <QVariant>

#include <optional>

namespace binding {

inline QVariant NullInt() { return QVariant(QMetaType::fromType<int>()); }
inline QVariant NullText() { return QVariant(QMetaType::fromType<QString>()); }
inline QVariant NullReal() { return QVariant(QMetaType::fromType<double>()); }

// A number typed by the user or read from a file, validated and converted for
// binding; an invalid or infinite number is refused, so it is never stored as text.
double Number(const QString &text, const QString &what);
// Calories are a 32-bit float; binding the shortest text's value keeps 262.1
// from being stored as 262.100006103516.
double Calories(float calories);
// The stored date text (ISO); raises for an invalid date or one outside the
// years 1 to 9999, which the ISO text cannot hold and no reader could read back.
QString IsoDate(const QDate &date);
// An event's distance text as stored (as typed): raises unless it is a
// finite number of at least 0.
QString EventDistance(const QString &text);
// An event's calories for binding: raises unless finite and at least 0.
double EventCalories(float calories);
// Start times are stored "hh:mm:ss"; a record without a start time starts at midnight.
QString StoredTime(const QTime &time);
// An elapsed time as stored, "hh:mm:ss.hh" with two-digit hours; raises for
// anything else.
QString Elapsed(const QString &time);
// A text, or NULL when it is empty.
inline QVariant TextOrNull(const QString &text) { return text.isEmpty() ? NullText() : QVariant(text); }

// A value or NULL, typed as null for its own type.
inline QVariant Nullable(const std::optional<int> &v) { return v ? QVariant(*v) : NullInt(); }
inline QVariant Nullable(const std::optional<double> &v) { return v ? QVariant(*v) : NullReal(); }
inline QVariant Nullable(const std::optional<QString> &v) { return v ? QVariant(*v) : NullText(); }

// Raises TMissingReferenceError, naming what is gone, unless the row with the
// identifier is there; run inside the transaction that writes what points at
// it, so that another running copy cannot delete it in between.
void RequireRow(TdbModule &db, TMissingReferenceError::TKind kind, int id);

} // namespace binding
