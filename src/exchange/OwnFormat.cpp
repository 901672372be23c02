#include "OwnFormat.h"

#include "Conversions.h"
#include "DataModule.h"
#include "EventFields.h"
#include "ImportNumbers.h"
#include "ImportReference.h"
#include "Lookups.h"
#include "Numbers.h"
#include "SaveFile.h"
#include "TextImporters.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cerrno>
#include <cmath>
#include <stdexcept>

namespace {
const QDate kDayZero(1899, 12, 30);

QString Number(double value) { return FloatToStr(value); }

// ------------------------------------------------------------------ writing

// The types and courses the written events use, in the order first met.
struct TUsed {
    std::vector<std::shared_ptr<TEventTypeStructure>> types;
    std::vector<std::shared_ptr<TCourseInfoStructure>> courses;
    QSet<int> typeIds, courseIds;
    void addType(int id)
    {
        if (typeIds.contains(id))
            return;
        typeIds.insert(id);
        if (auto t = GetEventTypeInformation(id))
            types.push_back(std::move(t));
    }
    void addCourse(int id)
    {
        if (courseIds.contains(id))
            return;
        courseIds.insert(id);
        if (auto c = GetCourseInformation(id))
            courses.push_back(std::move(c));
    }
};

bool IsMultisport(const TEventInfoStructure &e, int eventClass)
{
    return eventClass == EVENT_CLASS_MULTISPORT || e.event_class == EVENT_CLASS_MULTISPORT;
}

// The event types and courses one event names, in the order the file met them
// before: its course, its type, then the types of a multisport event's laps.
void Collect(const TEventInfoStructure &e, TUsed &used)
{
    if (e.evt_crs_id > 0)
        used.addCourse(e.evt_crs_id);
    used.addType(e.evt_et_id);
    if (e.evt_type != EVENT_LOGGED || !IsMultisport(e, GetEventTypeClass(e.evt_et_id)))
        return;
    for (const TEventLapStructure &lap : e.laps)
        used.addType(lap.el_et_id);
}

class TWriter {
public:
    // No indentation inside the elements: it would double what the reader
    // has to parse. Each top-level element starts a line of its own.
    TWriter(QIODevice &device, const QString &userName) : m_xml(&device), m_user(XmlSafeText(userName)) {}

    void Line() { m_xml.writeCharacters(QStringLiteral("\n")); }

    QXmlStreamWriter &xml() { return m_xml; }

