/*
 * Loads an XML file or buffer with pugixml into a shared Document and exposes it through
 * TXmlElement handles that find elements by local name and namespace, convert their text to
 * numbers and booleans, and write changes back. TXmlDocument loads or parses the text, and
 * bindRoot checks the root and hands it out with its resolved namespace, which child lookups keep
 * and compare. A child that does not exist yields a handle holding its nearest existing ancestor
 * and the tag path below it, and make creates that path on the first write. A generation counter
 * in the shared Document is bumped on each change; missing-child handles and ItemScan lists use it
 * to know when to look again. Every failure is thrown as EXmlBindingError with a Kind.
 */
#include "XmlBinding.h"

#include "XsdValues.h"

#include <QFile>

#include <cstring>
#include <limits>
#include <string_view>

using xmlbinding_detail::Document;
using xmlbinding_detail::DocumentPtr;

// The message becomes what() as a std::string, while the kind and the offending value stay
// available separately.
EXmlBindingError::EXmlBindingError(Kind kind, const QString &message, const QString &value)
    : std::runtime_error(message.toStdString()), m_kind(kind), m_value(value)
{
}

namespace {

// Only what is needed to read a file: no DOCTYPE node, no comments, no
// processing instructions; pugixml never expands entities other than the five
// predefined ones and character references, and never loads anything.
constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol;

// Everything before the first colon, so "xs:element" gives "xs"; a name without a colon gives an
// empty view, the same as an unprefixed name in the default namespace.
std::string_view prefixOf(const char *qualifiedName)
{
    const char *colon = std::strchr(qualifiedName, ':');
    return colon ? std::string_view(qualifiedName, static_cast<std::size_t>(colon - qualifiedName))
                 : std::string_view();
}

// "xs:element" gives "element"; a name without a colon is returned whole.
const char *localNameOf(const char *qualifiedName)
{
    const char *colon = std::strchr(qualifiedName, ':');
    return colon ? colon + 1 : qualifiedName;
}

// The namespace declaration of the prefix on this element itself, if any.
const char *declaredHere(pugi::xml_node node, std::string_view prefix)
{
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        const char *name = a.name();
        // Once the first five characters match, name[5] is either the terminator or the next
        // character, so reading it stays inside the string.
        if (std::strncmp(name, "xmlns", 5) != 0)
            continue;
        // An empty prefix accepts only a bare "xmlns"; prefix "xs" accepts only "xmlns:xs"; a name
        // such as "xmlnsfoo" matches neither branch.
        if (prefix.empty() ? name[5] == '\0'
                           : (name[5] == ':' && std::string_view(name + 6) == prefix))
            return a.value();
    }
    return nullptr;
}

// True for any attribute starting with "xmlns", default or prefixed.
bool hasNamespaceDeclarations(pugi::xml_node node)
{
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (std::strncmp(a.name(), "xmlns", 5) == 0)
            return true;
    return false;
}

// The namespace URI of an element: the nearest declaration of its prefix.
const char *resolveNamespace(pugi::xml_node node)
{
    // The prefix is looked up on the element first, then on each ancestor element; the walk stops
    // at the document node.
    const std::string_view prefix = prefixOf(node.name());
    for (pugi::xml_node n = node; n && n.type() == pugi::node_element; n = n.parent())
        if (const char *uri = declaredHere(n, prefix))
            return uri;
    // The "xml" prefix is bound without any declaration, so it is only reached when no explicit
    // declaration exists.
    if (prefix == "xml")
        return "http://www.w3.org/XML/1998/namespace";
    // An unprefixed name without a default declaration, or an undeclared prefix, gets the empty
    // namespace.
    return "";
}

// The namespace of a child of an element whose namespace is known: the same
// as the parent's when it shares the parent's prefix and declares nothing
// itself, which is nearly every element of a real file.
const char *childNamespace(pugi::xml_node child, pugi::xml_node parent, const char *parentNs)
{
    // Without its own declarations and with the parent's prefix, the child's nearest declaration
    // is the parent's, so the ancestor walk can be skipped.
    if (!hasNamespaceDeclarations(child) && prefixOf(child.name()) == prefixOf(parent.name()))
        return parentNs;
    return resolveNamespace(child);
}

// Tag "b" matches both "b" and "x:b"; tag "x:b" matches only "x:b", because its local part is "b".
bool nameMatches(pugi::xml_node node, const char *tag)
{
    const char *name = node.name();
    return std::strcmp(name, tag) == 0 || std::strcmp(localNameOf(name), tag) == 0;
}

