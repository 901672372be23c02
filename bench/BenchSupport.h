#pragma once
// What the import and export benchmarks share: their clocks and memory
// figure, and a fresh user with the caches filled as the program has them.

#include "AppState.h"
#include "DataModule.h"
#include "ErrorLog.h"
#include "ImportPipeline.h"
#include "Lookups.h"
#include "TestSupportCore.h"

#include <QElapsedTimer>

#include <sys/resource.h>

// The peak resident memory of this process.
inline long PeakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

inline double Ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

// User "Pat" (70, miles) made current, with the caches an import reads.
inline void PrepareUser(TTestDatabase &db)
{
    db.addUser(QStringLiteral("Pat"), QStringLiteral("70"));
    frmMainState().DefaultMeasurementScale = MEASURE_IMPERIAL;
    frmMainState().DistanceScaleID = GetSystemLookupTableID(QStringLiteral("SCALE_DISTANCE_MI"));
    gblGetEventTypes();
    gblGetCourseInfo();
    gblGetGearInfo();
    gblGetWxConditions();
}

// An import of runs onto the course "General", as the import dialog's defaults
// give it, for the user PrepareUser made current, into the store and program
// folder of the newest test database.
inline TImportContext RunImportContext(TImportPrompt &prompt)
{
    TImportContext context;
    context.userId = frmMainState().CurrentUser;
    context.userWeight = QStringLiteral("70");
    context.distanceScaleId = GetSystemLookupTableID(QStringLiteral("SCALE_DISTANCE_MI"));
    context.temperatureScale = TEMP_FAHRENHEIT;
    context.store = dbModule();
    context.programFolder = GetAppPath();
    context.prompt = &prompt;
    context.defaults.eventTypeId = GetEventTypeID(QStringLiteral("Training Run"));
    context.defaults.eventClass = EVENT_CLASS_RUN;
    context.defaults.courseId = GetCourseID(QStringLiteral("General"));
    return context;
}
