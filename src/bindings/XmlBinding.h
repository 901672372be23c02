#pragma once
// A small binding of XML documents to typed element classes.
//
// Every element class derives from TXmlElement (or TXmlCollection for an
// element whose repeated children are its items) and reads and writes its
// schema with the protected helpers below. One reading idiom serves every schema:
//
//     const TXmlDocument doc = TXmlDocument::load(path);   // parse, or throw
//     const TXMLHistory_t history = GetHistory(doc);       // root tag and namespace checked
//     for (int i = 0; i < history.Count(); ++i) {
//         const TXMLRun_t run = history.Get_Item(i);
//         const auto laps = run.Get_Lap();                 // scanned once; keep it while reading
//         for (int j = 0; j < laps.Count(); ++j)
//             use(laps.Get_Item(j).Get_StartTime(), laps.Get_Item(j).Get_Calories());
//     }
//
// Rules that every binding shares:
// - A document is bound by its root: the document element must have the
//   expected tag in the expected namespace URI, else EXmlBindingError
//   (WrongRoot). An empty namespace accepts any.
// - A child is the first child element, in document order, whose local name
//   (or qualified name) is the tag and whose namespace is the parent's. A
//   prefixed element in that namespace is found; the same name in another
//   namespace (extensions) is not.
// - A missing child reads as an empty element: its text is "", every typed
//   value of it fails with the conversion error, its children are missing too
//   and its lists are empty. Reading never changes the document.
// - Writing (setters, Add, Insert) changes the parsed document in memory only;
//   nothing here saves a document. A setter of a child finds the child as a
//   read does, else makes it after the parent's last child with the parent's
//   prefix and namespace (a missing parent is made first, the same way), and
//   replaces its text with the value's text; numbers are written with the C
//   locale as XML Schema writes them. An attribute setter makes a missing
//   attribute.
// - Text: an element without children gives "", one with a single text or
//   CDATA child gives that text; anything else (nested elements, mixed
//   content) fails with "Element does not contain a single text node".
// - Typed values are read with the C locale, as XML Schema writes them: '.'
//   decimal separator, no group separators, surrounding white space ignored.
//   An empty or missing value fails with "Could not convert variant of type
//   (Null) into type (Integer|Int64|Double|Boolean)"; text that is not a
//   number of the kind fails too (the error gives that text: value()). A unit
//   whose files write the user's decimal separator reads its numbers with '.'
//   or ','. Integers are read as signed 32-bit numbers
//   (a fraction is rounded, ties to even), and so are the values that a schema
//   declares as 8- or 16-bit unsigned: a heart rate of -3 or 300 reads as
//   written, never wrapped into the narrow type, so that the importer sees the
//   real number and can judge it. The schema's unsigned 32-bit values read as
//   64-bit numbers for the same reason. Doubles must be finite.
// - Lists and collections are built by one scan of the parent's children when
//   they are obtained; Count and Get_Item are then constant time, and see the
//   items as they are at the call: a list scans again after any change to its
//   document. Get_Item out of range fails with "List index out of bounds (n)".
//   Add appends a new item after the parent's last child, Insert(i) puts one
//   before the item at i (at Count: as Add), both in the parent's prefix and
//   namespace.
// - Documents are parsed without DTD processing or entity expansion (only the
//   five predefined entities and character references) and never touch the
//   network. Every failure names the file. A reader that streams a large file
//   may instead build the tree of each part it hands over (build).
// - Nothing here recurses once per nesting level of a document: parsing,
//   lookups, text collection and releasing a document all loop, so a file
//   nested a million deep cannot exhaust the stack.
//
// Handles are cheap values sharing the parsed document; they stay valid as long
// as any of them (or the TXmlDocument) lives.

#include <QString>

#include <cstdint>
#include <string>
#include <memory>
#include <stdexcept>
#include <vector>

#include <pugixml.hpp>

