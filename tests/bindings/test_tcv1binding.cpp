// The binding of Training Center version 1 history files: every getter reads
// its own element over a document that holds each element of the tree once.
#include "BindingRows.h"
#include "GarminTCv313.h"

#include <QtTest>

#include <functional>

using namespace GarminTCv313;

namespace {

// Each element of the tree once, every value its own, so that a getter that
// reads a neighbour (or the same tag under another parent) shows. An
// extension point holds a text naming its parent.
const QByteArray kEveryElement = QByteArray("<TrainingCenterDatabase xmlns=\"") + kTrainingCenterV1Namespace + "\">"
    "<History>"
    "<Running Name=\"runs\">"
    "<Folder Name=\"sub runs\"><Run><Notes>sub run</Notes></Run></Folder>"
    "<Run>"
    "<Lap StartTime=\"2006-05-01T10:00:00Z\"><TotalTimeSeconds>601.5</TotalTimeSeconds>"
    "<DistanceMeters>2001.25</DistanceMeters><MaximumSpeed>5.75</MaximumSpeed><Calories>65535</Calories>"
    "<AverageHeartRateBpm>141</AverageHeartRateBpm><MaximumHeartRateBpm>255</MaximumHeartRateBpm>"
    "<Intensity>Active</Intensity><Cadence>88</Cadence><TriggerMethod>Manual</TriggerMethod>"
    "<Track><Trackpoint><Time>2006-05-01T10:00:01Z</Time>"
    "<Position><LatitudeDegrees>47.25</LatitudeDegrees><LongitudeDegrees>-122.5</LongitudeDegrees></Position>"
    "<AltitudeMeters>12.5</AltitudeMeters><DistanceMeters>3.75</DistanceMeters><HeartRateBpm>97</HeartRateBpm>"
    "<Cadence>61</Cadence><SensorState>Present</SensorState><Extensions>of trackpoint</Extensions></Trackpoint></Track>"
    "<Notes>lap notes</Notes><Extensions>of lap</Extensions></Lap>"
    "<Notes>run notes</Notes>"
    "<Training VirtualPartner=\"true\"><QuickWorkoutResults><TotalTimeSeconds>1800.5</TotalTimeSeconds>"
    "<DistanceMeters>5000.5</DistanceMeters></QuickWorkoutResults>"
    "<Plan Type=\"Workout\" IntervalWorkout=\"false\"><Name>plan name</Name><Extensions>of plan</Extensions></Plan></Training>"
    "<Extensions>of run</Extensions></Run>"
    "<Week StartDay=\"Monday\"><Notes>week notes</Notes></Week>"
    "<Notes>running notes</Notes><Extensions>of running</Extensions>"
    "</Running>"
    "<Biking Name=\"rides\"/><Other Name=\"others\"/>"
    "<MultiSport Name=\"multi\"><Folder Name=\"sub multi\"/>"
    "<MultiSportSession><FirstSport Sport=\"Running\"><Run><Notes>first leg</Notes></Run></FirstSport>"
    "<NextSport Sport=\"Biking\"><Transition StartTime=\"T2\"><Calories>12</Calories></Transition>"
    "<Run><Notes>next leg</Notes></Run></NextSport><Notes>session notes</Notes></MultiSportSession>"
    "<Week StartDay=\"Sunday\"/><Notes>multi notes</Notes><Extensions>of multisport</Extensions></MultiSport>"
    "<Extensions>of history</Extensions>"
    "</History>"
    "<Workouts>"
    "<Running Name=\"run workouts\"><Folder Name=\"sub workouts\"/>"
    "<Workout><Name>intervals</Name><Step><StepId>4294967295</StepId></Step><ScheduledOn>2006-06-01</ScheduledOn>"
    "<Notes>workout notes</Notes><Extensions>of workout</Extensions></Workout>"
    "<Extensions>of workout folder</Extensions></Running>"
    "<Biking Name=\"ride workouts\"/><Other Name=\"other workouts\"/><Extensions>of workouts</Extensions>"
    "</Workouts>"
    "<Courses><CourseFolder Name=\"courses\"><Folder Name=\"sub courses\"/>"
    "<Course><Name>loop</Name>"
    "<Lap><TotalTimeSeconds>900.5</TotalTimeSeconds><DistanceMeters>3000.5</DistanceMeters>"
    "<BeginPosition><LatitudeDegrees>1.5</LatitudeDegrees><LongitudeDegrees>2.5</LongitudeDegrees></BeginPosition>"
    "<BeginAltitudeMeters>100.25</BeginAltitudeMeters>"
    "<EndPosition><LatitudeDegrees>3.5</LatitudeDegrees><LongitudeDegrees>4.5</LongitudeDegrees></EndPosition>"
    "<EndAltitudeMeters>110.75</EndAltitudeMeters><AverageHeartRateBpm>131</AverageHeartRateBpm>"
    "<MaximumHeartRateBpm>171</MaximumHeartRateBpm><Intensity>Resting</Intensity><Cadence>77</Cadence>"
    "<Extensions>of course lap</Extensions></Lap>"
    "<Track><Trackpoint><Time>course point time</Time></Trackpoint></Track>"
    "<Notes>course notes</Notes>"
    "<CoursePoint><Name>summit</Name><Time>2006-07-01T08:00:00Z</Time>"
    "<Position><LatitudeDegrees>5.5</LatitudeDegrees><LongitudeDegrees>6.5</LongitudeDegrees></Position>"
    "<AltitudeMeters>222.5</AltitudeMeters><PointType>Summit</PointType><Notes>point notes</Notes>"
    "<Extensions>of course point</Extensions></CoursePoint>"
    "<Extensions>of course</Extensions></Course>"
    "<Notes>course folder notes</Notes><Extensions>of course folder</Extensions></CourseFolder>"
    "<Extensions>of courses</Extensions></Courses>"
    "<Extensions>of root</Extensions>"
    "</TrainingCenterDatabase>";

// The elements that the setters reach, with no value of their own.
const QByteArray kNoValues = QByteArray("<TrainingCenterDatabase xmlns=\"") + kTrainingCenterV1Namespace + "\">"
    "<History><Running><Run><Lap><Track><Trackpoint><Position/></Trackpoint></Track></Lap>"
    "<Training><QuickWorkoutResults/><Plan/></Training></Run><Week/></Running>"
    "<MultiSport><MultiSportSession><FirstSport/><NextSport/></MultiSportSession></MultiSport></History>"
    "<Workouts><Running><Workout><Step/></Workout></Running></Workouts>"
    "<Courses><CourseFolder><Course><Lap/><CoursePoint/></Course></CourseFolder></Courses>"
    "</TrainingCenterDatabase>";

using Root = TXML_TCTrainingCenterDatabase_t;
using Reader = std::function<QString(const Root &)>;

// Formats a number with up to 12 significant digits, in fixed or exponent form, whichever is
// shorter. The fixture's whole numbers and halves therefore print as written: 4294967295 has ten
// digits and prints whole, 601.5 prints as "601.5", and a count of 1 prints as "1". Every numeric
// getter and every list count goes through here.
QString N(double v) { return QString::number(v, 'g', 12); }
// Gives back the same words the fixture uses in its boolean attributes, so a bool getter's result
// compares directly with "true" or "false".
QString B(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
// A list's count and the reader's value of its first item.
template <class List, class F> QString First(const List &list, F value)
{
    // The count comes before the first item, so a getter that also gathered nested or neighbouring
    // elements fails on the count even when item 0 is right. For the single direct Folder under
    // Running this yields "1|sub runs". The value reader gets whatever Get_Item(0) returns, which
    // may itself be a list, as it is for tracks.
    return N(list.Count()) + QLatin1Char('|') + value(list.Get_Item(0));
}

// Each path helper walks down from the root again on every call and takes item 0 wherever the path
// passes a list, so it names one element of kEveryElement or kNoValues. Readers use these helpers
// to reach the element under test, and the setter rows pass them as the path that SetThenGet
// follows.
TXML_TCHistoryFolder_t Running(const Root &r) { return r.Get_History().Get_Running(); }
// Item 0 of the run list is the run directly under Running; the run inside the sub-folder is not
// in this list, as the edge case on a sub-folder's runs checks.
TXML_TCRun_t Run(const Root &r) { return Running(r).Get_Run().Get_Item(0); }
TXML_TCActivityLap_t Lap(const Root &r) { return Run(r).Get_Lap().Get_Item(0); }
// A lap's Track list holds tracks, and each track is itself a list of trackpoints, hence the two
// Get_Item(0) calls: the first picks the track, the second its first trackpoint.
TXML_TCTrackpoint_t Point(const Root &r) { return Lap(r).Get_Track().Get_Item(0).Get_Item(0); }
// Training is a single child of the run, reached without an index, unlike the lap list above.
TXML_TCTraining_t Training(const Root &r) { return Run(r).Get_Training(); }
// MultiSport is the history's multisport folder; its sessions, weeks and sub-folders are lists
// reached from here.
TXML_TCMultiSportFolder_t Multi(const Root &r) { return r.Get_History().Get_MultiSport(); }
TXML_TCMultiSportSession_t Session(const Root &r) { return Multi(r).Get_MultiSportSession().Get_Item(0); }
// Only the Running folder of Workouts holds a workout in the fixtures; Biking and Other are read
// for their names alone.
TXML_TCWorkoutFolder_t WorkoutFolder(const Root &r) { return r.Get_Workouts().Get_Running(); }
TXML_TCWorkout_t Workout(const Root &r) { return WorkoutFolder(r).Get_Workout().Get_Item(0); }
// CourseFolder is a single child of Courses, while its courses form a list.
TXML_TCCourseFolder_t CourseFolder(const Root &r) { return r.Get_Courses().Get_CourseFolder(); }
TXML_TCCourse_t Course(const Root &r) { return CourseFolder(r).Get_Course().Get_Item(0); }
// A course's Lap list yields course laps, a type other than the activity laps of a run, with begin
// and end positions and altitudes.
TXML_TCCourseLap_t CourseLap(const Root &r) { return Course(r).Get_Lap().Get_Item(0); }
TXML_TCCoursePoint_t CoursePoint(const Root &r) { return Course(r).Get_CoursePoint().Get_Item(0); }
// Position is a single child of the trackpoint; kNoValues gives it as an empty element, so the
// latitude and longitude setters must make their own children in it.
TXML_TCPosition_t PointPosition(const Root &r) { return Point(r).Get_Position(); }
TXML_TCQuickWorkout_t Quick(const Root &r) { return Training(r).Get_QuickWorkoutResults(); }
TXML_TCPlan_t Plan(const Root &r) { return Training(r).Get_Plan(); }
// Weeks under a history folder form a list; item 0 is the week with StartDay "Monday" in
// kEveryElement.
TXML_TCWeek_t Week(const Root &r) { return Running(r).Get_Week().Get_Item(0); }
// FirstSport is a single child of the session, while NextSport is a list, hence the Get_Item(0) in
// the next helper.
TXML_TCFirstSport_t FirstSport(const Root &r) { return Session(r).Get_FirstSport(); }
TXML_TCNextSport_t NextSport(const Root &r) { return Session(r).Get_NextSport().Get_Item(0); }
// Steps are read through the abstract step type, whose StepId the reader and setter rows use.
TXML_TCAbstractStep_t Step(const Root &r) { return Workout(r).Get_Step().Get_Item(0); }
// An extension point by the text its fixture element holds.
QString Ext(const TXML_TCExtensions_t &e) { return e.exists() ? e.text() : QStringLiteral("missing"); }

// Parses the bytes with an explicit length, so the parse does not rely on a terminating zero,
// under the document name "v1.hst", then binds the root element. A root in another namespace ends
// as a WrongRoot error once the row runs through Outcome, as the version 2 edge case shows.
Root Bind(const QByteArray &xml)
{
    return GetTrainingCenterDatabase(TXmlDocument::parse(xml.constData(), std::size_t(xml.size()), "v1.hst"));
}

// The text of what a reader gives, or "error <kind>: <value>".
QString Outcome(const Reader &read, const QByteArray &xml) { return bindingrows::Outcome(read, &Bind, xml); }

} // namespace

// Registers the reader function type with Qt's meta-type system, which QTest::addColumn and QFETCH
// need in order to hold a std::function in a data table.
Q_DECLARE_METATYPE(Reader)

class TestTrainingCenterV1Binding : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a reader with the text it must give over kEveryElement. Every value in that
    // fixture is unique. A getter that reads a sibling, a same-named tag under another parent or a
    // nested descendant therefore returns some other fixture value, and the row fails showing that
    // value.
    void everyGetterReadsItsOwnElement_data()
    {
        QTest::addColumn<Reader>("read");
        QTest::addColumn<QString>("expected");
        // Keeps each row to one line: the name tags the row in test output, and the expected text
        // is read as UTF-8.
        auto row = [](const char *name, Reader read, const char *expected) {
            QTest::newRow(name) << read << QString::fromUtf8(expected);
        };
        // The root and the history.
        row("root Extensions", [](auto &r) { return Ext(r.Get_Extensions()); }, "of root");
        // The history's Extensions sits after all its folders, each of which has an Extensions of
        // its own, and the root has one more after Courses; only a read of the direct child finds
        // "of history".
        row("History Extensions", [](auto &r) { return Ext(r.Get_History().Get_Extensions()); }, "of history");
        // Biking and Other are empty folders whose only value is a Name attribute, which is enough
        // to tell them apart from Running.
        row("History Biking", [](auto &r) { return r.Get_History().Get_Biking().Get_Name(); }, "rides");
        row("History Other", [](auto &r) { return r.Get_History().Get_Other().Get_Name(); }, "others");
        // A history folder.
        row("HistoryFolder Name", [](auto &r) { return Running(r).Get_Name(); }, "runs");
        // Running holds one Folder; a count other than 1 would mean the getter also took folders
        // under other parents.
        row("HistoryFolder Folder", [](auto &r) {
            return First(Running(r).Get_Folder(), [](auto f) { return f.Get_Name(); });
        }, "1|sub runs");
        // The sub-folder's run carries "sub run" and comes first in document order. "1|run notes"
        // shows that the list takes only the Run children directly under Running.
        row("HistoryFolder Run", [](auto &r) {
            return First(Running(r).Get_Run(), [](auto run) { return run.Get_Notes(); });
        }, "1|run notes");
        // A week has its own Notes, placed before the folder's Notes. Read through the week they
        // must give "week notes", not "running notes".
        row("HistoryFolder Week", [](auto &r) {
            return First(Running(r).Get_Week(), [](auto w) { return w.Get_StartDay() + "|" + w.Get_Notes(); });
        }, "1|Monday|week notes");
        // Notes under Running comes after the run, the lap and the week, each of which has Notes
        // of its own, so only a lookup among direct children yields "running notes".
        row("HistoryFolder Notes", [](auto &r) { return Running(r).Get_Notes(); }, "running notes");
        row("HistoryFolder Extensions", [](auto &r) { return Ext(Running(r).Get_Extensions()); }, "of running");
        // A run and its activity lap.
        row("Run Lap", [](auto &r) { return First(Run(r).Get_Lap(), [](auto l) { return l.Get_StartTime(); }); },
            "1|2006-05-01T10:00:00Z");
        // The run's Extensions follows its training, whose plan has an Extensions too, so the two
        // must not be confused.
        row("Run Extensions", [](auto &r) { return Ext(Run(r).Get_Extensions()); }, "of run");
        // The lap's numbers differ from the same tags elsewhere: 601.5 seconds here against 1800.5
        // in the quick workout, and 2001.25 metres against 3.75 on the trackpoint.
        row("Lap TotalTimeSeconds", [](auto &r) { return N(Lap(r).Get_TotalTimeSeconds()); }, "601.5");
        row("Lap DistanceMeters", [](auto &r) { return N(Lap(r).Get_DistanceMeters()); }, "2001.25");
        row("Lap MaximumSpeed", [](auto &r) { return N(Lap(r).Get_MaximumSpeed()); }, "5.75");
        // 65535 is the largest value a std::uint16_t holds, the type the setter rows pass for
        // calories, so the top of the unsigned range must come through. Likewise 255 for a heart
        // rate that the setters pass as std::uint8_t.
        row("Lap Calories", [](auto &r) { return N(Lap(r).Get_Calories()); }, "65535");
        row("Lap AverageHeartRateBpm", [](auto &r) { return N(Lap(r).Get_AverageHeartRateBpm()); }, "141");
        row("Lap MaximumHeartRateBpm", [](auto &r) { return N(Lap(r).Get_MaximumHeartRateBpm()); }, "255");
        // Intensity and TriggerMethod come back as the element's text, as written.
        row("Lap Intensity", [](auto &r) { return Lap(r).Get_Intensity(); }, "Active");
        row("Lap Cadence", [](auto &r) { return N(Lap(r).Get_Cadence()); }, "88");
        row("Lap TriggerMethod", [](auto &r) { return Lap(r).Get_TriggerMethod(); }, "Manual");
        // The value here is the first track's own count of trackpoints, so "1|1" means one track
        // holding one point.
        row("Lap Track", [](auto &r) { return First(Lap(r).Get_Track(), [](auto t) { return N(t.Count()); }); }, "1|1");
        row("Lap Notes", [](auto &r) { return Lap(r).Get_Notes(); }, "lap notes");
        row("Lap Extensions", [](auto &r) { return Ext(Lap(r).Get_Extensions()); }, "of lap");
        // A trackpoint and its position.
        row("Trackpoint Time", [](auto &r) { return Point(r).Get_Time(); }, "2006-05-01T10:00:01Z");
        // The trackpoint's Position is read through the Position type, and N keeps the sign,
        // giving "-122.5".
        row("Position LatitudeDegrees", [](auto &r) { return N(Point(r).Get_Position().Get_LatitudeDegrees()); }, "47.25");
        row("Position LongitudeDegrees", [](auto &r) { return N(Point(r).Get_Position().Get_LongitudeDegrees()); }, "-122.5");
        row("Trackpoint AltitudeMeters", [](auto &r) { return N(Point(r).Get_AltitudeMeters()); }, "12.5");
        // The trackpoint's DistanceMeters must not be confused with the lap's, which the fixture
        // gives as 2001.25.
        row("Trackpoint DistanceMeters", [](auto &r) { return N(Point(r).Get_DistanceMeters()); }, "3.75");
        row("Trackpoint HeartRateBpm", [](auto &r) { return N(Point(r).Get_HeartRateBpm()); }, "97");
        row("Trackpoint Cadence", [](auto &r) { return N(Point(r).Get_Cadence()); }, "61");
        row("Trackpoint SensorState", [](auto &r) { return Point(r).Get_SensorState(); }, "Present");
        row("Trackpoint Extensions", [](auto &r) { return Ext(Point(r).Get_Extensions()); }, "of trackpoint");
        // A run's training.
        row("Training VirtualPartner", [](auto &r) { return B(Training(r).Get_VirtualPartner()); }, "true");
        // The quick workout's total time is 1800.5 against 601.5 on the lap, so a getter reaching
        // the lap's element would show.
        row("QuickWorkout TotalTimeSeconds",
            [](auto &r) { return N(Training(r).Get_QuickWorkoutResults().Get_TotalTimeSeconds()); }, "1800.5");
        row("QuickWorkout DistanceMeters",
            [](auto &r) { return N(Training(r).Get_QuickWorkoutResults().Get_DistanceMeters()); }, "5000.5");
        // Type and IntervalWorkout are attributes of Plan, while Name is a child element; each is
        // read on its own.
        row("Plan Type", [](auto &r) { return Training(r).Get_Plan().Get_Type(); }, "Workout");
        row("Plan IntervalWorkout", [](auto &r) { return B(Training(r).Get_Plan().Get_IntervalWorkout()); }, "false");
        row("Plan Name", [](auto &r) { return Training(r).Get_Plan().Get_Name(); }, "plan name");
        row("Plan Extensions", [](auto &r) { return Ext(Training(r).Get_Plan().Get_Extensions()); }, "of plan");
        // The multisport folder and its session.
        row("MultiSportFolder Name", [](auto &r) { return Multi(r).Get_Name(); }, "multi");
        row("MultiSportFolder Folder", [](auto &r) {
            return First(Multi(r).Get_Folder(), [](auto f) { return f.Get_Name(); });
        }, "1|sub multi");
        // The session's Notes comes after its sports, whose runs carry "first leg" and "next leg",
        // so the session getter must pass over those nested notes.
        row("MultiSportFolder MultiSportSession", [](auto &r) {
            return First(Multi(r).Get_MultiSportSession(), [](auto s) { return s.Get_Notes(); });
        }, "1|session notes");
        // The multisport week is self-closing and is read only for its StartDay attribute,
        // "Sunday" against the running folder's "Monday".
        row("MultiSportFolder Week", [](auto &r) {
            return First(Multi(r).Get_Week(), [](auto w) { return w.Get_StartDay(); });
        }, "1|Sunday");
        row("MultiSportFolder Notes", [](auto &r) { return Multi(r).Get_Notes(); }, "multi notes");
        row("MultiSportFolder Extensions", [](auto &r) { return Ext(Multi(r).Get_Extensions()); }, "of multisport");
        // FirstSport is read as one child, while NextSport below is read as a list through First;
        // each has a Sport attribute and a run of its own.
        row("FirstSport Sport", [](auto &r) { return Session(r).Get_FirstSport().Get_Sport(); }, "Running");
        row("FirstSport Run", [](auto &r) { return Session(r).Get_FirstSport().Get_Run().Get_Notes(); }, "first leg");
        row("NextSport Sport", [](auto &r) {
            return First(Session(r).Get_NextSport(), [](auto s) { return s.Get_Sport(); });
        }, "1|Biking");
        // The transition is read with the getters of an activity lap: its StartTime attribute
        // comes back as the raw text "T2" and its Calories as 12.
        row("NextSport Transition is an activity lap", [](auto &r) {
            const auto t = Session(r).Get_NextSport().Get_Item(0).Get_Transition();
            return t.Get_StartTime() + "|" + N(t.Get_Calories());
        }, "T2|12");
        row("NextSport Run", [](auto &r) { return Session(r).Get_NextSport().Get_Item(0).Get_Run().Get_Notes(); },
            "next leg");
        // Workouts.
        row("Workouts Running", [](auto &r) { return WorkoutFolder(r).Get_Name(); }, "run workouts");
        // Each workout folder has its own Name attribute, so Running, Biking and Other cannot
        // stand in for each other.
        row("Workouts Biking", [](auto &r) { return r.Get_Workouts().Get_Biking().Get_Name(); }, "ride workouts");
        row("Workouts Other", [](auto &r) { return r.Get_Workouts().Get_Other().Get_Name(); }, "other workouts");
        row("Workouts Extensions", [](auto &r) { return Ext(r.Get_Workouts().Get_Extensions()); }, "of workouts");
        row("WorkoutFolder Folder", [](auto &r) {
            return First(WorkoutFolder(r).Get_Folder(), [](auto f) { return f.Get_Name(); });
        }, "1|sub workouts");
        row("WorkoutFolder Workout", [](auto &r) {
            return First(WorkoutFolder(r).Get_Workout(), [](auto w) { return w.Get_Name(); });
        }, "1|intervals");
        row("WorkoutFolder Extensions", [](auto &r) { return Ext(WorkoutFolder(r).Get_Extensions()); },
            "of workout folder");
        // 4294967295 is the largest std::uint32_t. The cast to double lets N print all ten digits,
        // and its 12 significant digits keep them out of exponent form.
        row("Workout Step", [](auto &r) {
            return First(Workout(r).Get_Step(), [](auto s) { return N(double(s.Get_StepId())); });
        }, "1|4294967295");
        // ScheduledOn is a list of plain texts rather than of elements, so the identity reader
        // gives each date as written.
        row("Workout ScheduledOn", [](auto &r) {
            return First(Workout(r).Get_ScheduledOn(), [](const QString &date) { return date; });
        }, "1|2006-06-01");
        row("Workout Notes", [](auto &r) { return Workout(r).Get_Notes(); }, "workout notes");
        row("Workout Extensions", [](auto &r) { return Ext(Workout(r).Get_Extensions()); }, "of workout");
        // Courses.
        row("Courses Extensions", [](auto &r) { return Ext(r.Get_Courses().Get_Extensions()); }, "of courses");
        // The course folder's Name is an attribute, while its sub-folder carries "sub courses" in
        // the same attribute one level down.
        row("CourseFolder Name", [](auto &r) { return CourseFolder(r).Get_Name(); }, "courses");
        row("CourseFolder Folder", [](auto &r) {
            return First(CourseFolder(r).Get_Folder(), [](auto f) { return f.Get_Name(); });
        }, "1|sub courses");
        row("CourseFolder Notes", [](auto &r) { return CourseFolder(r).Get_Notes(); }, "course folder notes");
        row("CourseFolder Extensions", [](auto &r) { return Ext(CourseFolder(r).Get_Extensions()); },
            "of course folder");
        row("Course Name", [](auto &r) { return Course(r).Get_Name(); }, "loop");
        // The track's only point has the Time "course point time", which is no date: the getter
        // passes the text on unchecked.
        row("Course Track", [](auto &r) {
            return First(Course(r).Get_Track(), [](auto t) { return t.Get_Item(0).Get_Time(); });
        }, "1|course point time");
        row("Course Notes", [](auto &r) { return Course(r).Get_Notes(); }, "course notes");
        row("Course Extensions", [](auto &r) { return Ext(Course(r).Get_Extensions()); }, "of course");
        // The course lap's values differ from the activity lap's: 900.5 seconds and 3000.5 metres
        // against 601.5 and 2001.25.
        row("CourseLap TotalTimeSeconds", [](auto &r) { return N(CourseLap(r).Get_TotalTimeSeconds()); }, "900.5");
        row("CourseLap DistanceMeters", [](auto &r) { return N(CourseLap(r).Get_DistanceMeters()); }, "3000.5");
        // Begin and end positions are both of the Position type under one lap, with different
        // numbers, so swapped getters would fail.
        row("CourseLap BeginPosition", [](auto &r) {
            const auto p = CourseLap(r).Get_BeginPosition();
            return N(p.Get_LatitudeDegrees()) + "|" + N(p.Get_LongitudeDegrees());
        }, "1.5|2.5");
        // The begin and end altitudes, 100.25 and 110.75, sit on either side of the end position
        // in the fixture and must each be read from their own element.
        row("CourseLap BeginAltitudeMeters", [](auto &r) { return N(CourseLap(r).Get_BeginAltitudeMeters()); }, "100.25");
        row("CourseLap EndPosition", [](auto &r) {
            const auto p = CourseLap(r).Get_EndPosition();
            return N(p.Get_LatitudeDegrees()) + "|" + N(p.Get_LongitudeDegrees());
        }, "3.5|4.5");
        row("CourseLap EndAltitudeMeters", [](auto &r) { return N(CourseLap(r).Get_EndAltitudeMeters()); }, "110.75");
        row("CourseLap AverageHeartRateBpm", [](auto &r) { return N(CourseLap(r).Get_AverageHeartRateBpm()); }, "131");
        row("CourseLap MaximumHeartRateBpm", [](auto &r) { return N(CourseLap(r).Get_MaximumHeartRateBpm()); }, "171");
        // "Resting" here against "Active" on the activity lap, so reading the wrong lap type's
        // element shows.
        row("CourseLap Intensity", [](auto &r) { return CourseLap(r).Get_Intensity(); }, "Resting");
        row("CourseLap Cadence", [](auto &r) { return N(CourseLap(r).Get_Cadence()); }, "77");
        row("CourseLap Extensions", [](auto &r) { return Ext(CourseLap(r).Get_Extensions()); }, "of course lap");
        // The point's Name "summit" and PointType "Summit" differ only in case, so the two getters
        // cannot stand in for each other.
        row("CoursePoint Name", [](auto &r) { return CoursePoint(r).Get_Name(); }, "summit");
        row("CoursePoint Time", [](auto &r) { return CoursePoint(r).Get_Time(); }, "2006-07-01T08:00:00Z");
        row("CoursePoint Position", [](auto &r) {
            const auto p = CoursePoint(r).Get_Position();
            return N(p.Get_LatitudeDegrees()) + "|" + N(p.Get_LongitudeDegrees());
        }, "5.5|6.5");
        row("CoursePoint AltitudeMeters", [](auto &r) { return N(CoursePoint(r).Get_AltitudeMeters()); }, "222.5");
        row("CoursePoint PointType", [](auto &r) { return CoursePoint(r).Get_PointType(); }, "Summit");
        row("CoursePoint Notes", [](auto &r) { return CoursePoint(r).Get_Notes(); }, "point notes");
        row("CoursePoint Extensions", [](auto &r) { return Ext(CoursePoint(r).Get_Extensions()); }, "of course point");
    }
    // Each row binds a fresh parse of kEveryElement through Outcome and compares the reader's
    // text, or the error text, with the expected one.
    void everyGetterReadsItsOwnElement()
    {
        QFETCH(Reader, read);
        QFETCH(QString, expected);
        QCOMPARE(Outcome(read, kEveryElement), expected);
    }

