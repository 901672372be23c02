// Writing the program's own event file, and the day numbers it holds dates in.
#include "OwnFormat.h"

#include "Conversions.h"
#include "EventEditor.h"
#include "EventFields.h"
#include "Lookups.h"
#include "Numbers.h"
#include "SaveFile.h"

#include <QSet>
#include <QXmlStreamWriter>

#include <cerrno>
#include <cmath>
#include <stdexcept>

namespace {
const QDate kDayZero(1899, 12, 30);

// Every number the file holds as a double goes through FloatToStr: day numbers, day fractions and
// lengths in metres.
QString Number(double value) { return FloatToStr(value); }

// ------------------------------------------------------------------ writing

// The types and courses the written events use, in the order first met.
struct TUsed {
    // These are filled in first-met order, and Head writes the lists in that order. An id whose
    // information lookup returns nothing is left out of these lists.
    std::vector<std::shared_ptr<TEventTypeStructure>> types;
    std::vector<std::shared_ptr<TCourseInfoStructure>> courses;
    // Holds every id already seen, whether or not its lookup found anything. Each id is therefore
    // looked up at most once across all events.
    QSet<int> typeIds, courseIds;
    void addType(int id)
    {
        // The id is marked as seen before the lookup, so an id without information is not asked
        // about again for a later event.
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

// An event is multisport when either its type's class or its own class says so. Collect and
// LoggedParts both decide with this test, so the lap types that are written are the ones that were
// collected.
bool IsMultisport(const TEventInfoStructure &e, int eventClass)
{
    return eventClass == EVENT_CLASS_MULTISPORT || e.event_class == EVENT_CLASS_MULTISPORT;
}

// The event types and courses one event names, in the order the file met them
// before: its course, its type, then the types of a multisport event's laps.
void Collect(const TEventInfoStructure &e, TUsed &used)
{
    // An id of 0 or below means no course. Event applies the same test before it writes "Course".
    if (e.evt_crs_id > 0)
        used.addCourse(e.evt_crs_id);
    used.addType(e.evt_et_id);
    // A planned event adds only its own type. Only a logged multisport event adds its laps' types,
    // because only such an event writes "LapType".
    if (e.evt_type != EVENT_LOGGED || !IsMultisport(e, GetEventTypeClass(e.evt_et_id)))
        return;
    for (const TEventLapStructure &lap : e.laps)
        used.addType(lap.el_et_id);
}

// Writes one file in the order Head, then Event once per event, then End. Head opens the root
// element that End closes, so any other order gives a file that is not well-formed. The user name
// is made XML-safe once here instead of once per event.
class TWriter {
public:
    // No indentation inside the elements: it would double what the reader
    // has to parse. Each top-level element starts a line of its own.
    TWriter(QIODevice &device, const QString &userName) : m_xml(&device), m_user(XmlSafeText(userName)) {}

    // Text between elements, so that each top-level element and each event begins on a line of its
    // own.
    void Line() { m_xml.writeCharacters(QStringLiteral("\n")); }

    QXmlStreamWriter &xml() { return m_xml; }

    // A carriage return is written as a character reference: a reader turns
    // a raw one (and CR LF) into a line feed, and the text would not come back
    // as it was typed.
    void Text(const char *tag, const QString &text)
    {
        const QString safe = XmlSafeText(text);
        // Text without a carriage return goes out as one plain text element.
        if (!safe.contains(QLatin1Char('\r'))) {
            m_xml.writeTextElement(QLatin1String(tag), safe);
            return;
        }
        m_xml.writeStartElement(QLatin1String(tag));
        // For example, "a\rb" splits into "a" and "b" and is written as a, the reference #13, then
        // b. With "\r\r", the empty parts write nothing but the references between them.
        const QStringList parts = safe.split(QLatin1Char('\r'));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0)
                m_xml.writeEntityReference(QStringLiteral("#13"));
            if (!parts[i].isEmpty())
                m_xml.writeCharacters(parts[i]);
        }
        m_xml.writeEndElement();
    }

