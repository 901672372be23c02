// Measures the program's own event file: N events (default 10,000) with three
// laps, vitals, weather and gear are stored; the export command's streamed
// path writes them to a file (events read from the store a batch at a time),
// and the file is imported into an empty data file for the same user.
//
// The baseline does the import's storing in the plainest way: the same events,
// laps and vitals inserted into an empty data file with statements prepared
// once, in one transaction, with the same indexes. Peak memory (VmHWM) is
// measured for the export and for the import on their own.
//
//   bench_ownformat [events]
//
// With "--one-event LAPS [COUNT]" (default 1,000,000 laps) it measures instead
// the file a user could be sent to exhaust the import: one event of LAPS laps
// between two ordinary ones (some 90 MB for a million laps), whose "LapCount"
// is COUNT (default LAPS). With a count past the most laps an event holds, the
// event is refused; with a smaller one it is stored with that many laps. The
// neighbours are stored either way; the import's peak memory is printed, and
// the run fails unless it stays under 200 MiB.
//
// With "--courses N [before|after] [NAMES]" (default 1,000,000 courses of 1,000
// names) the file lists N courses in one "CourseInfo", before its two events
// or after them; the courses are made and the events stored. Reading the list
// takes no more memory the longer it is. The run fails unless it stays under
// 200 MiB. (With as many names as courses, every course is made, and the
// program's course cache, which holds every course of the data file, takes
// its memory by the course when the kept import fills it again.)
//
//   bench_ownformat --one-event [laps] [lapcount]
//   bench_ownformat --courses [courses] [before|after] [names]

#include "BenchSupport.h"
#include "AppState.h"
#include "DataModule.h"
#include "EventLimits.h"
#include "EventStream.h"
#include "ImportPrompt.h"
#include "Importer.h"
#include "ImporterRegistry.h"
#include "Lookups.h"
#include "OwnFormat.h"
#include "TestSupportCore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

namespace {
TEventInfoStructure MakeEvent(int i, int miles, int shoes, const QStringList &types)
{
    TEventInfoStructure e = LoggedEvent(QDate(2000, 1, 1).addDays(i / 2), types[i % types.size()],
                                        QStringLiteral("General"), QString::number(2 + i % 9) + ".5",
                                        QStringLiteral("00:45:10.00"), float(300 + i % 50));
    e.evt_start_time = QTime(6 + (i % 2) * 10, i % 60, 0);
    e.evt_notes = QStringLiteral("Session %1").arg(i);
    e.vitals.ev_hr_resting = 50;
    e.vitals.ev_weight = QStringLiteral("70.5");
    e.weather.push_back({0, QStringLiteral("60"), GetSystemLookupTableID(QStringLiteral("SCALE_TEMP_FAHR"))});
    if (i % 4 == 0 && shoes > 0) {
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
    return e;
}

const QStringList kTypes = {QStringLiteral("Long Run"), QStringLiteral("Ride"), QStringLiteral("Laps"),
                            QStringLiteral("Hiking")};

void Generate(TdbModule &db, int count)
{
    const int miles = GetSystemLookupTableID(QStringLiteral("SCALE_DISTANCE_MI"));
    const int shoes = InsertGear(QStringLiteral("Trainers"), QStringLiteral("0"), miles);
    gblGetGearInfo();
    db.Transaction([&] {
        for (int i = 0; i < count; ++i) {
            TEventInfoStructure e = MakeEvent(i, miles, shoes, kTypes);
            if (db.SaveNewEvent(e) < 1)
                qFatal("could not store the benchmark's events");
        }
    });
}

// A figure of /proc/self/status in KiB (VmHWM: the peak resident memory
// since the last reset; VmRSS: the resident memory now).
long StatusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith(field))
                return line.mid(qsizetype(strlen(field))).trimmed().split(' ').value(0).toLong();
    return PeakKiB();
}
long PeakSinceReset() { return StatusKiB("VmHWM:"); }

void ResetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The plain insert of the events, their laps and vitals, as the import stores
// them, on a connection of its own to the data file.
double PlainInsert(TTestDatabase &db, int count)
{
    const int userId = frmMainState().CurrentUser;
    const int miles = GetSystemLookupTableID(QStringLiteral("SCALE_DISTANCE_MI"));
    std::vector<TEventInfoStructure> events;
    events.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        events.push_back(MakeEvent(i, miles, 0, kTypes));
    std::vector<int> typeIds;
    for (const QString &name : kTypes)
        typeIds.push_back(GetEventTypeID(name));

    double ms = 0;
    {
        QSqlDatabase sql = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("baseline"));
        sql.setDatabaseName(db.db().ConnectPath());
        if (!sql.open())
            qFatal("the baseline cannot open the data file");
        QSqlQuery(sql).exec(QStringLiteral("PRAGMA synchronous = FULL"));
        QSqlQuery event(sql), vitals(sql), lap(sql);
        event.prepare(QStringLiteral("insert into event (evt_user_id, evt_title, evt_crs_id, evt_et_id, evt_wx_id, "
                                     "evt_distance, evt_scale_id, evt_date, evt_start_time, evt_end_time, evt_notes, "
                                     "evt_type, evt_calories) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        vitals.prepare(QStringLiteral("insert into event_vitals (ev_evt_id, ev_hr_resting, ev_hr_chron, ev_hr_max, "
                                      "ev_hr_in_zone, ev_hr_scale_id, ev_hr_time, ev_hr_notes, ev_weight, "
                                      "ev_weight_scale_id, ev_sleep, ev_body_fat) "
                                      "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        lap.prepare(QStringLiteral("insert into event_lap (el_evt_id, el_et_id, el_lap_id, el_time, el_distance, "
                                   "el_calories, el_scale_id, el_notes) values (?, ?, ?, ?, ?, ?, ?, ?)"));
        QElapsedTimer t;
        t.start();
        sql.transaction();
        int i = 0;
        for (const TEventInfoStructure &e : events) {
            const QVariantList values = {userId, e.evt_title, e.evt_crs_id, typeIds[size_t(i++ % kTypes.size())], -1,
                                         e.evt_distance, miles, e.evt_date.toString(Qt::ISODate),
                                         e.evt_start_time.toString(QStringLiteral("HH:mm:ss")), e.evt_end_time,
                                         e.evt_notes, EVENT_LOGGED, double(e.evt_calories)};
            for (int v = 0; v < values.size(); ++v)
                event.bindValue(v, values[v]);
            if (!event.exec())
                qFatal("baseline insert failed: %s", qPrintable(event.lastError().text()));
            const qint64 id = event.lastInsertId().toLongLong();
            const QVariantList vital = {id, e.vitals.ev_hr_resting, QVariant(), QVariant(), QVariant(), QVariant(),
                                        QStringLiteral("00:00:00.00"), QString(), 70.5, QVariant(), QVariant(),
                                        QVariant()};
            for (int v = 0; v < vital.size(); ++v)
                vitals.bindValue(v, vital[v]);
            if (!vitals.exec())
                qFatal("baseline vitals insert failed");
            for (const TEventLapStructure &l : e.laps) {
                const QVariantList row = {id, 0, l.el_lap_id, l.el_time, 1.5, 100.0, miles, QString()};
                for (int v = 0; v < row.size(); ++v)
                    lap.bindValue(v, row[v]);
                if (!lap.exec())
                    qFatal("baseline lap insert failed");
            }
        }
        sql.commit();
        ms = Ms(t);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("baseline"));
    return ms;
}

void Line(const char *measure, double ms, double baseline)
{
    std::printf("%-30s %10.1f ms (%.2f x plain insert)\n", (QByteArray(measure) + ':').constData(), ms,
                ms / std::max(baseline, 0.001));
}
QByteArray OrdinaryEvent(int day, const QByteArray &notes)
{
    return "<EventInfo><Type>1</Type><Date>" + QByteArray::number(39300 + day)
           + "</Date><Distance>8046.72</Distance><StartTime>0.25</StartTime><Class>0</Class>"
             "<EventType>Long Run</EventType><Duration>00:45:10.00</Duration><Notes>"
           + notes + "</Notes>";
}

// Writes the file of one huge event between two ordinary ones, a lap at a
// time, so that writing it takes no memory of its own.
void WriteHugeEvent(const QString &path, int laps, int lapCount)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    out.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<HalvoraEvents>\n");
    out.write(OrdinaryEvent(0, "before") + "</EventInfo>\n");
    out.write(OrdinaryEvent(1, "huge") + "<LapInfo><LapCount>" + QByteArray::number(lapCount) + "</LapCount>\n");
    for (int i = 1; i <= laps; ++i)
        out.write("<Lap><LapID>" + QByteArray::number(i)
                  + "</LapID><Duration>00:00:30.00</Duration><Distance>100</Distance></Lap>\n");
    out.write("</LapInfo></EventInfo>\n");
    out.write(OrdinaryEvent(2, "after") + "</EventInfo>\n</HalvoraEvents>\n");
}

