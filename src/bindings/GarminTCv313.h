/*
 * Typed views over a version 1 history document: each class wraps one element and reads its
 * children and attributes through the helpers it inherits from TXmlElement. A reader starts at
 * GetTrainingCenterDatabase and walks down by getters: Get_History, a sport folder such as
 * Get_Running, its runs, each run's laps, each lap's tracks and their trackpoints. Element getters
 * return a view of one child, list getters a TXmlList of views, and value getters a number, a flag
 * or the text as written. Setters can be const because they write to the document, not to the
 * view's own members.
 */
#pragma once
// Training Center history files of the first database schema (".hst"), under
// the root "TrainingCenterDatabase" of the version 1 namespace: the history
// folders with their runs, weeks and multisport sessions, the workout folders
// and the course folders. The importer reads only the history branch.
//
// Heart rates, cadences and calories are the schema's unsigned 8- and 16-bit
// values and read as signed 32-bit numbers, so a value the type cannot hold
// reaches the importer as written (see XmlBinding.h).
//
// "Folder" is a history, multisport, workout or course folder according to its
// parent, and "Lap" an activity lap under a run and a course lap under a
// course: each parent's getter gives its own class.
//
// Setters, Add and Insert change only the document in memory (XmlBinding.h);
// the importer never calls them.

#include "DeviceNamespaces.h"
#include "XmlBinding.h"

namespace GarminTCv313 {

// An extension point: its tag has a class, the class has nothing of its own.
class TXML_TCExtensions_t : public TXmlElement {
public:
    // Every Get_Extensions below returns this class. Because it has no getters, nothing inside an
    // extension is read through a getter of this file.
    HALVORA_XML_ELEMENT(TXML_TCExtensions_t)
};

// A point on the map: trackpoints and course points each hold one as Position, and a course lap
// holds two, its begin and its end.
class TXML_TCPosition_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCPosition_t)
    double Get_LatitudeDegrees() const { return doubleOf("LatitudeDegrees"); }
    double Get_LongitudeDegrees() const { return doubleOf("LongitudeDegrees"); }
    void Set_LatitudeDegrees(double value) const { setDoubleOf("LatitudeDegrees", value); }
    void Set_LongitudeDegrees(double value) const { setDoubleOf("LongitudeDegrees", value); }
};

// One sample of a track. Every value is a child element of the Trackpoint, and none is an
// attribute.
class TXML_TCTrackpoint_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCTrackpoint_t)
    QString Get_Time() const { return textOf("Time"); }
    TXML_TCPosition_t Get_Position() const { return elementOf<TXML_TCPosition_t>("Position"); }
    double Get_AltitudeMeters() const { return doubleOf("AltitudeMeters"); }
    double Get_DistanceMeters() const { return doubleOf("DistanceMeters"); }
    // Heart rate here is a single child read as a number, while the lap classes below hold an
    // average and a maximum instead.
    std::int32_t Get_HeartRateBpm() const { return intOf("HeartRateBpm"); }
    std::int32_t Get_Cadence() const { return intOf("Cadence"); }
    QString Get_SensorState() const { return textOf("SensorState"); }
    TXML_TCExtensions_t Get_Extensions() const { return elementOf<TXML_TCExtensions_t>("Extensions"); }
    void Set_Time(const QString &value) const { setTextOf("Time", value); }
    void Set_AltitudeMeters(double value) const { setDoubleOf("AltitudeMeters", value); }
    void Set_DistanceMeters(double value) const { setDoubleOf("DistanceMeters", value); }
    // The setters take the schema's unsigned widths, so an int passed in is first converted modulo
    // 256: 300 is written as 44, and -1 as 255.
    void Set_HeartRateBpm(std::uint8_t value) const { setIntOf("HeartRateBpm", value); }
    void Set_Cadence(std::uint8_t value) const { setIntOf("Cadence", value); }
    void Set_SensorState(const QString &value) const { setTextOf("SensorState", value); }
};

// A track holds its trackpoints as a collection of Trackpoint children. Laps and courses hold a
// list of tracks, so each trackpoint sits two list levels below its lap.
class TXML_TCTrack_t : public TXmlCollection<TXML_TCTrackpoint_t> {
public:
    HALVORA_XML_COLLECTION(TXML_TCTrack_t, TXML_TCTrackpoint_t, "Trackpoint")
};
using TXML_TCTrack_tList_TC = TXmlList<TXML_TCTrack_t>;

