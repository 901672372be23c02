// Both generations of the version 2 binding over one small document that holds
// every element of the tree once, each value distinct from its neighbours'.
#include "GarminTCv322.h"
#include "GarminTCv323.h"

#include <QtTest>

#include <functional>
#include <vector>

namespace {

// Every value in this document differs from every other, so a getter that lands on the wrong
// element returns a string that no row expects. The namespace is spliced in from
// kTrainingCenterV2Namespace, and the QByteArray concatenation builds the whole text before
// parsing. Some gaps are deliberate. The History Biking folder has only a Name, and the Workouts
// Other folder has no Name at all, which the "missing" rows use. StepId 4000000000 is above the
// signed 32-bit limit of 2147483647, so reading it back intact tests the getter's range.
const QByteArray kFixture = QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<TrainingCenterDatabase xmlns=")") + kTrainingCenterV2Namespace + R"(">
<Folders>
 <History>
  <Running Name="hf-run"><Folder Name="hf-sub"/><ActivityRef><Id>act-ref</Id></ActivityRef><Week StartDay="2010-05-03"><Notes>week notes</Notes></Week><Notes>run folder notes</Notes><Extensions/></Running>
  <Biking Name="hf-bike"/>
  <Other Name="hf-other"/>
  <MultiSport Name="msf"><Folder Name="msf-sub"/><MultisportActivityRef><Id>ms-ref</Id></MultisportActivityRef><Week StartDay="2010-05-10"/><Notes>ms folder notes</Notes><Extensions/></MultiSport>
  <Extensions/>
 </History>
 <Workouts>
  <Running Name="wf-run"><Folder Name="wf-sub"/><WorkoutNameRef><Id>wo-ref</Id></WorkoutNameRef><Extensions/></Running>
  <Biking Name="wf-bike"/>
  <Other/>
  <Extensions/>
 </Workouts>
 <Courses>
  <CourseFolder Name="cf"><Folder Name="cf-sub"/><CourseNameRef><Id>co-ref</Id></CourseNameRef><Notes>course folder notes</Notes><Extensions/></CourseFolder>
  <Extensions/>
 </Courses>
</Folders>
<Activities>
 <Activity Sport="Running">
  <Id>act-id</Id>
  <Lap StartTime="2010-05-10T12:00:01Z">
   <TotalTimeSeconds>600.5</TotalTimeSeconds>
   <DistanceMeters>2000.25</DistanceMeters>
   <MaximumSpeed>4.5</MaximumSpeed>
   <Calories>150</Calories>
   <AverageHeartRateBpm><Value>140</Value></AverageHeartRateBpm>
   <MaximumHeartRateBpm><Value>171</Value></MaximumHeartRateBpm>
   <Intensity>Active</Intensity>
   <Cadence>85</Cadence>
   <TriggerMethod>Manual</TriggerMethod>
   <Track><Trackpoint>
    <Time>tp-time</Time>
    <Position><LatitudeDegrees>47.5</LatitudeDegrees><LongitudeDegrees>8.25</LongitudeDegrees></Position>
    <AltitudeMeters>410.5</AltitudeMeters>
    <DistanceMeters>3.75</DistanceMeters>
    <HeartRateBpm><Value>120</Value></HeartRateBpm>
    <Cadence>80</Cadence>
    <SensorState>Present</SensorState>
    <Extensions/>
   </Trackpoint></Track>
   <Notes>lap notes</Notes>
   <Extensions/>
  </Lap>
  <Notes>activity notes</Notes>
  <Training VirtualPartner="true">
   <QuickWorkoutResults><TotalTimeSeconds>1800</TotalTimeSeconds><DistanceMeters>5000</DistanceMeters></QuickWorkoutResults>
   <Plan Type="Workout" IntervalWorkout="false"><Name>plan name</Name><Extensions/></Plan>
  </Training>
  <Creator><Name>device</Name></Creator>
  <Extensions/>
 </Activity>
 <MultiSportSession>
  <Id>ms-id</Id>
  <FirstSport><Activity Sport="Biking"><Notes>first leg</Notes></Activity></FirstSport>
  <NextSport><Transition StartTime="t-start"><TotalTimeSeconds>90</TotalTimeSeconds></Transition><Activity Sport="Other"><Notes>next leg</Notes></Activity></NextSport>
  <Notes>session notes</Notes>
 </MultiSportSession>
</Activities>
<Workouts>
 <Workout Sport="Biking">
  <Name>intervals</Name>
  <Step><StepId>4000000000</StepId></Step>
  <ScheduledOn>2010-07-01</ScheduledOn>
  <Notes>workout notes</Notes>
  <Creator><Name>planner</Name></Creator>
  <Extensions/>
 </Workout>
</Workouts>
<Courses>
 <Course>
  <Name>loop</Name>
  <Lap>
   <TotalTimeSeconds>700</TotalTimeSeconds>
   <DistanceMeters>2100</DistanceMeters>
   <BeginPosition><LatitudeDegrees>46.5</LatitudeDegrees><LongitudeDegrees>7.5</LongitudeDegrees></BeginPosition>
   <BeginAltitudeMeters>500</BeginAltitudeMeters>
   <EndPosition><LatitudeDegrees>46.75</LatitudeDegrees><LongitudeDegrees>7.75</LongitudeDegrees></EndPosition>
   <EndAltitudeMeters>520</EndAltitudeMeters>
   <AverageHeartRateBpm><Value>130</Value></AverageHeartRateBpm>
   <MaximumHeartRateBpm><Value>160</Value></MaximumHeartRateBpm>
   <Intensity>Resting</Intensity>
   <Cadence>70</Cadence>
   <Extensions/>
  </Lap>
  <Track><Trackpoint><Time>course tp</Time></Trackpoint></Track>
  <Notes>course notes</Notes>
  <CoursePoint>
   <Name>summit</Name>
   <Time>cp-time</Time>
   <Position><LatitudeDegrees>46.6</LatitudeDegrees><LongitudeDegrees>7.6</LongitudeDegrees></Position>
   <AltitudeMeters>900</AltitudeMeters>
   <PointType>Summit</PointType>
   <Notes>cp notes</Notes>
   <Extensions/>
  </CoursePoint>
  <Creator><Name>mapper</Name></Creator>
  <Extensions/>
 </Course>
