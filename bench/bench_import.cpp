// Measures the import of a comma-separated file: N events (default 10,000),
// all in the past (logged events, two a day, none a duplicate of another),
// are written to a file, imported into an empty data file through the
// registry's importer and the whole pipeline, and the time is compared with a
// plain insert of the same rows (each event and its vitals row, the user's
// weight, as the import stores them): statements prepared once, in one
// transaction, into a data file with the same indexes and the same durability.
// Then the same file is imported again, where every event is a duplicate
// ("No to All"). Exits 1 unless every row was stored.
//
//   bench_import [events]      (prints "<measure>: <figure> (<ratio> x <baseline>)")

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
#include <QSqlDatabase>
#include <QSqlQuery>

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
    // Two events a day, the last of them yesterday: every one is logged.
    const QDate first = QDate::currentDate().addDays(-(count + 1) / 2 - 1);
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 10000;
    const std::vector<TRow> rows = MakeRows(count);

    // The plain insert: the same rows, one statement prepared once, one
    // transaction, on a connection of its own with SQLite's own settings.
    double plainMs = 0;
    {
        TTestDatabase db;
        PrepareUser(db);
        const int userId = frmMainState().CurrentUser;
        const int scale = frmMainState().DistanceScaleID;
        struct TPlainRow {
            int course, type;
        };
        std::vector<TPlainRow> ids;
        for (const TRow &r : rows)
            ids.push_back({GetCourseID(r.course) > 0 ? GetCourseID(r.course) : 1, GetEventTypeID(r.type)});
        const QString name = QStringLiteral("bench-plain");
        {
            QSqlDatabase plain = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            plain.setDatabaseName(db.path() + QStringLiteral("data/Halvora.add"));
            if (!plain.open())
                qFatal("cannot open the plain data file");
            QElapsedTimer t;
            t.start();
            QSqlQuery(plain).exec(QStringLiteral("BEGIN IMMEDIATE"));
            QSqlQuery insert(plain);
            insert.prepare(QStringLiteral("insert into event (evt_user_id, evt_crs_id, evt_et_id, evt_distance, "
                                          "evt_scale_id, evt_date, evt_start_time, evt_end_time, evt_notes, "
                                          "evt_type, evt_calories) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            // The import stores each event's vitals row (the user's weight) too.
            QSqlQuery vitals(plain);
            vitals.prepare(QStringLiteral("insert into event_vitals (ev_evt_id, ev_weight) values (?, ?)"));
            for (size_t i = 0; i < rows.size(); ++i) {
                const TRow &r = rows[i];
                insert.bindValue(0, userId);
                insert.bindValue(1, ids[i].course);
                insert.bindValue(2, ids[i].type);
                insert.bindValue(3, r.distance);
                insert.bindValue(4, scale);
                insert.bindValue(5, r.date.toString(Qt::ISODate));
                insert.bindValue(6, r.start.toString(QStringLiteral("HH:mm:ss")));
                insert.bindValue(7, r.elapsed);
                insert.bindValue(8, r.notes);
                insert.bindValue(9, EVENT_LOGGED);
                insert.bindValue(10, 0.0);
                if (!insert.exec())
                    qFatal("plain insert failed");
                vitals.bindValue(0, insert.lastInsertId());
                vitals.bindValue(1, 70.0);
                if (!vitals.exec())
                    qFatal("plain vitals insert failed");
            }
            insert.finish();
            vitals.finish();
            QSqlQuery(plain).exec(QStringLiteral("COMMIT"));
            plainMs = Ms(t);
            plain.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    TTestDatabase db;
    // As the program runs: the connection's own settings, not the tests'.
    db.db().Connect();
    PrepareUser(db);
    const QString path = db.path() + QStringLiteral("bench.csv");
    WriteCsv(path, rows);
    TScriptedImportPrompt prompt;
    prompt.fallback = TImportPrompt::DuplicateNoToAll;
    TImportContext context = RunImportContext(prompt);

    const TImporter importer = CreateImporterFor(path);
    QElapsedTimer t;
    t.start();
    const TImportResult first = RunImport(importer, path, context);
    const double importMs = Ms(t);
    t.restart();
    const TImportResult second = RunImport(importer, path, context);
    const double againMs = Ms(t);

    // Both store the same rows: the events and a vitals row each.
    const TStringArray stored = db.db().Query(QStringLiteral("select count(*) from event_vitals"));
    const int vitalsRows = stored.empty() || stored[0].empty() ? 0 : stored[0][0].toInt();
    const double ratio = importMs / std::max(plainMs, 0.001);
    std::printf("events: %d (%d stored, %d planned, %d duplicates, %d failed)\n", count, int(first.imported.size()),
                first.plannedCount, first.duplicateCount, first.failedCount);
    std::printf("vitals rows stored by the import: %d (the plain insert: %d)\n", vitalsRows, count);
    std::printf("plain prepared insert: %.1f ms (1.00 x plain insert)\n", plainMs);
    std::printf("comma-separated import of %d events: %.1f ms (%.2f x plain insert)\n", count, importMs, ratio);
    std::printf("import again, all duplicates: %.1f ms (%.2f x plain insert; %d duplicates)\n", againMs,
                againMs / std::max(plainMs, 0.001), second.duplicateCount);
    std::printf("peak memory: %ld KiB\n", PeakKiB());
    return first.failedCount == 0 && first.plannedCount == 0 && int(first.imported.size()) == count ? 0 : 1;
}
