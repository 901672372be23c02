#include "DataModule.h"
#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

namespace {
TdbModule *theModule = nullptr;
std::atomic<int> connectionCounter{0};

// What tells a data file from the same file changed: its size, the change
// counter in its header (every commit adds one) and its modification time.
struct TFileStamp {
    qint64 size = -1;
    qint64 counter = -1;
    qint64 modified = -1;
    bool valid() const { return size >= 0 && counter >= 0; }
    bool operator==(const TFileStamp &other) const
    {
        return size == other.size && counter == other.counter && modified == other.modified;
    }
};

TFileStamp ReadFileStamp(const QString &path)
{
    TFileStamp stamp;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return stamp;
    const QByteArray header = file.read(100);
    // A file in write-ahead mode does not count its commits in the header.
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3")) || header[18] != 1
        || header[19] != 1)
        return stamp;
    stamp.counter = qFromBigEndian<quint32>(header.constData() + 24);
    stamp.size = file.size();
    stamp.modified = QFileInfo(file).fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch();
    return stamp;
}

// The stamp of the data file's last clean close, kept in the settings.
const QString kCleanCloseKey = QStringLiteral("DataFile");

TFileStamp RecordedCleanClose(const QString &path)
{
    TFileStamp stamp;
    auto s = OpenSettingsKey(kCleanCloseKey);
    if (s->value(QStringLiteral("Path")).toString() != path)
        return stamp;
    bool ok[3] = {false, false, false};
    stamp.size = s->value(QStringLiteral("Size")).toLongLong(&ok[0]);
    stamp.counter = s->value(QStringLiteral("ChangeCounter")).toLongLong(&ok[1]);
    stamp.modified = s->value(QStringLiteral("Modified")).toLongLong(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2])
        return TFileStamp();
    return stamp;
}

void RecordCleanClose(const QString &path, const TFileStamp &stamp)
{
    auto s = OpenSettingsKey(kCleanCloseKey);
    if (!stamp.valid()) {
        s->remove(QString());
        return;
    }
    s->setValue(QStringLiteral("Path"), path);
    s->setValue(QStringLiteral("Size"), stamp.size);
    s->setValue(QStringLiteral("ChangeCounter"), stamp.counter);
    s->setValue(QStringLiteral("Modified"), stamp.modified);
}

void ForgetCleanClose()
{
    auto s = OpenSettingsKey(kCleanCloseKey);
    if (!s->childKeys().isEmpty())
        s->remove(QString());
}

// Asks the system to read the whole file into its cache in large requests, so
// that the scattered page reads of the start-up and of the damage check find
// it there instead of waiting for the disk a page at a time. The system reads
// at most one read-ahead window per request (128 KiB on many systems, a few
// MiB on others), so the file is asked for in pieces of that size.
void ReadAheadWholeFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info {};
    if (::fstat(fd, &info) == 0) {
        constexpr off_t piece = 128 * 1024;
        for (off_t at = 0; at < info.st_size; at += piece)
            ::posix_fadvise(fd, at, piece, POSIX_FADV_WILLNEED);
    }
    ::close(fd);
}

// The whole file read and checked on a connection of its own (it runs on
// another thread); Connected when it is sound.
TdbModule::TConnectResult CheckWholeFile(const QString &path, int busyTimeoutMs)
{
    using TResult = TdbModule::TConnectResult;
    sqlite3 *handle = nullptr;
    const QByteArray name = QFile::encodeName(path);
    if (sqlite3_open_v2(name.constData(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(handle);
        return TResult::Unusable;
    }
    sqlite3_busy_timeout(handle, std::max(0, busyTimeoutMs));
    auto failure = [](int rc) {
        const int code = rc & 0xff;
        return code == SQLITE_BUSY || code == SQLITE_LOCKED ? TResult::Locked : TResult::Damaged;
    };
    TResult result = TResult::Damaged;
    sqlite3_stmt *statement = nullptr;
    int rc = sqlite3_prepare_v2(handle, "PRAGMA quick_check", -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        result = failure(rc);
    } else {
        bool sound = false;
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
            sound = text && qstrcmp(text, "ok") == 0;
            while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            }
        }
        result = rc != SQLITE_DONE ? failure(rc) : sound ? TResult::Connected : TResult::Damaged;
    }
    sqlite3_finalize(statement);
    sqlite3_close_v2(handle);
    return result;
}

