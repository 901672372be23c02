// The data file taken from under the running program (removed, replaced by
// another file, moved away): a write says so in words the user understands,
// and nothing is written anywhere. And what the user reads when the
// background damage check could not finish while the program is connected.

#include "DataModule.h"
#include "TestSupportCore.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <functional>

#include <cstdio>

class TestDataFileGone : public QObject {
    Q_OBJECT
private slots:
    void writeAfterTheFileWasTakenAwaySaysSo_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("removed") << "removed";
        QTest::newRow("replaced by another file") << "replaced";
        QTest::newRow("moved away") << "moved";
    }
    void writeAfterTheFileWasTakenAwaySaysSo()
    {
        QFETCH(QString, how);
        TTestDatabase t;
        TdbModule &db = t.db();
        const QString data = db.ConnectPath();
        const QString copy = data + QStringLiteral(".copy");
        QVERIFY(QFile::copy(data, copy));
        if (how == QLatin1String("removed"))
            QVERIFY(QFile::remove(data));
        else if (how == QLatin1String("replaced"))
            QVERIFY(std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(data).constData()) == 0);
        else
            QVERIFY(QFile::rename(data, data + QStringLiteral(".moved")));
        const QString other = how == QLatin1String("replaced") ? data : data + QStringLiteral(".moved");

        const auto read = [](const QString &path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const auto refused = [&](const std::function<void()> &write) {
            const QByteArray before = read(other);
            try {
                write();
                QFAIL("the write went through");
            } catch (const TDatabaseError &e) {
                const QString text = QString::fromUtf8(e.what());
                QVERIFY2(text.startsWith(QStringLiteral("The data file ") + QDir::toNativeSeparators(data)
                                         + QStringLiteral(" was removed or replaced by another program while Halvora "
                                                          "was running; nothing was written. Please restart Halvora.")),
                         qPrintable(text));
            }
            QCOMPARE(read(other), before);
        };
        // One statement, and a group of them in a transaction.
        const QString insert = QStringLiteral("insert into gear_type (gt_name) values (?)");
        const QString probe = QStringLiteral("Probe wheel");
        refused([&] { db.RunSQL(insert, {probe}); });
        refused([&] { db.Transaction([&] { db.RunSQL(insert, {probe}); }); });
        if (how != QLatin1String("removed")) {
            TdbModule reopened;
            reopened.SetConnectPath(other);
            QVERIFY(reopened.Connect());
            QCOMPARE(QueryCount(reopened, QStringLiteral("select count(*) from gear_type where gt_name = ?"), {probe}), 0);
        }
    }

    // Connected, the program does not say it could not connect; a check that
    // another program's lock stopped says it will run again.
    void backgroundCheckFailuresSayWhatBecomesOfTheWrites_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("says");
        using R = TdbModule::TConnectResult;
        QTest::newRow("locked") << int(R::Locked)
                                << "could not finish: another program holds the file locked. The check will run "
                                   "again at the first change you save.";
        QTest::newRow("damaged") << int(R::Damaged) << "The data file is damaged. Please restore a copy of it.";
        QTest::newRow("unreadable") << int(R::Unusable) << "nothing will be written to it";
    }
    void backgroundCheckFailuresSayWhatBecomesOfTheWrites()
    {
        QFETCH(int, result);
        QFETCH(QString, says);
        const QString text = TdbModule::DamageCheckFailureText(TdbModule::TConnectResult(result));
        QVERIFY2(text.contains(says), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("Unable to connect")), qPrintable(text));
    }
};

QTEST_GUILESS_MAIN(TestDataFileGone)
#include "test_datafilegone.moc"
