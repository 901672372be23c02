#pragma once
// Helpers of the user interface layer that sit on top of the core: the
// error report's offer to the user, the screen scale, the time boxes' masks
// and the opening of course maps and race web sites.

#include <QString>
#include <QUrl>

class QLineEdit;
class QWidget;

// Makes WriteToLog ask the user whether to send the e-mail report (through
// UiService, so tests record the question). The program and the widget tests
// install it at start. It also gives the log the current user's name.
void InstallErrorReportOffer();

// Replaces the unfilled places of a masked time box with zeros.
void CorrectMaskTime(QLineEdit *edit);

// The screen scale factor of a window: logical dots per inch / 96, plus 0.1 above 1.
double GetFontSize(const QWidget *window);

// Opens a course map or a web address. Web addresses only with http or https
// ("http://" added when no scheme is given); map files only as images inside
// the program's courses folder. Anything else is refused with a message.
void ViewCourseInfo(const QString &target, const QString &verb = QStringLiteral("open"), QWidget *parent = nullptr);
// The URL ViewCourseInfo would open, or an empty URL when it refuses.
QUrl SafeTargetUrl(const QString &target, QString *refusal = nullptr);
// Opens a course map, which is always a local file (a relative path counts
// from the program folder): a picture, judged by the file that links lead to,
// inside the courses folder. Anything else is refused with a message.
void ViewCourseMap(const QString &path, QWidget *parent = nullptr);
// The URL ViewCourseMap would open, or an empty URL when it refuses.
QUrl SafeMapUrl(const QString &path, QString *refusal = nullptr);

// F1 anywhere in the window opens the help through the main window's help
// command, whichever of its controls has the focus.
void InstallHelpKey(QWidget *window);

// Before a dialog's own members go: removes the dialog as event filter of
// itself and its descendants, disconnects their signals from it and takes the
// validators off its line edits, so nothing they do while they are torn down
// reaches the half-destroyed dialog.
void DetachInputHooks(QWidget *dialog);
