// The splash window and the About box: the version read once per run, the
// two looks, the labels' places over the picture, F1, and the hint font.

#include "AppState.h"
#include "MainWindow.h"
#include "Splash.h"
#include "TestSupport.h"
#include "ui_Splash.h"

#include <QApplication>
#include <QLabel>

#include <cmath>
#include <QToolTip>
#include <QtTest>

namespace {
// WCAG relative luminance and contrast ratio of two colours.
double Luminance(const QColor &c)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
double Contrast(const QColor &a, const QColor &b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}
} // namespace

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

    // The version and the address are drawn in the program's dark blue over
    // the picture; every part of the picture under them leaves them readable.
    void labelsReadableOverThePicture()
    {
        TTestProgramFolder folder(false);
        TfrmSplash about(nullptr, false);
        const QImage picture = about.form()->imgSplash->pixmap().toImage();
        for (QLabel *label : {about.form()->lblVersionNum, about.form()->lblWebSite}) {
            label->ensurePolished();
            const QColor text = label->palette().color(QPalette::WindowText);
            QCOMPARE(text, QColor(34, 53, 174));
            const QRect area = label->geometry().intersected(picture.rect());
            QVERIFY(!area.isEmpty());
            double worst = 100;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    worst = qMin(worst, Contrast(text, picture.pixelColor(x, y)));
            QVERIFY2(worst >= 4.5, qPrintable(QStringLiteral("%1: contrast %2").arg(label->objectName()).arg(worst)));
        }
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