// "The data file", followed by its path when there is one: the subject of the
// messages about a file that another program holds.
QString DataFileNamed(const QString &path)
{
    return path.isEmpty() ? QStringLiteral("The data file")
                          : QStringLiteral("The data file ") + QDir::toNativeSeparators(path);
}
} // namespace

QString DatabaseErrorText(const QString &nativeCode, const QString &engineText, const QString &path)
{
    bool numeric = false;
    const int primary = nativeCode.toInt(&numeric) & 0xff;   // extended codes keep the primary one below
    if (numeric && (primary == 5 || primary == 6)) {          // SQLITE_BUSY, SQLITE_LOCKED
        return DataFileNamed(path)
            + QStringLiteral(" is locked by another program; nothing was changed. Close that program or "
                             "wait until it has finished, then try again.")
            + gblLineBreak + QStringLiteral("(") + engineText + QStringLiteral(")");
    }
    if (numeric && nativeCode.toInt() == 1032) {   // SQLITE_READONLY_DBMOVED
        // The file the program opened is no longer the one at its path:
        // whatever is written would go to a file nobody will open again.
        return DataFileNamed(path)
            + QStringLiteral(" was removed or replaced by another program while Halvora was running; nothing was "
                             "written. Please restart Halvora.")
            + gblLineBreak + QStringLiteral("(") + engineText + QStringLiteral(")");
    }
    return QStringLiteral("A database error has occured. ") + engineText;
}

void RaiseDatabaseError(const QSqlError &error, const QString &path)
{
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    throw TDatabaseError(DatabaseErrorText(error.nativeErrorCode(), text, path));
}

namespace {
// Announces every kind of reference data of a connected store, so that what
// memory holds of the store (the lookup caches) is read whole. A file that
// still lacks a column the program reads (an older file before the start-up
// upgrades it) says nothing yet; the upgrade announces it.
void AnnounceWholeStore(TdbModule &module)
{
    try {
        if (!module.Connected()
            || !module.TableColumns(QStringLiteral("event_type")).contains(QStringLiteral("et_class"), Qt::CaseInsensitive))
            return;
    } catch (const TDatabaseError &) {
        return;
    }
    module.NoteReference(REF_ALL);
}
} // namespace

TdbModule *dbModule() { return theModule; }

void SetDbModule(TdbModule *module)
{
    theModule = module;
    // A store connected before it became the program's own was read by
    // nobody: what memory holds came from another store, or from none.
    if (module)
        AnnounceWholeStore(*module);
}

TdbModule &RequiredDbModule()
{
    if (!theModule)
        throw std::runtime_error("The data module is not available.");
    return *theModule;
}

TdbModule::TdbModule()
    : m_connectionName(QStringLiteral("halvora-%1").arg(++connectionCounter))
{
}

