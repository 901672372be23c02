// Statements straight from SQLite, each prepared once per connection and kept
// by its text: an import runs the same few statements thousands of times, and
// parsing them anew each time cost more than running them. Every value is
// still bound as a parameter; a statement is reset as soon as its use ends, so
// that no statement left open holds a read lock or stops a commit.
//
// Bulk reads go the same way: each row's values are read in place as numbers
// or texts, without Qt's per-row copies of every column into variants. The
// listings of thousands of events read this way.

#include "DataModule.h"

#include <QHash>
#include <QLocale>
#include <QSqlDriver>
#include <QSqlError>

#include <sqlite3.h>

#include <memory>

namespace {
sqlite3_stmt *Stmt(void *statement) { return static_cast<sqlite3_stmt *>(statement); }

// The engine's failure in the store's words: a file held by another program
// says so and what to do, naming the file.
[[noreturn]] void RaiseSqliteError(sqlite3 *handle)
{
    const char *file = sqlite3_db_filename(handle, "main");
    throw TDatabaseError(DatabaseErrorText(QString::number(sqlite3_extended_errcode(handle)),
                                           QString::fromUtf8(sqlite3_errmsg(handle)),
                                           file ? QString::fromUtf8(file) : QString()));
}

int Digits(const unsigned char *p, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return -1;
        value = value * 10 + (p[i] - '0');
    }
    return value;
}

// One prepared statement; in use while a caller steps through it.
struct TPrepared {
    sqlite3_stmt *statement = nullptr;
    bool inUse = false;
    TPrepared() = default;
    TPrepared(const TPrepared &) = delete;
    TPrepared &operator=(const TPrepared &) = delete;
    ~TPrepared() { sqlite3_finalize(statement); }
};

struct TPreparedQt {
    QSqlQuery query;
    bool inUse = false;
    explicit TPreparedQt(const QSqlDatabase &db) : query(db) { query.setForwardOnly(true); }
};

// Binds the values the way Qt's SQLite driver binds them, so that a value is
// stored the same whichever way its statement runs: a null (or null text,
// date or time) as NULL, whole numbers and doubles as numbers, bytes as a
// blob, everything else as its text.
int BindValue(sqlite3_stmt *statement, int index, const QVariant &v)
{
    bool null = v.isNull();
    switch (v.typeId()) {
    case QMetaType::QString: null = null || static_cast<const QString *>(v.constData())->isNull(); break;
    case QMetaType::QByteArray: null = null || static_cast<const QByteArray *>(v.constData())->isNull(); break;
    case QMetaType::QDate: null = null || static_cast<const QDate *>(v.constData())->isNull(); break;
    case QMetaType::QTime: null = null || static_cast<const QTime *>(v.constData())->isNull(); break;
    case QMetaType::QDateTime: null = null || static_cast<const QDateTime *>(v.constData())->isNull(); break;
    default: break;
    }
    if (null)
        return sqlite3_bind_null(statement, index);
    QByteArray text;
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        return sqlite3_bind_blob(statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    case QMetaType::Bool: return sqlite3_bind_int(statement, index, v.toInt());
    case QMetaType::Double: return sqlite3_bind_double(statement, index, v.toDouble());
    case QMetaType::UInt:
    case QMetaType::LongLong: return sqlite3_bind_int64(statement, index, v.toLongLong());
    case QMetaType::QDateTime: text = v.toDateTime().toString(Qt::ISODateWithMs).toUtf8(); break;
    case QMetaType::QTime: text = v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")).toUtf8(); break;
    default: text = v.toString().toUtf8(); break;
    }
    return sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// A column's value as the text Qt's layer gives for it.
QString ColumnText(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL: return QString();
    case SQLITE_INTEGER: return QString::number(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return QString::number(sqlite3_column_double(statement, column), 'g', QLocale::FloatingPointShortest);
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
    }
    }
}

