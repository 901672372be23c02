#include "SaveFile.h"

#include "ProgramFiles.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QFileDevice::FileError WriteErrorOf(int error)
{
    return error == ENOSPC || error == EDQUOT ? QFileDevice::ResourceError : QFileDevice::WriteError;
}

// A name for the new file beside the target, hidden and unlikely to be
// taken. It is short whatever the target's length: any name the file system
// takes as the target leaves room for it (a name of 255 bytes has none to
// spare). The hash tells which target a file left behind was for.
QByteArray TemporaryPrefix(const QString &target)
{
    return ".halvora-" +
           QCryptographicHash::hash(QFile::encodeName(target), QCryptographicHash::Sha256).toHex().left(16) + "-";
}

QByteArray TemporaryName(const QString &target)
{
    return TemporaryPrefix(target) + QByteArray::number(QRandomGenerator::system()->generate(), 16) + ".tmp";
}

// True when the name in the folder still leads to the open file (not
// through a link).
bool NameLeadsTo(int folder, const char *name, int fd)
{
    struct stat held {}, named {};
    return ::fstat(fd, &held) == 0 && ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0
           && named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

// A save holds its new file locked (flock) from the moment the file exists
// until it is gone; the lock ends with the process. So a named new file of
// this target that nobody holds is what a save killed before its rename left
// behind, and it is removed. A file still being written, by this process or
// another, is held and kept; where the file system has no locks nothing is
// removed.
void RemoveAbandonedFiles(int folder, const QString &target)
{
    const int entries = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (entries < 0)
        return;
    DIR *dir = ::fdopendir(entries);
    if (!dir) {
        ::close(entries);
        return;
    }
    const QByteArray prefix = TemporaryPrefix(target);
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(prefix) || !name.endsWith(".tmp"))
            continue;
        int fd = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno == EACCES)
            fd = ::openat(folder, name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held {};
        // Removed only while this process holds the lock and the name still
        // leads to the file it locked.
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && NameLeadsTo(folder, name.constData(), fd))
            ::unlinkat(folder, name.constData(), 0);
        ::close(fd);
    }
    ::closedir(dir);
}
} // namespace

TSaveFile::TSaveFile(const QString &target) : m_target(target.trimmed()) {}

TSaveFile::~TSaveFile() { cancelWriting(); }

bool TSaveFile::Fail(QFileDevice::FileError error, const QString &text)
{
    m_error = error;
    m_errorString = text;
    return false;
}

bool TSaveFile::Refused(const QString &refusal)
{
    m_refusal = refusal;
    return Fail(QFileDevice::OpenError, refusal);
}

bool TSaveFile::open()
{
    cancelWriting();
    m_error = QFileDevice::NoError;
    m_errorString.clear();
    m_refusal.clear();
    if (m_target.isEmpty())
        return Fail(QFileDevice::OpenError, QStringLiteral("No file was named."));
    m_place = std::make_unique<TFileTarget>(m_target);
    if (!m_place->valid())
        return Fail(QFileDevice::OpenError, qt_error_string(m_place->errorNumber()));
    const int folder = m_place->folder();
    struct stat old {};
    const bool exists = ::fstatat(folder, QFile::encodeName(m_place->name()).constData(), &old, 0) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return Fail(QFileDevice::OpenError, qt_error_string(EISDIR));
    // A device, pipe or socket under the name would be replaced by a plain
    // file, not written to.
    if (exists && !S_ISREG(old.st_mode))
        return Fail(QFileDevice::OpenError, QStringLiteral("It is not an ordinary file."));
    if (const QString refusal = ProgramFileRefusal(*m_place, m_target); !refusal.isEmpty())
        return Refused(refusal);
    RemoveAbandonedFiles(folder, m_place->name());

    // A file without a name until it is complete: a program killed while
    // writing leaves nothing behind. Where the file system cannot make one,
    // a new file under a hidden name.
    // (It gets its name through /proc/self/fd, so only where that is there.)
    int fd = !HiddenNameOnly && ::access("/proc/self/fd", X_OK) == 0
                 ? ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666)
                 : -1;
    if (fd < 0) {
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            const QByteArray name = TemporaryName(m_place->name());
            fd = ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0 && StageHook)
                StageHook(TStage::Created);
            // Another save may have taken it for abandoned between the two
            // calls: it holds the lock and removes it, or it already did and
            // the name no longer leads to it (and may lead to another's
            // file). Either way, a new name.
            if (fd >= 0
                && ((::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
                    || !NameLeadsTo(folder, name.constData(), fd))) {
                ::close(fd);
                fd = -1;
                errno = EEXIST;
            }
            if (fd >= 0)
                m_tempName = QFile::decodeName(name);
            else if (errno != EEXIST)
                break;
        }
        if (fd < 0)
            return Fail(QFileDevice::OpenError, qt_error_string(errno));
    } else {
        // Nothing else can reach a file without a name yet. Where the file
        // system has no locks, no save removes anything either.
        ::flock(fd, LOCK_EX | LOCK_NB);
    }
    if (exists)
        ::fchmod(fd, old.st_mode & 07777);   // the new file keeps the old one's permissions
    if (!m_file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        const QString text = m_file.errorString();
        cancelWriting();
        return Fail(QFileDevice::OpenError, text);
    }
    if (StageHook)
        StageHook(TStage::Opened);
    return true;
}