</Courses>
<Author><Name>Training Center</Name></Author>
<BuildInfo><Version><VersionMajor>3</VersionMajor><VersionMinor>2</VersionMinor><BuildMajor>7</BuildMajor><BuildMinor>9</BuildMinor></Version><Type>Release</Type><Time>build time</Time><Builder>sqa</Builder></BuildInfo>
<Extensions/>
</TrainingCenterDatabase>
)";

// Turns a double into text for string comparison.
QString N(double v)
{
    // The shortest round-trip form drops trailing zeros, so 600.5 reads "600.5", 1800.0 reads
    // "1800" and 1e21 reads "1e+21". These are exactly the strings the rows expect.
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}
// Renders a bool the way the fixture spells it, so Training VirtualPartner="true" compares as
// text.
QString B(bool v)
{
    // Only these two spellings appear in the rows; a getter returning the wrong bool shows up as
    // the other word.
    return v ? QStringLiteral("true") : QStringLiteral("false");
}
// An element reached by an element-typed getter: its tag, so that a getter
// reaching its neighbour shows.
QString Tag(const TXmlElement &e)
{
    // A missing element yields "(missing)", which never equals an expected tag name. An absent
    // element therefore fails with a readable message rather than an empty string.
    return e.exists() ? e.localName() : QStringLiteral("(missing)");
}

// One property: how it reads, what the fixture holds, and (for attributes and
// simple children) how it is written and what it reads after that.
template <class Root> struct Row {
    using Read = std::function<QString(const Root &)>;
    using Write = std::function<void(const Root &)>;
    // Read-only row: write stays an empty std::function, which properties() takes to mean there is
    // no write step. This form is used for element-typed getters and for values the table does not
    // set.
    Row(const char *n, Read r, const char *f) : name(n), read(std::move(r)), fixture(QString::fromUtf8(f)) {}
    // Read/write row: write is run on a fresh document, then read is run again and must give
    // written.
    Row(const char *n, Read r, const char *f, Write w, const char *wr)
        : name(n), read(std::move(r)), fixture(QString::fromUtf8(f)), write(std::move(w)), written(QString::fromUtf8(wr))
    {
    }
    // Points at a string literal and appears only in failure messages.
    const char *name;
    // Walks from the root it is given each time, so the same row works on the shared root and on a
    // fresh binding.
    Read read;
    // Expected text when read is applied to the unmodified fixture.
    QString fixture;
    // Empty for read-only rows.
    Write write;
    // Expected text after write; left empty when write is empty.
    QString written;
};

