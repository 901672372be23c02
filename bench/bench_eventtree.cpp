// Measures the event tree, the event list and the activity report at scale: a
// data file with N events (default 10,000, about ten years of training with
// laps, gear, vitals and weather) is made through the store's own operations,
// then the program is timed against plain SQLite reads of the same rows.
//
//   bench_eventtree [events] [folder]   (runs offscreen; prints times and ratios)
//
// The program itself runs in child processes, so that the peak memory printed
// is the program's own and not the generator's: start-ups taken in turns on an
// empty and on the full data file (medians of five, warm and cold, where cold
// means that the data file's pages were dropped from the page cache first, as
// on the first start of the day; each warm run's ratio to the empty start of
// its turn); every kind of node selected the first time in a fresh window (two
// repeats beside); an event chosen in the full list of "Event History" and
// deleted; a tenth as many events stored as an import stores them, and the
// store's notice followed by the tree; the peak memory of the empty start and
// of a start with the whole list opened. The activity report of the last year
// is built against a plain read of its events with their details.
//   bench_eventtree 100000              the large run
// The aims' lines read "<measure>: <figure> (<ratio> x <baseline>)".
//
// With a folder, the generated program folder (data file and settings) is
// kept there, holding exactly the events generated, to look at the result in
// the program itself.

#include "AppState.h"
#include "DataModule.h"
#include "ErrorLog.h"
#include "Lookups.h"
#include "MainWindow.h"
#include "ActivityReport.h"
#include "ChartData.h"
#include "EventListController.h"
#include "EventTree.h"
#include "EventTreeController.h"
#include "Settings.h"
#include "StoreChanges.h"
#include "TestSupport.h"


#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QSignalBlocker>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

long PeakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double Ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

