// The data module's statement execution: the result grid, bound values,
// database errors and transactions.

#include "AppState.h"
#include "DataModule.h"
#include "GridRecords.h"
#include "TestSupportCore.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <sqlite3.h>

#include <atomic>

namespace {
// Another program holding the data file, as the damage check meets it: a file
// layer over the system's own that refuses every lock to connections opened
// read-only (the check's) while it is installed, and lets the program's own
// read-write connection through. The check otherwise runs too soon after
// opening for a real second connection to get its lock in first.
class TReadersLockedOut {
public:
    TReadersLockedOut()
    {
        s_base = sqlite3_vfs_find(nullptr);
        s_shim = *s_base;
        s_shim.zName = "halvora-readers-locked-out";
        s_shim.szOsFile = int(sizeof(TFile)) + s_base->szOsFile;
        s_shim.xOpen = Open;
        s_refusing = true;
        sqlite3_vfs_register(&s_shim, 1);
    }
    ~TReadersLockedOut() { sqlite3_vfs_unregister(&s_shim); }
    // The other program lets go; connections opened later are left alone.
    void Release() { s_refusing = false; }

private:
    struct TFile {
        sqlite3_file base;
        sqlite3_file *real;
        bool reader;
    };
    static inline sqlite3_vfs *s_base = nullptr;
    static inline sqlite3_vfs s_shim{};
    static inline std::atomic<bool> s_refusing{false};

    static sqlite3_file *Real(sqlite3_file *f) { return reinterpret_cast<TFile *>(f)->real; }
    static int Lock(sqlite3_file *f, int level)
    {
        if (reinterpret_cast<TFile *>(f)->reader && s_refusing)
            return SQLITE_BUSY;
        return Real(f)->pMethods->xLock(Real(f), level);
    }
    static int Open(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
    {
        static const sqlite3_io_methods methods = {
            3,
            [](sqlite3_file *f) { return Real(f)->pMethods->xClose(Real(f)); },
            [](sqlite3_file *f, void *b, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), b, n, o); },
            [](sqlite3_file *f, const void *b, int n, sqlite3_int64 o) {
                return Real(f)->pMethods->xWrite(Real(f), b, n, o);
            },
            [](sqlite3_file *f, sqlite3_int64 n) { return Real(f)->pMethods->xTruncate(Real(f), n); },
            [](sqlite3_file *f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); },
            [](sqlite3_file *f, sqlite3_int64 *n) { return Real(f)->pMethods->xFileSize(Real(f), n); },
            Lock,
            [](sqlite3_file *f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); },
            [](sqlite3_file *f, int *out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); },
            [](sqlite3_file *f, int op, void *arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); },
            [](sqlite3_file *f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
            [](sqlite3_file *f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
            [](sqlite3_file *f, int i, int n, int w, void volatile **p) {
                return Real(f)->pMethods->xShmMap(Real(f), i, n, w, p);
            },
            [](sqlite3_file *f, int o, int n, int fl) { return Real(f)->pMethods->xShmLock(Real(f), o, n, fl); },
            [](sqlite3_file *f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
            [](sqlite3_file *f, int d) { return Real(f)->pMethods->xShmUnmap(Real(f), d); },
            [](sqlite3_file *f, sqlite3_int64 o, int n, void **p) { return Real(f)->pMethods->xFetch(Real(f), o, n, p); },
            [](sqlite3_file *f, sqlite3_int64 o, void *p) { return Real(f)->pMethods->xUnfetch(Real(f), o, p); },
        };
        auto *shim = reinterpret_cast<TFile *>(file);
        shim->real = reinterpret_cast<sqlite3_file *>(shim + 1);
        shim->reader = (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READONLY);
        const int rc = s_base->xOpen(s_base, name, shim->real, flags, outFlags);
        shim->base.pMethods = shim->real->pMethods ? &methods : nullptr;
        return rc;
    }
};

QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestDataModule : public QObject {
    Q_OBJECT
private slots:
    void emptyGridKeepsNoRows()
    {
        TTestDatabase t(false);
        TStringArray grid{{QStringLiteral("stale")}};
        t.db().GetQueryResults(QStringLiteral("select ui_id from user_info"), grid);
        QVERIFY(grid.empty());
        QCOMPARE(t.db().RowCount, 0);
    }

    void gridIsColumnsThenRowsWithNullAsEmpty()
    {
        TTestDatabase t(false);
        t.db().RunSQL(QStringLiteral("insert into user_info (ui_name, ui_dob) values (?, ?)"), {QStringLiteral("Ann"), QVariant()});
        t.db().RunSQL(QStringLiteral("insert into user_info (ui_name, ui_dob) values (?, ?)"),
                      {QStringLiteral("Bo"), QStringLiteral("1980-02-03")});
        const TStringArray grid = t.db().Query(
            QStringLiteral("select ui_name, strftime('%m/%d/%Y', ui_dob) from user_info order by ui_id"));
        QCOMPARE(t.db().RowCount, 2);
        QCOMPARE(int(grid.size()), 2);
        QCOMPARE(grid[0], (std::vector<QString>{QStringLiteral("Ann"), QStringLiteral("Bo")}));
        QCOMPARE(grid[1], (std::vector<QString>{QString(), QStringLiteral("02/03/1980")}));
    }

    // Values are bound: quotes and colons in a text change nothing in the statement.
    void boundValuesStayValues()
    {
        TTestDatabase t(false);
        const QString tricky = QStringLiteral("O'Brien: '); drop table user_info; --");
        QCOMPARE(t.db().RunSQL(QStringLiteral("insert into user_info (ui_name) values (?)"), {tricky}), 1);
        const TStringArray grid = t.db().Query(QStringLiteral("select ui_name from user_info where ui_name = ?"), {tricky});
        QCOMPARE(grid.at(0).at(0), tricky);
        QVERIFY(t.db().LastInsertId() > 0);
        // A colon inside a quoted literal of the statement itself is no parameter.
        const TStringArray colon = t.db().Query(QStringLiteral("select 'a:b' || ?"), {QStringLiteral(":c")});
        QCOMPARE(colon.at(0).at(0), QStringLiteral("a:b:c"));
    }

    void databaseErrorsCarryTheirPrefix()
    {
        TTestDatabase t(false);
        try {
            t.db().RunSQL(QStringLiteral("selec nothing"));
            QFAIL("no error raised");
        } catch (const TDatabaseError &e) {
            QVERIFY(QString::fromUtf8(e.what()).startsWith(QStringLiteral("A database error has occured. ")));
        }
        QVERIFY_THROWS_EXCEPTION(TDatabaseError, t.db().Query(QStringLiteral("select * from no_such_table")));
    }

    void transactionRollsBackWhole()
    {
        TTestDatabase t(false);
        QVERIFY_THROWS_EXCEPTION(TDatabaseError, t.db().Transaction([&] {
            t.db().RunSQL(QStringLiteral("insert into gear_type (gt_name) values (?)"), {QStringLiteral("kept?")});
            t.db().Transaction([&] { t.db().RunSQL(QStringLiteral("insert into nowhere values (1)")); });
        }));
        QCOMPARE(t.db().Query(QStringLiteral("select count(*) from gear_type")).at(0).at(0), QStringLiteral("0"));
        t.db().Transaction([&] {
            t.db().RunSQL(QStringLiteral("insert into gear_type (gt_name) values (?)"), {QStringLiteral("one")});
        });
        QCOMPARE(t.db().Query(QStringLiteral("select count(*) from gear_type")).at(0).at(0), QStringLiteral("1"));
    }

    // A nested group that fails is undone on its own, even when the caller
    // reports the failure and goes on: the outer group keeps only its own work.
    void failedNestedGroupIsUndoneAlone()
    {
        TTestDatabase t(false);
        t.db().Transaction([&] {
            t.db().RunSQL(QStringLiteral("insert into gear_type (gt_name) values (?)"), {QStringLiteral("outer")});
            try {
                t.db().Transaction([&] {
                    t.db().RunSQL(QStringLiteral("insert into gear_type (gt_name) values (?)"), {QStringLiteral("inner")});
                    t.db().RunSQL(QStringLiteral("insert into nowhere values (1)"));
                });
            } catch (const TDatabaseError &) {
            }
        });
        const TStringArray names = t.db().Query(QStringLiteral("select gt_name from gear_type"));
        QCOMPARE(names.at(0), (std::vector<QString>{QStringLiteral("outer")}));
    }

    // A missing file and a file that is not a database are told apart from a
    // good one; connecting never creates a file.
    void connectRefusesMissingAndForeignFiles()
    {
        TTestProgramFolder folder(false);
        TdbModule db;
        db.SetConnectPath(folder.dataFile());
        QVERIFY(!db.Connect());
        QVERIFY(!QFile::exists(folder.dataFile()));
        QFile junk(folder.dataFile());
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
        junk.close();
        QVERIFY(!db.Connect());
        QVERIFY(!db.Connected());
    }

    // Another program holding the write lock is met at the start of a group
    // that writes, once, with a clear error: none of the group runs.
    void lockedFileFailsAtTheStartOfAGroup()
    {
        TTestDatabase t(false);
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(t.path() + QStringLiteral("data/Halvora.add"));
        QVERIFY(other.open());
        QVERIFY(QSqlQuery(other).exec(QStringLiteral("BEGIN IMMEDIATE")));
        t.db().RunSQL(QStringLiteral("PRAGMA busy_timeout = 20"));
        bool ran = false;
        QString message;
        try {
            t.db().Transaction([&] {
                ran = true;
                t.db().RunSQL(QStringLiteral("insert into gear_type (gt_name) values (?)"), {QStringLiteral("x")});
            });
        } catch (const TDatabaseError &e) {
            message = QString::fromStdString(e.what());
        }
        QVERIFY(!ran);
        QVERIFY2(message.contains(QStringLiteral("locked by another program")), qPrintable(message));
        QVERIFY(QSqlQuery(other).exec(QStringLiteral("ROLLBACK")));
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        // Once the lock is gone the same group goes through.
        t.db().Transaction([&] {
            t.db().RunSQL(QStringLiteral("insert into gear_type (gt_name) values (?)"), {QStringLiteral("x")});
        });
        QCOMPARE(t.db().Query(QStringLiteral("select count(*) from gear_type")).at(0).at(0), QStringLiteral("1"));
    }

    // The data file's path goes into a URI: characters with a meaning there
    // must not change which file is opened.
    void connectsInFoldersWithUriCharacters()
    {
        TTestProgramFolder folder(false);
        const QString dir = folder.path() + QStringLiteral("runs #1 ?50% done/data");
        QVERIFY(QDir().mkpath(dir));
        QVERIFY(RunSqlScript(dir + QStringLiteral("/Halvora.add"), QStringLiteral(HALVORA_SCHEMA_FILE)));
        TdbModule db;
        db.SetConnectPath(dir + QStringLiteral("/Halvora.add"));
        QVERIFY(db.Connect());
        QCOMPARE(db.Query(QStringLiteral("select count(*) from event")).at(0).at(0), QStringLiteral("0"));
    }

    // Each kind of value is stored just as Qt's own layer stores it (texts as
    // texts, numbers as numbers, null texts as NULL), down to its type.
    void boundValuesAreStoredAsQtStoresThem_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("text") << QVariant(QStringLiteral("12 o'clock"));
        QTest::newRow("int") << QVariant(42);
        QTest::newRow("long") << QVariant(qint64(1) << 40);
        QTest::newRow("bool") << QVariant(true);
        QTest::newRow("double") << QVariant(2.5);
        QTest::newRow("float") << QVariant(0.1f);
        QTest::newRow("date") << QVariant(QDate(2026, 1, 2));
        QTest::newRow("null text") << QVariant(QString());
        QTest::newRow("null") << QVariant();
    }

    void boundValuesAreStoredAsQtStoresThem()
    {
        QFETCH(QVariant, value);
        TTestDatabase t(false);
        // A column without a type keeps exactly what it is given.
        t.db().RunSQL(QStringLiteral("create table kept (way integer, v)"));
        t.db().RunSQL(QStringLiteral("insert into kept (way, v) values (1, ?)"), {value});
        {
            QSqlDatabase qt = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("qt"));
            qt.setDatabaseName(t.path() + QStringLiteral("data/Halvora.add"));
            QVERIFY(qt.open());
            QSqlQuery q(qt);
            QVERIFY(q.prepare(QStringLiteral("insert into kept (way, v) values (2, ?)")));
            q.bindValue(0, value);
            QVERIFY(q.exec());
            q.finish();
            qt.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("qt"));
        const TStringArray grid = t.db().Query(QStringLiteral("select typeof(v), quote(v), v from kept order by way"));
        QCOMPARE(grid.at(0).at(0), grid.at(0).at(1));
        QCOMPARE(grid.at(1).at(0), grid.at(1).at(1));
        QCOMPARE(grid.at(2).at(0), grid.at(2).at(1));
        QCOMPARE(grid.at(0).at(0) == QLatin1String("null"), value.isNull() || value.toString().isNull());
    }

    // A read left early (its reader raised) is reset at once: it holds no
    // read lock, so another program can still commit its writes.
    void readsLeftEarlyHoldNoLock_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("rows read in place") << 0;
        QTest::newRow("rows read through Qt") << 1;
    }

    void readsLeftEarlyHoldNoLock()
    {
        QFETCH(int, way);
        TTestDatabase t(true);
        const QString sql = QStringLiteral("select gt_name from gear_type order by gt_id");
        for (int round = 0; round < 2; ++round) {   // the second time from the cache
            try {
                if (way == 0)
                    t.db().ReadRowsFast(sql, {}, [](const TRowReader &) { throw std::runtime_error("stop"); });
                else
                    t.db().ReadRows(sql, {}, [](const QSqlQuery &) { throw std::runtime_error("stop"); });
                QFAIL("the reader did not stop");
            } catch (const std::runtime_error &) {
            }
        }
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
        other.setDatabaseName(t.path() + QStringLiteral("data/Halvora.add"));
        other.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=20"));
        QVERIFY(other.open());
        bool committed = false;
        {
            QSqlQuery q(other);
            QVERIFY(q.exec(QStringLiteral("BEGIN IMMEDIATE")));
            QVERIFY(q.exec(QStringLiteral("insert into weather (wx_name) values ('Fog')")));
            committed = q.exec(QStringLiteral("COMMIT"));
            if (!committed)
                q.exec(QStringLiteral("ROLLBACK"));
        }
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("writer"));
        QVERIFY2(committed, "a statement left open blocked another program's commit");
        QCOMPARE(TableCount(t.db(), QStringLiteral("weather")), 10);
    }

    // A statement run again while an outer use of the same text is still
    // stepping through its rows does not disturb the outer one.
    void sameStatementInsideItsOwnReader()
    {
        TTestDatabase t(true);
        const QString sql = QStringLiteral("select wx_id from weather where wx_id <= ? order by wx_id");
        QList<int> outer;
        int inner = 0;
        t.db().ReadRowsFast(sql, {3}, [&](const TRowReader &row) {
            outer << row.Int(0);
            inner += int(GridRowCount(t.db().Query(sql, {2})));
        });
        QCOMPARE(outer, (QList<int>{1, 2, 3}));
        QCOMPARE(inner, 6);
        QCOMPARE(int(GridRowCount(t.db().Query(sql, {1}))), 1);
    }

    // The prepared statements belong to one connection: connected again,
    // to another file, the module reads that file.
    void reconnectForgetsThePreparedStatements()
    {
        TTestProgramFolder first(true), second(true);
        TdbModule db;
        db.SetConnectPath(first.dataFile());
        QVERIFY(db.Connect());
        db.RunSQL(QStringLiteral("insert into gear_type (gt_name) values (?)"), {QStringLiteral("first")});
        const QString sql = QStringLiteral("select gt_name from gear_type");
        QCOMPARE(db.Query(sql).at(0).at(0), QStringLiteral("first"));
        db.SetConnectPath(second.dataFile());
        QVERIFY(db.Connect());
        QVERIFY(db.Query(sql).empty());
        db.RunSQL(QStringLiteral("insert into gear_type (gt_name) values (?)"), {QStringLiteral("second")});
        QCOMPARE(db.Query(sql).at(0).at(0), QStringLiteral("second"));
        db.Disconnect();
        QVERIFY_THROWS_EXCEPTION(TDatabaseError, db.Query(sql));
    }

    // A file left as it was at its last clean close opens at once and is
    // checked in the background; one changed elsewhere or not closed cleanly
    // is checked before it opens.
    void onlyAFileClosedCleanlyIsCheckedInTheBackground()
    {
        TTestProgramFolder folder(true);
        using TCheck = TdbModule::TDamageCheck;
        {
            TdbModule db;
            db.SetConnectPath(folder.dataFile());
            QVERIFY(db.Connect());
            QCOMPARE(db.LastDamageCheck(), TCheck::BeforeOpening);   // never seen before
            db.RunSQL(QStringLiteral("insert into gear_type (gt_name) values (?)"), {QStringLiteral("Bike")});
            db.Disconnect();
            QVERIFY(db.Connect());
            QCOMPARE(db.LastDamageCheck(), TCheck::InBackground);
            // Writes go through once the check has said the file is sound.
            db.RunSQL(QStringLiteral("insert into gear_type (gt_name) values (?)"), {QStringLiteral("Shoes")});

            // Opened a second time while the first is still open: the first
            // has not closed it cleanly (as after a crash).
            TdbModule second;
            second.SetConnectPath(folder.dataFile());
            QVERIFY(second.Connect());
            QCOMPARE(second.LastDamageCheck(), TCheck::BeforeOpening);
        }
        {
            // Changed by another program after the clean close.
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            other.setDatabaseName(folder.dataFile());
            QVERIFY(other.open());
            QVERIFY(QSqlQuery(other).exec(QStringLiteral("insert into weather (wx_name) values ('Fog')")));
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        TdbModule db;
        db.SetConnectPath(folder.dataFile());
        QVERIFY(db.Connect());
        QCOMPARE(db.LastDamageCheck(), TCheck::BeforeOpening);
        QCOMPARE(TableCount(db, QStringLiteral("gear_type")), 2);
    }

    // Damage that leaves size, change counter and time as they were is found
    // by the background check: every write is refused before it touches the
    // file, the damage is reported, and the next start refuses the file. A
    // check held for the start-up waits until released, and the first write
    // releases it itself.
    void damageFoundInTheBackgroundStopsEveryWrite_data()
    {
        QTest::addColumn<int>("hold");
        QTest::newRow("checked at once") << 0;
        QTest::newRow("held, then released") << 1;
        QTest::newRow("held, released by the first write") << 2;
    }
    void damageFoundInTheBackgroundStopsEveryWrite()
    {
        QFETCH(int, hold);
        TTestProgramFolder folder(true);
        {
            TdbModule db;
            db.SetConnectPath(folder.dataFile());
            QVERIFY(db.Connect());
            db.Transaction([&] {
                for (int i = 0; i < 400; ++i)
                    db.RunSQL(QStringLiteral("insert into event (evt_notes) values (?)"),
                              {QString(300, QChar(u'a' + i % 26))});
            });
        }
        QFile file(folder.dataFile());
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QDateTime modified = file.fileTime(QFileDevice::FileModificationTime);
        const qint64 page = 4096;
        QVERIFY(file.size() > 8 * page);
        QVERIFY(file.seek((file.size() / page / 2) * page));
        QByteArray garbage(page, '\0');
        quint32 x = 12345;
        for (char &c : garbage) {
            x = x * 1103515245u + 12345u;
            c = char(x >> 16);
        }
        QCOMPARE(file.write(garbage), page);
        QVERIFY(file.flush());
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        file.close();
        const QByteArray damaged = [&] {
            QFile f(folder.dataFile());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();

        std::atomic<int> reported{-1};
        {
            TdbModule db;
            db.SetDamageReport([&reported](TdbModule::TConnectResult r) { reported = int(r); });
            db.SetConnectPath(folder.dataFile());
            db.HoldDamageCheck(hold > 0);
            QCOMPARE(db.Open(), TdbModule::TConnectResult::Connected);
            QCOMPARE(db.LastDamageCheck(), TdbModule::TDamageCheck::InBackground);
            if (hold > 0) {
                QTest::qWait(150);
                QCOMPARE(reported.load(), -1);
            }
            if (hold == 1) {
                db.ReleaseDamageCheck();
                QTRY_COMPARE(reported.load(), int(TdbModule::TConnectResult::Damaged));
            }
            QVERIFY_THROWS_EXCEPTION(TDatabaseError, db.Transaction([&] {
                db.RunSQL(QStringLiteral("insert into gear_type (gt_name) values (?)"), {QStringLiteral("x")});
            }));
            try {
                db.RunSQL(QStringLiteral("update course set crs_name = ?"), {QStringLiteral("x")});
                QFAIL("a write went through");
            } catch (const TDatabaseError &e) {
                QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("damaged")), e.what());
            }
            QCOMPARE(reported.load(), int(TdbModule::TConnectResult::Damaged));
        }
        QFile after(folder.dataFile());
        QVERIFY(after.open(QIODevice::ReadOnly));
        QVERIFY2(after.readAll() == damaged, "the damaged data file was written to");
        TdbModule db;
        db.SetConnectPath(folder.dataFile());
        QCOMPARE(db.Open(), TdbModule::TConnectResult::Damaged);
    }

    // A held check that nothing released runs when the file is closed: the
    // close waits for it rather than for ever, and a damage it finds then is
    // still reported.
    void aHeldCheckRunsWhenTheFileCloses()
    {
        TTestProgramFolder folder(true);
        {
            TdbModule db;
            db.SetConnectPath(folder.dataFile());
            QVERIFY(db.Connect());
        }
        std::atomic<int> reported{-1};
        {
            TdbModule db;
            db.SetDamageReport([&reported](TdbModule::TConnectResult r) { reported = int(r); });
            db.SetConnectPath(folder.dataFile());
            db.HoldDamageCheck(true);
            QCOMPARE(db.Open(), TdbModule::TConnectResult::Connected);
            QCOMPARE(db.LastDamageCheck(), TdbModule::TDamageCheck::InBackground);
            // Reads go on while the check waits.
            QCOMPARE(TableCount(db, QStringLiteral("event")), 0);
        }
        // Sound: nothing reported, and the next start trusts the clean close.
        QCOMPARE(reported.load(), -1);
        TdbModule db;
        db.SetConnectPath(folder.dataFile());
        QVERIFY(db.Connect());
        QCOMPARE(db.LastDamageCheck(), TdbModule::TDamageCheck::InBackground);
    }

    // Another program holds the file while the background check would read
    // it: writes are refused, naming the file, until a new check gets through.
    void fileLockedDuringTheBackgroundCheckHoldsWrites()
    {
        TTestProgramFolder folder(true);
        {
            TdbModule db;
            db.SetConnectPath(folder.dataFile());
            QVERIFY(db.Connect());
        }
        const QByteArray before = FileBytes(folder.dataFile());
        const int savedTimeout = TdbModule::BusyTimeoutMs;
        TdbModule::BusyTimeoutMs = 20;
        auto restore = qScopeGuard([savedTimeout] { TdbModule::BusyTimeoutMs = savedTimeout; });
        TReadersLockedOut other;
        std::atomic<int> reported{-1};
        TdbModule db;
        db.SetDamageReport([&reported](TdbModule::TConnectResult r) { reported = int(r); });
        db.SetConnectPath(folder.dataFile());
        QCOMPARE(db.Open(), TdbModule::TConnectResult::Connected);
        QCOMPARE(db.LastDamageCheck(), TdbModule::TDamageCheck::InBackground);
        const QString insert = QStringLiteral("insert into gear_type (gt_name) values (?)");
        try {
            db.RunSQL(insert, {QStringLiteral("Bike")});
            QFAIL("a write went through before the file was checked");
        } catch (const TDatabaseError &e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("The data file ") + QDir::toNativeSeparators(folder.dataFile())
                         + QStringLiteral(" could not be checked: it is locked by another program. Nothing was "
                                          "written to it."));
        }
        QCOMPARE(reported.load(), int(TdbModule::TConnectResult::Locked));
        QVERIFY2(FileBytes(folder.dataFile()) == before, "the unchecked data file was written to");
        other.Release();
        db.RunSQL(insert, {QStringLiteral("Bike")});
        QCOMPARE(TableCount(db, QStringLiteral("gear_type")), 1);
    }

    void tableColumnsReadsPragma()
    {
        TTestDatabase t(false);
        const QStringList cols = t.db().TableColumns(QStringLiteral("event_type"));
        QCOMPARE(cols, (QStringList{QStringLiteral("et_id"), QStringLiteral("et_name"), QStringLiteral("et_desc"),
                                    QStringLiteral("et_class"), QStringLiteral("et_deleted")}));
    }
};

QTEST_MAIN(TestDataModule)
#include "test_datamodule.moc"