// Builds the property table for one binding generation. Root is deduced from the binding function,
// so both generations share this table. Each helper lambda below re-walks from the root on every
// call, and Get_Item(0) always takes the first item of a list, which is the only one in the
// fixture.
template <class Root> std::vector<Row<Root>> Rows()
{
    // The History Running folder, which holds the fixture's only nested Folder, ActivityRef and
    // Week under History.
    auto running = [](const Root &r) { return r.Get_Folders().Get_History().Get_Running(); };
    auto msFolder = [](const Root &r) { return r.Get_Folders().Get_History().Get_MultiSport(); };
    auto wFolder = [](const Root &r) { return r.Get_Folders().Get_Workouts().Get_Running(); };
    auto cFolder = [](const Root &r) { return r.Get_Folders().Get_Courses().Get_CourseFolder(); };
    // First Activity under Activities; the second Activity elements inside MultiSportSession are
    // not reached here.
    auto activity = [](const Root &r) { return r.Get_Activities().Get_Activity().Get_Item(0); };
    // Captures activity by value ([=]), so the lap is found through the activity every time
    // instead of being cached from one document.
    auto lap = [=](const Root &r) { return activity(r).Get_Lap().Get_Item(0); };
    // The first Track of the lap, then the first Trackpoint of that Track; a Track is itself a
    // list of Trackpoints.
    auto point = [=](const Root &r) { return lap(r).Get_Track().Get_Item(0).Get_Item(0); };
    // Training has no Get_Item because the fixture's Activity holds at most one of it.
    auto training = [=](const Root &r) { return activity(r).Get_Training(); };
    // The MultiSportSession list is reached through Activities, beside the Activity list.
    auto session = [](const Root &r) { return r.Get_Activities().Get_MultiSportSession().Get_Item(0); };
    auto workout = [](const Root &r) { return r.Get_Workouts().Get_Item(0); };
    auto course = [](const Root &r) { return r.Get_Courses().Get_Item(0); };
    auto cLap = [=](const Root &r) { return course(r).Get_Lap().Get_Item(0); };
    auto cPoint = [=](const Root &r) { return course(r).Get_CoursePoint().Get_Item(0); };
    // BuildInfo is reached by wrapping the root's BuildInfo child in Root's nested BuildInfo type,
    // not through a Get_ call. The typename keyword is needed because Root is a template
    // parameter.
    auto build = [](const Root &r) { return typename Root::BuildInfo(r.child("BuildInfo")); };
    // Version sits inside BuildInfo, so it goes through build(r) and inherits the same wrapping.
    auto version = [=](const Root &r) { return build(r).Get_Version(); };
    using R = const Root &;
    // Each braced entry picks the three-argument (read-only) or five-argument (read/write) Row
    // constructor by its count.
    return {
        // the root
        {"root Folders", [](R r) { return Tag(r.Get_Folders()); }, "Folders"},
        {"root Activities", [](R r) { return Tag(r.Get_Activities()); }, "Activities"},
        {"root Workouts", [](R r) { return Tag(r.Get_Workouts()); }, "Workouts"},
        {"root Courses", [](R r) { return Tag(r.Get_Courses()); }, "Courses"},
        {"root Author", [](R r) { return r.Get_Author().Get_Name(); }, "Training Center",
         [](R r) { r.Get_Author().Set_Name("me"); }, "me"},
        {"root Extensions", [](R r) { return Tag(r.Get_Extensions()); }, "Extensions"},
        {"BuildInfo Type", [=](R r) { return build(r).Get_Type(); }, "Release", [=](R r) { build(r).Set_Type("Beta"); }, "Beta"},
        {"BuildInfo Time", [=](R r) { return build(r).Get_Time(); }, "build time", [=](R r) { build(r).Set_Time("t"); }, "t"},
        {"BuildInfo Builder", [=](R r) { return build(r).Get_Builder(); }, "sqa", [=](R r) { build(r).Set_Builder("b"); }, "b"},
        {"Version VersionMajor", [=](R r) { return QString::number(version(r).Get_VersionMajor()); }, "3",
         [=](R r) { version(r).Set_VersionMajor(4); }, "4"},
        {"Version VersionMinor", [=](R r) { return QString::number(version(r).Get_VersionMinor()); }, "2",
         [=](R r) { version(r).Set_VersionMinor(5); }, "5"},
        {"Version BuildMajor", [=](R r) { return QString::number(version(r).Get_BuildMajor()); }, "7",
         [=](R r) { version(r).Set_BuildMajor(8); }, "8"},
        {"Version BuildMinor", [=](R r) { return QString::number(version(r).Get_BuildMinor()); }, "9",
         [=](R r) { version(r).Set_BuildMinor(1); }, "1"},
        // folders
        {"History Running", [=](R r) { return running(r).Get_Name(); }, "hf-run", [=](R r) { running(r).Set_Name("x"); }, "x"},
        {"History Biking", [](R r) { return r.Get_Folders().Get_History().Get_Biking().Get_Name(); }, "hf-bike"},
        {"History Other", [](R r) { return r.Get_Folders().Get_History().Get_Other().Get_Name(); }, "hf-other"},
        {"History MultiSport", [=](R r) { return msFolder(r).Get_Name(); }, "msf", [=](R r) { msFolder(r).Set_Name("y"); }, "y"},
        {"History Extensions", [](R r) { return Tag(r.Get_Folders().Get_History().Get_Extensions()); }, "Extensions"},
        {"HistoryFolder Folder", [=](R r) { return running(r).Get_Folder().Get_Item(0).Get_Name(); }, "hf-sub"},
        {"HistoryFolder ActivityRef", [=](R r) { return running(r).Get_ActivityRef().Get_Item(0).Get_Id(); }, "act-ref",
         [=](R r) { running(r).Get_ActivityRef().Get_Item(0).Set_Id("r"); }, "r"},
        {"Week StartDay", [=](R r) { return running(r).Get_Week().Get_Item(0).Get_StartDay(); }, "2010-05-03",
         [=](R r) { running(r).Get_Week().Get_Item(0).Set_StartDay("d"); }, "d"},
        {"Week Notes", [=](R r) { return running(r).Get_Week().Get_Item(0).Get_Notes(); }, "week notes",
         [=](R r) { running(r).Get_Week().Get_Item(0).Set_Notes("w"); }, "w"},
        {"HistoryFolder Notes", [=](R r) { return running(r).Get_Notes(); }, "run folder notes",
         [=](R r) { running(r).Set_Notes("n"); }, "n"},
        {"HistoryFolder Extensions", [=](R r) { return Tag(running(r).Get_Extensions()); }, "Extensions"},
        {"MultiSportFolder Folder", [=](R r) { return msFolder(r).Get_Folder().Get_Item(0).Get_Name(); }, "msf-sub"},
        {"MultiSportFolder MultisportActivityRef", [=](R r) { return msFolder(r).Get_MultisportActivityRef().Get_Item(0).Get_Id(); },
         "ms-ref"},
        {"MultiSportFolder Week", [=](R r) { return msFolder(r).Get_Week().Get_Item(0).Get_StartDay(); }, "2010-05-10"},
        {"MultiSportFolder Notes", [=](R r) { return msFolder(r).Get_Notes(); }, "ms folder notes",
         [=](R r) { msFolder(r).Set_Notes("m"); }, "m"},
        {"MultiSportFolder Extensions", [=](R r) { return Tag(msFolder(r).Get_Extensions()); }, "Extensions"},
        {"Workouts Running", [=](R r) { return wFolder(r).Get_Name(); }, "wf-run", [=](R r) { wFolder(r).Set_Name("z"); }, "z"},
        {"Workouts Biking", [](R r) { return r.Get_Folders().Get_Workouts().Get_Biking().Get_Name(); }, "wf-bike"},
        {"Workouts Other", [](R r) { return Tag(r.Get_Folders().Get_Workouts().Get_Other()); }, "Other"},
        {"Workouts Extensions", [](R r) { return Tag(r.Get_Folders().Get_Workouts().Get_Extensions()); }, "Extensions"},
        {"WorkoutFolder Folder", [=](R r) { return wFolder(r).Get_Folder().Get_Item(0).Get_Name(); }, "wf-sub"},
        {"WorkoutFolder WorkoutNameRef", [=](R r) { return wFolder(r).Get_WorkoutNameRef().Get_Item(0).Get_Id(); }, "wo-ref",
         [=](R r) { wFolder(r).Get_WorkoutNameRef().Get_Item(0).Set_Id("k"); }, "k"},
        {"WorkoutFolder Extensions", [=](R r) { return Tag(wFolder(r).Get_Extensions()); }, "Extensions"},
        {"Courses CourseFolder", [=](R r) { return cFolder(r).Get_Name(); }, "cf", [=](R r) { cFolder(r).Set_Name("c"); }, "c"},
        {"Courses Extensions", [](R r) { return Tag(r.Get_Folders().Get_Courses().Get_Extensions()); }, "Extensions"},
        {"CourseFolder Folder", [=](R r) { return cFolder(r).Get_Folder().Get_Item(0).Get_Name(); }, "cf-sub"},
        {"CourseFolder CourseNameRef", [=](R r) { return cFolder(r).Get_CourseNameRef().Get_Item(0).Get_Id(); }, "co-ref"},
        {"CourseFolder Notes", [=](R r) { return cFolder(r).Get_Notes(); }, "course folder notes",
         [=](R r) { cFolder(r).Set_Notes("f"); }, "f"},
        {"CourseFolder Extensions", [=](R r) { return Tag(cFolder(r).Get_Extensions()); }, "Extensions"},
        // activities
        {"Activity Sport", [=](R r) { return activity(r).Get_Sport(); }, "Running", [=](R r) { activity(r).Set_Sport("Biking"); }, "Biking"},
        {"Activity Id", [=](R r) { return activity(r).Get_Id(); }, "act-id", [=](R r) { activity(r).Set_Id("i"); }, "i"},
        {"Activity Notes", [=](R r) { return activity(r).Get_Notes(); }, "activity notes", [=](R r) { activity(r).Set_Notes("a"); }, "a"},
        {"Activity Creator", [=](R r) { return activity(r).Get_Creator().Get_Name(); }, "device"},
        {"Activity Extensions", [=](R r) { return Tag(activity(r).Get_Extensions()); }, "Extensions"},
        {"Lap StartTime", [=](R r) { return lap(r).Get_StartTime(); }, "2010-05-10T12:00:01Z", [=](R r) { lap(r).Set_StartTime("s"); }, "s"},
        {"Lap TotalTimeSeconds", [=](R r) { return N(lap(r).Get_TotalTimeSeconds()); }, "600.5",
         [=](R r) { lap(r).Set_TotalTimeSeconds(61.25); }, "61.25"},
        {"Lap DistanceMeters", [=](R r) { return N(lap(r).Get_DistanceMeters()); }, "2000.25",
         [=](R r) { lap(r).Set_DistanceMeters(0.1); }, "0.1"},
        {"Lap MaximumSpeed", [=](R r) { return N(lap(r).Get_MaximumSpeed()); }, "4.5", [=](R r) { lap(r).Set_MaximumSpeed(6.5); }, "6.5"},
        {"Lap Calories", [=](R r) { return QString::number(lap(r).Get_Calories()); }, "150", [=](R r) { lap(r).Set_Calories(65535); }, "65535"},
        {"Lap AverageHeartRateBpm", [=](R r) { return QString::number(lap(r).Get_AverageHeartRateBpm().Get_Value()); }, "140",
         [=](R r) { lap(r).Get_AverageHeartRateBpm().Set_Value(141); }, "141"},
        {"Lap MaximumHeartRateBpm", [=](R r) { return QString::number(lap(r).Get_MaximumHeartRateBpm().Get_Value()); }, "171",
         [=](R r) { lap(r).Get_MaximumHeartRateBpm().Set_Value(172); }, "172"},
        {"Lap Intensity", [=](R r) { return lap(r).Get_Intensity(); }, "Active", [=](R r) { lap(r).Set_Intensity("Resting"); }, "Resting"},
        {"Lap Cadence", [=](R r) { return QString::number(lap(r).Get_Cadence()); }, "85", [=](R r) { lap(r).Set_Cadence(90); }, "90"},
        {"Lap TriggerMethod", [=](R r) { return lap(r).Get_TriggerMethod(); }, "Manual",
         [=](R r) { lap(r).Set_TriggerMethod("Distance"); }, "Distance"},
        {"Lap Notes", [=](R r) { return lap(r).Get_Notes(); }, "lap notes", [=](R r) { lap(r).Set_Notes("l"); }, "l"},
        {"Lap Extensions", [=](R r) { return Tag(lap(r).Get_Extensions()); }, "Extensions"},
        {"Trackpoint Time", [=](R r) { return point(r).Get_Time(); }, "tp-time", [=](R r) { point(r).Set_Time("u"); }, "u"},
        {"Position LatitudeDegrees", [=](R r) { return N(point(r).Get_Position().Get_LatitudeDegrees()); }, "47.5",
         [=](R r) { point(r).Get_Position().Set_LatitudeDegrees(-33.875); }, "-33.875"},
        {"Position LongitudeDegrees", [=](R r) { return N(point(r).Get_Position().Get_LongitudeDegrees()); }, "8.25",
         [=](R r) { point(r).Get_Position().Set_LongitudeDegrees(151.25); }, "151.25"},
        {"Trackpoint AltitudeMeters", [=](R r) { return N(point(r).Get_AltitudeMeters()); }, "410.5",
         [=](R r) { point(r).Set_AltitudeMeters(-2.5); }, "-2.5"},
        {"Trackpoint DistanceMeters", [=](R r) { return N(point(r).Get_DistanceMeters()); }, "3.75",
         [=](R r) { point(r).Set_DistanceMeters(1e21); }, "1e+21"},
        {"Trackpoint HeartRateBpm", [=](R r) { return QString::number(point(r).Get_HeartRateBpm().Get_Value()); }, "120",
         [=](R r) { point(r).Get_HeartRateBpm().Set_Value(121); }, "121"},
        {"Trackpoint Cadence", [=](R r) { return QString::number(point(r).Get_Cadence()); }, "80", [=](R r) { point(r).Set_Cadence(81); }, "81"},
        {"Trackpoint SensorState", [=](R r) { return point(r).Get_SensorState(); }, "Present",
         [=](R r) { point(r).Set_SensorState("Absent"); }, "Absent"},
        {"Trackpoint Extensions", [=](R r) { return Tag(point(r).Get_Extensions()); }, "Extensions"},
        {"Training VirtualPartner", [=](R r) { return B(training(r).Get_VirtualPartner()); }, "true",
         [=](R r) { training(r).Set_VirtualPartner(false); }, "false"},
        {"QuickWorkout TotalTimeSeconds", [=](R r) { return N(training(r).Get_QuickWorkoutResults().Get_TotalTimeSeconds()); }, "1800",
         [=](R r) { training(r).Get_QuickWorkoutResults().Set_TotalTimeSeconds(1.5); }, "1.5"},
        {"QuickWorkout DistanceMeters", [=](R r) { return N(training(r).Get_QuickWorkoutResults().Get_DistanceMeters()); }, "5000",
         [=](R r) { training(r).Get_QuickWorkoutResults().Set_DistanceMeters(2.5); }, "2.5"},
        {"Plan Type", [=](R r) { return training(r).Get_Plan().Get_Type(); }, "Workout",
         [=](R r) { training(r).Get_Plan().Set_Type("Course"); }, "Course"},
        {"Plan IntervalWorkout", [=](R r) { return B(training(r).Get_Plan().Get_IntervalWorkout()); }, "false",
         [=](R r) { training(r).Get_Plan().Set_IntervalWorkout(true); }, "true"},
        {"Plan Name", [=](R r) { return training(r).Get_Plan().Get_Name(); }, "plan name",
         [=](R r) { training(r).Get_Plan().Set_Name("p"); }, "p"},
        {"Plan Extensions", [=](R r) { return Tag(training(r).Get_Plan().Get_Extensions()); }, "Extensions"},
        {"Session Id", [=](R r) { return session(r).Get_Id(); }, "ms-id", [=](R r) { session(r).Set_Id("j"); }, "j"},
        {"Session FirstSport", [=](R r) { return session(r).Get_FirstSport().Get_Activity().Get_Notes(); }, "first leg"},
        {"NextSport Transition", [=](R r) { return N(session(r).Get_NextSport().Get_Item(0).Get_Transition().Get_TotalTimeSeconds()); },
         "90"},
        {"NextSport Activity", [=](R r) { return session(r).Get_NextSport().Get_Item(0).Get_Activity().Get_Sport(); }, "Other"},
        {"Session Notes", [=](R r) { return session(r).Get_Notes(); }, "session notes", [=](R r) { session(r).Set_Notes("q"); }, "q"},
        // workouts
        {"Workout Sport", [=](R r) { return workout(r).Get_Sport(); }, "Biking", [=](R r) { workout(r).Set_Sport("Other"); }, "Other"},
        {"Workout Name", [=](R r) { return workout(r).Get_Name(); }, "intervals", [=](R r) { workout(r).Set_Name("e"); }, "e"},
        {"Step StepId", [=](R r) { return QString::number(workout(r).Get_Step().Get_Item(0).Get_StepId()); }, "4000000000",
         [=](R r) { workout(r).Get_Step().Get_Item(0).Set_StepId(4294967295LL); }, "4294967295"},
        {"Workout ScheduledOn", [=](R r) { return workout(r).Get_ScheduledOn().Get_Item(0); }, "2010-07-01"},
        {"Workout Notes", [=](R r) { return workout(r).Get_Notes(); }, "workout notes", [=](R r) { workout(r).Set_Notes("o"); }, "o"},
        {"Workout Creator", [=](R r) { return workout(r).Get_Creator().Get_Name(); }, "planner",
         [=](R r) { workout(r).Get_Creator().Set_Name("h"); }, "h"},
        {"Workout Extensions", [=](R r) { return Tag(workout(r).Get_Extensions()); }, "Extensions"},
        // courses
        {"Course Name", [=](R r) { return course(r).Get_Name(); }, "loop", [=](R r) { course(r).Set_Name("g"); }, "g"},
        {"Course Track", [=](R r) { return course(r).Get_Track().Get_Item(0).Get_Item(0).Get_Time(); }, "course tp"},
        {"Course Notes", [=](R r) { return course(r).Get_Notes(); }, "course notes", [=](R r) { course(r).Set_Notes("v"); }, "v"},
        {"Course Creator", [=](R r) { return course(r).Get_Creator().Get_Name(); }, "mapper"},
        {"Course Extensions", [=](R r) { return Tag(course(r).Get_Extensions()); }, "Extensions"},
        {"CourseLap TotalTimeSeconds", [=](R r) { return N(cLap(r).Get_TotalTimeSeconds()); }, "700",
         [=](R r) { cLap(r).Set_TotalTimeSeconds(701); }, "701"},
        {"CourseLap DistanceMeters", [=](R r) { return N(cLap(r).Get_DistanceMeters()); }, "2100",
         [=](R r) { cLap(r).Set_DistanceMeters(2101); }, "2101"},
        {"CourseLap BeginPosition", [=](R r) { return N(cLap(r).Get_BeginPosition().Get_LatitudeDegrees()); }, "46.5"},
        {"CourseLap BeginAltitudeMeters", [=](R r) { return N(cLap(r).Get_BeginAltitudeMeters()); }, "500",
         [=](R r) { cLap(r).Set_BeginAltitudeMeters(501); }, "501"},
        {"CourseLap EndPosition", [=](R r) { return N(cLap(r).Get_EndPosition().Get_LongitudeDegrees()); }, "7.75"},
        {"CourseLap EndAltitudeMeters", [=](R r) { return N(cLap(r).Get_EndAltitudeMeters()); }, "520",
         [=](R r) { cLap(r).Set_EndAltitudeMeters(521); }, "521"},
        {"CourseLap AverageHeartRateBpm", [=](R r) { return QString::number(cLap(r).Get_AverageHeartRateBpm().Get_Value()); }, "130"},
        {"CourseLap MaximumHeartRateBpm", [=](R r) { return QString::number(cLap(r).Get_MaximumHeartRateBpm().Get_Value()); }, "160"},
        {"CourseLap Intensity", [=](R r) { return cLap(r).Get_Intensity(); }, "Resting", [=](R r) { cLap(r).Set_Intensity("Active"); }, "Active"},
        {"CourseLap Cadence", [=](R r) { return QString::number(cLap(r).Get_Cadence()); }, "70", [=](R r) { cLap(r).Set_Cadence(71); }, "71"},
        {"CourseLap Extensions", [=](R r) { return Tag(cLap(r).Get_Extensions()); }, "Extensions"},
        {"CoursePoint Name", [=](R r) { return cPoint(r).Get_Name(); }, "summit", [=](R r) { cPoint(r).Set_Name("top"); }, "top"},
        {"CoursePoint Time", [=](R r) { return cPoint(r).Get_Time(); }, "cp-time", [=](R r) { cPoint(r).Set_Time("ct"); }, "ct"},
        {"CoursePoint Position", [=](R r) { return N(cPoint(r).Get_Position().Get_LatitudeDegrees()); }, "46.6"},
        {"CoursePoint AltitudeMeters", [=](R r) { return N(cPoint(r).Get_AltitudeMeters()); }, "900",
         [=](R r) { cPoint(r).Set_AltitudeMeters(901); }, "901"},
        {"CoursePoint PointType", [=](R r) { return cPoint(r).Get_PointType(); }, "Summit",
         [=](R r) { cPoint(r).Set_PointType("Valley"); }, "Valley"},
        {"CoursePoint Notes", [=](R r) { return cPoint(r).Get_Notes(); }, "cp notes", [=](R r) { cPoint(r).Set_Notes("cn"); }, "cn"},
        {"CoursePoint Extensions", [=](R r) { return Tag(cPoint(r).Get_Extensions()); }, "Extensions"},
        // setters that make what is missing
        {"missing child made after the last child", [](R r) { return r.Get_Folders().Get_History().Get_Biking().markup(); },
         "<Biking Name=\"hf-bike\"/>", [](R r) { r.Get_Folders().Get_History().Get_Biking().Set_Notes("made"); },
         "<Biking Name=\"hf-bike\"><Notes>made</Notes></Biking>"},
        {"missing parents made first",
         [](R r) { return r.Get_Activities().Get_MultiSportSession().Get_Item(0).Get_FirstSport().Get_Activity().markup(); },
         "<Activity Sport=\"Biking\"><Notes>first leg</Notes></Activity>",
         [](R r) {
             // The first leg's Activity has no Training, so every handle in this chain after
             // Get_Activity() names an element that is not there yet. Setters are called on a
             // const handle here and throughout, so constness of a handle does not keep the
             // document from changing.
             const auto quick = r.Get_Activities().Get_MultiSportSession().Get_Item(0).Get_FirstSport().Get_Activity().Get_Training().Get_QuickWorkoutResults();
             // The first setter creates Training and QuickWorkoutResults, then DistanceMeters,
             // each appended as the parent's last child.
             quick.Set_DistanceMeters(1.5);
             // Reads back 1.5, so the value set is 2.5. TotalTimeSeconds is appended after
             // DistanceMeters, so the expected markup keeps call order rather than the order the
             // fixture's other Training uses.
             quick.Set_TotalTimeSeconds(quick.Get_DistanceMeters() + 1);
         },
         "<Activity Sport=\"Biking\"><Notes>first leg</Notes><Training><QuickWorkoutResults><DistanceMeters>1.5</DistanceMeters>"
         "<TotalTimeSeconds>2.5</TotalTimeSeconds></QuickWorkoutResults></Training></Activity>"},
        {"missing attribute made", [](R r) { return r.Get_Folders().Get_Workouts().Get_Other().markup(); }, "<Other/>",
         [](R r) { r.Get_Folders().Get_Workouts().Get_Other().Set_Name("o"); }, "<Other Name=\"o\"/>"},
    };
}