    // A carriage return is written as a character reference: a reader turns
    // a raw one (and CR LF) into a line feed, and the text would not come back
    // as it was typed.
    void Text(const char *tag, const QString &text)
    {
        const QString safe = XmlSafeText(text);
        if (!safe.contains(QLatin1Char('\r'))) {
            m_xml.writeTextElement(QLatin1String(tag), safe);
            return;
        }
        m_xml.writeStartElement(QLatin1String(tag));
        const QStringList parts = safe.split(QLatin1Char('\r'));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0)
                m_xml.writeEntityReference(QStringLiteral("#13"));
            if (!parts[i].isEmpty())
                m_xml.writeCharacters(parts[i]);
        }
        m_xml.writeEndElement();
    }

    void Head(const QString &appVersion, const TUsed &used)
    {
        m_xml.writeStartDocument(QStringLiteral("1.0"));
        m_xml.writeCharacters(QStringLiteral("\n"));
        m_xml.writeComment(QStringLiteral("Halvora"));
        m_xml.writeCharacters(QStringLiteral("\n"));
        // "--" cannot stand in a comment.
        m_xml.writeComment(XmlSafeText(appVersion).replace(QLatin1String("--"), QLatin1String("- -")));
        m_xml.writeCharacters(QStringLiteral("\n"));
        m_xml.writeStartElement(QStringLiteral("HalvoraEvents"));
        if (!used.types.empty()) {
            Line();
            m_xml.writeStartElement(QStringLiteral("EventTypeInfo"));
            for (const auto &t : used.types) {
                m_xml.writeStartElement(QStringLiteral("EventType"));
                Text("Name", t->et_name);
                if (!t->et_desc.trimmed().isEmpty())
                    Text("Desc", t->et_desc);
                Text("Class", QString::number(t->et_class));
                m_xml.writeEndElement();
            }
            m_xml.writeEndElement();
        }
        if (!used.courses.empty()) {
            Line();
            m_xml.writeStartElement(QStringLiteral("CourseInfo"));
            for (const auto &c : used.courses) {
                m_xml.writeStartElement(QStringLiteral("Course"));
                Text("Name", c->crs_name);
                Text("Desc", c->crs_desc);
                Text("Length", Number(double(ConvertDistanceToMeters(c->crs_length, c->crs_length_type))));
                if (c->race_flag && c->race) {
                    Text("RaceName", c->race->race_name);
                    Text("URL", c->race->race_website);
                }
                m_xml.writeEndElement();
            }
            m_xml.writeEndElement();
        }
    }

    void Event(const TEventInfoStructure &e)
    {
        Line();
        m_xml.writeStartElement(QStringLiteral("EventInfo"));
        if (!e.evt_title.trimmed().isEmpty())
            Text("Title", e.evt_title);
        m_xml.writeTextElement(QStringLiteral("UserName"), m_user);
        Text("Type", QString::number(e.evt_type));
        Text("Date", Number(DateToDayNumber(e.evt_date)));
        if (e.evt_distance != QLatin1String("0"))
            Text("Distance", Number(double(ConvertDistanceToMeters(e.evt_distance, e.evt_scale_id))));
        Text("StartTime", Number(TimeToDayFraction(e.evt_start_time)));
        const int eventClass = GetEventTypeClass(e.evt_et_id);
        Text("Class", QString::number(e.event_class >= 0 ? e.event_class : eventClass));
        if (e.evt_crs_id > 0)
            Text("Course", GetCourseNameValue(e.evt_crs_id));
        Text("EventType", GetEventTypeNameValue(e.evt_et_id));
        if (e.evt_type == EVENT_LOGGED)
            LoggedParts(e, eventClass);
        m_xml.writeEndElement();
    }

    void End()
    {
        Line();
        m_xml.writeEndElement();
        m_xml.writeEndDocument();
    }

private:
    QXmlStreamWriter m_xml;
    QString m_user;

    void LoggedParts(const TEventInfoStructure &e, int eventClass)
    {
        Text("Duration", e.evt_end_time);
        if (e.evt_calories > 0)
            Text("Calories", FloatToStr(e.evt_calories));
        if (!e.evt_notes.trimmed().isEmpty())
            Text("Notes", e.evt_notes);
        if (!e.laps.empty()) {
            m_xml.writeStartElement(QStringLiteral("LapInfo"));
            Text("LapCount", QString::number(e.laps.size()));
            const bool multisport = IsMultisport(e, eventClass);
            for (const TEventLapStructure &lap : e.laps) {
                m_xml.writeStartElement(QStringLiteral("Lap"));
                Text("LapID", QString::number(lap.el_lap_id));
                Text("Duration", FormatTime(lap.el_time));
                Text("Distance", Number(double(ConvertDistanceToMeters(lap.el_distance, lap.el_scale_id))));
                if (!lap.el_notes.trimmed().isEmpty())
                    Text("Notes", lap.el_notes);
                Text("Calories", FloatToStr(lap.el_calories));
                if (multisport)
                    Text("LapType", GetEventTypeNameValue(lap.el_et_id));
                m_xml.writeEndElement();
            }
            m_xml.writeEndElement();
        }
        if (e.evt_wx_id >= 0)
            Text("WxID", GetWeatherValue(e.evt_wx_id));
        if (!e.weather.empty()) {
            m_xml.writeStartElement(QStringLiteral("WxInfo"));
            for (const TWeatherInfoStructure &m : e.weather) {
                m_xml.writeStartElement(QStringLiteral("WxEntry"));
                Text("Value", m.text);
                Text("Type", QString::number(m.scale_id));
                m_xml.writeEndElement();
            }
            m_xml.writeEndElement();
        }
        // Each described vital that has an element, when given.
        const TVitalStatsStructure &v = e.vitals;
        std::vector<std::pair<const char *, QString>> vitals;
        for (const TVitalField &f : kVitalFields) {
            if (!f.element)
                continue;
            if (f.whole) {
                if (v.*f.whole > 0)
                    vitals.emplace_back(f.element, QString::number(v.*f.whole));
                continue;
            }
            const QString &text = v.*f.text;
            const bool given = f.kind == TVitalKind::ZoneTime ? !text.isEmpty() && text != QLatin1String("00:00:00.00")
                : f.kind == TVitalKind::Number               ? !text.isEmpty() && text != QLatin1String("-1")
                                                             : !text.isEmpty();
            if (given)
                vitals.emplace_back(f.element, text);
        }
        if (!vitals.empty()) {
            m_xml.writeStartElement(QStringLiteral("VitalInfo"));
            for (const auto &[tag, text] : vitals)
                Text(tag, text);
            m_xml.writeEndElement();
        }
        if (!e.gear.empty()) {
            m_xml.writeStartElement(QStringLiteral("GearInfo"));
            for (const TGearInfoStructure &g : e.gear)
                Text("Name", g.gear_name);
            m_xml.writeEndElement();
        }
    }
};

