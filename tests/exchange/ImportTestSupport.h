#pragma once
// What the exchange tests share: a data file with a current user in miles,
// the caches filled, and a context with a scripted prompt and a fixed clock.

#include "AppState.h"
#include "DataModule.h"
#include "ErrorLog.h"
#include "ImportContext.h"
#include "Importer.h"
#include "ImporterRegistry.h"
#include "Lookups.h"
#include "TestSupportCore.h"

#include <QFile>

struct TImportFixture {
    TTestDatabase db;
    TRecordingReports reports;
    TScriptedImportPrompt prompt;
    int userId = 0;

    explicit TImportFixture(int measurement = MEASURE_IMPERIAL)
    {
        userId = db.addUser(QStringLiteral("Pat"), QStringLiteral("70"));
        TMainState &state = frmMainState();
        state.DefaultMeasurementScale = measurement;
        state.DistanceScaleID =
            ScaleId(measurement == MEASURE_IMPERIAL ? "SCALE_DISTANCE_MI" : "SCALE_DISTANCE_KM");
        state.DefaultTemperatureScale = TEMP_FAHRENHEIT;
        gblGetEventTypes();
        gblGetCourseInfo();
        gblGetGearInfo();
        gblGetGearTypes();
        gblGetWxConditions();
    }

    // The context of the user and units the test made current (a test may
    // change them after the fixture is made), with the store and program
    // folder of the newest test database, on a fixed day: 1 June 2010,
    // 12:00 local.
    TImportContext context(const QDateTime &now = QDateTime(QDate(2010, 6, 1), QTime(12, 0)))
    {
        TImportContext c = TImportContext::ForUser(frmMainState(), dbModule(), GetAppPath());
        c.prompt = &prompt;
        c.clock = [now] { return now; };
        c.defaults.eventTypeId = GetEventTypeID(QStringLiteral("Training Run"));
        c.defaults.eventClass = EVENT_CLASS_RUN;
        c.defaults.courseId = GetCourseID(QStringLiteral("General"));
        return c;
    }

    // Writes a file into the program folder; its path.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = db.path() + name;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("could not write a test file");
        return path;
    }
};

// Imports a file through the importer its name chooses, as the import dialog does.
inline TImportResult ImportFile(const QString &path, const TImportContext &context)
{
    const TImporter importer = CreateImporterFor(path);
    if (!importer)
        qFatal("no importer for %s", qPrintable(path));
    return RunImport(importer, path, context);
}

// The text of a file (the day's import log); empty when it cannot be read.
inline QString FileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
