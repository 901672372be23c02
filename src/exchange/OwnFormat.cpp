#include "OwnFormat.h"

#include "Conversions.h"
#include "DataModule.h"
#include "ImportNumbers.h"
#include "ImportReference.h"
#include "Lookups.h"
#include "Numbers.h"
#include "TextImporters.h"
#include "impOrvanta.h"

#include <QFile>
#include <QSaveFile>

#include <cmath>
#include <stdexcept>

#include <pugixml.hpp>

namespace {
const QDate kDayZero(1899, 12, 30);

std::string Utf8(const QString &text) { return text.toUtf8().toStdString(); }

void AddText(pugi::xml_node parent, const char *tag, const QString &text)
{
    parent.append_child(tag).text().set(Utf8(text).c_str());
}

QString Number(double value) { return FloatToStr(value); }

class TByteWriter final : public pugi::xml_writer {
public:
    QByteArray bytes;
    void write(const void *data, size_t size) override { bytes.append(static_cast<const char *>(data), qsizetype(size)); }
};

// The types and courses the written events use, in the order first met.
struct TUsed {
    std::vector<std::shared_ptr<TEventTypeStructure>> types;
    std::vector<std::shared_ptr<TCourseInfoStructure>> courses;
    void addType(int id)
    {
        for (const auto &t : types)
            if (t->et_id == id)
                return;
        if (auto t = GetEventTypeInformation(id))
            types.push_back(std::move(t));
    }
    void addCourse(int id)
    {
        for (const auto &c : courses)
            if (c->crs_id == id)
                return;
        if (auto c = GetCourseInformation(id))
            courses.push_back(std::move(c));
    }
};

void WriteEvent(pugi::xml_node root, const TEventInfoStructure &e, const QString &userName, TUsed &used)
{
    pugi::xml_node info = root.append_child("EventInfo");
    if (!e.evt_title.trimmed().isEmpty())
        AddText(info, "Title", e.evt_title);
    AddText(info, "UserName", userName);
    AddText(info, "Type", QString::number(e.evt_type));
    AddText(info, "Date", Number(DateToDayNumber(e.evt_date)));
    if (e.evt_distance != QLatin1String("0"))
        AddText(info, "Distance", Number(double(ConvertDistanceToMeters(e.evt_distance, e.evt_scale_id))));
    AddText(info, "StartTime", Number(TimeToDayFraction(e.evt_start_time)));
    const int eventClass = GetEventTypeClass(e.evt_et_id);
    AddText(info, "Class", QString::number(e.event_class >= 0 ? e.event_class : eventClass));
    if (e.evt_crs_id > 0) {
        AddText(info, "Course", GetCourseNameValue(e.evt_crs_id));
        used.addCourse(e.evt_crs_id);
    }
    AddText(info, "EventType", GetEventTypeNameValue(e.evt_et_id));
    used.addType(e.evt_et_id);
    if (e.evt_type != EVENT_LOGGED)
        return;
    AddText(info, "Duration", e.evt_end_time);
    if (e.evt_calories > 0)
        AddText(info, "Calories", FloatToStr(e.evt_calories));
    if (!e.evt_notes.trimmed().isEmpty())
        AddText(info, "Notes", e.evt_notes);
    if (!e.laps.empty()) {
        pugi::xml_node lapInfo = info.append_child("LapInfo");
        AddText(lapInfo, "LapCount", QString::number(e.laps.size()));
        const bool multisport = eventClass == EVENT_CLASS_MULTISPORT || e.event_class == EVENT_CLASS_MULTISPORT;
        for (const TEventLapStructure &lap : e.laps) {
            pugi::xml_node node = lapInfo.append_child("Lap");
            AddText(node, "LapID", QString::number(lap.el_lap_id));
            AddText(node, "Duration", FormatTime(lap.el_time));
            AddText(node, "Distance", Number(double(ConvertDistanceToMeters(lap.el_distance, lap.el_scale_id))));
            if (!lap.el_notes.trimmed().isEmpty())
                AddText(node, "Notes", lap.el_notes);
            AddText(node, "Calories", FloatToStr(lap.el_calories));
            if (multisport) {
                AddText(node, "LapType", GetEventTypeNameValue(lap.el_et_id));
                used.addType(lap.el_et_id);
            }
        }
    }
    if (e.evt_wx_id >= 0)
        AddText(info, "WxID", GetWeatherValue(e.evt_wx_id));
    if (!e.weather.empty()) {
        pugi::xml_node wx = info.append_child("WxInfo");
        for (const TWeatherInfoStructure &m : e.weather) {
            pugi::xml_node entry = wx.append_child("WxEntry");
            AddText(entry, "Value", m.text);
            AddText(entry, "Type", QString::number(m.scale_id));
        }
    }
    const TVitalStatsStructure &v = e.vitals;
    auto given = [](const QString &text) { return !text.isEmpty() && text != QLatin1String("-1"); };
    std::vector<std::pair<const char *, QString>> vitals;
    if (v.ev_hr_resting > 0) vitals.emplace_back("HRRest", QString::number(v.ev_hr_resting));
    if (v.ev_hr_chron > 0) vitals.emplace_back("HRChron", QString::number(v.ev_hr_chron));
    if (v.ev_hr_max > 0) vitals.emplace_back("HRMax", QString::number(v.ev_hr_max));
    if (v.ev_hr_in_zone > 0) vitals.emplace_back("HRZone", QString::number(v.ev_hr_in_zone));
    if (v.ev_hr_scale_id > 0) vitals.emplace_back("HRScaleID", QString::number(v.ev_hr_scale_id));
    if (!v.ev_hr_time.isEmpty() && v.ev_hr_time != QLatin1String("00:00:00.00")) vitals.emplace_back("HRTime", v.ev_hr_time);
    if (!v.ev_hr_notes.isEmpty()) vitals.emplace_back("HRNotes", v.ev_hr_notes);
    if (given(v.ev_weight)) vitals.emplace_back("Weight", v.ev_weight);
    if (given(v.ev_sleep)) vitals.emplace_back("Sleep", v.ev_sleep);
    if (given(v.ev_body_fat)) vitals.emplace_back("BodyFat", v.ev_body_fat);
    if (!vitals.empty()) {
        pugi::xml_node node = info.append_child("VitalInfo");
        for (const auto &[tag, text] : vitals)
            AddText(node, tag, text);
    }
    if (!e.gear.empty()) {
        pugi::xml_node node = info.append_child("GearInfo");
        for (const TGearInfoStructure &g : e.gear)
            AddText(node, "Name", g.gear_name);
    }
}

[[noreturn]] void EventError(const QString &message) { throw std::runtime_error(message.toStdString()); }

QString MetresToUserText(double metres)
{
    static const int mtr = GetSystemLookupTableID(QStringLiteral("SCALE_DISTANCE_MTR"));
    return ImportDistanceText(ImportUserDistance(FloatToStr(metres), mtr), 2);
}

// A gear item by name, created (type "Other", the user's unit) when missing.
int GearByName(const QString &name, int scaleId, const QDate &today)
{
    int id = GetGearID(name.toUpper());
    if (id > 0)
        return id;
    RequiredDbModule().SaveNewGear(name, GearTypeIdNamed(QStringLiteral("Other")),
                                   today.toString(QStringLiteral("MM/dd/yyyy")), QStringLiteral("0"), scaleId, true);
    gblGetGearInfo();
    return GetGearID(name.toUpper());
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

QByteArray BuildOwnFormatDocument(const std::vector<TEventInfoStructure> &events, const QString &userName,
                                  const QString &appVersion)
{
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    doc.append_child(pugi::node_comment).set_value("Halvora");
    doc.append_child(pugi::node_comment).set_value(Utf8(appVersion).c_str());
    pugi::xml_node root = doc.append_child("HalvoraEvents");
    TUsed used;
    for (const TEventInfoStructure &e : events)
        WriteEvent(root, e, userName, used);
    if (!used.courses.empty()) {
        pugi::xml_node info = root.prepend_child("CourseInfo");
        for (const auto &c : used.courses) {
            pugi::xml_node node = info.append_child("Course");
            AddText(node, "Name", c->crs_name);
            AddText(node, "Desc", c->crs_desc);
            AddText(node, "Length", Number(double(ConvertDistanceToMeters(c->crs_length, c->crs_length_type))));
            if (c->race_flag && c->race) {
                AddText(node, "RaceName", c->race->race_name);
                AddText(node, "URL", c->race->race_website);
            }
        }
    }
    if (!used.types.empty()) {
        pugi::xml_node info = root.prepend_child("EventTypeInfo");
        for (const auto &t : used.types) {
            pugi::xml_node node = info.append_child("EventType");
            AddText(node, "Name", t->et_name);
            if (!t->et_desc.trimmed().isEmpty())
                AddText(node, "Desc", t->et_desc);
            AddText(node, "Class", QString::number(t->et_class));
        }
    }
    TByteWriter writer;
    doc.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    return writer.bytes;
}

void SaveExportFile(const QString &path, const QByteArray &bytes)
{
    if (path.trimmed().isEmpty())
        throw std::runtime_error("No export file was named.");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("The file \"%1\" could not be written: %2")
                                     .arg(path, file.errorString()).toStdString());
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(QStringLiteral("The file \"%1\" could not be written: %2")
                                     .arg(path, file.errorString()).toStdString());
}

bool IsOwnFormatFile(const QString &path)
{
    try {
        return TXmlDocument::load(path).rootName() == QLatin1String("HalvoraEvents");
    } catch (const std::exception &) {
        return false;
    }
}

QString InvalidOwnFormatMessage() { return QStringLiteral("The specified file is not a valid Halvora data file."); }

namespace {
// The courses and event types of the file that the data file lacks, made
// before the events that name them. One that cannot be made is passed over.
void ImportReferenceData(const impOrvanta::TXML_TCHalvoraEventsType &root, const QDate &today)
{
    using namespace impOrvanta;
    const int metres = GetSystemLookupTableID(QStringLiteral("SCALE_DISTANCE_MTR"));
    const TXML_TCCourseInfoType courses = root.Get_CourseInfo();
    for (int i = 0; i < courses.Count(); ++i) {
        const TXML_TCCourseType course = courses.Get_Course(i);
        const QString name = course.Get_Name().trimmed();
        if (name.isEmpty() || GetCourseID(name) > 0)
            continue;
        double length = 0;
        try {
            length = course.Get_Length();
        } catch (const EXmlBindingError &) {
        }
        try {
            RequiredDbModule().SaveNewCourse(name, course.Get_Desc(), FloatToStr(length), metres,
                                             today.toString(QStringLiteral("MM/dd/yyyy")), QString());
        } catch (const std::exception &) {
            // Events naming it get the default course, as with event types.
            continue;
        }
        gblGetCourseInfo();
    }
    const TXML_TCEventTypeInfoType types = root.Get_EventTypeInfo();
    for (int i = 0; i < types.Count(); ++i) {
        const TXML_TCEventType type = types.Get_EventType(i);
        const QString name = type.Get_Name().trimmed();
        if (name.isEmpty() || GetEventTypeID(name) > 0)
            continue;
        try {
            ImportEventTypeCreate(name, type.Get_Desc(), type.Get_Class());
        } catch (const std::exception &) {
            // Events naming it get no type, as when the data module refuses it.
        }
    }
}
} // namespace

void TOwnFormatImporter::Import(const QString &path, TImportPipeline &pipeline)
{
    using namespace impOrvanta;
    const TImportContext &context = pipeline.Context();
    const QDate today = pipeline.Now().date();
    TXML_TCHalvoraEventsType root;
    try {
        root = GetHalvoraEvents(TXmlDocument::load(path));
    } catch (const EXmlBindingError &) {
        throw TImportError(InvalidOwnFormatMessage());
    }

    // Courses and event types first, so that the events find them by name.
    ImportReferenceData(root, today);

    const TXML_TCEventInfoTypeList_TC events = root.Get_EventInfo();
    for (int i = 0; i < events.Count(); ++i) {
        if (!pipeline.Progress(i, events.Count()))
            break;
        const TXML_TCEventInfoType info = events.Get_Item(i);
        QString startText;
        int lapCount = 0;
        try {
            TImportedEvent event;
            event.ownFormat = true;
            event.date = DayNumberToDate(info.Get_Date());
            event.startTime = DayFractionToTime(info.Get_StartTime());
            startText = event.date.toString(QStringLiteral("MM/dd/yyyy")) + QLatin1Char(' ')
                        + event.startTime.toString(QStringLiteral("h:mm:ss AP"));
            event.logStartText = startText;
            double calories = 0;
            const QString caloriesText = info.Get_Calories().trimmed();
            if (!caloriesText.isEmpty() && !ParseUserNumber(caloriesText, calories))
                EventError(QStringLiteral("The calories \"%1\" are not a number.").arg(caloriesText));
            event.calories = float(calories);
            info.Get_Type();   // required, though the pipeline decides planned or logged
            if (!event.date.isValid())
                EventError(QStringLiteral("The event has no valid date."));
            if (!pipeline.ImportEvent(event.date))
                continue;

            const TXML_TCLapInfoType lapInfo = info.Get_LapInfo();
            const TXML_TCLapTypeList_TC laps = lapInfo.Get_Lap();
            if (laps.Count() > 0) {
                lapCount = lapInfo.Get_LapCount();
                if (lapCount > laps.Count())
                    EventError(QStringLiteral("The event names %1 laps but holds %2.").arg(lapCount).arg(laps.Count()));
                for (int k = 0; k < lapCount; ++k) {
                    const TXML_TCLapType lap = laps.Get_Item(k);
                    TEventLapStructure record;
                    record.el_lap_id = k + 1;
                    record.el_scale_id = context.distanceScaleId;
                    record.el_distance = MetresToUserText(lap.Get_Distance());
                    const QString duration = ReadImportDuration(lap.Get_Duration());
                    if (duration.isEmpty())
                        EventError(QStringLiteral("The lap time \"%1\" is not a time.").arg(lap.Get_Duration()));
                    record.el_time = StripTimeFromMask(duration);
                    double lapCalories = 0;
                    ParseUserNumber(lap.Get_Calories(), lapCalories);
                    record.el_calories = float(lapCalories);
                    record.el_notes = lap.Get_Notes();
                    const QString lapType = lap.Get_LapType().trimmed();
                    record.el_et_id = lapType.isEmpty() ? 0 : std::max(0, GetEventTypeID(lapType));
                    event.laps.push_back(std::move(record));
                }
            }

            double metresValue = 0;
            try {
                metresValue = info.Get_Distance();
            } catch (const EXmlBindingError &) {
                metresValue = 0;
            }
            event.distance = MetresToUserText(metresValue);
            const QString duration = info.Get_Duration().trimmed();
            if (!duration.isEmpty()) {
                event.elapsed = ReadImportDuration(duration);
                if (event.elapsed.isEmpty())
                    EventError(QStringLiteral("The duration \"%1\" is not a time.").arg(duration));
            }
            const QString courseName = info.Get_Course().trimmed();
            event.courseId = courseName.isEmpty() ? -1 : GetCourseID(courseName);
            const QString typeName = info.Get_EventType().trimmed();
            event.eventTypeId = typeName.isEmpty() ? context.defaults.eventTypeId : GetEventTypeID(typeName);
            event.eventClass = info.Get_Class();
            event.title = info.Get_Title();
            event.notes = info.Get_Notes();

            const TXML_TCVitalInfoType vitals = info.Get_VitalInfo();
            auto integer = [](const QString &text) {
                int value = -1;
                return ParseUserInteger(text, value) ? value : -1;
            };
            auto number = [](const QString &text) {
                double value = 0;
                return ParseUserNumber(text, value) ? text.trimmed() : QStringLiteral("-1");
            };
            event.hrResting = integer(vitals.Get_HRRest());
            event.hrChron = integer(vitals.Get_HRChron());
            event.hrMax = integer(vitals.Get_HRMax());
            event.hrInZone = integer(vitals.Get_HRZone());
            event.hrScaleId = integer(vitals.Get_HRScaleID());
            event.hrTime = vitals.Get_HRTime().isEmpty() ? QStringLiteral("00:00:00.00") : vitals.Get_HRTime();
            event.hrNotes = vitals.Get_HRNotes();
            event.weight = number(vitals.Get_Weight());
            event.sleep = number(vitals.Get_Sleep());
            event.bodyFat = number(vitals.Get_BodyFat());

            const QString condition = info.Get_WxID().trimmed();
            if (!condition.isEmpty())
                event.wxId = GetWeatherID(condition.toUpper());
            const TXML_TCWxInfoType weather = info.Get_WxInfo();
            for (int w = 0; w < weather.Count(); ++w) {
                const TXML_TCWxEntryType entry = weather.Get_WxEntry(w);
                double value = 0;
                int scale = 0;
                if (ParseUserNumber(entry.Get_Value(), value) && ParseUserInteger(entry.Get_Type(), scale))
                    event.weather.push_back({0, entry.Get_Value().trimmed(), scale});
            }
            const auto gearNames = info.Get_GearInfo().Get_Name();
            for (int g = 0; g < gearNames.Count(); ++g) {
                const QString name = gearNames.Get_Item(g).text().trimmed();
                if (name.isEmpty())
                    continue;
                TGearInfoStructure gear;
                gear.gear_name = name;
                gear.gear_id = GearByName(name, context.distanceScaleId, today);
                if (gear.gear_id > 0)
                    event.gear.push_back(std::move(gear));
            }
            pipeline.Submit(std::move(event));
        } catch (const std::exception &e) {
            pipeline.EventFailed(startText, lapCount, info.Get_Notes(), QString::fromUtf8(e.what()));
        }
    }
}
