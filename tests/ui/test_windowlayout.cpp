// A window's layout in a settings group: each pane and column under its own
// value name, back as saved; what the group does not hold stays as it is.

#include "WindowLayout.h"
#include "WindowPlacement.h"

#include <QHeaderView>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// A window with two splitters and two lists, as the main window has.
struct TLaidOutWindow {
    QWidget window;
    QSplitter *outer = new QSplitter(Qt::Horizontal);
    QSplitter *inner = new QSplitter(Qt::Vertical);
    QTreeWidget *first = new QTreeWidget;
    QTreeWidget *second = new QTreeWidget;
    // Declared after the widgets, so it is built once the window and lists exist; it is given the
    // window, whose size Read restores.
    TWindowLayout layout{&window};

    TLaidOutWindow()
    {
        auto *box = new QVBoxLayout(&window);
        box->addWidget(outer);
        outer->addWidget(new QWidget);
        outer->addWidget(inner);
        inner->addWidget(first);
        inner->addWidget(second);
        first->setColumnCount(3);
        second->setColumnCount(3);
        window.resize(600, 400);
        // Each pane is stored under the name given here, as the size of the splitter's first pane:
        // TreeWidth is the width of the left pane, HeaderHeight the height of the upper list.
        layout.AddPane(outer, QStringLiteral("TreeWidth"));
        layout.AddPane(inner, QStringLiteral("HeaderHeight"));
        // Only the first two sections of each header get names; section 2 has none, so Save skips
        // it and Read leaves it alone.
        layout.AddColumns(first->header(), {"FirstA", "FirstB"});
        layout.AddColumns(second->header(), {"SecondA", "SecondB"});
    }
};
} // namespace

class TestWindowLayout : public QObject {
    Q_OBJECT
private slots:
    void savedUnderItsNamesAndBackAsSaved()
    {
        QTemporaryDir dir;
        QSettings s(dir.filePath(QStringLiteral("layout.ini")), QSettings::IniFormat);
        {
            TLaidOutWindow w;
            w.window.resize(520, 380);
            // The window is never shown here, so the size Save writes is the one set here, not one
            // from a layout.
            RestoreFirstPaneSize(w.outer, 140);
            RestoreFirstPaneSize(w.inner, 90);
            w.first->header()->resizeSection(0, 71);
            w.first->header()->resizeSection(1, 72);
            w.second->header()->resizeSection(0, 81);
            w.second->header()->resizeSection(1, 82);
            w.layout.Save(s);
        }
        QCOMPARE(s.value(QStringLiteral("Width")).toInt(), 520);
        QCOMPARE(s.value(QStringLiteral("Height")).toInt(), 380);
        // A window in the normal state is stored as 0.
        QCOMPARE(s.value(QStringLiteral("WindowState")).toInt(), 0);
        QCOMPARE(s.value(QStringLiteral("TreeWidth")).toInt(), 140);
        QCOMPARE(s.value(QStringLiteral("HeaderHeight")).toInt(), 90);
        QCOMPARE(s.value(QStringLiteral("FirstB")).toInt(), 72);
        QCOMPARE(s.value(QStringLiteral("SecondA")).toInt(), 81);

        TLaidOutWindow again;
        // Taken before Read, so the check below shows that Read did not touch the unnamed column.
        const int untouched = again.first->header()->sectionSize(2);
        again.layout.Read(s);
        QCOMPARE(again.window.size(), QSize(520, 380));
        QCOMPARE(again.first->header()->sectionSize(0), 71);
        QCOMPARE(again.first->header()->sectionSize(1), 72);
        QCOMPARE(again.second->header()->sectionSize(0), 81);
        QCOMPARE(again.second->header()->sectionSize(1), 82);
        QCOMPARE(again.first->header()->sectionSize(2), untouched);   // no name, not stored
        // The stored splitter sizes take effect only once the window is laid out, so it is shown
        // and the sizes are polled with QTRY.
        again.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again.window));
        QTRY_COMPARE(again.outer->sizes().value(0), 140);
        QTRY_COMPARE(again.inner->sizes().value(0), 90);
    }

    // An empty group leaves panes and columns as they are; a maximised
    // window is stored as 1 and comes back maximised.
    void missingValuesKeepTheWindowAndMaximisedComesBack()
    {
        QTemporaryDir dir;
        QSettings s(dir.filePath(QStringLiteral("layout.ini")), QSettings::IniFormat);
        TLaidOutWindow w;
        w.first->header()->resizeSection(0, 66);
        // With nothing stored, Read changes neither the column set just before nor the window
        // state, and writes no keys.
        w.layout.Read(s);
        QCOMPARE(w.first->header()->sectionSize(0), 66);
        QCOMPARE(w.window.windowState(), Qt::WindowNoState);
        QVERIFY(s.allKeys().isEmpty());

        s.setValue(QStringLiteral("WindowState"), 1);
        // A pane size of 0 is ignored, so the split stays as it was.
        s.setValue(QStringLiteral("TreeWidth"), 0);   // not a size: ignored
        w.layout.Read(s);
        QVERIFY(w.window.windowState() & Qt::WindowMaximized);
        // Save still writes 1 after this, so a minimised state is never what gets stored.
        w.window.setWindowState(Qt::WindowMinimized);
        w.layout.Save(s);
        QCOMPARE(s.value(QStringLiteral("WindowState")).toInt(), 1);
    }
};

QTEST_MAIN(TestWindowLayout)
#include "test_windowlayout.moc"
