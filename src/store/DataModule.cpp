/*
 * Each TdbModule holds one named Qt SQLite connection and runs statements over it, turning every
 * driver failure into a TDatabaseError. Connect opens an existing file for reading and writing and
 * proves it is a database with a first read. RunSQL and GetQueryResults then prepare the text,
 * bind positional values and execute it; GetQueryResults collects the rows column by column into a
 * TStringArray. Transaction counts nesting depth, so only the outermost call begins and commits.
 * SetDbModule stores one shared module that dbModule hands out, and the date and time helpers turn
 * grid texts into QDate, QTime and ISO text.
 */
#include "DataModule.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>

namespace {
// The module that dbModule returns; null until SetDbModule is called.
TdbModule *theModule = nullptr;
// Gives each module its own connection name; the atomic increment means two constructions never
// get the same number.
std::atomic<int> connectionCounter{0};

// Uses the driver's own message when there is one, and the whole error text otherwise; it always
// throws.
[[noreturn]] void RaiseDatabaseError(const QSqlError &error)
{
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    throw TDatabaseError(QStringLiteral("A database error has occured. ") + text);
}

// The i-th value goes to the i-th '?' placeholder, so params must follow the order of the
// placeholders in the SQL.
void BindAll(QSqlQuery &query, const TSqlParams &params)
{
    for (int i = 0; i < params.size(); ++i)
        query.bindValue(i, params.at(i));
}
} // namespace

TdbModule *dbModule() { return theModule; }
void SetDbModule(TdbModule *module) { theModule = module; }

// The counter is pre-incremented, so the first module's name ends in 1.
TdbModule::TdbModule()
    : m_connectionName(QStringLiteral("halvora-%1").arg(++connectionCounter))
{
}

