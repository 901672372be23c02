#pragma once
// The program's own help window: shows the help file where the desktop has
// no viewer that opens it.

#include <QDialog>

class QTextBrowser;
class QUrl;

class THelpWindow final : public QDialog {
    Q_OBJECT
public:
    explicit THelpWindow(const QUrl &helpFile, QWidget *parent = nullptr);
    QTextBrowser *browser() const { return m_browser; }

private:
    QTextBrowser *m_browser;
};

// Shows the help file in the program's own window, one window for the
// program: an open one is brought to the front (and shows the file again).
// While a dialog runs modally the window belongs to that dialog, so that it
// takes clicks, links and scrolling beside it (a window of the program's
// other than the dialog's own waits until the dialog closes); when the
// dialog closes, the window goes back to the one it came from, or to parent.
THelpWindow *ShowHelpWindow(const QString &helpFile, QWidget *parent);
