// The own-format importer: the file read through its binding, each value by
// its getter, handed to the import pipeline.
#include "OwnFormat.h"
#include "OwnFormatReader.h"

#include "Conversions.h"
#include "EventEditor.h"
#include "EventFields.h"
#include "EventLimits.h"
#include "ImportNumbers.h"
#include "ImportPipeline.h"
#include "ImportReference.h"
#include "Lookups.h"
#include "Numbers.h"
#include "TextImporters.h"
#include "impOrvanta.h"

#include <QFile>
#include <QHash>

#include <array>
#include <stdexcept>
#include <vector>

using namespace impOrvanta;

namespace {
// Each vital that EventFields.h gives an element of the file is read by the
// getter of that element.
using TVitalGetter = QString (TXML_TCVitalInfoType::*)() const;
struct TVitalGetterOf {
    const char *element;
    TVitalGetter get;
};
inline constexpr TVitalGetterOf kVitalGetters[] = {
    {"HRRest", &TXML_TCVitalInfoType::Get_HRRest},   {"HRChron", &TXML_TCVitalInfoType::Get_HRChron},
    {"HRZone", &TXML_TCVitalInfoType::Get_HRZone},   {"HRMax", &TXML_TCVitalInfoType::Get_HRMax},
    {"HRScaleID", &TXML_TCVitalInfoType::Get_HRScaleID}, {"HRTime", &TXML_TCVitalInfoType::Get_HRTime},
    {"HRNotes", &TXML_TCVitalInfoType::Get_HRNotes}, {"Weight", &TXML_TCVitalInfoType::Get_Weight},
    {"Sleep", &TXML_TCVitalInfoType::Get_Sleep},     {"BodyFat", &TXML_TCVitalInfoType::Get_BodyFat},
};

constexpr bool SameName(const char *a, const char *b)
{
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// The getter of each described vital, in the order of kVitalFields; null for
// a vital without an element.
constexpr std::array<TVitalGetter, kVitalFieldCount> GettersOfVitals()
{
    std::array<TVitalGetter, kVitalFieldCount> getters{};
    for (int i = 0; i < kVitalFieldCount; ++i)
        for (const TVitalGetterOf &g : kVitalGetters)
            if (kVitalFields[i].element && SameName(kVitalFields[i].element, g.element))
                getters[size_t(i)] = g.get;
    return getters;
}
inline constexpr std::array<TVitalGetter, kVitalFieldCount> kGetterOfVital = GettersOfVitals();

// By names, not by the pointers: a pointer to member is no constant to
// compare under the sanitizers' instrumentation.
constexpr bool EveryVitalHasItsGetter()
{
    for (const TVitalField &f : kVitalFields) {
        bool found = !f.element;
        for (const TVitalGetterOf &g : kVitalGetters)
            found = found || SameName(f.element, g.element);
        if (!found)
            return false;
    }
    return true;
}
static_assert(EveryVitalHasItsGetter(), "a vital of the own event file needs the getter of its element here");

[[noreturn]] void EventError(const QString &message) { throw std::runtime_error(message.toStdString()); }

// A text of the file by its getter. Text written with markup in it (a note
// edited elsewhere, "before <b>bold</b> after") keeps its text, the markup
// left out, though the binding reads no mixed content.
template <class Get> QString TextOf(Get get)
{
    try {
        return get();
    } catch (const EXmlBindingError &e) {
        if (e.kind() != EXmlBindingError::Kind::NotSingleText)
            throw;
        return e.value();
    }
}

// A typed value the event cannot do without: missing, empty or unreadable,
// it fails the event, naming the value (noun: "number" or "whole number").
template <class Get> auto Required(Get get, const QString &label, const char *noun = "number")
{
    try {
        return get();
    } catch (const EXmlBindingError &e) {
        const bool markup = e.kind() == EXmlBindingError::Kind::NotSingleText;
        if (e.kind() != EXmlBindingError::Kind::Conversion && !markup)
            throw;
        // Markup is unreadable even with no text in it, never missing.
        const QString text = e.value().trimmed();
        if (text.isEmpty() && !markup)
            EventError(QStringLiteral("The event has no %1.").arg(label));
        EventError(QStringLiteral("The %1 \"%2\" is not a %3%4.")
                       .arg(label, text, QLatin1String(noun),
                            markup ? QStringLiteral(" (it is written with markup)") : QString()));
    }
}

// How a typed value that may be missing was found.
enum class TFound { Read, Missing, Unreadable };

// A typed value that may be missing: Read (value set), Missing (missing or
// empty; value untouched) or Unreadable (written, but no number, or with
// markup in it; bad holds its text).
template <class Get, class T> TFound Optional(Get get, T &value, QString &bad)
{
    try {
        value = get();
        return TFound::Read;
    } catch (const EXmlBindingError &e) {
        if (e.kind() != EXmlBindingError::Kind::Conversion && e.kind() != EXmlBindingError::Kind::NotSingleText)
            throw;
        bad = e.value().trimmed();
        return bad.isEmpty() && e.kind() == EXmlBindingError::Kind::Conversion ? TFound::Missing : TFound::Unreadable;
    }
}

// Reads the courses, event types and events of the file's elements into the
// target, each value through the binding.
class TOwnImport {
public:
    explicit TOwnImport(TOwnImportTarget &target) : m_target(target) {}

    // The event types and then the courses of an element handed over.
    void ReferenceData(const TXML_TCHalvoraEventsType &root)
    {
        const TXML_TCEventTypeInfoType types = root.Get_EventTypeInfo();
        for (int i = 0; i < types.Count(); ++i)
            EventType(types.Get_EventType(i));
        const TXML_TCCourseInfoType courses = root.Get_CourseInfo();
        for (int i = 0; i < courses.Count(); ++i)
            Course(courses.Get_Course(i));
    }

    // A course the data file lacks, made before the events that name it. One
    // whose length is not a number is not made; unless the file defines it
    // again, readably, the events naming it fail.
    void Course(const TXML_TCCourseType &course)
    {
        const QString name = TextOf([&] { return course.Get_Name(); }).trimmed();
        if (name.isEmpty() || m_target.CourseID(name) > 0)
            return;
        double length = 0;
        QString bad;
        if (Optional([&] { return course.Get_Length(); }, length, bad) == TFound::Unreadable) {
            NotMade(m_badCourses, name,
                    QStringLiteral("The course \"%1\" was not created: its length \"%2\" is not a number.").arg(name, bad),
                    true);
            return;
        }
        m_target.MakeCourse(name, TextOf([&] { return course.Get_Desc(); }), length);
        m_badCourses.remove(name.toUpper());
    }

    // An event type the data file lacks. One whose class is not a whole
    // number is not made; unless the file defines it again, readably, the
    // events naming it fail. One without a class is not made either; its
    // events get the import's event type.
    void EventType(const TXML_TCEventType &type)
    {
        const QString name = TextOf([&] { return type.Get_Name(); }).trimmed();
        if (name.isEmpty() || m_target.EventTypeID(name) > 0)
            return;
        int eventClass = 0;
        QString bad;
        const TFound found = Optional([&] { return type.Get_Class(); }, eventClass, bad);
        if (found != TFound::Read) {
            if (found == TFound::Missing)
                NotMade(m_badTypes, name, QStringLiteral("The event type \"%1\" was not created: it has no class.").arg(name),
                        false);
            else
                NotMade(m_badTypes, name,
                        QStringLiteral("The event type \"%1\" was not created: its class \"%2\" is not a whole number.")
                            .arg(name, bad),
                        true);
            return;
        }
        m_target.MakeEventType(name, TextOf([&] { return type.Get_Desc(); }), eventClass);
        m_badTypes.remove(name.toUpper());
    }

    // Tells what of the file's courses and event types was not made, each
    // once: called when every definition was read, since a later definition
    // of the same name may be readable and is then the one made.
    void TellNotMade()
    {
        for (const TNotMade &item : m_notMade)
            if ((item.course ? m_badCourses : m_badTypes).contains(item.key))
                m_target.NotMade(item.reason);
        m_notMade.clear();
    }

    // One event; refused, when not empty, is why the reader refused it while
    // reading it: the event then fails with that reason, unless the date
    // filter passes it over.
    void Event(const TXML_TCEventInfoType &info, const QString &refused)
    {
        QString startText;
        const TXML_TCLapInfoType lapInfo = info.Get_LapInfo();
        int lapCount = 0;
        QString ignored;
        Optional([&] { return lapInfo.Get_LapCount(); }, lapCount, ignored);
        try {
            TImportedEvent event;
            event.ownFormat = true;
            event.date = DayNumberToDate(Required([&] { return info.Get_Date(); }, QStringLiteral("date")));
            event.startTime =
                DayFractionToTime(Required([&] { return info.Get_StartTime(); }, QStringLiteral("start time")));
            startText = event.date.toString(QStringLiteral("MM/dd/yyyy")) + QLatin1Char(' ')
                        + event.startTime.toString(QStringLiteral("h:mm:ss AP"));
            event.logStartText = startText;
            event.Hand(TImportField::Calories, TextOf([&] { return info.Get_Calories(); }));
            // Required, though the pipeline decides planned or logged.
            Required([&] { return info.Get_Type(); }, QStringLiteral("status (Type)"), "whole number");
            if (!event.date.isValid())
                EventError(QStringLiteral("The event has no valid date."));
            if (!m_target.Passes(event.date))
                return;
            if (!refused.isEmpty())
                EventError(refused);

            ReadLaps(lapInfo, event);

            // A distance that is no number reads as 0, and the log says so.
            double metres = 0;
            QString bad;
            const TFound distance = Optional([&] { return info.Get_Distance(); }, metres, bad);
            if (distance != TFound::Read) {
                metres = 0;
                if (distance == TFound::Unreadable)
                    event.Unreadable(TImportField::DistanceOrZero, bad, QStringLiteral("not a number; read as 0"));
            }
            event.distance = MetresToUserText(metres);
            const QString duration = TextOf([&] { return info.Get_Duration(); }).trimmed();
            if (!duration.isEmpty()) {
                event.elapsed = ReadImportDuration(duration);
                if (event.elapsed.isEmpty())
                    EventError(QStringLiteral("The duration \"%1\" is not a time.").arg(duration));
            }
            // Without "Course" the event has none; one that neither the file nor
            // the data file has is none too, and the log names it.
            const QString courseName = TextOf([&] { return info.Get_Course(); }).trimmed();
            FailIfNotMade(m_badCourses, courseName);
            event.courseId = courseName.isEmpty() ? -1 : m_target.CourseID(courseName);
            if (!courseName.isEmpty() && event.courseId < 1) {
                event.courseId = -1;
                event.leftOut << QStringLiteral("Course \"%1\" (neither the file nor the data file has it; the "
                                                "event was stored without a course)")
                                     .arg(courseName);
            }
            // An event type that neither the file nor the data file has gives
            // way to the one chosen for the import, as a missing one does.
            const QString typeName = TextOf([&] { return info.Get_EventType(); }).trimmed();
            FailIfNotMade(m_badTypes, typeName);
            event.eventTypeId = typeName.isEmpty() ? m_target.DefaultEventTypeId() : m_target.EventTypeID(typeName);
            if (event.eventTypeId < 1) {
                event.eventTypeId = m_target.DefaultEventTypeId();
                if (!typeName.isEmpty())
                    event.leftOut << QStringLiteral("Event type \"%1\" (neither the file nor the data file has it; "
                                                    "the event type chosen for the import was given)")
                                         .arg(typeName);
            }
            event.eventClass = Required([&] { return info.Get_Class(); }, QStringLiteral("class"), "whole number");
            event.title = TextOf([&] { return info.Get_Title(); });
            event.notes = TextOf([&] { return info.Get_Notes(); });
            ReadVitals(info.Get_VitalInfo(), event);
            ReadWeather(info, event);
            ReadGear(info.Get_GearInfo(), event);
            m_target.Submit(std::move(event));
        } catch (const std::exception &e) {
            m_target.Failed(startText, lapCount, TextOf([&] { return info.Get_Notes(); }),
                            refused.isEmpty() ? QString::fromUtf8(e.what()) : refused);
        }
    }

private:
    TOwnImportTarget &m_target;
    // Upper-case names of what was not made (so far): whether the events
    // naming it fail, with the reason.
    struct TBadName {
        QString reason;
        bool failsEvents = false;
    };
    QHash<QString, TBadName> m_badCourses;
    QHash<QString, TBadName> m_badTypes;
    // What was not made, in the file's order, until it is told.
    struct TNotMade {
        bool course;
        QString key;
        QString reason;
    };
    std::vector<TNotMade> m_notMade;

    QString MetresToUserText(double metres) const
    {
        static const int mtr = GetSystemLookupTableID(QStringLiteral("SCALE_DISTANCE_MTR"));
        return ImportDistanceText(ImportUserDistance(FloatToStr(metres), mtr, m_target.DistanceScaleId()), 2);
    }

    // The first definition of a name that could not be made is the one told.
    void NotMade(QHash<QString, TBadName> &names, const QString &name, const QString &reason, bool failsEvents)
    {
        const QString key = name.toUpper();
        if (names.contains(key))
            return;
        names.insert(key, {reason, failsEvents});
        m_notMade.push_back({&names == &m_badCourses, key, reason});
    }

    // An event naming a course or type that was not made fails with its reason.
    static void FailIfNotMade(const QHash<QString, TBadName> &names, const QString &name)
    {
        const auto bad = names.constFind(name.toUpper());
        if (bad != names.constEnd() && bad->failsEvents)
            EventError(bad->reason);
    }

    // "LapCount" laps, the first "Lap" elements of "LapInfo"; none when it
    // holds no "Lap".
    void ReadLaps(const TXML_TCLapInfoType &lapInfo, TImportedEvent &event)
    {
        const TXML_TCLapTypeList_TC laps = lapInfo.Get_Lap();
        if (laps.Count() == 0)
            return;
        const int lapCount =
            Required([&] { return lapInfo.Get_LapCount(); }, QStringLiteral("lap count"), "whole number");
        // The reader keeps no more laps than an event holds.
        if (lapCount > kEventMaxLaps)
            EventError(QStringLiteral("The event names %1 laps; at most %2 are possible.").arg(lapCount).arg(kEventMaxLaps));
        if (lapCount > laps.Count())
            EventError(QStringLiteral("The event names %1 laps but holds %2.").arg(lapCount).arg(laps.Count()));
        for (int k = 0; k < lapCount; ++k) {
            const TXML_TCLapType lap = laps.Get_Item(k);
            TEventLapStructure record;
            record.el_lap_id = k + 1;
            record.el_scale_id = m_target.DistanceScaleId();
            record.el_distance =
                MetresToUserText(Required([&] { return lap.Get_Distance(); }, QStringLiteral("lap distance")));
            const QString durationText = TextOf([&] { return lap.Get_Duration(); });
            const QString duration = ReadImportDuration(durationText);
            if (duration.isEmpty())
                EventError(QStringLiteral("The lap time \"%1\" is not a time.").arg(durationText));
            record.el_time = StripTimeFromMask(duration);
            double lapCalories = 0;
            const QString caloriesText = TextOf([&] { return lap.Get_Calories(); }).trimmed();
            if (!caloriesText.isEmpty() && !ParseUserNumber(caloriesText, lapCalories)) {
                event.Unreadable(TImportField::LapCalories, caloriesText,
                                 QStringLiteral("of lap %1, not a number").arg(k + 1));
                lapCalories = 0;
            }
            record.el_calories = float(lapCalories);
            record.el_notes = TextOf([&] { return lap.Get_Notes(); });
            const QString lapType = TextOf([&] { return lap.Get_LapType(); }).trimmed();
            record.el_et_id = lapType.isEmpty() ? 0 : std::max(0, m_target.EventTypeID(lapType));
            event.laps.push_back(std::move(record));
        }
    }

    // Each described vital by the getter of its element. Notes are taken as
    // written; the others are read by the pipeline: one that cannot be read
    // is left out, and named.
    void ReadVitals(const TXML_TCVitalInfoType &vitals, TImportedEvent &event)
    {
        for (int i = 0; i < kVitalFieldCount; ++i) {
            const TVitalGetter get = kGetterOfVital[size_t(i)];
            if (!get)
                continue;
            const TVitalField &f = kVitalFields[i];
            const QString text = TextOf([&] { return (vitals.*get)(); });
            if (f.kind == TVitalKind::Notes)
                event.vitals.*f.text = text;
            else
                event.Hand(f, text);
        }
        // The weight's unit, when the file gives it (after the weight, which
        // the pipeline reads first): kept with the weight, so that pounds stay
        // pounds for a user of kilograms.
        const TXmlElement unit = vitals.child(kOwnFormatWeightUnitElement);
        const QString unitText = unit.exists() ? TextOf([&] { return unit.text(); }).trimmed() : QString();
        if (unitText.isEmpty())
            return;
        const TVitalField &unitField = VitalField(&TVitalStatsStructure::ev_weight_scale_id);
        const int system = OwnFormatWeightMeasurement(unitText);
        if (system < 0)
            event.values.push_back({TImportField::Vital, unitText,
                                    QStringLiteral("not %1 or %2; the weight is read in today's units")
                                        .arg(OwnFormatWeightUnit(MEASURE_IMPERIAL), OwnFormatWeightUnit(MEASURE_METRIC)),
                                    &unitField});
        else
            event.Hand(unitField, QString::number(m_target.WeightScaleId(system)));
    }

    void ReadWeather(const TXML_TCEventInfoType &info, TImportedEvent &event)
    {
        // The condition's name, which the export writes beside the binding's elements.
        const QString condition = TextOf([&] { return info.child("WxID").text(); }).trimmed();
        if (!condition.isEmpty())
            event.wxId = GetWeatherID(condition.toUpper());
        const TXML_TCWxInfoType weather = info.Get_WxInfo();
        for (int i = 0; i < weather.Count(); ++i) {
            const TXML_TCWxEntryType entry = weather.Get_WxEntry(i);
            const QString valueText = TextOf([&] { return entry.Get_Value(); }).trimmed();
            const QString scaleText = TextOf([&] { return entry.Get_Type(); }).trimmed();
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

    // The export writes the gear's names as "Name" children of "GearInfo",
    // not as the binding's "GearEntry" items.
    void ReadGear(const TXML_TCGearInfoType &gearInfo, TImportedEvent &event)
    {
        const TXmlList<TXmlElement> names = gearInfo.children("Name");
        for (int i = 0; i < names.Count(); ++i) {
            const TXmlElement item = names.Get_Item(i);
            const QString name = TextOf([&] { return item.text(); }).trimmed();
            if (name.isEmpty())
                continue;
            TGearInfoStructure record;
            record.gear_name = name;
            record.gear_id = m_target.MakeGear(name);
            if (record.gear_id > 0)
                event.gear.push_back(std::move(record));
        }
    }
};

// The importer's answers: its pipeline and the context of the import.
class TPipelineTarget final : public TOwnImportTarget {
public:
    explicit TPipelineTarget(TImportPipeline &pipeline)
        : m_pipeline(pipeline), m_context(pipeline.Context()),
          m_metricWeight(TEventEditor::WeightScaleId(MEASURE_METRIC)),
          m_imperialWeight(TEventEditor::WeightScaleId(MEASURE_IMPERIAL))
    {
    }

    int DistanceScaleId() const override { return m_context.distanceScaleId; }
    // Looked up once: every event of a file may name its weight's unit.
    int WeightScaleId(int measurementScale) const override
    {
        return measurementScale == MEASURE_METRIC ? m_metricWeight : m_imperialWeight;
    }
    int DefaultEventTypeId() const override { return m_context.defaults.eventTypeId; }
    int CourseID(const QString &name) const override { return m_context.CourseID(name); }
    int EventTypeID(const QString &name) const override { return m_context.EventTypeID(name); }
    void MakeCourse(const QString &name, const QString &description, double lengthMetres) override
    {
        m_context.FindOrCreateCourse(name, description, lengthMetres);
    }
    void MakeEventType(const QString &name, const QString &description, int eventClass) override
    {
        m_context.FindOrCreateEventType(name, description, eventClass);
    }
    int MakeGear(const QString &name) override
    {
        return m_context.FindOrCreateGear(name, QStringLiteral("Other"), m_context.distanceScaleId);
    }
    void NotMade(const QString &reason) override { m_context.created->failures << reason; }
    bool Passes(const QDate &day) override { return m_pipeline.ImportEvent(day); }
    void Submit(TImportedEvent &&event) override { m_pipeline.Submit(std::move(event)); }
    void Failed(const QString &startText, int lapCount, const QString &notes, const QString &reason) override
    {
        m_pipeline.EventFailed(startText, lapCount, notes, reason);
    }
    bool Progress(int done, int total) override { return m_pipeline.Progress(done, total); }

private:
    TImportPipeline &m_pipeline;
    const TImportContext &m_context;
    const int m_metricWeight;
    const int m_imperialWeight;
};
} // namespace

void ReadOwnFormat(QIODevice &device, const QString &fileName, TOwnImportTarget &target)
{
    TOwnFormatReader reader(device, fileName);
    const int total = reader.Check();
    TOwnImport import(target);
    // The event types and courses are made before any event that names
    // them. A file that lists them after some of its events is read once
    // more for them first, and then for its events alone.
    if (reader.ReferenceDataAfterEvents()) {
        reader.Restart(TOwnFormatReader::TParts::ReferenceData);
        while (reader.Next())
            import.ReferenceData(reader.Root());
        reader.Restart(TOwnFormatReader::TParts::Events);
    }
    int done = 0;
    // Each element handed over is, in file order, one event type, one course
    // or one event; every definition stands before the first event.
    while (reader.Next()) {
        const TXML_TCHalvoraEventsType &root = reader.Root();
        import.ReferenceData(root);
        const TXML_TCEventInfoTypeList_TC events = root.Get_EventInfo();
        for (int i = 0; i < events.Count(); ++i) {
            import.TellNotMade();
            if (!target.Progress(done, total))
                return;
            import.Event(events.Get_Item(i), reader.Refused());
            ++done;
        }
    }
    import.TellNotMade();
}

void ImportHalvoraEvents(const QString &path, TImportPipeline &pipeline)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TImportError(QStringLiteral("The file \"%1\" could not be opened: %2").arg(path, file.errorString()));
    const TImportContext &context = pipeline.Context();
    const qsizetype failuresBefore = context.created->failures.size();
    TPipelineTarget target(pipeline);
    ReadOwnFormat(file, path, target);
    // What could not be made is told once, when the import ends.
    for (qsizetype i = failuresBefore; i < context.created->failures.size(); ++i)
        pipeline.Information(context.created->failures.at(i));
}