// A realistic mix: mostly runs and rides, some swims, a multisport event now
// and then with its legs as laps, gear on most, vitals and weather on some.
void GenerateEvents(TdbModule &db, int count, int userId)
{
    QRandomGenerator rng(20261214);
    const int run = GetEventTypeID(QStringLiteral("Training Run"));
    const int longRun = GetEventTypeID(QStringLiteral("Long Run"));
    const int ride = GetEventTypeID(QStringLiteral("Ride"));
    const int laps = GetEventTypeID(QStringLiteral("Laps"));
    const int tri = GetEventTypeID(QStringLiteral("Triathlon"));
    const int hiking = GetEventTypeID(QStringLiteral("Hiking"));
    const int transition = GetTransitionEventTypeID();
    const int course = GetCourseID(QStringLiteral("General"));
    const int miles = GetSystemLookupTableID(QStringLiteral("SCALE_DISTANCE_MI"));
    const int km = GetSystemLookupTableID(QStringLiteral("SCALE_DISTANCE_KM"));
    const int yards = GetSystemLookupTableID(QStringLiteral("SCALE_DISTANCE_YD"));
    const int fahrenheit = GetSystemLookupTableID(QStringLiteral("SCALE_TEMP_FAHR"));
    const int humidity = GetSystemLookupTableID(QStringLiteral("SCALE_HUMIDITY"));
    const int zone = GetSystemLookupTableID(QStringLiteral("SCALE_HRZONE_AEROBIC"));
    db.Reference().SaveNewGear(QStringLiteral("Road shoes"), 8, QStringLiteral("01/01/2016"), QStringLiteral("0"),
                               miles, true);
    db.Reference().SaveNewGear(QStringLiteral("Race bike"), 1, QStringLiteral("01/01/2016"), QStringLiteral("100"), km,
                               true);
    gblGetGearInfo();
    const TGearInfoStructure shoes = *gblGearInfo.at(0);
    const TGearInfoStructure bike = *gblGearInfo.at(1);

    const QDate last = QDate::currentDate();
    db.Transaction([&] {
        for (int i = 0; i < count; ++i) {
            TEventInfoStructure e;
            e.evt_user_id = userId;
            e.evt_type = i % 40 == 0 ? EVENT_PLANNED : EVENT_LOGGED;
            e.node_type = e.evt_type;
            e.evt_date = e.evt_type == EVENT_PLANNED ? last.addDays(1 + i % 30) : last.addDays(-(i * 3650 / count));
            e.evt_start_time = QTime(5 + int(rng.bounded(14)), int(rng.bounded(60)));
            e.evt_crs_id = course;
            e.evt_wx_id = -1;
            e.lap_count = 0;
            e.vitals.ev_weight = QStringLiteral("-1");
            e.vitals.ev_sleep = QStringLiteral("-1");
            e.vitals.ev_body_fat = QStringLiteral("-1");
            const int kind = int(rng.bounded(100));
            double minutes = 0;
            if (kind < 50) {
                e.evt_et_id = kind < 40 ? run : longRun;
                e.evt_scale_id = miles;
                const double d = 3 + rng.bounded(10.0);
                e.evt_distance = QString::number(d, 'f', 2);
                minutes = d * (7.5 + rng.bounded(2.0));
                e.gear.push_back(shoes);
            } else if (kind < 80) {
                e.evt_et_id = ride;
                e.evt_scale_id = km;
                const double d = 20 + rng.bounded(80.0);
                e.evt_distance = QString::number(d, 'f', 1);
                minutes = d * 2.2;
                e.gear.push_back(bike);
            } else if (kind < 92) {
                e.evt_et_id = laps;
                e.evt_scale_id = yards;
                e.evt_distance = QString::number(1000 + 100 * int(rng.bounded(30)));
                minutes = 30 + rng.bounded(30.0);
            } else if (kind < 96) {
                e.evt_et_id = tri;
                e.evt_scale_id = miles;
                e.evt_distance = QStringLiteral("31.93");
                minutes = 150;
                const int legTypes[] = {laps, transition, ride, transition, run};
                const char *legDistances[] = {"0.93", "0", "24.8", "0", "6.2"};
                for (int leg = 0; leg < 5; ++leg) {
                    TEventLapStructure lap;
                    lap.el_lap_id = leg + 1;
                    lap.el_et_id = legTypes[leg];
                    lap.el_time = leg % 2 ? QStringLiteral("00:02:30.00") : QStringLiteral("00:45:00.00");
                    lap.display_time = lap.el_time;
                    lap.el_distance = QString::fromLatin1(legDistances[leg]);
                    lap.el_scale_id = miles;
                    e.laps.push_back(lap);
                }
                e.lap_count = 5;
                e.gear.push_back(bike);
            } else {
                e.evt_et_id = hiking;
                e.evt_scale_id = miles;
                e.evt_distance = QStringLiteral("0");
                minutes = 120;
            }
            if (kind < 50 && i % 5 == 0) {   // interval sessions with laps
                for (int l = 1; l <= 6; ++l) {
                    TEventLapStructure lap;
                    lap.el_lap_id = l;
                    lap.el_et_id = e.evt_et_id;
                    lap.el_time = QStringLiteral("00:07:10.00");
                    lap.display_time = lap.el_time;
                    lap.el_distance = QStringLiteral("1");
                    lap.el_scale_id = miles;
                    e.laps.push_back(lap);
                }
                e.lap_count = 6;
            }
            const int whole = int(minutes * 60);
            e.evt_end_time = QStringLiteral("%1:%2:%3.00")
                                 .arg(whole / 3600, 2, 10, QLatin1Char('0'))
                                 .arg(whole / 60 % 60, 2, 10, QLatin1Char('0'))
                                 .arg(whole % 60, 2, 10, QLatin1Char('0'));
            e.evt_calories = float(minutes * 70 * 0.07);
            if (i % 3 == 0) {
                e.vitals.ev_hr_resting = 48 + int(rng.bounded(10));
                e.vitals.ev_hr_max = 160 + int(rng.bounded(25));
                e.vitals.ev_hr_in_zone = 140;
                e.vitals.ev_hr_scale_id = zone;
                e.vitals.ev_hr_time = QStringLiteral("00:30:00.00");
                e.vitals.ev_weight = QStringLiteral("154.5");
            }
            if (i % 4 == 0) {
                e.evt_wx_id = 1 + int(rng.bounded(9));
                e.weather.push_back({0, QString::number(40 + rng.bounded(50)), fahrenheit});
                e.weather.push_back({0, QString::number(30 + rng.bounded(60)), humidity});
            }
            if (e.evt_type == EVENT_PLANNED) {
                e.laps.clear();
                e.gear.clear();
                e.weather.clear();
                e.lap_count = 0;
                db.SavePlannedEvent(e);
            } else if (db.SaveNewEvent(e) < 0) {
                throw TDatabaseError(QStringLiteral("an event could not be stored"));
            }
        }
    });
}

struct StartupFigures {
    double ms = 0;
    int topLevel = 0;
};

