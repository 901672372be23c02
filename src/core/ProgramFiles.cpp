#include "ProgramFiles.h"

#include "DataModule.h"
#include "ErrorLog.h"
#include "Settings.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Follows a chain of links, also one that ends nowhere yet: writing through a
// dangling link would create its target.
QString FollowLinks(const QString &path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    for (int depth = 0; depth < 40; ++depth) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            break;
        const QString target = info.symLinkTarget();
        if (target.isEmpty())
            break;
        current = target;
    }
    return current;
}

// The regular files this process has open (Linux lists them under
// /proc/self/fd); none where that list does not exist.
QStringList OpenFiles()
{
    QStringList files;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        const QString target = QFileInfo(fds.filePath(fd)).symLinkTarget();
        if (!target.isEmpty() && QFileInfo(target).isFile())
            files << target;
    }
    return files;
}
} // namespace

QString ResolvedFilePath(const QString &path)
{
    if (path.isEmpty())
        return QString();
    const QString followed = FollowLinks(path);
    const QFileInfo info(followed);
    if (info.exists()) {
        const QString canonical = info.canonicalFilePath();
        if (!canonical.isEmpty())
            return canonical;
    }
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return QDir(folder.isEmpty() ? info.absolutePath() : folder).filePath(info.fileName());
}

QList<TProgramFile> ProgramFiles()
{
    QList<TProgramFile> files;
    const auto add = [&files](const QString &path, const QString &role) {
        if (!path.isEmpty())
            files.push_back({ResolvedFilePath(path), role});
    };
    QStringList dataFiles{GetAppPath() + QStringLiteral("data/Halvora.add")};
    if (const TdbModule *db = dbModule(); db && !db->ConnectPath().isEmpty())
        dataFiles.prepend(db->ConnectPath());
    for (const QString &data : dataFiles) {
        add(data, QStringLiteral("data file"));
        for (const char *suffix : {"-journal", "-wal", "-shm"})
            add(data + QLatin1String(suffix), QStringLiteral("data file's journal"));
    }
    add(OpenSettingsKey()->fileName(), QStringLiteral("settings file"));
    add(GetAppPath() + QStringLiteral("Halvora.log"), QStringLiteral("error log"));
    for (const QString &open : OpenFiles())
        add(open, QStringLiteral("file in use by the program"));
    return files;
}

QString ProgramFileRefusal(const QString &target)
{
    const QString resolved = ResolvedFilePath(target.trimmed());
    if (resolved.isEmpty())
        return QString();
    const QString named = QDir::toNativeSeparators(target.trimmed());
    for (const TProgramFile &file : ProgramFiles()) {
        if (file.path != resolved)
            continue;
        const QString what = QFileInfo(target.trimmed()).absoluteFilePath() == file.path
            ? QStringLiteral("The file \"%1\" is Halvora's own %2").arg(named, file.role)
            : QStringLiteral("The file \"%1\" leads to Halvora's own %2 (%3)")
                  .arg(named, file.role, QDir::toNativeSeparators(file.path));
        return what + QStringLiteral(", which must not be overwritten; nothing was written.  Please choose another file.");
    }
    return QString();
}

void RefuseProgramFile(const QString &target)
{
    const QString refusal = ProgramFileRefusal(target);
    if (!refusal.isEmpty())
        throw TProgramFileError(refusal);
}