QString describeParseError(const Document &d, const pugi::xml_parse_result &result, const char *data,
                           std::size_t size)
{
    const std::size_t offset = std::min(static_cast<std::size_t>(std::max<ptrdiff_t>(result.offset, 0)), size);
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i)
        if (data[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    std::size_t lineEnd = lineStart;
    // At most 40 bytes of the failing line are quoted, stopping early at either line break.
    while (lineEnd < size && lineEnd - lineStart < 40 && data[lineEnd] != '\n' && data[lineEnd] != '\r')
        ++lineEnd;
    const QString source = QString::fromUtf8(data + lineStart, static_cast<qsizetype>(lineEnd - lineStart));
    return QStringLiteral("%1: %2\nLine: %3\n%4").arg(d.fileName, QString::fromUtf8(result.description())).arg(line).arg(source);
}

DocumentPtr parseInto(std::shared_ptr<Document> d, const char *data, std::size_t size)
{
    // A failed parse or a document without any element both throw Kind::Parse with the file name.
    const pugi::xml_parse_result result = d->doc.load_buffer(data, size, kParseOptions, pugi::encoding_auto);
    if (!result)
        throw EXmlBindingError(EXmlBindingError::Kind::Parse, describeParseError(*d, result, data, size));
    if (!d->doc.document_element())
        throw EXmlBindingError(EXmlBindingError::Kind::Parse,
                               QStringLiteral("%1: the file holds no XML element").arg(d->fileName));
    return d;
}

} // namespace

// ---- TXmlDocument

TXmlDocument TXmlDocument::load(const QString &fileName)
{
    // Builds the Kind::Load error quoting the file name and the reason.
    auto cannotRead = [&](const QString &why) {
        return EXmlBindingError(EXmlBindingError::Kind::Load,
                                QStringLiteral("%1: the file cannot be read (%2)").arg(fileName, why));
    };
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw cannotRead(file.errorString());
    // The file is read once into a buffer that the parsed document then owns
    // and parses in place, so a large file is held in memory only once.
    const qint64 size = file.size();
    // A negative size and sizes above half of size_t's range are both refused before allocating.
    if (size < 0 || quint64(size) > std::numeric_limits<std::size_t>::max() / 2)
        throw cannotRead(QStringLiteral("it is too large"));
    // Allocated with pugixml's own allocator because load_buffer_inplace_own releases it with the
    // matching deallocation function; an empty file still gets one byte so the pointer is valid.
    void *buffer = pugi::get_memory_allocation_function()(std::size_t(size > 0 ? size : 1));
    if (!buffer)
        throw cannotRead(QStringLiteral("not enough memory"));
    qint64 got = 0;
    // Reads stop at the expected size or when read returns 0 or -1; only the got bytes are parsed,
    // even if fewer than size arrived.
    while (got < size) {
        const qint64 n = file.read(static_cast<char *>(buffer) + got, size - got);
        if (n <= 0)
            break;
        got += n;
    }
    // No document owns the buffer yet, so it is released here before throwing.
    if (file.error() != QFileDevice::NoError) {
        pugi::get_memory_deallocation_function()(buffer);
        throw cannotRead(file.errorString());
    }
    file.close();

    auto d = std::make_shared<Document>();
    d->fileName = fileName;
    const pugi::xml_parse_result result =
        d->doc.load_buffer_inplace_own(buffer, std::size_t(got), kParseOptions, pugi::encoding_auto);
    if (!result) {
        // The buffer was parsed in place; the message quotes the file as written.
        QFile again(fileName);
        const QByteArray bytes = again.open(QIODevice::ReadOnly) ? again.read(got) : QByteArray();
        throw EXmlBindingError(EXmlBindingError::Kind::Parse,
                               describeParseError(*d, result, bytes.constData(), std::size_t(bytes.size())));
    }
    if (!d->doc.document_element())
        throw EXmlBindingError(EXmlBindingError::Kind::Parse,
                               QStringLiteral("%1: the file holds no XML element").arg(d->fileName));
    return TXmlDocument(std::move(d));
}

// Only checks that the Document already holds an element; nothing is parsed.
TXmlDocument TXmlDocument::adopt(std::shared_ptr<Document> d)
{
    if (!d->doc.document_element())
        throw EXmlBindingError(EXmlBindingError::Kind::Parse,
                               QStringLiteral("%1: the file holds no XML element").arg(d->fileName));
    return TXmlDocument(std::move(d));
}

