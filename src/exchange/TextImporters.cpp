/*
 * Imports events from two line-based text files: a comma-separated file of eight fields per line,
 * and a tab-separated file of seventeen fields that starts with a header line. TImportLineReader
 * decodes the file, in an encoding chosen from a byte-order mark or a UTF-8 check, and cuts it
 * into lines of bounded length. ForEachRecordLine splits each line with the format's splitter and
 * hands the fields to that format's reader. Each reader builds a TImportedEvent and submits it to
 * the pipeline; any exception instead logs that line as failed, and reading goes on with the next
 * line.
 */
#include "TextImporters.h"

#include "Conversions.h"
#include "EventFields.h"
#include "ImportNumbers.h"
#include "ImportReference.h"
#include "Lookups.h"
#include "Records.h"

#include <QFile>
#include <QRegularExpression>

#include <cmath>
#include <stdexcept>

namespace {
// GetLineValue always yields exactly this many fields, so the CSV reader indexes fields[0] to
// fields[7] without bound checks.
constexpr int CSV_FIELDS = 8;
// GetCoolRunningLineValue always yields exactly this many fields; the last one holds the rest of
// the line.
constexpr int COOL_RUNNING_FIELDS = 17;

// A line that cannot be read fails its own event.
class TLineError : public std::runtime_error {
public:
    explicit TLineError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

QDate RequiredDate(const QString &text)
{
    const QDate date = ReadImportDate(text);
    // A text that fits the pattern but names no real day, such as month 13, also fails the line
    // here.
    if (!date.isValid())
        throw TLineError(QStringLiteral("\"%1\" is not a valid date.").arg(text));
    return date;
}

QTime RequiredTime(const QString &text)
{
    const QTime time = ReadImportTime(text);
    if (!time.isValid())
        throw TLineError(QStringLiteral("\"%1\" is not a valid time.").arg(text));
    return time;
}

QString RequiredDuration(const QString &text)
{
    const QString duration = ReadImportDuration(text);
    if (duration.isEmpty())
        throw TLineError(QStringLiteral("\"%1\" is not a valid elapsed time.").arg(text));
    return duration;
}

// `what` names the value in the message, for example "The distance "x" is not a valid number."
double RequiredNumber(const QString &text, const QString &what)
{
    double value = 0;
    if (!ParseUserNumber(text, value))
        throw TLineError(QStringLiteral("The %1 \"%2\" is not a valid number.").arg(what, text));
    return value;
}

// A distance of the line in the user's unit; one too large to hold fails the
// line rather than be stored as 0.
double UserDistance(const QString &text, int scale, const TImportContext &context)
{
    const double distance = ImportUserDistance(text, scale, context.distanceScaleId);
    if (!std::isfinite(distance))
        throw TLineError(QStringLiteral("The distance \"%1\" is too large.").arg(text.trimmed()));
    return distance;
}

// The start text of the import error log: the line's own date and time.
QString LogStart(const QStringList &fields, int dateField, int timeField)
{
    // fields.value gives an empty string for a missing index, so a short line still gets a start
    // text. trimmed drops the space when the time is empty.
    return (fields.value(dateField) + QLatin1Char(' ') + fields.value(timeField)).trimmed();
}

// For example, 512 of 2048 gives 25. An empty file (size 0) reports 100. The qint64 product keeps
// done * 100 in range for large files.
int Percent(qint64 done, qint64 total) { return total > 0 ? int(done * 100 / total) : 100; }

// Reads the file line by line and hands each line from the first one on,
// split into its fields, to the reader with the import's progress; blank
// lines are passed over, and a cancel stops. An over-long line fails alone:
// the import error log shows the date and time at its start.
template <typename Split, typename Read>
void ForEachRecordLine(const QString &path, int firstLine, TImportPipeline &pipeline, Split split, Read read)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TImportError(QStringLiteral("The file \"%1\" could not be opened: %2").arg(path, file.errorString()));
    TImportLineReader reader(file);
    QString line;
    bool overLong = false;
    // index counts every line, blank ones included, so index + 1 is the line's own number in the
    // file and in the over-long message.
    for (int index = 0; reader.Next(line, overLong); ++index) {
        if (!pipeline.Progress(Percent(reader.Position(), reader.Size()), 100))
            break;
        // With firstLine 1, the header is counted but never read.
        if (index < firstLine || line.trimmed().isEmpty())
            continue;
        const QStringList fields = split(line);
        // An over-long line is still split, so the date and time at its start name it in the log,
        // but read is not called for it.
        if (overLong)
            pipeline.EventFailed(LogStart(fields, 0, 1), 0, QString(),
                                 QStringLiteral("Line %1 is longer than %2 characters and was not read.")
                                     .arg(index + 1)
                                     .arg(TImportLineReader::kMaxLineLength));
        else
            read(fields);
    }
}

QStringConverter::Encoding EncodingOf(QIODevice &device)
{
    // peek leaves the device's position unchanged, so the lines are still read from the first
    // byte.
    const QByteArray start = device.peek(3);
    if (start.startsWith("\xFF\xFE"))
        return QStringConverter::Utf16LE;
    if (start.startsWith("\xFE\xFF"))
        return QStringConverter::Utf16BE;
    if (start.startsWith("\xEF\xBB\xBF"))
        return QStringConverter::Utf8;
    // Without a byte-order mark: UTF-8 when the whole file is valid UTF-8.
    const qint64 begin = device.pos();
    QStringDecoder utf8(QStringConverter::Utf8);
    while (!utf8.hasError()) {
        const QByteArray chunk = device.read(1 << 16);
        if (chunk.isEmpty())
            break;
        const QString decoded = utf8.decode(chunk);
    }
    // A sequence cut by the end of the file is not valid either: a line end
    // after it shows it.
    const QString tail = utf8.decode(QByteArrayLiteral("\n"));
    const bool valid = !utf8.hasError();
    device.seek(begin);
    return valid ? QStringConverter::Utf8 : QStringConverter::Latin1;
}
} // namespace

