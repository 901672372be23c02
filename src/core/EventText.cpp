/*
 * Turns one event's stored fields into the texts and small figures that the tree, lists and
 * reports show. Week arithmetic all goes through DaysBackToWeekStart, and WeekStartOf and
 * GetEventWeek build on it. GetDefaultNodeCaption looks up the type, course and unit names in the
 * caches and passes them to BuildDefaultNodeCaption, which loops over many events can also call
 * directly with names from their own tables. GetEventTime adds time texts part by part and returns
 * false instead of reporting, so the caller counts its failures and hands that count to
 * ReportUnaddedTimes once.
 */
#include "EventText.h"

#include "Conversions.h"
#include "DataModule.h"
#include "ErrorLog.h"
#include "Lookups.h"
#include "Numbers.h"

#include <stdexcept>

int DaysBackToWeekStart(const QDate &date, int weekStartsOn)
{
    // A value outside 1 to 7 falls back to Sunday, so the shift below always stays within 0 to 6.
    if (weekStartsOn < 1 || weekStartsOn > 7)
        weekStartsOn = 1;
    // QDate counts Monday 1 ... Sunday 7; the program counts Sunday 1 ... Saturday 7.
    const int programDay = date.dayOfWeek() % 7 + 1;
    // Adding 7 keeps the difference non-negative before the modulo. For example, a Wednesday
    // (QDate 3, program day 4) in weeks starting Monday (2) gives (4 - 2 + 7) % 7 = 2 days back.
    return (programDay - weekStartsOn + 7) % 7;
}

QDate WeekStartOf(const QDate &date, int weekStartsOn)
{
    return date.addDays(-DaysBackToWeekStart(date, weekStartsOn));
}

QString GetEventWeek(const QDate &date, int weekStartsOn)
{
    if (!date.isValid())
        throw TConversionError(QStringLiteral("The event date is not a valid date."));
    const QDate first = WeekStartOf(date, weekStartsOn);
    // The last day is six days after the first, so the caption spans one week whichever day starts
    // it.
    return ProgramDateText(first) + QStringLiteral(" - ") + ProgramDateText(first.addDays(6));
}

namespace {
// Trims a text in place, as QString::trimmed would.
void TrimInPlace(QString &text)
{
    // Finds the trailing end first, so the truncate runs before the leading remove and the leading
    // characters are shifted only once.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    qsizetype begin = 0;
    while (begin < end && text.at(begin).isSpace())
        ++begin;
    text.truncate(end);
    if (begin > 0)
        text.remove(0, begin);
}

bool IsBlank(const QString &text)
{
    for (const QChar c : text)
        if (!c.isSpace())
            return false;
    return true;
}
} // namespace

QString BuildDefaultNodeCaption(const QString &titleTemplate, const TEventInfoStructure &record,
                                const TCaptionNames &names)
{
    // Built in place: the tree captions every event it loads this way. The
    // text built so far is trimmed before each piece is appended, as the
    // caption rule asks; every piece ends with the separator.
    static const QString separator = QStringLiteral(" :: ");
    const QStringView pattern(titleTemplate);
    QString text;
    text.reserve(64);
    // Each piece trims the leading space that the previous piece left before appending. With
    // "+D%-E%+C%+T%-L%" the text grows to "06/24/2005 :: Park :: 5 Mile(s) :: ", and chopping the
    // four characters of the separator then leaves "06/24/2005 :: Park :: 5 Mile(s)".
    const auto piece = [&](const QString &name) {
        TrimInPlace(text);
        text += QLatin1Char(' ');
        text += name;
        text += separator;
    };
    // The template is read as five triples at offsets 0, 3, 6, 9 and 12. A triple that does not
    // start with "+" is skipped, and a template shorter than 15 characters yields empty views,
    // which are skipped too.
    for (int i = 0; i < 5; ++i) {
        const int at = i * 3;
        if (pattern.mid(at, 1) != u"+")
            continue;
        const QStringView code = pattern.mid(at + 1, 2);
        if (code == u"D%") {
            piece(ProgramDateText(record.evt_date));
        } else if (code == u"L%") {
            const QString name = GetEventClassName(record.event_class);
            if (name.isEmpty())
                TrimInPlace(text);
            else
                piece(name);
        } else if (code == u"E%") {
            piece(names.eventTypeName);
        } else if (code == u"C%") {
            if (!names.courseName.isEmpty())
                piece(names.courseName);
        } else if (code == u"T%") {
            // Only a distance stored exactly as "0" is left out; any other text, such as "0.0", is
            // shown as stored, followed by the unit name.
            if (record.evt_distance != QLatin1String("0")) {
                TrimInPlace(text);
                text += QLatin1Char(' ');
                text += record.evt_distance;
                text += QLatin1Char(' ');
                text += names.distanceUnit;
                text += separator;
            }
        }
    }
    // The last separator is dropped.
    if (!IsBlank(text))
        text.chop(separator.size());
    else
        text = ProgramDateText(record.evt_date);
    // When only one piece was appended, its leading space is still there after the chop; this trim
    // removes it.
    TrimInPlace(text);
    return text;
}

QString GetDefaultNodeCaption(const TEventInfoStructure &record, const QString &titleTemplate)
{
    // The three names come from the caches for each call, which is why loops over many events use
    // BuildDefaultNodeCaption with their own lookups instead.
    const TCaptionNames names{GetEventTypeNameValue(record.evt_et_id), GetCourseNameValue(record.evt_crs_id),
                              GetDistanceValue(record.evt_scale_id)};
    return BuildDefaultNodeCaption(titleTemplate, record, names);
}

