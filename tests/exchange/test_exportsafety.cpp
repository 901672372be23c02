// An export killed outright (SIGKILL) at several points leaves the file that
// was there before whole, or the whole new export once it has returned; and
// an export onto a second name of the data file is refused.
//
// The killed export runs in a child: this test program started again with
// "--export-child". It stops where it is told (after the nth event is
// written, or once the export has returned) and waits to be killed, so the
// points of the kill do not depend on timing; a few more kills land after a
// short delay wherever the export happens to be.

#include "ImportTestSupport.h"
#include "OwnFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

namespace {
constexpr int kEvents = 400;
const char *kChildSwitch = "--export-child";
const QByteArray kOldExport = "the old export, which must stay whole";

void Say(const QByteArray &line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

[[noreturn]] void WaitToBeKilled()
{
    for (;;)
        ::pause();
}

QByteArray Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The child: exports kEvents events to the file.
//   stopAt > 0: stops for good once the stopAt-th event is written
//   stopAt = -1: stops once the export has returned
//   stopAt = 0: never; every event takes a moment
// Its program folder goes into the temporary folder it is given: killed, it
// cannot remove that folder itself, so the parent's removes it.
int RunChild(const QStringList &args)
{
    const QString file = args.value(2);
    const int stopAt = args.value(3).toInt();
    qputenv("TMPDIR", QFile::encodeName(args.value(4)));
    TImportFixture f;
    const TEventInfoStructure event = LoggedEvent(QDate(2009, 5, 1), QStringLiteral("Long Run"),
                                                  QStringLiteral("General"), QStringLiteral("6.2"),
                                                  QStringLiteral("00:50:00.00"), 600);
    int passes = 0;
    const TExportFeed feed = [&](const TExportSink &sink) {
        ++passes;
        for (int i = 1; i <= kEvents; ++i) {
            sink(event);
            if (passes < 2)
                continue;
            if (i == stopAt) {
                Say("stopped");
                WaitToBeKilled();
            }
            if (stopAt == 0)
                QThread::usleep(300);
        }
    };
    Say("ready");
    ExportOwnFormatFile(file, feed, QStringLiteral("Pat"), QStringLiteral("Version 1.0"));
    if (stopAt == -1) {
        Say("stopped");
        WaitToBeKilled();
    }
    return 0;
}
} // namespace

class TestExportSafety : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { TTestProgramFolder::resetProgramState(); }

    void killedExportKeepsTheOldFile()
    {
        struct TRun {
            int stopAt;      // see RunChild
            int delayMs;     // with stopAt 0: the kill comes this long after the start
            bool exported;   // the whole new file must be there
        };
        const TRun runs[] = {
            {1, 0, false},   {kEvents / 2, 0, false}, {kEvents, 0, false},   // while writing
            {-1, 0, true},                                                   // once it has returned
            {0, 5, false},   {0, 40, false},          {0, 120, false},        // wherever it is by then
        };
        for (const TRun &run : runs) {
            QTemporaryDir dir;
            const QString file = dir.filePath(QStringLiteral("events.xml"));
            {
                QFile old(file);
                QVERIFY(old.open(QIODevice::WriteOnly) && old.write(kOldExport) == kOldExport.size());
            }
            QTemporaryDir childTemp;
            const QString failure = RunChildAndKill({QString::fromLatin1(kChildSwitch), file, QString::number(run.stopAt),
                                                     childTemp.path()},
                                                    run.stopAt != 0, run.delayMs);
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            // The child's program folder is in the folder removed below, not
            // left behind among the system's temporary files.
            QCOMPARE(QDir(childTemp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);

            const QByteArray bytes = Read(file);
            const QString where = QStringLiteral("stop at %1, delay %2: %3 bytes")
                                      .arg(run.stopAt)
                                      .arg(run.delayMs)
                                      .arg(bytes.size());
            const bool whole = bytes.startsWith("<?xml") && bytes.trimmed().endsWith("</HalvoraEvents>")
                && bytes.count("<EventInfo>") == kEvents;
            QVERIFY2(bytes == kOldExport || whole, qPrintable(where));
            if (run.stopAt != 0)
                QVERIFY2(whole == run.exported, qPrintable(where));
            // Only the file itself, or at most the new file under its
            // passing name when the kill fell between naming and replacing.
            const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
            QVERIFY2(left.contains(QStringLiteral("events.xml")) && left.size() <= 2, qPrintable(left.join(',')));
        }
    }

    // A hard link to the data file is a second name of it: the export is
    // refused naming it, and the data file stays as it was.
    void exportOntoASecondNameOfTheDataFileIsRefused()
    {
        TImportFixture f;
        QTemporaryDir dir;
        const QString data = f.db.db().ConnectPath();
        const QString link = dir.filePath(QStringLiteral("events.xml"));
        QVERIFY(::link(QFile::encodeName(data).constData(), QFile::encodeName(link).constData()) == 0);
        const QByteArray before = Read(data);
        const TExportFeed feed = [](const TExportSink &sink) {
            sink(LoggedEvent(QDate(2009, 5, 1), QStringLiteral("Long Run"), QStringLiteral("General"),
                             QStringLiteral("6.2"), QStringLiteral("00:50:00.00"), 600));
        };
        try {
            ExportOwnFormatFile(link, feed, QStringLiteral("Pat"), QStringLiteral("Version 1.0"));
            QFAIL("the export went onto the data file");
        } catch (const std::runtime_error &e) {
            const QString text = QString::fromUtf8(e.what());
            QVERIFY2(text.contains(QStringLiteral("Halvora's own data file")) && text.contains(link), qPrintable(text));
        }
        QCOMPARE(Read(data), before);
        QCOMPARE(QueryCell(f.db.db(), QStringLiteral("PRAGMA quick_check")), QStringLiteral("ok"));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], kChildSwitch) == 0)
        return RunChild(app.arguments());
    TestExportSafety test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_exportsafety.moc"
