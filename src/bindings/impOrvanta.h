#pragma once
// The program's own event file: event types, courses and events under the
// root "HalvoraEvents" in no namespace. Read-only.
//
// Numbers of this file are read accepting '.' or ',' as the decimal separator:
// the writer never groups digits, and files written where ',' is the separator
// must read the same.

#include "XmlBinding.h"

#include <QString>

namespace impOrvanta {

namespace detail {
// A number of the file; throws the binding's conversion error when the text is
// empty or not a number.
double ParseNumber(const TXmlElement &parent, const char *tag);
int ParseInteger(const TXmlElement &parent, const char *tag);
} // namespace detail

class TXML_TCEventType : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCEventType)
    QString Get_Name() const { return textOf("Name"); }
    QString Get_Desc() const { return textOf("Desc"); }
    int Get_Class() const { return detail::ParseInteger(*this, "Class"); }
};

class TXML_TCEventTypeInfoType : public TXmlCollection<TXML_TCEventType> {
public:
    HALVORA_XML_COLLECTION(TXML_TCEventTypeInfoType, TXML_TCEventType, "EventType")
    TXML_TCEventType Get_EventType(int index) const { return Get_Item(index); }
};

class TXML_TCCourseType : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCCourseType)
    QString Get_Name() const { return textOf("Name"); }
    QString Get_Desc() const { return textOf("Desc"); }
    double Get_Length() const { return detail::ParseNumber(*this, "Length"); }
};

class TXML_TCCourseInfoType : public TXmlCollection<TXML_TCCourseType> {
public:
    HALVORA_XML_COLLECTION(TXML_TCCourseInfoType, TXML_TCCourseType, "Course")
    TXML_TCCourseType Get_Course(int index) const { return Get_Item(index); }
};

class TXML_TCLapType : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCLapType)
    int Get_LapID() const { return detail::ParseInteger(*this, "LapID"); }
    QString Get_Duration() const { return textOf("Duration"); }
    double Get_Distance() const { return detail::ParseNumber(*this, "Distance"); }
    QString Get_Notes() const { return textOf("Notes"); }
    QString Get_Calories() const { return textOf("Calories"); }
    QString Get_LapType() const { return textOf("LapType"); }
};

using TXML_TCLapTypeList_TC = TXmlList<TXML_TCLapType>;

class TXML_TCLapInfoType : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCLapInfoType)
    int Get_LapCount() const { return detail::ParseInteger(*this, "LapCount"); }
    TXML_TCLapTypeList_TC Get_Lap() const { return listOf<TXML_TCLapType>("Lap"); }
};

class TXML_TCWxEntryType : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCWxEntryType)
    QString Get_Value() const { return textOf("Value"); }
    QString Get_Type() const { return textOf("Type"); }
};

class TXML_TCWxInfoType : public TXmlCollection<TXML_TCWxEntryType> {
public:
    HALVORA_XML_COLLECTION(TXML_TCWxInfoType, TXML_TCWxEntryType, "WxEntry")
    TXML_TCWxEntryType Get_WxEntry(int index) const { return Get_Item(index); }
};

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
};

// The export writes the gear names as "Name" children of "GearInfo" directly.
class TXML_TCGearInfoType : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCGearInfoType)
    TXmlList<TXmlElement> Get_Name() const { return listOf<TXmlElement>("Name"); }
};

class TXML_TCEventInfoType : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCEventInfoType)
    QString Get_Title() const { return textOf("Title"); }
    QString Get_UserName() const { return textOf("UserName"); }
    int Get_Type() const { return detail::ParseInteger(*this, "Type"); }
    double Get_Date() const { return detail::ParseNumber(*this, "Date"); }
    double Get_Distance() const { return detail::ParseNumber(*this, "Distance"); }
    double Get_StartTime() const { return detail::ParseNumber(*this, "StartTime"); }
    QString Get_Duration() const { return textOf("Duration"); }
    int Get_Class() const { return detail::ParseInteger(*this, "Class"); }
    QString Get_Course() const { return textOf("Course"); }
    QString Get_EventType() const { return textOf("EventType"); }
    QString Get_Calories() const { return textOf("Calories"); }
    QString Get_Notes() const { return textOf("Notes"); }
    QString Get_WxID() const { return textOf("WxID"); }
    TXML_TCLapInfoType Get_LapInfo() const { return elementOf<TXML_TCLapInfoType>("LapInfo"); }
    TXML_TCWxInfoType Get_WxInfo() const { return elementOf<TXML_TCWxInfoType>("WxInfo"); }
    TXML_TCVitalInfoType Get_VitalInfo() const { return elementOf<TXML_TCVitalInfoType>("VitalInfo"); }
    TXML_TCGearInfoType Get_GearInfo() const { return elementOf<TXML_TCGearInfoType>("GearInfo"); }
};

using TXML_TCEventInfoTypeList_TC = TXmlList<TXML_TCEventInfoType>;

class TXML_TCHalvoraEventsType : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCHalvoraEventsType)
    TXML_TCEventTypeInfoType Get_EventTypeInfo() const { return elementOf<TXML_TCEventTypeInfoType>("EventTypeInfo"); }
    TXML_TCCourseInfoType Get_CourseInfo() const { return elementOf<TXML_TCCourseInfoType>("CourseInfo"); }
    TXML_TCEventInfoTypeList_TC Get_EventInfo() const { return listOf<TXML_TCEventInfoType>("EventInfo"); }
};

// The document's root as the program's own file; EXmlBindingError (WrongRoot)
// when it is not "HalvoraEvents" without a namespace.
TXML_TCHalvoraEventsType GetHalvoraEvents(const TXmlDocument &doc);

} // namespace impOrvanta