// The name is used only in error messages and fileName().
TXmlDocument TXmlDocument::parse(const char *data, std::size_t size, const QString &name)
{
    auto d = std::make_shared<Document>();
    d->fileName = name;
    return TXmlDocument(parseInto(std::move(d), data, size));
}

QString TXmlDocument::fileName() const
{
    return m_d->fileName;
}

QString TXmlDocument::rootName() const
{
    const pugi::xml_node root = m_d->doc.document_element();
    // The local name without its prefix; a null QString when there is no element.
    return root ? QString::fromUtf8(localNameOf(root.name())) : QString();
}

bool TXmlDocument::hasTopLevelElement(const char *localName) const
{
    // Only direct children of the document node are checked, by local name, so any prefix matches
    // and namespaces are ignored.
    for (pugi::xml_node n = m_d->doc.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && std::strcmp(localNameOf(n.name()), localName) == 0)
            return true;
    return false;
}

TXmlElement TXmlDocument::bindRoot(const char *tag, const char *namespaceUri) const
{
    const pugi::xml_node root = m_d->doc.document_element();
    const char *ns = root ? resolveNamespace(root) : "";
    // A null or empty namespaceUri skips the namespace check. With root "<p:doc xmlns:p='u'>", tag
    // "doc" and uri "u", ns resolves to "u" and the root passes.
    const bool nsOk = !namespaceUri || !*namespaceUri || std::strcmp(ns, namespaceUri) == 0;
    if (!root || !nameMatches(root, tag) || !nsOk)
        throw EXmlBindingError(EXmlBindingError::Kind::WrongRoot,
                               QStringLiteral("%1: the document is not a \"%2\" document of the namespace \"%3\"")
                                   .arg(m_d->fileName, QString::fromUtf8(tag), QString::fromUtf8(namespaceUri ? namespaceUri : "")));
    // The resolved namespace travels with the root so every child lookup compares against it.
    return TXmlElement(root, ns, m_d);
}

// ---- TXmlElement

QString TXmlElement::localName() const
{
    const pugi::xml_node n = node();
    return n ? QString::fromUtf8(localNameOf(n.name())) : QString();
}

QString TXmlElement::fileName() const
{
    return m_doc ? m_doc->fileName : QString();
}

bool TXmlElement::isMatchingChild(pugi::xml_node c, pugi::xml_node parent, const char *tag) const
{
    // An empty element namespace accepts children of any namespace; otherwise the child's must
    // equal it exactly.
    return c.type() == pugi::node_element && nameMatches(c, tag) &&
           (!*m_ns || std::strcmp(childNamespace(c, parent, m_ns), m_ns) == 0);
}

std::vector<pugi::xml_node> TXmlElement::matchingChildren(const char *tag) const
{
    // A snapshot in document order; later edits do not show up in the returned vector.
    std::vector<pugi::xml_node> out;
    const pugi::xml_node parent = node();
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (isMatchingChild(c, parent, tag))
            out.push_back(c);
    return out;
}

pugi::xml_node TXmlElement::firstMatchingChild(pugi::xml_node parent, const char *tag) const
{
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (isMatchingChild(c, parent, tag))
            return c;
    return pugi::xml_node();
}

// Never fails: an absent child gives the handle from standIn, which reads as empty and is created
// on first write.
TXmlElement TXmlElement::child(const char *tag) const
{
    const pugi::xml_node n = node();
    if (const pugi::xml_node c = firstMatchingChild(n, tag))
        return TXmlElement(c, m_ns, m_doc);
    return standIn(n, tag);
}

namespace {
// Marks a stand-in whose way the document keeps.
const char kLongWay[] = "";
} // namespace

