/*
 * Typed handles over the elements of the program's event file, each reading and writing its own
 * child elements by name. The root gives three entries: a section of event types, a section of
 * courses, and the repeated events. Each event holds its own fields plus four nested sections:
 * laps (a count and a list), weather entries, vitals and gear. Collections reach their items by
 * index through Get_Item under a fixed child name. Lists gather every repeated child of one name.
 * Getters are const, and the setters are const too: they write through the handle into the one
 * document in memory.
 */
#pragma once
// The program's own event file: event types, courses and events with their
// laps, weather, vitals and gear, under the root "HalvoraEvents" in no
// namespace, so every element is looked up without one. The importer only
// reads; setters, Add and Insert change only the document in memory, and the
// export writes the file with a stream writer of its own.
//
// Numbers of this file are read with '.' or ',' as the decimal separator (the
// writer never groups digits). "Date", "StartTime", "Distance", "Length",
// "Type", "Class", "LapCount" and "LapID" are typed and fail when missing or
// empty; "Calories" and every vital are text, which the importer reads itself.
// Setters write numbers with '.'.

#include "XmlBinding.h"

#include <QString>

#include <cstdint>

namespace impOrvanta {

// One event type: its name and description as text and its class as a required whole number.
class TXML_TCEventType : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCEventType)
    QString Get_Name() const { return textOf("Name"); }
    QString Get_Desc() const { return textOf("Desc"); }
    // The second argument true makes Class required, like every numeric getter here.
    std::int32_t Get_Class() const { return intOf("Class", true); }
    void Set_Name(const QString &value) const { setTextOf("Name", value); }
    void Set_Desc(const QString &value) const { setTextOf("Desc", value); }
    void Set_Class(std::int32_t value) const { setIntOf("Class", value); }
};

// The section holding the event types; each item is an "EventType" child, reached by its index.
class TXML_TCEventTypeInfoType : public TXmlCollection<TXML_TCEventType> {
public:
    HALVORA_XML_COLLECTION(TXML_TCEventTypeInfoType, TXML_TCEventType, "EventType")
    TXML_TCEventType Get_EventType(int index) const { return Get_Item(index); }
};

// One course: name and description as text, and its length as a required number.
class TXML_TCCourseType : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCCourseType)
    QString Get_Name() const { return textOf("Name"); }
    QString Get_Desc() const { return textOf("Desc"); }
    // Length uses the same decimal reading as the other numbers of the file, so "5,5" and "5.5"
    // both give 5.5.
    double Get_Length() const { return doubleOf("Length", true); }
    void Set_Name(const QString &value) const { setTextOf("Name", value); }
    void Set_Desc(const QString &value) const { setTextOf("Desc", value); }
    void Set_Length(double value) const { setDoubleOf("Length", value); }
};

// The section holding the courses; each item is a "Course" child, reached by its index.
class TXML_TCCourseInfoType : public TXmlCollection<TXML_TCCourseType> {
public:
    HALVORA_XML_COLLECTION(TXML_TCCourseInfoType, TXML_TCCourseType, "Course")
    TXML_TCCourseType Get_Course(int index) const { return Get_Item(index); }
};

// One lap of an event: identifier, duration, distance, notes, calories and lap type.
class TXML_TCLapType : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCLapType)
    std::int32_t Get_LapID() const { return intOf("LapID", true); }
    // Duration is plain text, so its format is left to whoever reads it.
    QString Get_Duration() const { return textOf("Duration"); }
    double Get_Distance() const { return doubleOf("Distance", true); }
    QString Get_Notes() const { return textOf("Notes"); }
    QString Get_Calories() const { return textOf("Calories"); }
    QString Get_LapType() const { return textOf("LapType"); }
    void Set_LapID(std::int32_t value) const { setIntOf("LapID", value); }
    void Set_Duration(const QString &value) const { setTextOf("Duration", value); }
    void Set_Distance(double value) const { setDoubleOf("Distance", value); }
    void Set_Notes(const QString &value) const { setTextOf("Notes", value); }
    void Set_Calories(const QString &value) const { setTextOf("Calories", value); }
    void Set_LapType(const QString &value) const { setTextOf("LapType", value); }
};

using TXML_TCLapTypeList_TC = TXmlList<TXML_TCLapType>;

// The laps of one event: a stored lap count beside the repeated "Lap" children.
class TXML_TCLapInfoType : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCLapInfoType)
    std::int32_t Get_LapCount() const { return intOf("LapCount", true); }
    // Every "Lap" child of this element, gathered as a list rather than through an indexed
    // collection.
    TXML_TCLapTypeList_TC Get_Lap() const { return listOf<TXML_TCLapType>("Lap"); }
    void Set_LapCount(std::int32_t value) const { setIntOf("LapCount", value); }
};

// One weather entry, with both its value and its type kept as text.
class TXML_TCWxEntryType : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCWxEntryType)
    QString Get_Value() const { return textOf("Value"); }
    QString Get_Type() const { return textOf("Type"); }
    void Set_Value(const QString &value) const { setTextOf("Value", value); }
    void Set_Type(const QString &value) const { setTextOf("Type", value); }
};

// The weather section; each item is a "WxEntry" child, reached by its index.
class TXML_TCWxInfoType : public TXmlCollection<TXML_TCWxEntryType> {
public:
    HALVORA_XML_COLLECTION(TXML_TCWxInfoType, TXML_TCWxEntryType, "WxEntry")
    TXML_TCWxEntryType Get_WxEntry(int index) const { return Get_Item(index); }
};

