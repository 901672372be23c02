// The program's own files are refused as a place to write, however the path
// reaches them (directly, through a link, through a link that ends nowhere
// yet); every other file is allowed.

#include "DataModule.h"
#include "ProgramFiles.h"
#include "Settings.h"
#include "TestSupportCore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestProgramFiles : public QObject {
    Q_OBJECT
private slots:
    void programFilesAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("role");
        QTest::newRow("the data file") << "data" << "data file";
        QTest::newRow("a link to the data file") << "data link" << "data file";
        QTest::newRow("the data file by a winding path") << "data winding" << "data file";
        QTest::newRow("a link to a journal not there yet") << "journal link" << "data file's journal";
        QTest::newRow("the write-ahead log") << "wal" << "data file's journal";
        QTest::newRow("the settings file") << "settings" << "settings file";
        QTest::newRow("a link to the settings file") << "settings link" << "settings file";
        QTest::newRow("the error log") << "log" << "error log";
        QTest::newRow("a file the program holds open") << "open" << "file in use by the program";
    }
    void programFilesAreRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, role);
        TTestDatabase db;
        QTemporaryDir elsewhere;
        const QString data = db.db().ConnectPath();
        QVERIFY(QFile::exists(data));
        auto settings = OpenSettingsKey();
        settings->setValue(QStringLiteral("Probe"), 1);
        settings->sync();
        QVERIFY(QFile::exists(settings->fileName()));
        QFile held(elsewhere.filePath(QStringLiteral("held.txt")));
        QVERIFY(held.open(QIODevice::WriteOnly));

        const QString link = elsewhere.filePath(QStringLiteral("export.xml"));
        QString target;
        if (kind == QLatin1String("data"))
            target = data;
        else if (kind == QLatin1String("data link"))
            QVERIFY(QFile::link(data, target = link));
        else if (kind == QLatin1String("data winding"))
            target = db.path() + QStringLiteral("data/../data/./Halvora.add");
        else if (kind == QLatin1String("journal link")) {
            QVERIFY(!QFile::exists(data + QStringLiteral("-journal")));
            QVERIFY(QFile::link(data + QStringLiteral("-journal"), target = link));
        } else if (kind == QLatin1String("wal"))
            target = data + QStringLiteral("-wal");
        else if (kind == QLatin1String("settings"))
            target = settings->fileName();
        else if (kind == QLatin1String("settings link"))
            QVERIFY(QFile::link(settings->fileName(), target = link));
        else if (kind == QLatin1String("log"))
            target = db.path() + QStringLiteral("Halvora.log");
        else
            target = held.fileName();

        const QString refusal = ProgramFileRefusal(target);
        QVERIFY2(refusal.contains(role), qPrintable(refusal));
        QVERIFY(refusal.contains(QDir::toNativeSeparators(target)));
        QVERIFY_THROWS_EXCEPTION(TProgramFileError, RefuseProgramFile(target));
        QVERIFY(!QFile::exists(data + QStringLiteral("-journal")));
    }

    void otherFilesAreAllowed()
    {
        TTestDatabase db;
        QTemporaryDir elsewhere;
        const QString existing = elsewhere.filePath(QStringLiteral("old.xml"));
        QFile f(existing);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // A file beside the data file whose name merely starts like it.
        for (const QString &target : QStringList{existing, elsewhere.filePath(QStringLiteral("new.xml")),
                                      db.db().ConnectPath() + QStringLiteral(".xml"),
                                      db.path() + QStringLiteral("report.pdf")}) {
            QVERIFY2(ProgramFileRefusal(target).isEmpty(), qPrintable(target));
            RefuseProgramFile(target);
        }
        QVERIFY(ProgramFileRefusal(QString()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestProgramFiles)
#include "test_programfiles.moc"
