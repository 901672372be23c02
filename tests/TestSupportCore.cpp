#include "TestSupportCore.h"

#include "AppState.h"
#include "DataModule.h"
#include "ErrorLog.h"
#include "Lookups.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

TRecordingReports::TRecordingReports() { SetErrorReportOffer(this); }
TRecordingReports::~TRecordingReports() { SetErrorReportOffer(nullptr); }

void TRecordingReports::Offer(const TExceptionInfoStructure &info, const QString &, bool)
{
    reports.push_back(info);
}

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
            if (line.trimmed().startsWith(QLatin1String("--")))
                continue;
            statement += line + QLatin1Char('\n');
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
    QDir(m_dir.path()).mkpath(QStringLiteral("data"));
    SetAppPathOverride(path());
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path() + QStringLiteral("/settings"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path() + QStringLiteral("/settings"));
    resetProgramState();
    frmMainState().ApplicationDirectory = path();
    if (createDataFile && !RunSqlScript(dataFile(), QStringLiteral(HALVORA_SCHEMA_FILE)))
        qFatal("could not create the test data file");
}

TTestProgramFolder::~TTestProgramFolder()
{
    SetAppPathOverride(QString());
    resetProgramState();
}

QString TTestProgramFolder::path() const { return m_dir.path() + QLatin1Char('/'); }
QString TTestProgramFolder::dataFile() const { return path() + QStringLiteral("data/Halvora.add"); }

void TTestProgramFolder::resetProgramState()
{
    frmMainState() = TMainState();
    gblStoredVersion.clear();
    gblVersionStored = false;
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
    m_db->SetConnectPath(m_folder.dataFile());
    if (!m_db->Connect())
        qFatal("could not connect the test data file");
    // Test data files are thrown away: no need to wait for the disk.
    m_db->RunSQL(QStringLiteral("PRAGMA synchronous = OFF"));
    SetDbModule(m_db.get());
    if (seed) {
        gblVersionStored = true;
        gblStoredVersion = gblAppVersion;
        m_db->LoadStartUpValues();
        m_db->GetSystemLookupEntries();
    }
}

TTestDatabase::~TTestDatabase()
{
    if (dbModule() == m_db.get())
        SetDbModule(nullptr);
}

int TTestDatabase::addUser(const QString &name, const QString &weight)
{
    m_db->RunSQL(QStringLiteral("insert into user_info (ui_name, ui_dob, ui_default_weight, ui_scale_id) values (?, ?, ?, ?)"),
                 {name, QStringLiteral("1980-01-01"), weight, 1});
    const int id = int(m_db->LastInsertId());
    frmMainState().CurrentUser = id;
    frmMainState().CurrentUserName = name;
    frmMainState().CurrentUserWeight = weight;
    return id;
}

int ScaleId(const char *code) { return GetSystemLookupTableID(QString::fromLatin1(code)); }

QString QueryCell(TdbModule &db, const QString &sql, const QVariantList &params)
{
    const TStringArray grid = db.Query(sql, params);
    return grid.empty() ? QStringLiteral("<no row>") : grid[0][0];
}

QString QueryCell(const QString &sql, const QVariantList &params) { return QueryCell(*dbModule(), sql, params); }

int QueryCount(TdbModule &db, const QString &sql, const QVariantList &params)
{
    bool counted = false;
    const int count = QueryCell(db, sql, params).toInt(&counted);
    return counted ? count : -1;
}

int TableCount(TdbModule &db, const QString &table)
{
    return QueryCount(db, QStringLiteral("select count(*) from ") + table);
}

int TableCount(const QString &table) { return TableCount(*dbModule(), table); }

QString ErrorLogText(const QString &folder)
{
    QFile f(folder + QStringLiteral("Halvora.log"));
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
    TEventInfoStructure e;
    e.evt_user_id = frmMainState().CurrentUser;
    e.evt_crs_id = GetCourseID(courseName);
    e.evt_et_id = GetEventTypeID(typeName);
    e.event_class = GetEventTypeClass(e.evt_et_id);
    e.evt_wx_id = -1;
    e.evt_distance = distance;
    e.evt_scale_id = ScaleId(scaleCode);
    e.evt_date = date;
    e.evt_start_time = QTime(6, 5);
    e.evt_end_time = elapsed;
    e.evt_type = EVENT_LOGGED;
    e.evt_calories = calories;
    e.vitals.ev_weight = QStringLiteral("-1");
    e.vitals.ev_sleep = QStringLiteral("-1");
    e.vitals.ev_body_fat = QStringLiteral("-1");
    return e;
}

int StoreLogged(TEventInfoStructure e)
{
    const int id = dbModule()->SaveNewEvent(e);
    if (id < 0)
        qFatal("an event could not be stored");
    return id;
}

int StorePlanned(TEventInfoStructure e)
{
    e.evt_type = EVENT_PLANNED;
    const int id = dbModule()->SavePlannedEvent(e);
    if (id < 0)
        qFatal("a planned event could not be stored");
    return id;
}
