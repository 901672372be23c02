// Bulk reads straight from SQLite: each row's values are read in place as
// numbers or texts, without Qt's per-row copies of every column into variants.
// The listings of thousands of events read this way.

#include "DataModule.h"

#include <QSqlDriver>

#include <sqlite3.h>

#include <memory>

namespace {
sqlite3_stmt *Stmt(void *statement) { return static_cast<sqlite3_stmt *>(statement); }

[[noreturn]] void RaiseSqliteError(sqlite3 *handle)
{
    throw TDatabaseError(QStringLiteral("A database error has occured. ") + QString::fromUtf8(sqlite3_errmsg(handle)));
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

struct TFinalize {
    void operator()(sqlite3_stmt *s) const { sqlite3_finalize(s); }
};
} // namespace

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
    QSqlDatabase db = database();
    if (!db.isOpen())
        throw TDatabaseError(QStringLiteral("A database error has occured. The data file is not connected."));
    const QVariant handleValue = db.driver()->handle();
    sqlite3 *handle = nullptr;
    if (handleValue.isValid() && qstrcmp(handleValue.typeName(), "sqlite3*") == 0)
        handle = *static_cast<sqlite3 *const *>(handleValue.constData());
    if (!handle)
        throw TDatabaseError(QStringLiteral("A database error has occured. The data file is not an SQLite file."));

    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &raw, nullptr) != SQLITE_OK)
        RaiseSqliteError(handle);
    const std::unique_ptr<sqlite3_stmt, TFinalize> statement(raw);

    // Every value is bound; texts are copied by SQLite.
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &v = params[i];
        int rc = SQLITE_OK;
        if (v.isNull()) {
            rc = sqlite3_bind_null(raw, i + 1);
        } else {
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Bool: rc = sqlite3_bind_int64(raw, i + 1, v.toLongLong()); break;
            case QMetaType::Double:
            case QMetaType::Float: rc = sqlite3_bind_double(raw, i + 1, v.toDouble()); break;
            default: {
                const QByteArray value = v.toString().toUtf8();
                rc = sqlite3_bind_text(raw, i + 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            RaiseSqliteError(handle);
    }

    RowCount = 0;
    const TRowReader row(raw);
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        ++RowCount;
        reader(row);
    }
    if (rc != SQLITE_DONE)
        RaiseSqliteError(handle);
    return RowCount;
}
