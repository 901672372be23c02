/*
 * Builds test fixtures and helpers. A temporary program folder stands in for the program's own
 * settings, data folder and courses folder, and a data module is connected to a data file made
 * from the schema script. TTestDatabase builds its TTestProgramFolder member before the module, so
 * the data file exists before Connect runs, and installs the module as dbModule(). The free
 * helpers such as StoreLogged, InsertGear and the dbModule() overloads of QueryCell and TableCount
 * work through that module. TEventBuilder takes its user from the shared state when it is made.
 * Other helpers damage a data file, make a file unwritable, or run this program as a child and
 * kill it.
 */
#include "TestSupportCore.h"

#include "AppState.h"
#include "DataModule.h"
#include "EventListing.h"
#include "ErrorLog.h"
#include "Lookups.h"

#include <QDir>
#include <QFileInfo>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// While this object lives, WriteToLog's reports reach Offer instead of the user interface; the
// destructor uninstalls it by setting the offer back to null.
TRecordingReports::TRecordingReports() { SetErrorReportOffer(this); }
TRecordingReports::~TRecordingReports() { SetErrorReportOffer(nullptr); }

// Keeps only the exception info; the timestamp and whether the log was written are dropped.
void TRecordingReports::Offer(const TExceptionInfoStructure &info, const QString &, bool)
{
    reports.push_back(info);
}

// Returns false if the script cannot be read or the file cannot be opened. A statement that fails
// is logged and makes the result false, but the statements after it still run.
bool RunSqlScript(const QString &databaseFile, const QString &scriptFile)
{
    QFile f(scriptFile);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QString script = QString::fromUtf8(f.readAll());
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("schema-script"));
        db.setDatabaseName(databaseFile);
        if (!db.open())
            return false;
        QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous = OFF"));
        QString statement;
        for (const QString &line : script.split(QLatin1Char('\n'))) {
            // Only lines whose first non-blank characters are "--" are dropped; a comment after
            // code on the same line stays part of the statement.
            if (line.trimmed().startsWith(QLatin1String("--")))
                continue;
            statement += line + QLatin1Char('\n');
            // A statement ends only at a line ending in ';'. A ';' inside a line does not split
            // it, and trailing text with no final ';' is never run.
            if (line.trimmed().endsWith(QLatin1Char(';'))) {
                QSqlQuery q(db);
                if (!q.exec(statement)) {
                    qWarning() << "schema statement failed:" << q.lastError().text() << statement;
                    ok = false;
                }
                statement.clear();
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("schema-script"));
    return ok;
}

TTestProgramFolder::TTestProgramFolder(bool createDataFile)
{
    // The data folder must exist before RunSqlScript creates data/Halvora.add inside it.
    QDir(m_dir.path()).mkpath(QStringLiteral("data"));
    SetAppPathOverride(path());
    QSettings::setDefaultFormat(QSettings::IniFormat);
    // Both INI and native user settings go under the temporary folder, so no test reads or writes
    // the real user settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path() + QStringLiteral("/settings"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path() + QStringLiteral("/settings"));
    // Clears state left by an earlier test before the folder's paths are set in the fresh state.
    resetProgramState();
    frmMainState().ApplicationDirectory = path();
    SetCoursesBaseFolder(path());
    if (createDataFile && !RunSqlScript(dataFile(), QStringLiteral(HALVORA_SCHEMA_FILE)))
        qFatal("could not create the test data file");
}

TTestProgramFolder::~TTestProgramFolder()
{
    // The override is cleared and the shared state reset again, so the next test starts without
    // this folder's paths or caches.
    SetAppPathOverride(QString());
    resetProgramState();
}

QString TTestProgramFolder::path() const { return m_dir.path() + QLatin1Char('/'); }
QString TTestProgramFolder::dataFile() const { return path() + QStringLiteral("data/Halvora.add"); }

void TTestProgramFolder::resetProgramState()
{
    // Assigning a default TMainState clears the current user, filters and paths. The global caches
    // below are emptied separately.
    frmMainState() = TMainState();
    gblStoredVersion.clear();
    gblVersionStored = false;
    // The sort order goes back to 1, not to zero.
    gblSortOrder = 1;
    gblUsers.clear();
    gblEventTypes.clear();
    gblCourseInfo.clear();
    gblRaceInfo.clear();
    gblGearInfo.clear();
    gblGearTypes.clear();
    gblWxConditions.clear();
    gblSystemLookup.clear();
}