// A lap of a run, also used for a multisport transition: its start is an attribute, while its
// totals, heart rates and tracks are child elements.
class TXML_TCActivityLap_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCActivityLap_t)
    QString Get_StartTime() const { return attributeText("StartTime"); }
    double Get_TotalTimeSeconds() const { return doubleOf("TotalTimeSeconds"); }
    double Get_DistanceMeters() const { return doubleOf("DistanceMeters"); }
    double Get_MaximumSpeed() const { return doubleOf("MaximumSpeed"); }
    // Calories is unsigned 16-bit in the schema and heart rates unsigned 8-bit. Both come back as
    // int32, which holds every such value, 65535 included.
    std::int32_t Get_Calories() const { return intOf("Calories"); }
    std::int32_t Get_AverageHeartRateBpm() const { return intOf("AverageHeartRateBpm"); }
    std::int32_t Get_MaximumHeartRateBpm() const { return intOf("MaximumHeartRateBpm"); }
    QString Get_Intensity() const { return textOf("Intensity"); }
    std::int32_t Get_Cadence() const { return intOf("Cadence"); }
    QString Get_TriggerMethod() const { return textOf("TriggerMethod"); }
    // A lap may carry several Track elements; the list gives each one as a track, which is itself
    // a collection of trackpoints.
    TXML_TCTrack_tList_TC Get_Track() const { return listOf<TXML_TCTrack_t>("Track"); }
    QString Get_Notes() const { return textOf("Notes"); }
    TXML_TCExtensions_t Get_Extensions() const { return elementOf<TXML_TCExtensions_t>("Extensions"); }
    void Set_StartTime(const QString &value) const { setAttributeText("StartTime", value); }
    void Set_TotalTimeSeconds(double value) const { setDoubleOf("TotalTimeSeconds", value); }
    void Set_DistanceMeters(double value) const { setDoubleOf("DistanceMeters", value); }
    void Set_MaximumSpeed(double value) const { setDoubleOf("MaximumSpeed", value); }
    // Calories takes uint16_t, so a value above 65535 is reduced modulo 65536 before it is
    // written: 70000 becomes 4464.
    void Set_Calories(std::uint16_t value) const { setIntOf("Calories", value); }
    void Set_AverageHeartRateBpm(std::uint8_t value) const { setIntOf("AverageHeartRateBpm", value); }
    void Set_MaximumHeartRateBpm(std::uint8_t value) const { setIntOf("MaximumHeartRateBpm", value); }
    void Set_Intensity(const QString &value) const { setTextOf("Intensity", value); }
    void Set_Cadence(std::uint8_t value) const { setIntOf("Cadence", value); }
    void Set_TriggerMethod(const QString &value) const { setTextOf("TriggerMethod", value); }
    void Set_Notes(const QString &value) const { setTextOf("Notes", value); }
};
using TXML_TCActivityLap_tList_TC = TXmlList<TXML_TCActivityLap_t>;

// The totals of a quick workout: its time in seconds and its distance in meters, both child
// elements read as doubles.
class TXML_TCQuickWorkout_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCQuickWorkout_t)
    double Get_TotalTimeSeconds() const { return doubleOf("TotalTimeSeconds"); }
    double Get_DistanceMeters() const { return doubleOf("DistanceMeters"); }
    void Set_TotalTimeSeconds(double value) const { setDoubleOf("TotalTimeSeconds", value); }
    void Set_DistanceMeters(double value) const { setDoubleOf("DistanceMeters", value); }
};

// Type and IntervalWorkout are attributes of the Plan element, read with attributeText and
// attributeBool; only Name is a child element.
class TXML_TCPlan_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCPlan_t)
    QString Get_Type() const { return attributeText("Type"); }
    bool Get_IntervalWorkout() const { return attributeBool("IntervalWorkout"); }
    QString Get_Name() const { return textOf("Name"); }
    TXML_TCExtensions_t Get_Extensions() const { return elementOf<TXML_TCExtensions_t>("Extensions"); }
    void Set_Type(const QString &value) const { setAttributeText("Type", value); }
    void Set_IntervalWorkout(bool value) const { setAttributeBool("IntervalWorkout", value); }
    void Set_Name(const QString &value) const { setTextOf("Name", value); }
};

