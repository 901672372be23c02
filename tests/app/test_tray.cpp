// The tray icon with its menu, minimising into it and back, the tray's
// restraint while a dialog is open, and the status message's timer.

#include "AppState.h"
#include "ErrorLog.h"
#include "MainWindow.h"
#include "StatusTimer.h"
#include "TestSupport.h"
#include "TrayController.h"
#include "TrayPreference.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QtTest>

namespace {
// A timer the test fires; Start keeps a running period as the real one does.
class TManualTimer final : public TOneShotTimer {
public:
    // Counts a new period only when the timer is idle, so a Start while it runs leaves periods as
    // it was; statusMessageClearsWhenThePeriodEnds reads periods to tell a kept period from a new
    // one.
    void Start() override
    {
        if (!active)
            ++periods;
        active = true;
    }
    void Stop() override { active = false; }
    bool IsActive() const override { return active; }
    // Calls OnTimeout only while active, so firing after Stop does nothing; Fire leaves active
    // set, so the inactive check after it in the status test holds only if the timeout handler
    // stops the timer.
    void Fire()
    {
        if (active && OnTimeout)
            OnTimeout();
    }
    // active is what IsActive reports; periods counts the Starts made while idle.
    bool active = false;
    int periods = 0;
};

// Lists the menu's visible actions in order, with "-" for each separator and the text otherwise,
// so one comparison checks order, separators and hidden entries at once.
QStringList VisibleEntries(QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions())
        if (a->isVisible())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

// Forces TTrayController::Available to answer the given value for the object's lifetime; the
// destructor puts back the hook that asks SystemTrayAvailable, so a test that returns early
// through a failed check still restores it.
struct TTrayForced {
    explicit TTrayForced(bool available) { TTrayController::Available = [available] { return available; }; }
    ~TTrayForced() { TTrayController::Available = [] { return SystemTrayAvailable(); }; }
};
} // namespace

class TestTray : public QObject {
    Q_OBJECT
private slots:
    void statusMessageClearsWhenThePeriodEnds()
    {
        TWindowFixture f;
        auto owned = std::make_unique<TManualTimer>();
        TManualTimer *timer = owned.get();
        // The window takes the timer over; the raw pointer kept above stays usable while f lives.
        f.w->statusMessage()->SetTimer(std::move(owned));
        UpdateStatusTimer(QStringLiteral("3 events imported."));
        QCOMPARE(f.w->statusPanel(2)->text(), QStringLiteral("3 events imported."));
        // A second message within the period keeps the first period.
        UpdateStatusTimer(QStringLiteral("5 events imported."));
        // The second message's Start found the timer running, so the count stays at 1.
        QCOMPARE(timer->periods, 1);
        QCOMPARE(f.w->statusPanel(2)->text(), QStringLiteral("5 events imported."));
        timer->Fire();
        QVERIFY(f.w->statusPanel(2)->text().isEmpty());
        QVERIFY(!timer->IsActive());
        // The next message starts a new period.
        UpdateStatusTimer(QStringLiteral("1 events imported."));
        // The timer was idle after Fire, so this Start counts as a second period.
        QCOMPARE(timer->periods, 2);
    }

    void realTimerKeepsARunningPeriod()
    {
        TQtOneShotTimer timer(60000);
        timer.Start();
        QVERIFY(timer.IsActive());
        // A second Start while running leaves the timer active, the behaviour TManualTimer copies.
        timer.Start();
        QVERIFY(timer.IsActive());
        timer.Stop();
        QVERIFY(!timer.IsActive());
    }

    void withoutTheTrayMinimisingIsNormal()
    {
        // Declared before the fixture, so the forced answer stays in place until after the window
        // is destroyed.
        TTrayForced noTray(false);
        TWindowFixture f;
        frmMainState().MinimizeToTray = true;
        f.w->tray()->SetUp(frmMainState().MinimizeToTray);
        QVERIFY(!f.w->tray()->Active());
        f.w->show();
        f.w->setWindowState(Qt::WindowMinimized);
        QCoreApplication::processEvents();
        QVERIFY(f.w->isVisible());
        // Removing a tray that was never added does no harm.
        f.w->tray()->Remove();

        // The preference says why it cannot be used.
        QCheckBox box(QStringLiteral("Minimize to System Tray"));
        box.setChecked(true);
        // With no tray the box is disabled but keeps its checked value, and its text gains the
        // reason.
        NoteTrayAvailability(&box, false);
        QVERIFY(!box.isEnabled());
        QVERIFY(box.isChecked());
        QVERIFY(box.text().contains(QStringLiteral("no system tray")));
    }

    void preferenceClearedAddsNoIcon()
    {
        TTrayForced tray(true);
        TWindowFixture f;
        frmMainState().MinimizeToTray = false;
        // The tray is available here, so only the cleared preference keeps the icon out.
        f.w->tray()->SetUp(frmMainState().MinimizeToTray);
        QVERIFY(!f.w->tray()->Active());
    }

