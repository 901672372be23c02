/*
 * Records errors and offers them for reporting. WriteToLog takes one timestamp, appends a block to
 * the log file in the program folder, then passes the error, that timestamp and whether the write
 * succeeded to the report offer set by SetErrorReportOffer; without an offer it only emits a
 * warning. The user name, status text handler, program folder override and courses folder setting
 * are file-level state, set through their setters before use. BuildErrorReportUrl assembles the
 * mailto link for a report, and GetAppPath and CoursesFolder resolve folders from that state.
 */
#include "ErrorLog.h"

#include "AppState.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QUrlQuery>

#include <functional>

namespace {
// Empty means the application's own folder is used.
QString appPathOverride;
// Receives status text; empty until SetStatusMessageHandler is called.
std::function<void(const QString &)> statusHandler;
// Called each time a block is built; with no source set, the user name line stays blank.
std::function<QString()> logUserName;
// Raw folder setting prefix; "courses" is appended to it directly.
QString coursesBase;
// Not owned here; the caller keeps it alive while it is set, and null falls back to qWarning.
TErrorReportOffer *reportOffer = nullptr;

// Month, day and year first, with a 12-hour clock and AM/PM marker, in local time.
QString NowText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yyyy h:mm:ss AP"));
}
// One value on one line of the log: a line break inside it is written as
// "\n" (and a backslash doubled), so that no value can add lines of its own
// to the block.
QString OneLine(const QString &value)
{
    // Every character that can break a line is replaced by a backslash escape. The backslash
    // itself is doubled, so a value already holding the two characters "\n" becomes "\\n" and
    // cannot be read back as an escaped line break.
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case u'\v': out += QStringLiteral("\\v"); break;
        case u'\f': out += QStringLiteral("\\f"); break;
        case 0x85: out += QStringLiteral("\\u0085"); break;
        case 0x2028: out += QStringLiteral("\\u2028"); break;
        case 0x2029: out += QStringLiteral("\\u2029"); break;
        default: out += c;
        }
    }
    return out;
}
} // namespace

// An empty handler makes UpdateStatusTimer do nothing.
void SetStatusMessageHandler(std::function<void(const QString &)> handler) { statusHandler = std::move(handler); }

void SetLogUserNameSource(std::function<QString()> source) { logUserName = std::move(source); }

// Always twelve lines, with a star rule at each end. Each value that comes from outside passes
// through OneLine, so the block keeps its shape whatever the message holds.
QStringList BuildLogBlock(const TExceptionInfoStructure &info, const QString &timestamp)
{
    return {
        QStringLiteral("******************** LOG INFO **********************"),
        QString(),
        OneLine(timestamp),
        QStringLiteral("User Name:") + gblTab + OneLine(logUserName ? logUserName() : QString()),
        QString(),
        QStringLiteral("The following error occured in Halvora ") + OneLine(gblAppVersion.toLower()) + QStringLiteral(":"),
        QString(),
        QStringLiteral("Unit Name:") + gblTab + OneLine(info.UnitName),
        QStringLiteral("Method Name:") + gblTab + OneLine(info.ProcedureName),
        QStringLiteral("Error Message:") + gblTab + OneLine(info.ErrorMessage),
        QString(52, QLatin1Char('*')),
        QString(),
    };
}

// Reads the FeedbackAddress setting, using the built-in address when the setting gives none.
QString FeedbackAddress()
{
    auto s = OpenSettingsKey();
    return ReadStringOrWrite(*s, QStringLiteral("FeedbackAddress"), QStringLiteral("feedback@brellcotworks.com"));
}

