/*
 * Names the wrapper classes for files written by Training Center 3.2.2. Each alias instantiates a
 * TrainingCenterV2 template with GarminTCv322::Generation, which is only declared here and serves
 * as the template argument. The resulting types are therefore distinct from the newer
 * generation's, while sharing every tag, getter and setter. Element aliases carry the TXML_TC
 * prefix, and the list aliases add a _TC suffix; these wrap repeated children in TXmlList, or hold
 * dates in the generation's DateList. Reading starts at GetTrainingCenterDatabase, which binds the
 * root; all other wrappers come from getters on it and on what those return.
 */
#pragma once
// Training Center database files of the second schema (".tcx"), older
// generation: the files written by Training Center 3.2.2.
// Root "TrainingCenterDatabase" of the version 2 namespace; the element tree
// is TrainingCenterV2Tree.h, named here. Extension elements of other
// namespaces are passed over.

#include "DeviceNamespaces.h"
#include "TrainingCenterV2Tree.h"

namespace GarminTCv322 {

// Makes this generation's classes its own.
struct Generation;

using TXML_TCTrainingCenterDatabase_t = TrainingCenterV2::TrainingCenterDatabase_t<Generation>;
using TXML_TCFolders_t = TrainingCenterV2::Folders_t<Generation>;
using TXML_TCHistory_t = TrainingCenterV2::History_t<Generation>;
using TXML_TCHistoryFolder_t = TrainingCenterV2::HistoryFolder_t<Generation>;
using TXML_TCActivityReference_t = TrainingCenterV2::ActivityReference_t<Generation>;
using TXML_TCWeek_t = TrainingCenterV2::Week_t<Generation>;
using TXML_TCExtensions_t = TrainingCenterV2::Extensions_t<Generation>;
using TXML_TCMultiSportFolder_t = TrainingCenterV2::MultiSportFolder_t<Generation>;
using TXML_TCWorkouts_t = TrainingCenterV2::Workouts_t<Generation>;
using TXML_TCWorkoutFolder_t = TrainingCenterV2::WorkoutFolder_t<Generation>;
using TXML_TCNameKeyReference_t = TrainingCenterV2::NameKeyReference_t<Generation>;
using TXML_TCCourses_t = TrainingCenterV2::Courses_t<Generation>;
using TXML_TCCourseFolder_t = TrainingCenterV2::CourseFolder_t<Generation>;
using TXML_TCActivityList_t = TrainingCenterV2::ActivityList_t<Generation>;
using TXML_TCActivity_t = TrainingCenterV2::Activity_t<Generation>;
using TXML_TCActivityLap_t = TrainingCenterV2::ActivityLap_t<Generation>;
using TXML_TCHeartRateValue_t = TrainingCenterV2::HeartRateValue_t<Generation>;
using TXML_TCHeartRateInBeatsPerMinute_t = TrainingCenterV2::HeartRateInBeatsPerMinute_t<Generation>;
using TXML_TCTrack_t = TrainingCenterV2::Track_t<Generation>;
using TXML_TCTrackpoint_t = TrainingCenterV2::Trackpoint_t<Generation>;
using TXML_TCPosition_t = TrainingCenterV2::Position_t<Generation>;
using TXML_TCTraining_t = TrainingCenterV2::Training_t<Generation>;
using TXML_TCQuickWorkout_t = TrainingCenterV2::QuickWorkout_t<Generation>;
using TXML_TCPlan_t = TrainingCenterV2::Plan_t<Generation>;
using TXML_TCAbstractSource_t = TrainingCenterV2::AbstractSource_t<Generation>;
using TXML_TCMultiSportSession_t = TrainingCenterV2::MultiSportSession_t<Generation>;
using TXML_TCFirstSport_t = TrainingCenterV2::FirstSport_t<Generation>;
using TXML_TCNextSport_t = TrainingCenterV2::NextSport_t<Generation>;
using TXML_TCWorkoutList_t = TrainingCenterV2::WorkoutList_t<Generation>;
using TXML_TCWorkout_t = TrainingCenterV2::Workout_t<Generation>;
using TXML_TCAbstractStep_t = TrainingCenterV2::AbstractStep_t<Generation>;
using TXML_TCCourseList_t = TrainingCenterV2::CourseList_t<Generation>;
using TXML_TCCourse_t = TrainingCenterV2::Course_t<Generation>;
using TXML_TCCourseLap_t = TrainingCenterV2::CourseLap_t<Generation>;
using TXML_TCCoursePoint_t = TrainingCenterV2::CoursePoint_t<Generation>;
using TXML_TCBuild_t = TrainingCenterV2::Build_t<Generation>;
using TXML_TCVersion_t = TrainingCenterV2::Version_t<Generation>;

using TXML_TCHistoryFolder_tList_TC = TXmlList<TXML_TCHistoryFolder_t>;
using TXML_TCActivityReference_tList_TC = TXmlList<TXML_TCActivityReference_t>;
using TXML_TCWeek_tList_TC = TXmlList<TXML_TCWeek_t>;
using TXML_TCMultiSportFolder_tList_TC = TXmlList<TXML_TCMultiSportFolder_t>;
using TXML_TCWorkoutFolder_tList_TC = TXmlList<TXML_TCWorkoutFolder_t>;
using TXML_TCNameKeyReference_tList_TC = TXmlList<TXML_TCNameKeyReference_t>;
using TXML_TCCourseFolder_tList_TC = TXmlList<TXML_TCCourseFolder_t>;
using TXML_TCActivity_tList_TC = TXmlList<TXML_TCActivity_t>;
using TXML_TCActivityLap_tList_TC = TXmlList<TXML_TCActivityLap_t>;
using TXML_TCTrack_tList_TC = TXmlList<TXML_TCTrack_t>;
using TXML_TCMultiSportSession_tList_TC = TXmlList<TXML_TCMultiSportSession_t>;
using TXML_TCNextSport_tList_TC = TXmlList<TXML_TCNextSport_t>;
using TXML_TCAbstractStep_tList_TC = TXmlList<TXML_TCAbstractStep_t>;
using TXML_TCCourseLap_tList_TC = TXmlList<TXML_TCCourseLap_t>;
using TXML_TCCoursePoint_tList_TC = TXmlList<TXML_TCCoursePoint_t>;
using TXML_TCDateList_TC = TrainingCenterV2::DateList<Generation>;

// The root of a version 2 file; EXmlBindingError (WrongRoot) for any other
// document, a version 1 history included.
inline TXML_TCTrainingCenterDatabase_t GetTrainingCenterDatabase(const TXmlDocument &doc)
{
    // bindRoot is given both the local name and the version 2 namespace constant, so a root called
    // TrainingCenterDatabase in another namespace is refused as well. The newer generation's
    // function binds the same name and namespace, so this call does not tell a 3.2.2 file from a
    // newer one; which generation's function to call has to be chosen before it. The result is
    // returned by value as this generation's root wrapper, and the rest of the tree is read
    // through its getters, e.g. GetTrainingCenterDatabase(doc).Get_Activities().Get_Activity() for
    // the activity list.
    return TXML_TCTrainingCenterDatabase_t(doc.bindRoot("TrainingCenterDatabase", kTrainingCenterV2Namespace));
}

} // namespace GarminTCv322
