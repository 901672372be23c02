#include "TestSupport.h"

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

TRecordingUi::TRecordingUi() { SetUiService(this); }
TRecordingUi::~TRecordingUi() { SetUiService(nullptr); }

TUiService::Answer TRecordingUi::message(Kind kind, const QString &text, Buttons buttons, QWidget *)
{
    messages.push_back({kind, text, buttons});
    if (buttons == OkButton)
        return Ok;
    if (answers.empty())
        return No;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
}

bool TRecordingUi::openUrl(const QUrl &url)
{
    openedUrls.push_back(url);
    return openResult;
}

int TRecordingUi::count(const QString &fragment) const
{
    int n = 0;
    for (const auto &m : messages)
        if (m.text.contains(fragment))
            ++n;
    return n;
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