TTestDatabase::TTestDatabase(bool seed)
    : m_db(std::make_unique<TdbModule>())
{
    // m_folder is declared before m_db, so the folder and its data file are already made here. On
    // destruction the module goes before the folder is deleted.
    m_db->SetConnectPath(m_folder.dataFile());
    if (!m_db->Connect())
        qFatal("could not connect the test data file");
    // Test data files are thrown away: no need to wait for the disk.
    m_db->RunSQL(QStringLiteral("PRAGMA synchronous = OFF"));
    SetDbModule(m_db.get());
    // Seeding marks the stored version as the running one, then fills the start-up values and the
    // system lookup cache that ScaleId and the builders read.
    if (seed) {
        gblVersionStored = true;
        gblStoredVersion = gblAppVersion;
        m_db->LoadStartUpValues();
        m_db->GetSystemLookupEntries();
    }
}

TTestDatabase::~TTestDatabase()
{
    // Another fixture may have installed its own module since; only this one's pointer is cleared.
    if (dbModule() == m_db.get())
        SetDbModule(nullptr);
}

int TTestDatabase::addUser(const QString &name, const QString &weight)
{
    m_db->RunSQL(QStringLiteral("insert into user_info (ui_name, ui_dob, ui_default_weight, ui_scale_id) values (?, ?, ?, ?)"),
                 {name, QStringLiteral("1980-01-01"), weight, 1});
    const int id = int(m_db->LastInsertId());
    // As the store's own user writes do, so the users cache follows.
    m_db->NoteReference(REF_USERS);
    // The new user becomes current, so TEventBuilder objects made after this call belong to it.
    frmMainState().CurrentUser = id;
    frmMainState().CurrentUserName = name;
    frmMainState().CurrentUserWeight = weight;
    return id;
}

// Takes the user, class filter, week start and title template from the shared state at the time of
// the call.
std::vector<TWeekGroup> UserEvents(TdbModule &db, int status)
{
    const TMainState &state = frmMainState();
    TTreeEventsQuery query;
    query.userId = state.CurrentUser;
    query.status = status;
    query.classFilter = state.FilterByClass;
    query.weekStartsOn = state.WeekStartsOn;
    query.titleTemplate = state.DefaultTitle;
    return LoadUserEventRecordsByWeek(db, query);
}

bool DamageMiddlePage(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const qint64 page = 4096;
    // Needs at least 8 pages of 4096 bytes. The page index is half the page count, rounded down: a
    // 40960-byte file has 10 pages, so page 5 at offset 20480 is overwritten. With 8 or more pages
    // the target is page 4 or later, so the first page is never touched.
    if (file.size() < 8 * page || !file.seek((file.size() / page / 2) * page))
        return false;
    QByteArray noise(page, '\0');
    // Same seed each run, so every run writes the same bytes; the write stays within the file, so
    // its size does not change.
    quint32 x = 777;
    for (char &c : noise) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 16);
    }
    return file.write(noise) == page && file.flush();
}

// Looks the code up in the system lookup cache, which must already be filled.
int ScaleId(const char *code) { return GetSystemLookupTableID(QString::fromLatin1(code)); }

QString QueryCell(TdbModule &db, const QString &sql, const QVariantList &params)
{
    const TStringArray grid = db.Query(sql, params);
    // Only the first column of the first row is read; further rows and columns are ignored.
    return grid.empty() ? QStringLiteral("<no row>") : grid[0][0];
}

QString QueryCell(const QString &sql, const QVariantList &params) { return QueryCell(*dbModule(), sql, params); }

int QueryCount(TdbModule &db, const QString &sql, const QVariantList &params)
{
    bool counted = false;
    // "<no row>" or any other non-number fails toInt, so the result is -1.
    const int count = QueryCell(db, sql, params).toInt(&counted);
    return counted ? count : -1;
}

int TableCount(TdbModule &db, const QString &table)
{
    // The table name is joined into the SQL as it is, so it must be a plain table name.
    return QueryCount(db, QStringLiteral("select count(*) from ") + table);
}

int TableCount(const QString &table) { return TableCount(*dbModule(), table); }

namespace {
// Raises or lowers this thread's capability to write files whatever their
// mode; false when the thread's capabilities cannot be read or set.
bool SetDacOverride(bool on)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    // The bit falls in the first 32-bit word because CAP_DAC_OVERRIDE is below 32. Raising only
    // copies it from the permitted set, so a thread that was never permitted it stays without it.
    const __u32 bit = 1u << CAP_DAC_OVERRIDE;
    if (on)
        data[0].effective |= data[0].permitted & bit;
    else
        data[0].effective &= ~bit;
    return syscall(SYS_capset, &header, data) == 0;
}

