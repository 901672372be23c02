/*
 * Binds each element of a version 2 Training Center file to a wrapper class whose members name one
 * child tag or attribute and pass it to a TXmlElement helper. textOf and attributeText handle
 * text; intOf, int64Of, doubleOf and attributeBool handle numbers and flags; elementOf handles a
 * single child element; listOf and textListOf handle repeated children. Reading runs down from
 * TrainingCenterDatabase_t through folders and the activity, workout and course lists to laps,
 * tracks and points, each getter returning a new wrapper by value. Setters are const members;
 * element-valued children have no setters and are changed through the wrapper their getter
 * returns.
 */
#pragma once
// The element tree of Training Center database files of the second schema
// (".tcx"), written once for both generations of its binding. Each class is a
// template over the generation that names it (GarminTCv322, GarminTCv323), so
// the two generations are distinct classes over the same tags, value types
// and order of operations; each unit gives the classes their names.
//
// An element-typed getter's return type is the class that its tag has under
// that parent ("Lap" is an activity lap under an activity and a course lap
// under a course; a NextSport's Transition is an activity lap). Values that
// the schema declares as 8-, 16- or 32-bit unsigned are read wide (see
// XmlBinding.h), and their setters take the same type the getter gives.

#include "XmlBinding.h"

namespace TrainingCenterV2 {

// Extension points: no operations of their own, only a class for the tag.
template <class G> class Extensions_t : public TXmlElement {
public:
    // Every Get_Extensions in this tree returns this class; it binds no children, so anything
    // inside an extension has to be read with the base TXmlElement operations.
    HALVORA_XML_ELEMENT(Extensions_t)
};

// The base type of heart rates; no operations of its own.
template <class G> class HeartRateValue_t : public TXmlElement {
public:
    // No getter in this tree returns this base class; the heart-rate getters all return
    // HeartRateInBeatsPerMinute_t, which derives from it.
    HALVORA_XML_ELEMENT(HeartRateValue_t)
};

// A heart rate is an element with a Value child, so reading one takes two steps, e.g.
// trackpoint.Get_HeartRateBpm().Get_Value(); writing one goes through Set_Value on that same
// returned wrapper.
template <class G> class HeartRateInBeatsPerMinute_t : public HeartRateValue_t<G> {
public:
    HeartRateInBeatsPerMinute_t() = default;
    // The explicit constructor forwards the element to HeartRateValue_t<G>; being explicit, it
    // never turns a plain TXmlElement into a heart rate implicitly.
    explicit HeartRateInBeatsPerMinute_t(const TXmlElement &e) : HeartRateValue_t<G>(e) {}
    std::int32_t Get_Value() const { return this->intOf("Value"); }
    void Set_Value(std::int32_t v) const { this->setIntOf("Value", v); }
};

// Repeated dates as text.
template <class G> class DateList : public TXmlTextList {
public:
    using TXmlTextList::TXmlTextList;
};

// The class of the Creator children of activities, workouts and courses and of the root's Author;
// only the source's Name child text is bound here.
template <class G> class AbstractSource_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(AbstractSource_t)
    QString Get_Name() const { return textOf("Name"); }
    void Set_Name(const QString &v) const { setTextOf("Name", v); }
};

// Reached only through Build_t::Get_Version. The four numbers are separate integer children, each
// read and written on its own, so setting a whole version takes four setter calls.
template <class G> class Version_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(Version_t)
    std::int32_t Get_VersionMajor() const { return intOf("VersionMajor"); }
    std::int32_t Get_VersionMinor() const { return intOf("VersionMinor"); }
    std::int32_t Get_BuildMajor() const { return intOf("BuildMajor"); }
    std::int32_t Get_BuildMinor() const { return intOf("BuildMinor"); }
    void Set_VersionMajor(std::int32_t v) const { setIntOf("VersionMajor", v); }
    void Set_VersionMinor(std::int32_t v) const { setIntOf("VersionMinor", v); }
    void Set_BuildMajor(std::int32_t v) const { setIntOf("BuildMajor", v); }
    void Set_BuildMinor(std::int32_t v) const { setIntOf("BuildMinor", v); }
};

