#pragma once
// The central error report: a block in "Halvora.log" in the program folder,
// then the offer to send an e-mail report, which the user interface installs
// (without one, the error only goes to the log and the debug output). Also
// the few application helpers that every layer uses.

#include "Records.h"

#include <QString>
#include <QUrl>

#include <exception>
#include <functional>

// Tells the user about an error that WriteToLog has just logged (or failed to
// log) and offers the e-mail report; installed by the user interface.
class TErrorReportOffer {
public:
    virtual ~TErrorReportOffer() = default;
    virtual void Offer(const TExceptionInfoStructure &info, const QString &timestamp, bool logWritten) = 0;
};
// Installs the offer (not owned); nullptr removes it.
void SetErrorReportOffer(TErrorReportOffer *offer);

void WriteToLog(const TExceptionInfoStructure &info);
// Only the block in the log, no offer: for a failure the user is already told
// about in words of its own (a damaged import file is no fault of the program).
// False when the log could not be written.
bool AppendToLog(const TExceptionInfoStructure &info);
// Convenience for the usual handler: unit, procedure and the exception's text.
void ReportException(const char *unit, const char *procedure, const std::exception &e);
void ReportException(const QString &unit, const QString &procedure, const QString &message);

// Runs work and reports what it throws under the unit and procedure; the
// handler that almost every operation of the program needs. The second form
// returns the failure value after a report.
template <typename Work> void RunReported(const char *unit, const char *procedure, Work &&work)
{
    try {
        work();
    } catch (const std::exception &e) {
        ReportException(unit, procedure, e);
    }
}

template <typename R, typename Work> R RunReported(const char *unit, const char *procedure, R failure, Work &&work)
{
    try {
        return work();
    } catch (const std::exception &e) {
        ReportException(unit, procedure, e);
        return failure;
    }
}

// Where a log block takes the user's name from: the user interface, which
// knows the current user, installs it; without one the name is left empty.
void SetLogUserNameSource(std::function<QString()> source);

// The lines of one log block, without line ends.
QStringList BuildLogBlock(const TExceptionInfoStructure &info, const QString &timestamp);
// The e-mail report link: every part percent-encoded, so nothing in a message
// can add recipients or headers.
QUrl BuildErrorReportUrl(const QString &address, const TExceptionInfoStructure &info, const QString &timestamp,
                         int userId);
// The feedback mailbox, a setting ("Settings/FeedbackAddress").
QString FeedbackAddress();

// The program folder with a trailing '/'. Tests point it at a temporary folder.
QString GetAppPath();
void SetAppPathOverride(const QString &path);
// The folder that holds the course map copies: "courses" under the course-map
// folder preference, or under the program folder when that is not set.
QString CoursesFolder();
// The course-map folder preference (ending with '/', or empty when not set);
// the main window installs it when it reads the preferences.
void SetCoursesBaseFolder(const QString &folderSetting);

// The screen scale factor for a logical dots-per-inch value: dpi / 96, plus 0.1 above 1.
double FontScaleForDpi(double logicalDpiX);

// Shows a text in the main window's status bar and starts its clearing timer.
void UpdateStatusTimer(const QString &text);