// The stand-in of a missing child: no node, the parent's namespace, and the
// way a setter would make it.
TXmlElement TXmlElement::standIn(pugi::xml_node parent, const char *tag) const
{
    // Anchored at the nearest existing element with the tags below it;
    // child("a").child("b").child("c") under an element lacking "a" gives way "a", then "a","b",
    // then a long way of three tags.
    TXmlElement missing(pugi::xml_node(), m_ns, m_doc);
    if (parent) {
        missing.m_node = parent;
        // The tag pointer is stored, not copied, so it must outlive the handle.
        missing.m_way0 = tag;
    } else if (m_way0) {
        missing.m_node = m_node;
        // A short way holding only one tag can take the second tag in m_way1 without allocating.
        if (m_way0 != kLongWay && !m_way1) {
            missing.m_way0 = m_way0;
            missing.m_way1 = tag;
        } else {
            // Deeper paths copy every tag into a shared vector, and m_way0 is set to kLongWay,
            // which is recognised by its address.
            std::vector<std::string> way;
            forEachWayTag([&](const char *t) { way.emplace_back(t); });
            way.emplace_back(tag);
            missing.m_way0 = kLongWay;
            missing.m_longWay = std::make_shared<const std::vector<std::string>>(std::move(way));
        }
    } else {
        // Neither a node nor a way: the handle stays unbound, and make throws Unbound on it.
        return missing; // under an element bound to no document
    }
    // Recording the generation lets resolveStandIn skip searching until something in the document
    // changes.
    missing.m_missingAt = m_doc->generation;
    return missing;
}

template <class F> void TXmlElement::forEachWayTag(F &&f) const
{
    // Tags are visited from the anchor downwards, in the order they were asked for.
    if (m_way0 == kLongWay) {
        for (const std::string &t : *m_longWay)
            f(t.c_str());
        return;
    }
    f(m_way0);
    if (m_way1)
        f(m_way1);
}

// The stand-in's element when something made it since; the way is walked
// from the anchor that m_node holds.
pugi::xml_node TXmlElement::resolveStandIn() const
{
    // With an unchanged generation nothing can have created the path, so the walk is skipped;
    // updating m_missingAt limits it to once per change.
    if (m_doc->generation == m_missingAt)
        return pugi::xml_node();
    m_missingAt = m_doc->generation;
    pugi::xml_node n = m_node;
    forEachWayTag([&](const char *tag) {
        if (n)
            n = firstMatchingChild(n, tag);
    });
    // Once found, the handle becomes an ordinary bound handle and never walks the way again.
    if (n) {
        m_node = n;
        m_way0 = nullptr;
    }
    return n;
}

pugi::xml_node TXmlElement::make() const
{
    if (const pugi::xml_node n = node())
        return n;
    // A handle with neither a node nor a way has nowhere to create anything.
    if (!m_way0)
        throw EXmlBindingError(EXmlBindingError::Kind::Unbound,
                               QStringLiteral("The element is bound to no document, so nothing can be written to it"));
    pugi::xml_node n = m_node;
    // Existing elements along the way are reused and only the missing ones are created, each
    // appended at the end of its parent.
    forEachWayTag([&](const char *tag) {
        pugi::xml_node c = firstMatchingChild(n, tag);
        n = c ? c : createChild(n, tag, pugi::xml_node());
    });
    m_node = n;
    m_way0 = nullptr;
    return n;
}

pugi::xml_node TXmlElement::newChild(const char *tag, pugi::xml_node before) const
{
    return createChild(make(), tag, before);
}

pugi::xml_node TXmlElement::createChild(pugi::xml_node parent, const char *tag, pugi::xml_node before) const
{
    // The new element takes the parent's prefix, so tag "element" under "xs:schema" becomes
    // "xs:element" and lands in the parent's namespace.
    const std::string_view prefix = prefixOf(parent.name());
    std::string name;
    if (!prefix.empty())
        name.append(prefix).append(1, ':');
    name.append(tag);
    // A null before appends at the end; otherwise the element goes directly ahead of before.
    pugi::xml_node made = before ? parent.insert_child_before(pugi::node_element, before)
                                 : parent.append_child(pugi::node_element);
    made.set_name(name.c_str());
    changed();
    return made;
}

void TXmlElement::changed() const
{
    // Each bump invalidates ItemScan snapshots and lets missing-child handles search again.
    ++m_doc->generation;
}

void TXmlElement::setText(const QString &value) const
{
    pugi::xml_node n = make();
    // All children are removed, nested elements included, not only text.
    while (const pugi::xml_node c = n.first_child())
        n.remove_child(c);
    // An empty value leaves the element with no children, which rawText reads back as an empty
    // string.
    if (!value.isEmpty())
        n.append_child(pugi::node_pcdata).set_value(value.toUtf8().constData());
    changed();
}

QString TXmlElement::markup() const
{
    struct Writer : pugi::xml_writer {
        std::string out;
        void write(const void *data, std::size_t size) override { out.append(static_cast<const char *>(data), size); }
    } writer;
    // format_raw prints without indentation or line breaks, and the output includes the element's
    // own tags.
    node().print(writer, "", pugi::format_raw);
    return QString::fromStdString(writer.out);
}

