// Measures the program's own event file: N events (default 10,000) with laps,
// vitals, weather and gear are stored, loaded with their details, written to a
// file and imported into an empty data file for the same user.
//
//   bench_ownformat [events]   (prints both times and peak memory)

#include "BenchSupport.h"
#include "AppState.h"
#include "DataModule.h"
#include "ImportPrompt.h"
#include "Importer.h"
#include "ImporterRegistry.h"
#include "Lookups.h"
#include "OwnFormat.h"
#include "TestSupportCore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

namespace {
void Generate(TdbModule &db, int count)
{
    const int miles = GetSystemLookupTableID(QStringLiteral("SCALE_DISTANCE_MI"));
    const int shoes = InsertGear(QStringLiteral("Trainers"), QStringLiteral("0"), miles);
    gblGetGearInfo();
    const QStringList types = {QStringLiteral("Long Run"), QStringLiteral("Ride"), QStringLiteral("Laps"),
                               QStringLiteral("Hiking")};
    db.Transaction([&] {
        for (int i = 0; i < count; ++i) {
            TEventInfoStructure e = LoggedEvent(QDate(2000, 1, 1).addDays(i / 2), types[i % types.size()],
                                                QStringLiteral("General"), QString::number(2 + i % 9) + ".5",
                                                QStringLiteral("00:45:10.00"), float(300 + i % 50));
            e.evt_start_time = QTime(6 + (i % 2) * 10, i % 60, 0);
            e.evt_notes = QStringLiteral("Session %1").arg(i);
            e.vitals.ev_hr_resting = 50;
            e.vitals.ev_weight = QStringLiteral("70.5");
            e.weather.push_back({0, QStringLiteral("60"), GetSystemLookupTableID(QStringLiteral("SCALE_TEMP_FAHR"))});
            if (i % 4 == 0) {
                TGearInfoStructure g;
                g.gear_id = shoes;
                g.gear_name = QStringLiteral("Trainers");
                e.gear.push_back(g);
            }
            for (int k = 1; k <= 3; ++k) {
                TEventLapStructure lap;
                lap.el_lap_id = k;
                lap.el_time = QStringLiteral("15:0%1").arg(k);
                lap.el_distance = QStringLiteral("1.5");
                lap.el_scale_id = miles;
                lap.el_calories = 100;
                e.laps.push_back(lap);
            }
            if (db.SaveNewEvent(e) < 1)
                qFatal("could not store the benchmark's events");
        }
    });
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 10000;
    QTemporaryDir keep;
    const QString file = keep.path() + QStringLiteral("/events.xml");
    double exportMs = 0;
    {
        TTestDatabase db;
        PrepareUser(db);
        Generate(db.db(), count);
        QElapsedTimer t;
        t.start();
        std::vector<TEventInfoStructure> events;
        for (int status : {EVENT_LOGGED, EVENT_PLANNED})
            for (TWeekGroup &week : db.db().GetUserEvents(status))
                for (TLoadedEventNode &node : week.events) {
                    db.db().GetEventDetails(node.record);
                    events.push_back(std::move(node.record));
                }
        SaveExportFile(file, BuildOwnFormatDocument(events, QStringLiteral("Pat"), gblAppVersion));
        exportMs = Ms(t);
        TTestProgramFolder::resetProgramState();
    }
    TTestDatabase db;
    PrepareUser(db);
    TScriptedImportPrompt prompt;
    TImportContext context = RunImportContext(prompt);
    std::unique_ptr<TImporter> importer = CreateImporterFor(file);
    QElapsedTimer t;
    t.start();
    const TImportResult result = RunImport(*importer, file, context);
    const double importMs = Ms(t);
    std::printf("events:          %d\n", count);
    std::printf("export:          %9.1f ms (details loaded, document built, file written)\n", exportMs);
    std::printf("import:          %9.1f ms (%d stored, %d failed)\n", importMs, int(result.imported.size()),
                result.failedCount);
    std::printf("peak memory:     %ld KiB\n", PeakKiB());
    return int(result.imported.size()) == count ? 0 : 1;
}