// VirtualPartner is an attribute and has a setter here. The quick workout results and the plan are
// child elements, changed through the setters of their own views.
class TXML_TCTraining_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCTraining_t)
    bool Get_VirtualPartner() const { return attributeBool("VirtualPartner"); }
    TXML_TCQuickWorkout_t Get_QuickWorkoutResults() const
    {
        return elementOf<TXML_TCQuickWorkout_t>("QuickWorkoutResults");
    }
    TXML_TCPlan_t Get_Plan() const { return elementOf<TXML_TCPlan_t>("Plan"); }
    void Set_VirtualPartner(bool value) const { setAttributeBool("VirtualPartner", value); }
};

// A run holds no start time of its own; times are on its laps, reached through Get_Lap and each
// lap's Get_StartTime.
class TXML_TCRun_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCRun_t)
    TXML_TCActivityLap_tList_TC Get_Lap() const { return listOf<TXML_TCActivityLap_t>("Lap"); }
    QString Get_Notes() const { return textOf("Notes"); }
    TXML_TCTraining_t Get_Training() const { return elementOf<TXML_TCTraining_t>("Training"); }
    TXML_TCExtensions_t Get_Extensions() const { return elementOf<TXML_TCExtensions_t>("Extensions"); }
    void Set_Notes(const QString &value) const { setTextOf("Notes", value); }
};
using TXML_TCRun_tList_TC = TXmlList<TXML_TCRun_t>;

// StartDay is an attribute kept as text, and Notes is a child element.
class TXML_TCWeek_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCWeek_t)
    QString Get_StartDay() const { return attributeText("StartDay"); }
    QString Get_Notes() const { return textOf("Notes"); }
    void Set_StartDay(const QString &value) const { setAttributeText("StartDay", value); }
    void Set_Notes(const QString &value) const { setTextOf("Notes", value); }
};
using TXML_TCWeek_tList_TC = TXmlList<TXML_TCWeek_t>;

// The forward declaration lets the list type below name the folder class before its definition,
// which needs that list for Get_Folder. The multisport, workout and course folders follow the same
// pattern.
class TXML_TCHistoryFolder_t;
using TXML_TCHistoryFolder_tList_TC = TXmlList<TXML_TCHistoryFolder_t>;
class TXML_TCHistoryFolder_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCHistoryFolder_t)
    QString Get_Name() const { return attributeText("Name"); }
    // Folders nest, so a reader that wants every run of a history folder has to descend through
    // Get_Folder as well as read Get_Run at each level.
    TXML_TCHistoryFolder_tList_TC Get_Folder() const { return listOf<TXML_TCHistoryFolder_t>("Folder"); }
    TXML_TCRun_tList_TC Get_Run() const { return listOf<TXML_TCRun_t>("Run"); }
    TXML_TCWeek_tList_TC Get_Week() const { return listOf<TXML_TCWeek_t>("Week"); }
    QString Get_Notes() const { return textOf("Notes"); }
    TXML_TCExtensions_t Get_Extensions() const { return elementOf<TXML_TCExtensions_t>("Extensions"); }
    void Set_Name(const QString &value) const { setAttributeText("Name", value); }
    void Set_Notes(const QString &value) const { setTextOf("Notes", value); }
};

// The first leg of a multisport session: the sport is an attribute, and the leg is one Run read
// with the same classes as a single run.
class TXML_TCFirstSport_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCFirstSport_t)
    QString Get_Sport() const { return attributeText("Sport"); }
    TXML_TCRun_t Get_Run() const { return elementOf<TXML_TCRun_t>("Run"); }
    void Set_Sport(const QString &value) const { setAttributeText("Sport", value); }
};

class TXML_TCNextSport_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCNextSport_t)
    QString Get_Sport() const { return attributeText("Sport"); }
    // A transition is read as an activity lap, so its time, distance and heart rates come through
    // the same getters as a run's laps.
    TXML_TCActivityLap_t Get_Transition() const { return elementOf<TXML_TCActivityLap_t>("Transition"); }
    TXML_TCRun_t Get_Run() const { return elementOf<TXML_TCRun_t>("Run"); }
    void Set_Sport(const QString &value) const { setAttributeText("Sport", value); }
};
using TXML_TCNextSport_tList_TC = TXmlList<TXML_TCNextSport_t>;