// The encoding is chosen once, before the first line is read, and holds for the whole file.
TImportLineReader::TImportLineReader(QIODevice &device, qsizetype maxLineLength)
    : m_device(device), m_max(maxLineLength), m_decoder(EncodingOf(device))
{
}

// Returns false at the end of the device and stays at the end afterwards. Because the decoder is
// kept across reads, a multi-byte sequence split between two chunks decodes whole.
bool TImportLineReader::Fill()
{
    if (m_atEnd)
        return false;
    const QByteArray chunk = m_device.read(1 << 16);
    if (chunk.isEmpty()) {
        m_atEnd = true;
        return false;
    }
    // What was handed out goes now, once per read rather than once per line.
    m_pending.remove(0, m_start);
    m_start = 0;
    m_pending += m_decoder.decode(chunk);
    return true;
}

// A line ends at LF, at CR, or at CR LF. For example, "a\r\nb" gives "a" and "b", while "a\r\rb"
// gives "a", "" and "b". An over-long line keeps its first m_max characters; the rest is consumed
// up to its end without being kept.
bool TImportLineReader::Next(QString &line, bool &overLong)
{
    line.clear();
    overLong = false;
    for (;;) {
        // A CR at the very end of a chunk leaves the flag set until Fill brings more text, so a CR
        // LF split across two reads still ends only one line.
        if (m_skipLineFeed && m_start < m_pending.size()) {
            if (m_pending[m_start] == QLatin1Char('\n'))
                ++m_start;
            m_skipLineFeed = false;
        }
        qsizetype end = -1;
        for (qsizetype i = m_start; i < m_pending.size(); ++i)
            if (m_pending[i] == QLatin1Char('\n') || m_pending[i] == QLatin1Char('\r')) {
                end = i;
                break;
            }
        const qsizetype taken = (end >= 0 ? end : m_pending.size()) - m_start;
        // Keep at most the bound of the line; pass over the rest.
        if (!overLong) {
            const qsizetype room = m_max - line.size();
            if (taken > room) {
                overLong = true;
                line += QStringView(m_pending).mid(m_start, room);
            } else {
                line += QStringView(m_pending).mid(m_start, taken);
            }
        }
        if (end >= 0) {
            m_skipLineFeed = m_pending[end] == QLatin1Char('\r');
            m_start = end + 1;
            return true;
        }
        m_start = m_pending.size();
        if (!Fill())
            return overLong || !line.isEmpty();
    }
}

