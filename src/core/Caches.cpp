// Lookup caches of reference data, their refills from the database and the
// lookups over them.
//
// A refill replaces a cache's content with new entries. Entries are shared
// pointers, so list and combo items that still hold an entry of the previous
// content keep it alive.

#include "AppState.h"
#include "DataModule.h"
#include "ErrorLog.h"
#include "GridRecords.h"
#include "Lookups.h"
#include "Numbers.h"
#include "StoreChanges.h"

#include <stdexcept>

// Each cache holds shared entries in the order the store returned them; the lookups below scan
// them linearly.
TCache<TUserInfoStructure> gblUsers;
TCache<TEventTypeStructure> gblEventTypes;
TCache<TCourseInfoStructure> gblCourseInfo;
TCache<TRaceInfoStructure> gblRaceInfo;
TCache<TGearInfoStructure> gblGearInfo;
TCache<TGearTypeStructure> gblGearTypes;
TCache<TWeatherInfoStructure> gblWxConditions;

namespace {

// The unit name under which every failure in these routines is reported.
constexpr const char *GLOBALS_UNIT = "Globals";

// Runs one routine; a failure is reported under the routine's own name and
// gives the routine's value for "nothing found".
template <typename R, typename Work> R ReportFailureUnderGlobals(const char *procedure, R failure, Work &&work)
{
    return RunReported(GLOBALS_UNIT, procedure, std::move(failure), std::forward<Work>(work));
}

template <typename Work> void ReportFailureUnderGlobals(const char *procedure, Work &&work)
{
    RunReported(GLOBALS_UNIT, procedure, std::forward<Work>(work));
}

// Only the exact text "1" counts as set; "true" and " 1" do not.
bool IsOne(const QString &text) { return text == QLatin1String("1"); }

// First cached entry with the identifier, or null.
template <typename T, typename Key>
std::shared_ptr<T> FindIn(const TCache<T> &cache, int id, Key key)
{
    // Null entries are skipped and the first match wins, so a duplicated identifier resolves to
    // its earlier entry.
    for (const auto &entry : cache)
        if (entry && key(*entry) == id)
            return entry;
    return nullptr;
}

std::shared_ptr<TCourseInfoStructure> FindCourse(int id)
{
    return FindIn(gblCourseInfo, id, [](const TCourseInfoStructure &c) { return c.crs_id; });
}

std::shared_ptr<TEventTypeStructure> FindEventType(int id)
{
    return FindIn(gblEventTypes, id, [](const TEventTypeStructure &t) { return t.et_id; });
}

std::shared_ptr<TUserInfoStructure> FindUser(int id)
{
    return FindIn(gblUsers, id, [](const TUserInfoStructure &u) { return u.ui_id; });
}

} // namespace

// ================================================================ refills

void gblGetEventTypes()
{
    ReportFailureUnderGlobals("gblGetEventTypes", [] {
        TdbModule &db = RequiredDbModule();
        TStringArray grid;
        db.Reference().GetEventTypes(grid);
        gblEventTypes.clear();
        for (size_t row = 0; row < GridRowCount(grid); ++row) {
            // Grid columns are read by index: 0 is the identifier and 3 is the deleted flag.
            const int id = grid[0][row].toInt();
            const bool deleted = IsOne(grid[3][row]);
            // A deleted type that no event uses is removed from the store; the identifier goes to
            // the count as its grid text.
            if (deleted && db.GetEventCount(COUNT_BY_EVENT_TYPE, grid[0][row]) <= 0) {
                db.Reference().DeleteEventType(id);
                // A type that multisport laps still name stays, marked deleted,
                // so that those laps keep their type's name.
                if (!db.Reference().EventTypeExists(id))
                    continue;
            }
            // A kept type, deleted or not, is cached with its flag exactly as the grid gives it.
            gblEventTypes.push_back(EventTypeFromGrid(grid, row));
        }
    });
}