// Add and Insert on one list: the list's Count and items before and after,
// and where Add put its item among the parent's children.
template <class List> QString AddAndInsert(const List &list, const TXmlElement &parent, const QString &tag)
{
    // Captured before any change, so the checks can tell whether Add and Insert each added exactly
    // one item.
    const int before = list.Count();
    // Markup of the old first item, to confirm that Insert(0) shifted it to index 1. It is left
    // empty and unused when the list starts empty.
    const QString first = before > 0 ? list.Get_Item(0).markup() : QString();
    // A freshly added item is expected to serialise as a bare empty element, for example
    // "<Folder/>".
    const QString empty = "<" + tag + "/>";
    // Add on a list; for the item-by-item list rows below, the list and the parent are the same
    // element.
    list.Add();
    // The new item must be at index before, and the parent's markup must end with it followed
    // directly by the parent's closing tag. For History Running that is "<Folder/></Running>",
    // placed after its Extensions child and not beside the existing Folder.
    const bool added = list.Count() == before + 1 && list.Get_Item(before).markup() == empty
                       && parent.markup().endsWith(empty + "</" + parent.localName() + ">");
    // Insert(0) runs after Add, so the count checked below rises by two in total.
    list.Insert(0);
    // With before = 1, Count must be 3, item 0 the new empty element and item 1 the old first
    // item.
    const bool inserted = list.Count() == before + 2 && list.Get_Item(0).markup() == empty
                          && (before == 0 || list.Get_Item(1).markup() == first);
    // Gives, for example, "1 added last inserted first". The caller checks only the trailing
    // words; the leading count appears in failure messages.
    return QStringLiteral("%1 %2 %3").arg(before).arg(added ? "added last" : "Add misplaced").arg(inserted ? "inserted first" : "Insert misplaced");
}