StartupFigures TimeStartup()
{
    StartupFigures f;
    QElapsedTimer t;
    t.start();
    auto *w = new TfrmMain;
    w->FormCreate();
    QApplication::processEvents();
    f.ms = Ms(t);
    f.topLevel = w->Tree().Widget()->topLevelItemCount();
    w->mnuMainExitClick();
    delete w;
    QApplication::processEvents();
    return f;
}

// Drops the data file's pages from the page cache, as after a restart: the
// next start-up reads the file from the disk.
void DropFromPageCache(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("data/Halvora.add"));
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0)
        return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// What an import of count logged events over the last year costs the open
// program: the events stored in one group of writes, as an import stores its
// file, and placed in the tree, either as built at start (the branches not
// opened) or with every week of "Event History" opened (the most the tree has
// to place); "Activity Summary", which lists nothing, is selected. The
// imported events are selected and captioned as after an import.
double TimeImportPlacing(TfrmMain *w, int count, bool opened, double &storeMs)
{
    QTreeWidget *tree = w->Tree().Widget();
    w->LoadUserEvents();
    QTreeWidgetItem *history = w->Tree().gblEventHistoryNode;
    if (opened) {
        w->Tree().EnsureChildrenLoaded(history);
        for (int i = 0; history && i < history->childCount(); ++i)
            w->Tree().EnsureChildrenLoaded(history->child(i));
    }
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    QApplication::processEvents();

    const int run = GetEventTypeID(QStringLiteral("Training Run"));
    const int course = GetCourseID(QStringLiteral("General"));
    const int miles = GetSystemLookupTableID(QStringLiteral("SCALE_DISTANCE_MI"));
    const QDate last = QDate::currentDate().addDays(-1);
    std::vector<TEventInfoStructure> records;
    for (int i = 0; i < count; ++i) {
        TEventInfoStructure e;
        e.evt_user_id = frmMainState().CurrentUser;
        e.evt_type = e.node_type = EVENT_LOGGED;
        e.evt_date = last.addDays(-(i * 365 / count));
        e.evt_start_time = QTime(6, i % 60);
        e.evt_et_id = run;
        e.evt_crs_id = course;
        e.evt_wx_id = -1;
        e.evt_scale_id = miles;
        e.evt_distance = QString::number(3 + i % 10);
        e.evt_end_time = QStringLiteral("00:40:00.00");
        e.evt_title = QStringLiteral("Imported %1").arg(i);
        records.push_back(e);
    }
    QElapsedTimer t;
    t.start();
    dbModule()->Transaction([&] {
        for (TEventInfoStructure &e : records)
            dbModule()->SaveNewEvent(e);
    });
    w->PlaceImportedEvents(records, 0);
    QApplication::processEvents();
    const double ms = Ms(t);

    // The same events stored once more with nobody told: what storing alone costs.
    std::vector<TEventInfoStructure> again = records;
    t.restart();
    {
        const QSignalBlocker quiet(&TStoreChanges::Instance());
        dbModule()->Transaction([&] {
            for (TEventInfoStructure &e : again)
                dbModule()->SaveNewEvent(e);
        });
    }
    storeMs = Ms(t);
    return ms;
}