// The build record of the program that wrote a file.
template <class G> class Build_t : public TXmlElement {
public:
    // Type, Time and Builder stay as the file's text, with no date parsing of Time here. Version
    // has no setter, so its numbers change through the Version_t that Get_Version returns.
    HALVORA_XML_ELEMENT(Build_t)
    Version_t<G> Get_Version() const { return elementOf<Version_t<G>>("Version"); }
    QString Get_Type() const { return textOf("Type"); }
    QString Get_Time() const { return textOf("Time"); }
    QString Get_Builder() const { return textOf("Builder"); }
    void Set_Type(const QString &v) const { setTextOf("Type", v); }
    void Set_Time(const QString &v) const { setTextOf("Time", v); }
    void Set_Builder(const QString &v) const { setTextOf("Builder", v); }
};

// ---- folders

template <class G> class ActivityReference_t : public TXmlElement {
public:
    // Holds only an Id text. History and MultiSport folders both list this class, and nothing in
    // this tree looks up an Activity_t by that Id.
    HALVORA_XML_ELEMENT(ActivityReference_t)
    QString Get_Id() const { return textOf("Id"); }
    void Set_Id(const QString &v) const { setTextOf("Id", v); }
};

template <class G> class Week_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(Week_t)
    QString Get_StartDay() const { return attributeText("StartDay"); }
    QString Get_Notes() const { return textOf("Notes"); }
    void Set_StartDay(const QString &v) const { setAttributeText("StartDay", v); }
    void Set_Notes(const QString &v) const { setTextOf("Notes", v); }
};

// Same shape as ActivityReference_t but a separate class, used for WorkoutNameRef and
// CourseNameRef, so these references and activity references are distinct types.
template <class G> class NameKeyReference_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(NameKeyReference_t)
    QString Get_Id() const { return textOf("Id"); }
    void Set_Id(const QString &v) const { setTextOf("Id", v); }
};

template <class G> class HistoryFolder_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(HistoryFolder_t)
    QString Get_Name() const { return attributeText("Name"); }
    // Folder children come back as this same class (the injected name stands for
    // HistoryFolder_t<G>), so folders nest to any depth and a full walk must recurse through
    // Get_Folder.
    TXmlList<HistoryFolder_t> Get_Folder() const { return listOf<HistoryFolder_t>("Folder"); }
    TXmlList<ActivityReference_t<G>> Get_ActivityRef() const { return listOf<ActivityReference_t<G>>("ActivityRef"); }
    TXmlList<Week_t<G>> Get_Week() const { return listOf<Week_t<G>>("Week"); }
    QString Get_Notes() const { return textOf("Notes"); }
    Extensions_t<G> Get_Extensions() const { return elementOf<Extensions_t<G>>("Extensions"); }
    void Set_Name(const QString &v) const { setAttributeText("Name", v); }
    void Set_Notes(const QString &v) const { setTextOf("Notes", v); }
};

template <class G> class MultiSportFolder_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(MultiSportFolder_t)
    QString Get_Name() const { return attributeText("Name"); }
    TXmlList<MultiSportFolder_t> Get_Folder() const { return listOf<MultiSportFolder_t>("Folder"); }
    TXmlList<ActivityReference_t<G>> Get_MultisportActivityRef() const
    {
        // The tag is spelled MultisportActivityRef with a lowercase s, unlike the MultiSport
        // folder tag; XML names are case-sensitive, so the spelling must stay as it is.
        return listOf<ActivityReference_t<G>>("MultisportActivityRef");
    }
    TXmlList<Week_t<G>> Get_Week() const { return listOf<Week_t<G>>("Week"); }
    QString Get_Notes() const { return textOf("Notes"); }
    Extensions_t<G> Get_Extensions() const { return elementOf<Extensions_t<G>>("Extensions"); }
    void Set_Name(const QString &v) const { setAttributeText("Name", v); }
    void Set_Notes(const QString &v) const { setTextOf("Notes", v); }
};

