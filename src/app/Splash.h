#pragma once
// The splash window shown while the program starts, and the About box; and
// the program's hint window, which gives every tool-tip the program's font.

#include <QDialog>
#include <QFont>

#include <memory>

namespace Ui {
class frmSplash;
}

class TfrmSplash : public QDialog {
    Q_OBJECT
public:
    // startingUp: the splash look (no border, no Close button); else the About look.
    TfrmSplash(QWidget *parent, bool startingUp);
    ~TfrmSplash() override;

    // Sets gblAppVersion from the program's file version, once per run.
    static void GetProductVersion();
    static QString WebSiteAddress();
    // How often the version was read in this run (it is read once).
    static int VersionReads;

    Ui::frmSplash *form() { return ui.get(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate(bool startingUp);
    // A click on the web address opens it in the desktop's browser.
    void lblWebSiteClick();

    std::unique_ptr<Ui::frmSplash> ui;
};

// The program's hint window: tool-tips in Verdana, 8 points.
class TMyHintWindow {
public:
    // Makes every later tool-tip use the hint window's font.
    static void Install();
    static QFont HintFont();
};
