#pragma once
// In-memory reference data that every window shows by name: the lookup caches,
// their refills from the database, and the lookups by identifier and by name.
// Cache entries are shared pointers: a refill replaces the cache's content, and
// list items that still hold an older entry keep it alive.

#include "Records.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

template <typename T> using TCache = std::vector<std::shared_ptr<T>>;

extern TCache<TUserInfoStructure> gblUsers;
extern TCache<TEventTypeStructure> gblEventTypes;
extern TCache<TCourseInfoStructure> gblCourseInfo;
extern TCache<TRaceInfoStructure> gblRaceInfo;
extern TCache<TGearInfoStructure> gblGearInfo;
extern TCache<TGearTypeStructure> gblGearTypes;
extern TCache<TWeatherInfoStructure> gblWxConditions;
extern std::vector<TSystemLookupStructure> gblSystemLookup;
// Display names of the lookup codes by code, set by LoadSystemLookupResources;
// SCALE_WINDS has none.
extern QHash<QString, QString> gblLookupNames;

// ---- system lookup rows and their display names
void LoadSystemLookupResources();
QString LookupDisplayName(const QString &code);          // "" for codes without one
QString GetSystemLookupTableValue(int id);               // code, "" when unknown
int GetSystemLookupTableID(const QString &code);         // any letter case, -1 when unknown
QString GetDistanceValue(int scaleId);                   // "Yard(s)" ... "Mile(s)", "" otherwise
QString GetDistanceValue(int scaleId, double amount);    // "Mile" / "Miles"
QString GetHRZoneValue(int zoneId);
int GetDistanceTableID(const QString &displayName);      // exact letter case, -1 when unknown
int GetHRTableID(const QString &displayName);
int GetPrecipitationTableID(const QString &displayName);

// ---- cache refills
// The caches follow the store's change notice (StoreChanges.h): they are read
// whole when the program's store is connected and reread, kind by kind, after
// each committed change. Nothing outside the core needs to call these.
void gblGetUsers();
void gblGetEventTypes();
void gblGetCourseInfo();
void gblGetRaceInfo();
void gblGetGearInfo();
void gblGetGearTypes();
void gblGetWxConditions();

// ---- lookups by identifier
QString GetUserWeight(int userId);                       // "0" when unknown
QDate GetUserDOB(int userId, const QDate &today = QDate::currentDate());   // today when unknown
QString GetCourseNameValue(int courseId);
QString GetCourseDescription(int courseId);
std::shared_ptr<TCourseInfoStructure> GetCourseInformation(int courseId);
bool CourseMapExists(int courseId);
QString GetCourseFileName(int courseId);                 // path of the map copy
bool IsRaceCourse(int courseId);
bool RaceWebSiteExists(int courseId);
QString GetRaceWebSite(int courseId);
QString GetEventTypeNameValue(int eventTypeId);
int GetEventTypeClass(int eventTypeId);                  // 0 when unknown
// Event type id -> class of every cached type (the first entry of an
// identifier wins), for loops over many events.
QHash<int, int> EventTypeClasses();
std::shared_ptr<TEventTypeStructure> GetEventTypeInformation(int eventTypeId);
std::shared_ptr<TGearInfoStructure> GetGearInformation(int gearId);
QString GetWeatherValue(int conditionId);

// ---- lookups by name
int GetCourseID(const QString &name);                    // any letter case, -1 when unknown
int GetEventTypeID(const QString &name);                 // any letter case, -1 when unknown
int GetGearID(const QString &upperCaseName);             // -1 when unknown
int GetWeatherID(const QString &upperCaseName);          // -1 when unknown

// ---- the event classes
QString GetEventClassName(int classCode);                // "Run" ... "Other", "" otherwise

// Identifier of the "Transition" event type, creating the type when it is
// missing; -1 when it can be neither read nor created.
int GetTransitionEventTypeID();
