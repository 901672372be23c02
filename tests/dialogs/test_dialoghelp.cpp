// F1 in each dialog that runs modally opens the help beside it, where the
// help takes clicks while the dialog stays open.

#include "DateSearch.h"
#include "ExportActivity.h"
#include "HelpWindow.h"
#include "ImportDialog.h"
#include "NewEntity.h"
#include "NewEvent.h"
#include "SettingsDialog.h"
#include "Tools.h"

#include "AppState.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <functional>
#include <memory>

namespace {

// The main window's help command, as the dialogs reach it.
class THelpCommand final : public TMainWindowServices {
public:
    // HelpContents opens the help window over the given file, owned by the given main window; the
    // window pointer is not owned and must outlive the command.
    THelpCommand(QString file, QWidget *main) : m_file(std::move(file)), m_main(main) {}
    void HelpContents() override { ShowHelpWindow(m_file, m_main); }

private:
    QString m_file;
    QWidget *m_main;
};

using TDialogMaker = std::function<std::unique_ptr<QDialog>(QWidget *owner)>;

} // namespace

// The declaration lets a std::function serve as the type of a QTest data column.
Q_DECLARE_METATYPE(TDialogMaker)

class TestDialogHelp : public QObject {
    Q_OBJECT
private slots:
    // Each row builds a different dialog with the given owner; the unique_ptr deletes it when the
    // row ends.
    void f1ShowsUsableHelp_data()
    {
        QTest::addColumn<TDialogMaker>("make");
        QTest::newRow("new user") << TDialogMaker([](QWidget *o) {
            return std::unique_ptr<QDialog>(new TfrmNewEntity(o, FORM_MODE_NEW_USER, -1));
        });
        QTest::newRow("settings") << TDialogMaker([](QWidget *o) {
            return std::unique_ptr<QDialog>(new TfrmSettings(o, FORM_MODE_SETTINGS, frmMainState()));
        });
        QTest::newRow("import") << TDialogMaker([](QWidget *o) { return std::unique_ptr<QDialog>(new TfrmImport(o)); });
        QTest::newRow("event editor") << TDialogMaker([](QWidget *o) {
            return std::unique_ptr<QDialog>(new TfrmNewEvent(o, nullptr, FORM_MODE_NEW_EVENT));
        });
        QTest::newRow("export") << TDialogMaker([](QWidget *o) { return std::unique_ptr<QDialog>(new TfrmExport(o)); });
        QTest::newRow("date search") << TDialogMaker([](QWidget *o) {
            return std::unique_ptr<QDialog>(new TfrmDateSearch(o));
        });
        QTest::newRow("tools and reports") << TDialogMaker([](QWidget *o) {
            return std::unique_ptr<QDialog>(new TfrmTools(o));
        });
    }

    void f1ShowsUsableHelp()
    {
        QFETCH(TDialogMaker, make);
        TEditorFixture f;
        QTemporaryDir dir;
        // A minimal page in a temporary directory, removed with the directory, gives the help a
        // real file to open.
        const QString file = dir.filePath(QStringLiteral("Halvora.html"));
        QFile html(file);
        QVERIFY(html.open(QIODevice::WriteOnly));
        html.write("<html><body><h1>Contents</h1></body></html>");
        html.close();

        // The owner is shown and exposed before the dialog is made, so the help opens beside a
        // visible window.
        QWidget main;
        main.resize(800, 600);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        THelpCommand command(file, &main);
        // The command is registered globally and reset after exec(), since it is a local that goes
        // out of scope.
        SetMainWindowServices(&command);

        std::unique_ptr<QDialog> dialog = make(&main);
        bool helpShown = false;
        bool closedByClick = false;
        bool dialogStayed = false;
        // Results go into flags rather than QVERIFY, because a failing QVERIFY here would only
        // return from the lambda; the flags are checked after exec() returns.
        WhenModal<QDialog>([&](QDialog *d) {
            QApplication::setActiveWindow(d);
            if (!QTest::qWaitForWindowActive(d))
                return;
            QWidget *focus = QApplication::focusWidget();
            // F1 goes to the focused widget if it lies inside the dialog, else to the dialog
            // itself.
            QTest::keyClick(focus && d->isAncestorOf(focus) ? focus : d, Qt::Key_F1);
            THelpWindow *help = nullptr;
            // If several help windows are visible, the last one listed is taken.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *h = qobject_cast<THelpWindow *>(w); h && h->isVisible())
                    help = h;
            helpShown = help != nullptr;
            if (!help)
                return;
            // The QPointer turns null if the help window is deleted, so the check below counts
            // both deletion and hiding as closed.
            QPointer<THelpWindow> shown = help;
            // A click as the window system delivers it: Close.
            QPushButton *close = help->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Close);
            // The click is sent to the help window's QWindow at the Close button's centre, mapped
            // into help coordinates, rather than calling click() on the button.
            QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, close->mapTo(help, close->rect().center()));
            // Pending deleteLater calls are run now, so a help window deleted on close reads as
            // null.
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            closedByClick = !shown || !shown->isVisible();
            dialogStayed = d->isVisible();
        });
        dialog->exec();
        SetMainWindowServices(nullptr);
        QVERIFY(helpShown);
        QVERIFY(closedByClick);
        QVERIFY(dialogStayed);
    }
};

QTEST_MAIN(TestDialogHelp)
#include "test_dialoghelp.moc"
