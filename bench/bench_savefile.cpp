// Counts the saves that fail when several processes save to one file at the
// same time (default: 3 processes, 1,000 saves each) where the new file gets
// a hidden name (as where the file system cannot make a file without a name):
// each save's clean-up of what killed saves left behind meets the others'
// new files. Every save should succeed; at the end the file holds one
// process's content whole and nothing else is left in the folder.
// Add "unnamed" to let the saves make files without a name where they can.
// Exits 1 when a save failed or something was left behind.
//
//   bench_savefile [saves] [processes] [unnamed]

#include "SaveFile.h"
#include "TestSupportCore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// A failed save's message as one line through the pipe (short writes to a
// pipe are whole, whichever process writes).
void Report(int pipe, const QString &message)
{
    const QByteArray line = message.toUtf8().left(200) + '\n';
    [[maybe_unused]] const ssize_t written = ::write(pipe, line.constData(), size_t(line.size()));
}

int SaveRepeatedly(const QString &target, int saves, int process, int start, int results)
{
    char go = 0;
    if (::read(start, &go, 1) < 0)   // all processes begin together
        return 2;
    const QByteArray content = "content of process " + QByteArray::number(process) + '\n';
    for (int i = 0; i < saves; ++i) {
        TSaveFile file(target);
        if (!file.open()) {
            Report(results, QStringLiteral("open: ") + file.errorString());
            continue;
        }
        file.device().write(content.repeated(64));
        if (!file.commit())
            Report(results, QStringLiteral("commit: ") + file.errorString());
    }
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int saves = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int processes = argc > 2 ? std::atoi(argv[2]) : 3;
    TSaveFile::HiddenNameOnly = !(argc > 3 && std::strcmp(argv[3], "unnamed") == 0);

    TTestProgramFolder folder(false);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("events.xml"));
    int start[2], results[2];
    if (::pipe(start) != 0 || ::pipe(results) != 0)
        return 2;
    QElapsedTimer t;
    for (int p = 0; p < processes; ++p) {
        if (::fork() == 0) {
            ::close(start[1]);
            ::close(results[0]);
            ::_exit(SaveRepeatedly(target, saves, p, start[0], results[1]));
        }
    }
    ::close(start[0]);
    ::close(results[1]);
    t.start();
    ::close(start[1]);   // go

    QByteArray reported;
    char buffer[4096];
    for (ssize_t n; (n = ::read(results[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            reported.append(buffer, n);
        else if (errno != EINTR)
            break;
    }
    ::close(results[0]);
    for (int p = 0; p < processes; ++p)
        ::wait(nullptr);
    const double seconds = double(t.nsecsElapsed()) / 1e9;

    QMap<QString, int> failures;
    int failed = 0;
    for (const QByteArray &line : reported.split('\n')) {
        if (line.isEmpty())
            continue;
        ++failures[QString::fromUtf8(line)];
        ++failed;
    }
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    QFile saved(target);
    const QByteArray content = saved.open(QIODevice::ReadOnly) ? saved.readAll() : QByteArray();
    const QByteArray line = content.left(content.indexOf('\n') + 1);
    const bool whole = line.startsWith("content of process ") && content == line.repeated(64);

    std::printf("%d processes x %d saves to one file (%s): %d failed, %.1f s\n", processes, saves,
                TSaveFile::HiddenNameOnly ? "hidden names" : "files without a name where possible", failed, seconds);
    for (auto it = failures.cbegin(); it != failures.cend(); ++it)
        std::printf("  %d x %s\n", it.value(), qPrintable(it.key()));
    std::printf("file whole: %s; left in the folder: %s\n", whole ? "yes" : "no", qPrintable(left.join(u", ")));
    return failed == 0 && whole && left == QStringList{QStringLiteral("events.xml")} ? 0 : 1;
}