bool ChangesSchema(const QString &sql)
{
    const QString text = sql.trimmed();
    for (const char *word : {"alter", "create", "drop"})
        if (text.startsWith(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}
} // namespace

struct TdbModule::TStatementCache {
    sqlite3 *handle = nullptr;
    QHash<QString, std::shared_ptr<TPrepared>> statements;
    QHash<QString, std::shared_ptr<TPreparedQt>> queries;
};

void TdbModule::TStatementCacheDeleter::operator()(TStatementCache *cache) const { delete cache; }

void TdbModule::ClearStatementCache()
{
    // A statement still in use lives on with its user and is finalized then.
    m_statements.reset();
}

TdbModule::TStatementCache &TdbModule::Statements()
{
    if (m_statements)
        return *m_statements;
    QSqlDatabase db = database();
    if (!db.isOpen())
        throw TDatabaseError(QStringLiteral("A database error has occured. The data file is not connected."));
    const QVariant handleValue = db.driver()->handle();
    sqlite3 *handle = nullptr;
    if (handleValue.isValid() && qstrcmp(handleValue.typeName(), "sqlite3*") == 0)
        handle = *static_cast<sqlite3 *const *>(handleValue.constData());
    if (!handle)
        throw TDatabaseError(QStringLiteral("A database error has occured. The data file is not an SQLite file."));
    m_statements.reset(new TStatementCache);
    m_statements->handle = handle;
    return *m_statements;
}

namespace {
// A prepared statement taken from the cache (or, when the cached one is in
// use by an outer caller, one made for this use alone), with its values
// bound; reset and handed back when the use ends.
class TStatementUse {
public:
    TStatementUse(TdbModule &module, sqlite3 *handle, QHash<QString, std::shared_ptr<TPrepared>> &cache,
                  const QString &sql, const TSqlParams &params)
        : m_handle(handle)
    {
        auto it = cache.constFind(sql);
        if (it != cache.constEnd() && !(*it)->inUse) {
            m_prepared = *it;
        } else {
            auto prepared = std::make_shared<TPrepared>();
            const QByteArray text = sql.toUtf8();
            if (sqlite3_prepare_v3(handle, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT,
                                   &prepared->statement, nullptr)
                    != SQLITE_OK
                || !prepared->statement)
                RaiseSqliteError(handle);
            if (it == cache.constEnd())
                cache.insert(sql, prepared);
            m_prepared = std::move(prepared);
        }
        // Nothing is written before the file is known to be sound.
        if (!sqlite3_stmt_readonly(m_prepared->statement))
            module.HoldWritesUntilChecked();
        m_prepared->inUse = true;
        try {
            for (int i = 0; i < params.size(); ++i)
                if (BindValue(m_prepared->statement, i + 1, params[i]) != SQLITE_OK)
                    RaiseSqliteError(handle);
        } catch (...) {
            Release();
            throw;
        }
    }
    ~TStatementUse() { Release(); }
    TStatementUse(const TStatementUse &) = delete;
    TStatementUse &operator=(const TStatementUse &) = delete;

    sqlite3_stmt *statement() const { return m_prepared->statement; }
    // The next row: true for a row, false at the end; raises on an error.
    bool Step()
    {
        const int rc = sqlite3_step(m_prepared->statement);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            RaiseSqliteError(m_handle);
        return false;
    }

private:
    void Release()
    {
        sqlite3_reset(m_prepared->statement);
        sqlite3_clear_bindings(m_prepared->statement);
        m_prepared->inUse = false;
    }
    sqlite3 *m_handle;
    std::shared_ptr<TPrepared> m_prepared;
};
} // namespace

int TdbModule::RunSQL(const QString &sql, const TSqlParams &params)
{
    TStatementCache &cache = Statements();
    int affected = 0;
    {
        TStatementUse use(*this, cache.handle, cache.statements, sql, params);
        while (use.Step()) {
        }
        affected = sqlite3_changes(cache.handle);
        const qint64 id = sqlite3_last_insert_rowid(cache.handle);
        if (id != 0)
            m_lastInsertId = id;
    }
    if (ChangesSchema(sql))
        ClearStatementCache();
    return affected;
}

void TdbModule::GetQueryResults(const QString &sql, TStringArray &grid, const TSqlParams &params)
{
    grid.clear();
    RowCount = 0;
    TStatementCache &cache = Statements();
    TStringArray result;
    {
        TStatementUse use(*this, cache.handle, cache.statements, sql, params);
        sqlite3_stmt *statement = use.statement();
        const int columns = sqlite3_column_count(statement);
        while (use.Step()) {
            if (result.empty())
                result.resize(size_t(columns));
            ++RowCount;
            for (int c = 0; c < columns; ++c)
                result[size_t(c)].push_back(ColumnText(statement, c));
        }
    }
    if (RowCount > 0)
        grid = std::move(result);
}

void TdbModule::ExecuteQt(const QString &sql, const TSqlParams &params, const std::function<void(QSqlQuery &)> &use)
{
    TStatementCache &cache = Statements();
    std::shared_ptr<TPreparedQt> prepared;
    auto it = cache.queries.constFind(sql);
    if (it != cache.queries.constEnd() && !(*it)->inUse) {
        prepared = *it;
    } else {
        prepared = std::make_shared<TPreparedQt>(database());
        if (!prepared->query.prepare(sql))
            RaiseDatabaseError(prepared->query.lastError(), m_path);
        if (it == cache.queries.constEnd())
            cache.queries.insert(sql, prepared);
    }
    struct TRelease {
        TPreparedQt &prepared;
        ~TRelease()
        {
            prepared.query.finish();
            prepared.inUse = false;
        }
    } release{*prepared};
    prepared->inUse = true;
    QSqlQuery &query = prepared->query;
    for (int i = 0; i < params.size(); ++i)
        query.bindValue(i, params.at(i));
    if (!query.exec())
        RaiseDatabaseError(query.lastError(), m_path);
    use(query);
}

bool TRowReader::IsNull(int column) const { return sqlite3_column_type(Stmt(m_statement), column) == SQLITE_NULL; }

int TRowReader::Int(int column) const { return sqlite3_column_int(Stmt(m_statement), column); }

double TRowReader::Double(int column) const { return sqlite3_column_double(Stmt(m_statement), column); }

QString TRowReader::Text(int column) const
{
    const auto *text = sqlite3_column_text(Stmt(m_statement), column);
    if (!text)
        return QString();
    return QString::fromUtf8(reinterpret_cast<const char *>(text), sqlite3_column_bytes(Stmt(m_statement), column));
}

const char *TRowReader::Bytes(int column, qsizetype &size) const
{
    const auto *text = sqlite3_column_text(Stmt(m_statement), column);
    size = text ? sqlite3_column_bytes(Stmt(m_statement), column) : 0;
    return text ? reinterpret_cast<const char *>(text) : "";
}

QDate TRowReader::IsoDate(int column) const
{
    const unsigned char *p = sqlite3_column_text(Stmt(m_statement), column);
    if (!p || sqlite3_column_bytes(Stmt(m_statement), column) != 10 || p[4] != '-' || p[7] != '-')
        return QDate();
    const int year = Digits(p, 4), month = Digits(p + 5, 2), day = Digits(p + 8, 2);
    if (year < 0 || month < 0 || day < 0 || !QDate::isValid(year, month, day))
        return QDate();
    return QDate(year, month, day);
}

QTime TRowReader::ClockTime(int column) const
{
    const unsigned char *p = sqlite3_column_text(Stmt(m_statement), column);
    if (!p || sqlite3_column_bytes(Stmt(m_statement), column) != 8 || p[2] != ':' || p[5] != ':')
        return QTime();
    const int hours = Digits(p, 2), minutes = Digits(p + 3, 2), seconds = Digits(p + 6, 2);
    if (hours < 0 || minutes < 0 || seconds < 0 || !QTime::isValid(hours, minutes, seconds))
        return QTime();
    return QTime(hours, minutes, seconds);
}

int TdbModule::ReadRowsFast(const QString &sql, const TSqlParams &params,
                            const std::function<void(const TRowReader &)> &reader)
{
    TStatementCache &cache = Statements();
    TStatementUse use(*this, cache.handle, cache.statements, sql, params);
    RowCount = 0;
    const TRowReader row(use.statement());
    while (use.Step()) {
        ++RowCount;
        reader(row);
    }
    return RowCount;
}