    // Each setter writes its own element or attribute: the getter reads the new
    // value back, over a document that holds the value already and over one
    // where the element or attribute is missing and the setter makes it.
    void everySetterWritesItsOwnElement_data()
    {
        using bindingrows::SetThenGet;
        // Each setter row carries the document it runs on, so the same write is tried over full
        // values and over bare elements.
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<Reader>("write");
        QTest::addColumn<QString>("expected");
        // Every entry yields two rows with the same expected read-back text. The first runs over
        // kEveryElement, where the setter replaces a value. The second, named with ", missing",
        // runs over kNoValues, where the element or attribute is absent and the setter must make
        // it.
        auto row = [](const char *name, Reader write, const QString &expected) {
            QTest::newRow(name) << kEveryElement << write << expected;
            QTest::newRow(qPrintable(QStringLiteral("%1, missing").arg(QString::fromUtf8(name)))) << kNoValues << write
                                                                                            << expected;
        };
        // A text value is the row's name; numbers differ from the fixture's.
        auto text = [&](const char *name, auto path, auto set, auto get) {
            // A text row writes its own name as the value, for example "Lap Notes", which appears
            // in neither fixture, so reading it back proves the write reached the getter's
            // element.
            row(name, SetThenGet(path, set, QString::fromUtf8(name), get), QString::fromUtf8(name));
        };
        auto value = [&](const char *name, auto path, auto set, auto v, auto get) {
            // A number row expects bindingrows::Str of the value written; each value differs from
            // the fixture's, such as 7.25 seconds against 601.5.
            row(name, SetThenGet(path, set, v, get), bindingrows::Str(v));
        };
        using HF = TXML_TCHistoryFolder_t;
        // The path helper locates the element, then the member pointers name the setter and the
        // getter on that same type.
        text("HistoryFolder Name", Running, &HF::Set_Name, &HF::Get_Name);
        text("HistoryFolder Notes", Running, &HF::Set_Notes, &HF::Get_Notes);
        text("Run Notes", Run, &TXML_TCRun_t::Set_Notes, &TXML_TCRun_t::Get_Notes);
        using AL = TXML_TCActivityLap_t;
        // StartTime is an attribute; in kNoValues the lap has none, so the missing row checks that
        // the setter adds it.
        text("Lap StartTime", Lap, &AL::Set_StartTime, &AL::Get_StartTime);
        value("Lap TotalTimeSeconds", Lap, &AL::Set_TotalTimeSeconds, 7.25, &AL::Get_TotalTimeSeconds);
        value("Lap DistanceMeters", Lap, &AL::Set_DistanceMeters, 8.25, &AL::Get_DistanceMeters);
        value("Lap MaximumSpeed", Lap, &AL::Set_MaximumSpeed, 9.25, &AL::Get_MaximumSpeed);
        // 40000 fits a std::uint16_t but differs from the fixture's 65535; the heart rates and
        // cadences use values from 201 up, within a std::uint8_t.
        value("Lap Calories", Lap, &AL::Set_Calories, std::uint16_t(40000), &AL::Get_Calories);
        value("Lap AverageHeartRateBpm", Lap, &AL::Set_AverageHeartRateBpm, std::uint8_t(201), &AL::Get_AverageHeartRateBpm);
        value("Lap MaximumHeartRateBpm", Lap, &AL::Set_MaximumHeartRateBpm, std::uint8_t(202), &AL::Get_MaximumHeartRateBpm);
        text("Lap Intensity", Lap, &AL::Set_Intensity, &AL::Get_Intensity);
        value("Lap Cadence", Lap, &AL::Set_Cadence, std::uint8_t(203), &AL::Get_Cadence);
        text("Lap TriggerMethod", Lap, &AL::Set_TriggerMethod, &AL::Get_TriggerMethod);
        text("Lap Notes", Lap, &AL::Set_Notes, &AL::Get_Notes);
        using TP = TXML_TCTrackpoint_t;
        text("Trackpoint Time", Point, &TP::Set_Time, &TP::Get_Time);
        // A negative altitude checks that the sign survives both the write and the read.
        value("Trackpoint AltitudeMeters", Point, &TP::Set_AltitudeMeters, -1.5, &TP::Get_AltitudeMeters);
        value("Trackpoint DistanceMeters", Point, &TP::Set_DistanceMeters, 11.5, &TP::Get_DistanceMeters);
        value("Trackpoint HeartRateBpm", Point, &TP::Set_HeartRateBpm, std::uint8_t(204), &TP::Get_HeartRateBpm);
        value("Trackpoint Cadence", Point, &TP::Set_Cadence, std::uint8_t(205), &TP::Get_Cadence);
        text("Trackpoint SensorState", Point, &TP::Set_SensorState, &TP::Get_SensorState);
        using PO = TXML_TCPosition_t;
        // Latitude and longitude go under the trackpoint's Position, which kNoValues gives empty.
        value("Position LatitudeDegrees", PointPosition, &PO::Set_LatitudeDegrees, -33.75, &PO::Get_LatitudeDegrees);
        value("Position LongitudeDegrees", PointPosition, &PO::Set_LongitudeDegrees, 151.25, &PO::Get_LongitudeDegrees);
        // false is the opposite of the fixture's VirtualPartner, and in kNoValues Training has no
        // such attribute.
        value("Training VirtualPartner", Training, &TXML_TCTraining_t::Set_VirtualPartner, false,
              &TXML_TCTraining_t::Get_VirtualPartner);
        using QW = TXML_TCQuickWorkout_t;
        value("QuickWorkout TotalTimeSeconds", Quick, &QW::Set_TotalTimeSeconds, 12.5, &QW::Get_TotalTimeSeconds);
        value("QuickWorkout DistanceMeters", Quick, &QW::Set_DistanceMeters, 13.5, &QW::Get_DistanceMeters);
        using PL = TXML_TCPlan_t;
        text("Plan Type", Plan, &PL::Set_Type, &PL::Get_Type);
        // true is the opposite of the fixture's IntervalWorkout.
        value("Plan IntervalWorkout", Plan, &PL::Set_IntervalWorkout, true, &PL::Get_IntervalWorkout);
        text("Plan Name", Plan, &PL::Set_Name, &PL::Get_Name);
        // Week is reached as item 0 of Running's weeks; kNoValues gives it with no StartDay
        // attribute and no Notes.
        text("Week StartDay", Week, &TXML_TCWeek_t::Set_StartDay, &TXML_TCWeek_t::Get_StartDay);
        text("Week Notes", Week, &TXML_TCWeek_t::Set_Notes, &TXML_TCWeek_t::Get_Notes);
        using MF = TXML_TCMultiSportFolder_t;
        text("MultiSportFolder Name", Multi, &MF::Set_Name, &MF::Get_Name);
        text("MultiSportFolder Notes", Multi, &MF::Set_Notes, &MF::Get_Notes);
        text("MultiSportSession Notes", Session, &TXML_TCMultiSportSession_t::Set_Notes,
             &TXML_TCMultiSportSession_t::Get_Notes);
        // FirstSport and NextSport are empty in kNoValues, so the Sport attribute must be made on
        // each; NextSport is reached through its list's item 0.
        text("FirstSport Sport", FirstSport, &TXML_TCFirstSport_t::Set_Sport, &TXML_TCFirstSport_t::Get_Sport);
        text("NextSport Sport", NextSport, &TXML_TCNextSport_t::Set_Sport, &TXML_TCNextSport_t::Get_Sport);
        text("WorkoutFolder Name", WorkoutFolder, &TXML_TCWorkoutFolder_t::Set_Name, &TXML_TCWorkoutFolder_t::Get_Name);
        text("Workout Name", Workout, &TXML_TCWorkout_t::Set_Name, &TXML_TCWorkout_t::Get_Name);
        text("Workout Notes", Workout, &TXML_TCWorkout_t::Set_Notes, &TXML_TCWorkout_t::Get_Notes);
        // 4000000000 is above the largest signed 32-bit value, 2147483647, but fits a
        // std::uint32_t, and it differs from the fixture's 4294967295.
        value("AbstractStep StepId", Step, &TXML_TCAbstractStep_t::Set_StepId, std::uint32_t(4000000000u),
              &TXML_TCAbstractStep_t::Get_StepId);
        text("CourseFolder Name", CourseFolder, &TXML_TCCourseFolder_t::Set_Name, &TXML_TCCourseFolder_t::Get_Name);
        text("CourseFolder Notes", CourseFolder, &TXML_TCCourseFolder_t::Set_Notes, &TXML_TCCourseFolder_t::Get_Notes);
        text("Course Name", Course, &TXML_TCCourse_t::Set_Name, &TXML_TCCourse_t::Get_Name);
        text("Course Notes", Course, &TXML_TCCourse_t::Set_Notes, &TXML_TCCourse_t::Get_Notes);
        using CL = TXML_TCCourseLap_t;
        // The course lap values run from 14.5 to 17.5 and from 206 to 208, none of which is in the
        // fixture.
        value("CourseLap TotalTimeSeconds", CourseLap, &CL::Set_TotalTimeSeconds, 14.5, &CL::Get_TotalTimeSeconds);
        value("CourseLap DistanceMeters", CourseLap, &CL::Set_DistanceMeters, 15.5, &CL::Get_DistanceMeters);
        value("CourseLap BeginAltitudeMeters", CourseLap, &CL::Set_BeginAltitudeMeters, 16.5, &CL::Get_BeginAltitudeMeters);
        value("CourseLap EndAltitudeMeters", CourseLap, &CL::Set_EndAltitudeMeters, 17.5, &CL::Get_EndAltitudeMeters);
        value("CourseLap AverageHeartRateBpm", CourseLap, &CL::Set_AverageHeartRateBpm, std::uint8_t(206),
              &CL::Get_AverageHeartRateBpm);
        value("CourseLap MaximumHeartRateBpm", CourseLap, &CL::Set_MaximumHeartRateBpm, std::uint8_t(207),
              &CL::Get_MaximumHeartRateBpm);
        text("CourseLap Intensity", CourseLap, &CL::Set_Intensity, &CL::Get_Intensity);
        value("CourseLap Cadence", CourseLap, &CL::Set_Cadence, std::uint8_t(208), &CL::Get_Cadence);
        using CP = TXML_TCCoursePoint_t;
        // kNoValues gives CoursePoint empty, so each of these setters must make its child under
        // it.
        text("CoursePoint Name", CoursePoint, &CP::Set_Name, &CP::Get_Name);
        text("CoursePoint Time", CoursePoint, &CP::Set_Time, &CP::Get_Time);
        value("CoursePoint AltitudeMeters", CoursePoint, &CP::Set_AltitudeMeters, 18.5, &CP::Get_AltitudeMeters);
        text("CoursePoint PointType", CoursePoint, &CP::Set_PointType, &CP::Get_PointType);
        text("CoursePoint Notes", CoursePoint, &CP::Set_Notes, &CP::Get_Notes);
    }
    // Each row binds its own document, so writes from one row never reach the next; the setter and
    // the read-back both happen inside the one reader.
    void everySetterWritesItsOwnElement()
    {
        QFETCH(QByteArray, xml);
        QFETCH(Reader, write);
        QFETCH(QString, expected);
        QCOMPARE(Outcome(write, xml), expected);
    }