// Only a registered name is removed, because Connect may never have added one.
TdbModule::~TdbModule()
{
    Disconnect();
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

// Passing false returns the registered connection without trying to open it, or an invalid handle
// when the name was never added.
QSqlDatabase TdbModule::database() const { return QSqlDatabase::database(m_connectionName, false); }

// Any earlier connection is closed first, so a failed Connect leaves the module disconnected; it
// returns false for a missing file, a failed open or a file that is not a database.
bool TdbModule::Connect()
{
    Disconnect();
    if (!QFileInfo(m_path).isFile())
        return false;
    // On reconnect the registered connection is reused instead of adding a second one under the
    // same name.
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
        ? QSqlDatabase::database(m_connectionName, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    // With QSQLITE_OPEN_URI set below, "mode=rw" opens an existing file without creating it; the
    // busy timeout waits up to 5000 ms for a lock held elsewhere.
    db.setDatabaseName(QStringLiteral("file:") + QFileInfo(m_path).absoluteFilePath() + QStringLiteral("?mode=rw"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        return false;
    // A file that is not a database opens but fails its first read.
    QSqlQuery check(db);
    if (!check.exec(QStringLiteral("select count(*) from sqlite_master")) || !check.next()) {
        // The statement is finished before close so that no statement is still active on the
        // connection.
        check.finish();
        db.close();
        return false;
    }
    check.finish();
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    return true;
}

// Only closes the connection; the name stays registered so that Connect can reuse it.
void TdbModule::Disconnect()
{
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase db = database();
        if (db.isOpen())
            db.close();
    }
}

bool TdbModule::Connected() const { return QSqlDatabase::contains(m_connectionName) && database().isOpen(); }

// Throws when not connected. The last insert id is updated only when the driver reports a valid
// one, so a statement that inserts nothing keeps the previous id.
int TdbModule::RunSQL(const QString &sql, const TSqlParams &params)
{
    QSqlDatabase db = database();
    if (!db.isOpen())
        throw TDatabaseError(QStringLiteral("A database error has occured. The data file is not connected."));
    QSqlQuery query(db);
    if (!query.prepare(sql))
        RaiseDatabaseError(query.lastError());
    BindAll(query, params);
    if (!query.exec())
        RaiseDatabaseError(query.lastError());
    // Both values are read before finish() releases the query.
    const int affected = query.numRowsAffected();
    const QVariant id = query.lastInsertId();
    if (id.isValid())
        m_lastInsertId = id.toLongLong();
    query.finish();
    return affected;
}

// RowCount and grid are cleared first, so after a throw both read as empty. The grid is
// column-major: "select a, b" returning 3 rows gives grid[0] and grid[1] with 3 texts each. A NULL
// value becomes an empty QString.
void TdbModule::GetQueryResults(const QString &sql, TStringArray &grid, const TSqlParams &params)
{
    RowCount = 0;
    grid.clear();
    QSqlDatabase db = database();
    if (!db.isOpen())
        throw TDatabaseError(QStringLiteral("A database error has occured. The data file is not connected."));
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        RaiseDatabaseError(query.lastError());
    BindAll(query, params);
    if (!query.exec())
        RaiseDatabaseError(query.lastError());
    const int columns = query.record().count();
    // The rows are built aside and moved in only when any came, so an empty result leaves grid
    // with no columns at all.
    TStringArray result(columns);
    while (query.next()) {
        ++RowCount;
        for (int c = 0; c < columns; ++c) {
            const QVariant v = query.value(c);
            result[c].push_back(v.isNull() ? QString() : v.toString());
        }
    }
    // next() also returns false on a step error, so checking lastError tells a failure from the
    // end of the rows.
    if (query.lastError().isValid())
        RaiseDatabaseError(query.lastError());
    query.finish();
    if (RowCount > 0)
        grid = std::move(result);
}

TStringArray TdbModule::Query(const QString &sql, const TSqlParams &params)
{
    TStringArray grid;
    GetQueryResults(sql, grid, params);
    return grid;
}

// A nested call only raises and lowers the depth, with no savepoint. An exception from inner work
// therefore unwinds to the outermost call, which rolls back everything.
void TdbModule::Transaction(const std::function<void()> &work)
{
    QSqlDatabase db = database();
    if (m_transactionDepth > 0) {
        ++m_transactionDepth;
        try {
            work();
        } catch (...) {
            --m_transactionDepth;
            throw;
        }
        --m_transactionDepth;
        return;
    }
    if (!db.transaction())
        RaiseDatabaseError(db.lastError());
    // The depth is set only after begin succeeds, and it is reset before rollback or commit so
    // that a later call starts a new transaction.
    m_transactionDepth = 1;
    try {
        work();
    } catch (...) {
        m_transactionDepth = 0;
        db.rollback();
        throw;
    }
    m_transactionDepth = 0;
    if (!db.commit()) {
        // The error is taken before rollback, which could replace lastError.
        const QSqlError error = db.lastError();
        db.rollback();
        RaiseDatabaseError(error);
    }
}

// Names come back in the table's column order; an unknown table yields no rows and so an empty
// list.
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

QString ProgramDateText(const QDate &date) { return date.toString(QStringLiteral("MM/dd/yyyy")); }

// Accepts any form that DateFromGridText reads and throws TDatabaseError quoting the text when
// none matches.
QString IsoFromProgramDate(const QString &programDate)
{
    const QDate d = DateFromGridText(programDate);
    if (!d.isValid())
        throw TDatabaseError(QStringLiteral("\"") + programDate + QStringLiteral("\" is not a valid date."));
    return d.toString(Qt::ISODate);
}

// Tries a zero-padded month and day, then unpadded ones, then ISO on the first 10 characters, so a
// timestamp with a time part still gives its date; returns an invalid QDate when nothing matches.
QDate DateFromGridText(const QString &text)
{
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("MM/dd/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("M/d/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t.left(10), Qt::ISODate);
    return d;
}

// Tries a padded 24-hour clock, an unpadded hour, a 12-hour clock with AM/PM and finally hours and
// minutes alone; "7:05:09" fails the first form and matches "H:mm:ss". Returns an invalid QTime
// when nothing matches.
QTime TimeFromGridText(const QString &text)
{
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
