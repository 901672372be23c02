// Which data files are checked for damage before they open: only a file just
// as it was closed cleanly opens at once; any sign that it was touched since
// (another modification time, a journal or a write-ahead log beside it) has
// it checked first, so that damage that keeps its size and change counter is
// still refused before anything is read from it or written to it.

#include "DataModule.h"
#include "TestSupportCore.h"

#include <QDateTime>
#include <QFile>
#include <QtTest>

#include <atomic>

namespace {
QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A wrong count of free pages in the header: the file still reads, and the
// check reports the damage as a finding rather than failing on it.
bool DamageFreePageCount(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.seek(36) && file.write(QByteArray("\0\0\0\7", 4)) == 4
           && file.flush();
}
} // namespace

class TestDamageCheck : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { TTestProgramFolder::resetProgramState(); }

    void touchedFilesAreCheckedBeforeTheyOpen_data()
    {
        QTest::addColumn<int>("secondsLater");   // the modification time moved by this much
        QTest::addColumn<QString>("beside");     // a file left beside the data file
        QTest::addColumn<bool>("checkedFirst");
        QTest::addColumn<bool>("freePageCount");   // the damage: a wrong free-page count, else a page of noise
        QTest::newRow("as closed: opens, checked in the background") << 0 << "" << false << false;
        QTest::newRow("changed in place, a minute later") << 60 << "" << true << false;
        QTest::newRow("changed in place, a second earlier") << -1 << "" << true << false;
        QTest::newRow("journal beside it") << 0 << "-journal" << true << false;
        QTest::newRow("write-ahead log beside it") << 0 << "-wal" << true << false;
        QTest::newRow("as closed, free-page count wrong") << 0 << "" << false << true;
        QTest::newRow("changed in place, free-page count wrong") << 60 << "" << true << true;
    }
    void touchedFilesAreCheckedBeforeTheyOpen()
    {
        QFETCH(int, secondsLater);
        QFETCH(QString, beside);
        QFETCH(bool, checkedFirst);
        QFETCH(bool, freePageCount);

        TTestProgramFolder folder(true);
        const QString path = folder.dataFile();
        {
            TdbModule db;
            db.SetConnectPath(path);
            QVERIFY(db.Connect());
            db.Transaction([&] {
                for (int i = 0; i < 400; ++i)
                    db.RunSQL(QStringLiteral("insert into event (evt_notes) values (?)"),
                              {QString(300, QChar(u'a' + i % 26))});
            });
        }   // closed cleanly
        const QDateTime modified = [&] {
            QFile f(path);
            return f.fileTime(QFileDevice::FileModificationTime);
        }();
        const qint64 size = QFileInfo(path).size();
        QVERIFY(freePageCount ? DamageFreePageCount(path) : DamageMiddlePage(path));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(modified.addSecs(secondsLater), QFileDevice::FileModificationTime));
        }
        QCOMPARE(QFileInfo(path).size(), size);
        if (!beside.isEmpty()) {
            QFile extra(path + beside);
            QVERIFY(extra.open(QIODevice::WriteOnly));
        }
        const QByteArray damaged = FileBytes(path);

        std::atomic<int> reported{-1};
        TdbModule db;
        db.SetDamageReport([&reported](TdbModule::TConnectResult r) { reported = int(r); });
        db.SetConnectPath(path);
        if (checkedFirst) {
            QCOMPARE(db.Open(), TdbModule::TConnectResult::Damaged);
            QCOMPARE(reported.load(), -1);
        } else {
            QCOMPARE(db.Open(), TdbModule::TConnectResult::Connected);
            QCOMPARE(db.LastDamageCheck(), TdbModule::TDamageCheck::InBackground);
            QVERIFY_THROWS_EXCEPTION(TDatabaseError, db.RunSQL(QStringLiteral("delete from weather")));
            QCOMPARE(reported.load(), int(TdbModule::TConnectResult::Damaged));
        }
        db.Disconnect();
        QVERIFY2(FileBytes(path) == damaged, "the damaged data file was written to");
    }
};

QTEST_GUILESS_MAIN(TestDamageCheck)
#include "test_damagecheck.moc"