// A session is its first sport followed by the list of next sports, each next sport carrying its
// own transition and run.
class TXML_TCMultiSportSession_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCMultiSportSession_t)
    TXML_TCFirstSport_t Get_FirstSport() const { return elementOf<TXML_TCFirstSport_t>("FirstSport"); }
    TXML_TCNextSport_tList_TC Get_NextSport() const { return listOf<TXML_TCNextSport_t>("NextSport"); }
    QString Get_Notes() const { return textOf("Notes"); }
    void Set_Notes(const QString &value) const { setTextOf("Notes", value); }
};
using TXML_TCMultiSportSession_tList_TC = TXmlList<TXML_TCMultiSportSession_t>;

class TXML_TCMultiSportFolder_t;
using TXML_TCMultiSportFolder_tList_TC = TXmlList<TXML_TCMultiSportFolder_t>;
class TXML_TCMultiSportFolder_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCMultiSportFolder_t)
    QString Get_Name() const { return attributeText("Name"); }
    // Nested multisport folders, like history folders, are reached only through Get_Folder, with
    // sessions and weeks at each level.
    TXML_TCMultiSportFolder_tList_TC Get_Folder() const { return listOf<TXML_TCMultiSportFolder_t>("Folder"); }
    TXML_TCMultiSportSession_tList_TC Get_MultiSportSession() const
    {
        return listOf<TXML_TCMultiSportSession_t>("MultiSportSession");
    }
    TXML_TCWeek_tList_TC Get_Week() const { return listOf<TXML_TCWeek_t>("Week"); }
    QString Get_Notes() const { return textOf("Notes"); }
    TXML_TCExtensions_t Get_Extensions() const { return elementOf<TXML_TCExtensions_t>("Extensions"); }
    void Set_Name(const QString &value) const { setAttributeText("Name", value); }
    void Set_Notes(const QString &value) const { setTextOf("Notes", value); }
};

// Running, Biking and Other share the history folder class, while MultiSport has its own folder
// class; each getter returns a view of the child its tag names.
class TXML_TCHistory_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCHistory_t)
    TXML_TCHistoryFolder_t Get_Running() const { return elementOf<TXML_TCHistoryFolder_t>("Running"); }
    TXML_TCHistoryFolder_t Get_Biking() const { return elementOf<TXML_TCHistoryFolder_t>("Biking"); }
    TXML_TCHistoryFolder_t Get_Other() const { return elementOf<TXML_TCHistoryFolder_t>("Other"); }
    TXML_TCMultiSportFolder_t Get_MultiSport() const { return elementOf<TXML_TCMultiSportFolder_t>("MultiSport"); }
    TXML_TCExtensions_t Get_Extensions() const { return elementOf<TXML_TCExtensions_t>("Extensions"); }
};

// Workouts.

class TXML_TCAbstractStep_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCAbstractStep_t)
    std::int64_t Get_StepId() const { return int64Of("StepId"); }
    void Set_StepId(std::uint32_t value) const { setIntOf("StepId", value); }
};
using TXML_TCAbstractStep_tList_TC = TXmlList<TXML_TCAbstractStep_t>;
// The dates a workout is scheduled on: each item is its text.
using TXML_TCDateList_TC = TXmlTextList;

class TXML_TCWorkout_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCWorkout_t)
    QString Get_Name() const { return textOf("Name"); }
    // Steps are read as the abstract step class, which gives only the step id.
    TXML_TCAbstractStep_tList_TC Get_Step() const { return listOf<TXML_TCAbstractStep_t>("Step"); }
    // A workout scheduled on three days has three ScheduledOn elements, and so three items in this
    // list.
    TXML_TCDateList_TC Get_ScheduledOn() const { return textListOf<TXML_TCDateList_TC>("ScheduledOn"); }
    QString Get_Notes() const { return textOf("Notes"); }
    TXML_TCExtensions_t Get_Extensions() const { return elementOf<TXML_TCExtensions_t>("Extensions"); }
    void Set_Name(const QString &value) const { setTextOf("Name", value); }
    void Set_Notes(const QString &value) const { setTextOf("Notes", value); }
};
using TXML_TCWorkout_tList_TC = TXmlList<TXML_TCWorkout_t>;