// Yields exactly eight fields: missing ones are empty, and text after the eighth is ignored. A
// quoted field runs to the next quote, and whatever follows the closing quote up to the comma is
// dropped. For example, `"a,b" c,d` gives "a,b", "d" and six empty fields. An unclosed quote takes
// the rest of the line.
QStringList GetLineValue(const QString &line)
{
    QStringList fields;
    qsizetype pos = 0;
    const qsizetype size = line.size();
    while (fields.size() < CSV_FIELDS) {
        QString value;
        if (pos >= size) {
            fields << QString();
            continue;
        }
        if (line[pos] == QLatin1Char('"')) {
            const qsizetype close = line.indexOf(QLatin1Char('"'), pos + 1);
            if (close < 0) {
                value = line.mid(pos + 1);
                pos = size;
            } else {
                value = line.mid(pos + 1, close - pos - 1);
                pos = close + 1;
                // The comma after the closing quote (and anything up to it) is skipped.
                const qsizetype comma = line.indexOf(QLatin1Char(','), pos);
                pos = comma < 0 ? size : comma + 1;
            }
        } else {
            const qsizetype comma = line.indexOf(QLatin1Char(','), pos);
            if (comma < 0) {
                value = line.mid(pos);
                pos = size;
            } else {
                value = line.mid(pos, comma - pos);
                pos = comma + 1;
            }
        }
        value = value.trimmed();
        // A quote that followed leading spaces did not take the quoted path; after trimming it is
        // dropped here, so `  "x` gives x.
        if (value.startsWith(QLatin1Char('"')))
            value.remove(0, 1);
        fields << value;
    }
    return fields;
}

// The first sixteen fields are trimmed. The seventeenth is the untouched rest of the line, tabs
// and spaces included. A line with fewer tabs gets empty fields.
QStringList GetCoolRunningLineValue(const QString &line)
{
    QStringList fields;
    QString rest = line;
    for (int i = 0; i < COOL_RUNNING_FIELDS - 1; ++i) {
        const qsizetype tab = rest.indexOf(QLatin1Char('\t'));
        if (tab < 0) {
            fields << rest.trimmed();
            rest.clear();
        } else {
            fields << rest.left(tab).trimmed();
            rest = rest.mid(tab + 1);
        }
    }
    fields << rest;
    return fields;
}

// Only exact upper-case names match, so callers upper-case the unit first; any other text gives
// -1.
int GetScaleID(const QString &unitText)
{
    if (unitText == QLatin1String("MILE"))
        return GetSystemLookupTableID(QStringLiteral("SCALE_DISTANCE_MI"));
    if (unitText == QLatin1String("YD"))
        return GetSystemLookupTableID(QStringLiteral("SCALE_DISTANCE_YD"));
    if (unitText == QLatin1String("KM"))
        return GetSystemLookupTableID(QStringLiteral("SCALE_DISTANCE_KM"));
    if (unitText == QLatin1String("MTR"))
        return GetSystemLookupTableID(QStringLiteral("SCALE_DISTANCE_MTR"));
    return -1;
}

QDate ReadImportDate(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return QDate();
    // The first number is the month and the second the day. Numbers out of range give an invalid
    // date.
    return QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
}

