// Lookup caches of reference data and the lookups over them.

#include "DataModule.h"
#include "ErrorLog.h"
#include "Lookups.h"

TCache<TUserInfoStructure> gblUsers;
TCache<TEventTypeStructure> gblEventTypes;
TCache<TCourseInfoStructure> gblCourseInfo;
TCache<TRaceInfoStructure> gblRaceInfo;
TCache<TGearInfoStructure> gblGearInfo;
TCache<TGearTypeStructure> gblGearTypes;
TCache<TWeatherInfoStructure> gblWxConditions;

void gblGetEventTypes()
{
    // Filled in with the reference-data caches.
}
