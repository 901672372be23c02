/*
 * Gives the names used for every version 2 file not written by Training Center 3.2.2. Each alias
 * is a TrainingCenterV2 template taken with GarminTCv323::Generation, a type only declared here
 * and used just as the template argument. The resulting classes bind the same tags as
 * GarminTCv322's yet are separate types, so a wrapper from one namespace is not the same type as
 * its like-named counterpart in the other. Element aliases carry a TXML prefix without _TC. List
 * aliases end in List and are each a TXmlList over one element class, except TXMLDateList, which
 * holds dates as text.
 */
#pragma once
// Training Center database files of the second schema (".tcx"), newer
// generation: every file except those written by Training Center 3.2.2.
// Root "TrainingCenterDatabase" of the version 2 namespace; the element tree
// is TrainingCenterV2Tree.h, named here. Extension elements of other
// namespaces are passed over.

#include "DeviceNamespaces.h"
#include "TrainingCenterV2Tree.h"

namespace GarminTCv323 {

// Makes this generation's classes its own.
struct Generation;

using TXMLTrainingCenterDatabase_t = TrainingCenterV2::TrainingCenterDatabase_t<Generation>;
using TXMLFolders_t = TrainingCenterV2::Folders_t<Generation>;
using TXMLHistory_t = TrainingCenterV2::History_t<Generation>;
using TXMLHistoryFolder_t = TrainingCenterV2::HistoryFolder_t<Generation>;
using TXMLActivityReference_t = TrainingCenterV2::ActivityReference_t<Generation>;
using TXMLWeek_t = TrainingCenterV2::Week_t<Generation>;
using TXMLExtensions_t = TrainingCenterV2::Extensions_t<Generation>;
using TXMLMultiSportFolder_t = TrainingCenterV2::MultiSportFolder_t<Generation>;
using TXMLWorkouts_t = TrainingCenterV2::Workouts_t<Generation>;
using TXMLWorkoutFolder_t = TrainingCenterV2::WorkoutFolder_t<Generation>;
using TXMLNameKeyReference_t = TrainingCenterV2::NameKeyReference_t<Generation>;
using TXMLCourses_t = TrainingCenterV2::Courses_t<Generation>;
using TXMLCourseFolder_t = TrainingCenterV2::CourseFolder_t<Generation>;
using TXMLActivityList_t = TrainingCenterV2::ActivityList_t<Generation>;
using TXMLActivity_t = TrainingCenterV2::Activity_t<Generation>;
using TXMLActivityLap_t = TrainingCenterV2::ActivityLap_t<Generation>;
using TXMLHeartRateValue_t = TrainingCenterV2::HeartRateValue_t<Generation>;
using TXMLHeartRateInBeatsPerMinute_t = TrainingCenterV2::HeartRateInBeatsPerMinute_t<Generation>;
using TXMLTrack_t = TrainingCenterV2::Track_t<Generation>;
using TXMLTrackpoint_t = TrainingCenterV2::Trackpoint_t<Generation>;
using TXMLPosition_t = TrainingCenterV2::Position_t<Generation>;
using TXMLTraining_t = TrainingCenterV2::Training_t<Generation>;
using TXMLQuickWorkout_t = TrainingCenterV2::QuickWorkout_t<Generation>;
using TXMLPlan_t = TrainingCenterV2::Plan_t<Generation>;
using TXMLAbstractSource_t = TrainingCenterV2::AbstractSource_t<Generation>;
using TXMLMultiSportSession_t = TrainingCenterV2::MultiSportSession_t<Generation>;
using TXMLFirstSport_t = TrainingCenterV2::FirstSport_t<Generation>;
using TXMLNextSport_t = TrainingCenterV2::NextSport_t<Generation>;
using TXMLWorkoutList_t = TrainingCenterV2::WorkoutList_t<Generation>;
using TXMLWorkout_t = TrainingCenterV2::Workout_t<Generation>;
using TXMLAbstractStep_t = TrainingCenterV2::AbstractStep_t<Generation>;
using TXMLCourseList_t = TrainingCenterV2::CourseList_t<Generation>;
using TXMLCourse_t = TrainingCenterV2::Course_t<Generation>;
using TXMLCourseLap_t = TrainingCenterV2::CourseLap_t<Generation>;
using TXMLCoursePoint_t = TrainingCenterV2::CoursePoint_t<Generation>;
using TXMLBuild_t = TrainingCenterV2::Build_t<Generation>;
using TXMLVersion_t = TrainingCenterV2::Version_t<Generation>;

using TXMLHistoryFolder_tList = TXmlList<TXMLHistoryFolder_t>;
using TXMLActivityReference_tList = TXmlList<TXMLActivityReference_t>;
using TXMLWeek_tList = TXmlList<TXMLWeek_t>;
using TXMLMultiSportFolder_tList = TXmlList<TXMLMultiSportFolder_t>;
using TXMLWorkoutFolder_tList = TXmlList<TXMLWorkoutFolder_t>;
using TXMLNameKeyReference_tList = TXmlList<TXMLNameKeyReference_t>;
using TXMLCourseFolder_tList = TXmlList<TXMLCourseFolder_t>;
using TXMLActivity_tList = TXmlList<TXMLActivity_t>;
using TXMLActivityLap_tList = TXmlList<TXMLActivityLap_t>;
using TXMLTrack_tList = TXmlList<TXMLTrack_t>;
using TXMLMultiSportSession_tList = TXmlList<TXMLMultiSportSession_t>;
using TXMLNextSport_tList = TXmlList<TXMLNextSport_t>;
using TXMLAbstractStep_tList = TXmlList<TXMLAbstractStep_t>;
using TXMLCourseLap_tList = TXmlList<TXMLCourseLap_t>;
using TXMLCoursePoint_tList = TXmlList<TXMLCoursePoint_t>;
using TXMLDateList = TrainingCenterV2::DateList<Generation>;

// The root of a version 2 file; EXmlBindingError (WrongRoot) for any other
// document, a version 1 history included.
inline TXMLTrainingCenterDatabase_t GetTrainingCenterDatabase(const TXmlDocument &doc)
{
    // The root element is looked up by its local name together with kTrainingCenterV2Namespace,
    // and the wrapper is built from what bindRoot returns. GarminTCv322's function passes the
    // identical name and namespace, so either function accepts the same files. The root check does
    // not separate the generations; the caller's choice of namespace decides which set of classes
    // the tree is read with. Everything below the root is reached through the returned wrapper's
    // getters, each giving a further wrapper for a child element or list.
    return TXMLTrainingCenterDatabase_t(doc.bindRoot("TrainingCenterDatabase", kTrainingCenterV2Namespace));
}

} // namespace GarminTCv323