// True only when the capabilities can be read and the bit is in the effective set.
bool HasDacOverride()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    return syscall(SYS_capget, &header, data) == 0 && (data[0].effective & (1u << CAP_DAC_OVERRIDE));
}
} // namespace

TUnwritableFile::TUnwritableFile(const QString &path)
    : m_path(path)
{
    // For a path that is not an existing file nothing changes, so Release later does nothing.
    if (!QFileInfo(path).isFile())
        return;
    m_modeChanged = QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // Dropping the capability is recorded only when the thread had it and capset succeeded; only
    // then does Release raise it again.
    if (HasDacOverride())
        m_capabilityDropped = SetDacOverride(false);
}

TUnwritableFile::~TUnwritableFile() { Release(); }

bool TUnwritableFile::holds() const
{
    QFile f(m_path);
    // Checks for the file first, so a missing path never counts as held.
    return QFileInfo(m_path).isFile() && !f.open(QIODevice::ReadWrite);
}

// Each flag is cleared after use, so a second call or the destructor after an explicit Release
// does nothing. The mode is set to owner read-write plus read for group and others, not to
// whatever mode the file had before.
void TUnwritableFile::Release()
{
    if (m_capabilityDropped)
        SetDacOverride(true);
    m_capabilityDropped = false;
    if (m_modeChanged)
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    m_modeChanged = false;
}

QString ErrorLogText(const QString &folder)
{
    QFile f(folder + QStringLiteral("Halvora.log"));
    // The folder must end with '/', as TTestProgramFolder::path() does.
    return f.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(f.readAll()) : QString();
}

int InsertGear(const QString &name, const QString &initialDistance, int scaleId)
{
    dbModule()->RunSQL(QStringLiteral("insert into gear (gear_name, gear_gt_id, gear_buy_date, gear_initial_distance, "
                                      "gear_total_distance, gear_scale_id, gear_active) values (?, 1, '2005-01-02', ?, ?, ?, 1)"),
                       {name, initialDistance.toDouble(), initialDistance.toDouble(), scaleId});
    return int(dbModule()->LastInsertId());
}

TEventInfoStructure LoggedEvent(const QDate &date, const QString &typeName, const QString &courseName,
                                const QString &distance, const QString &elapsed, float calories, const char *scaleCode)
{
    const int typeId = GetEventTypeID(typeName);
    // Starts from the builder's defaults, so the event belongs to the current user and has no
    // vitals, laps, gear or weather.
    return TEventBuilder()
        .On(date)
        .At(QTime(6, 5))
        .TypeId(typeId, GetEventTypeClass(typeId))
        .CourseId(GetCourseID(courseName))
        .Distance(distance, scaleCode)
        .Elapsed(elapsed)
        .Calories(calories)
        .Build();
}

int StoreLogged(TEventInfoStructure e)
{
    try {
        return dbModule()->SaveNewEvent(e);
    } catch (const std::exception &error) {
        // qFatal ends the process, so a failed save never returns an identifier.
        qFatal("an event could not be stored: %s", error.what());
    }
}

int StorePlanned(TEventInfoStructure e)
{
    // The type is forced to planned whatever the record held, so a logged record can be stored as
    // planned.
    e.evt_type = EVENT_PLANNED;
    try {
        return dbModule()->SavePlannedEvent(e);
    } catch (const std::exception &error) {
        qFatal("a planned event could not be stored: %s", error.what());
    }
}

// ================================================================ event records

TVitalStatsStructure NoVitals()
{
    TVitalStatsStructure v;
    // "-1" marks each of these vitals as not given.
    v.ev_weight = QStringLiteral("-1");
    v.ev_sleep = QStringLiteral("-1");
    v.ev_body_fat = QStringLiteral("-1");
    return v;
}

TEventBuilder::TEventBuilder()
{
    // The user is read once here; a later change to the current user does not reach an existing
    // builder.
    m_e.evt_user_id = frmMainState().CurrentUser;
    m_e.evt_crs_id = 1;
    m_e.evt_et_id = 1;
    m_e.event_class = EVENT_CLASS_RUN;
    m_e.evt_wx_id = -1;
    m_e.evt_distance = QStringLiteral("3");
    m_e.evt_scale_id = ScaleId("SCALE_DISTANCE_MI");
    m_e.evt_date = QDate(2005, 6, 24);
    m_e.evt_start_time = QTime(7, 15, 30);
    m_e.evt_end_time = QStringLiteral("00:27:10.50");
    m_e.evt_type = EVENT_LOGGED;
    m_e.evt_calories = 310.5f;
    m_e.vitals = NoVitals();
}