TdbModule::~TdbModule()
{
    Disconnect();
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase TdbModule::database() const { return QSqlDatabase::database(m_connectionName, false); }

bool TdbModule::Connect() { return Open() == TConnectResult::Connected; }

QString TdbModule::ConnectFailureText(TConnectResult result)
{
    switch (result) {
    case TConnectResult::Connected:
        return QString();
    case TConnectResult::Missing:
        return QStringLiteral("The data file could not be located.  Please reinstall the application.");
    case TConnectResult::Unusable:
        return QStringLiteral("Unable to connect to the data file.");
    case TConnectResult::Damaged:
        return QStringLiteral("Unable to connect to the data file.") + gblLineBreak
            + QStringLiteral("The data file is damaged. Please restore a copy of it.");
    case TConnectResult::ReadOnly:
        return QStringLiteral("Unable to connect to the data file.") + gblLineBreak
            + QStringLiteral("The data file cannot be written. Please check that it is not read-only.");
    case TConnectResult::Locked:
        return QStringLiteral("Unable to connect to the data file.") + gblLineBreak
            + QStringLiteral("The data file is locked by another program. Please close that program and try again.");
    }
    return QString();
}

QString TdbModule::DamageCheckFailureText(TConnectResult result)
{
    switch (result) {
    case TConnectResult::Connected:
        return QString();
    case TConnectResult::Damaged:
        return QStringLiteral("The data file is damaged. Please restore a copy of it. Nothing will be written to it.");
    case TConnectResult::Locked:
        // HoldWritesUntilChecked checks again before the first write.
        return QStringLiteral("The check of the data file for damage could not finish: another program holds the "
                              "file locked. The check will run again at the first change you save.");
    default:
        return QStringLiteral("The data file could not be checked for damage; nothing will be written to it. "
                              "Please restart Halvora.");
    }
}

TdbModule::TConnectResult TdbModule::Open()
{
    Disconnect();
    if (!QFileInfo(m_path).isFile())
        return TConnectResult::Missing;
    // A file just as it was left at its last clean close (no journal of an
    // interrupted write beside it) opens at once and is checked in the
    // background; any other is checked first. Until this module closes it
    // cleanly again, the file counts as changed.
    const QString absolutePath = QFileInfo(m_path).absoluteFilePath();
    const TFileStamp stamp = ReadFileStamp(absolutePath);
    const bool trusted = stamp.valid() && stamp == RecordedCleanClose(absolutePath)
        && !QFileInfo::exists(absolutePath + QStringLiteral("-journal"))
        && !QFileInfo::exists(absolutePath + QStringLiteral("-wal"));
    ForgetCleanClose();
    // The damage check reads the whole file, before opening or in the
    // background; the file is read ahead first, on the checking thread when
    // the check runs in the background (asking for it costs time too).
    if (!trusted)
        ReadAheadWholeFile(absolutePath);
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
        ? QSqlDatabase::database(m_connectionName, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    // The path is a URI here: '#', '?' and '%' in a folder name must be encoded.
    db.setDatabaseName(QUrl::fromLocalFile(QFileInfo(m_path).absoluteFilePath()).toString(QUrl::FullyEncoded)
                       + QStringLiteral("?mode=rw"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(std::max(0, BusyTimeoutMs)));
    if (!db.open())
        return TConnectResult::Unusable;
    auto refuse = [this, &db](TConnectResult result) {
        ClearStatementCache();
        db.close();
        return result;
    };
    auto failure = [](const QSqlError &error, TConnectResult otherwise) {
        const QString code = error.nativeErrorCode();
        if (code == QLatin1String("5") || code == QLatin1String("6"))   // SQLITE_BUSY, SQLITE_LOCKED
            return TConnectResult::Locked;
        if (code == QLatin1String("11"))   // SQLITE_CORRUPT
            return TConnectResult::Damaged;
        if (code == QLatin1String("8"))   // SQLITE_READONLY
            return TConnectResult::ReadOnly;
        return otherwise;
    };
    {
        // A file that is not a database opens but fails its first read.
        QSqlQuery check(db);
        if (!check.exec(QStringLiteral("select count(*) from sqlite_master")) || !check.next())
            return refuse(failure(check.lastError(), TConnectResult::Unusable));
    }
    if (!trusted) {
        // Damage in the middle of the file shows only when its pages are read;
        // find it before anything is written over it.
        QSqlQuery check(db);
        if (!check.exec(QStringLiteral("PRAGMA quick_check")))
            return refuse(failure(check.lastError(), TConnectResult::Damaged));
        bool sound = check.next() && check.value(0).toString() == QLatin1String("ok");
        if (check.lastError().isValid())
            return refuse(failure(check.lastError(), TConnectResult::Damaged));
        if (!sound)
            return refuse(TConnectResult::Damaged);
    }
    // An empty or foreign SQLite file opens as well; only a file that holds
    // every one of the program's tables counts as the data file.
    try {
        if (!HasProgramTables())
            return refuse(TConnectResult::Unusable);
    } catch (const TDatabaseError &) {
        return refuse(TConnectResult::Unusable);
    }
    {
        // A write lock taken and given back writes nothing, but tells a file
        // that cannot be written or that another program holds from one that
        // can be used.
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("BEGIN IMMEDIATE")))
            return refuse(failure(probe.lastError(), TConnectResult::ReadOnly));
        // The file's own header is rewritten with the value it holds already:
        // a read-only file refuses it, and the rollback leaves it untouched.
        QSqlQuery version(db);
        int userVersion = 0;
        if (version.exec(QStringLiteral("PRAGMA user_version")) && version.next())
            userVersion = version.value(0).toInt();
        version.finish();
        const bool writable = probe.exec(QStringLiteral("PRAGMA user_version = %1").arg(userVersion));
        const QSqlError error = probe.lastError();
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        if (!writable)
            return refuse(failure(error, TConnectResult::ReadOnly));
    }
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    // An import stores each event under a savepoint of its own. Its journal
    // soon outgrows SQLite's small in-memory allowance and would otherwise be
    // spilled to a temporary file, dozens of writes per event, whose cost
    // follows the disk rather than the work. Temporary storage stays in
    // memory; each savepoint's journal is freed when the event is released.
    pragma.exec(QStringLiteral("PRAGMA temp_store = MEMORY"));
    m_opened = true;
    m_checkOutcome = TConnectResult::Connected;
    m_damageCheck = trusted ? TDamageCheck::InBackground : TDamageCheck::BeforeOpening;
    if (trusted) {
        // Writes wait for this (HoldWritesUntilChecked), so a damaged file
        // is still refused before anything is written to it.
        auto go = std::make_shared<std::promise<void>>();
        std::shared_future<void> released = go->get_future().share();
        if (m_holdCheck)
            m_checkGo = go;
        else
            go->set_value();
        m_check = std::async(std::launch::async,
                             [absolutePath, busy = BusyTimeoutMs, report = m_damageReport, released] {
                                 ReadAheadWholeFile(absolutePath);
                                 released.wait();
                                 const TConnectResult result = CheckWholeFile(absolutePath, busy);
                                 if (result != TConnectResult::Connected && report)
                                     report(result);
                                 return result;
                             });
    }
    AnnounceWholeStore(*this);
    return TConnectResult::Connected;
}

void TdbModule::ReleaseDamageCheck()
{
    if (m_checkGo) {
        m_checkGo->set_value();
        m_checkGo.reset();
    }
}

void TdbModule::HoldWritesUntilChecked()
{
    ReleaseDamageCheck();
    if (m_check.valid())
        m_checkOutcome = m_check.get();
    // Another program held the file while it was checked: checked again now.
    if (m_checkOutcome == TConnectResult::Locked && m_opened)
        m_checkOutcome = CheckWholeFile(QFileInfo(m_path).absoluteFilePath(), BusyTimeoutMs);
    switch (m_checkOutcome) {
    case TConnectResult::Connected:
        return;
    case TConnectResult::Damaged:
        throw TDatabaseError(QStringLiteral("The data file is damaged. Please restore a copy of it. "
                                            "Nothing was written to it."));
    case TConnectResult::Locked:
        // Named as the store's other locked message names it.
        throw TDatabaseError(DataFileNamed(m_path)
                             + QStringLiteral(" could not be checked: it is locked by another program. Nothing was "
                                              "written to it."));
    default:
        throw TDatabaseError(QStringLiteral("The data file could not be checked. Nothing was written to it."));
    }
}

void TdbModule::Disconnect()
{
    // Every statement is finalized before the connection closes.
    ClearStatementCache();
    ReleaseDamageCheck();
    if (m_check.valid())
        m_checkOutcome = m_check.get();
    const bool sound = m_opened && m_checkOutcome == TConnectResult::Connected;
    m_opened = false;
    bool closed = false;
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase db = database();
        if (db.isOpen()) {
            db.close();
            closed = !db.isOpen();
        }
    }
    // Only a sound file closed with nothing of a write left behind counts
    // as closed cleanly.
    if (sound && closed) {
        const QString absolutePath = QFileInfo(m_path).absoluteFilePath();
        if (!QFileInfo::exists(absolutePath + QStringLiteral("-journal")))
            RecordCleanClose(absolutePath, ReadFileStamp(absolutePath));
    }
}