// Points the program (data file, log, settings) at a program folder.
void UseFolder(const QString &folder)
{
    SetAppPathOverride(folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder + QStringLiteral("settings"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder + QStringLiteral("settings"));
}

// A program folder with a data file made from the schema, the reference data
// and one user, who is the current user and starts on "Current Week".
int MakeFolder(const QString &folder)
{
    QDir(folder).mkpath(QStringLiteral("data"));
    UseFolder(folder);
    const QString dataFile = folder + QStringLiteral("data/Halvora.add");
    if (!RunSqlScript(dataFile, QStringLiteral(HALVORA_SCHEMA_FILE)))
        return -1;
    int userId = -1;
    {
        TdbModule db;
        db.SetConnectPath(dataFile);
        db.Connect();
        SetDbModule(&db);
        gblVersionStored = true;
        db.LoadStartUpValues();
        db.GetSystemLookupEntries();
        userId = db.Reference().SaveNewUser(QStringLiteral("Bench"), QStringLiteral("70"), QStringLiteral("01/01/1980"),
                                            MEASURE_IMPERIAL);
        SetDbModule(nullptr);
    }
    auto s = OpenSettingsKey();
    s->setValue(QStringLiteral("CurrentUser"), userId);
    s->setValue(QStringLiteral("InitialSelection"), 2);
    return userId;
}

// The program's side, in a process of its own so that its peak memory is its
// own: start-ups on the empty and the full data file, taken in turns, then
// every kind of node selected in one window.
int Measure(const QString &emptyFolder, const QString &fullFolder, int events, double plainMs)
{
    TfrmMain::SplashPauseMs = 0;
    auto ratio = [plainMs](double ms) { return plainMs > 0 ? ms / plainMs : 0.0; };

    UseFolder(emptyFolder);
    TimeStartup();   // warm-up: fonts, styles, first paint
    UseFolder(fullFolder);
    TimeStartup();
    std::vector<double> emptyRuns, fullRuns;
    for (int round = 0; round < 5; ++round) {
        UseFolder(emptyFolder);
        emptyRuns.push_back(TimeStartup().ms);
        UseFolder(fullFolder);
        fullRuns.push_back(TimeStartup().ms);
    }
    const double emptyMs = Median(emptyRuns);
    const double fullMs = Median(fullRuns);
    std::vector<double> emptyColdRuns, fullColdRuns;
    for (int round = 0; round < 5; ++round) {
        UseFolder(emptyFolder);
        DropFromPageCache(emptyFolder);
        emptyColdRuns.push_back(TimeStartup().ms);
        UseFolder(fullFolder);
        DropFromPageCache(fullFolder);
        fullColdRuns.push_back(TimeStartup().ms);
    }
    const double emptyColdMs = Median(emptyColdRuns);
    const double fullColdMs = Median(fullColdRuns);

    double treeMs = 0, historyMs = 0, slowestMs = 0, importMs = 0, importStoreMs = 0;
    double importClosedMs = 0, importClosedStoreMs = 0, deleteMs = 0;
    const int importCount = std::max(1, events / 10);
    QString slowestNode;
    auto freshWindow = [] {
        auto *w = new TfrmMain;
        w->FormCreate();
        QApplication::processEvents();
        return w;
    };
    auto closeWindow = [](TfrmMain *w) {
        w->mnuMainExitClick();
        delete w;
        QApplication::processEvents();
    };
    // The nodes of every kind, found in a window: the root, the branches and
    // periods, a type, a course, the newest week and its newest event.
    auto nodeOf = [](TfrmMain *w, int k) -> QTreeWidgetItem * {
        QTreeWidget *tree = w->Tree().Widget();
        TEventTreeController &branches = w->Tree();
        switch (k) {
        case 0: return tree->topLevelItem(0);
        case 1: return branches.gblEventHistoryNode;
        case 2: return branches.gblPlannedEventsNode;
        case 3: return branches.gblCurrentWeekNode;
        case 4: return branches.gblMonthToDateNode;
        case 5: return branches.gblYearToDateNode;
        case 6: return branches.gblGearNode;
        case 7:
            return branches.gblByEventTypeNode && branches.gblByEventTypeNode->childCount() > 0
                       ? branches.gblByEventTypeNode->child(0)
                       : nullptr;
        case 8:
            return branches.gblByCourseNode && branches.gblByCourseNode->childCount() > 1
                       ? branches.gblByCourseNode->child(1)
                       : nullptr;
        default: {
            branches.EnsureChildrenLoaded(branches.gblEventHistoryNode);
            if (!branches.gblEventHistoryNode || branches.gblEventHistoryNode->childCount() == 0)
                return nullptr;
            QTreeWidgetItem *week = branches.gblEventHistoryNode->child(0);
            if (k == 9)
                return week;
            branches.EnsureChildrenLoaded(week);
            return week->childCount() > 0 ? week->child(0) : nullptr;
        }
        }
    };
    {
        TfrmMain *w = freshWindow();
        QElapsedTimer t;
        t.start();
        w->LoadUserEvents();
        QApplication::processEvents();
        treeMs = Ms(t);
        closeWindow(w);
    }
    // Each node selected the first time in a fresh window, as the user meets
    // it; two repeats from "Activity Summary" (which lists nothing) beside.
    for (int k = 0; k <= 10; ++k) {
        TfrmMain *w = freshWindow();
        QTreeWidget *tree = w->Tree().Widget();
        QTreeWidgetItem *node = nodeOf(w, k);
        if (!node) {
            closeWindow(w);
            continue;
        }
        // From "Activity Summary", which lists nothing ("Current Week" is
        // listed by the start itself).
        tree->setCurrentItem(tree->topLevelItem(0)->child(0));
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        tree->setCurrentItem(node);
        QApplication::processEvents();
        const double first = Ms(t);
        double repeats[2] = {};
        for (double &repeat : repeats) {
            tree->setCurrentItem(tree->topLevelItem(0)->child(0));
            QApplication::processEvents();
            t.restart();
            tree->setCurrentItem(node);
            QApplication::processEvents();
            repeat = Ms(t);
        }
        std::printf("  selecting %-30s %8.1f ms first (repeats %.1f, %.1f)\n", qPrintable(node->text(0).left(30)),
                    first, repeats[0], repeats[1]);
        if (k == 1)
            historyMs = first;
        if (first > slowestMs) {
            slowestMs = first;
            slowestNode = node->text(0);
        }
        closeWindow(w);
    }
    {
        // An event chosen in the full list of "Event History" and deleted:
        // the store's notice is followed by the tree, the list and its totals.
        TfrmMain *w = freshWindow();
        w->Tree().Widget()->setCurrentItem(w->Tree().gblEventHistoryNode);
        QApplication::processEvents();
        w->List().SelectRow(5);
        QApplication::processEvents();
        const TEventInfoStructure *record = EventOf(w->List().SelectedEventNode());
        if (record) {
            const TEventInfoStructure chosen = *record;
            QElapsedTimer t;
            t.start();
            dbModule()->DeleteEvent(chosen.evt_id, chosen.evt_distance, chosen.evt_scale_id);
            QApplication::processEvents();
            deleteMs = Ms(t);
        }
        closeWindow(w);
    }
    {
        TfrmMain *w = freshWindow();
        importClosedMs = TimeImportPlacing(w, importCount, false, importClosedStoreMs);
        importMs = TimeImportPlacing(w, importCount, true, importStoreMs);
        closeWindow(w);
    }

    std::printf("LoadUserEvents (the whole tree): %.1f ms (%.2f x tree query, plain SQLite)\n", treeMs, ratio(treeMs));
    std::printf("start-up, empty data file, warm: %.1f ms (1.00 x empty start-up; median of 5)\n", emptyMs);
    std::printf("start-up, empty data file, cold: %.1f ms (%.2f x empty start-up, warm; median of 5)\n", emptyColdMs,
                emptyMs > 0 ? emptyColdMs / emptyMs : 0.0);
    std::printf("start-up, %d events, warm: %.1f ms (%.2f x empty start-up, warm)\n", events, fullMs,
                emptyMs > 0 ? fullMs / emptyMs : 0.0);
    // Each start on the full file against the empty start just before it.
    double worst = 0;
    std::printf("  runs, warm:");
    for (size_t i = 0; i < fullRuns.size(); ++i) {
        const double r = emptyRuns[i] > 0 ? fullRuns[i] / emptyRuns[i] : 0.0;
        worst = std::max(worst, r);
        std::printf(" %.2f", r);
    }
    std::printf("\nstart-up, %d events, warm, worst of 5 runs: %.1f ms (%.2f x empty start-up, warm, of its turn)\n",
                events, fullRuns[std::max_element(fullRuns.begin(), fullRuns.end()) - fullRuns.begin()], worst);
    std::printf("start-up, %d events, cold: %.1f ms (%.2f x empty start-up, cold)\n", events, fullColdMs,
                emptyColdMs > 0 ? fullColdMs / emptyColdMs : 0.0);
    std::printf("first \"Event History\" listing with totals: %.1f ms (%.2f x tree query, plain SQLite)\n", historyMs,
                ratio(historyMs));
    std::printf("slowest selection: %.1f ms (%.2f x tree query, plain SQLite; %s)\n", slowestMs, ratio(slowestMs),
                qPrintable(slowestNode));
    std::printf("delete from the full list: %.1f ms (%.2f x tree query, plain SQLite)\n", deleteMs, ratio(deleteMs));
    std::printf("%d imported events stored and placed in the tree as started: %.1f ms (%.2f x tree query, plain SQLite)\n",
                importCount, importClosedMs, ratio(importClosedMs));
    std::printf("  of which storing them (the same events stored alone): %.1f ms\n", importClosedStoreMs);
    std::printf("%d imported events stored and placed in the opened tree: %.1f ms (%.2f x tree query, plain SQLite)\n",
                importCount, importMs, ratio(importMs));
    std::printf("  of which storing them (the same events stored alone): %.1f ms\n", importStoreMs);
    std::printf("following the notice of %d stored events, opened tree: %.1f ms (%.2f x storing them alone)\n",
                importCount, importMs - importStoreMs, importStoreMs > 0 ? (importMs - importStoreMs) / importStoreMs : 0.0);
    std::printf("peak memory of the program: %ld KiB\n", PeakKiB());
    std::fflush(stdout);
    SetAppPathOverride(QString());
    return 0;
}

// The program started on a folder, with the whole list of "Event History"
// opened when asked; prints its peak memory.
int MeasureMemory(const QString &folder, bool wholeList)
{
    TfrmMain::SplashPauseMs = 0;
    UseFolder(folder);
    auto *w = new TfrmMain;
    w->FormCreate();
    QApplication::processEvents();
    if (wholeList) {
        w->Tree().Widget()->setCurrentItem(w->Tree().gblEventHistoryNode);
        QApplication::processEvents();
    }
    std::printf("%ld\n", PeakKiB());
    std::fflush(stdout);
    w->mnuMainExitClick();
    delete w;
    SetAppPathOverride(QString());
    return 0;
}

// The peak memory of a child process started on the folder.
long ChildPeakKiB(const QString &folder, bool wholeList)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--memory"), folder, wholeList ? QStringLiteral("1") : QStringLiteral("0")});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return -1;
    const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
    return lines.isEmpty() ? -1 : lines.last().trimmed().toLong();
}

