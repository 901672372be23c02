/*
 * Installs the error-report offer, turns masked time text into digits, scales fonts by screen DPI,
 * and checks course-map paths and web addresses before they are opened. SafeTargetUrl sends
 * absolute paths to SafeMapUrl and checks anything else as a web address; both return an empty URL
 * with a reason when they refuse. ViewCourseMap and ViewCourseInfo hand the result to OpenChecked,
 * which shows the reason for an empty URL and opens the rest through the UI service.
 */
#include "UiHelpers.h"

#include "AppState.h"
#include "ErrorLog.h"
#include "UiService.h"

#include <QAbstractSpinBox>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QShortcut>
#include <QWidget>

namespace {

// Asks whether to mail the report of an error that went to the log, and
// opens the mail link; says plainly what happened when the log or the mail
// program failed.
class TMailReportOffer final : public TErrorReportOffer {
public:
    void Offer(const TExceptionInfoStructure &info, const QString &timestamp, bool logWritten) override
    {
        try {
            // Throwing here skips the mail question and goes straight to the plain message, which
            // then says the log could not be written.
            if (!logWritten)
                throw std::runtime_error("The log file could not be written.");
            const QString text = QStringLiteral("An error has occurred.  Please restart Halvora") + gblLineBreak
                + QStringLiteral("and try your operation again.") + gblLineBreak + gblLineBreak
                + QStringLiteral("Would you like to report this error via e-mail?");
            if (ShowMessage(TUiService::Error, text, TUiService::YesNoButtons) == TUiService::Yes) {
                const QUrl url = BuildErrorReportUrl(FeedbackAddress(), info, timestamp, frmMainState().CurrentUser);
                // A failed open also ends in the plain message, so the user still learns of the
                // error.
                if (!UiService().openUrl(url))
                    throw std::runtime_error("No e-mail program could be started.");
            }
        } catch (...) {
            ShowPlainError(info, logWritten);
        }
    }

private:
    static void ShowPlainError(const TExceptionInfoStructure &info, bool logWritten)
    {
        const QString head = logWritten
            ? QStringLiteral("The following error occurred in Halvora:")
            : QStringLiteral("The following error occurred in Halvora and was unable to be written to the log file:");
        const QString text = head + gblLineBreak + gblLineBreak + QStringLiteral("Unit:") + gblTab + info.UnitName
            + gblLineBreak + QStringLiteral("Method:") + gblTab + info.ProcedureName + gblLineBreak
            + QStringLiteral("Error:") + gblLineBreak + info.ErrorMessage;
        // Exceptions from the message box are swallowed, so Offer never throws back into the error
        // reporting.
        try {
            ShowMessage(TUiService::Error, text, TUiService::OkButton);
        } catch (...) {
        }
    }
};

} // namespace

void InstallErrorReportOffer()
{
    // Static, so the pointer handed to SetErrorReportOffer stays valid for the life of the
    // program.
    static TMailReportOffer offer;
    SetErrorReportOffer(&offer);
    // The lambda reads the name each time it runs, so a later change of user is picked up.
    SetLogUserNameSource([] { return frmMainState().CurrentUserName; });
}

void CorrectMaskTime(QLineEdit *edit)
{
    if (!edit)
        return;
    try {
        // With an input mask, text() leaves the unfilled places out; the
        // displayed text shows them as the mask's blank character.
        const QString mask = edit->inputMask();
        // Example: mask "99:99:99;_" with minutes and seconds half typed shows "01:4_:__", which
        // becomes "01:40:00" below.
        QString text = mask.isEmpty() ? edit->text() : edit->displayText();
        const qsizetype semicolon = mask.lastIndexOf(QLatin1Char(';'));
        // The blank character is the one after the last ';'; a mask ending in ';' names none and
        // is skipped.
        if (semicolon >= 0 && semicolon + 1 < mask.size())
            text.replace(mask.at(semicolon + 1), QLatin1Char('0'));
        text.replace(QLatin1Char(' '), QLatin1Char('0'));
        text.replace(QLatin1Char('_'), QLatin1Char('0'));
        edit->setText(text);
    } catch (const std::exception &e) {
        ReportException("Globals", "CorrectMaskTime", e);
    }
}