class EXmlBindingError : public std::runtime_error {
public:
    enum class Kind { Load, Parse, WrongRoot, NotSingleText, Conversion, ListIndex, Unbound };
    EXmlBindingError(Kind kind, const QString &message, const QString &value = QString());
    Kind kind() const { return m_kind; }
    QString message() const { return QString::fromUtf8(what()); }
    // For a conversion error, the text that could not be read ("" when the
    // value was missing or empty); for a text error, the element's text with
    // its markup left out (descendantText).
    QString value() const { return m_value; }

private:
    Kind m_kind;
    QString m_value;
};

namespace xmlbinding_detail {
struct Document {
    pugi::xml_document doc;
    QString fileName;
    // Counts the changes made through the bindings, so that a list knows when
    // its scan is out of date.
    std::uint64_t generation = 0;
};
using DocumentPtr = std::shared_ptr<Document>;
} // namespace xmlbinding_detail

class TXmlElement;

class TXmlDocument {
public:
    // Reads and parses a file. Throws EXmlBindingError (Load, Parse).
    static TXmlDocument load(const QString &fileName);
    // Parses bytes held in memory; name stands for the file in messages.
    static TXmlDocument parse(const char *data, std::size_t size, const QString &name);
    // A document whose tree fill builds (a streaming reader hands over a large
    // file one part at a time this way); name stands for the file in
    // messages. EXmlBindingError (Parse) when fill made no element.
    template <class Fill> static TXmlDocument build(const QString &name, Fill &&fill)
    {
        auto d = std::make_shared<xmlbinding_detail::Document>();
        d->fileName = name;
        fill(d->doc);
        return adopt(std::move(d));
    }

    QString fileName() const;
    // The local name of the document element; "" when there is none.
    QString rootName() const;
    // True when a top-level element of the document has this local name.
    bool hasTopLevelElement(const char *localName) const;
    // The document element when it has the tag in the namespace (empty: any);
    // else EXmlBindingError (WrongRoot) naming the file, the tag and the namespace.
    TXmlElement bindRoot(const char *tag, const char *namespaceUri) const;

private:
    explicit TXmlDocument(xmlbinding_detail::DocumentPtr d) : m_d(std::move(d)) {}
    static TXmlDocument adopt(std::shared_ptr<xmlbinding_detail::Document> d);
    xmlbinding_detail::DocumentPtr m_d;
};

template <class Item> class TXmlList;
// A whole number of 32 bits as the integer getters read an element's text
// (acceptComma: ',' reads as the decimal separator too); false for a text
// they refuse.
bool ReadXmlInt32(std::string text, bool acceptComma, std::int32_t &out);

class TXmlTextList;
namespace xmlbinding_detail {
class ItemScan;
}

// One element (or the stand-in for a missing one). Element classes derive
// from it and add getters and setters named after their schema.
class TXmlElement {
public:
    TXmlElement() = default;

    // False for the stand-in of a missing element (until something makes it).
    bool exists() const { return !node().empty(); }
    QString localName() const;
    QString namespaceUri() const { return QString::fromUtf8(m_ns); }
    QString fileName() const;

    // Generic access, for values that the element classes do not bind. The
    // tag must outlive what it gives (the schema's names are literals): a
    // missing child keeps it, so that a setter can make the child.
    TXmlElement child(const char *tag) const;
    // Every child of the tag, in document order.
    TXmlList<TXmlElement> children(const char *tag) const;
    // The element's own text (rules above).
    QString text() const;
    // All text inside the element, its markup left out ("a <b>b</b> c" gives
    // "a b c"): for a text that a file may hold with markup in it.
    QString descendantText() const;
    // The child's text without the empty-element rule: false when the child is
    // missing or its text cannot be read.
    bool tryChildText(const char *tag, QString &out) const;
    // Replaces the element's children with the text, making a missing element
    // first (rules above).
    void setText(const QString &value) const;
    // The element as markup, without indentation ("" while it is missing):
    // what the setters made, for a check or a message.
    QString markup() const;

protected:
    TXmlElement(pugi::xml_node node, const char *ns, xmlbinding_detail::DocumentPtr doc)
        : m_node(node), m_ns(ns ? ns : ""), m_doc(std::move(doc)) {}

