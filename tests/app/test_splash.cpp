// The splash window and the About box: the version read once per run, the
// two looks, the labels' places over the picture, F1, and the hint font.

#include "AppState.h"
#include "MainWindow.h"
#include "Splash.h"
#include "TestSupport.h"
#include "ui_Splash.h"

#include <QApplication>
#include <QToolTip>
#include <QtTest>

class TestSplash : public QObject {
    Q_OBJECT
private slots:
    void aboutLookAndVersionReadOnce()
    {
        TTestProgramFolder folder(false);
        TfrmSplash first(nullptr, true);
        const int reads = TfrmSplash::VersionReads;
        QVERIFY(gblAppVersion.startsWith(QStringLiteral("Version ")));
        TfrmSplash about(nullptr, false);
        TfrmSplash again(nullptr, false);
        QCOMPARE(TfrmSplash::VersionReads, reads);

        const QSize picture = about.form()->imgSplash->pixmap().size();
        QVERIFY(!picture.isEmpty());
        QCOMPARE(first.size(), picture);
        QVERIFY(first.form()->pnlOk->isHidden());
        QCOMPARE(about.size(), QSize(picture.width(), picture.height() + 42));
        QCOMPARE(about.windowTitle(), QStringLiteral("About..."));
        QCOMPARE(about.form()->lblVersionNum->text(), gblAppVersion);
        QCOMPARE(about.form()->lblVersionNum->y(), picture.height() - 48);
        QCOMPARE(about.form()->lblWebSite->y(), picture.height() - 32);
        QCOMPARE(about.form()->lblWebSite->width(), picture.width());
    }

    void f1OpensTheHelpAndTipsUseTheHintFont()
    {
        TWindowFixture f;
        TfrmSplash about(f.w.get(), false);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QTest::keyClick(&about, Qt::Key_F1);
        // The test folder has no help file: the help command says so.
        QCOMPARE(f.ui.count(QStringLiteral("help file")), 1);

        TMyHintWindow::Install();
        QCOMPARE(QToolTip::font().family(), QStringLiteral("Verdana"));
        QCOMPARE(QToolTip::font().pointSize(), 8);
    }
};

QTEST_MAIN(TestSplash)
#include "test_splash.moc"