// The same events as a report reads them, with their vitals, laps, weather
// and gear, in one plain query per table, every value read as text.
double PlainReadWithDetails(const QString &dataFile, int userId, const QString &from, const QString &to)
{
    double ms = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-details"));
    db.setDatabaseName(dataFile);
    db.open();
    const char *const queries[] = {
        "select evt_id, evt_user_id, evt_crs_id, evt_et_id, evt_wx_id, evt_distance, evt_scale_id, evt_date, "
        "evt_start_time, evt_end_time, evt_icon, evt_notes, evt_calories, ev_id, ev_hr_resting, ev_hr_chron, "
        "ev_hr_max, ev_hr_in_zone, ev_hr_scale_id, ev_hr_time, ev_hr_notes, ev_weight, ev_weight_scale_id, "
        "ev_sleep, ev_body_fat, evt_title from event left outer join event_vitals on evt_id = ev_evt_id "
        "where evt_user_id = ? and evt_type = 1 and evt_date > ? and evt_date < ? order by evt_date",
        "select el_evt_id, el_id, el_lap_id, el_time, el_distance, el_scale_id, el_notes, el_et_id, el_calories "
        "from event_lap join event on evt_id = el_evt_id "
        "where evt_user_id = ? and evt_type = 1 and evt_date > ? and evt_date < ?",
        "select eg_evt_id, gear_id, gear_name, gear_buy_date, gear_initial_distance, gear_total_distance, "
        "gear_scale_id, gear_active, gt_id, gt_name, gear_deleted from event_gear join event on evt_id = eg_evt_id "
        "join gear on gear_id = eg_gear_id join gear_type on gt_id = gear_gt_id "
        "where evt_user_id = ? and evt_type = 1 and evt_date > ? and evt_date < ?",
        "select ew_evt_id, ew_id, ew_measurement, ew_scale_id from event_weather join event on evt_id = ew_evt_id "
        "where evt_user_id = ? and evt_type = 1 and evt_date > ? and evt_date < ?"};
    QElapsedTimer t;
    t.start();
    for (const char *sql : queries) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(QString::fromLatin1(sql));
        q.addBindValue(userId);
        q.addBindValue(from);
        q.addBindValue(to);
        q.exec();
        const int columns = q.record().count();
        while (q.next())
            for (int c = 0; c < columns; ++c)
                (void)q.value(c).toString();
    }
    ms = Ms(t);
    db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-details"));
    return ms;
}