// Writes a file of two events and one list of that many courses of that many
// names, a course at a time, before the events or after them.
void WriteLongCourseList(const QString &path, int courses, int names, bool after)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    const QByteArray events = OrdinaryEvent(0, "before") + "<Course>Course 1</Course></EventInfo>\n"
                              + OrdinaryEvent(1, "after") + "<Course>Course " + QByteArray::number(names)
                              + "</Course></EventInfo>\n";
    out.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<HalvoraEvents>\n");
    if (after)
        out.write(events);
    out.write("<CourseInfo>\n");
    for (int i = 1; i <= courses; ++i)
        out.write("<Course><Name>Course " + QByteArray::number((i - 1) % names + 1) + "</Name><Desc>loop "
                  + QByteArray::number(i)
                  + "</Desc><Length>" + QByteArray::number(1000 + i % 9000) + "</Length></Course>\n");
    out.write("</CourseInfo>\n");
    if (!after)
        out.write(events);
    out.write("</HalvoraEvents>\n");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool hugeEvent = argc > 1 && QByteArray(argv[1]) == "--one-event";
    const bool longList = argc > 1 && QByteArray(argv[1]) == "--courses";
    const bool oneEvent = hugeEvent || longList;   // a file made to exhaust the import, not an exported log
    const int laps = !hugeEvent ? 0 : argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 1000000;
    const int lapCount = !hugeEvent ? 0 : argc > 3 ? std::max(0, QByteArray(argv[3]).toInt()) : laps;
    const int courses = !longList ? 0 : argc > 2 ? std::max(2, QByteArray(argv[2]).toInt()) : 1000000;
    const bool coursesAfter = longList && argc > 3 && QByteArray(argv[3]) == "after";
    const int names = !longList ? 0 : argc > 4 ? std::clamp(QByteArray(argv[4]).toInt(), 2, courses)
                                          : std::min(courses, 1000);
    const int count = oneEvent ? 0 : argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 10000;
    QTemporaryDir keep;
    const QString file = keep.path() + QStringLiteral("/events.xml");
    // These files go through the same import as the exported log.
    if (hugeEvent)
        WriteHugeEvent(file, laps, lapCount);
    if (longList)
        WriteLongCourseList(file, courses, names, coursesAfter);

    double plainMs = 0;
    if (!oneEvent) {
        TTestDatabase db;
        PrepareUser(db);
        plainMs = PlainInsert(db, count);
        TTestProgramFolder::resetProgramState();
    }

    double exportMs = 0;
    long exportPeak = 0;
    long exportStart = 0;
    long importStart = 0;
    int exported = 0;
    if (!oneEvent) {
        TTestDatabase db;
        PrepareUser(db);
        Generate(db.db(), count);
        // As the export command runs it: every event of the user, read a batch
        // at a time, through the dialog's filter, into a save file.
        TEventListFilter filter;
        filter.userId = frmMainState().CurrentUser;
        const TExportFilter all;
        ResetPeak();
        exportStart = StatusKiB("VmRSS:");
        QElapsedTimer t;
        t.start();
        exported = ExportOwnFormatFile(
            file,
            [&](const TExportSink &sink) {
                ForEachUserEventRecord(db.db(), filter, [&](TEventInfoStructure &e) {
                    if (all.Passes(e))
                        sink(e);
                });
            },
            QStringLiteral("Pat"), gblAppVersion);
        exportMs = Ms(t);
        exportPeak = PeakSinceReset();
        TTestProgramFolder::resetProgramState();
    }

    TTestDatabase db;
    // As the program runs: the connection's own settings, not the tests'
    // unsynchronised writes (the baseline writes with SQLite's own too).
    db.db().Connect();
    PrepareUser(db);
    TScriptedImportPrompt prompt;
    TImportContext context = RunImportContext(prompt);
    const TImporter importer = CreateImporterFor(file);
    ResetPeak();
    importStart = StatusKiB("VmRSS:");
    QElapsedTimer t;
    t.start();
    const TImportResult result = RunImport(importer, file, context);
    const double importMs = Ms(t);
    const long importPeak = PeakSinceReset();

    if (oneEvent) {
        if (hugeEvent)
            std::printf("file:                           %lld bytes (one event of %d laps, LapCount %d, between two "
                        "others)\n",
                        QFile(file).size(), laps, lapCount);
        else
            std::printf("file:                           %lld bytes (%d courses of %d names in one list %s two "
                        "events)\n",
                        QFile(file).size(), courses, names, coursesAfter ? "after" : "before");
        std::printf("import:                         %10.1f ms\n", importMs);
        std::printf("import peak memory:             %10ld KiB (%ld KiB resident before; %d stored, %d failed)\n",
                    importPeak, importStart, int(result.imported.size()), result.failedCount);
        bool expected = false;
        if (longList) {
            std::printf("courses made:                   %10d\n", context.created->courses);
            expected = int(result.imported.size()) == 2 && result.failedCount == 0 && context.created->courses == names
                       && result.imported.back().evt_crs_id > 0;
        } else if (lapCount > kEventMaxLaps) {
            expected = int(result.imported.size()) == 2 && result.failedCount == 1;
        } else {
            // The huge event is stored with its first LapCount laps.
            expected = int(result.imported.size()) == 3 && result.failedCount == 0
                       && int(result.imported[1].laps.size()) == std::min(lapCount, laps);
            if (result.imported.size() > 1)
                std::printf("laps stored:                    %10d\n", int(result.imported[1].laps.size()));
        }
        return expected && importPeak < 200 * 1024 ? 0 : 1;
    }

    std::printf("events:                        %d (3 laps, vitals, weather each; gear on every fourth)\n", count);
    std::printf("plain insert:                   %10.1f ms (events, laps and vitals; prepared once, one transaction)\n",
                plainMs);
    Line("export (streamed)", exportMs, plainMs);
    Line("import (empty data file)", importMs, plainMs);
    std::printf("export peak memory:             %10ld KiB (%ld KiB resident before; %d events written, %lld bytes)\n",
                exportPeak, exportStart, exported, QFile(file).size());
    std::printf("import peak memory:             %10ld KiB (%ld KiB resident before; %d stored, %d failed)\n",
                importPeak, importStart, int(result.imported.size()), result.failedCount);
    return int(result.imported.size()) == count ? 0 : 1;
}
