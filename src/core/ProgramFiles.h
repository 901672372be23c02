#pragma once
// The files the program itself lives on: the data file and its journals, the
// settings file, the error log and whatever else it holds open. Nothing the
// user names as a place to write (an export, a PDF) may be one of them, or
// another way to one: writing there would wipe the training log or the
// settings. Files are told apart by what they are (device and inode), never by
// how their path is spelled: a hard link, a bind mount of the folder,
// /proc/self/root/... or /dev/fd/N reach the same file by other texts.

#include <QList>
#include <QString>

#include <stdexcept>

class TProgramFileError : public std::runtime_error {
public:
    explicit TProgramFileError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// What a file or folder is, whatever path reaches it.
struct TFileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool valid() const { return device != 0 || inode != 0; }
    friend bool operator==(const TFileIdentity &, const TFileIdentity &) = default;
};

// Where a path leads: the folder it names, held open, and the name in that
// folder, once every link at the end of the path is followed (also one that
// ends nowhere yet: writing through it would create its target). Whatever
// happens to the path's text afterwards, the folder stays the one found here.
class TFileTarget {
public:
    explicit TFileTarget(const QString &path);
    ~TFileTarget();
    TFileTarget(const TFileTarget &) = delete;
    TFileTarget &operator=(const TFileTarget &) = delete;

    bool valid() const { return m_folder >= 0; }
    int errorNumber() const { return m_errno; }   // why not, when not valid
    int folder() const { return m_folder; }       // the open folder (O_PATH)
    const QString &name() const { return m_name; }
    const QString &path() const { return m_path; }   // folder and name, as followed
    TFileIdentity folderIdentity() const;
    // The file the name holds now (links followed); invalid when there is none.
    TFileIdentity fileIdentity() const;

private:
    int m_folder = -1;
    int m_errno = 0;
    QString m_name;
    QString m_path;
};

struct TProgramFile {
    QString path;            // where the program keeps it, links followed
    QString role;            // "data file", "settings file", ...
    TFileIdentity file;      // the file itself; invalid when it does not exist yet
    TFileIdentity folder;    // its folder, with name: a file not made yet
    QString name;
};

// The program's own files.
QList<TProgramFile> ProgramFiles();

// Empty when the program may write to target; else the message that names
// the program file it would overwrite. target names the file as the user
// gave it.
QString ProgramFileRefusal(const QString &target);
// The same for a place already found: the name in the open folder, as it is
// now. shownAs is how the message names it.
QString ProgramFileRefusal(const TFileTarget &target, const QString &shownAs);
// Throws TProgramFileError with that message.
void RefuseProgramFile(const QString &target);