[[noreturn]] void WriteFailed(const QIODevice &device, const QString &fileName)
{
    const auto *file = qobject_cast<const QFileDevice *>(&device);
    throw std::runtime_error(ExportWriteFailureMessage(fileName, file ? file->error() : QFileDevice::WriteError,
                                                       device.errorString())
                                 .toStdString());
}

bool IsXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}
} // namespace

double DateToDayNumber(const QDate &date) { return date.isValid() ? double(kDayZero.daysTo(date)) : 0.0; }

double TimeToDayFraction(const QTime &time)
{
    return time.isValid() ? time.msecsSinceStartOfDay() / 86400000.0 : 0.0;
}

QDate DayNumberToDate(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > 3e6)
        return QDate();
    return kDayZero.addDays(qint64(std::floor(value)));
}

QTime DayFractionToTime(double value)
{
    if (!std::isfinite(value))
        return QTime();
    const double fraction = value - std::floor(value);
    // Written with fifteen digits, 06:30:00 reads back as 06:29:59.99...
    long long seconds = std::llround(fraction * 86400.0);
    if (seconds >= 86400)
        seconds = 86399;
    return QTime(0, 0).addSecs(int(seconds));
}

bool TExportFilter::Passes(const TEventInfoStructure &record) const
{
    if (kind == LoggedOnly && record.evt_type != EVENT_LOGGED)
        return false;
    if (kind == PlannedOnly && record.evt_type != EVENT_PLANNED)
        return false;
    const TImportFilter dates{dateKind, start, end};
    if (!dates.Passes(record.evt_date))
        return false;
    if (eventClass >= 0) {
        const int recordClass = GetEventTypeClass(record.evt_et_id);
        if (recordClass != eventClass)
            return false;
        if (eventTypeId >= 0 && record.evt_et_id != eventTypeId)
            return false;
    }
    return true;
}

QString XmlSafeText(const QString &text)
{
    // Most texts are clean: keep them without a copy.
    const auto clean = [&] {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t u = text.at(i).unicode();
            if (u < 0x20 ? (u != 0x9 && u != 0xA && u != 0xD) : (u >= 0xD800 || u == 0xFFFE || u == 0xFFFF))
                return false;
        }
        return true;
    };
    if (clean())
        return text;
    QString safe;
    safe.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            safe += c;
            safe += text.at(++i);
        } else if (!c.isSurrogate() && IsXmlChar(c.unicode())) {
            safe += c;
        }
    }
    return safe;
}

QString ExportWriteFailureMessage(const QString &path, QFileDevice::FileError error, const QString &reason)
{
    if (error == QFileDevice::ResourceError || reason == qt_error_string(ENOSPC) || reason == qt_error_string(EDQUOT))
        return QStringLiteral("The disk is full: %1 could not be written. Free some space and export again.")
            .arg(path);
    return QStringLiteral("The file \"%1\" could not be written: %2. Choose another file or folder and export again.")
        .arg(path, reason);
}

int WriteOwnFormat(QIODevice &device, const QString &fileName, const TExportFeed &feed, const QString &userName,
                   const QString &appVersion)
{
    // The types and courses come before the events in the file, so a first
    // walk finds them; the second writes each event as it comes.
    TUsed used;
    feed([&](const TEventInfoStructure &e) { Collect(e, used); });
    TWriter writer(device, userName);
    writer.Head(appVersion, used);
    int count = 0;
    feed([&](const TEventInfoStructure &e) {
        writer.Event(e);
        ++count;
        // A full disk stops the export at once, not after every event.
        if (writer.xml().hasError())
            WriteFailed(device, fileName);
    });
    writer.End();
    if (writer.xml().hasError())
        WriteFailed(device, fileName);
    return count;
}