    // Writes the declaration and two comments, then opens the root element and leaves it open for
    // Event and End. The type list and the course list come before any event, each only when it is
    // non-empty, so a reader meets the names before the events that use them.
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
                // A type's description is written only when it is not blank; a course's "Desc" is
                // written in every case.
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
                // Every course length is written in metres, whatever unit the course stores it in,
                // so the file carries no unit for it.
                Text("Length", Number(double(ConvertDistanceToMeters(c->crs_length, c->crs_length_type))));
                // Race name and URL are written only when the course is flagged as a race and its
                // race record is present.
                if (c->race_flag && c->race) {
                    Text("RaceName", c->race->race_name);
                    Text("URL", c->race->race_website);
                }
                m_xml.writeEndElement();
            }
            m_xml.writeEndElement();
        }
    }

    // The date is written as a day number and the start time as a fraction of a day. "Class" takes
    // the event's own class when it is 0 or above, otherwise the class of its type. Only logged
    // events get the parts that LoggedParts writes.
    void Event(const TEventInfoStructure &e)
    {
        Line();
        m_xml.writeStartElement(QStringLiteral("EventInfo"));
        if (!e.evt_title.trimmed().isEmpty())
            Text("Title", e.evt_title);
        m_xml.writeTextElement(QStringLiteral("UserName"), m_user);
        Text("Type", QString::number(e.evt_type));
        // The day after kDayZero is written as 1. An invalid date is written as 0, the same number
        // kDayZero itself gets.
        Text("Date", Number(DateToDayNumber(e.evt_date)));
        // The distance is left out only when its stored text is exactly "0". Any other text is
        // converted to metres.
        if (e.evt_distance != QLatin1String("0"))
            Text("Distance", Number(double(ConvertDistanceToMeters(e.evt_distance, e.evt_scale_id))));
        Text("StartTime", Number(TimeToDayFraction(e.evt_start_time)));
        // The type's class is looked up once here and handed to LoggedParts for its multisport
        // test.
        const int eventClass = GetEventTypeClass(e.evt_et_id);
        Text("Class", QString::number(e.event_class >= 0 ? e.event_class : eventClass));
        if (e.evt_crs_id > 0)
            Text("Course", GetCourseNameValue(e.evt_crs_id));
        Text("EventType", GetEventTypeNameValue(e.evt_et_id));
        if (e.evt_type == EVENT_LOGGED)
            LoggedParts(e, eventClass);
        m_xml.writeEndElement();
    }

    // Closes the root element that Head opened and ends the document. The writer's error flag then
    // tells whether any write failed.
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
        // The duration goes out as its stored text. Event calories are written only when above 0,
        // but each lap's calories are written whatever their value.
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
        // A weather id of 0 or above names the weather; below 0, nothing is written.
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
        // The vitals are gathered first so that "VitalInfo" is written only when at least one
        // vital is given.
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
            // A whole-number vital counts as given when above 0. A zone time counts when it is
            // non-empty and not all zeros, a number when it is non-empty and not "-1", and any
            // other text when it is non-empty.
            const bool given = f.kind == TVitalKind::ZoneTime ? !text.isEmpty() && text != QLatin1String("00:00:00.00")
                : f.kind == TVitalKind::Number               ? !text.isEmpty() && text != QLatin1String("-1")
                                                             : !text.isEmpty();
            if (!given)
                continue;
            vitals.emplace_back(f.element, text);
            // The weight's unit beside it, so that pounds come back as pounds.
            if (f.text == &TVitalStatsStructure::ev_weight) {
                // The unit is written only when the weight's scale maps to a measurement system (0
                // or above). It goes straight after the weight element.
                const int system = TEventEditor::MeasurementOfWeightScale(v.ev_weight_scale_id);
                if (system >= 0)
                    vitals.emplace_back(kOwnFormatWeightUnitElement, OwnFormatWeightUnit(system));
            }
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

// Turns the device's failure into the message for the user. A device that is not a file is
// reported as a write error, with the device's own error text.
[[noreturn]] void WriteFailed(const QIODevice &device, const QString &fileName)
{
    const auto *file = qobject_cast<const QFileDevice *>(&device);
    throw std::runtime_error(ExportWriteFailureMessage(fileName, file ? file->error() : QFileDevice::WriteError,
                                                       device.errorString())
                                 .toStdString());
}
} // namespace

// True for tab, line feed, carriage return and the three ranges. Other control characters,
// surrogate code points, U+FFFE and U+FFFF are false.
bool IsXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

// An invalid date gives 0, the number kDayZero itself gets, so it reads back as kDayZero.
double DateToDayNumber(const QDate &date) { return date.isValid() ? double(kDayZero.daysTo(date)) : 0.0; }