    // Simple children.
    QString textOf(const char *tag) const { return child(tag).text(); }
    // acceptComma: ',' reads as the decimal separator too.
    std::int32_t intOf(const char *tag, bool acceptComma = false) const;
    std::int64_t int64Of(const char *tag) const;
    double doubleOf(const char *tag, bool acceptComma = false) const;
    bool boolOf(const char *tag) const;

    // Attributes (any namespace); a missing attribute reads as empty.
    QString attributeText(const char *name) const;
    std::int64_t attributeInt64(const char *name) const;
    bool attributeBool(const char *name) const;

    // Element-typed and repeated children.
    template <class E> E elementOf(const char *tag) const { return E(child(tag)); }
    template <class E> TXmlList<E> listOf(const char *tag) const { return TXmlList<E>(*this, tag); }
    template <class L = TXmlTextList> L textListOf(const char *tag) const { return L(*this, tag); }

    // Setters of simple children: the child is found or made, and its text
    // replaced by the value's.
    void setTextOf(const char *tag, const QString &value) const { child(tag).setText(value); }
    void setIntOf(const char *tag, std::int64_t value) const;
    void setDoubleOf(const char *tag, double value) const;
    void setBoolOf(const char *tag, bool value) const;

    // Setters of attributes: the attribute is found (any namespace) or made.
    void setAttributeText(const char *name, const QString &value) const;
    void setAttributeInt64(const char *name, std::int64_t value) const;
    void setAttributeBool(const char *name, bool value) const;

private:
    template <class Item> friend class TXmlList;
    friend class TXmlDocument;
    friend class TXmlTextList;
    friend class xmlbinding_detail::ItemScan;

    // The element's node: for a stand-in, the child that something made since
    // (looked up again, then kept); empty while it is still missing.
    pugi::xml_node node() const
    {
        return m_way0 ? resolveStandIn() : m_node;
    }
    TXmlElement standIn(pugi::xml_node parent, const char *tag) const;
    pugi::xml_node resolveStandIn() const;
    template <class F> void forEachWayTag(F &&f) const;
    // The node, made (with its missing parents) when it is missing.
    pugi::xml_node make() const;
    // A new element of the tag under this one, after its last child or before
    // the given child, with this element's prefix (so its namespace).
    pugi::xml_node newChild(const char *tag, pugi::xml_node before) const;
    pugi::xml_node createChild(pugi::xml_node parent, const char *tag, pugi::xml_node before) const;
    void changed() const;

    // The children of this element that match the tag in its namespace.
    std::vector<pugi::xml_node> matchingChildren(const char *tag) const;
    pugi::xml_node firstMatchingChild(pugi::xml_node parent, const char *tag) const;
    bool isMatchingChild(pugi::xml_node c, pugi::xml_node parent, const char *tag) const;
    static pugi::xml_attribute attributeOf(pugi::xml_node n, const char *name);
    [[noreturn]] void conversionFailed(const char *tag, const char *type, const std::string &text) const;
    std::string rawText() const;
    void setAttributeRaw(const char *name, const char *value) const;

    mutable pugi::xml_node m_node;
    const char *m_ns = "";
    xmlbinding_detail::DocumentPtr m_doc;
    // For a stand-in (m_way0 set until it is found or made): m_node holds the
    // nearest ancestor that exists, and the tags lead from it to this element
    // (up to two inline; a longer way is held by the stand-in itself, so that
    // nothing gathers in the document while it is read); m_missingAt is the
    // document's change count when the element was last seen missing, so that
    // a stand-in looks again only after a change.
    mutable const char *m_way0 = nullptr;
    const char *m_way1 = nullptr;
    std::shared_ptr<const std::vector<std::string>> m_longWay; // when m_way0 is kLongWay
    mutable std::uint64_t m_missingAt = 0;
};

namespace xmlbinding_detail {

// The items of one tag under one element, scanned once and again after the
// document changed.
class ItemScan {
public:
    ItemScan() = default;
    ItemScan(const TXmlElement &parent, const char *tag);