class TXML_TCWorkoutFolder_t;
using TXML_TCWorkoutFolder_tList_TC = TXmlList<TXML_TCWorkoutFolder_t>;
class TXML_TCWorkoutFolder_t : public TXmlElement {
public:
    // Workout folders nest through Get_Folder like history folders and hold workouts at each
    // level; this folder has a Name but no Notes.
    HALVORA_XML_ELEMENT(TXML_TCWorkoutFolder_t)
    QString Get_Name() const { return attributeText("Name"); }
    TXML_TCWorkoutFolder_tList_TC Get_Folder() const { return listOf<TXML_TCWorkoutFolder_t>("Folder"); }
    TXML_TCWorkout_tList_TC Get_Workout() const { return listOf<TXML_TCWorkout_t>("Workout"); }
    TXML_TCExtensions_t Get_Extensions() const { return elementOf<TXML_TCExtensions_t>("Extensions"); }
    void Set_Name(const QString &value) const { setAttributeText("Name", value); }
};

// The workouts branch is split by sport like the history, but into workout folders.
class TXML_TCWorkouts_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCWorkouts_t)
    TXML_TCWorkoutFolder_t Get_Running() const { return elementOf<TXML_TCWorkoutFolder_t>("Running"); }
    TXML_TCWorkoutFolder_t Get_Biking() const { return elementOf<TXML_TCWorkoutFolder_t>("Biking"); }
    TXML_TCWorkoutFolder_t Get_Other() const { return elementOf<TXML_TCWorkoutFolder_t>("Other"); }
    TXML_TCExtensions_t Get_Extensions() const { return elementOf<TXML_TCExtensions_t>("Extensions"); }
};

// Courses.

class TXML_TCCourseLap_t : public TXmlElement {
public:
    // A course lap describes the planned lap by its ends, with begin and end positions and
    // altitudes, and has no start time, track or calories.
    HALVORA_XML_ELEMENT(TXML_TCCourseLap_t)
    double Get_TotalTimeSeconds() const { return doubleOf("TotalTimeSeconds"); }
    double Get_DistanceMeters() const { return doubleOf("DistanceMeters"); }
    // Both ends reuse the position class, so a lap's first latitude reads as
    // Get_BeginPosition().Get_LatitudeDegrees().
    TXML_TCPosition_t Get_BeginPosition() const { return elementOf<TXML_TCPosition_t>("BeginPosition"); }
    double Get_BeginAltitudeMeters() const { return doubleOf("BeginAltitudeMeters"); }
    TXML_TCPosition_t Get_EndPosition() const { return elementOf<TXML_TCPosition_t>("EndPosition"); }
    double Get_EndAltitudeMeters() const { return doubleOf("EndAltitudeMeters"); }
    std::int32_t Get_AverageHeartRateBpm() const { return intOf("AverageHeartRateBpm"); }
    std::int32_t Get_MaximumHeartRateBpm() const { return intOf("MaximumHeartRateBpm"); }
    QString Get_Intensity() const { return textOf("Intensity"); }
    std::int32_t Get_Cadence() const { return intOf("Cadence"); }
    TXML_TCExtensions_t Get_Extensions() const { return elementOf<TXML_TCExtensions_t>("Extensions"); }
    void Set_TotalTimeSeconds(double value) const { setDoubleOf("TotalTimeSeconds", value); }
    void Set_DistanceMeters(double value) const { setDoubleOf("DistanceMeters", value); }
    void Set_BeginAltitudeMeters(double value) const { setDoubleOf("BeginAltitudeMeters", value); }
    void Set_EndAltitudeMeters(double value) const { setDoubleOf("EndAltitudeMeters", value); }
    void Set_AverageHeartRateBpm(std::uint8_t value) const { setIntOf("AverageHeartRateBpm", value); }
    void Set_MaximumHeartRateBpm(std::uint8_t value) const { setIntOf("MaximumHeartRateBpm", value); }
    void Set_Intensity(const QString &value) const { setTextOf("Intensity", value); }
    void Set_Cadence(std::uint8_t value) const { setIntOf("Cadence", value); }
};
using TXML_TCCourseLap_tList_TC = TXmlList<TXML_TCCourseLap_t>;