// One list check: a label for messages and a function that runs AddAndInsert on a given root.
template <class Root> struct ListRow {
    const char *name;
    // Returns AddAndInsert's summary string for that root's list.
    std::function<QString(const Root &)> check;
};

// Each row names a list getter, the element whose markup Add must extend, and the tag one item
// carries. lists() runs each row on a fresh document, so items added by one row never change
// another row's counts.
template <class Root> std::vector<ListRow<Root>> ListRows()
{
    using R = const Root &;
    // Returns the History handle; each row calls it twice, once for the list and once for the
    // parent.
    auto history = [](R r) { return r.Get_Folders().Get_History(); };
    // The first Activity, used as the parent of the Lap list.
    auto activity = [](R r) { return r.Get_Activities().Get_Activity().Get_Item(0); };
    // The first lap of that activity; both the Track list row and the single-Track row start from
    // it.
    auto lap = [=](R r) { return activity(r).Get_Lap().Get_Item(0); };
    // The first Course, whose Lap, Track and CoursePoint lists are each checked against it as
    // parent.
    auto course = [](R r) { return r.Get_Courses().Get_Item(0); };
    // Track_t passes the same Track as list and parent, with tag "Trackpoint", because a Track's
    // items are Trackpoints. WorkoutList_t and CourseList_t do the same with the Workouts and
    // Courses collections.
    return {
        {"HistoryFolder_tList", [=](R r) { return AddAndInsert(history(r).Get_Running().Get_Folder(), history(r).Get_Running(), "Folder"); }},
        {"ActivityReference_tList", [=](R r) { return AddAndInsert(history(r).Get_Running().Get_ActivityRef(), history(r).Get_Running(), "ActivityRef"); }},
        {"Week_tList", [=](R r) { return AddAndInsert(history(r).Get_Running().Get_Week(), history(r).Get_Running(), "Week"); }},
        {"MultiSportFolder_tList", [=](R r) { return AddAndInsert(history(r).Get_MultiSport().Get_Folder(), history(r).Get_MultiSport(), "Folder"); }},
        {"ActivityReference_tList (multisport)",
         [=](R r) { return AddAndInsert(history(r).Get_MultiSport().Get_MultisportActivityRef(), history(r).Get_MultiSport(), "MultisportActivityRef"); }},
        {"WorkoutFolder_tList",
         [](R r) { return AddAndInsert(r.Get_Folders().Get_Workouts().Get_Running().Get_Folder(), r.Get_Folders().Get_Workouts().Get_Running(), "Folder"); }},
        {"NameKeyReference_tList",
         [](R r) { return AddAndInsert(r.Get_Folders().Get_Workouts().Get_Running().Get_WorkoutNameRef(), r.Get_Folders().Get_Workouts().Get_Running(), "WorkoutNameRef"); }},
        {"CourseFolder_tList",
         [](R r) { return AddAndInsert(r.Get_Folders().Get_Courses().Get_CourseFolder().Get_Folder(), r.Get_Folders().Get_Courses().Get_CourseFolder(), "Folder"); }},
        {"NameKeyReference_tList (courses)",
         [](R r) { return AddAndInsert(r.Get_Folders().Get_Courses().Get_CourseFolder().Get_CourseNameRef(), r.Get_Folders().Get_Courses().Get_CourseFolder(), "CourseNameRef"); }},
        {"Activity_tList", [](R r) { return AddAndInsert(r.Get_Activities().Get_Activity(), r.Get_Activities(), "Activity"); }},
        {"MultiSportSession_tList", [](R r) { return AddAndInsert(r.Get_Activities().Get_MultiSportSession(), r.Get_Activities(), "MultiSportSession"); }},
        {"ActivityLap_tList", [=](R r) { return AddAndInsert(activity(r).Get_Lap(), activity(r), "Lap"); }},
        {"Track_tList", [=](R r) { return AddAndInsert(lap(r).Get_Track(), lap(r), "Track"); }},
        {"Track_t", [=](R r) { return AddAndInsert(lap(r).Get_Track().Get_Item(0), lap(r).Get_Track().Get_Item(0), "Trackpoint"); }},
        {"NextSport_tList",
         [](R r) { return AddAndInsert(r.Get_Activities().Get_MultiSportSession().Get_Item(0).Get_NextSport(), r.Get_Activities().Get_MultiSportSession().Get_Item(0), "NextSport"); }},
        {"WorkoutList_t", [](R r) { return AddAndInsert(r.Get_Workouts(), r.Get_Workouts(), "Workout"); }},
        {"AbstractStep_tList", [](R r) { return AddAndInsert(r.Get_Workouts().Get_Item(0).Get_Step(), r.Get_Workouts().Get_Item(0), "Step"); }},
        {"CourseList_t", [](R r) { return AddAndInsert(r.Get_Courses(), r.Get_Courses(), "Course"); }},
        {"CourseLap_tList", [=](R r) { return AddAndInsert(course(r).Get_Lap(), course(r), "Lap"); }},
        {"Track_tList (course)", [=](R r) { return AddAndInsert(course(r).Get_Track(), course(r), "Track"); }},
        {"CoursePoint_tList", [=](R r) { return AddAndInsert(course(r).Get_CoursePoint(), course(r), "CoursePoint"); }},
    };
}

} // namespace