TEventBuilder &TEventBuilder::User(int userId) { m_e.evt_user_id = userId; return *this; }
TEventBuilder &TEventBuilder::On(const QDate &date) { m_e.evt_date = date; return *this; }
TEventBuilder &TEventBuilder::At(const QTime &start) { m_e.evt_start_time = start; return *this; }

TEventBuilder &TEventBuilder::TypeId(int eventTypeId, int eventClass)
{
    m_e.evt_et_id = eventTypeId;
    m_e.event_class = eventClass;
    return *this;
}

TEventBuilder &TEventBuilder::Type(const QString &name)
{
    const int id = GetEventTypeID(name);
    if (id < 0)
        qFatal("unknown event type in a test");
    // Both the type id and its class come from the event type cache.
    return TypeId(id, GetEventTypeClass(id));
}

TEventBuilder &TEventBuilder::CourseId(int courseId) { m_e.evt_crs_id = courseId; return *this; }
TEventBuilder &TEventBuilder::Course(const QString &name) { return CourseId(GetCourseID(name)); }

TEventBuilder &TEventBuilder::Distance(const QString &distance, const char *scaleCode)
{
    m_e.evt_distance = distance;
    m_e.evt_scale_id = ScaleId(scaleCode);
    return *this;
}

TEventBuilder &TEventBuilder::Elapsed(const QString &time) { m_e.evt_end_time = time; return *this; }
TEventBuilder &TEventBuilder::Calories(float calories) { m_e.evt_calories = calories; return *this; }
TEventBuilder &TEventBuilder::Title(const QString &title) { m_e.evt_title = title; return *this; }
TEventBuilder &TEventBuilder::Notes(const QString &notes) { m_e.evt_notes = notes; return *this; }
TEventBuilder &TEventBuilder::Condition(int conditionId) { m_e.evt_wx_id = conditionId; return *this; }
TEventBuilder &TEventBuilder::Planned() { m_e.evt_type = EVENT_PLANNED; return *this; }
TEventBuilder &TEventBuilder::Vitals(const TVitalStatsStructure &vitals) { m_e.vitals = vitals; return *this; }

TEventBuilder &TEventBuilder::Weather(const QString &measurement, const char *scaleCode)
{
    // The first field is 0, leaving the row's own identifier for the store to fill.
    m_e.weather.push_back({0, measurement, ScaleId(scaleCode)});
    return *this;
}

TEventBuilder &TEventBuilder::Lap(int number, const QString &time, const QString &distance, const char *scaleCode,
                                  int eventTypeId, const QString &notes)
{
    TEventLapStructure lap;
    lap.el_lap_id = number;
    lap.el_time = time;
    lap.display_time = time;
    lap.el_distance = distance;
    lap.el_scale_id = ScaleId(scaleCode);
    // With no type id given, the lap takes the event's type at the time of this call. A later
    // TypeId or Type call does not change laps already added.
    lap.el_et_id = eventTypeId > 0 ? eventTypeId : m_e.evt_et_id;
    lap.el_notes = notes;
    m_e.laps.push_back(lap);
    // lap_count is kept equal to the number of laps after each call.
    m_e.lap_count = int(m_e.laps.size());
    return *this;
}

TEventBuilder &TEventBuilder::LapCalories(float calories)
{
    // With no lap yet, nothing changes.
    if (!m_e.laps.empty())
        m_e.laps.back().el_calories = calories;
    return *this;
}

TEventBuilder &TEventBuilder::Gear(int gearId)
{
    TGearInfoStructure gear;
    // Only the identifier is set; the other gear fields keep their defaults.
    gear.gear_id = gearId;
    m_e.gear.push_back(gear);
    return *this;
}

TEventInfoStructure TEventBuilder::Build() const { return m_e; }

int TEventBuilder::Store() const
{
    TEventInfoStructure e = m_e;
    // The choice follows evt_type, which only Planned() sets to planned here; the builder itself
    // is left unchanged.
    return e.evt_type == EVENT_PLANNED ? StorePlanned(e) : StoreLogged(e);
}