void TXmlElement::setIntOf(const char *tag, std::int64_t value) const
{
    // Going through child means a missing element is created by setText's make.
    child(tag).setText(QString::fromStdString(xsd::formatInteger(value)));
}

void TXmlElement::setDoubleOf(const char *tag, double value) const
{
    child(tag).setText(QString::fromStdString(xsd::formatDouble(value)));
}

void TXmlElement::setBoolOf(const char *tag, bool value) const
{
    child(tag).setText(value ? QStringLiteral("true") : QStringLiteral("false"));
}

void TXmlElement::setAttributeRaw(const char *name, const char *value) const
{
    pugi::xml_node n = make();
    // An existing attribute matched by full or local name is overwritten, so "id" may update
    // "p:id"; a new one is appended under the name as given.
    pugi::xml_attribute a = attributeOf(n, name);
    if (!a)
        a = n.append_attribute(name);
    a.set_value(value);
}

void TXmlElement::setAttributeText(const char *name, const QString &value) const
{
    setAttributeRaw(name, value.toUtf8().constData());
}

void TXmlElement::setAttributeInt64(const char *name, std::int64_t value) const
{
    setAttributeRaw(name, xsd::formatInteger(value).c_str());
}

void TXmlElement::setAttributeBool(const char *name, bool value) const
{
    setAttributeRaw(name, value ? "true" : "false");
}

// ---- lists

namespace xmlbinding_detail {

// An unbound parent has no generation and records 0.
ItemScan::ItemScan(const TXmlElement &parent, const char *tag)
    : m_parent(parent), m_tag(tag), m_items(parent.matchingChildren(tag)),
      m_generation(parent.m_doc ? parent.m_doc->generation : 0)
{
}

void ItemScan::rescan() const
{
    m_items = m_parent.matchingChildren(m_tag);
    m_generation = m_parent.m_doc->generation;
}

pugi::xml_node ItemScan::add(int index) const
{
    // A negative index appends without checking bounds.
    pugi::xml_node before;
    if (index >= 0) {
        refresh();
        // With 3 items, index 1 inserts before the second item, index 3 appends, and index 4
        // throws ListIndex.
        if (index > static_cast<int>(m_items.size()))
            throwIndex(index);
        if (index < static_cast<int>(m_items.size()))
            before = m_items[static_cast<std::size_t>(index)];
    }
    return m_parent.newChild(m_tag, before);
}

void ItemScan::throwIndex(int index) const
{
    throw EXmlBindingError(EXmlBindingError::Kind::ListIndex,
                           QStringLiteral("%1: List index out of bounds (%2)").arg(m_parent.fileName()).arg(index));
}

} // namespace xmlbinding_detail

std::string TXmlElement::rawText() const
{
    // An element without children, including a missing one, reads as an empty string.
    const pugi::xml_node first = node().first_child();
    if (!first)
        return {};
    const bool single = !first.next_sibling();
    // Exactly one text or CDATA child is required; "<a>1<b/>2</a>" throws NotSingleText carrying
    // "12" as the value.
    if (!single || (first.type() != pugi::node_pcdata && first.type() != pugi::node_cdata))
        throw EXmlBindingError(EXmlBindingError::Kind::NotSingleText,
                               QStringLiteral("%1: Element does not contain a single text node (%2)")
                                   .arg(fileName(), localName()),
                               descendantText());
    return first.value();
}

QString TXmlElement::text() const
{
    return QString::fromStdString(rawText());
}

QString TXmlElement::descendantText() const
{
    // Walked in document order with the tree's own links, not by recursion:
    // a file may nest its markup arbitrarily deep.
    std::string out;
    const pugi::xml_node top = node();
    pugi::xml_node n = top.first_child();
    while (n) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            out += n.value();
        // Descends into an element's first child before moving on to its siblings.
        if (n.type() == pugi::node_element && n.first_child()) {
            n = n.first_child();
            continue;
        }
        // Climbs to the nearest ancestor that has a next sibling, never past top.
        while (n && !n.next_sibling() && n != top)
            n = n.parent();
        if (!n || n == top)
            break;
        n = n.next_sibling();
    }
    return QString::fromStdString(out);
}