bool TSaveFile::commit()
{
    if (!m_file.isOpen()) {
        if (m_error == QFileDevice::NoError)
            Fail(QFileDevice::WriteError, QStringLiteral("The file is not open."));
        return false;
    }
    if (m_file.error() != QFileDevice::NoError || !m_file.flush()) {
        cancelWriting();   // learns why
        return false;
    }
    const int fd = m_file.handle();
    const int folder = m_place->folder();
    const auto failed = [this](int error) {
        cancelWriting();
        return Fail(WriteErrorOf(error), qt_error_string(error));
    };
    if (::fsync(fd) != 0)
        return failed(errno);
    if (m_tempName.isEmpty()) {
        // The complete file gets a name beside the target.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        for (int attempt = 0; attempt < 100 && m_tempName.isEmpty(); ++attempt) {
            const QByteArray name = TemporaryName(m_place->name());
            if (::linkat(AT_FDCWD, self.constData(), folder, name.constData(), AT_SYMLINK_FOLLOW) == 0)
                m_tempName = QFile::decodeName(name);
            else if (errno != EEXIST)
                return failed(errno);
        }
        if (m_tempName.isEmpty())
            return failed(EEXIST);
    }
    // The name may lead elsewhere by now: checked again, as it is.
    if (const QString refusal = ProgramFileRefusal(*m_place, m_target); !refusal.isEmpty()) {
        cancelWriting();
        return Refused(refusal);
    }
    if (StageHook)
        StageHook(TStage::Replacing);
    if (::renameat(folder, QFile::encodeName(m_tempName).constData(), folder,
                   QFile::encodeName(m_place->name()).constData())
        != 0)
        return failed(errno);
    m_tempName.clear();
    m_file.close();
    // The folder's new entry is written out too, where the system allows it.
    if (const int entries = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); entries >= 0) {
        ::fsync(entries);
        ::close(entries);
    }
    return true;
}

void TSaveFile::cancelWriting()
{
    if (m_file.isOpen()) {
        if (m_file.error() != QFileDevice::NoError && m_error == QFileDevice::NoError) {
            // A write that failed part way (a full disk) says why only when
            // what is left is tried again.
            QFileDevice::FileError error = m_file.error();
            QString text = m_file.errorString();
            m_file.unsetError();
            if (!m_file.flush()) {
                error = m_file.error();
                text = m_file.errorString();
            }
            Fail(error, text);
        }
        m_file.close();
    }
    if (!m_tempName.isEmpty() && m_place)
        ::unlinkat(m_place->folder(), QFile::encodeName(m_tempName).constData(), 0);
    m_tempName.clear();
}