int ExportOwnFormatFile(const QString &path, const TExportFeed &feed, const QString &userName,
                        const QString &appVersion)
{
    if (path.trimmed().isEmpty())
        throw std::runtime_error("No export file was named.");
    // Never onto the program's own files, checked where the file is made and
    // again where it replaces the old one.
    TSaveFile file(path);
    const auto failed = [&file, &path] {
        throw std::runtime_error((file.refusal().isEmpty()
                                      ? ExportWriteFailureMessage(path, file.error(), file.errorString())
                                      : file.refusal())
                                     .toStdString());
    };
    if (!file.open())
        failed();
    int count = 0;
    try {
        count = WriteOwnFormat(file.device(), path, feed, userName, appVersion);
    } catch (const std::exception &) {
        // Nothing is replaced, whether the events could not be read or the
        // file could not be written; only for the latter is the file's own
        // reason (a full disk) the one to tell.
        const bool notWritten = file.device().error() != QFileDevice::NoError;
        file.cancelWriting();
        if (notWritten)
            failed();
        throw;
    }
    if (!file.commit())
        failed();
    return count;
}

// ------------------------------------------------------------------ reading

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
                m_naming = c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '/' && c != '>';
                if (m_naming) {
                    if (m_name.size() < 64)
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
    explicit TXmlCleanDevice(QIODevice &source) : m_source(source) { open(QIODevice::ReadOnly); }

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
} // namespace

const TOwnFormatNode *TOwnFormatNode::Child(QLatin1String childName) const
{
    for (const TOwnFormatNode &c : children)
        if (c.name == childName)
            return &c;
    return nullptr;
}

QString TOwnFormatNode::Value(QLatin1String childName) const
{
    const TOwnFormatNode *c = Child(childName);
    return c ? c->text : QString();
}

struct TOwnFormatReader::TPrivate {
    QIODevice &device;
    QString fileName;
    std::unique_ptr<TXmlCleanDevice> clean;
    std::unique_ptr<QXmlStreamReader> xml;
    // The list being read ("CourseInfo" or "EventTypeInfo"), empty between them.
    QString list;
    bool checked = false;

    TPrivate(QIODevice &d, const QString &name) : device(d), fileName(name) {}

    void Restart()
    {
        xml.reset();
        clean.reset();
        device.seek(0);
        clean = std::make_unique<TXmlCleanDevice>(device);
        xml = std::make_unique<QXmlStreamReader>(clean.get());
    }

    // The element names of the format, shared by every node that carries one
    // instead of a copy each.
    QString Name(QStringView name) const
    {
        static const QStringList known = [] {
            QStringList names = {
                QStringLiteral("Title"),    QStringLiteral("UserName"),  QStringLiteral("Type"),
                QStringLiteral("Date"),     QStringLiteral("Distance"),  QStringLiteral("StartTime"),
                QStringLiteral("Duration"), QStringLiteral("Class"),     QStringLiteral("Course"),
                QStringLiteral("EventType"), QStringLiteral("Calories"), QStringLiteral("Notes"),
                QStringLiteral("LapInfo"),  QStringLiteral("LapCount"),  QStringLiteral("Lap"),
                QStringLiteral("LapID"),    QStringLiteral("LapType"),   QStringLiteral("WxID"),
                QStringLiteral("WxInfo"),   QStringLiteral("WxEntry"),   QStringLiteral("Value"),
                QStringLiteral("VitalInfo"), QStringLiteral("GearInfo"), QStringLiteral("Name"),
                QStringLiteral("Desc"),     QStringLiteral("Length"),    QStringLiteral("EventInfo")};
            for (const TVitalField &f : kVitalFields)
                if (f.element)
                    names << QString::fromLatin1(f.element);
            return names;
        }();
        for (const QString &k : known)
            if (k == name)
                return k;
        return name.toString();
    }