// Builds a mailto link whose path is the trimmed address. The subject and body are carried as
// query items, and the body's lines are separated by CR LF.
QUrl BuildErrorReportUrl(const QString &address, const TExceptionInfoStructure &info, const QString &timestamp,
                         int userId)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString tabs = QStringLiteral("\t\t");
    const QString subject = QStringLiteral("Error Report from Halvora (") + gblAppVersion.toLower() + QStringLiteral(")");
    const QString body = QStringLiteral("The following error was encountered in Halvora:") + crlf + crlf
        + QStringLiteral("Date:") + tabs + timestamp + crlf
        + QStringLiteral("UserID:") + tabs + QString::number(userId) + crlf
        + QStringLiteral("Unit:") + tabs + info.UnitName + crlf
        + QStringLiteral("Method:") + tabs + info.ProcedureName + crlf
        + QStringLiteral("Error:") + tabs + info.ErrorMessage + crlf + crlf
        + QStringLiteral("Please add a brief description of what you were doing, as well as ")
        + QStringLiteral("which version of Windows you're using.");

    // Values are percent-encoded whole before they go into the query, so '&',
    // '=', '?', '%' and line breaks in a message stay inside their field.
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QString::fromLatin1(QUrl::toPercentEncoding(subject)));
    query.addQueryItem(QStringLiteral("body"), QString::fromLatin1(QUrl::toPercentEncoding(body)));
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address.trimmed());
    url.setQuery(query);
    return url;
}

void SetErrorReportOffer(TErrorReportOffer *offer) { reportOffer = offer; }

// Any failure to open, write or close the log, including a thrown exception, ends in false instead
// of leaving this function. Text mode turns each '\n' into the platform's line ending.
static bool AppendToLog(const TExceptionInfoStructure &info, const QString &timestamp)
{
    try {
        QFile file(GetAppPath() + QStringLiteral("Halvora.log"));
        if (!file.open(QIODevice::Append | QIODevice::Text))
            throw std::runtime_error(file.errorString().toStdString());
        {
            QTextStream out(&file);
            for (const QString &line : BuildLogBlock(info, timestamp))
                out << line << '\n';
            out.flush();
            if (out.status() != QTextStream::Ok)
                throw std::runtime_error("The log file could not be written.");
        }
        file.close();
        if (file.error() != QFileDevice::NoError)
            throw std::runtime_error(file.errorString().toStdString());
        return true;
    } catch (...) {
        return false;
    }
}

// Appends using the current time; nothing is offered or warned.
bool AppendToLog(const TExceptionInfoStructure &info)
{
    return AppendToLog(info, NowText());
}

// The same timestamp goes into the log and into the offer, so a report can be matched to its log
// block. Any exception from the offer is swallowed.
void WriteToLog(const TExceptionInfoStructure &info)
{
    const QString timestamp = NowText();
    const bool written = AppendToLog(info, timestamp);
    if (reportOffer) {
        try {
            reportOffer->Offer(info, timestamp, written);
        } catch (...) {
        }
    } else
        qWarning("%s: %s: %s", qUtf8Printable(info.UnitName), qUtf8Printable(info.ProcedureName),
                 qUtf8Printable(info.ErrorMessage));
}

void ReportException(const QString &unit, const QString &procedure, const QString &message)
{
    WriteToLog(TExceptionInfoStructure{unit, procedure, message});
}

// Converts the exception's what() text from UTF-8.
void ReportException(const char *unit, const char *procedure, const std::exception &e)
{
    ReportException(QString::fromUtf8(unit), QString::fromUtf8(procedure), QString::fromUtf8(e.what()));
}

// Always ends in '/', so names can be appended directly.
QString GetAppPath()
{
    QString path = appPathOverride.isEmpty() ? QCoreApplication::applicationDirPath() : appPathOverride;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

void SetAppPathOverride(const QString &path) { appPathOverride = path; }

void SetCoursesBaseFolder(const QString &folderSetting) { coursesBase = folderSetting; }

// The setting is joined to "courses" with no separator, so "maps/" gives the program folder plus
// "maps/courses". An absolute setting is kept as it is.
QString CoursesFolder()
{
    const QString &base = coursesBase;
    // A relative folder setting counts from the program folder, so that maps
    // are always files at an absolute path, never taken for a web address.
    return base.isEmpty() ? GetAppPath() + QStringLiteral("courses")
                          : QDir(GetAppPath()).absoluteFilePath(base + QStringLiteral("courses"));
}

// 96 DPI gives 1.0, 144 gives 1.5 + 0.1 = 1.6, and 72 gives 0.75 unchanged: only scales above 1
// get the extra 0.1.
double FontScaleForDpi(double logicalDpiX)
{
    const double x = logicalDpiX / 96.0;
    return x > 1.0 ? x + 0.1 : x;
}

// Does nothing until a handler has been set.
void UpdateStatusTimer(const QString &text)
{
    if (statusHandler)
        statusHandler(text);
}

