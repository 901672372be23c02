// Windows stay inside a 1024x768 screen: the event editor after "More" and
// the course dialog open and grow within the screen's available area.

#include "TestSupport.h"

#include "AppState.h"
#include "Lookups.h"
#include "NewEntity.h"
#include "NewEvent.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
bool Inside(const QWidget &w, QString *where)
{
    const QRect available = w.screen()->availableGeometry();
    const QRect frame = w.frameGeometry();
    *where = QStringLiteral("%1,%2 %3x%4 in %5x%6")
                 .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
                 .arg(available.width()).arg(available.height());
    return available.contains(frame);
}
} // namespace

class TestScreenFit : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TEditorFixture> m_f;

private slots:
    void init() { m_f = std::make_unique<TEditorFixture>(); }
    void cleanup() { m_f.reset(); }

    void screenIsTheSmallOne() { QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1024, 768)); }

    // The editor opens low in the screen; "More" grows it there, and it moves
    // up so that OK, Save/New and Close stay on the screen.
    void editorGrowsWithinTheScreen()
    {
        TfrmNewEvent d(nullptr, nullptr, FORM_MODE_NEW_EVENT);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        if (auto *less = d.findChild<QPushButton *>(QStringLiteral("btnLess")); less && less->isVisible())
            QTest::mouseClick(less, Qt::LeftButton);
        d.move(d.x(), 500);
        QString where;
        QTest::mouseClick(Control<QPushButton>(&d, "btnMore"), Qt::LeftButton);
        QVERIFY(Control<QWidget>(&d, "pgcEventData")->isVisible());
        QVERIFY2(Inside(d, &where), qPrintable(where));
        QVERIFY2(d.height() > 500, qPrintable(where));
    }

    void courseDialogOpensWithinTheScreen()
    {
        TfrmNewEntity d(nullptr, FORM_MODE_NEW_COURSE, 0);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QString where;
        QVERIFY2(Inside(d, &where), qPrintable(where));
    }

    // Any window placed partly off the screen comes back inside when shown.
    void anyWindowIsFittedWhenShown()
    {
        QWidget w;
        KeepInsideScreen(&w);
        w.resize(400, 2000);
        w.move(900, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QString where;
        QVERIFY2(Inside(w, &where), qPrintable(where));
    }
};

int main(int argc, char *argv[])
{
    // A 1024x768 screen, the smallest the program is made for.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens":[{"name":"small","x":0,"y":0,"width":1024,"height":768,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    QApplication app(argc, argv);
    QTEST_DISABLE_KEYPAD_NAVIGATION
    TestScreenFit test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_screenfit.moc"