// Every stored value of the event, one entry per column of its row and of its
// vitals row, plus its laps, gear links, weather and the gear totals.
QMap<QString, QString> StoredEventState(TdbModule &db, int eventId)
{
    QMap<QString, QString> state;
    // Each column is read by its own query, cast to text with NULL shown as "<null>". If the two
    // tables share a column name, the vitals value replaces the event's in the map.
    auto columns = [&](const QString &table, const QString &key) {
        for (const QString &column : db.TableColumns(table))
            state.insert(column, QueryCell(db,
                                           QStringLiteral("select coalesce(cast(%1 as text), '<null>') from %2 where %3 = ?")
                                               .arg(column, table, key),
                                           {eventId}));
    };
    columns(QStringLiteral("event"), QStringLiteral("evt_id"));
    columns(QStringLiteral("event_vitals"), QStringLiteral("ev_evt_id"));
    state.insert(QStringLiteral("vitals rows"),
                 QueryCell(db, QStringLiteral("select count(*) from event_vitals where ev_evt_id = ?"), {eventId}));
    state.insert(QStringLiteral("laps"),
                 QueryCell(db, QStringLiteral("select group_concat(el_lap_id || '/' || el_et_id || '/' || el_time || '/' "
                                              "|| el_distance || '/' || el_scale_id || '/' || el_calories || '/' || "
                                              "coalesce(el_notes, '-'), ';') from event_lap where el_evt_id = ?"),
                           {eventId}));
    state.insert(QStringLiteral("gear links"),
                 QueryCell(db, QStringLiteral("select group_concat(eg_gear_id) from "
                                              "(select eg_gear_id from event_gear where eg_evt_id = ? order by eg_gear_id)"),
                           {eventId}));
    state.insert(QStringLiteral("weather"),
                 QueryCell(db, QStringLiteral("select group_concat(ew_measurement || '@' || ew_scale_id, ';') from "
                                              "(select * from event_weather where ew_evt_id = ? order by ew_scale_id)"),
                           {eventId}));
    state.insert(QStringLiteral("gear totals"),
                 QueryCell(db, QStringLiteral("select group_concat(gear_total_distance, ';') from "
                                              "(select gear_total_distance from gear order by gear_id)")));
    return state;
}


QString RunChildAndKill(const QStringList &arguments, bool stopAtPoint, int delayMs)
{
    QProcess child;
    // The child's errors go to this process's stderr; only its standard output is read for the
    // awaited word.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForStarted())
        return QStringLiteral("the child did not start");
    const QByteArray awaited = stopAtPoint ? "stopped" : "ready";
    QByteArray said;
    while (!said.contains(awaited) && child.state() == QProcess::Running) {
        // Each wait lasts at most 30 seconds. Output read in the last wait is kept before the loop
        // stops on a timeout.
        const bool more = child.waitForReadyRead(30000);
        said += child.readAllStandardOutput();
        if (!more)
            break;
    }
    if (!said.contains(awaited))
        return QStringLiteral("the child ended early: %1, exit %2").arg(QString::fromLatin1(said)).arg(child.exitCode());
    if (delayMs > 0)
        QThread::msleep(delayMs);
    child.kill();
    if (!child.waitForFinished(30000))
        return QStringLiteral("the child did not end when killed");
    // A kill ends the child with CrashExit. A normal exit means it finished first, which is
    // accepted only with exit code 0.
    if (child.exitStatus() != QProcess::CrashExit && child.exitCode() != 0)
        return QStringLiteral("the child finished before the kill and failed, exit %1").arg(child.exitCode());
    return {};
}

void AddWeightShownRows()
{
    QTest::addColumn<QString>("weight");
    QTest::addColumn<QString>("scale");
    QTest::addColumn<int>("measurement");
    QTest::addColumn<QString>("shown");
    // 150 lb × 0.4536 ≈ 68.04, shown as "68"; 70 kg × 2.2046 ≈ 154.32, shown as "154.3". A weight
    // already in the user's unit, or one with no unit, is shown as stored.
    QTest::newRow("pounds under metric") << "150" << "SCALE_TYPE_IMP" << int(MEASURE_METRIC) << "68";
    QTest::newRow("kilograms under imperial") << "70" << "SCALE_TYPE_MET" << int(MEASURE_IMPERIAL) << "154.3";
    QTest::newRow("pounds under imperial") << "150" << "SCALE_TYPE_IMP" << int(MEASURE_IMPERIAL) << "150";
    QTest::newRow("kilograms under metric") << "71.5" << "SCALE_TYPE_MET" << int(MEASURE_METRIC) << "71.5";
    QTest::newRow("no unit under metric") << "150" << "" << int(MEASURE_METRIC) << "150";
}