    // Setting or clearing "Minimize to System Tray" takes effect when the
    // settings dialog closes.
    void trayPreferenceTakesEffectOnClose()
    {
        TTrayForced tray(true);
        TWindowFixture f;
        frmMainState().MinimizeToTray = false;
        f.w->tray()->SetUp(frmMainState().MinimizeToTray);
        QVERIFY(!f.w->tray()->Active());
        // Turning the preference on from off and then off again checks both directions on one
        // window.
        for (const bool wanted : {true, false}) {
            // trigger below opens the settings dialog modally and returns only after it closes, so
            // the check box and OK click are arranged beforehand and run inside the dialog.
            WhenModal<QDialog>([wanted](QDialog *d) {
                d->findChild<QCheckBox *>(QStringLiteral("chkMinimizeToTray"))->setChecked(wanted);
                d->findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
            });
            f.w->actSettings->trigger();
            QCOMPARE(frmMainState().MinimizeToTray, wanted);
            // The icon follows the saved preference as soon as the dialog is accepted.
            QCOMPARE(f.w->tray()->Active(), wanted);
        }
    }

    void minimiseIntoTheTrayAndBack()
    {
        TTrayForced tray(true);
        TWindowFixture f;
        frmMainState().MinimizeToTray = true;
        f.w->tray()->SetUp(frmMainState().MinimizeToTray);
        QVERIFY(f.w->tray()->Active());
        QCOMPARE(f.w->tray()->trayIcon->toolTip(), QApplication::applicationDisplayName());
        QCOMPARE(VisibleEntries(f.w->tray()->popMenu),
                 (QStringList{"Add &New Event...", "Add &Planned Event...", "&Import...", "-", "E&xit"}));

        f.w->show();
        // Maximising first and then adding the minimised flag means the window must come back
        // maximised rather than normal.
        f.w->setWindowState(Qt::WindowMaximized);
        f.w->setWindowState(Qt::WindowMinimized | Qt::WindowMaximized);
        // Hiding into the tray follows the state change, so the check is retried while events run.
        QTRY_VERIFY(!f.w->isVisible());

        // A click on the icon brings the window back as it was.
        emit f.w->tray()->trayIcon->activated(QSystemTrayIcon::Trigger);
        QVERIFY(f.w->isVisible());
        QVERIFY(!(f.w->windowState() & Qt::WindowMinimized));
        QVERIFY(f.w->windowState() & Qt::WindowMaximized);
        f.w->tray()->Remove();
        QVERIFY(!f.w->tray()->Active());
    }

    void trayWaitsWhileADialogIsOpen()
    {
        TTrayForced tray(true);
        TWindowFixture f;
        frmMainState().MinimizeToTray = true;
        f.w->tray()->SetUp(frmMainState().MinimizeToTray);
        f.w->show();
        int newEventRuns = 0;
        // The real command would open the event editor; count its runs instead.
        disconnect(f.w->actNewEvent, &QAction::triggered, nullptr, nullptr);
        connect(f.w->actNewEvent, &QAction::triggered, [&] { ++newEventRuns; });
        // Running this tray entry once at the end must raise the count to 1, so counting on
        // actNewEvent measures the tray entry.
        QAction *trayNewEvent = f.w->tray()->popMenu->findChild<QAction *>(QStringLiteral("tray_actNewEvent"));
        QVERIFY(trayNewEvent);

        bool exitEnabled = true;
        bool newEnabled = true;
        // Runs once dialog.exec has started its event loop, so the dialog is the active modal
        // widget; it raises aboutToShow as opening the menu would, records both entries' enabled
        // state, triggers both, then closes the dialog so exec returns.
        QTimer::singleShot(0, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            QVERIFY(modal);
            emit f.w->tray()->popMenu->aboutToShow();
            exitEnabled = f.w->tray()->mnuTrayExit->isEnabled();
            newEnabled = trayNewEvent->isEnabled();
            trayNewEvent->trigger();
            f.w->tray()->mnuTrayExit->trigger();
            modal->close();
        });
        QDialog dialog(f.w.get());
        dialog.exec();
        // While the dialog was open both entries were disabled, New Event did not run and Exit
        // left the window showing.
        QVERIFY(!exitEnabled);
        QVERIFY(!newEnabled);
        QCOMPARE(newEventRuns, 0);
        QVERIFY(f.w->isVisible());

        // With no dialog open the entry runs its command.
        emit f.w->tray()->popMenu->aboutToShow();
        // aboutToShow after the dialog closed enables the entry again.
        QVERIFY(trayNewEvent->isEnabled());
        trayNewEvent->trigger();
        QCOMPARE(newEventRuns, 1);
    }
};

QTEST_MAIN(TestTray)
#include "test_tray.moc"
