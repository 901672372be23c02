// Writing where the user chose: the old file is replaced only by a complete
// new one, and the program's own files are refused however the path reaches
// them (a hard link, a bind mount of the folder, /proc/self/root, /dev/fd/N)
// and whatever another process does to the path while the file is written.

#include "DataModule.h"
#include "ProgramFiles.h"
#include "SaveFile.h"
#include "Settings.h"
#include "TestSupportCore.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
QByteArray Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
}

// Writes bytes through a save file; whether it was committed.
bool Save(TSaveFile &file, const QByteArray &bytes)
{
    if (!file.open())
        return false;
    file.device().write(bytes);
    return file.commit();
}

// Saves to target in a child process that is killed just before the new
// file would take the target's name; whether the child got that far.
bool SaveKilledAtTheReplace(const QString &target)
{
    const pid_t child = ::fork();
    if (child == 0) {
        TSaveFile::StageHook = [](TSaveFile::TStage stage) {
            if (stage == TSaveFile::TStage::Replacing)
                ::_exit(0);
        };
        TSaveFile file(target);
        Save(file, "whole export of a killed save");
        ::_exit(1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

QStringList HiddenFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral(".halvora-*")}, QDir::Files | QDir::Hidden, QDir::Name);
}

bool HardLink(const QString &from, const QString &to)
{
    return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// A mount namespace of this process's own, so that it may bind folders
// without changing what anybody else sees; false where the system refuses.
bool OwnMountNamespace()
{
    static const bool made =
        unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return made;
}
} // namespace