// Running, Biking and Other all use HistoryFolder_t; only MultiSport uses MultiSportFolder_t,
// whose references are read through Get_MultisportActivityRef instead of Get_ActivityRef.
template <class G> class History_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(History_t)
    HistoryFolder_t<G> Get_Running() const { return elementOf<HistoryFolder_t<G>>("Running"); }
    HistoryFolder_t<G> Get_Biking() const { return elementOf<HistoryFolder_t<G>>("Biking"); }
    HistoryFolder_t<G> Get_Other() const { return elementOf<HistoryFolder_t<G>>("Other"); }
    MultiSportFolder_t<G> Get_MultiSport() const { return elementOf<MultiSportFolder_t<G>>("MultiSport"); }
    Extensions_t<G> Get_Extensions() const { return elementOf<Extensions_t<G>>("Extensions"); }
};

// Holds only nested folders and WorkoutNameRef references; unlike the history and course folders,
// it binds no Notes.
template <class G> class WorkoutFolder_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(WorkoutFolder_t)
    QString Get_Name() const { return attributeText("Name"); }
    TXmlList<WorkoutFolder_t> Get_Folder() const { return listOf<WorkoutFolder_t>("Folder"); }
    TXmlList<NameKeyReference_t<G>> Get_WorkoutNameRef() const { return listOf<NameKeyReference_t<G>>("WorkoutNameRef"); }
    Extensions_t<G> Get_Extensions() const { return elementOf<Extensions_t<G>>("Extensions"); }
    void Set_Name(const QString &v) const { setAttributeText("Name", v); }
};

// This is the Workouts child of Folders, a tree of name references grouped under Running, Biking
// and Other. The root's own Workouts child binds to WorkoutList_t, which holds the Workout
// elements.
template <class G> class Workouts_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(Workouts_t)
    WorkoutFolder_t<G> Get_Running() const { return elementOf<WorkoutFolder_t<G>>("Running"); }
    WorkoutFolder_t<G> Get_Biking() const { return elementOf<WorkoutFolder_t<G>>("Biking"); }
    WorkoutFolder_t<G> Get_Other() const { return elementOf<WorkoutFolder_t<G>>("Other"); }
    Extensions_t<G> Get_Extensions() const { return elementOf<Extensions_t<G>>("Extensions"); }
};

template <class G> class CourseFolder_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(CourseFolder_t)
    QString Get_Name() const { return attributeText("Name"); }
    TXmlList<CourseFolder_t> Get_Folder() const { return listOf<CourseFolder_t>("Folder"); }
    TXmlList<NameKeyReference_t<G>> Get_CourseNameRef() const { return listOf<NameKeyReference_t<G>>("CourseNameRef"); }
    QString Get_Notes() const { return textOf("Notes"); }
    Extensions_t<G> Get_Extensions() const { return elementOf<Extensions_t<G>>("Extensions"); }
    void Set_Name(const QString &v) const { setAttributeText("Name", v); }
    void Set_Notes(const QString &v) const { setTextOf("Notes", v); }
};

// Folders' Courses holds one CourseFolder rather than sport folders as History and Workouts do.
// The root's own Courses child binds to CourseList_t, which holds the Course elements.
template <class G> class Courses_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(Courses_t)
    CourseFolder_t<G> Get_CourseFolder() const { return elementOf<CourseFolder_t<G>>("CourseFolder"); }
    Extensions_t<G> Get_Extensions() const { return elementOf<Extensions_t<G>>("Extensions"); }
};

// Reached by TrainingCenterDatabase_t::Get_Folders; it binds no values of its own, only the three
// folder trees.
template <class G> class Folders_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(Folders_t)
    History_t<G> Get_History() const { return elementOf<History_t<G>>("History"); }
    Workouts_t<G> Get_Workouts() const { return elementOf<Workouts_t<G>>("Workouts"); }
    Courses_t<G> Get_Courses() const { return elementOf<Courses_t<G>>("Courses"); }
};

// ---- activities

