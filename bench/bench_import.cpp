// Measures the import of a comma-separated file: N events (default 10,000)
// are written to a file, imported into an empty data file through the
// registry's importer and the whole pipeline, and the time is compared with a
// plain SQLite insert of the same rows in one transaction. Then the same file
// is imported again, where every event is a duplicate ("No to All").
//
//   bench_import [events]      (prints times, the ratio and peak memory)

#include "BenchSupport.h"
#include "AppState.h"
#include "DataModule.h"
#include "ImportPrompt.h"
#include "Importer.h"
#include "ImporterRegistry.h"
#include "Lookups.h"
#include "Numbers.h"
#include "TestSupportCore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <sys/resource.h>

#include <cstdio>

namespace {
struct TRow {
    QDate date;
    QTime start;
    QString elapsed;
    QString distance;
    QString type;
    QString course;
    QString notes;
};

std::vector<TRow> MakeRows(int count)
{
    static const char *const types[] = {"Training Run", "Long Run", "Tempo", "Ride", "Laps", "Hiking"};
    static const char *const courses[] = {"General", "Treadmill", "Lakeside", "Hill loop", "River path"};
    QRandomGenerator rng(20261214);
    std::vector<TRow> rows;
    rows.reserve(size_t(count));
    const QDate first(2000, 1, 1);
    for (int i = 0; i < count; ++i) {
        TRow r;
        r.date = first.addDays(i / 2);
        r.start = QTime(5 + (i % 2) * 10, int(rng.bounded(60)), 0);
        const int seconds = 900 + int(rng.bounded(6000));
        r.elapsed = QStringLiteral("%1:%2:%3.00")
                        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
        r.distance = FloatToStr(RoundTiesEven(1 + rng.bounded(200) / 10.0, 1));
        r.type = QString::fromLatin1(types[rng.bounded(6)]);
        r.course = QString::fromLatin1(courses[rng.bounded(5)]);
        r.notes = QStringLiteral("Run number %1, felt fine").arg(i);
        rows.push_back(r);
    }
    return rows;
}

void WriteCsv(const QString &path, const std::vector<TRow> &rows)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        qFatal("cannot write %s", qPrintable(path));
    for (const TRow &r : rows)
        f.write((r.date.toString(QStringLiteral("MM/dd/yyyy")) + QLatin1Char(',')
                 + r.start.toString(QStringLiteral("h:mm:ss")) + QLatin1Char(',') + r.elapsed + QLatin1Char(',')
                 + r.distance + QStringLiteral(",MILE,") + r.type + QLatin1Char(',') + r.course + QStringLiteral(",\"")
                 + r.notes + QStringLiteral("\"\n"))
                    .toUtf8());
}

// As the program runs: the data file is written through to the disk.
void PrepareWriteThroughUser(TTestDatabase &db)
{
    db.db().RunSQL(QStringLiteral("PRAGMA synchronous = FULL"));
    PrepareUser(db);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 10000;
    const std::vector<TRow> rows = MakeRows(count);

    // The plain insert: the same rows, one prepared statement, one transaction.
    double plainMs = 0;
    {
        TTestDatabase db;
        PrepareWriteThroughUser(db);
        const int userId = frmMainState().CurrentUser;
        const int scale = frmMainState().DistanceScaleID;
        QElapsedTimer t;
        t.start();
        db.db().Transaction([&] {
            for (const TRow &r : rows)
                db.db().RunSQL(QStringLiteral("insert into event (evt_user_id, evt_crs_id, evt_et_id, evt_distance, "
                                              "evt_scale_id, evt_date, evt_start_time, evt_end_time, evt_notes, "
                                              "evt_type, evt_calories) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                               {userId, GetCourseID(r.course) > 0 ? GetCourseID(r.course) : 1,
                                GetEventTypeID(r.type), r.distance, scale, r.date.toString(Qt::ISODate),
                                r.start.toString(QStringLiteral("HH:mm:ss")), r.elapsed, r.notes, EVENT_LOGGED, 0.0});
        });
        plainMs = Ms(t);
    }

    TTestDatabase db;
    PrepareWriteThroughUser(db);
    const QString path = db.path() + QStringLiteral("bench.csv");
    WriteCsv(path, rows);
    TScriptedImportPrompt prompt;
    prompt.fallback = TImportPrompt::DuplicateNoToAll;
    TImportContext context = RunImportContext(prompt);

    std::unique_ptr<TImporter> importer = CreateImporterFor(path);
    QElapsedTimer t;
    t.start();
    const TImportResult first = RunImport(*importer, path, context);
    const double importMs = Ms(t);
    t.restart();
    const TImportResult second = RunImport(*importer, path, context);
    const double againMs = Ms(t);

    std::printf("events:                 %d\n", count);
    std::printf("plain insert:           %9.1f ms\n", plainMs);
    std::printf("import (empty file):    %9.1f ms  (%d stored, %d failed)  ratio %.2f\n", importMs,
                int(first.imported.size()), first.failedCount, importMs / std::max(plainMs, 0.001));
    std::printf("import (all duplicate): %9.1f ms  (%d duplicates)\n", againMs, second.duplicateCount);
    std::printf("peak memory:            %ld KiB\n", PeakKiB());
    return first.failedCount == 0 && int(first.imported.size()) == count ? 0 : 1;
}