class TestSaveFile : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        TSaveFile::StageHook = nullptr;
        TSaveFile::HiddenNameOnly = false;
    }

    // A new file, an old one replaced (keeping its permissions), a folder
    // that is not there: nothing but the target is ever left in the folder.
    void replacesTheOldFileOnlyWhenComplete()
    {
        TTestDatabase db;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("events.xml"));
        {
            TSaveFile file(path);
            QVERIFY(Save(file, "first"));
        }
        QCOMPARE(Read(path), QByteArray("first"));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        {
            TSaveFile file(path);
            QVERIFY(file.open());
            file.device().write("second, not finished");
            QCOMPARE(Read(path), QByteArray("first"));
            file.cancelWriting();
        }
        QCOMPARE(Read(path), QByteArray("first"));
        {
            TSaveFile file(path);
            QVERIFY(file.open());
            file.device().write("abandoned");
        }   // dropped without a commit
        QCOMPARE(Read(path), QByteArray("first"));
        {
            TSaveFile file(path);
            QVERIFY(Save(file, "third"));
        }
        QCOMPARE(Read(path), QByteArray("third"));
        QCOMPARE(QFile::permissions(path) & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("events.xml")});

        TSaveFile nowhere(dir.filePath(QStringLiteral("no/such/folder/events.xml")));
        QVERIFY(!nowhere.open());
        QVERIFY(!nowhere.errorString().isEmpty());
        QVERIFY(nowhere.refusal().isEmpty());
        TSaveFile folder(dir.path());
        QVERIFY(!Save(folder, "x"));
        QVERIFY(QFileInfo(dir.path()).isDir());
        TSaveFile unnamed{QString()};
        QVERIFY(!unnamed.open());
        // A pipe stays a pipe: it is not replaced by a plain file.
        const QString pipe = dir.filePath(QStringLiteral("pipe"));
        QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
        TSaveFile toPipe(pipe);
        QVERIFY(!Save(toPipe, "x"));
        QVERIFY(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());
    }

    // A save killed at the replace leaves its complete new file under a
    // hidden name. The next save to that target removes it; the leftover of
    // another target stays, and so does the new file of a save still running.
    void nextSaveRemovesWhatAKilledSaveLeft()
    {
        TTestProgramFolder folder(false);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("events.xml"));
        QVERIFY(SaveKilledAtTheReplace(dir.filePath(QStringLiteral("other.xml"))));
        const QStringList otherLeftover = HiddenFiles(dir.path());
        QCOMPARE(otherLeftover.size(), 1);
        QVERIFY(SaveKilledAtTheReplace(path));
        QCOMPARE(HiddenFiles(dir.path()).size(), 2);

        TSaveFile running(path);
        QVERIFY(running.open());
        running.device().write("running");
        bool nextRan = false, nextSaved = false;
        QStringList duringNext;
        TSaveFile::StageHook = [&](TSaveFile::TStage stage) {
            if (stage != TSaveFile::TStage::Replacing || nextRan)
                return;
            nextRan = true;
            TSaveFile next(path);
            nextSaved = Save(next, "next");
            duringNext = HiddenFiles(dir.path());
        };
        QVERIFY(running.commit());
        QVERIFY(nextSaved);
        // While the next save ran: the other target's leftover and the
        // running save's file; this target's leftover was gone.
        QCOMPARE(duringNext.size(), 2);
        QVERIFY(duringNext.contains(otherLeftover.front()));
        QCOMPARE(Read(path), QByteArray("running"));
        QCOMPARE(HiddenFiles(dir.path()), otherLeftover);
    }

    // Where the new file has a hidden name from the start, that name can stop
    // leading to it between its creation and its lock: another save's
    // clean-up (here in this process, through its own descriptor, as in
    // another process) can take it for a leftover and remove it, or another
    // file can come to stand under it in the same folder (so on the same
    // disk). The save then takes a new name: it succeeds, never renames a
    // file not its own over the target, and leaves nothing of its own behind.
    void newFileLostBeforeItsLockIsReplaced_data()
    {
        QTest::addColumn<bool>("anotherFile");
        QTest::addColumn<int>("newFiles");
        // The first new file, the other save's, the one under a new name.
        QTest::newRow("removed by another save's clean-up") << false << 3;
        // The first new file, the one under a new name.
        QTest::newRow("its name taken by another file") << true << 2;
    }
    void newFileLostBeforeItsLockIsReplaced()
    {
        QFETCH(bool, anotherFile);
        QFETCH(int, newFiles);
        TTestProgramFolder folder(false);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("events.xml"));
        Write(path, "old");
        TSaveFile::HiddenNameOnly = true;
        int created = 0;
        bool otherSaved = false;
        QStringList before, after;
        TSaveFile::StageHook = [&](TSaveFile::TStage stage) {
            if (stage != TSaveFile::TStage::Created || ++created != 1)
                return;
            before = HiddenFiles(dir.path());
            if (anotherFile) {
                for (const QString &name : before) {
                    QVERIFY(QFile::remove(dir.filePath(name)));
                    Write(dir.filePath(name), "another file");
                }
            } else {
                TSaveFile other(path);
                otherSaved = Save(other, "other");
            }
            after = HiddenFiles(dir.path());
        };
        TSaveFile file(path);
        QVERIFY2(Save(file, "new"), qPrintable(file.errorString()));
        QCOMPARE(Read(path), QByteArray("new"));
        QCOMPARE(before.size(), 1);
        QCOMPARE(created, newFiles);
        // The other save removed the first new file and saved its own; the
        // other file keeps its name and content.
        QCOMPARE(after, anotherFile ? before : QStringList());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 QStringList(after) << QStringLiteral("events.xml"));
        if (anotherFile)
            QCOMPARE(Read(dir.filePath(before.front())), QByteArray("another file"));
        else
            QVERIFY(otherSaved);
    }

    // Any name the file system takes as the target is saved to, a new file
    // or an old one replaced, up to the longest name (255 bytes): the new
    // file's own name beside it never runs past the limit.
    void longestNamesAreSavedTo_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("old");
        const QString e = QString(QChar(0xe9));   // two bytes in UTF-8
        QTest::newRow("243 bytes") << QString(239, QLatin1Char('a')) + QStringLiteral(".xml") << false;
        QTest::newRow("255 bytes") << QString(251, QLatin1Char('b')) + QStringLiteral(".pdf") << false;
        QTest::newRow("255 bytes, replacing") << QString(251, QLatin1Char('c')) + QStringLiteral(".xml") << true;
        QTest::newRow("255 bytes of two-byte letters") << e.repeated(125) + QStringLiteral("x.pdf") << true;
    }

    void longestNamesAreSavedTo()
    {
        QFETCH(QString, name);
        QFETCH(bool, old);
        QVERIFY(QFile::encodeName(name).size() >= 243 && QFile::encodeName(name).size() <= 255);
        TTestDatabase db;
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        if (old)
            Write(path, "old");
        TSaveFile file(path);
        QVERIFY2(Save(file, "new"), qPrintable(file.errorString()));
        QCOMPARE(Read(path), QByteArray("new"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }

    // Other paths to the program's files than the one the program uses.
    void secondPathsToProgramFilesAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("role");
        QTest::newRow("a hard link to the data file") << "hard link" << "data file";
        QTest::newRow("the data file through /proc/self/root") << "proc root" << "data file";
        QTest::newRow("the data file as /dev/fd/N") << "dev fd" << "data file";
        QTest::newRow("the data folder mounted elsewhere") << "bind" << "data file";
        QTest::newRow("a journal not made yet, in the data folder mounted elsewhere") << "bind journal"
                                                                                      << "data file's journal";
        QTest::newRow("a hard link to the settings file") << "settings hard link" << "settings file";
    }
    void secondPathsToProgramFilesAreRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, role);
        TTestDatabase db;
        QTemporaryDir elsewhere;
        const QString data = db.db().ConnectPath();
        auto settings = OpenSettingsKey();
        settings->setValue(QStringLiteral("Probe"), 1);
        settings->sync();
        QFile held(data);
        QString target;
        QByteArray unmount;
        auto release = qScopeGuard([&unmount] {
            if (!unmount.isEmpty())
                umount2(unmount.constData(), MNT_DETACH);
        });
        if (kind == QLatin1String("hard link"))
            QVERIFY(HardLink(data, target = elsewhere.filePath(QStringLiteral("events.xml"))));
        else if (kind == QLatin1String("proc root"))
            target = QStringLiteral("/proc/self/root") + QFileInfo(data).canonicalFilePath();
        else if (kind == QLatin1String("dev fd")) {
            QVERIFY(held.open(QIODevice::ReadOnly));
            target = QStringLiteral("/dev/fd/%1").arg(held.handle());
        } else if (kind.startsWith(QLatin1String("bind"))) {
            const QByteArray point = QFile::encodeName(elsewhere.path());
            if (!OwnMountNamespace()
                || mount(QFile::encodeName(QFileInfo(data).absolutePath()).constData(), point.constData(), nullptr,
                         MS_BIND, nullptr) != 0)
                QSKIP("this system does not let the test bind a folder");
            unmount = point;
            target = elsewhere.filePath(kind == QLatin1String("bind") ? QStringLiteral("Halvora.add")
                                                                       : QStringLiteral("Halvora.add-journal"));
        } else
            QVERIFY(HardLink(settings->fileName(), target = elsewhere.filePath(QStringLiteral("report.pdf"))));

        const QByteArray dataBefore = Read(data);
        const QByteArray settingsBefore = Read(settings->fileName());
        const QString refusal = ProgramFileRefusal(target);
        QVERIFY2(refusal.contains(QStringLiteral("own ") + role + QStringLiteral(" (")), qPrintable(refusal));
        QVERIFY(refusal.contains(QDir::toNativeSeparators(target)));
        TSaveFile file(target);
        QVERIFY(!Save(file, "not for the program's files"));
        QCOMPARE(file.refusal(), refusal);
        QCOMPARE(Read(data), dataBefore);
        QCOMPARE(Read(settings->fileName()), settingsBefore);
        QVERIFY(!QFile::exists(data + QStringLiteral("-journal")));
        QVERIFY(db.db().Connected());
        QCOMPARE(QueryCell(db.db(), QStringLiteral("PRAGMA quick_check")), QStringLiteral("ok"));
    }

    // Another process changes the path while the file is written: right
    // after the check, or after the last check just before the replace.
    // The data file is never written, and what the save does is the sound
    // one for the path as it then is.
    void pathChangedWhileWriting_data()
    {
        QTest::addColumn<int>("stage");
        QTest::addColumn<QString>("swap");
        QTest::addColumn<bool>("saved");
        const int opened = int(TSaveFile::TStage::Opened);
        const int replacing = int(TSaveFile::TStage::Replacing);
        // The link the user named, flipped to the data file: the file it led
        // to when checked is the one written.
        QTest::newRow("link flipped after the check") << opened << "flip link" << true;
        QTest::newRow("link flipped before the replace") << replacing << "flip link" << true;
        // A folder on the path flipped to the data folder: the folder found
        // at the check is the one written in.
        QTest::newRow("folder flipped after the check") << opened << "flip folder" << true;
        // The target itself turned into a second name of the data file:
        // caught by the last check; after it, the rename replaces the name
        // and never what it leads to.
        QTest::newRow("hard link put in after the check") << opened << "hard link" << false;
        QTest::newRow("hard link put in before the replace") << replacing << "hard link" << true;
        QTest::newRow("symbolic link put in after the check") << opened << "symbolic link" << false;
        QTest::newRow("symbolic link put in before the replace") << replacing << "symbolic link" << true;
    }
    void pathChangedWhileWriting()
    {
        QFETCH(int, stage);
        QFETCH(QString, swap);
        QFETCH(bool, saved);
        TTestDatabase db;
        QTemporaryDir elsewhere;
        const QString data = db.db().ConnectPath();
        const QByteArray dataBefore = Read(data);
        // The user's folder "mine" reached through the link "via"; in it the
        // file Halvora.add (a name the user may pick) and the link export.xml
        // to it.
        const QString mine = elsewhere.filePath(QStringLiteral("mine"));
        QVERIFY(QDir().mkpath(mine));
        const QString via = elsewhere.filePath(QStringLiteral("via"));
        QVERIFY(QFile::link(mine, via));
        const QString real = mine + QStringLiteral("/Halvora.add");
        Write(real, "old export");
        const QString link = mine + QStringLiteral("/export.xml");
        QVERIFY(QFile::link(real, link));
        const QString target = swap == QLatin1String("flip folder") ? via + QStringLiteral("/Halvora.add") : link;

        TSaveFile::StageHook = [&](TSaveFile::TStage at) {
            if (int(at) != stage)
                return;
            if (swap == QLatin1String("flip link")) {
                QVERIFY(QFile::remove(link) && QFile::link(data, link));
            } else if (swap == QLatin1String("flip folder")) {
                QVERIFY(QFile::remove(via) && QFile::link(QFileInfo(data).absolutePath(), via));
            } else if (swap == QLatin1String("hard link")) {
                QVERIFY(QFile::remove(real) && HardLink(data, real));
            } else {
                QVERIFY(QFile::remove(real) && QFile::link(data, real));
            }
        };
        TSaveFile file(target);
        QVERIFY(file.open());
        file.device().write("new export");
        QCOMPARE(file.commit(), saved);
        TSaveFile::StageHook = nullptr;

        QCOMPARE(Read(data), dataBefore);
        QCOMPARE(QueryCell(db.db(), QStringLiteral("PRAGMA quick_check")), QStringLiteral("ok"));
        if (saved) {
            QVERIFY(!QFileInfo(real).isSymLink());
            QCOMPARE(Read(real), QByteArray("new export"));
        } else {
            QVERIFY2(file.refusal().contains(QStringLiteral("own data file")), qPrintable(file.errorString()));
        }
        QCOMPARE(QDir(mine).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 (QStringList{QStringLiteral("export.xml"), QStringLiteral("Halvora.add")}));
    }

    // Another process flips a link between a file of the user's and the
    // data file as fast as it can while the user saves to the link again
    // and again: whichever way the link points when it is followed, the
    // data file is never written.
    void linkFlippedByAnotherProcessNeverReachesTheDataFile()
    {
        TTestDatabase db;
        QTemporaryDir elsewhere;
        const QString data = db.db().ConnectPath();
        const QByteArray dataBefore = Read(data);
        const QString mine = elsewhere.filePath(QStringLiteral("mine.xml"));
        Write(mine, "old export");
        const QString link = elsewhere.filePath(QStringLiteral("export.xml"));
        QVERIFY(QFile::link(mine, link));
        const QByteArray linkName = QFile::encodeName(link);
        std::atomic<bool> stop{false};
        std::thread flipper([&] {
            // Each flip puts a new link in place at once, as rename does.
            const QByteArray next = linkName + ".next";
            for (bool toData = true; !stop; toData = !toData) {
                ::unlink(next.constData());
                if (::symlink(QFile::encodeName(toData ? data : mine).constData(), next.constData()) == 0)
                    ::rename(next.constData(), linkName.constData());
            }
        });
        int saved = 0;
        for (int attempt = 0; attempt < 1500; ++attempt) {
            if (!ProgramFileRefusal(link).isEmpty())
                continue;
            TSaveFile file(link);
            saved += Save(file, "new export") ? 1 : 0;
        }
        stop = true;
        flipper.join();
        QCOMPARE(Read(data), dataBefore);
        QCOMPARE(QueryCell(db.db(), QStringLiteral("PRAGMA quick_check")), QStringLiteral("ok"));
        QVERIFY(saved > 0);
        QCOMPARE(Read(mine), QByteArray("new export"));
    }
};

QTEST_GUILESS_MAIN(TestSaveFile)
#include "test_savefile.moc"