bool TXmlElement::tryChildText(const char *tag, QString &out) const
{
    // Returns false both when the child is absent and when its content is not a single text node.
    const TXmlElement c = child(tag);
    if (!c.exists())
        return false;
    try {
        out = c.text();
        return true;
    } catch (const EXmlBindingError &) {
        return false;
    }
}

void TXmlElement::conversionFailed(const char *tag, const char *type, const std::string &text) const
{
    const QString what = QString::fromUtf8(tag);
    // Blank text is reported as a Null conversion; other text is quoted up to its first 40 bytes,
    // and the full text is kept as the error value.
    if (xsd::isBlank(text))
        throw EXmlBindingError(EXmlBindingError::Kind::Conversion,
                               QStringLiteral("%1: Could not convert variant of type (Null) into type (%2) (%3)")
                                   .arg(fileName(), QString::fromUtf8(type), what),
                               QString::fromStdString(text));
    throw EXmlBindingError(EXmlBindingError::Kind::Conversion,
                           QStringLiteral("%1: Could not convert variant of type (String) into type (%2) (%3: \"%4\")")
                               .arg(fileName(), QString::fromUtf8(type), what,
                                    QString::fromStdString(text.substr(0, 40))),
                           QString::fromStdString(text));
}

namespace {
// The text with ',' read as the decimal separator: a number of the user's
// own files, which the writer never groups.
std::string withPoint(std::string text, bool acceptComma)
{
    // Every comma is replaced, so "1,5" becomes "1.5".
    if (acceptComma)
        for (char &c : text)
            if (c == ',')
                c = '.';
    return text;
}
} // namespace

bool ReadXmlInt32(std::string text, bool acceptComma, std::int32_t &out)
{
    std::int64_t v = 0;
    // Parsed as 64-bit and then range-checked, so "3000000000" parses but is refused for exceeding
    // INT32_MAX.
    if (!xsd::parseInteger(withPoint(std::move(text), acceptComma), v) || v < INT32_MIN || v > INT32_MAX)
        return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

std::int32_t TXmlElement::intOf(const char *tag, bool acceptComma) const
{
    // A missing element reads as empty text, which then goes to the parse and its error path.
    const std::string t = child(tag).rawText();
    std::int32_t v = 0;
    if (!ReadXmlInt32(t, acceptComma, v))
        conversionFailed(tag, "Integer", t);
    return v;
}

std::int64_t TXmlElement::int64Of(const char *tag) const
{
    const std::string t = child(tag).rawText();
    std::int64_t v = 0;
    if (!xsd::parseInteger(t, v))
        conversionFailed(tag, "Int64", t);
    return v;
}

double TXmlElement::doubleOf(const char *tag, bool acceptComma) const
{
    const std::string t = child(tag).rawText();
    double v = 0;
    if (!xsd::parseDouble(withPoint(t, acceptComma), v))
        conversionFailed(tag, "Double", t);
    return v;
}

bool TXmlElement::boolOf(const char *tag) const
{
    const std::string t = child(tag).rawText();
    bool v = false;
    if (!xsd::parseBoolean(t, v))
        conversionFailed(tag, "Boolean", t);
    return v;
}

// The attribute of the name in any namespace (namespace declarations are no
// attributes); empty when there is none.
pugi::xml_attribute TXmlElement::attributeOf(pugi::xml_node n, const char *name)
{
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
        // Namespace declarations are skipped, so "xmlns:x" never matches a name "x".
        if (std::strncmp(a.name(), "xmlns", 5) == 0)
            continue;
        // The first attribute in document order whose full or local name matches wins.
        if (std::strcmp(a.name(), name) == 0 || std::strcmp(localNameOf(a.name()), name) == 0)
            return a;
    }
    return pugi::xml_attribute();
}

QString TXmlElement::attributeText(const char *name) const
{
    const pugi::xml_attribute a = attributeOf(node(), name);
    // An absent attribute gives a null QString, so attributeInt64 and attributeBool parse empty
    // text for it.
    return a ? QString::fromUtf8(a.value()) : QString();
}

std::int64_t TXmlElement::attributeInt64(const char *name) const
{
    const std::string t = attributeText(name).toStdString();
    std::int64_t v = 0;
    if (!xsd::parseInteger(t, v))
        conversionFailed(name, "Int64", t);
    return v;
}

bool TXmlElement::attributeBool(const char *name) const
{
    const std::string t = attributeText(name).toStdString();
    bool v = false;
    if (!xsd::parseBoolean(t, v))
        conversionFailed(name, "Boolean", t);
    return v;
}