    // Reads the element the reader stands on into node, its children `depth`
    // levels deep; deeper elements are skipped (without recursion).
    void ReadNode(TOwnFormatNode &node, int depth)
    {
        node.name = Name(xml->qualifiedName());
        while (!xml->atEnd()) {
            switch (xml->readNext()) {
            case QXmlStreamReader::StartElement:
                // An element's text is all the text inside it, markup in a
                // note ("before <b>bold</b> after") included.
                if (depth > 0) {
                    node.children.emplace_back();
                    ReadNode(node.children.back(), depth - 1);
                    node.text += node.children.back().text;
                } else {
                    node.text += xml->readElementText(QXmlStreamReader::IncludeChildElements);
                }
                break;
            case QXmlStreamReader::Characters:
                // The indentation between elements is no value.
                if (!xml->isWhitespace())
                    node.text += xml->text();
                break;
            case QXmlStreamReader::EndElement:
                return;
            default:
                break;
            }
        }
    }
};

TOwnFormatReader::TOwnFormatReader(QIODevice &device, const QString &fileName)
    : d(std::make_unique<TPrivate>(device, fileName))
{
}

TOwnFormatReader::~TOwnFormatReader() = default;

int TOwnFormatReader::Check()
{
    d->Restart();
    QXmlStreamReader &xml = *d->xml;
    bool rootSeen = false;
    int events = 0;
    int depth = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            throw TImportError(TypeMessage(d->fileName));
        case QXmlStreamReader::StartElement:
            if (!rootSeen) {
                if (xml.qualifiedName() != QLatin1String("HalvoraEvents") || !xml.namespaceUri().isEmpty())
                    throw TImportError(InvalidOwnFormatMessage());
                rootSeen = true;
            } else if (depth == 1 && xml.qualifiedName() == QLatin1String("EventInfo")) {
                ++events;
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
    d->Restart();
    return events;
}

TOwnFormatReader::TItem TOwnFormatReader::Next(TOwnFormatNode &node)
{
    node = TOwnFormatNode();
    if (!d->checked)
        return End;
    QXmlStreamReader &xml = *d->xml;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (!d->list.isEmpty() && xml.qualifiedName() == d->list)
                d->list.clear();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.qualifiedName();
        if (name == QLatin1String("HalvoraEvents"))
            continue;
        if (d->list == QLatin1String("CourseInfo") && name == QLatin1String("Course")) {
            d->ReadNode(node, 1);
            return Course;
        }
        if (d->list == QLatin1String("EventTypeInfo") && name == QLatin1String("EventType")) {
            d->ReadNode(node, 1);
            return EventType;
        }
        if (!d->list.isEmpty()) {
            xml.skipCurrentElement();
            continue;
        }
        if (name == QLatin1String("CourseInfo") || name == QLatin1String("EventTypeInfo")) {
            d->list = name.toString();
            continue;
        }
        if (name == QLatin1String("EventInfo")) {
            // EventInfo / LapInfo / Lap / Distance: three levels below it.
            d->ReadNode(node, 3);
            return Event;
        }
        xml.skipCurrentElement();
    }
    if (xml.hasError())
        throw TImportError(QStringLiteral("The file \"%1\" changed while it was read: %2").arg(d->fileName, xml.errorString()));
    return End;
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
            return xml.qualifiedName() == QLatin1String("HalvoraEvents") && xml.namespaceUri().isEmpty();
    }
    return clean.TooManyAttributes() && clean.RootName() == "HalvoraEvents";
}

QString InvalidOwnFormatMessage() { return QStringLiteral("The specified file is not a valid Halvora data file."); }