namespace {
// A part of a time text: digits only (the hours of a total may be long).
qint64 TimePart(const QString &part)
{
    // A limit of 12 digits keeps each part far inside qint64, so the hour sums below cannot
    // overflow. An empty part or any non-digit, a sign included, throws and is caught by
    // GetEventTime.
    bool ok = !part.isEmpty() && part.size() <= 12;
    for (const QChar c : part)
        if (!c.isDigit())
            ok = false;
    const qint64 value = ok ? part.toLongLong(&ok) : 0;
    if (!ok)
        throw std::invalid_argument(QStringLiteral("\"%1\" is not a valid integer value.").arg(part).toStdString());
    return value;
}

QString TwoDigits(int value) { return QString::number(value).rightJustified(2, QLatin1Char('0')); }
} // namespace

bool GetEventTime(const QString &total, const QString &time, QString &result)
{
    try {
        // The total's hours run up to the first colon and may be any length, and its other parts
        // sit at fixed offsets after that colon. The added time is read at the fixed positions 0,
        // 3, 6 and 9.
        const int p = total.indexOf(QLatin1Char(':'));
        if (p < 0)
            throw std::invalid_argument(QStringLiteral("\"%1\" is not a valid time.").arg(total).toStdString());
        const qint64 totalHours = TimePart(total.left(p));
        const int totalMinutes = int(TimePart(total.mid(p + 1, 2)));
        const int totalSeconds = int(TimePart(total.mid(p + 4, 2)));
        const int totalHundredths = int(TimePart(total.mid(p + 7, 2)));

        qint64 hours = TimePart(time.mid(0, 2));
        int minutes = int(TimePart(time.mid(3, 2)));
        int seconds = int(TimePart(time.mid(6, 2)));
        const int hundredths = int(TimePart(time.mid(9, 2)));

        // Each part carries at most one into the next. For example, "99:59:59.99" + "00:00:00.01"
        // carries through every part and gives "100:00:00.00".
        int sumHundredths = totalHundredths + hundredths;
        if (sumHundredths >= 100) {
            sumHundredths -= 100;
            ++seconds;
        }
        int sumSeconds = totalSeconds + seconds;
        if (sumSeconds >= 60) {
            sumSeconds -= 60;
            ++minutes;
        }
        int sumMinutes = totalMinutes + minutes;
        if (sumMinutes >= 60) {
            sumMinutes -= 60;
            ++hours;
        }
        const qint64 sumHours = totalHours + hours;

        // Hours get a leading zero only below 10, so totals of 100 hours or more keep all their
        // digits.
        result = (sumHours < 10 ? QStringLiteral("0") : QString()) + QString::number(sumHours) + QLatin1Char(':') +
                 TwoDigits(sumMinutes) + QLatin1Char(':') + TwoDigits(sumSeconds) + QLatin1Char('.') +
                 TwoDigits(sumHundredths);
        return true;
    } catch (const std::invalid_argument &) {
        // The caller decides what a time that cannot be added means.
        result = total;
        return false;
    }
}

void ReportUnaddedTimes(int count, const QString &firstTime)
{
    if (count <= 0)
        return;
    QString message = QStringLiteral("%1 elapsed time(s) could not be added and were left out of the total time")
                          .arg(count);
    // The test is isNull, not isEmpty, so an empty but non-null text is still quoted in the
    // message.
    if (!firstTime.isNull())
        message += QStringLiteral(" (\"%1\" is not a time of the form 00:00:00.00)").arg(firstTime);
    // The main window's time addition reports its failures, wherever it adds.
    ReportException(QStringLiteral("Main"), QStringLiteral("GetEventTime"), message + QLatin1Char('.'));
}

float GetEventCalories(const TEventInfoStructure &record) { return record.evt_calories; }

int EventClassImage(int eventClass)
{
    switch (eventClass) {
    case EVENT_CLASS_RUN: return IMG_RUN;
    case EVENT_CLASS_BIKE: return IMG_BIKE;
    case EVENT_CLASS_SWIM: return IMG_SWIM;
    case EVENT_CLASS_MULTISPORT: return IMG_MULTISPORT;
    default: return IMG_OTHER;
    }
}

int EventNodeImage(const TEventInfoStructure &record)
{
    // Course identifiers below 1 mean "no course"; an unlinked race is cached
    // with course link 0 and must not turn such events into races.
    if (record.evt_crs_id > 0 && IsRaceCourse(record.evt_crs_id))
        return IMG_RACE;
    return EventClassImage(record.event_class);
}

double GetGearDistance(const QString &distance, int eventScaleId, int gearScaleId)
{
    double value = 0;
    if (eventScaleId == gearScaleId) {
        // When the scales match, the trimmed text is parsed directly and no conversion is made.
        if (!TryParseNumber(distance.trimmed(), value))
            value = 0;
    } else {
        // Different scales go through meters as a float and back through its text form, so the
        // value carries float precision before the rounding.
        const float meters = ConvertDistanceToMeters(distance, eventScaleId);
        value = ConvertMetersToDistance(FloatToStr(meters), gearScaleId);
    }
    return RoundTiesEven(value, 2);
}