void gblGetCourseInfo()
{
    ReportFailureUnderGlobals("gblGetCourseInfo", [] {
        TdbModule &db = RequiredDbModule();
        TStringArray grid;
        db.Reference().GetCourseInfo(grid);
        gblCourseInfo.clear();
        for (size_t row = 0; row < GridRowCount(grid); ++row) {
            const int id = grid[0][row].toInt();
            // For courses the deleted flag is column 7.
            const bool deleted = IsOne(grid[7][row]);
            // A deleted course that some event still uses stays cached, with crs_deleted set.
            if (deleted && db.GetEventCount(COUNT_BY_COURSE, grid[0][row]) <= 0) {
                // No event shows the course any more: it goes for good.
                db.Reference().DeleteCourse(id);
                continue;
            }
            auto course = std::make_shared<TCourseInfoStructure>();
            course->crs_id = id;
            course->crs_name = grid[1][row];
            course->crs_desc = grid[2][row];
            // The length stays text here, and its unit is a separate whole number.
            course->crs_length = grid[3][row];
            course->crs_length_type = grid[4][row].toInt();
            course->crs_date = DateFromGridText(grid[5][row]);
            course->ci_filename = grid[6][row];
            course->crs_deleted = deleted;
            gblCourseInfo.push_back(std::move(course));
        }
    });
}

void gblGetRaceInfo()
{
    ReportFailureUnderGlobals("gblGetRaceInfo", [] {
        TStringArray grid;
        RequiredDbModule().Reference().GetRaceInfo(grid);
        gblRaceInfo.clear();
        for (size_t row = 0; row < GridRowCount(grid); ++row) {
            auto race = std::make_shared<TRaceInfoStructure>();
            race->race_id = grid[0][row].toInt();
            race->race_name = grid[1][row];
            race->race_website = grid[2][row];
            race->race_deleted = IsOne(grid[3][row]);
            // An empty course column gives 0, meaning no course; any other text goes through
            // toInt, which also gives 0 for non-numbers.
            race->rc_course_id = grid[4][row].isEmpty() ? 0 : grid[4][row].toInt();
            gblRaceInfo.push_back(std::move(race));
        }
    });
}

void gblGetGearInfo()
{
    ReportFailureUnderGlobals("gblGetGearInfo", [] {
        TStringArray grid;
        RequiredDbModule().Reference().GetGearInfo(grid);
        gblGearInfo.clear();
        for (size_t row = 0; row < GridRowCount(grid); ++row) {
            auto gear = GearFromGrid(grid, row);
            // The cache shows the running total to two places.
            double total = 0;
            // For example, a total of 12.3456 is shown as 12.35. A total that does not parse is
            // kept as read.
            if (TryParseNumber(gear->gear_total_distance, total))
                gear->gear_total_distance = FloatToStr(RoundTiesEven(total, 2));
            gblGearInfo.push_back(std::move(gear));
        }
    });
}

void gblGetGearTypes()
{
    ReportFailureUnderGlobals("gblGetGearTypes", [] {
        TStringArray grid;
        RequiredDbModule().Reference().GetGearTypes(grid);
        gblGearTypes.clear();
        for (size_t row = 0; row < GridRowCount(grid); ++row)
            gblGearTypes.push_back(GearTypeFromGrid(grid, row));
    });
}

void gblGetUsers()
{
    ReportFailureUnderGlobals("gblGetUsers", [] {
        // Like every other cache, one that cannot be read holds nothing
        // rather than users the store may no longer have.
        gblUsers.clear();
        const TStringArray grid = RequiredDbModule().Reference().GetUsers();
        for (size_t row = 0; row < GridRowCount(grid); ++row)
            gblUsers.push_back(UserFromGrid(grid, row));
    });
}

void gblGetWxConditions()
{
    ReportFailureUnderGlobals("gblGetWxConditions", [] {
        TStringArray grid;
        RequiredDbModule().Reference().GetWxConditions(grid);
        gblWxConditions.clear();
        for (size_t row = 0; row < GridRowCount(grid); ++row)
            gblWxConditions.push_back(ConditionFromGrid(grid, row));
    });
}

// ================================================================ following the store