QTime ReadImportTime(const QString &text)
{
    static const QRegularExpression form(
        QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*([AaPp][Mm])?$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return QTime();
    int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    const int second = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    const QString half = m.captured(4).toUpper();
    if (!half.isEmpty()) {
        if (hour < 1 || hour > 12)
            return QTime();
        // Examples: "12:05 AM" becomes 00:05, "12:05 PM" becomes 12:05, and "1:30 pm" becomes
        // 13:30. Without a suffix, the hour is taken as given and QTime rejects 24 and above.
        hour = hour % 12 + (half == QLatin1String("PM") ? 12 : 0);
    }
    return QTime(hour, minute, second);
}

QString ReadImportDuration(const QString &text)
{
    // The shape is checked first: up to nine digits, up to two colon groups of up to two digits
    // each, and an optional fraction. After masking, the text must be hh:mm:ss.cc with minutes and
    // seconds below 60; otherwise the result is empty.
    static const QRegularExpression shape(QStringLiteral("^\\d{0,9}(:\\d{0,2}){0,2}(\\.\\d{0,2})?$"));
    const QString trimmed = text.trimmed();
    if (!shape.match(trimmed).hasMatch())
        return QString();
    const QString masked = FormatTimeToMask(trimmed);
    static const QRegularExpression form(QStringLiteral("^\\d{2,}:[0-5]\\d:[0-5]\\d\\.\\d{2}$"));
    return form.match(masked).hasMatch() ? masked : QString();
}

void ImportCSVFile(const QString &path, TImportPipeline &pipeline)
{
    const TImportContext &context = pipeline.Context();
    // Fields in order are date, start time, elapsed time, distance, unit, event type, course and
    // notes.
    ForEachRecordLine(path, 0, pipeline, GetLineValue, [&](const QStringList &fields) {
        try {
            const QDate eventDate = RequiredDate(fields[0]);
            // The date filter runs before the other fields are checked, so a line the filter drops
            // is never logged for a bad time or number.
            if (!pipeline.ImportEvent(eventDate))
                return;
            TImportedEvent event;
            event.date = eventDate;
            event.startTime = RequiredTime(fields[1]);
            event.elapsed = RequiredDuration(fields[2]);
            const int scale = GetScaleID(fields[4].toUpper());
            // The raw number in the line's own unit feeds the calorie count. The converted
            // distance is what the event stores.
            const double raw = RequiredNumber(fields[3], QStringLiteral("distance"));
            const double distance = UserDistance(fields[3], scale, context);
            event.eventTypeId = ImportEventTypeID(fields[5], context.defaults, event.eventClass);
            event.distance = ImportDistanceText(distance, 1);
            event.courseId = ImportCourseID(context, fields[6], event.distance, context.distanceScaleId);
            event.notes = fields[7];
            // Calories are counted only for a positive distance with a non-zero elapsed time.
            if (raw > 0 && event.elapsed != kZeroTime)
                event.calories = GetCalorieCount(ImportDistanceText(raw, 1), scale, event.elapsed, event.eventClass,
                                                 context.userWeight);
            event.vitals.ev_weight = context.userWeight;
            event.vitals.ev_weight_scale_id = context.userWeightScaleId;
            event.logStartText = LogStart(fields, 0, 1);
            pipeline.Submit(std::move(event));
        } catch (const std::exception &e) {
            // A failed line is logged with a lap count of 0 and its notes field.
            pipeline.EventFailed(LogStart(fields, 0, 1), 0, fields[7], QString::fromUtf8(e.what()));
        }
    });
}

void ImportCoolRunningFile(const QString &path, TImportPipeline &pipeline)
{
    const TImportContext &context = pipeline.Context();
    int missingStartCount = 0;
    QString missingStartList;
    // The first line is the header.
    ForEachRecordLine(path, 1, pipeline, GetCoolRunningLineValue, [&](const QStringList &fields) {
        try {
            const QDate eventDate = RequiredDate(fields[0]);
            if (!pipeline.ImportEvent(eventDate))
                return;
            TImportedEvent event;
            event.date = eventDate;
            if (!fields[1].trimmed().isEmpty()) {
                event.startTime = RequiredTime(fields[1]);
            } else {
                // A missing start takes the current time cut to whole seconds. The line's date is
                // listed for the single message shown after all lines.
                const QTime now = pipeline.Now().time();
                event.startTime = QTime(now.hour(), now.minute(), now.second());
                ++missingStartCount;
                missingStartList += gblTab + fields[0] + gblLineBreak;
            }
            event.elapsed = RequiredDuration(fields[7]);
            QString unit = fields[5].toUpper();
            // "MILES" becomes "MILE" so that GetScaleID knows it.
            if (unit == QLatin1String("MILES"))
                unit = QStringLiteral("MILE");
            const int scale = GetScaleID(unit);
            event.eventTypeId = ImportEventTypeID(fields[2], context.defaults, event.eventClass);
            // The value is not kept; this makes a bad number fail the line with its own message.
            RequiredNumber(fields[4], QStringLiteral("distance"));
            const double distance = UserDistance(fields[4], scale, context);
            // The course is matched on the distance at two decimals, while the event stores it at
            // one.
            event.courseId = ImportCourseID(context, fields[3], ImportDistanceText(distance, 2), context.distanceScaleId);
            event.notes = fields[16];
            // Gear totals are kept in the user's unit, so new shoes are made in it.
            event.gearName = ImportShoes(context, fields[9], context.distanceScaleId);
            // Read by the pipeline: one that is no number is left out, not the event.
            event.Hand(TImportField::Temperature, fields[12]);
            const QString weather = fields[11].trimmed();
            if (!weather.isEmpty()) {
                if (!event.notes.trimmed().isEmpty())
                    event.notes += QStringLiteral(" -- Weather Information: ") + weather;
                else
                    event.notes = QStringLiteral("Weather Information: ") + weather;
                // The first word found wins, in the order SNOW, RAIN, CLOUDS, SUN, so "rain then
                // snow" gives SNOW.
                const QString upper = weather.toUpper();
                if (upper.contains(QLatin1String("SNOW")))
                    event.wxId = GetWeatherID(QStringLiteral("SNOW"));
                else if (upper.contains(QLatin1String("RAIN")))
                    event.wxId = GetWeatherID(QStringLiteral("RAIN"));
                else if (upper.contains(QLatin1String("CLOUDS")))
                    event.wxId = GetWeatherID(QStringLiteral("CLOUDY"));
                else if (upper.contains(QLatin1String("SUN")))
                    event.wxId = GetWeatherID(QStringLiteral("CLEAR"));
            }
            // The user's weight and its scale are set before field 10 is handed over.
            event.vitals.ev_weight = context.userWeight;
            event.vitals.ev_weight_scale_id = context.userWeightScaleId;
            event.Hand(VitalField(&TVitalStatsStructure::ev_weight), fields[10]);
            event.Hand(VitalField(&TVitalStatsStructure::ev_hr_chron), fields[13]);
            event.Hand(VitalField(&TVitalStatsStructure::ev_hr_resting), fields[14]);
            event.Hand(VitalField(&TVitalStatsStructure::ev_hr_max), fields[15]);
            event.distance = ImportDistanceText(distance, 1);
            if (distance > 0 && event.elapsed != kZeroTime)
                event.calories =
                    GetCalorieCount(event.distance, scale, event.elapsed, event.eventClass, context.userWeight);
            event.logStartText = LogStart(fields, 0, 1);
            pipeline.Submit(std::move(event));
        } catch (const std::exception &e) {
            pipeline.EventFailed(LogStart(fields, 0, 1), 0, fields[16], QString::fromUtf8(e.what()));
        }
    });
    // The message is worded for one event or for several. It is shown once, after the whole file,
    // and only when a start time was missing.
    if (missingStartCount == 1)
        pipeline.Information(QStringLiteral("The following event didn't have a starting time associated with it:")
                             + gblLineBreak + gblLineBreak + missingStartList + gblLineBreak
                             + QStringLiteral("By default, it was assigned the current time.  You may modify")
                             + gblLineBreak + QStringLiteral("it after the import has completed if you wish."));
    else if (missingStartCount > 1)
        pipeline.Information(
            QStringLiteral("The following events didn't have a starting time associated with them:") + gblLineBreak
            + gblLineBreak + missingStartList + gblLineBreak
            + QStringLiteral("By default, they were assigned the current time.  You may modify") + gblLineBreak
            + QStringLiteral("them after the import has completed if you wish."));
}