namespace {
[[noreturn]] void EventError(const QString &message) { throw std::runtime_error(message.toStdString()); }

QString MetresToUserText(double metres, int userScaleId)
{
    static const int mtr = GetSystemLookupTableID(QStringLiteral("SCALE_DISTANCE_MTR"));
    return ImportDistanceText(ImportUserDistance(FloatToStr(metres), mtr, userScaleId), 2);
}

// The values of a file: absent (or empty) keeps the default; present and
// unreadable fails the event, never reading as 0.
bool OptionalNumber(const TOwnFormatNode &node, QLatin1String tag, const QString &label, double &value)
{
    const QString text = node.Value(tag).trimmed();
    if (text.isEmpty())
        return false;
    if (!ParseUserNumber(text, value))
        EventError(QStringLiteral("The %1 \"%2\" is not a number.").arg(label, text));
    return true;
}

double RequiredNumber(const TOwnFormatNode &node, QLatin1String tag, const QString &label)
{
    double value = 0;
    if (!OptionalNumber(node, tag, label, value))
        EventError(QStringLiteral("The event has no %1.").arg(label));
    return value;
}

int RequiredInteger(const TOwnFormatNode &node, QLatin1String tag, const QString &label)
{
    const QString text = node.Value(tag).trimmed();
    int value = 0;
    if (text.isEmpty())
        EventError(QStringLiteral("The event has no %1.").arg(label));
    if (!ParseUserInteger(text, value))
        EventError(QStringLiteral("The %1 \"%2\" is not a whole number.").arg(label, text));
    return value;
}

class TOwnImport {
public:
    explicit TOwnImport(TImportPipeline &pipeline) : m_pipeline(pipeline), m_context(pipeline.Context()) {}

    // A course the data file lacks, made before the events that name it. One
    // whose length is not a number is not made, and the events naming it fail.
    void Course(const TOwnFormatNode &course)
    {
        const QString name = course.Value(QLatin1String("Name")).trimmed();
        if (name.isEmpty() || m_context.CourseID(name) > 0)
            return;
        const QString lengthText = course.Value(QLatin1String("Length")).trimmed();
        double length = 0;
        if (!lengthText.isEmpty() && !ParseUserNumber(lengthText, length)) {
            NotMade(m_badCourses, name,
                    QStringLiteral("The course \"%1\" was not created: its length \"%2\" is not a number.")
                        .arg(name, lengthText));
            return;
        }
        m_context.FindOrCreateCourse(name, course.Value(QLatin1String("Desc")), length);
    }

    // An event type the data file lacks. One whose class is not a whole
    // number is not made, and the events naming it fail.
    void EventType(const TOwnFormatNode &type)
    {
        const QString name = type.Value(QLatin1String("Name")).trimmed();
        if (name.isEmpty() || m_context.EventTypeID(name) > 0)
            return;
        const QString classText = type.Value(QLatin1String("Class")).trimmed();
        int eventClass = 0;
        if (classText.isEmpty()) {
            m_context.created->failures
                << QStringLiteral("The event type \"%1\" was not created: it has no class.").arg(name);
            return;
        }
        if (!ParseUserInteger(classText, eventClass)) {
            NotMade(m_badTypes, name,
                    QStringLiteral("The event type \"%1\" was not created: its class \"%2\" is not a whole number.")
                        .arg(name, classText));
            return;
        }
        m_context.FindOrCreateEventType(name, type.Value(QLatin1String("Desc")), eventClass);
    }

