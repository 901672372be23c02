#pragma once
// Writing a file whose place the user chose (an export, a PDF) so that an
// old file there is replaced only by a complete new one, and never one of the
// program's own files (ProgramFiles.h), however the path reaches it and
// whatever another process does to the path meanwhile:
// - the target's folder is found once (links followed) and held open; from
//   then on everything happens relative to that folder, never to the path's
//   text again;
// - the new content goes to a new file in that folder;
// - just before the new file takes the target's name, the name is checked
//   once more, and the new file then takes the name by a rename inside the
//   same folder. A rename replaces the name itself: a link swapped in under
//   the name is replaced, not what it leads to.
// On any failure, cancelWriting or the destructor leaves the old file as it
// was and removes what was written.

#include <QFile>
#include <QString>

#include <functional>
#include <memory>

class TFileTarget;

class TSaveFile {
public:
    explicit TSaveFile(const QString &target);
    ~TSaveFile();
    TSaveFile(const TSaveFile &) = delete;
    TSaveFile &operator=(const TSaveFile &) = delete;

    // Finds the target, refuses a program file and makes the new file; false
    // with error() and errorString() (and refusal() when it was refused).
    bool open();
    // Where the content goes; open after open() succeeded.
    QFile &device() { return m_file; }
    // Writes out, checks the target again and replaces it; false, with the
    // old file left whole and nothing else left behind, on any failure.
    bool commit();
    // Drops what was written; the old file stays. After a failed write,
    // error() and errorString() then say why it failed.
    void cancelWriting();

    QString fileName() const { return m_target; }
    QFileDevice::FileError error() const { return m_error; }
    QString errorString() const { return m_errorString; }
    // The message that names the program file the target would overwrite;
    // empty unless that is why open() or commit() failed.
    QString refusal() const { return m_refusal; }

    // For tests: called when open() has made a new file under a hidden name
    // and not yet locked it, after open() has checked the target, and again
    // after commit() has checked it for the last time, just before the rename.
    enum class TStage { Created, Opened, Replacing };
    static inline std::function<void(TStage)> StageHook;
    // For tests and benchmarks: the new file gets a hidden name at once, as
    // where the file system cannot make a file without a name.
    static inline bool HiddenNameOnly = false;

private:
    bool Fail(QFileDevice::FileError error, const QString &text);
    bool Refused(const QString &refusal);

    QString m_target;
    std::unique_ptr<TFileTarget> m_place;
    QFile m_file;
    QString m_tempName;        // the new file's name in the folder, once it has one
    QFileDevice::FileError m_error = QFileDevice::NoError;
    QString m_errorString;
    QString m_refusal;
};
