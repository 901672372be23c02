#pragma once
// The central error report: a block in "Halvora.log" in the program folder,
// a message to the user and the offer to send an e-mail report. Also the few
// application helpers that every window uses.

#include "Records.h"

#include <QString>
#include <QUrl>

#include <exception>

class QWidget;

void WriteToLog(const TExceptionInfoStructure &info);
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

// The screen scale factor: logical dots per inch / 96, plus 0.1 above 1.
double GetFontSize(const QWidget *window);
double FontScaleForDpi(double logicalDpiX);

// Shows a text in the main window's status bar and starts its clearing timer.
void UpdateStatusTimer(const QString &text);

// Opens a course map or a web address. Web addresses only with http or https
// ("http://" added when no scheme is given); map files only as images inside
// the program's courses folder. Anything else is refused with a message.
void ViewCourseInfo(const QString &target, const QString &verb = QStringLiteral("open"), QWidget *parent = nullptr);
// The URL ViewCourseInfo would open, or an empty URL when it refuses.
QUrl SafeTargetUrl(const QString &target, QString *refusal = nullptr);