    void Event(const TOwnFormatNode &info)
    {
        QString startText;
        int lapCount = 0;
        const TOwnFormatNode *lapInfo = info.Child(QLatin1String("LapInfo"));
        if (lapInfo)
            ParseUserInteger(lapInfo->Value(QLatin1String("LapCount")), lapCount);
        try {
            TImportedEvent event;
            event.ownFormat = true;
            event.date = DayNumberToDate(RequiredNumber(info, QLatin1String("Date"), QStringLiteral("date")));
            event.startTime = DayFractionToTime(RequiredNumber(info, QLatin1String("StartTime"), QStringLiteral("start time")));
            startText = event.date.toString(QStringLiteral("MM/dd/yyyy")) + QLatin1Char(' ')
                        + event.startTime.toString(QStringLiteral("h:mm:ss AP"));
            event.logStartText = startText;
            event.Hand(TImportField::Calories, info.Value(QLatin1String("Calories")));
            // Required, though the pipeline decides planned or logged.
            RequiredInteger(info, QLatin1String("Type"), QStringLiteral("status (Type)"));
            if (!event.date.isValid())
                EventError(QStringLiteral("The event has no valid date."));
            if (!m_pipeline.ImportEvent(event.date))
                return;

            if (lapInfo)
                ReadLaps(*lapInfo, event);

            // A distance that is no number reads as 0, and the log says so.
            double metres = 0;
            const QString distanceText = info.Value(QLatin1String("Distance")).trimmed();
            if (!distanceText.isEmpty() && !ParseUserNumber(distanceText, metres)) {
                event.Unreadable(TImportField::DistanceOrZero, distanceText, QStringLiteral("not a number; read as 0"));
                metres = 0;
            }
            event.distance = MetresToUserText(metres, m_context.distanceScaleId);
            const QString duration = info.Value(QLatin1String("Duration")).trimmed();
            if (!duration.isEmpty()) {
                event.elapsed = ReadImportDuration(duration);
                if (event.elapsed.isEmpty())
                    EventError(QStringLiteral("The duration \"%1\" is not a time.").arg(duration));
            }
            // Without "Course" the event has none; one that neither the file nor
            // the data file has is none too, and the log names it.
            const QString courseName = info.Value(QLatin1String("Course")).trimmed();
            FailIfNotMade(m_badCourses, courseName);
            event.courseId = courseName.isEmpty() ? -1 : m_context.CourseID(courseName);
            if (!courseName.isEmpty() && event.courseId < 1) {
                event.courseId = -1;
                event.leftOut << QStringLiteral("Course \"%1\" (neither the file nor the data file has it; the "
                                                "event was stored without a course)")
                                     .arg(courseName);
            }
            // An event type that neither the file nor the data file has gives
            // way to the one chosen for the import, as a missing one does.
            const QString typeName = info.Value(QLatin1String("EventType")).trimmed();
            FailIfNotMade(m_badTypes, typeName);
            event.eventTypeId = typeName.isEmpty() ? m_context.defaults.eventTypeId : m_context.EventTypeID(typeName);
            if (event.eventTypeId < 1) {
                event.eventTypeId = m_context.defaults.eventTypeId;
                if (!typeName.isEmpty())
                    event.leftOut << QStringLiteral("Event type \"%1\" (neither the file nor the data file has it; "
                                                    "the event type chosen for the import was given)")
                                         .arg(typeName);
            }
            event.eventClass = RequiredInteger(info, QLatin1String("Class"), QStringLiteral("class"));
            event.title = info.Value(QLatin1String("Title"));
            event.notes = info.Value(QLatin1String("Notes"));
            ReadVitals(info, event);
            ReadWeather(info, event);
            ReadGear(info, event);
            m_pipeline.Submit(std::move(event));
        } catch (const std::exception &e) {
            m_pipeline.EventFailed(startText, lapCount, info.Value(QLatin1String("Notes")), QString::fromUtf8(e.what()));
        }
    }

private:
    TImportPipeline &m_pipeline;
    const TImportContext &m_context;
    // Upper-case names of what was not made, with the reason.
    QHash<QString, QString> m_badCourses;
    QHash<QString, QString> m_badTypes;

    void NotMade(QHash<QString, QString> &names, const QString &name, const QString &reason)
    {
        names.insert(name.toUpper(), reason);
        m_context.created->failures << reason;
    }

    // An event naming a course or type that was not made fails with its reason.
    static void FailIfNotMade(const QHash<QString, QString> &names, const QString &name)
    {
        const auto bad = names.constFind(name.toUpper());
        if (bad != names.constEnd())
            EventError(*bad);
    }

    void ReadLaps(const TOwnFormatNode &lapInfo, TImportedEvent &event)
    {
        std::vector<const TOwnFormatNode *> laps;
        for (const TOwnFormatNode &c : lapInfo.children)
            if (c.name == QLatin1String("Lap"))
                laps.push_back(&c);
        if (laps.empty())
            return;
        const int lapCount = RequiredInteger(lapInfo, QLatin1String("LapCount"), QStringLiteral("lap count"));
        if (lapCount > int(laps.size()))
            EventError(QStringLiteral("The event names %1 laps but holds %2.").arg(lapCount).arg(laps.size()));
        for (int k = 0; k < lapCount; ++k) {
            const TOwnFormatNode &lap = *laps[size_t(k)];
            TEventLapStructure record;
            record.el_lap_id = k + 1;
            record.el_scale_id = m_context.distanceScaleId;
            record.el_distance =
                MetresToUserText(RequiredNumber(lap, QLatin1String("Distance"), QStringLiteral("lap distance")),
                                 m_context.distanceScaleId);
            const QString durationText = lap.Value(QLatin1String("Duration"));
            const QString duration = ReadImportDuration(durationText);
            if (duration.isEmpty())
                EventError(QStringLiteral("The lap time \"%1\" is not a time.").arg(durationText));
            record.el_time = StripTimeFromMask(duration);
            double lapCalories = 0;
            const QString caloriesText = lap.Value(QLatin1String("Calories")).trimmed();
            if (!caloriesText.isEmpty() && !ParseUserNumber(caloriesText, lapCalories)) {
                event.Unreadable(TImportField::LapCalories, caloriesText,
                                 QStringLiteral("of lap %1, not a number").arg(k + 1));
                lapCalories = 0;
            }
            record.el_calories = float(lapCalories);
            record.el_notes = lap.Value(QLatin1String("Notes"));
            const QString lapType = lap.Value(QLatin1String("LapType")).trimmed();
            record.el_et_id = lapType.isEmpty() ? 0 : std::max(0, m_context.EventTypeID(lapType));
            event.laps.push_back(std::move(record));
        }
    }