// The vitals of one event. Every field here is text, so no getter in this class fails on a missing
// or malformed value.
class TXML_TCVitalInfoType : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCVitalInfoType)
    QString Get_HRRest() const { return textOf("HRRest"); }
    QString Get_HRChron() const { return textOf("HRChron"); }
    QString Get_HRZone() const { return textOf("HRZone"); }
    QString Get_HRMax() const { return textOf("HRMax"); }
    QString Get_HRScaleID() const { return textOf("HRScaleID"); }
    QString Get_HRTime() const { return textOf("HRTime"); }
    QString Get_HRNotes() const { return textOf("HRNotes"); }
    QString Get_Weight() const { return textOf("Weight"); }
    QString Get_Sleep() const { return textOf("Sleep"); }
    QString Get_BodyFat() const { return textOf("BodyFat"); }
    void Set_HRRest(const QString &value) const { setTextOf("HRRest", value); }
    void Set_HRChron(const QString &value) const { setTextOf("HRChron", value); }
    void Set_HRZone(const QString &value) const { setTextOf("HRZone", value); }
    void Set_HRMax(const QString &value) const { setTextOf("HRMax", value); }
    void Set_HRScaleID(const QString &value) const { setTextOf("HRScaleID", value); }
    void Set_HRTime(const QString &value) const { setTextOf("HRTime", value); }
    void Set_HRNotes(const QString &value) const { setTextOf("HRNotes", value); }
    void Set_Weight(const QString &value) const { setTextOf("Weight", value); }
    void Set_Sleep(const QString &value) const { setTextOf("Sleep", value); }
    void Set_BodyFat(const QString &value) const { setTextOf("BodyFat", value); }
};

// One gear entry, holding only its name.
class TXML_TCGearEntryType : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCGearEntryType)
    QString Get_Name() const { return textOf("Name"); }
    void Set_Name(const QString &value) const { setTextOf("Name", value); }
};

// The export writes the gear's "Name" elements straight into "GearInfo":
// such a "GearInfo" has no items here.
class TXML_TCGearInfoType : public TXmlCollection<TXML_TCGearEntryType> {
public:
    HALVORA_XML_COLLECTION(TXML_TCGearInfoType, TXML_TCGearEntryType, "GearEntry")
    TXML_TCGearEntryType Get_GearEntry(int index) const { return Get_Item(index); }
};

// One event: its own scalar fields, then four nested sections reached through elementOf.
class TXML_TCEventInfoType : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCEventInfoType)
    QString Get_Title() const { return textOf("Title"); }
    QString Get_UserName() const { return textOf("UserName"); }
    std::int32_t Get_Type() const { return intOf("Type", true); }
    // Date and StartTime are read as plain numbers; their meaning as points in time is left to the
    // caller.
    double Get_Date() const { return doubleOf("Date", true); }
    double Get_Distance() const { return doubleOf("Distance", true); }
    double Get_StartTime() const { return doubleOf("StartTime", true); }
    QString Get_Duration() const { return textOf("Duration"); }
    std::int32_t Get_Class() const { return intOf("Class", true); }
    QString Get_Course() const { return textOf("Course"); }
    QString Get_EventType() const { return textOf("EventType"); }
    QString Get_Calories() const { return textOf("Calories"); }
    QString Get_Notes() const { return textOf("Notes"); }
    // Each section getter hands back the named child as its typed handle.
    TXML_TCLapInfoType Get_LapInfo() const { return elementOf<TXML_TCLapInfoType>("LapInfo"); }
    TXML_TCWxInfoType Get_WxInfo() const { return elementOf<TXML_TCWxInfoType>("WxInfo"); }
    TXML_TCVitalInfoType Get_VitalInfo() const { return elementOf<TXML_TCVitalInfoType>("VitalInfo"); }
    TXML_TCGearInfoType Get_GearInfo() const { return elementOf<TXML_TCGearInfoType>("GearInfo"); }
    void Set_Title(const QString &value) const { setTextOf("Title", value); }
    void Set_UserName(const QString &value) const { setTextOf("UserName", value); }
    void Set_Type(std::int32_t value) const { setIntOf("Type", value); }
    void Set_Date(double value) const { setDoubleOf("Date", value); }
    void Set_Distance(double value) const { setDoubleOf("Distance", value); }
    void Set_StartTime(double value) const { setDoubleOf("StartTime", value); }
    void Set_Duration(const QString &value) const { setTextOf("Duration", value); }
    void Set_Class(std::int32_t value) const { setIntOf("Class", value); }
    void Set_Course(const QString &value) const { setTextOf("Course", value); }
    void Set_EventType(const QString &value) const { setTextOf("EventType", value); }
    void Set_Calories(const QString &value) const { setTextOf("Calories", value); }
    void Set_Notes(const QString &value) const { setTextOf("Notes", value); }
};

using TXML_TCEventInfoTypeList_TC = TXmlList<TXML_TCEventInfoType>;

// The root element of the file.
class TXML_TCHalvoraEventsType : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCHalvoraEventsType)
    TXML_TCEventTypeInfoType Get_EventTypeInfo() const
    {
        return elementOf<TXML_TCEventTypeInfoType>("EventTypeInfo");
    }
    TXML_TCCourseInfoType Get_CourseInfo() const { return elementOf<TXML_TCCourseInfoType>("CourseInfo"); }
    // Events are repeated "EventInfo" children straight under the root, while event types and
    // courses each sit inside one section element.
    TXML_TCEventInfoTypeList_TC Get_EventInfo() const { return listOf<TXML_TCEventInfoType>("EventInfo"); }
};

// The document's root as the program's own file; EXmlBindingError (WrongRoot)
// when it is not "HalvoraEvents" in no namespace.
TXML_TCHalvoraEventsType GetHalvoraEvents(const TXmlDocument &doc);

} // namespace impOrvanta
