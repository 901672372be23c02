/*
 * Logbook element classes that only name the schema's tags and leave all lookup to TXmlElement.
 * GetHistory checks the root, and the History collection yields Run items. Each Run gives a list
 * of Laps and a Track collection of Trackpoints, and Laps and Trackpoints lead on to Positions.
 * Every getter looks its child up again on each call.
 */
#pragma once
// The Forerunner 201 logbook: runs with their laps and track, under the root
// "History" of the logbook namespace. The importer only reads; setters, Add
// and Insert change only the document in memory (XmlBinding.h).

#include "DeviceNamespaces.h"
#include "XmlBinding.h"

namespace impForeRunner201 {

// The coordinates are kept as text; converting them to numbers is left to the caller.
class TXMLPosition_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXMLPosition_t)
    QString Get_Latitude() const { return textOf("Latitude"); }
    QString Get_Longitude() const { return textOf("Longitude"); }
    QString Get_Altitude() const { return textOf("Altitude"); }
    void Set_Latitude(const QString &value) const { setTextOf("Latitude", value); }
    void Set_Longitude(const QString &value) const { setTextOf("Longitude", value); }
    void Set_Altitude(const QString &value) const { setTextOf("Altitude", value); }
};

class TXMLTrackpoint_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXMLTrackpoint_t)
    TXMLPosition_t Get_Position() const { return elementOf<TXMLPosition_t>("Position"); }
    QString Get_Time() const { return textOf("Time"); }
    void Set_Time(const QString &value) const { setTextOf("Time", value); }
};

class TXMLTrack_t : public TXmlCollection<TXMLTrackpoint_t> {
public:
    // The Trackpoint children are scanned when Get_Track builds the collection.
    HALVORA_XML_COLLECTION(TXMLTrack_t, TXMLTrackpoint_t, "Trackpoint")
};

class TXMLLap_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXMLLap_t)
    QString Get_StartTime() const { return textOf("StartTime"); }
    QString Get_Duration() const { return textOf("Duration"); }
    TXMLPosition_t Get_BeginPosition() const { return elementOf<TXMLPosition_t>("BeginPosition"); }
    TXMLPosition_t Get_EndPosition() const { return elementOf<TXMLPosition_t>("EndPosition"); }
    QString Get_Length() const { return textOf("Length"); }
    // The schema's unsigned 32-bit count is read as 64 bits, so an out-of-range number reads as
    // written; a missing or empty Calories throws a conversion error rather than reading as 0.
    std::int64_t Get_Calories() const { return int64Of("Calories"); }
    void Set_StartTime(const QString &value) const { setTextOf("StartTime", value); }
    void Set_Duration(const QString &value) const { setTextOf("Duration", value); }
    void Set_Length(const QString &value) const { setTextOf("Length", value); }
    // The uint32 widens into setIntOf's int64, so values up to 4294967295 are written as given.
    void Set_Calories(std::uint32_t value) const { setIntOf("Calories", value); }
};

using TXMLLap_tList = TXmlList<TXMLLap_t>;

class TXMLRun_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXMLRun_t)
    QString Get_Notes() const { return textOf("Notes"); }
    // Each call scans the Lap children again; keep the result while iterating.
    TXMLLap_tList Get_Lap() const { return listOf<TXMLLap_t>("Lap"); }
    TXMLTrack_t Get_Track() const { return elementOf<TXMLTrack_t>("Track"); }
    void Set_Notes(const QString &value) const { setTextOf("Notes", value); }
};

class TXMLHistory_t : public TXmlCollection<TXMLRun_t> {
public:
    HALVORA_XML_COLLECTION(TXMLHistory_t, TXMLRun_t, "Run")
    std::int64_t Get_Version() const { return attributeInt64("version"); }
    void Set_Version(std::uint32_t value) const { setAttributeInt64("version", value); }
};

// The document's root as a logbook; EXmlBindingError (WrongRoot) when it is
// not "History" in the logbook namespace.
inline TXMLHistory_t GetHistory(const TXmlDocument &doc)
{
    // The namespace constant comes from DeviceNamespaces.h; a root whose name or namespace differs
    // throws here, before any Run is read.
    return TXMLHistory_t(doc.bindRoot("History", kForerunnerLogbookNamespace));
}

} // namespace impForeRunner201
