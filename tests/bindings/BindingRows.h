#pragma once
// Rows of the bindings' tables: a reader takes a bound root and gives the text
// of what it reads (or of the error it meets), so that one table can hold
// getters of every type.

#include "XmlBinding.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace bindingrows {

inline QString Str(const QString &v) { return v; }
inline QString Str(double v) { return QString::number(v, 'g', 12); }
inline QString Str(std::int32_t v) { return QString::number(v); }
inline QString Str(std::int64_t v) { return QString::number(v); }
inline QString Str(std::uint8_t v) { return QString::number(v); }
inline QString Str(std::uint16_t v) { return QString::number(v); }
inline QString Str(std::uint32_t v) { return QString::number(v); }
inline QString Str(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }

// The text of what read gives on the root that bind makes of xml, or
// "error <kind>: <value>".
template <class Root>
QString Outcome(const std::function<QString(const Root &)> &read, Root (*bind)(const QByteArray &),
                const QByteArray &xml)
{
    try {
        return read(bind(xml));
    } catch (const EXmlBindingError &e) {
        return QStringLiteral("error %1: %2").arg(int(e.kind())).arg(e.value());
    }
}

// A reader that sets a value on the element that path reaches, then reaches
// the element again from the root and reads the value back.
template <class Root, class E, class Set, class V, class Get>
std::function<QString(const Root &)> SetThenGet(E (*path)(const Root &), Set set, V value, Get get)
{
    return [=](const Root &root) {
        E e = path(root);
        (e.*set)(value);
        return Str((path(root).*get)());
    };
}

} // namespace bindingrows
