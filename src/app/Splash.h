#pragma once
// The splash window shown while the program starts, and the About box.

#include <QDialog>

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

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::frmSplash> ui;
};