namespace {

// Rereads the caches of the reference data that a committed change touched;
// a store that is connected announces every kind, so the caches fill
// themselves. Only the program's own store feeds the caches. A refill may
// itself write (it drops deleted entries nothing uses); its notice is not
// followed again.
void FollowStoreChanges(TdbModule *store, const TStoreChangeSet &changes)
{
    // Shared across calls: it is set before the refills and reset by TDone's destructor on any way
    // out, including an exception.
    static bool refilling = false;
    // Notices from other stores, and change sets that touch no reference data, leave the caches
    // alone.
    if (refilling || !store || store != dbModule() || changes.reference == 0)
        return;
    refilling = true;
    struct TDone {
        ~TDone() { refilling = false; }
    } done;
    if (changes.Touches(REF_USERS))
        gblGetUsers();
    if (changes.Touches(REF_EVENT_TYPES))
        gblGetEventTypes();
    if (changes.Touches(REF_COURSES))
        gblGetCourseInfo();
    // Races carry a course identifier, so a course change rereads the races as well.
    if (changes.Touches(REF_RACES) || changes.Touches(REF_COURSES))
        gblGetRaceInfo();
    if (changes.Touches(REF_GEAR_TYPES))
        gblGetGearTypes();
    // Each gear item holds its type's name as it was read.
    if (changes.Touches(REF_GEAR) || changes.Touches(REF_GEAR_TYPES))
        gblGetGearInfo();
    if (changes.Touches(REF_WEATHER))
        gblGetWxConditions();
}

// Made once during this file's static initialisation; with no context object, the call runs in the
// thread that emits the notice.
const QMetaObject::Connection followStoreChanges =
    QObject::connect(&TStoreChanges::Instance(), &TStoreChanges::Changed, &FollowStoreChanges);

} // namespace

// ================================================================ lookups by identifier

QString GetUserWeight(int userId)
{
    // An unknown user, or a failure, gives the weight "0".
    return ReportFailureUnderGlobals("GetUserWeight", QStringLiteral("0"), [&] {
        const auto user = FindUser(userId);
        return user ? user->ui_default_weight : QStringLiteral("0");
    });
}

QDate GetUserDOB(int userId, const QDate &today)
{
    // An unknown user gives the caller's today as the date of birth.
    return ReportFailureUnderGlobals("GetUserDOB", today, [&] {
        const auto user = FindUser(userId);
        return user ? user->ui_dob : today;
    });
}

QString GetCourseNameValue(int courseId)
{
    return ReportFailureUnderGlobals("GetCourseNameValue", QString(), [&] {
        const auto course = FindCourse(courseId);
        return course ? course->crs_name : QString();
    });
}

QString GetCourseDescription(int courseId)
{
    return ReportFailureUnderGlobals("GetCourseDescription", QString(), [&] {
        const auto course = FindCourse(courseId);
        return course ? course->crs_desc : QString();
    });
}

std::shared_ptr<TCourseInfoStructure> GetCourseInformation(int courseId)
{
    return ReportFailureUnderGlobals("GetCourseInformation", std::shared_ptr<TCourseInfoStructure>(), [&] { return FindCourse(courseId); });
}

bool CourseMapExists(int courseId)
{
    // True only for a cached course whose map file name is not empty.
    return ReportFailureUnderGlobals("CourseMapExists", false, [&] {
        const auto course = FindCourse(courseId);
        return course && !course->ci_filename.isEmpty();
    });
}

QString GetCourseFileName(int courseId)
{
    return ReportFailureUnderGlobals("GetCourseFileName", QString(), [&] {
        const auto course = FindCourse(courseId);
        if (!course || course->ci_filename.isEmpty())
            return QString();
        // The copy in the courses folder, named by the course and the picked
        // file's suffix; empty when the suffix could not name a copy.
        return TReferenceData::CourseMapCopyPath(course->crs_id, course->ci_filename);
    });
}

bool IsRaceCourse(int courseId)
{
    return ReportFailureUnderGlobals("IsRaceCourse", false, [&] {
        // True as soon as any race names the course, whether or not that race is marked deleted.
        for (const auto &race : gblRaceInfo)
            if (race && race->rc_course_id == courseId)
                return true;
        return false;
    });
}