double GetFontSize(const QWidget *window)
{
    try {
        if (!window)
            return 1.0;
        // With no window, or when the DPI lookup throws, the scale is 1.0.
        return FontScaleForDpi(window->logicalDpiX());
    } catch (const std::exception &e) {
        ReportException("Globals", "GetFontSize", e);
        return 1.0;
    }
}

QUrl SafeMapUrl(const QString &path, QString *refusal)
{
    const QString refused = QStringLiteral("Only course map pictures in the program's courses folder can be opened.");
    const QString t = path.trimmed();
    if (t.isEmpty()) {
        if (refusal)
            *refusal = refused;
        return QUrl();
    }
    // What is opened is the file that links lead to: it must lie in the
    // courses folder and be a picture by its own name, not by a link's.
    const QString absolute = QFileInfo(t).isAbsolute() ? t : QDir(GetAppPath()).absoluteFilePath(t);
    const QString canonicalDir = QFileInfo(CoursesFolder()).canonicalFilePath();
    // The canonical path follows links and removes "..", and it is empty when the file does not
    // exist, which the checks below refuse.
    const QFileInfo target(QFileInfo(absolute).canonicalFilePath());
    const QByteArray suffix = target.suffix().toLower().toLatin1();
    if (canonicalDir.isEmpty() || target.filePath().isEmpty() || !target.isFile()
        || !target.filePath().startsWith(canonicalDir + QLatin1Char('/'))
        || !QImageReader::supportedImageFormats().contains(suffix)) {
        if (refusal)
            *refusal = refused;
        return QUrl();
    }
    // The URL is built from the checked canonical path, so the file opened is the one that was
    // checked.
    return QUrl::fromLocalFile(target.filePath());
}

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

    // An absolute path is accepted only as a course map.
    if (QFileInfo(t).isAbsolute())
        return SafeMapUrl(t, refusal);

    const int colon = t.indexOf(QLatin1Char(':'));
    const bool hasScheme = colon > 0 && !t.left(colon).contains(QLatin1Char('.'));
    const QUrl url(hasScheme ? t : QStringLiteral("http://") + t, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A host is required, so text like "http:page" is refused even though it parses.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return refuse(QStringLiteral("Only web addresses that start with http or https can be opened."));
    return url;
}

namespace {
void OpenChecked(const QUrl &url, const QString &refusal, QWidget *parent)
{
    // An empty URL means the address was refused; the beep and the warning give the reason that
    // was set.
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
}
} // namespace

void ViewCourseMap(const QString &path, QWidget *parent)
{
    try {
        QString refusal;
        const QUrl url = SafeMapUrl(path, &refusal);
        OpenChecked(url, refusal, parent);
    } catch (const std::exception &e) {
        ReportException("Globals", "ViewCourseInfo", e);
    }
}

void ViewCourseInfo(const QString &target, const QString &verb, QWidget *parent)
{
    // The verb is ignored: how the target is opened depends only on what the target is.
    Q_UNUSED(verb);
    try {
        QString refusal;
        const QUrl url = SafeTargetUrl(target, &refusal);
        OpenChecked(url, refusal, parent);
    } catch (const std::exception &e) {
        ReportException("Globals", "ViewCourseInfo", e);
    }
}

void DetachInputHooks(QWidget *dialog)
{
    // The dialog must not be null; it is dereferenced at once.
    dialog->removeEventFilter(dialog);
    for (QObject *child : dialog->findChildren<QObject *>()) {
        child->removeEventFilter(dialog);
        // Disconnects every connection from this child to the dialog, including lambdas that use
        // the dialog as their context.
        child->disconnect(dialog);
        // A spin box's own edit keeps the spin box's validator.
        auto *edit = qobject_cast<QLineEdit *>(child);
        if (edit && !qobject_cast<QAbstractSpinBox *>(edit->parent()) && edit->validator()) {
            // The validator is removed as an event filter before it is taken off the edit.
            edit->removeEventFilter(const_cast<QValidator *>(edit->validator()));
            edit->setValidator(nullptr);
        }
    }
}

void InstallHelpKey(QWidget *window)
{
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), window);
    // The shortcut belongs to the window and fires while that window is active.
    help->setContext(Qt::WindowShortcut);
    QObject::connect(help, &QShortcut::activated, window, [] {
        // Nothing happens when there are no main-window services.
        if (TMainWindowServices *services = MainWindowServices())
            services->HelpContents();
    });
}
