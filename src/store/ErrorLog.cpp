/*
 * Reports errors. WriteToLog appends a block to a log file in the program folder, then asks
 * whether to send an e-mail report and opens a mailto link. When writing or mailing fails, it
 * shows a plain message that says whether the block reached the log. The ReportException overloads
 * build the record and pass it to WriteToLog. The file also holds the program folder path with a
 * test override, a status text hook and the screen scale factor. It also holds the check that
 * limits what ViewCourseInfo opens to map pictures in the courses folder or http and https
 * addresses.
 */
#include "ErrorLog.h"

#include "AppState.h"
#include "Settings.h"
#include "UiService.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTextStream>
#include <QUrlQuery>
#include <QWidget>

#include <functional>

namespace {
// Empty means the executable's folder.
QString appPathOverride;
// Empty until SetStatusMessageHandler is called; while empty, UpdateStatusTimer does nothing.
std::function<void(const QString &)> statusHandler;

QString NowText()
{
    // A 12-hour clock with AM/PM; WriteToLog takes the timestamp once and uses it in both the log
    // block and the e-mail body.
    return QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yyyy h:mm:ss AP"));
}
} // namespace

void SetStatusMessageHandler(std::function<void(const QString &)> handler) { statusHandler = std::move(handler); }

// The user name is read from the main window state at call time. The block ends with a line of 52
// stars and an empty line, which separate blocks in the file.
QStringList BuildLogBlock(const TExceptionInfoStructure &info, const QString &timestamp)
{
    return {
        QStringLiteral("******************** LOG INFO **********************"),
        QString(),
        timestamp,
        QStringLiteral("User Name:") + gblTab + frmMainState().CurrentUserName,
        QString(),
        QStringLiteral("The following error occured in Halvora ") + gblAppVersion.toLower() + QStringLiteral(":"),
        QString(),
        QStringLiteral("Unit Name:") + gblTab + info.UnitName,
        QStringLiteral("Method Name:") + gblTab + info.ProcedureName,
        QStringLiteral("Error Message:") + gblTab + info.ErrorMessage,
        QString(52, QLatin1Char('*')),
        QString(),
    };
}

QString FeedbackAddress()
{
    // The built-in address is the fallback given to ReadStringOrWrite for when the setting holds
    // no value.
    auto s = OpenSettingsKey();
    return ReadStringOrWrite(*s, QStringLiteral("FeedbackAddress"), QStringLiteral("feedback@brellcotworks.com"));
}

QUrl BuildErrorReportUrl(const QString &address, const TExceptionInfoStructure &info, const QString &timestamp,
                         int userId)
{
    // The body uses CR LF line breaks.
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
    // The trimmed address becomes the path of the mailto URL; subject and body go in its query.
    url.setPath(address.trimmed());
    url.setQuery(query);
    return url;
}

// Every failure, from the log file, the message box or the mail program, lands in the single
// catch; the written flag tells it whether the block reached the file.
void WriteToLog(const TExceptionInfoStructure &info)
{
    bool written = false;
    try {
        const QString timestamp = NowText();
        QFile file(GetAppPath() + QStringLiteral("Halvora.log"));
        // Append mode keeps earlier blocks and creates the file when it is missing.
        if (!file.open(QIODevice::Append | QIODevice::Text))
            throw std::runtime_error(file.errorString().toStdString());
        {
            QTextStream out(&file);
            for (const QString &line : BuildLogBlock(info, timestamp))
                out << line << '\n';
            // The flush and status check make a failed write throw before written is set.
            out.flush();
            if (out.status() != QTextStream::Ok)
                throw std::runtime_error("The log file could not be written.");
        }
        file.close();
        // Close also flushes, so its error is checked too.
        if (file.error() != QFileDevice::NoError)
            throw std::runtime_error(file.errorString().toStdString());
        written = true;

        const QString text = QStringLiteral("An error has occurred.  Please restart Halvora") + gblLineBreak
            + QStringLiteral("and try your operation again.") + gblLineBreak + gblLineBreak
            + QStringLiteral("Would you like to report this error via e-mail?");
        if (ShowMessage(TUiService::Error, text, TUiService::YesNoButtons) == TUiService::Yes) {
            const QUrl url = BuildErrorReportUrl(FeedbackAddress(), info, timestamp, frmMainState().CurrentUser);
            // A mail program that cannot be started throws into the catch; since the block was
            // written, that message says only that the error occurred.
            if (!UiService().openUrl(url))
                throw std::runtime_error("No e-mail program could be started.");
        }
    } catch (...) {
        const QString head = written
            ? QStringLiteral("The following error occurred in Halvora:")
            : QStringLiteral("The following error occurred in Halvora and was unable to be written to the log file:");
        const QString text = head + gblLineBreak + gblLineBreak + QStringLiteral("Unit:") + gblTab + info.UnitName
            + gblLineBreak + QStringLiteral("Method:") + gblTab + info.ProcedureName + gblLineBreak
            + QStringLiteral("Error:") + gblLineBreak + info.ErrorMessage;
        // The fallback message box is guarded so that a failure there does not escape WriteToLog's
        // own handler.
        try {
            ShowMessage(TUiService::Error, text, TUiService::OkButton);
        } catch (...) {
        }
    }
}