// Each private slot passes one generation's GetTrainingCenterDatabase to a template helper, so
// both generations run the identical table and list checks.
class TestTrainingCenterV2 : public QObject {
    Q_OBJECT

    template <class Root> static Root Bind(Root (*bind)(const TXmlDocument &))
    {
        // Parses the fixture from its bytes and given length into a new document each call;
        // "fixture.tcx" is passed as the document's name. Separate Bind calls therefore never
        // share a document.
        return bind(TXmlDocument::parse(kFixture.constData(), std::size_t(kFixture.size()), "fixture.tcx"));
    }

    // Each getter reads its own element of the fixture; each setter writes it,
    // on a fresh document, and the getter reads the new value back.
    template <class Root> void properties(Root (*bind)(const TXmlDocument &))
    {
        // One root serves every read below. This relies on getters leaving the document unchanged:
        // the "missing" rows compare exact markup of elements other rows also reach.
        const Root root = Bind(bind);
        // Rows<Root>() rebuilds the whole table for this generation on each call.
        for (const Row<Root> &row : Rows<Root>()) {
            QString got;
            // Exceptions from a getter are caught and turned into text, so a throwing getter fails
            // with the row's name like any mismatch.
            try {
                got = row.read(root);
            } catch (const std::exception &e) {
                // The "error: " prefix cannot match any fixture value, so the comparison below
                // always fails for a throwing getter.
                got = QStringLiteral("error: ") + e.what();
            }
            // QVERIFY2 returns from the test on failure, so rows after the first failing one are
            // not checked in that run.
            QVERIFY2(got == row.fixture, qPrintable(QStringLiteral("%1: read \"%2\", expected \"%3\"").arg(row.name, got, row.fixture)));
            // Read-only rows stop after the fixture comparison.
            if (!row.write)
                continue;
            // A new binding on a new document, so this row's write cannot leak into the shared
            // root or into later rows.
            const Root fresh = Bind(bind);
            // Runs the row's setter; for the "missing" rows this also creates elements or
            // attributes.
            row.write(fresh);
            // The same read lambda used for the fixture check reads the value back after the
            // write.
            got = row.read(fresh);
            // For a double, the setter's value must come back in N's shortest form, for example
            // 1e21 as "1e+21".
            QVERIFY2(got == row.written, qPrintable(QStringLiteral("%1: wrote and read \"%2\", expected \"%3\"").arg(row.name, got, row.written)));
        }
    }