    int Count() const
    {
        refresh();
        return static_cast<int>(m_items.size());
    }
    // The item node at the index; EXmlBindingError (ListIndex) out of range.
    pugi::xml_node at(int index) const
    {
        refresh();
        if (index < 0 || index >= static_cast<int>(m_items.size()))
            throwIndex(index);
        return m_items[static_cast<std::size_t>(index)];
    }
    // A new item element: appended (index -1) or before the item at the index.
    pugi::xml_node add(int index) const;
    const TXmlElement &parent() const { return m_parent; }

private:
    void refresh() const
    {
        if (m_parent.m_doc && m_parent.m_doc->generation != m_generation)
            rescan();
    }
    void rescan() const;
    [[noreturn]] void throwIndex(int index) const;

    TXmlElement m_parent;
    const char *m_tag = "";
    mutable std::vector<pugi::xml_node> m_items;
    mutable std::uint64_t m_generation = 0;
};
} // namespace xmlbinding_detail

// The repeated children of one tag under one element, in document order.
template <class Item> class TXmlList {
public:
    TXmlList() = default;
    TXmlList(const TXmlElement &parent, const char *tag) : m_scan(parent, tag) {}

    int Count() const { return m_scan.Count(); }
    Item Get_Item(int index) const { return wrap(m_scan.at(index)); }
    // A new item after the parent's last child.
    Item Add() const { return wrap(m_scan.add(-1)); }
    // A new item before the item at the index (at Count: as Add).
    Item Insert(int index) const { return wrap(m_scan.add(index)); }

private:
    Item wrap(pugi::xml_node node) const
    {
        return Item(TXmlElement(node, m_scan.parent().m_ns, m_scan.parent().m_doc));
    }
    xmlbinding_detail::ItemScan m_scan;
};

inline TXmlList<TXmlElement> TXmlElement::children(const char *tag) const
{
    return TXmlList<TXmlElement>(*this, tag);
}

// Repeated children whose text is the item (dates of a workout's schedule):
// Get_Item gives an item's text, Add and Insert take the new item's text and
// give the new element.
class TXmlTextList {
public:
    TXmlTextList() = default;
    TXmlTextList(const TXmlElement &parent, const char *tag) : m_scan(parent, tag) {}

    int Count() const { return m_scan.Count(); }
    QString Get_Item(int index) const { return element(m_scan.at(index)).text(); }
    TXmlElement Add(const QString &value) const { return withText(m_scan.add(-1), value); }
    TXmlElement Insert(int index, const QString &value) const { return withText(m_scan.add(index), value); }

private:
    TXmlElement element(pugi::xml_node node) const
    {
        return TXmlElement(node, m_scan.parent().m_ns, m_scan.parent().m_doc);
    }
    TXmlElement withText(pugi::xml_node node, const QString &value) const
    {
        const TXmlElement e = element(node);
        e.setText(value);
        return e;
    }
    xmlbinding_detail::ItemScan m_scan;
};

// An element whose repeated children of one tag are its items (a track of
// trackpoints). The items are scanned when the element is bound.
template <class Item> class TXmlCollection : public TXmlElement {
public:
    TXmlCollection() = default;
    TXmlCollection(const TXmlElement &e, const char *itemTag) : TXmlElement(e), m_items(e, itemTag) {}
    int Count() const { return m_items.Count(); }
    Item Get_Item(int index) const { return m_items.Get_Item(index); }
    Item Add() const { return m_items.Add(); }
    Item Insert(int index) const { return m_items.Insert(index); }

private:
    TXmlList<Item> m_items;
};

// The constructors every element class needs: a default (an unbound, missing
// element) and one from the generic element that a getter or list gives.
#define HALVORA_XML_ELEMENT(Class)                                                                        \
    Class() = default;                                                                                     \
    explicit Class(const TXmlElement &e) : TXmlElement(e) {}

// The same for a collection element class, with the tag of its items.
#define HALVORA_XML_COLLECTION(Class, Item, itemTag)                                                      \
    Class() = default;                                                                                     \
    explicit Class(const TXmlElement &e) : TXmlCollection<Item>(e, itemTag) {}