void ReportException(const QString &unit, const QString &procedure, const QString &message)
{
    WriteToLog(TExceptionInfoStructure{unit, procedure, message});
}

void ReportException(const char *unit, const char *procedure, const std::exception &e)
{
    // The text of what() is read as UTF-8.
    ReportException(QString::fromUtf8(unit), QString::fromUtf8(procedure), QString::fromUtf8(e.what()));
}

QString GetAppPath()
{
    // The trailing '/' lets callers append file names directly: "/opt/app" becomes "/opt/app/".
    QString path = appPathOverride.isEmpty() ? QCoreApplication::applicationDirPath() : appPathOverride;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

void SetAppPathOverride(const QString &path) { appPathOverride = path; }

QString CoursesFolder()
{
    const QString &base = frmMainState().ApplicationDirectory;
    return (base.isEmpty() ? GetAppPath() : base) + QStringLiteral("courses");
}

double FontScaleForDpi(double logicalDpiX)
{
    // 144 dpi gives 1.5 + 0.1 = 1.6, 96 dpi gives exactly 1.0 with no extra, and 72 dpi gives
    // 0.75.
    const double x = logicalDpiX / 96.0;
    return x > 1.0 ? x + 0.1 : x;
}

double GetFontSize(const QWidget *window)
{
    try {
        // With no window the factor is 1.0.
        if (!window)
            return 1.0;
        return FontScaleForDpi(window->logicalDpiX());
    } catch (const std::exception &e) {
        ReportException("Globals", "GetFontSize", e);
        return 1.0;
    }
}

void UpdateStatusTimer(const QString &text)
{
    if (statusHandler)
        statusHandler(text);
}

// Empty text is refused, an absolute path is checked as a file, and anything else is read as a web
// address.
QUrl SafeTargetUrl(const QString &target, QString *refusal)
{
    const QString t = target.trimmed();
    auto refuse = [&](const QString &why) {
        if (refusal)
            *refusal = why;
        return QUrl();
    };
    if (t.isEmpty())
        return refuse(QStringLiteral("There is nothing to open."));

    const QFileInfo file(t);
    if (file.isAbsolute()) {
        const QString courses = QDir::cleanPath(CoursesFolder());
        // Canonical paths resolve ".." and links and are empty for a path that does not exist, so
        // a missing folder or file is refused. The '/' appended below keeps a sibling folder such
        // as "courses2" from passing as inside.
        const QString canonicalDir = QFileInfo(courses).canonicalFilePath();
        const QString canonicalFile = file.canonicalFilePath();
        const QByteArray suffix = file.suffix().toLower().toLatin1();
        if (canonicalDir.isEmpty() || canonicalFile.isEmpty()
            || !canonicalFile.startsWith(canonicalDir + QLatin1Char('/'))
            || !QImageReader::supportedImageFormats().contains(suffix))
            return refuse(QStringLiteral("Only course map pictures in the program's courses folder can be opened."));
        return QUrl::fromLocalFile(canonicalFile);
    }

    const int colon = t.indexOf(QLatin1Char(':'));
    const bool hasScheme = colon > 0 && !t.left(colon).contains(QLatin1Char('.'));
    // In StrictMode, invalid characters make the URL invalid rather than being corrected.
    const QUrl url(hasScheme ? t : QStringLiteral("http://") + t, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return refuse(QStringLiteral("Only web addresses that start with http or https can be opened."));
    return url;
}

void ViewCourseInfo(const QString &target, const QString &verb, QWidget *parent)
{
    // The verb has no effect; every accepted target is opened the same way.
    Q_UNUSED(verb);
    try {
        QString refusal;
        const QUrl url = SafeTargetUrl(target, &refusal);
        // A refusal beeps and shows the reason set by SafeTargetUrl.
        if (url.isEmpty()) {
            UiService().beep();
            ShowMessage(TUiService::Warning, refusal, TUiService::OkButton, parent);
            return;
        }
        if (!UiService().openUrl(url)) {
            UiService().beep();
            ShowMessage(TUiService::Warning, QStringLiteral("The address could not be opened: ") + url.toDisplayString(),
                        TUiService::OkButton, parent);
        }
    } catch (const std::exception &e) {
        ReportException("Globals", "ViewCourseInfo", e);
    }
}
