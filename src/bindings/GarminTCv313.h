#pragma once
// Training Center history files of the first database schema (".hst"): the
// history folders with their runs and multisport sessions, under the root
// "TrainingCenterDatabase" of the version 1 namespace. Read-only; the workout
// and course branches are not bound because nothing reads them.

#include "DeviceNamespaces.h"
#include "XmlBinding.h"

namespace GarminTCv313 {

class TXML_TCPosition_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCPosition_t)
    double Get_LatitudeDegrees() const { return doubleOf("LatitudeDegrees"); }
    double Get_LongitudeDegrees() const { return doubleOf("LongitudeDegrees"); }
};

class TXML_TCTrackpoint_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCTrackpoint_t)
    QString Get_Time() const { return textOf("Time"); }
    TXML_TCPosition_t Get_Position() const { return elementOf<TXML_TCPosition_t>("Position"); }
    double Get_AltitudeMeters() const { return doubleOf("AltitudeMeters"); }
    double Get_DistanceMeters() const { return doubleOf("DistanceMeters"); }
    std::int32_t Get_HeartRateBpm() const { return intOf("HeartRateBpm"); }
    std::int32_t Get_Cadence() const { return intOf("Cadence"); }
    QString Get_SensorState() const { return textOf("SensorState"); }
};

class TXML_TCTrack_t : public TXmlCollection<TXML_TCTrackpoint_t> {
public:
    HALVORA_XML_COLLECTION(TXML_TCTrack_t, TXML_TCTrackpoint_t, "Trackpoint")
};
using TXML_TCTrack_tList_TC = TXmlList<TXML_TCTrack_t>;

class TXML_TCActivityLap_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCActivityLap_t)
    QString Get_StartTime() const { return attributeText("StartTime"); }
    double Get_TotalTimeSeconds() const { return doubleOf("TotalTimeSeconds"); }
    double Get_DistanceMeters() const { return doubleOf("DistanceMeters"); }
    double Get_MaximumSpeed() const { return doubleOf("MaximumSpeed"); }
    std::int32_t Get_Calories() const { return intOf("Calories"); }
    std::int32_t Get_AverageHeartRateBpm() const { return intOf("AverageHeartRateBpm"); }
    std::int32_t Get_MaximumHeartRateBpm() const { return intOf("MaximumHeartRateBpm"); }
    QString Get_Intensity() const { return textOf("Intensity"); }
    std::int32_t Get_Cadence() const { return intOf("Cadence"); }
    QString Get_TriggerMethod() const { return textOf("TriggerMethod"); }
    TXML_TCTrack_tList_TC Get_Track() const { return listOf<TXML_TCTrack_t>("Track"); }
    QString Get_Notes() const { return textOf("Notes"); }
};
using TXML_TCActivityLap_tList_TC = TXmlList<TXML_TCActivityLap_t>;

class TXML_TCRun_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCRun_t)
    TXML_TCActivityLap_tList_TC Get_Lap() const { return listOf<TXML_TCActivityLap_t>("Lap"); }
    QString Get_Notes() const { return textOf("Notes"); }
};
using TXML_TCRun_tList_TC = TXmlList<TXML_TCRun_t>;

class TXML_TCHistoryFolder_t;
using TXML_TCHistoryFolder_tList_TC = TXmlList<TXML_TCHistoryFolder_t>;
class TXML_TCHistoryFolder_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCHistoryFolder_t)
    QString Get_Name() const { return attributeText("Name"); }
    TXML_TCHistoryFolder_tList_TC Get_Folder() const { return listOf<TXML_TCHistoryFolder_t>("Folder"); }
    TXML_TCRun_tList_TC Get_Run() const { return listOf<TXML_TCRun_t>("Run"); }
    QString Get_Notes() const { return textOf("Notes"); }
};

class TXML_TCFirstSport_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCFirstSport_t)
    QString Get_Sport() const { return attributeText("Sport"); }
    TXML_TCRun_t Get_Run() const { return elementOf<TXML_TCRun_t>("Run"); }
};

class TXML_TCNextSport_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCNextSport_t)
    QString Get_Sport() const { return attributeText("Sport"); }
    TXML_TCActivityLap_t Get_Transition() const { return elementOf<TXML_TCActivityLap_t>("Transition"); }
    TXML_TCRun_t Get_Run() const { return elementOf<TXML_TCRun_t>("Run"); }
};
using TXML_TCNextSport_tList_TC = TXmlList<TXML_TCNextSport_t>;

class TXML_TCMultiSportSession_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCMultiSportSession_t)
    TXML_TCFirstSport_t Get_FirstSport() const { return elementOf<TXML_TCFirstSport_t>("FirstSport"); }
    TXML_TCNextSport_tList_TC Get_NextSport() const { return listOf<TXML_TCNextSport_t>("NextSport"); }
    QString Get_Notes() const { return textOf("Notes"); }
};
using TXML_TCMultiSportSession_tList_TC = TXmlList<TXML_TCMultiSportSession_t>;

class TXML_TCMultiSportFolder_t;
using TXML_TCMultiSportFolder_tList_TC = TXmlList<TXML_TCMultiSportFolder_t>;
class TXML_TCMultiSportFolder_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCMultiSportFolder_t)
    QString Get_Name() const { return attributeText("Name"); }
    TXML_TCMultiSportFolder_tList_TC Get_Folder() const { return listOf<TXML_TCMultiSportFolder_t>("Folder"); }
    TXML_TCMultiSportSession_tList_TC Get_MultiSportSession() const
    {
        return listOf<TXML_TCMultiSportSession_t>("MultiSportSession");
    }
    QString Get_Notes() const { return textOf("Notes"); }
};

class TXML_TCHistory_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCHistory_t)
    TXML_TCHistoryFolder_t Get_Running() const { return elementOf<TXML_TCHistoryFolder_t>("Running"); }
    TXML_TCHistoryFolder_t Get_Biking() const { return elementOf<TXML_TCHistoryFolder_t>("Biking"); }
    TXML_TCHistoryFolder_t Get_Other() const { return elementOf<TXML_TCHistoryFolder_t>("Other"); }
    TXML_TCMultiSportFolder_t Get_MultiSport() const { return elementOf<TXML_TCMultiSportFolder_t>("MultiSport"); }
};

class TXML_TCTrainingCenterDatabase_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCTrainingCenterDatabase_t)
    TXML_TCHistory_t Get_History() const { return elementOf<TXML_TCHistory_t>("History"); }
};

// The root of a version 1 history; EXmlBindingError (WrongRoot) for any other
// document, a version 2 file included.
inline TXML_TCTrainingCenterDatabase_t GetTrainingCenterDatabase(const TXmlDocument &doc)
{
    return TXML_TCTrainingCenterDatabase_t(doc.bindRoot("TrainingCenterDatabase", kTrainingCenterV1Namespace));
}

} // namespace GarminTCv313
