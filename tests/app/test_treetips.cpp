// A tree caption cut at the edge of its panel shows its full text as a tool
// tip; a caption seen whole shows none.

#include "MainWindow.h"
#include "EventTreeController.h"
#include "TestSupport.h"
#include "ui_MainWindow.h"

#include <QHelpEvent>
#include <QSplitter>
#include <QToolTip>
#include <QTreeWidget>
#include <QtTest>

class TestTreeTips : public QObject {
    Q_OBJECT
private:
    // Scrolls the item into view and sends a ToolTip help event at the centre of its row to the
    // viewport, with the matching screen position, as hovering would.
    static void AskForTip(QTreeWidget *tree, QTreeWidgetItem *item)
    {
        tree->scrollToItem(item);
        const QPoint at = tree->visualItemRect(item).center();
        QHelpEvent help(QEvent::ToolTip, at, tree->viewport()->mapToGlobal(at));
        QApplication::sendEvent(tree->viewport(), &help);
    }

private slots:
    void cutCaptionsShowTheirText()
    {
        TWindowFixture f;
        f.w->LoadUserEvents();
        f.w->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
        QTreeWidget *tree = f.tree();
        QString longCaption = QStringLiteral("Saturday long run");
        // Grows the caption until it is at least as wide as the viewport, so it is cut at the
        // panel's edge whatever the font or window size.
        while (tree->fontMetrics().horizontalAdvance(longCaption) < tree->viewport()->width())
            longCaption += QStringLiteral(" with the club along the river");
        QTreeWidgetItem *cut = f.w->Tree().gblCurrentWeekNode;
        cut->setText(0, longCaption);
        AskForTip(tree, cut);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), longCaption);

        // The date-range node's caption fits, so asking for its tip must leave no tip showing.
        AskForTip(tree, f.w->Tree().gblDateRangeNode);
        QTRY_VERIFY(!QToolTip::isVisible());
    }
};

QTEST_MAIN(TestTreeTips)
#include "test_treetips.moc"
