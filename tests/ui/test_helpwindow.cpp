// The program's help window beside a dialog that runs modally: it takes
// clicks, links and scrolling while the dialog stays open, whether it was
// open before the dialog or asked for from it, and it outlives the dialog.

#include "HelpWindow.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QWindow>

#include <memory>

namespace {

// A click as the window system delivers it: a window that a modal dialog
// blocks does not get it.
void SystemClick(QWidget *widget, const QPoint &pos)
{
    QWidget *window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, pos));
}

// A point of the browser's viewport on the link to the anchor; none when
// the link is not shown.
std::optional<QPoint> LinkPoint(QTextBrowser *browser, const QString &anchor)
{
    QWidget *view = browser->viewport();
    for (int y = 0; y < view->height(); y += 2)
        for (int x = 0; x < view->width(); x += 4)
            if (browser->anchorAt(QPoint(x, y)) == anchor)
                return QPoint(x, y);
    return std::nullopt;
}

} // namespace

class TestHelpWindow : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_file;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_file = m_dir.filePath(QStringLiteral("Halvora.html"));
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QByteArray html = "<html><body><h1>Contents</h1><p><a href=\"#laps\">Laps</a></p>";
        for (int i = 0; i < 200; ++i)
            html += "<p>Line " + QByteArray::number(i) + "</p>";
        html += "<h2><a name=\"laps\"></a>Laps</h2><p>The lap list.</p></body></html>";
        file.write(html);
    }

    void takesInputBesideAModalDialog_data()
    {
        QTest::addColumn<bool>("openBefore");
        QTest::newRow("asked for from the dialog") << false;
        QTest::newRow("open before the dialog, raised by F1") << true;
    }

    void takesInputBesideAModalDialog()
    {
        QFETCH(bool, openBefore);
        QWidget main;
        main.resize(800, 600);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        if (openBefore)
            ShowHelpWindow(m_file, &main);

        // A dialog shown as exec() shows it: modal to the whole program.
        auto dialog = std::make_unique<QDialog>(&main);
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->resize(300, 200);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QCOMPARE(QApplication::activeModalWidget(), dialog.get());

        // F1 in the dialog runs the main window's help command.
        QPointer<THelpWindow> help = ShowHelpWindow(m_file, &main);
        QVERIFY(help && help->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QTRY_VERIFY(help->isActiveWindow());

        // A click on the scroll bar scrolls, a click on a link follows it.
        QScrollBar *bar = help->browser()->verticalScrollBar();
        QCOMPARE(bar->value(), 0);
        SystemClick(bar, QPoint(bar->width() / 2, bar->height() - bar->width() - 4));
        QVERIFY(bar->value() > 0);
        bar->setValue(0);
        const std::optional<QPoint> link = LinkPoint(help->browser(), QStringLiteral("#laps"));
        QVERIFY(link);
        SystemClick(help->browser()->viewport(), *link);
        QTRY_VERIFY(bar->value() > bar->maximum() / 2);

        // The help outlives the dialog, and still takes a click: Close.
        dialog->reject();
        dialog.reset();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QPushButton *close = help->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Close);
        SystemClick(close, close->rect().center());
        QTRY_VERIFY(!help);
    }
};

QTEST_MAIN(TestHelpWindow)
#include "test_helpwindow.moc"