bool TdbModule::Connected() const { return QSqlDatabase::contains(m_connectionName) && database().isOpen(); }

int TdbModule::ReadRows(const QString &sql, const TSqlParams &params,
                        const std::function<void(const QSqlQuery &)> &reader)
{
    RowCount = 0;
    ExecuteQt(sql, params, [this, &reader](QSqlQuery &query) {
        while (query.next()) {
            ++RowCount;
            reader(query);
        }
        if (query.lastError().isValid())
            RaiseDatabaseError(query.lastError(), m_path);
    });
    return RowCount;
}

TStringArray TdbModule::Query(const QString &sql, const TSqlParams &params)
{
    TStringArray grid;
    GetQueryResults(sql, grid, params);
    return grid;
}

void TdbModule::Transaction(const std::function<void()> &work)
{
    QSqlDatabase db = database();
    if (m_transactionDepth > 0) {
        // A nested group is a savepoint: when it fails, its own statements
        // are undone even if its caller reports the failure and carries on,
        // so the outer group never commits half of it.
        const QString savepoint = QStringLiteral("group%1").arg(m_transactionDepth);
        RunSQL(QStringLiteral("SAVEPOINT ") + savepoint);
        ++m_transactionDepth;
        const unsigned referenceBefore = m_pendingChanges.reference;
        const size_t eventsBefore = m_pendingChanges.events.size();
        try {
            work();
        } catch (...) {
            --m_transactionDepth;
            m_pendingChanges.reference = referenceBefore;
            m_pendingChanges.events.resize(eventsBefore);
            try {
                RunSQL(QStringLiteral("ROLLBACK TO ") + savepoint);
                RunSQL(QStringLiteral("RELEASE ") + savepoint);
            } catch (...) {
            }
            throw;
        }
        --m_transactionDepth;
        RunSQL(QStringLiteral("RELEASE ") + savepoint);
        return;
    }
    // The write lock is taken at the start of the group: another program's
    // lock is met here, once, and not half-way through the group.
    HoldWritesUntilChecked();
    {
        if (!db.isOpen())
            throw TDatabaseError(QStringLiteral("A database error has occured. The data file is not connected."));
        QSqlQuery begin(db);
        if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
            RaiseDatabaseError(begin.lastError(), m_path);
        }
    }
    auto rollback = [&db] { QSqlQuery(db).exec(QStringLiteral("ROLLBACK")); };
    m_transactionDepth = 1;
    m_pendingChanges = {};
    try {
        work();
    } catch (...) {
        m_transactionDepth = 0;
        m_pendingChanges = {};
        rollback();
        throw;
    }
    m_transactionDepth = 0;
    QSqlQuery commit(db);
    if (!commit.exec(QStringLiteral("COMMIT"))) {
        const QSqlError error = commit.lastError();
        commit.finish();
        m_pendingChanges = {};
        rollback();
        RaiseDatabaseError(error, m_path);
    }
    AnnounceOutsideTransaction();
}