// A named point along a course; its time and point type come back as their text, as written.
class TXML_TCCoursePoint_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCCoursePoint_t)
    QString Get_Name() const { return textOf("Name"); }
    QString Get_Time() const { return textOf("Time"); }
    TXML_TCPosition_t Get_Position() const { return elementOf<TXML_TCPosition_t>("Position"); }
    double Get_AltitudeMeters() const { return doubleOf("AltitudeMeters"); }
    QString Get_PointType() const { return textOf("PointType"); }
    QString Get_Notes() const { return textOf("Notes"); }
    TXML_TCExtensions_t Get_Extensions() const { return elementOf<TXML_TCExtensions_t>("Extensions"); }
    void Set_Name(const QString &value) const { setTextOf("Name", value); }
    void Set_Time(const QString &value) const { setTextOf("Time", value); }
    void Set_AltitudeMeters(double value) const { setDoubleOf("AltitudeMeters", value); }
    void Set_PointType(const QString &value) const { setTextOf("PointType", value); }
    void Set_Notes(const QString &value) const { setTextOf("Notes", value); }
};
using TXML_TCCoursePoint_tList_TC = TXmlList<TXML_TCCoursePoint_t>;

// A course combines its planned laps, the track to follow and its course points; the tracks use
// the same classes as a run lap's tracks.
class TXML_TCCourse_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCCourse_t)
    QString Get_Name() const { return textOf("Name"); }
    TXML_TCCourseLap_tList_TC Get_Lap() const { return listOf<TXML_TCCourseLap_t>("Lap"); }
    TXML_TCTrack_tList_TC Get_Track() const { return listOf<TXML_TCTrack_t>("Track"); }
    QString Get_Notes() const { return textOf("Notes"); }
    TXML_TCCoursePoint_tList_TC Get_CoursePoint() const { return listOf<TXML_TCCoursePoint_t>("CoursePoint"); }
    TXML_TCExtensions_t Get_Extensions() const { return elementOf<TXML_TCExtensions_t>("Extensions"); }
    void Set_Name(const QString &value) const { setTextOf("Name", value); }
    void Set_Notes(const QString &value) const { setTextOf("Notes", value); }
};
using TXML_TCCourse_tList_TC = TXmlList<TXML_TCCourse_t>;

class TXML_TCCourseFolder_t;
using TXML_TCCourseFolder_tList_TC = TXmlList<TXML_TCCourseFolder_t>;
class TXML_TCCourseFolder_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCCourseFolder_t)
    QString Get_Name() const { return attributeText("Name"); }
    // Course folders nest through Get_Folder and hold courses at each level.
    TXML_TCCourseFolder_tList_TC Get_Folder() const { return listOf<TXML_TCCourseFolder_t>("Folder"); }
    TXML_TCCourse_tList_TC Get_Course() const { return listOf<TXML_TCCourse_t>("Course"); }
    QString Get_Notes() const { return textOf("Notes"); }
    TXML_TCExtensions_t Get_Extensions() const { return elementOf<TXML_TCExtensions_t>("Extensions"); }
    void Set_Name(const QString &value) const { setAttributeText("Name", value); }
    void Set_Notes(const QString &value) const { setTextOf("Notes", value); }
};

// Unlike the history and the workouts, courses are not split by sport: there is one CourseFolder,
// and any nesting goes through its Get_Folder.
class TXML_TCCourses_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCCourses_t)
    TXML_TCCourseFolder_t Get_CourseFolder() const { return elementOf<TXML_TCCourseFolder_t>("CourseFolder"); }
    TXML_TCExtensions_t Get_Extensions() const { return elementOf<TXML_TCExtensions_t>("Extensions"); }
};

// The root's three branches; a reader of runs goes only through Get_History.
class TXML_TCTrainingCenterDatabase_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TXML_TCTrainingCenterDatabase_t)
    TXML_TCHistory_t Get_History() const { return elementOf<TXML_TCHistory_t>("History"); }
    TXML_TCWorkouts_t Get_Workouts() const { return elementOf<TXML_TCWorkouts_t>("Workouts"); }
    TXML_TCCourses_t Get_Courses() const { return elementOf<TXML_TCCourses_t>("Courses"); }
    TXML_TCExtensions_t Get_Extensions() const { return elementOf<TXML_TCExtensions_t>("Extensions"); }
};

// The root of a version 1 history; EXmlBindingError (WrongRoot) for any other
// document, a version 2 file included.
inline TXML_TCTrainingCenterDatabase_t GetTrainingCenterDatabase(const TXmlDocument &doc)
{
    // The root must match in both tag and namespace. The namespace joins the maker's address with
    // the version 1 path, so a root under the version 2 namespace, which differs only in that
    // path, does not match.
    return TXML_TCTrainingCenterDatabase_t(doc.bindRoot("TrainingCenterDatabase", kTrainingCenterV1Namespace));
}

} // namespace GarminTCv313