// Connects the data file and fills what the loaders read: the lookups, the
// current user and the reference caches.
void OpenForUser(TdbModule &db, const QString &dataFile, int userId)
{
    db.SetConnectPath(dataFile);
    db.Connect();
    SetDbModule(&db);
    db.GetSystemLookupEntries();
    frmMainState().CurrentUser = userId;
    gblGetEventTypes();
    gblGetCourseInfo();
    gblGetRaceInfo();
}
} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 6 && args[1] == QLatin1String("--measure"))
        return Measure(args[2], args[3], args[4].toInt(), args[5].toDouble());
    if (args.size() >= 4 && args[1] == QLatin1String("--memory"))
        return MeasureMemory(args[2], args[3] == QLatin1String("1"));

    const int events = args.size() > 1 ? args[1].toInt() : 10000;
    QTemporaryDir dir;
    QString folder = dir.path() + QLatin1Char('/');
    if (args.size() > 2) {
        folder = QDir(args[2]).absolutePath() + QLatin1Char('/');
        if (QFile::exists(folder + QStringLiteral("data/Halvora.add"))) {
            std::fprintf(stderr, "%s already holds a data file\n", qPrintable(folder));
            return 1;
        }
    }
    // The kept folder holds the full data file; the empty one lies beside it.
    const QString emptyFolder = dir.path() + QStringLiteral("/empty/");
    if (MakeFolder(emptyFolder) < 0) {
        std::fprintf(stderr, "could not create the data file\n");
        return 1;
    }
    const int userId = MakeFolder(folder);
    if (userId < 0) {
        std::fprintf(stderr, "could not create the data file\n");
        return 1;
    }
    const QString dataFile = folder + QStringLiteral("data/Halvora.add");

    QElapsedTimer gen;
    gen.start();
    {
        TdbModule db;
        OpenForUser(db, dataFile, userId);
        GenerateEvents(db, events, userId);
        SetDbModule(nullptr);
    }
    const double generateMs = Ms(gen);

    // The whole-tree query's rows with plain SQLite, the measure of the rest.
    double plainMs = 0, checkMs = 0;
    int plainRows = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-plain"));
        db.setDatabaseName(dataFile);
        db.open();
        QElapsedTimer t;
        t.start();
        for (int status : {EVENT_PLANNED, EVENT_LOGGED}) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.prepare(QStringLiteral(
                "select evt_id, evt_user_id, evt_crs_id, evt_et_id, evt_wx_id, evt_distance, evt_scale_id, evt_date, "
                "evt_start_time, evt_end_time, evt_icon, evt_notes, evt_calories, ev_id, ev_hr_resting, ev_hr_chron, "
                "ev_hr_max, ev_hr_in_zone, ev_hr_scale_id, ev_hr_time, ev_hr_notes, ev_weight, ev_weight_scale_id, "
                "ev_sleep, ev_body_fat, evt_title from event left outer join event_vitals on evt_id = ev_evt_id "
                "where evt_user_id = ? and evt_type = ? order by evt_date desc"));
            q.addBindValue(userId);
            q.addBindValue(status);
            q.exec();
            while (q.next()) {
                for (int c = 0; c < 26; ++c)
                    (void)q.value(c).toString();
                ++plainRows;
            }
        }
        plainMs = Ms(t);
        // What a full damage check of the file costs.
        t.restart();
        QSqlQuery check(db);
        check.exec(QStringLiteral("PRAGMA quick_check"));
        check.next();
        checkMs = Ms(t);
        check.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-plain"));

    std::printf("events generated: %d (%d rows read back) in %.0f ms\n", events, plainRows, generateMs);
    std::printf("tree query, plain SQLite: %.1f ms (1.00 x tree query, plain SQLite)\n", plainMs);
    std::printf("full damage check of the file (quick_check): %.1f ms (%.2f x tree query, plain SQLite)\n", checkMs,
                plainMs > 0 ? checkMs / plainMs : 0.0);
    std::fflush(stdout);

    // The measuring run stores and deletes events; the data file is put back
    // as generated afterwards, so that a kept folder holds exactly the events
    // asked for.
    const QString generated = dataFile + QStringLiteral(".generated");
    QFile::remove(generated);
    if (!QFile::copy(dataFile, generated)) {
        std::fprintf(stderr, "could not keep a copy of the data file\n");
        return 1;
    }

    // The program, measured in a process of its own.
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--measure"), emptyFolder, folder, QString::number(events), QString::number(plainMs)});
    if (!program.waitForFinished(-1) || program.exitCode() != 0) {
        std::fprintf(stderr, "the measuring run failed\n");
        return 1;
    }
    QFile::remove(dataFile);
    if (!QFile::rename(generated, dataFile)) {
        std::fprintf(stderr, "could not put the generated data file back\n");
        return 1;
    }

    // Peak memory: the program started on the empty file, and on the full
    // one with the whole list of "Event History" opened.
    {
        const long empty = ChildPeakKiB(emptyFolder, false);
        const long full = ChildPeakKiB(folder, true);
        std::printf("peak memory, empty start: %.1f MB (1.00 x peak memory of the empty start)\n", empty / 1024.0);
        std::printf("peak memory above the empty start, %d events, whole list opened: %.1f MB (%.2f x peak memory of "
                    "the empty start)\n",
                    events, (full - empty) / 1024.0, empty > 0 ? double(full) / double(empty) : 0.0);
        std::fflush(stdout);
    }

    // The activity report of the last year, built (not printed), against a
    // plain read of the same events with their details.
    {
        UseFolder(folder);
        TdbModule db;
        OpenForUser(db, dataFile, userId);
        gblGetWxConditions();
        gblGetGearInfo();
        gblGetGearTypes();
        const QDate today = QDate::currentDate();
        const QDate first = today.addYears(-1);
        const double plainYearMs =
            PlainReadWithDetails(dataFile, userId, first.toString(Qt::ISODate), today.addDays(1).toString(Qt::ISODate));
        TReportContext context;
        context.userId = userId;
        context.measurementScale = MEASURE_IMPERIAL;
        context.now = QDateTime::currentDateTime();
        for (const bool detailed : {false, true}) {
            QElapsedTimer t;
            t.start();
            const auto report =
                CreateActivityReport(db, ProgramDateText(first), ProgramDateText(today.addDays(1)), 0,
                                     QStringLiteral("The last year"), detailed, context);
            const double ms = Ms(t);
            std::printf("report of a year%s, %zu events: %.1f ms (%.2f x plain read of the events with their details)\n",
                        detailed ? ", detailed" : "", report->Rows.size(), ms, plainYearMs > 0 ? ms / plainYearMs : 0.0);
        }
        std::printf("plain read of the year's events with their details: %.1f ms\n", plainYearMs);
        // The heart-rate charts of the same year, their data read and built
        // (not drawn); the slowest of the four kinds.
        double chartMs = 0;
        QString chartKind;
        for (const int kind : {GRAPH_PACE_HR, GRAPH_SPEED_HR, GRAPH_DISTANCE_HR, GRAPH_TIME_HR}) {
            TChartRequest request;
            request.graphKind = kind;
            request.period = CHART_DATE_RANGE;
            request.from = first;
            request.to = today;
            request.today = today;
            request.measurementScale = MEASURE_IMPERIAL;
            QElapsedTimer t;
            t.start();
            const TChartData data = LoadChartData(db, userId, request);
            const double ms = Ms(t);
            if (ms > chartMs) {
                chartMs = ms;
                chartKind = data.title;
            }
        }
        QElapsedTimer readTimer;
        readTimer.start();
        const size_t chartEvents = GetChartEvents(db, userId, first, today).size();
        std::printf("  of which reading its %zu events: %.1f ms\n", chartEvents, Ms(readTimer));
        std::printf("heart-rate chart of a year, slowest kind: %.1f ms (%.2f x plain read of the events with their "
                    "details; %s)\n",
                    chartMs, plainYearMs > 0 ? chartMs / plainYearMs : 0.0, qPrintable(chartKind));
        std::fflush(stdout);
        SetDbModule(nullptr);
    }

    // For comparison: the whole tree loaded eagerly, every event node with its
    // caption, as the store's tree query gives it.
    {
        UseFolder(folder);
        TdbModule db;
        OpenForUser(db, dataFile, userId);
        QElapsedTimer t;
        t.start();
        TTreeEventsQuery query;
        query.userId = userId;
        query.classFilter = frmMainState().FilterByClass;
        query.weekStartsOn = frmMainState().WeekStartsOn;
        query.titleTemplate = frmMainState().DefaultTitle;
        query.status = EVENT_LOGGED;
        const auto logged = db.GetUserEvents(query);
        query.status = EVENT_PLANNED;
        const auto planned = db.GetUserEvents(query);
        const double loadMs = Ms(t);
        std::printf("GetUserEvents, eager (both branches): %.1f ms (%.2f x tree query, plain SQLite; %zu + %zu weeks)\n", loadMs,
                    plainMs > 0 ? loadMs / plainMs : 0.0, logged.size(), planned.size());
        SetDbModule(nullptr);
    }
    SetAppPathOverride(QString());
    return 0;
}