bool RaceWebSiteExists(int courseId)
{
    return ReportFailureUnderGlobals("RaceWebSiteExists", false, [&] {
        for (const auto &race : gblRaceInfo)
            if (race && race->rc_course_id == courseId && !race->race_website.isEmpty())
                return true;
        return false;
    });
}

QString GetRaceWebSite(int courseId)
{
    // The first race on the course that has a website. For two races on a course, where only the
    // second has one, the second's site is returned.
    return ReportFailureUnderGlobals("GetRaceWebSite", QString(), [&] {
        for (const auto &race : gblRaceInfo)
            if (race && race->rc_course_id == courseId && !race->race_website.isEmpty())
                return race->race_website;
        return QString();
    });
}

QString GetEventTypeNameValue(int eventTypeId)
{
    return ReportFailureUnderGlobals("GetEventTypeNameValue", QString(), [&] {
        const auto type = FindEventType(eventTypeId);
        return type ? type->et_name : QString();
    });
}

int GetEventTypeClass(int eventTypeId)
{
    // An unknown type gives class 0.
    return ReportFailureUnderGlobals("GetEventTypeClass", 0, [&] {
        const auto type = FindEventType(eventTypeId);
        return type ? type->et_class : 0;
    });
}

QHash<int, int> EventTypeClasses()
{
    QHash<int, int> classes;
    // The first entry per identifier wins, as in FindIn, so a later duplicate does not replace it.
    for (const auto &t : gblEventTypes)
        if (!classes.contains(t->et_id))
            classes.insert(t->et_id, t->et_class);
    return classes;
}

std::shared_ptr<TEventTypeStructure> GetEventTypeInformation(int eventTypeId)
{
    return ReportFailureUnderGlobals("GetEventTypeInformation", std::shared_ptr<TEventTypeStructure>(),
                   [&] { return FindEventType(eventTypeId); });
}

std::shared_ptr<TGearInfoStructure> GetGearInformation(int gearId)
{
    return ReportFailureUnderGlobals("GetGearInformation", std::shared_ptr<TGearInfoStructure>(), [&] {
        return FindIn(gblGearInfo, gearId, [](const TGearInfoStructure &g) { return g.gear_id; });
    });
}

QString GetWeatherValue(int conditionId)
{
    return ReportFailureUnderGlobals("GetWeatherValue", QString(), [&] {
        const auto condition = FindIn(gblWxConditions, conditionId, [](const TWeatherInfoStructure &w) { return w.id; });
        return condition ? condition->text : QString();
    });
}

// ================================================================ lookups by name

int GetCourseID(const QString &name)
{
    // The name comparison ignores case and the first match wins; -1 means no course has that name.
    return ReportFailureUnderGlobals("GetCourseID", -1, [&] {
        for (const auto &course : gblCourseInfo)
            if (course && course->crs_name.compare(name, Qt::CaseInsensitive) == 0)
                return course->crs_id;
        return -1;
    });
}

int GetEventTypeID(const QString &name)
{
    return ReportFailureUnderGlobals("GetEventTypeID", -1, [&] {
        for (const auto &type : gblEventTypes)
            if (type && type->et_name.compare(name, Qt::CaseInsensitive) == 0)
                return type->et_id;
        return -1;
    });
}

// The caller passes the name already upper-cased; only the cached names are
// upper-cased here.
int GetGearID(const QString &upperCaseName)
{
    return ReportFailureUnderGlobals("GetGearID", -1, [&] {
        for (const auto &gear : gblGearInfo)
            if (gear && gear->gear_name.toUpper() == upperCaseName)
                return gear->gear_id;
        return -1;
    });
}

int GetWeatherID(const QString &upperCaseName)
{
    return ReportFailureUnderGlobals("GetWeatherID", -1, [&] {
        for (const auto &condition : gblWxConditions)
            if (condition && condition->text.toUpper() == upperCaseName)
                return condition->id;
        return -1;
    });
}
