#include "impOrvanta.h"

#include <QLocale>

#include <cmath>

namespace impOrvanta {
namespace detail {
namespace {
[[noreturn]] void Fail(const TXmlElement &parent, const char *tag, const char *type, const QString &text)
{
    throw EXmlBindingError(EXmlBindingError::Kind::Conversion,
                           QStringLiteral("%1: %2: Could not convert \"%3\" into type (%4)")
                               .arg(parent.fileName(), QString::fromLatin1(tag), text, QString::fromLatin1(type)));
}
} // namespace

double ParseNumber(const TXmlElement &parent, const char *tag)
{
    QString text = parent.child(tag).text().trimmed();
    // Either separator: the writer never groups digits.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        Fail(parent, tag, "Double", text);
    return value;
}

int ParseInteger(const TXmlElement &parent, const char *tag)
{
    const QString text = parent.child(tag).text().trimmed();
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        Fail(parent, tag, "Integer", text);
    return value;
}
} // namespace detail

TXML_TCHalvoraEventsType GetHalvoraEvents(const TXmlDocument &doc)
{
    const TXmlElement root = doc.bindRoot("HalvoraEvents", "");
    // The file has no namespace: a root in any namespace is another format.
    if (!root.namespaceUri().isEmpty())
        throw EXmlBindingError(EXmlBindingError::Kind::WrongRoot,
                               QStringLiteral("%1: the root \"HalvoraEvents\" is in the namespace \"%2\".")
                                   .arg(doc.fileName(), root.namespaceUri()));
    return TXML_TCHalvoraEventsType(root);
}

} // namespace impOrvanta
