#pragma once
// The older generation of the version 2 binding, for files written by Training
// Center 3.2.2. Its element tree, tags and value types are those of
// GarminTCv323; only the names differ, so the classes are shared.

#include "GarminTCv323.h"

namespace GarminTCv322 {

using TXML_TCHeartRateInBeatsPerMinute_t = GarminTCv323::TXMLHeartRateInBeatsPerMinute_t;
using TXML_TCPosition_t = GarminTCv323::TXMLPosition_t;
using TXML_TCTrackpoint_t = GarminTCv323::TXMLTrackpoint_t;
using TXML_TCTrack_t = GarminTCv323::TXMLTrack_t;
using TXML_TCTrack_tList_TC = GarminTCv323::TXMLTrack_tList;
using TXML_TCActivityLap_t = GarminTCv323::TXMLActivityLap_t;
using TXML_TCActivityLap_tList_TC = GarminTCv323::TXMLActivityLap_tList;
using TXML_TCAbstractSource_t = GarminTCv323::TXMLAbstractSource_t;
using TXML_TCActivity_t = GarminTCv323::TXMLActivity_t;
using TXML_TCActivity_tList_TC = GarminTCv323::TXMLActivity_tList;
using TXML_TCFirstSport_t = GarminTCv323::TXMLFirstSport_t;
using TXML_TCNextSport_t = GarminTCv323::TXMLNextSport_t;
using TXML_TCNextSport_tList_TC = GarminTCv323::TXMLNextSport_tList;
using TXML_TCMultiSportSession_t = GarminTCv323::TXMLMultiSportSession_t;
using TXML_TCMultiSportSession_tList_TC = GarminTCv323::TXMLMultiSportSession_tList;
using TXML_TCActivityList_t = GarminTCv323::TXMLActivityList_t;
using TXML_TCTrainingCenterDatabase_t = GarminTCv323::TXMLTrainingCenterDatabase_t;

inline TXML_TCTrainingCenterDatabase_t GetTrainingCenterDatabase(const TXmlDocument &doc)
{
    return GarminTCv323::GetTrainingCenterDatabase(doc);
}

} // namespace GarminTCv322
