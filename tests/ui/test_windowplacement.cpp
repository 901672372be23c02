// Restoring a stored window layout: the window inside the screen's available
// area at most its size, whatever the stored numbers, and splitter panes at
// exactly the size they were saved with.

#include "WindowPlacement.h"

#include <QSplitter>
#include <QVBoxLayout>
#include <QtTest>

#include <climits>

namespace {
std::optional<qint64> Opt(qint64 v) { return v; }
constexpr qint64 kNone = LLONG_MIN;   // in the table: not stored
} // namespace


class TestWindowPlacement : public QObject {
    Q_OBJECT
private slots:
    // A 1024x768 screen with a task bar of 40 pixels at the bottom, a frame
    // with a title bar of 28 and borders of 4.
    void storedGeometries_data()
    {
        QTest::addColumn<qint64>("left");
        QTest::addColumn<qint64>("top");
        QTest::addColumn<qint64>("width");
        QTest::addColumn<qint64>("height");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("framePos");
        QTest::addColumn<QSize>("clientSize");
        const QRect small(0, 0, 1024, 728);
        QTest::newRow("fits as stored") << qint64(100) << qint64(50) << qint64(800) << qint64(600) << small
                                        << QPoint(100, 50) << QSize(800, 600);
        QTest::newRow("larger than the screen") << qint64(0) << qint64(0) << qint64(1920) << qint64(1080) << small
                                                << QPoint(0, 0) << QSize(1016, 696);
        QTest::newRow("near the integer limit")
            << qint64(INT_MAX - 10) << qint64(INT_MAX - 10) << qint64(INT_MAX) << qint64(INT_MAX) << small
            << QPoint(0, 0) << QSize(1016, 696);
        QTest::newRow("far above and left") << qint64(INT_MIN) << qint64(INT_MIN) << qint64(800) << qint64(600) << small
                                            << QPoint(0, 0) << QSize(800, 600);
        QTest::newRow("title bar above the screen") << qint64(10) << qint64(-20) << qint64(800) << qint64(600) << small
                                                    << QPoint(10, 0) << QSize(800, 600);
        QTest::newRow("off to the bottom right") << qint64(2000) << qint64(900) << qint64(800) << qint64(600) << small
                                                 << QPoint(1024 - 808, 728 - 632) << QSize(800, 600);
        QTest::newRow("status bar below the task bar") << qint64(0) << qint64(100) << qint64(800) << qint64(700)
                                                       << small << QPoint(0, 0) << QSize(800, 696);
        QTest::newRow("nothing stored: design size, centred") << kNone << kNone << kNone << kNone << small
                                                              << QPoint((1024 - 918) / 2, 0) << QSize(910, 696);
        QTest::newRow("size not positive: design size") << qint64(10) << qint64(10) << qint64(0) << qint64(-5)
                                                        << small << QPoint(10, 0) << QSize(910, 696);
        QTest::newRow("second screen to the right")
            << qint64(0) << qint64(0) << qint64(800) << qint64(600) << QRect(1024, 0, 1280, 1024)
            << QPoint(1024, 0) << QSize(800, 600);
    }

    void storedGeometries()
    {
        QFETCH(qint64, left);
        QFETCH(qint64, top);
        QFETCH(qint64, width);
        QFETCH(qint64, height);
        QFETCH(QRect, available);
        QFETCH(QPoint, framePos);
        QFETCH(QSize, clientSize);
        TStoredWindowBounds stored;
        if (left != kNone) stored.left = Opt(left);
        if (top != kNone) stored.top = Opt(top);
        if (width != kNone) stored.width = Opt(width);
        if (height != kNone) stored.height = Opt(height);
        const QMargins frame(4, 28, 4, 4);
        const TWindowPlacement placed = FitWindowPlacement(stored, QSize(910, 774), available, frame);
        QCOMPARE(placed.framePos, framePos);
        QCOMPARE(placed.clientSize, clientSize);
        // The whole frame lies inside the available area.
        const QRect outer(placed.framePos,
                          placed.clientSize.grownBy(frame));
        QVERIFY(available.contains(outer));
    }

    // The first pane gets the stored size once laid out, whatever the size
    // the splitter had before; until then the pending size is what is saved.
    void firstPaneComesBackExactly()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *splitter = new QSplitter(Qt::Vertical);
        splitter->addWidget(new QWidget);
        splitter->addWidget(new QWidget);
        splitter->setStretchFactor(1, 1);
        layout->addWidget(splitter);
        splitter->setSizes({150, 250});

        RestoreFirstPaneSize(splitter, 137);
        QCOMPARE(FirstPaneSize(splitter), 137);
        window.resize(400, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(splitter->sizes().value(0), 137);
        QCOMPARE(FirstPaneSize(splitter), 137);
        // The window grows: the pane keeps its size.
        window.resize(400, 700);
        QTRY_COMPARE(splitter->height() > 600, true);
        QCOMPARE(splitter->sizes().value(0), 137);
        // The user drags the handle: that is the size saved.
        splitter->setSizes({200, 400});
        QCOMPARE(FirstPaneSize(splitter), 200);
    }
};

QTEST_MAIN(TestWindowPlacement)
#include "test_windowplacement.moc"