double TimeToDayFraction(const QTime &time)
{
    // For example, 12:00 gives 43200000 / 86400000 = 0.5. An invalid time gives 0, which reads
    // back as midnight.
    return time.isValid() ? time.msecsSinceStartOfDay() / 86400000.0 : 0.0;
}

QDate DayNumberToDate(double value)
{
    // The bound of 3e6 days keeps the cast and addDays in range. A NaN, an infinity or a larger
    // magnitude gives an invalid date.
    if (!std::isfinite(value) || std::fabs(value) > 3e6)
        return QDate();
    // floor drops the fraction toward minus infinity: 1.75 gives day 1, and -0.5 gives the day
    // before kDayZero.
    return kDayZero.addDays(qint64(std::floor(value)));
}

QTime DayFractionToTime(double value)
{
    if (!std::isfinite(value))
        return QTime();
    // Only the fraction is used: 1.25 becomes 0.25, which is 21600 seconds, which is 06:00:00.
    const double fraction = value - std::floor(value);
    // Written with fifteen digits, 06:30:00 reads back as 06:29:59.99...
    long long seconds = std::llround(fraction * 86400.0);
    // A fraction just under 1 rounds up to 86400. It is clamped to 23:59:59 so that it does not
    // wrap to midnight.
    if (seconds >= 86400)
        seconds = 86399;
    return QTime(0, 0).addSecs(int(seconds));
}

// Checks run in this order: the kind, the dates, the class, then the type. The type id is compared
// only when a class is chosen (eventClass 0 or above).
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

// Drops, and does not replace, control characters other than tab, line feed and carriage return,
// along with unpaired surrogate halves, U+FFFE and U+FFFF. A valid surrogate pair is kept. For
// example, "a\x01b" becomes "ab".
QString XmlSafeText(const QString &text)
{
    // Most texts are clean: keep them without a copy.
    const auto clean = [&] {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t u = text.at(i).unicode();
            // Any unit from 0xD800 up sends the text to the copy. The copy keeps everything
            // IsXmlChar allows there (paired surrogates, and 0xE000 to 0xFFFD), so the result is
            // the same; only a copy is made.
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
        // A pair is kept as its two units. A lone half fails the surrogate test below and is
        // dropped.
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
    // A resource error, or a reason whose text matches the system message for a full disk or an
    // exceeded quota, gives the disk-full message. Anything else gives the general message with
    // the reason.
    if (error == QFileDevice::ResourceError || reason == qt_error_string(ENOSPC) || reason == qt_error_string(EDQUOT))
        return QStringLiteral("The disk is full: %1 could not be written. Free some space and export again.")
            .arg(path);
    return QStringLiteral("The file \"%1\" could not be written: %2. Choose another file or folder and export again.")
        .arg(path, reason);
}

// Returns the number of events written. The feed is called twice, and the lists of types and
// courses come only from the first walk.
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
    // This check also covers the closing writes, and so a feed with no events at all.
    writer.End();
    if (writer.xml().hasError())
        WriteFailed(device, fileName);
    return count;
}

// The events go to a TSaveFile, which is committed only after the whole file was written, and the
// count is returned. If the save file refused the path, its refusal is the message; otherwise the
// write failure message is.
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
        // Any other error, such as one from the feed, goes on unchanged once the writing is
        // cancelled.
        throw;
    }
    // A failed commit is reported through the same message as a failed write.
    if (!file.commit())
        failed();
    return count;
}

QString OwnFormatWeightUnit(int measurementScale)
{
    // Every scale other than MEASURE_METRIC gives "lb".
    return measurementScale == MEASURE_METRIC ? QStringLiteral("kg") : QStringLiteral("lb");
}

// The inverse of OwnFormatWeightUnit, on trimmed text and in any letter case. " KG " gives
// MEASURE_METRIC, "lb" gives MEASURE_IMPERIAL, and anything else gives -1.
int OwnFormatWeightMeasurement(const QString &unit)
{
    const QString u = unit.trimmed();
    for (const int system : {MEASURE_IMPERIAL, MEASURE_METRIC})
        if (u.compare(OwnFormatWeightUnit(system), Qt::CaseInsensitive) == 0)
            return system;
    return -1;
}