template <class G> class Position_t : public TXmlElement {
public:
    // Both coordinates are doubles in degrees, and this class checks no range before writing. No
    // parent has a position setter, so a position is edited through the returned Position_t.
    HALVORA_XML_ELEMENT(Position_t)
    double Get_LatitudeDegrees() const { return doubleOf("LatitudeDegrees"); }
    double Get_LongitudeDegrees() const { return doubleOf("LongitudeDegrees"); }
    void Set_LatitudeDegrees(double v) const { setDoubleOf("LatitudeDegrees", v); }
    void Set_LongitudeDegrees(double v) const { setDoubleOf("LongitudeDegrees", v); }
};

template <class G> class Trackpoint_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(Trackpoint_t)
    QString Get_Time() const { return textOf("Time"); }
    Position_t<G> Get_Position() const { return elementOf<Position_t<G>>("Position"); }
    double Get_AltitudeMeters() const { return doubleOf("AltitudeMeters"); }
    double Get_DistanceMeters() const { return doubleOf("DistanceMeters"); }
    HeartRateInBeatsPerMinute_t<G> Get_HeartRateBpm() const
    {
        return elementOf<HeartRateInBeatsPerMinute_t<G>>("HeartRateBpm");
    }
    std::int32_t Get_Cadence() const { return intOf("Cadence"); }
    // SensorState is kept as plain text; no set of allowed values is checked here.
    QString Get_SensorState() const { return textOf("SensorState"); }
    Extensions_t<G> Get_Extensions() const { return elementOf<Extensions_t<G>>("Extensions"); }
    void Set_Time(const QString &v) const { setTextOf("Time", v); }
    void Set_AltitudeMeters(double v) const { setDoubleOf("AltitudeMeters", v); }
    void Set_DistanceMeters(double v) const { setDoubleOf("DistanceMeters", v); }
    void Set_Cadence(std::int32_t v) const { setIntOf("Cadence", v); }
    void Set_SensorState(const QString &v) const { setTextOf("SensorState", v); }
};

// A track: its items are its Trackpoint children.
template <class G> class Track_t : public TXmlCollection<Trackpoint_t<G>> {
public:
    // A lap's points are reached in two levels: ActivityLap_t::Get_Track lists the Track elements,
    // and each Track_t's items are its points.
    HALVORA_XML_COLLECTION(Track_t, Trackpoint_t<G>, "Trackpoint")
};

template <class G> class ActivityLap_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(ActivityLap_t)
    QString Get_StartTime() const { return attributeText("StartTime"); }
    double Get_TotalTimeSeconds() const { return doubleOf("TotalTimeSeconds"); }
    double Get_DistanceMeters() const { return doubleOf("DistanceMeters"); }
    double Get_MaximumSpeed() const { return doubleOf("MaximumSpeed"); }
    std::int32_t Get_Calories() const { return intOf("Calories"); }
    // Average and maximum heart rate are two separate HeartRateInBeatsPerMinute_t children; each
    // number is read through its Get_Value.
    HeartRateInBeatsPerMinute_t<G> Get_AverageHeartRateBpm() const
    {
        return elementOf<HeartRateInBeatsPerMinute_t<G>>("AverageHeartRateBpm");
    }
    HeartRateInBeatsPerMinute_t<G> Get_MaximumHeartRateBpm() const
    {
        return elementOf<HeartRateInBeatsPerMinute_t<G>>("MaximumHeartRateBpm");
    }
    QString Get_Intensity() const { return textOf("Intensity"); }
    std::int32_t Get_Cadence() const { return intOf("Cadence"); }
    QString Get_TriggerMethod() const { return textOf("TriggerMethod"); }
    // A lap may hold several Track children, so this returns a list of tracks, not of points.
    TXmlList<Track_t<G>> Get_Track() const { return listOf<Track_t<G>>("Track"); }
    QString Get_Notes() const { return textOf("Notes"); }
    Extensions_t<G> Get_Extensions() const { return elementOf<Extensions_t<G>>("Extensions"); }
    void Set_StartTime(const QString &v) const { setAttributeText("StartTime", v); }
    void Set_TotalTimeSeconds(double v) const { setDoubleOf("TotalTimeSeconds", v); }
    void Set_DistanceMeters(double v) const { setDoubleOf("DistanceMeters", v); }
    void Set_MaximumSpeed(double v) const { setDoubleOf("MaximumSpeed", v); }
    void Set_Calories(std::int32_t v) const { setIntOf("Calories", v); }
    void Set_Intensity(const QString &v) const { setTextOf("Intensity", v); }
    void Set_Cadence(std::int32_t v) const { setIntOf("Cadence", v); }
    void Set_TriggerMethod(const QString &v) const { setTextOf("TriggerMethod", v); }
    void Set_Notes(const QString &v) const { setTextOf("Notes", v); }
};