    void ReadVitals(const TOwnFormatNode &info, TImportedEvent &event)
    {
        const TOwnFormatNode *vitals = info.Child(QLatin1String("VitalInfo"));
        if (!vitals)
            return;
        // Each described vital by its element. Notes are taken as written;
        // the others are read by the pipeline: one that cannot be read is
        // left out, and named.
        for (const TVitalField &f : kVitalFields) {
            if (!f.element)
                continue;
            const QString text = vitals->Value(QLatin1String(f.element));
            if (f.kind == TVitalKind::Notes)
                event.vitals.*f.text = text;
            else
                event.Hand(f, text);
        }
    }

    void ReadWeather(const TOwnFormatNode &info, TImportedEvent &event)
    {
        const QString condition = info.Value(QLatin1String("WxID")).trimmed();
        if (!condition.isEmpty())
            event.wxId = GetWeatherID(condition.toUpper());
        const TOwnFormatNode *weather = info.Child(QLatin1String("WxInfo"));
        if (!weather)
            return;
        for (const TOwnFormatNode &entry : weather->children) {
            if (entry.name != QLatin1String("WxEntry"))
                continue;
            const QString valueText = entry.Value(QLatin1String("Value")).trimmed();
            const QString scaleText = entry.Value(QLatin1String("Type")).trimmed();
            int scale = 0;
            // A value without its scale means nothing. One that is no number
            // the pipeline names with its scale and range.
            if (!ParseUserInteger(scaleText, scale))
                event.Unreadable(TImportField::WeatherValue, valueText,
                                 QStringLiteral("its scale \"%1\" is not a whole number").arg(scaleText));
            else
                event.weather.push_back({0, valueText, scale});
        }
    }

    void ReadGear(const TOwnFormatNode &info, TImportedEvent &event)
    {
        const TOwnFormatNode *gear = info.Child(QLatin1String("GearInfo"));
        if (!gear)
            return;
        for (const TOwnFormatNode &item : gear->children) {
            const QString name = item.name == QLatin1String("Name") ? item.text.trimmed() : QString();
            if (name.isEmpty())
                continue;
            TGearInfoStructure record;
            record.gear_name = name;
            record.gear_id = m_context.FindOrCreateGear(name, QStringLiteral("Other"), m_context.distanceScaleId);
            if (record.gear_id > 0)
                event.gear.push_back(std::move(record));
        }
    }
};
} // namespace

void TOwnFormatImporter::Import(const QString &path, TImportPipeline &pipeline)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TImportError(QStringLiteral("The file \"%1\" could not be opened: %2").arg(path, file.errorString()));
    TOwnFormatReader reader(file, path);
    const int total = reader.Check();
    const TImportContext &context = pipeline.Context();
    const qsizetype failuresBefore = context.created->failures.size();
    TOwnImport import(pipeline);
    TOwnFormatNode node;
    int done = 0;
    for (TOwnFormatReader::TItem item = reader.Next(node); item != TOwnFormatReader::End; item = reader.Next(node)) {
        if (item == TOwnFormatReader::Course) {
            import.Course(node);
        } else if (item == TOwnFormatReader::EventType) {
            import.EventType(node);
        } else {
            if (!pipeline.Progress(done, total))
                break;
            import.Event(node);
            ++done;
        }
    }
    // What could not be made is told once, when the import ends.
    for (qsizetype i = failuresBefore; i < context.created->failures.size(); ++i)
        pipeline.Information(context.created->failures.at(i));
}