void TdbModule::NoteReference(unsigned kinds)
{
    m_pendingChanges.reference |= kinds;
    AnnounceOutsideTransaction();
}

void TdbModule::NoteEvent(int eventId, const QDate &date, TEventChangeKind kind)
{
    m_pendingChanges.events.push_back({eventId, date, kind});
    AnnounceOutsideTransaction();
}

void TdbModule::AnnounceOutsideTransaction()
{
    if (m_transactionDepth > 0 || m_pendingChanges.IsEmpty())
        return;
    // Taken out first: a listener may write again, and that is a new notice.
    // The caller may still ask for the row it inserted.
    const TStoreChangeSet changes = std::exchange(m_pendingChanges, {});
    const qint64 lastInsertId = m_lastInsertId;
    emit TStoreChanges::Instance().Changed(this, changes);
    m_lastInsertId = lastInsertId;
}

QStringList TdbModule::TableColumns(const QString &table)
{
    // PRAGMA arguments cannot be bound; the table_info table-valued function
    // takes the table name as a bound value instead.
    const TStringArray grid = Query(QStringLiteral("select name from pragma_table_info(?)"), {table});
    QStringList names;
    if (!grid.empty())
        for (const QString &n : grid[0])
            names << n;
    return names;
}

QString ProgramDateText(const QDate &date)
{
    // Written by hand: the tree formats a date for every event it loads, and
    // the format-string path costs several times as much.
    if (!date.isValid())
        return QString();
    int y = 0, m = 0, d = 0;
    date.getDate(&y, &m, &d);
    if (y < 0 || y > 9999)
        return date.toString(QStringLiteral("MM/dd/yyyy"));
    const QChar text[10] = {QChar(u'0' + m / 10), QChar(u'0' + m % 10), QChar(u'/'), QChar(u'0' + d / 10),
                            QChar(u'0' + d % 10), QChar(u'/'), QChar(u'0' + y / 1000), QChar(u'0' + y / 100 % 10),
                            QChar(u'0' + y / 10 % 10), QChar(u'0' + y % 10)};
    return QString(text, 10);
}