// Reached through Training_t::Get_QuickWorkoutResults; only its time and distance totals are
// bound.
template <class G> class QuickWorkout_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(QuickWorkout_t)
    double Get_TotalTimeSeconds() const { return doubleOf("TotalTimeSeconds"); }
    double Get_DistanceMeters() const { return doubleOf("DistanceMeters"); }
    void Set_TotalTimeSeconds(double v) const { setDoubleOf("TotalTimeSeconds", v); }
    void Set_DistanceMeters(double v) const { setDoubleOf("DistanceMeters", v); }
};

template <class G> class Plan_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(Plan_t)
    QString Get_Type() const { return attributeText("Type"); }
    bool Get_IntervalWorkout() const { return attributeBool("IntervalWorkout"); }
    QString Get_Name() const { return textOf("Name"); }
    Extensions_t<G> Get_Extensions() const { return elementOf<Extensions_t<G>>("Extensions"); }
    void Set_Type(const QString &v) const { setAttributeText("Type", v); }
    void Set_IntervalWorkout(bool v) const { setAttributeBool("IntervalWorkout", v); }
    void Set_Name(const QString &v) const { setTextOf("Name", v); }
};

template <class G> class Training_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(Training_t)
    bool Get_VirtualPartner() const { return attributeBool("VirtualPartner"); }
    QuickWorkout_t<G> Get_QuickWorkoutResults() const { return elementOf<QuickWorkout_t<G>>("QuickWorkoutResults"); }
    Plan_t<G> Get_Plan() const { return elementOf<Plan_t<G>>("Plan"); }
    void Set_VirtualPartner(bool v) const { setAttributeBool("VirtualPartner", v); }
};

template <class G> class Activity_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(Activity_t)
    QString Get_Sport() const { return attributeText("Sport"); }
    QString Get_Id() const { return textOf("Id"); }
    TXmlList<ActivityLap_t<G>> Get_Lap() const { return listOf<ActivityLap_t<G>>("Lap"); }
    QString Get_Notes() const { return textOf("Notes"); }
    Training_t<G> Get_Training() const { return elementOf<Training_t<G>>("Training"); }
    AbstractSource_t<G> Get_Creator() const { return elementOf<AbstractSource_t<G>>("Creator"); }
    Extensions_t<G> Get_Extensions() const { return elementOf<Extensions_t<G>>("Extensions"); }
    void Set_Sport(const QString &v) const { setAttributeText("Sport", v); }
    void Set_Id(const QString &v) const { setTextOf("Id", v); }
    void Set_Notes(const QString &v) const { setTextOf("Notes", v); }
};

// Only the first activity of a session is wrapped here; later ones come from NextSport, which
// pairs each with a Transition lap.
template <class G> class FirstSport_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(FirstSport_t)
    Activity_t<G> Get_Activity() const { return elementOf<Activity_t<G>>("Activity"); }
};

template <class G> class NextSport_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(NextSport_t)
    ActivityLap_t<G> Get_Transition() const { return elementOf<ActivityLap_t<G>>("Transition"); }
    Activity_t<G> Get_Activity() const { return elementOf<Activity_t<G>>("Activity"); }
};

// A session is read as Get_FirstSport().Get_Activity() plus, for each entry of Get_NextSport(),
// its Get_Transition() lap and Get_Activity(); the session itself binds only Id and Notes text.
template <class G> class MultiSportSession_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(MultiSportSession_t)
    QString Get_Id() const { return textOf("Id"); }
    FirstSport_t<G> Get_FirstSport() const { return elementOf<FirstSport_t<G>>("FirstSport"); }
    TXmlList<NextSport_t<G>> Get_NextSport() const { return listOf<NextSport_t<G>>("NextSport"); }
    QString Get_Notes() const { return textOf("Notes"); }
    void Set_Id(const QString &v) const { setTextOf("Id", v); }
    void Set_Notes(const QString &v) const { setTextOf("Notes", v); }
};

