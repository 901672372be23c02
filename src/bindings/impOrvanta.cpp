#include "impOrvanta.h"

namespace impOrvanta {

TXML_TCHalvoraEventsType GetHalvoraEvents(const TXmlDocument &doc)
{
    const TXmlElement root = doc.bindRoot("HalvoraEvents", "");
    // The file has no namespace: a root of that name in any namespace is
    // another format, refused as any other wrong root is.
    if (!root.namespaceUri().isEmpty())
        throw EXmlBindingError(EXmlBindingError::Kind::WrongRoot,
                               QStringLiteral("%1: the document is not a \"HalvoraEvents\" document of no namespace "
                                              "(its root is in the namespace \"%2\")")
                                   .arg(doc.fileName(), root.namespaceUri()));
    return TXML_TCHalvoraEventsType(root);
}

} // namespace impOrvanta
