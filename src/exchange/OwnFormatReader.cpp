// The pull reader of the program's own event file: the checks of the whole
// file, and each top-level element built into a small tree and bound.
#include "OwnFormatReader.h"

#include "OwnFormat.h"

#include "EventFields.h"
#include "EventLimits.h"

#include <QFile>
#include <QStringEncoder>
#include <QXmlStreamReader>

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {
// Counts the attributes of every start tag in a file's text as it passes,
// so that a file with an element of more attributes than the format allows
// is refused at once: the parser checks each attribute against all earlier
// ones of its element, which takes time with the square of their number. The
// text may be of one, two or four bytes a character; only the characters of
// markup matter, and they are all ASCII.
class TAttributeBound {
public:
    void SetWidth(int width, bool bigEndian)
    {
        m_width = width;
        m_bigEndian = bigEndian;
    }
    bool Exceeded() const { return m_exceeded; }
    // The name of the first element, the document's (its first 64
    // characters of ASCII); empty until it is read.
    const QByteArray &RootName() const { return m_root; }

    // Scans the next bytes of the file; false once an element has more
    // attributes than the bound.
    bool Scan(const char *bytes, qsizetype size)
    {
        if (m_width == 1) {
            ScanBytes(bytes, bytes + size);
            return !m_exceeded;
        }
        for (qsizetype i = 0; i < size && !m_exceeded; ++i) {
            m_unit[m_have++] = uchar(bytes[i]);
            if (m_have < m_width)
                continue;
            char32_t c = 0;
            for (int k = 0; k < m_width; ++k)
                c |= char32_t(m_unit[k]) << (8 * (m_bigEndian ? m_width - 1 - k : k));
            m_have = 0;
            Step(c);
        }
        return !m_exceeded;
    }

private:
    // Text of one byte a character: the runs of characters that change
    // nothing in the state they stand in (text, a tag's name, the inside of
    // a quoted value) are passed over whole, so that the bound costs a file
    // little more than reading it.
    void ScanBytes(const char *p, const char *end)
    {
        while (p < end && !m_exceeded) {
            switch (m_state) {
            case Text:
                p = Find(p, end, '<');
                break;
            case EndTag:
                p = Find(p, end, '>');
                break;
            case Quoted:
                p = Find(p, end, char(m_quote));
                break;
            case StartTag:
                if (m_naming && m_rootNamed)
                    while (p < end && !EndsName(uchar(*p)))
                        ++p;
                else if (!m_naming)
                    while (p < end && *p != '"' && *p != '\'' && *p != '=' && *p != '>')
                        ++p;
                break;
            default:
                break;
            }
            if (p < end)
                Step(uchar(*p++));
        }
    }
    static const char *Find(const char *p, const char *end, char c)
    {
        const void *found = std::memchr(p, c, size_t(end - p));
        return found ? static_cast<const char *>(found) : end;
    }
    static bool EndsName(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '/' || c == '>'; }

    enum TState { Text, TagOpen, Declaration, StartTag, Quoted, EndTag, Comment, CData, Instruction };
    TState m_state = Text;
    int m_width = 1;
    bool m_bigEndian = false;
    uchar m_unit[4] = {};
    int m_have = 0;
    int m_attributes = 0;
    char32_t m_quote = 0;
    int m_run = 0;               // closing characters seen in a row ("--", "]]", "?")
    QByteArray m_declaration;    // what follows "<!" so far
    QByteArray m_name;
    QByteArray m_root;
    bool m_naming = false;
    bool m_rootNamed = false;
    bool m_exceeded = false;

    void Step(char32_t c)
    {
        switch (m_state) {
        case Text:
            if (c == '<')
                m_state = TagOpen;
            break;
        case TagOpen:
            m_run = 0;
            if (c == '!') {
                m_declaration.clear();
                m_state = Declaration;
            } else if (c == '?') {
                m_state = Instruction;
            } else if (c == '/') {
                m_state = EndTag;
            } else {
                m_attributes = 0;
                m_name.clear();
                m_naming = true;
                m_state = StartTag;
                Step(c);
            }
            break;
        case Declaration: {
            // "<!--" opens a comment, "<![CDATA[" a section of text; anything
            // else is a document type, which the reader refuses anyway.
            m_declaration += char(c < 0x80 ? c : '?');
            static const QByteArray comment("--"), cdata("[CDATA[");
            if (m_declaration == comment)
                m_state = Comment;
            else if (m_declaration == cdata)
                m_state = CData;
            else if (!comment.startsWith(m_declaration) && !cdata.startsWith(m_declaration))
                m_state = Text;
            break;
        }
        case StartTag:
            if (m_naming) {
                m_naming = !EndsName(c);
                if (m_naming) {
                    // Only the document element's name is kept.
                    if (!m_rootNamed && m_name.size() < 64)
                        m_name += char(c < 0x80 ? c : '?');
                    break;
                }
                if (!m_rootNamed) {
                    m_root = m_name;
                    m_rootNamed = true;
                }
            }
            if (c == '"' || c == '\'') {
                m_quote = c;
                m_state = Quoted;
            } else if (c == '=') {
                if (++m_attributes > kMaxOwnFormatAttributes)
                    m_exceeded = true;
            } else if (c == '>') {
                m_state = Text;
            }
            break;
        case Quoted:
            if (c == m_quote)
                m_state = StartTag;
            break;
        case EndTag:
            if (c == '>')
                m_state = Text;
            break;
        case Comment:
            if (c == '>' && m_run >= 2)
                m_state = Text;
            m_run = c == '-' ? m_run + 1 : 0;
            break;
        case CData:
            if (c == '>' && m_run >= 2)
                m_state = Text;
            m_run = c == ']' ? m_run + 1 : 0;
            break;
        case Instruction:
            if (c == '>' && m_run >= 1)
                m_state = Text;
            m_run = c == '?' ? 1 : 0;
            break;
        }
    }
};

// Passes a file's bytes on with the characters that XML 1.0 cannot hold left
// out: character references to them ("&#0;", "&#x7;", as older exports wrote
// them) and, in a file of single-byte or UTF-8 text, such raw control bytes.
// The parser would otherwise refuse the whole file for one such character in
// a note; the text around it is kept.
class TXmlCleanDevice final : public QIODevice {
public:
    // Unbuffered: the parser reads in chunks of its own, and a buffer here
    // would only copy every byte once more.
    explicit TXmlCleanDevice(QIODevice &source) : m_source(source) { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }

    bool isSequential() const override { return true; }
    // True once an element was found with more attributes than the format
    // allows: the device then ends there.
    bool TooManyAttributes() const { return m_bound.Exceeded(); }
    // The name of the document element, as far as it was read.
    QByteArray RootName() const { return m_bound.RootName(); }
    bool atEnd() const override { return m_outPos >= m_out.size() && m_sourceDone && QIODevice::bytesAvailable() == 0; }
    qint64 bytesAvailable() const override { return (m_out.size() - m_outPos) + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        while (m_outPos >= m_out.size() && !m_sourceDone) {
            m_out.clear();
            m_outPos = 0;
            const QByteArray chunk = m_source.read(1 << 16);
            if (chunk.isEmpty())
                m_sourceDone = true;
            m_in += chunk;
            Clean();
            if (!m_bound.Scan(m_out.constData(), m_out.size())) {
                // Nothing more reaches the parser.
                m_out.clear();
                m_sourceDone = true;
            }
        }
        const qint64 n = std::min<qint64>(maxSize, m_out.size() - m_outPos);
        if (n > 0) {
            memcpy(data, m_out.constData() + m_outPos, size_t(n));
            m_outPos += n;
        }
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QIODevice &m_source;
    QByteArray m_in;
    QByteArray m_out;
    qint64 m_outPos = 0;
    bool m_sourceDone = false;
    int m_wide = -1;   // -1 not known yet, 1 UTF-16 or UTF-32 (left alone), 0 otherwise
    TAttributeBound m_bound;

    // A character reference "&#...;" at i: its length and value; 0 when the
    // text at i is none, -1 when it may continue past the bytes read so far.
    int Reference(qsizetype i, char32_t &value) const
    {
        const qsizetype size = m_in.size();
        qsizetype j = i + 2;
        if (j > size)
            return m_sourceDone ? 0 : -1;
        if (m_in[i + 1] != '#')
            return 0;
        const bool hex = j < size && (m_in[j] == 'x');
        if (hex)
            ++j;
        quint64 v = 0;
        const qsizetype digitsFrom = j;
        for (; j < size && j - i < 16; ++j) {
            const char c = m_in[j];
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            if (digit < 0)
                break;
            v = v * (hex ? 16 : 10) + quint64(digit);
        }
        if (j >= size)
            return m_sourceDone || j - i >= 16 ? 0 : -1;
        if (m_in[j] != ';' || j == digitsFrom || v > 0x10FFFF)
            return 0;
        value = char32_t(v);
        return int(j - i + 1);
    }

    void Clean()
    {
        if (m_wide < 0) {
            if (m_in.size() < 4 && !m_sourceDone)
                return;
            const bool wide = m_in.size() >= 2
                              && ((uchar(m_in[0]) == 0xFE && uchar(m_in[1]) == 0xFF)
                                  || (uchar(m_in[0]) == 0xFF && uchar(m_in[1]) == 0xFE) || m_in[0] == 0 || m_in[1] == 0);
            m_wide = wide ? 1 : 0;
            if (wide) {
                // Four bytes a character when two of the first four are zero
                // in a row after the first (UTF-32), else two; big-endian when
                // the first byte is zero or starts the mark FE FF.
                const QByteArray head = m_in.left(4);
                const bool four = head.size() == 4
                                  && ((head[0] == 0 && head[1] == 0) || (head[2] == 0 && head[3] == 0));
                const bool big = head[0] == 0 || (uchar(head[0]) == 0xFE && uchar(head[1]) == 0xFF);
                m_bound.SetWidth(four ? 4 : 2, big);
            }
        }
        if (m_wide == 1) {
            m_out += m_in;
            m_in.clear();
            return;
        }
        m_out.reserve(m_out.size() + m_in.size());
        const char *bytes = m_in.constData();
        const qsizetype size = m_in.size();
        qsizetype i = 0;
        qsizetype kept = 0;   // bytes from here up to i are passed on unchanged
        while (i < size) {
            const uchar c = uchar(bytes[i]);
            if (c != '&' && (c >= 0x20 || c == 0x9 || c == 0xA || c == 0xD)) {
                ++i;
                continue;
            }
            int skip = 1;
            if (c == '&') {
                char32_t value = 0;
                const int length = Reference(i, value);
                if (length < 0)
                    break;   // finished with the next bytes
                if (length == 0 || IsXmlChar(value)) {
                    i += std::max(length, 1);
                    continue;
                }
                skip = length;
            }
            m_out.append(bytes + kept, i - kept);
            i += skip;
            kept = i;
        }
        m_out.append(bytes + kept, i - kept);
        m_in.remove(0, i);
    }
};

QString TypeMessage(const QString &fileName)
{
    return InvalidOwnFormatMessage()
           + QStringLiteral(" The file \"%1\" declares a document type. Halvora reads no document types or entity "
                            "declarations in its own event files, so nothing of it was imported.")
                 .arg(fileName);
}

// ---- what the import keeps of the format
// The kinds of element the import reads. A value holds text; the others hold
// the elements below them.
enum class TShape : std::uint8_t { Value, Event, LapInfo, Lap, WxInfo, WxEntry, VitalInfo, GearInfo, EventType, Course };

struct TKeptChild {
    TShape parent;
    const char *name;   // local name, as the binding matches it
    TShape shape;
    bool repeated;      // the items of a list; otherwise only the first is read
};

// What the importer (OwnFormatImport.cpp) reads of each element, through the
// binding's getters: the first child of each name, as the getters find it,
// and the items of the lists. Nothing else of a file is kept: whatever else an
// element holds, and the repeats of its values, is read past. The vitals of
// "VitalInfo" are not listed here: they are kept by the element that
// EventFields.h gives each (KeptChildren); the weight's unit, which the field
// table gives none, stands here.
constexpr TKeptChild kKeptOfFormat[] = {
    {TShape::Event, "Title", TShape::Value, false},
    {TShape::Event, "Type", TShape::Value, false},
    {TShape::Event, "Date", TShape::Value, false},
    {TShape::Event, "Distance", TShape::Value, false},
    {TShape::Event, "StartTime", TShape::Value, false},
    {TShape::Event, "Duration", TShape::Value, false},
    {TShape::Event, "Class", TShape::Value, false},
    {TShape::Event, "Course", TShape::Value, false},
    {TShape::Event, "EventType", TShape::Value, false},
    {TShape::Event, "Calories", TShape::Value, false},
    {TShape::Event, "Notes", TShape::Value, false},
    {TShape::Event, "WxID", TShape::Value, false},
    {TShape::Event, "LapInfo", TShape::LapInfo, false},
    {TShape::Event, "WxInfo", TShape::WxInfo, false},
    {TShape::Event, "VitalInfo", TShape::VitalInfo, false},
    {TShape::Event, "GearInfo", TShape::GearInfo, false},
    {TShape::LapInfo, "LapCount", TShape::Value, false},
    {TShape::LapInfo, "Lap", TShape::Lap, true},
    {TShape::Lap, "Duration", TShape::Value, false},
    {TShape::Lap, "Distance", TShape::Value, false},
    {TShape::Lap, "Notes", TShape::Value, false},
    {TShape::Lap, "Calories", TShape::Value, false},
    {TShape::Lap, "LapType", TShape::Value, false},
    {TShape::WxInfo, "WxEntry", TShape::WxEntry, true},
    {TShape::WxEntry, "Value", TShape::Value, false},
    {TShape::WxEntry, "Type", TShape::Value, false},
    {TShape::VitalInfo, kOwnFormatWeightUnitElement, TShape::Value, false},
    {TShape::GearInfo, "Name", TShape::Value, true},
    {TShape::EventType, "Name", TShape::Value, false},
    {TShape::EventType, "Desc", TShape::Value, false},
    {TShape::EventType, "Class", TShape::Value, false},
    {TShape::Course, "Name", TShape::Value, false},
    {TShape::Course, "Desc", TShape::Value, false},
    {TShape::Course, "Length", TShape::Value, false},
};

// The vitals that have an element of the file.
constexpr std::size_t VitalElementCount()
{
    std::size_t count = 0;
    for (const TVitalField &f : kVitalFields)
        count += f.element ? 1 : 0;
    return count;
}

// The rows above, then one for each vital of the file, by the element its
// description names.
constexpr auto KeptChildren()
{
    std::array<TKeptChild, std::size(kKeptOfFormat) + VitalElementCount()> rows{};
    std::size_t n = 0;
    for (const TKeptChild &rule : kKeptOfFormat)
        rows[n++] = rule;
    for (const TVitalField &f : kVitalFields)
        if (f.element)
            rows[n++] = {TShape::VitalInfo, f.element, TShape::Value, false};
    return rows;
}
constexpr auto kKeptChildren = KeptChildren();
static_assert(std::size(kKeptChildren) <= 64, "an element's values read are marked in 64 bits");

// The rule by which a child of that name is kept under an element of that
// kind; null for a child the import does not read.
const TKeptChild *KeptChild(TShape parent, QStringView name)
{
    for (const TKeptChild &rule : kKeptChildren)
        if (rule.parent == parent && name == QLatin1String(rule.name))
            return &rule;
    return nullptr;
}

// A lap count as the binding's getter reads it; false when it could not.
bool LapCountOf(pugi::xml_node value, int &count)
{
    const pugi::xml_node text = value.first_child();
    if (text && (text.type() != pugi::node_pcdata || text.next_sibling()))
        return false;   // markup: unreadable
    return ReadXmlInt32(value.child_value(), true, count);
}

// Copies the namespace declarations of an element onto the node built for
// it (the format has no other attributes).
void Declare(pugi::xml_node node, const QXmlStreamNamespaceDeclarations &declarations)
{
    for (const QXmlStreamNamespaceDeclaration &d : declarations) {
        const QByteArray attribute = d.prefix().isEmpty() ? QByteArray("xmlns") : "xmlns:" + d.prefix().toUtf8();
        node.append_attribute(attribute.constData()).set_value(d.namespaceUri().toUtf8().constData());
    }
}

// The file's root element as the reader met it: its name and the namespace
// declarations on it, which each tree handed over repeats.
struct TRootElement {
    QByteArray name;
    QXmlStreamNamespaceDeclarations declarations;

    void Take(const QXmlStreamReader &xml)
    {
        name = xml.qualifiedName().toUtf8();
        declarations = xml.namespaceDeclarations();
    }

    pugi::xml_node Append(pugi::xml_document &doc) const
    {
        pugi::xml_node root = doc.append_child(name.constData());
        Declare(root, declarations);
        return root;
    }

    // The root alone, bound: EXmlBindingError (WrongRoot) when the binding
    // refuses it.
    impOrvanta::TXML_TCHalvoraEventsType Bind(const QString &fileName) const
    {
        return impOrvanta::GetHalvoraEvents(
            TXmlDocument::build(fileName, [this](pugi::xml_document &doc) { Append(doc); }));
    }
};

// True when the binding takes the root the reader stands on.
bool RootIsBound(const QXmlStreamReader &xml, const QString &fileName)
{
    TRootElement root;
    root.Take(xml);
    try {
        root.Bind(fileName);
        return true;
    } catch (const EXmlBindingError &) {
        return false;
    }
}
} // namespace

// A list of the file's reference data ("EventTypeInfo", "CourseInfo") as the
// reader met it: each of its entries is handed over under an element like it.
struct TListElement {
    QByteArray name;
    QXmlStreamNamespaceDeclarations declarations;
    QLatin1String item;   // the entries' local name
    TShape shape;
};

struct TOwnFormatReader::TPrivate {
    QIODevice &device;
    QString fileName;
    std::unique_ptr<TXmlCleanDevice> clean;
    std::unique_ptr<QXmlStreamReader> xml;
    bool checked = false;
    bool rootTaken = false;
    bool referenceAfterEvents = false;
    TOwnFormatReader::TParts parts = TOwnFormatReader::TParts::Everything;
    QString refused;
    TRootElement rootElement;
    // The list whose entries are being handed over, while the reader is in it.
    std::optional<TListElement> list;
    impOrvanta::TXML_TCHalvoraEventsType root;

    // One element of the tree being built, open.
    struct TFrame {
        pugi::xml_node node;
        const TKeptChild *rule;   // null for the element handed over
        TShape shape;
        std::uint64_t seen = 0;   // the values and elements of one name kept so far, by rule
        int items = 0;            // the laps kept (of "LapInfo")
        int markup = 0;           // open markup elements inside a value
        bool marked = false;      // a value's markup has its mark
    };
    // Kept between the elements: the open elements of the tree being built,
    // the text met since the last tag (UTF-8, as the tree holds it), and the
    // names converted so far.
    std::vector<TFrame> open;
    std::string text;
    QStringEncoder utf8{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
    std::vector<std::pair<QString, QByteArray>> names;

    TPrivate(QIODevice &d, const QString &name) : device(d), fileName(name) {}

    void Restart(TOwnFormatReader::TParts wanted)
    {
        xml.reset();
        clean.reset();
        device.seek(0);
        clean = std::make_unique<TXmlCleanDevice>(device);
        xml = std::make_unique<QXmlStreamReader>(clean.get());
        rootTaken = false;
        list.reset();
        parts = wanted;
    }

    // The next token of the file. Every pass refuses what the check refuses:
    // a file may change between them, and no pass reads a document type or
    // what its entities stand for.
    QXmlStreamReader::TokenType ReadNext()
    {
        const QXmlStreamReader::TokenType token = xml->readNext();
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            throw TImportError(TypeMessage(fileName));
        return token;
    }

    // A file repeats the same few names: each is converted once.
    const char *Name(QStringView name)
    {
        for (const auto &[known, utf8] : names)
            if (known == name)
                return utf8.constData();
        if (names.size() >= 256)
            names.clear();
        names.emplace_back(name.toString(), name.toUtf8());
        return names.back().second.constData();
    }

    // Appends the element the reader stands on to parent.
    pugi::xml_node Open(pugi::xml_node parent)
    {
        pugi::xml_node node = parent.append_child(Name(xml->qualifiedName()));
        Declare(node, xml->namespaceDeclarations());
        return node;
    }

    void AddText(QStringView more)
    {
        const std::size_t had = text.size();
        text.resize(had + std::size_t(utf8.requiredSpace(more.size())));
        char *end = utf8.appendToBuffer(text.data() + had, more);
        text.resize(std::size_t(end - text.data()));
    }

    // The text met so far becomes one text child of node.
    void Flush(pugi::xml_node node)
    {
        if (text.empty())
            return;
        node.append_child(pugi::node_pcdata).set_value(text.c_str());
        text.clear();
    }

    // What a top-level element of the file is; none for an element that is
    // no part of the format.
    std::optional<TOwnFormatReader::TParts> PartOf(QStringView name) const
    {
        if (name == QLatin1String("EventInfo"))
            return TOwnFormatReader::TParts::Events;
        if (name == QLatin1String("EventTypeInfo") || name == QLatin1String("CourseInfo"))
            return TOwnFormatReader::TParts::ReferenceData;
        return std::nullopt;
    }

    // Reads past the rest of elements that are open (depth of them), keeping
    // nothing of them.
    void Pass(std::size_t depth)
    {
        while (depth > 0 && !xml->atEnd()) {
            switch (ReadNext()) {
            case QXmlStreamReader::StartElement:
                ++depth;
                break;
            case QXmlStreamReader::EndElement:
                --depth;
                break;
            default:
                break;
            }
        }
    }

    // Builds the element the reader stands on (an event, or one entry of the
    // list it is in) under a root like the file's, with a stack of open
    // elements rather than recursion. Only what the import reads is kept (see
    // kKeptChildren); the rest is read past. Of the laps, the first
    // "LapCount" are kept, at most as many as an event can hold. Markup inside
    // a value is kept only as its text, behind one empty element in place of
    // its first element, so that the value still reads as text with markup
    // in it ("25<b>9</b>00" is no number, not its digits joined), and no
    // file, however deeply nested, makes the tree deeper than the format.
    //
    // An event is held to what one event can carry: when what it keeps
    // passes kMaxOwnFormatEventElements, it is refused (refused says why),
    // what was built so far stays and the rest of it is read past without
    // being kept.
    void Build(pugi::xml_document &doc, TShape shape)
    {
        open.clear();
        text.clear();
        refused.clear();
        pugi::xml_node parent = rootElement.Append(doc);
        if (list) {
            parent = parent.append_child(list->name.constData());
            Declare(parent, list->declarations);
        }
        open.push_back({Open(parent), nullptr, shape});
        const bool event = shape == TShape::Event;
        std::size_t depth = 1;   // the file's elements open within the one built
        int elements = 1;        // the elements kept, the one built included
        int lapLimit = kEventMaxLaps;
        while (!open.empty() && !xml->atEnd()) {
            switch (ReadNext()) {
            case QXmlStreamReader::StartElement: {
                TFrame &top = open.back();
                if (top.shape == TShape::Value) {
                    ++depth;
                    if (top.markup++ > 0 || top.marked)
                        break;
                    if (event && ++elements > kMaxOwnFormatEventElements)
                        return TooMany(depth);
                    Flush(top.node);
                    top.node.append_child(Name(xml->qualifiedName()));
                    top.marked = true;
                    break;
                }
                const TKeptChild *rule = KeptChild(top.shape, xml->name());
                const std::uint64_t bit = rule ? std::uint64_t(1) << (rule - kKeptChildren.data()) : 0;
                const bool kept = rule
                                  && (rule->repeated ? rule->shape != TShape::Lap || top.items < lapLimit
                                                     : (top.seen & bit) == 0);
                if (!kept) {
                    Pass(1);
                    break;
                }
                ++depth;
                if (event && ++elements > kMaxOwnFormatEventElements)
                    return TooMany(depth);
                top.seen |= bit;
                if (rule->shape == TShape::Lap)
                    ++top.items;
                const pugi::xml_node node = Open(top.node);
                open.push_back({node, rule, rule->shape});
                break;
            }
            case QXmlStreamReader::EndElement: {
                TFrame &top = open.back();
                --depth;
                if (top.markup > 0) {
                    --top.markup;
                    break;
                }
                if (top.shape == TShape::Value) {
                    Flush(top.node);
                    int laps = 0;
                    // Laps past the count are never read (a count of more
                    // laps than an event holds fails the event on import).
                    if (event && top.rule->parent == TShape::LapInfo && LapCountOf(top.node, laps))
                        lapLimit = std::clamp(laps, 0, kEventMaxLaps);
                }
                open.pop_back();
                break;
            }
            case QXmlStreamReader::Characters:
                // Only values hold text; the indentation between elements is
                // none.
                if (open.back().shape == TShape::Value && !xml->isWhitespace())
                    AddText(xml->text());
                break;
            default:
                break;
            }
        }
    }

    // Ends an event that keeps more elements than one event can carry; depth
    // is the number of the file's elements open within it.
    void TooMany(std::size_t depth)
    {
        refused = QStringLiteral("The event holds more than %1 elements, more than one event can carry; the rest "
                                 "of it was not read.")
                      .arg(kMaxOwnFormatEventElements);
        text.clear();
        open.clear();
        Pass(depth);
    }

    [[noreturn]] void Changed() const
    {
        throw TImportError(QStringLiteral("The file \"%1\" changed while it was read: %2")
                               .arg(fileName, xml->hasError() ? xml->errorString() : QStringLiteral("its root changed")));
    }
};

TOwnFormatReader::TOwnFormatReader(QIODevice &device, const QString &fileName)
    : d(std::make_unique<TPrivate>(device, fileName))
{
}

TOwnFormatReader::~TOwnFormatReader() = default;

int TOwnFormatReader::Check()
{
    d->Restart(TParts::Everything);
    QXmlStreamReader &xml = *d->xml;
    bool rootSeen = false;
    int events = 0;
    int depth = 0;
    while (!xml.atEnd()) {
        switch (d->ReadNext()) {
        case QXmlStreamReader::StartElement:
            if (!rootSeen) {
                // The root is the binding's to judge.
                if (!RootIsBound(xml, d->fileName))
                    throw TImportError(InvalidOwnFormatMessage());
                rootSeen = true;
            } else if (depth == 1) {
                const std::optional<TParts> part = d->PartOf(xml.name());
                if (part == TParts::Events)
                    ++events;
                else if (part == TParts::ReferenceData && events > 0)
                    d->referenceAfterEvents = true;
            }
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    if (d->clean->TooManyAttributes())
        throw TImportError(InvalidOwnFormatMessage()
                           + QStringLiteral(" The file \"%1\" has an element with more than %2 attributes (the "
                                            "program's own event files have none), so nothing of it was imported.")
                                 .arg(d->fileName)
                                 .arg(kMaxOwnFormatAttributes));
    if (!rootSeen)
        throw TImportError(InvalidOwnFormatMessage());
    if (xml.hasError()) {
        throw TImportError(InvalidOwnFormatMessage()
                           + QStringLiteral(" The file \"%1\" is not well-formed XML (line %2, column %3: %4), so "
                                            "nothing of it was imported.")
                                 .arg(d->fileName)
                                 .arg(xml.lineNumber())
                                 .arg(xml.columnNumber())
                                 .arg(xml.errorString()));
    }
    d->checked = true;
    d->Restart(TParts::Everything);
    return events;
}

bool TOwnFormatReader::ReferenceDataAfterEvents() const
{
    return d->referenceAfterEvents;
}

void TOwnFormatReader::Restart(TParts parts)
{
    if (d->checked)
        d->Restart(parts);
}

bool TOwnFormatReader::Next()
{
    if (!d->checked)
        return false;
    QXmlStreamReader &xml = *d->xml;
    d->refused.clear();
    try {
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = d->ReadNext();
            // Every element within a list was read to its end: the end met
            // here is the list's own.
            if (token == QXmlStreamReader::EndElement)
                d->list.reset();
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (!d->rootTaken) {
                d->rootElement.Take(xml);
                d->rootTaken = true;
                continue;
            }
            TShape shape = TShape::Event;
            if (d->list) {
                // A list's entries are handed over one at a time, so that
                // no list, however long, is held whole.
                if (xml.name() != d->list->item) {
                    d->Pass(1);
                    continue;
                }
                shape = d->list->shape;
            } else {
                // A top-level element: the ones before were read to their
                // end. What is not asked for, and what is no part of the
                // format, is read past without being built.
                const std::optional<TParts> part = d->PartOf(xml.name());
                if (!part || (d->parts != TParts::Everything && *part != d->parts)) {
                    d->Pass(1);
                    continue;
                }
                if (part == TParts::ReferenceData) {
                    const bool types = xml.name() == QLatin1String("EventTypeInfo");
                    d->list = TListElement{xml.qualifiedName().toUtf8(), xml.namespaceDeclarations(),
                                           types ? QLatin1String("EventType") : QLatin1String("Course"),
                                           types ? TShape::EventType : TShape::Course};
                    continue;
                }
            }
            const TXmlDocument doc =
                TXmlDocument::build(d->fileName, [this, shape](pugi::xml_document &tree) { d->Build(tree, shape); });
            if (xml.hasError())
                break;
            d->root = impOrvanta::GetHalvoraEvents(doc);
            return true;
        }
    } catch (const EXmlBindingError &) {
        d->Changed();
    }
    if (xml.hasError())
        d->Changed();
    d->root = impOrvanta::TXML_TCHalvoraEventsType();
    return false;
}

const impOrvanta::TXML_TCHalvoraEventsType &TOwnFormatReader::Root() const
{
    return d->root;
}

const QString &TOwnFormatReader::Refused() const
{
    return d->refused;
}

bool IsOwnFormatFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Through the same cleaning as the import: a root of very many attributes
    // is known by its name without being parsed.
    TXmlCleanDevice clean(file);
    QXmlStreamReader xml(&clean);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement)
            return RootIsBound(xml, path);
    }
    return clean.TooManyAttributes() && clean.RootName() == "HalvoraEvents";
}

QString InvalidOwnFormatMessage() { return QStringLiteral("The specified file is not a valid Halvora data file."); }
