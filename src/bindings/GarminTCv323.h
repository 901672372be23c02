#pragma once
// Training Center database files of the second schema (".tcx"), as the
// program's newer reader sees them: activities with their laps, tracks and
// heart rates, multisport sessions with legs and transitions, and the author.
// Root "TrainingCenterDatabase" of the version 2 namespace. Read-only; the
// folder, workout and course branches are not bound because nothing reads
// them. Extension elements of other namespaces are passed over.

#include "DeviceNamespaces.h"
#include "XmlBinding.h"

namespace GarminTCv323 {

class TXMLHeartRateInBeatsPerMinute_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXMLHeartRateInBeatsPerMinute_t)
    std::int32_t Get_Value() const { return intOf("Value"); }
};

class TXMLPosition_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXMLPosition_t)
    double Get_LatitudeDegrees() const { return doubleOf("LatitudeDegrees"); }
    double Get_LongitudeDegrees() const { return doubleOf("LongitudeDegrees"); }
};

class TXMLTrackpoint_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXMLTrackpoint_t)
    QString Get_Time() const { return textOf("Time"); }
    TXMLPosition_t Get_Position() const { return elementOf<TXMLPosition_t>("Position"); }
    double Get_AltitudeMeters() const { return doubleOf("AltitudeMeters"); }
    double Get_DistanceMeters() const { return doubleOf("DistanceMeters"); }
    TXMLHeartRateInBeatsPerMinute_t Get_HeartRateBpm() const
    {
        return elementOf<TXMLHeartRateInBeatsPerMinute_t>("HeartRateBpm");
    }
    std::int32_t Get_Cadence() const { return intOf("Cadence"); }
    QString Get_SensorState() const { return textOf("SensorState"); }
};

class TXMLTrack_t : public TXmlCollection<TXMLTrackpoint_t> {
public:
    HALVORA_XML_COLLECTION(TXMLTrack_t, TXMLTrackpoint_t, "Trackpoint")
};
using TXMLTrack_tList = TXmlList<TXMLTrack_t>;

class TXMLActivityLap_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXMLActivityLap_t)
    QString Get_StartTime() const { return attributeText("StartTime"); }
    double Get_TotalTimeSeconds() const { return doubleOf("TotalTimeSeconds"); }
    double Get_DistanceMeters() const { return doubleOf("DistanceMeters"); }
    double Get_MaximumSpeed() const { return doubleOf("MaximumSpeed"); }
    std::int32_t Get_Calories() const { return intOf("Calories"); }
    TXMLHeartRateInBeatsPerMinute_t Get_AverageHeartRateBpm() const
    {
        return elementOf<TXMLHeartRateInBeatsPerMinute_t>("AverageHeartRateBpm");
    }
    TXMLHeartRateInBeatsPerMinute_t Get_MaximumHeartRateBpm() const
    {
        return elementOf<TXMLHeartRateInBeatsPerMinute_t>("MaximumHeartRateBpm");
    }
    QString Get_Intensity() const { return textOf("Intensity"); }
    std::int32_t Get_Cadence() const { return intOf("Cadence"); }
    QString Get_TriggerMethod() const { return textOf("TriggerMethod"); }
    TXMLTrack_tList Get_Track() const { return listOf<TXMLTrack_t>("Track"); }
    QString Get_Notes() const { return textOf("Notes"); }
};
using TXMLActivityLap_tList = TXmlList<TXMLActivityLap_t>;

class TXMLAbstractSource_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXMLAbstractSource_t)
    QString Get_Name() const { return textOf("Name"); }
};

class TXMLActivity_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXMLActivity_t)
    QString Get_Sport() const { return attributeText("Sport"); }
    QString Get_Id() const { return textOf("Id"); }
    TXMLActivityLap_tList Get_Lap() const { return listOf<TXMLActivityLap_t>("Lap"); }
    QString Get_Notes() const { return textOf("Notes"); }
    TXMLAbstractSource_t Get_Creator() const { return elementOf<TXMLAbstractSource_t>("Creator"); }
};
using TXMLActivity_tList = TXmlList<TXMLActivity_t>;

class TXMLFirstSport_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXMLFirstSport_t)
    TXMLActivity_t Get_Activity() const { return elementOf<TXMLActivity_t>("Activity"); }
};

class TXMLNextSport_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXMLNextSport_t)
    TXMLActivityLap_t Get_Transition() const { return elementOf<TXMLActivityLap_t>("Transition"); }
    TXMLActivity_t Get_Activity() const { return elementOf<TXMLActivity_t>("Activity"); }
};
using TXMLNextSport_tList = TXmlList<TXMLNextSport_t>;

class TXMLMultiSportSession_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXMLMultiSportSession_t)
    QString Get_Id() const { return textOf("Id"); }
    TXMLFirstSport_t Get_FirstSport() const { return elementOf<TXMLFirstSport_t>("FirstSport"); }
    TXMLNextSport_tList Get_NextSport() const { return listOf<TXMLNextSport_t>("NextSport"); }
    QString Get_Notes() const { return textOf("Notes"); }
};
using TXMLMultiSportSession_tList = TXmlList<TXMLMultiSportSession_t>;

class TXMLActivityList_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXMLActivityList_t)
    TXMLActivity_tList Get_Activity() const { return listOf<TXMLActivity_t>("Activity"); }
    TXMLMultiSportSession_tList Get_MultiSportSession() const
    {
        return listOf<TXMLMultiSportSession_t>("MultiSportSession");
    }
};

class TXMLTrainingCenterDatabase_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXMLTrainingCenterDatabase_t)
    TXMLActivityList_t Get_Activities() const { return elementOf<TXMLActivityList_t>("Activities"); }
    TXMLAbstractSource_t Get_Author() const { return elementOf<TXMLAbstractSource_t>("Author"); }
};

// The root of a version 2 file; EXmlBindingError (WrongRoot) for any other
// document, a version 1 history included.
inline TXMLTrainingCenterDatabase_t GetTrainingCenterDatabase(const TXmlDocument &doc)
{
    return TXMLTrainingCenterDatabase_t(doc.bindRoot("TrainingCenterDatabase", kTrainingCenterV2Namespace));
}

} // namespace GarminTCv323