template <class G> class ActivityList_t : public TXmlElement {
public:
    // Single-sport activities and multisport sessions are bound as two separate lists, read with
    // Get_Activity and Get_MultiSportSession.
    HALVORA_XML_ELEMENT(ActivityList_t)
    TXmlList<Activity_t<G>> Get_Activity() const { return listOf<Activity_t<G>>("Activity"); }
    TXmlList<MultiSportSession_t<G>> Get_MultiSportSession() const
    {
        return listOf<MultiSportSession_t<G>>("MultiSportSession");
    }
};

// ---- workouts

template <class G> class AbstractStep_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(AbstractStep_t)
    std::int64_t Get_StepId() const { return int64Of("StepId"); }
    void Set_StepId(std::int64_t v) const { setIntOf("StepId", v); }
};

template <class G> class Workout_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(Workout_t)
    QString Get_Sport() const { return attributeText("Sport"); }
    QString Get_Name() const { return textOf("Name"); }
    // Steps are bound only as AbstractStep_t, which exposes just StepId.
    TXmlList<AbstractStep_t<G>> Get_Step() const { return listOf<AbstractStep_t<G>>("Step"); }
    // Repeated ScheduledOn children come back together as one DateList of texts; the dates are not
    // parsed, and this class has no setter for them.
    DateList<G> Get_ScheduledOn() const { return textListOf<DateList<G>>("ScheduledOn"); }
    QString Get_Notes() const { return textOf("Notes"); }
    AbstractSource_t<G> Get_Creator() const { return elementOf<AbstractSource_t<G>>("Creator"); }
    Extensions_t<G> Get_Extensions() const { return elementOf<Extensions_t<G>>("Extensions"); }
    void Set_Sport(const QString &v) const { setAttributeText("Sport", v); }
    void Set_Name(const QString &v) const { setTextOf("Name", v); }
    void Set_Notes(const QString &v) const { setTextOf("Notes", v); }
};

// The workouts of a file: its items are its Workout children.
template <class G> class WorkoutList_t : public TXmlCollection<Workout_t<G>> {
public:
    HALVORA_XML_COLLECTION(WorkoutList_t, Workout_t<G>, "Workout")
};

// ---- courses

template <class G> class CourseLap_t : public TXmlElement {
public:
    // Begin and end positions are Position_t children with no setters here and are edited through
    // the returned wrapper; the begin and end altitudes are plain double children with setters.
    HALVORA_XML_ELEMENT(CourseLap_t)
    double Get_TotalTimeSeconds() const { return doubleOf("TotalTimeSeconds"); }
    double Get_DistanceMeters() const { return doubleOf("DistanceMeters"); }
    Position_t<G> Get_BeginPosition() const { return elementOf<Position_t<G>>("BeginPosition"); }
    double Get_BeginAltitudeMeters() const { return doubleOf("BeginAltitudeMeters"); }
    Position_t<G> Get_EndPosition() const { return elementOf<Position_t<G>>("EndPosition"); }
    double Get_EndAltitudeMeters() const { return doubleOf("EndAltitudeMeters"); }
    HeartRateInBeatsPerMinute_t<G> Get_AverageHeartRateBpm() const
    {
        return elementOf<HeartRateInBeatsPerMinute_t<G>>("AverageHeartRateBpm");
    }
    HeartRateInBeatsPerMinute_t<G> Get_MaximumHeartRateBpm() const
    {
        return elementOf<HeartRateInBeatsPerMinute_t<G>>("MaximumHeartRateBpm");
    }
    // Intensity is kept as text and Cadence as std::int32_t, read the same way as on an activity
    // lap.
    QString Get_Intensity() const { return textOf("Intensity"); }
    std::int32_t Get_Cadence() const { return intOf("Cadence"); }
    Extensions_t<G> Get_Extensions() const { return elementOf<Extensions_t<G>>("Extensions"); }
    void Set_TotalTimeSeconds(double v) const { setDoubleOf("TotalTimeSeconds", v); }
    void Set_DistanceMeters(double v) const { setDoubleOf("DistanceMeters", v); }
    void Set_BeginAltitudeMeters(double v) const { setDoubleOf("BeginAltitudeMeters", v); }
    void Set_EndAltitudeMeters(double v) const { setDoubleOf("EndAltitudeMeters", v); }
    void Set_Intensity(const QString &v) const { setTextOf("Intensity", v); }
    void Set_Cadence(std::int32_t v) const { setIntOf("Cadence", v); }
};