    // Add appends after the parent's last child, Insert(0) puts the new item
    // before the first, on every list and collection element.
    template <class Root> void lists(Root (*bind)(const TXmlDocument &))
    {
        // Each row's check runs on its own fresh binding, so counts start from the fixture's
        // values every time.
        for (const ListRow<Root> &row : ListRows<Root>()) {
            const Root fresh = Bind(bind);
            // Runs AddAndInsert through the row's getters on this fresh root.
            const QString got = row.check(fresh);
            // Matches only the summary's tail, so the starting count does not affect the verdict.
            QVERIFY2(got.endsWith(" added last inserted first"), qPrintable(QStringLiteral("%1: %2").arg(row.name, got)));
        }
        // The date list gives and takes text.
        const Root root = Bind(bind);
        // The ScheduledOn list yields and accepts plain text, unlike the element lists, whose Add
        // and Insert take no value.
        const auto dates = root.Get_Workouts().Get_Item(0).Get_ScheduledOn();
        // Appended as the third entry after the fixture's one date.
        dates.Add("2010-07-08");
        // Inserted ahead of the fixture's date, which moves to index 1.
        dates.Insert(0, "2010-06-24");
        // One fixture date plus one added and one inserted.
        QCOMPARE(dates.Count(), 3);
        // Index order is inserted, original, added.
        QCOMPARE(dates.Get_Item(0) + " " + dates.Get_Item(1) + " " + dates.Get_Item(2), QString("2010-06-24 2010-07-01 2010-07-08"));
        // Add places the new ScheduledOn after Extensions, the Workout's last child, not beside
        // the existing ScheduledOn between Step and Notes.
        QVERIFY(root.Get_Workouts().Get_Item(0).markup().endsWith("<Extensions/><ScheduledOn>2010-07-08</ScheduledOn></Workout>"));
    }

private slots:
    // Table checks against the GarminTCv322 binding.
    void properties322() { properties(&GarminTCv322::GetTrainingCenterDatabase); }
    // The same table against the GarminTCv323 binding.
    void properties323() { properties(&GarminTCv323::GetTrainingCenterDatabase); }
    // List checks against the GarminTCv322 binding.
    void lists322() { lists(&GarminTCv322::GetTrainingCenterDatabase); }
    // The same list checks against the GarminTCv323 binding.
    void lists323() { lists(&GarminTCv323::GetTrainingCenterDatabase); }
};

// Builds a main that runs the slots without a GUI application. The .moc include that follows is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestTrainingCenterV2)
#include "test_trainingcenterv2.moc"
