#pragma once
// TReferenceData: the data module's operations on the reference data that
// events point at (users, event types, gear types, gear, courses with their
// map copy and race link, races and weather conditions). Reached through
// TdbModule::Reference(); each operation runs its statements through the
// module, in one transaction where it runs several, and raises
// TDatabaseError as the module's own operations do.

#include "Records.h"

#include <QString>

#include <optional>

class TdbModule;
struct TMainState;

class TReferenceData
{
public:
    explicit TReferenceData(TdbModule &db) : m_db(db) { }
    TReferenceData(const TReferenceData &) = delete;
    TReferenceData &operator=(const TReferenceData &) = delete;

    // ---- users
    // Every user: id, name, birth date (MM/DD/YYYY), weight, scale; by id.
    // Raises TDatabaseError when the users cannot be read.
    TStringArray GetUsers();
    // Stores a user in the given measurement system; its new ui_id. The new
    // user does not become the current one: the caller decides.
    int SaveNewUser(const QString &name, const QString &weight, const QString &dob, int measurementSystem);
    // The stored user (birth date and weight as stored); none when there is no such row.
    std::optional<TUserInfoStructure> GetUser(int userId);
    // Reads the name, default weight and birth date of state.CurrentUser into
    // the state; false, with nothing changed, when there is no such user.
    bool GetCurrentUserName(TMainState &state);
    bool UserNameExists(const QString &name, int &userId);
    bool UpdateUserName(const QString &name, int userId);
    bool UpdateUserInfo(int userId, const QString &name, const QString &weight, const QString &dob);
    bool DeleteUser(int userId);

    // ---- event types
    bool SaveNewEventType(const QString &name, const QString &desc, int classCode);
    void GetEventTypes(TStringArray &grid);
    TEventTypeStructure GetEventTypeInfo(int id);
    bool UpdateEventType(int id, const QString &name, const QString &desc, int classCode,
                         const TEventTypeStructure &previous);
    bool DeleteEventType(int id);
    // Whether the event type's row is there; raises when it cannot be read.
    bool EventTypeExists(int id);

    // ---- gear types and gear
    bool SaveNewGearType(const QString &name);
    void GetGearTypes(TStringArray &grid);
    bool UpdateGearType(int id, const QString &name);
    bool DeleteGearType(int id);
    bool SaveNewGear(const QString &name, int gearTypeId, const QString &buyDate, const QString &initialDistance,
                     int scaleId, bool active);
    void GetGearInfo(TStringArray &grid);
    TGearInfoStructure GetGearInfo(int id);
    bool UpdateGearInfo(int id, const QString &name, int gearTypeId, const QString &buyDate,
                        const QString &initialDistance, int scaleId, bool active, const TGearInfoStructure &previous);
    bool DeleteGear(int id);

    // ---- courses and races
    QString SaveNewCourse(const QString &name, const QString &desc, const QString &length, int lengthScaleId,
                          const QString &date, const QString &mapFile);   // new id as text, empty on failure
    void GetCourseInfo(TStringArray &grid);
    TCourseInfoStructure GetCourseInfo(int id);
    bool UpdateCourseInfo(int id, const QString &name, const QString &desc, const QString &length, int lengthScaleId,
                          const QString &date, const QString &mapFile, bool raceChecked, int raceId,
                          const QString &raceName, const QString &webSite, bool newRace,
                          const TCourseInfoStructure &previous);
    bool DeleteCourse(int id);
    QString SaveNewRace(const QString &name, const QString &webSite);   // new id as text, empty on failure
    bool SaveNewRaceCourse(const QString &courseIdText, const QString &raceIdText);
    void GetRaceInfo(TStringArray &grid);
    TRaceInfoStructure GetRaceInfo(int id);
    bool UpdateRaceInfo(int id, const QString &name, const QString &webSite);
    bool DeleteRaceInfo(int id);
    // Path of a course's map copy in the courses folder, "crs_<id>.<suffix>" with
    // the picked file's suffix; empty when that suffix is not 1 to 8 letters or digits.
    static QString CourseMapCopyPath(int courseId, const QString &pickedFile);

    // ---- weather conditions
    bool SaveNewWxCondition(const QString &name);
    void GetWxConditions(TStringArray &grid);
    bool UpdateWxCondition(int id, const QString &name);
    bool DeleteWeatherType(int id);

private:
    TdbModule &m_db;
};