template <class G> class CoursePoint_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(CoursePoint_t)
    QString Get_Name() const { return textOf("Name"); }
    // Name and Time are both child text and Time is not parsed; PointType is likewise plain text,
    // with no check of its value.
    QString Get_Time() const { return textOf("Time"); }
    Position_t<G> Get_Position() const { return elementOf<Position_t<G>>("Position"); }
    double Get_AltitudeMeters() const { return doubleOf("AltitudeMeters"); }
    QString Get_PointType() const { return textOf("PointType"); }
    QString Get_Notes() const { return textOf("Notes"); }
    Extensions_t<G> Get_Extensions() const { return elementOf<Extensions_t<G>>("Extensions"); }
    void Set_Name(const QString &v) const { setTextOf("Name", v); }
    void Set_Time(const QString &v) const { setTextOf("Time", v); }
    void Set_AltitudeMeters(double v) const { setDoubleOf("AltitudeMeters", v); }
    void Set_PointType(const QString &v) const { setTextOf("PointType", v); }
    void Set_Notes(const QString &v) const { setTextOf("Notes", v); }
};

template <class G> class Course_t : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(Course_t)
    QString Get_Name() const { return textOf("Name"); }
    // Laps, tracks and course points are three separate lists; nothing here relates a course point
    // to a track point or a lap.
    TXmlList<CourseLap_t<G>> Get_Lap() const { return listOf<CourseLap_t<G>>("Lap"); }
    TXmlList<Track_t<G>> Get_Track() const { return listOf<Track_t<G>>("Track"); }
    QString Get_Notes() const { return textOf("Notes"); }
    TXmlList<CoursePoint_t<G>> Get_CoursePoint() const { return listOf<CoursePoint_t<G>>("CoursePoint"); }
    AbstractSource_t<G> Get_Creator() const { return elementOf<AbstractSource_t<G>>("Creator"); }
    Extensions_t<G> Get_Extensions() const { return elementOf<Extensions_t<G>>("Extensions"); }
    void Set_Name(const QString &v) const { setTextOf("Name", v); }
    void Set_Notes(const QString &v) const { setTextOf("Notes", v); }
};

// The courses of a file: its items are its Course children.
template <class G> class CourseList_t : public TXmlCollection<Course_t<G>> {
public:
    HALVORA_XML_COLLECTION(CourseList_t, Course_t<G>, "Course")
};

// ---- the root

template <class G> class TrainingCenterDatabase_t : public TXmlElement {
public:
    // Built by each generation's GetTrainingCenterDatabase; every other wrapper in a file is
    // reached from here through these getters.
    HALVORA_XML_ELEMENT(TrainingCenterDatabase_t)
    // The class of the root's "BuildInfo" children, which no getter reads:
    // BuildInfo(root.child("BuildInfo")) is a build record.
    using BuildInfo = Build_t<G>;

    Folders_t<G> Get_Folders() const { return elementOf<Folders_t<G>>("Folders"); }
    ActivityList_t<G> Get_Activities() const { return elementOf<ActivityList_t<G>>("Activities"); }
    WorkoutList_t<G> Get_Workouts() const { return elementOf<WorkoutList_t<G>>("Workouts"); }
    CourseList_t<G> Get_Courses() const { return elementOf<CourseList_t<G>>("Courses"); }
    AbstractSource_t<G> Get_Author() const { return elementOf<AbstractSource_t<G>>("Author"); }
    Extensions_t<G> Get_Extensions() const { return elementOf<Extensions_t<G>>("Extensions"); }
};

} // namespace TrainingCenterV2