    // Add appends after the parent's last child, Insert puts the item before
    // the item at the index; each list makes items of its own tag, and the
    // date list takes and gives text. A setter makes a missing child after the
    // last child in the parent's namespace and a missing attribute.
    void itemsAndMadeChildrenGoWhereTheRulesSay_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<Reader>("write");
        QTest::addColumn<QString>("expected");
        // Each document here is built from this opening tag plus its own body, so every row states
        // only the elements that matter to it.
        const QByteArray v1 = QByteArray("<TrainingCenterDatabase xmlns=\"") + kTrainingCenterV1Namespace + "\">";
        // Wraps the given children in a run under History and Running and closes every tag.
        auto run = [&](const char *inner) {
            return v1 + "<History><Running><Run>" + inner + "</Run></Running></History></TrainingCenterDatabase>";
        };
        // The run's last child is Lap b, with Notes between the laps, so the added lap lands after
        // b, at the end of the run.
        QTest::newRow("Lap Add") << run("<Lap StartTime=\"a\"/><Notes>n</Notes><Lap StartTime=\"b\"/>")
                                 << Reader([](auto &r) {
                                        Run(r).Get_Lap().Add().Set_StartTime("added");
                                        return Run(r).markup();
                                    })
                                 << "<Run><Lap StartTime=\"a\"/><Notes>n</Notes><Lap StartTime=\"b\"/>"
                                    "<Lap StartTime=\"added\"/></Run>";
        // Insert(1) places the new lap right before lap b, the item at index 1. That keeps it
        // after the Notes rather than next to lap a.
        QTest::newRow("Lap Insert") << run("<Lap StartTime=\"a\"/><Notes>n</Notes><Lap StartTime=\"b\"/>")
                                    << Reader([](auto &r) {
                                           Run(r).Get_Lap().Insert(1).Set_StartTime("inserted");
                                           return Run(r).markup();
                                       })
                                    << "<Run><Lap StartTime=\"a\"/><Notes>n</Notes><Lap StartTime=\"inserted\"/>"
                                       "<Lap StartTime=\"b\"/></Run>";
        // A track is itself a list: Add after point 1, then Insert(0) before it, gives the times
        // 0, 1, 2 in document order.
        QTest::newRow("Track items") << run("<Lap><Track><Trackpoint><Time>1</Time></Trackpoint></Track></Lap>")
                                     << Reader([](auto &r) {
                                            const auto track = Lap(r).Get_Track().Get_Item(0);
                                            track.Add().Set_Time("2");
                                            track.Insert(0).Set_Time("0");
                                            QStringList times;
                                            for (int i = 0; i < track.Count(); ++i)
                                                times << track.Get_Item(i).Get_Time();
                                            return times.join('|');
                                        })
                                     << "0|1|2";
        // The course holds only a Name. Add makes a Lap after it, and setting BeginAltitudeMeters
        // on that item shows the list's items are course laps. Reading back through CourseLap then
        // finds the same new element.
        QTest::newRow("a course's Lap is a course lap")
            << v1 + "<Courses><CourseFolder><Course><Name>c</Name></Course></CourseFolder></Courses></TrainingCenterDatabase>"
            << Reader([](auto &r) {
                   Course(r).Get_Lap().Add().Set_BeginAltitudeMeters(5.5);
                   return Course(r).markup() + "|" + N(CourseLap(r).Get_BeginAltitudeMeters());
               })
            << "<Course><Name>c</Name><Lap><BeginAltitudeMeters>5.5</BeginAltitudeMeters></Lap></Course>|5.5";
        // Add appends after the workout's last child, which is Notes, so the new date goes after
        // Notes. Insert(0) goes before the existing date. The list still reads all three, as texts
        // in document order.
        QTest::newRow("ScheduledOn takes and gives text")
            << v1 + "<Workouts><Running><Workout><ScheduledOn>2006-06-01</ScheduledOn><Notes>w</Notes></Workout>"
                    "</Running></Workouts></TrainingCenterDatabase>"
            << Reader([](auto &r) {
                   Workout(r).Get_ScheduledOn().Add("2006-06-08");
                   Workout(r).Get_ScheduledOn().Insert(0, "2006-05-25");
                   const auto dates = Workout(r).Get_ScheduledOn();
                   QStringList texts;
                   for (int i = 0; i < dates.Count(); ++i)
                       texts << dates.Get_Item(i);
                   return texts.join('|') + "|" + Workout(r).markup();
               })
            << "2006-05-25|2006-06-01|2006-06-08|<Workout><ScheduledOn>2006-05-25</ScheduledOn>"
               "<ScheduledOn>2006-06-01</ScheduledOn><Notes>w</Notes><ScheduledOn>2006-06-08</ScheduledOn></Workout>";
        // The same tag in another namespace is not the child: the setter makes
        // its own after it, with the parent's prefix.
        QTest::newRow("missing child and attribute made")
            << QByteArray("<tc:TrainingCenterDatabase xmlns:tc=\"") + kTrainingCenterV1Namespace + "\">"
                   "<tc:History><tc:Running><tc:Run><tc:Lap><tc:Notes>n</tc:Notes>"
                   "<x:Intensity xmlns:x=\"urn:other\">other</x:Intensity></tc:Lap></tc:Run></tc:Running></tc:History>"
                   "</tc:TrainingCenterDatabase>"
            << Reader([](auto &r) {
                   // The lap's x:Intensity is in another namespace and is not taken as the child.
                   // Set_Intensity makes tc:Intensity, with the lap's prefix, after it, and
                   // Get_Intensity then reads "Active", not "other".
                   Lap(r).Set_Intensity("Active");
                   // The lap had no attributes; Set_StartTime adds StartTime, without a prefix.
                   Lap(r).Set_StartTime("s");
                   return Lap(r).markup() + "|" + Lap(r).Get_Intensity();
               })
            << "<tc:Lap StartTime=\"s\"><tc:Notes>n</tc:Notes><x:Intensity xmlns:x=\"urn:other\">other</x:Intensity>"
               "<tc:Intensity>Active</tc:Intensity></tc:Lap>|Active";
    }
    void itemsAndMadeChildrenGoWhereTheRulesSay()
    {
        QFETCH(QByteArray, xml);
        QFETCH(Reader, write);
        QFETCH(QString, expected);
        QCOMPARE(Outcome(write, xml), expected);
    }

    // What a version 2 file, a sub-folder's runs and the unsigned values of the
    // schema give.
    void edgeCases_data()
    {
        // The same three columns as the other tables, so one Outcome call serves every row.
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<Reader>("read");
        QTest::addColumn<QString>("expected");
        const QByteArray v1 = QByteArray("<TrainingCenterDatabase xmlns=\"") + kTrainingCenterV1Namespace + "\">";
        const QByteArray v2 = QByteArray("<TrainingCenterDatabase xmlns=\"") + kTrainingCenterV2Namespace + "\">";
        // One reader shared by two rows: the count of runs directly under the history's Running
        // folder.
        const Reader runs = [](auto &r) { return N(Running(r).Get_Run().Count()); };
        // A root in the version 2 namespace is refused with the WrongRoot kind before any count is
        // read.
        QTest::newRow("version 2 file") << v2 + "</TrainingCenterDatabase>" << runs
                                        << QStringLiteral("error %1: ").arg(int(EXmlBindingError::Kind::WrongRoot));
        // Two runs sit inside the sub-folder and one directly under Running; only the direct one
        // counts.
        QTest::newRow("runs of a sub-folder are not the folder's")
            << v1 + "<History><Running><Folder><Run/><Run/></Folder><Run/></Running></History></TrainingCenterDatabase>"
            << runs << "1";
        // An empty Track is still an item of the lap's Track list, with a count of its own of 0.
        QTest::newRow("two tracks, one without points")
            << v1 + "<History><Running><Run><Lap><Track/><Track><Trackpoint/></Track></Lap></Run></Running></History>"
                    "</TrainingCenterDatabase>"
            << Reader([](auto &r) {
                   const auto tracks = Lap(r).Get_Track();
                   return N(tracks.Count()) + "|" + N(tracks.Get_Item(0).Count()) + "|" + N(tracks.Get_Item(1).Count());
               })
            << "2|0|1";
        // With no AverageHeartRateBpm in the lap, the numeric getter ends in a Conversion error
        // instead of a value, so no default such as 0 is given.
        QTest::newRow("missing heart rate fails as a number")
            << v1 + "<History><Running><Run><Lap/></Run></Running></History></TrainingCenterDatabase>"
            << Reader([](auto &r) { return N(Lap(r).Get_AverageHeartRateBpm()); })
            << QStringLiteral("error %1: ").arg(int(EXmlBindingError::Kind::Conversion));
    }
    // Binds each row's own document and compares the reader's text or error text with the expected
    // one.
    void edgeCases()
    {
        QFETCH(QByteArray, xml);
        QFETCH(Reader, read);
        QFETCH(QString, expected);
        QCOMPARE(Outcome(read, xml), expected);
    }
};

// Builds main without a GUI application object, which is enough because nothing here draws.
QTEST_GUILESS_MAIN(TestTrainingCenterV1Binding)
#include "test_tcv1binding.moc"
