/*
 * Decides whether a path the user names for writing would reach one of the program's own files.
 * TFileTarget follows the links at the end of a path itself, one readlinkat at a time, and keeps
 * the final folder open. ProgramFiles resolves each program file the same way and records device
 * and inode of file and folder, plus every regular file the process has open. ProgramFileRefusal
 * compares a target with that list and builds the message, and RefuseProgramFile throws it.
 */
#include "ProgramFiles.h"

#include "DataModule.h"
#include "ErrorLog.h"
#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
TFileIdentity IdentityOf(const struct stat &info) { return {quint64(info.st_dev), quint64(info.st_ino)}; }

// The files this process has open (Linux lists them under /proc/self/fd),
// each by what it is; none where that list does not exist.
QList<TFileIdentity> OpenFiles()
{
    QList<TFileIdentity> files;
    // Each entry is a link to an open descriptor; stat follows it, so the identity is the opened
    // file's, and S_ISREG drops pipes, sockets and terminals.
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        struct stat info {};
        if (::stat(QFile::encodeName(fds.filePath(fd)).constData(), &info) == 0 && S_ISREG(info.st_mode))
            files << IdentityOf(info);
    }
    return files;
}

bool IsProgramFile(const TProgramFile &file, const TFileIdentity &folder, const QString &name,
                   const TFileIdentity &existing)
{
    // Matches an existing file by identity, whatever path reached it, or a file not made yet by
    // folder identity plus name. Open-file entries have an empty name, which never equals a
    // target's name, so they match by identity only.
    return (existing.valid() && existing == file.file) || (folder == file.folder && name == file.name);
}

QString RefusalText(const QString &shownAs, const TProgramFile &file, bool sameText)
{
    const QString named = QDir::toNativeSeparators(shownAs);
    // The "is" wording is used when the user's text, made absolute, equals the program's path or
    // the entry has none; otherwise the resolved path is added, e.g. a link out.csv leading to the
    // data file.
    const QString what = sameText
        ? QStringLiteral("The file \"%1\" is Halvora's own %2").arg(named, file.role)
        : QStringLiteral("The file \"%1\" leads to Halvora's own %2 (%3)")
              .arg(named, file.role, QDir::toNativeSeparators(file.path));
    return what + QStringLiteral(", which must not be overwritten; nothing was written.  Please choose another file.");
}
} // namespace

TFileTarget::TFileTarget(const QString &path)
{
    if (path.isEmpty()) {
        m_errno = ENOENT;
        return;
    }
    // Made absolute against the current folder; links are not resolved here.
    QString current = QFileInfo(path).absoluteFilePath();
    for (int depth = 0; depth < 40; ++depth) {
        const qsizetype slash = current.lastIndexOf(QLatin1Char('/'));
        // For "/x.csv" the slash is at 0, so the folder is "/" and the name "x.csv".
        const QString folder = slash <= 0 ? QStringLiteral("/") : current.left(slash);
        const QString name = current.mid(slash + 1);
        // A path ending in "/", "." or ".." names a folder, not a file.
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
            m_errno = EISDIR;
            return;
        }
        // A missing or unreadable folder leaves the target invalid, with errno kept for
        // errorNumber.
        const int fd = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            m_errno = errno;
            return;
        }
        // The link is read through the open folder, so the folder it is
        // read in is the one it leads from.
        QByteArray link(4096, Qt::Uninitialized);
        const ssize_t length = ::readlinkat(fd, QFile::encodeName(name).constData(), link.data(), size_t(link.size()));
        // Failure means the name is not a link or does not exist yet, so it is the final name. A
        // link text of 4096 bytes or more is not followed either.
        if (length < 0 || length >= link.size()) {
            // The descriptor now belongs to this object and is closed by the destructor; copying
            // is deleted so there is one owner.
            m_folder = fd;
            m_name = name;
            m_path = folder == QLatin1String("/") ? folder + name : folder + QLatin1Char('/') + name;
            return;
        }
        ::close(fd);
        const QString to = QFile::decodeName(link.left(length));
        // A relative link is taken from the folder that holds it: "../d/x" in /home/u gives
        // /home/u/../d/x for the next round.
        current = to.startsWith(QLatin1Char('/')) ? to : folder + QLatin1Char('/') + to;
    }
    // Forty links in a row without reaching a final name leave no folder open.
    m_errno = ELOOP;
}

TFileTarget::~TFileTarget()
{
    if (m_folder >= 0)
        ::close(m_folder);
}

TFileIdentity TFileTarget::folderIdentity() const
{
    struct stat info {};
    if (m_folder < 0 || ::fstat(m_folder, &info) != 0)
        return {};
    return IdentityOf(info);
}

TFileIdentity TFileTarget::fileIdentity() const
{
    struct stat info {};
    // Empty when nothing exists at the name yet, which marks a file still to be created.
    if (m_folder < 0 || ::fstatat(m_folder, QFile::encodeName(m_name).constData(), &info, 0) != 0)
        return {};
    return IdentityOf(info);
}

QList<TProgramFile> ProgramFiles()
{
    QList<TProgramFile> files;
    const auto add = [&files](const QString &path, const QString &role) {
        if (path.isEmpty())
            return;
        const TFileTarget target(path);
        // Targets that cannot be resolved are left out of the list.
        if (!target.valid())
            return;   // its folder is gone: nothing can be written there as it
        files.push_back({target.path(), role, target.fileIdentity(), target.folderIdentity(), target.name()});
    };
    // The default data file is always listed; a connected path goes first, so it wins when both
    // match.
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
    // These have no path, so their message uses the "is" wording.
    for (const TFileIdentity &open : OpenFiles())
        files.push_back({QString(), QStringLiteral("file in use by the program"), open, {}, QString()});
    return files;
}

QString ProgramFileRefusal(const TFileTarget &target, const QString &shownAs)
{
    // An unresolved target gets no refusal; errorNumber holds the reason.
    if (!target.valid())
        return QString();
    const TFileIdentity folder = target.folderIdentity();
    const TFileIdentity existing = target.fileIdentity();
    const QString absolute = QFileInfo(shownAs).absoluteFilePath();
    // The list is rebuilt on each call, so it shows the files as they are at the check; the first
    // match names the message.
    for (const TProgramFile &file : ProgramFiles()) {
        if (!IsProgramFile(file, folder, target.name(), existing))
            continue;
        return RefusalText(shownAs, file, file.path.isEmpty() || absolute == file.path);
    }
    return QString();
}

QString ProgramFileRefusal(const QString &target)
{
    // A blank name gets no refusal.
    const QString named = target.trimmed();
    if (named.isEmpty())
        return QString();
    return ProgramFileRefusal(TFileTarget(named), named);
}

void RefuseProgramFile(const QString &target)
{
    const QString refusal = ProgramFileRefusal(target);
    if (!refusal.isEmpty())
        throw TProgramFileError(refusal);
}