QString IsoFromProgramDate(const QString &programDate)
{
    const QDate d = DateFromGridText(programDate);
    if (!d.isValid())
        throw TDatabaseError(QStringLiteral("\"") + programDate + QStringLiteral("\" is not a valid date."));
    return d.toString(Qt::ISODate);
}

QDate DateFromGridText(const QString &text)
{
    // The stored ISO form, as every gear row of a report has it, is read
    // directly: the other forms cannot match a text that starts so, and the
    // long way tries them first.
    if (text.size() >= 10 && text[4] == QLatin1Char('-') && text[7] == QLatin1Char('-')) {
        int digits[8] = {};
        int n = 0;
        for (const int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
            const QChar c = text[i];
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                break;
            digits[n++] = c.unicode() - u'0';
        }
        if (n == 8)
            return QDate(digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3], digits[4] * 10 + digits[5],
                         digits[6] * 10 + digits[7]);
    }
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("MM/dd/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("M/d/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t.left(10), Qt::ISODate);
    return d;
}

QTime TimeFromGridText(const QString &text)
{
    // The stored form "hh:mm:ss" is read directly; other forms go the long way.
    if (text.size() == 8 && text[2] == QLatin1Char(':') && text[5] == QLatin1Char(':')) {
        auto two = [&](int i) {
            const QChar a = text[i], b = text[i + 1];
            return (a.isDigit() && b.isDigit()) ? (a.unicode() - u'0') * 10 + (b.unicode() - u'0') : -1;
        };
        const int h = two(0), m = two(3), sec = two(6);
        if (h >= 0 && m >= 0 && sec >= 0 && QTime::isValid(h, m, sec))
            return QTime(h, m, sec);
    }
    const QString t = text.trimmed();
    QTime time = QTime::fromString(t, QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(t, QStringLiteral("H:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(t, QStringLiteral("h:mm:ss AP"));
    if (!time.isValid())
        time = QTime::fromString(t, QStringLiteral("HH:mm"));
    return time;
}
