// The notification-area icon with its menu, and the status message that a
// one-shot timer clears.
//
// While a modal dialog is open the tray offers nothing that would re-enter
// the main window: its commands are proxies that check for a modal dialog
// before they run the main window's actions, and "Exit" waits as well.

#include "MainWindow.h"

#include "ErrorLog.h"
#include "ImageList.h"
#include "StatusTimer.h"
#include "TrayPreference.h"
#include "UiService.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWindowStateChangeEvent>

namespace {
// Unit name given to ReportException for errors raised in the tray and status code.
constexpr const char *MAIN_UNIT = "Main";
} // namespace

// A static std::function that by default asks SystemTrayAvailable. Since it can be reassigned, the
// availability check in SetUpTray can be replaced.
std::function<bool()> TfrmMain::TrayAvailable = [] { return SystemTrayAvailable(); };

// ---------------------------------------------------------------- status message

void TfrmMain::SetUpStatusTimer() { SetStatusTimer(std::make_unique<TQtOneShotTimer>(15000)); }

// Takes ownership of the timer and wires it both ways. Its timeout clears status panel 2, and
// every status message written to panel 2 starts it, so each message stays until the timer fires.
void TfrmMain::SetStatusTimer(std::unique_ptr<TOneShotTimer> timer)
{
    timStatusTimer = std::move(timer);
    timStatusTimer->OnTimeout = [this] { timStatusTimerTimer(); };
    SetStatusMessageHandler([this](const QString &text) {
        m_statusPanels[2]->setText(text);
        timStatusTimer->Start();
    });
}

void TfrmMain::timStatusTimerTimer()
{
    try {
        // The timer is stopped before the panel is cleared.
        timStatusTimer->Stop();
        m_statusPanels[2]->clear();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "timStatusTimerTimer", e);
    }
}

// ---------------------------------------------------------------- tray icon

bool TfrmMain::TrayActive() const { return trayIcon != nullptr; }

// Returns without doing anything when the preference is off, when an icon already exists (so a
// second call adds no duplicate), or when no system tray is available.
void TfrmMain::SetUpTray()
{
    // Without a system tray the window minimises as any other would.
    if (!State().MinimizeToTray || trayIcon || !TrayAvailable())
        return;

    popMenu = new QMenu(this);
    popMenu->setObjectName(QStringLiteral("popMenu"));
    // Each tray entry copies its command's text and gets a "tray_" object name. It runs the
    // command only when no modal dialog is open and the command is enabled.
    auto addProxy = [this](QAction *target) {
        QAction *proxy = popMenu->addAction(target->text());
        proxy->setObjectName(QStringLiteral("tray_") + target->objectName());
        connect(proxy, &QAction::triggered, this, [this, target] {
            if (!TrayMayAct())
                return;
            if (target->isEnabled())
                target->trigger();
        });
        return proxy;
    };
    QAction *trayNewEvent = addProxy(actNewEvent);
    QAction *trayPlannedEvent = addProxy(actPlannedEvent);
    QAction *trayImport = addProxy(actImport);
    popMenu->addSeparator();
    // Show starts disabled because the window is visible when the tray is set up.
    // MinimizeToTrayHandler and mnuTrayHideClick enable it later.
    mnuTrayShow = popMenu->addAction(QStringLiteral("&Show"));
    mnuTrayShow->setObjectName(QStringLiteral("mnuTrayShow"));
    mnuTrayShow->setEnabled(false);
    mnuTrayShow->setVisible(false);
    mnuTrayHide = popMenu->addAction(QStringLiteral("&Hide"));
    mnuTrayHide->setObjectName(QStringLiteral("mnuTrayHide"));
    mnuTrayHide->setVisible(false);
    popMenu->addSeparator()->setVisible(false);
    mnuTrayExit = popMenu->addAction(QStringLiteral("E&xit"));
    mnuTrayExit->setObjectName(QStringLiteral("mnuTrayExit"));
    connect(mnuTrayShow, &QAction::triggered, this, [this] { mnuTrayShowClick(); });
    connect(mnuTrayHide, &QAction::triggered, this, [this] { mnuTrayHideClick(); });
    connect(mnuTrayExit, &QAction::triggered, this, [this] { mnuTrayExitClick(); });
    // The entries follow their commands, and all wait while a dialog is open.
    connect(popMenu, &QMenu::aboutToShow, this, [=, this] {
        // Recomputed each time the menu opens, so the entries reflect the commands' current states
        // and whether a modal dialog is open at that moment.
        const bool free = QApplication::activeModalWidget() == nullptr;
        trayNewEvent->setEnabled(free && actNewEvent->isEnabled());
        trayPlannedEvent->setEnabled(free && actPlannedEvent->isEnabled());
        trayImport->setEnabled(free && actImport->isEnabled());
        mnuTrayExit->setEnabled(free);
    });

    // The icon is parented to the window, and RemoveTray deletes it explicitly.
    trayIcon = new QSystemTrayIcon(MainImage(IMG_ROOT), this);
    trayIcon->setObjectName(QStringLiteral("trayIcon"));
    // The tooltip is the application's display name, cut to at most 63 characters.
    trayIcon->setToolTip(QApplication::applicationDisplayName().left(63));
    trayIcon->setContextMenu(popMenu);
    // Only a Trigger activation restores the window. The context menu comes from setContextMenu,
    // not from this handler.
    connect(trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            RestoreFromTray();
    });
    trayIcon->show();
}

void TfrmMain::RemoveTray()
{
    if (trayIcon) {
        // The icon is hidden before it is deleted.
        trayIcon->hide();
        delete trayIcon;
        trayIcon = nullptr;
    }
    // The menu is deleted even when no icon exists. The entry pointers are nulled so the null
    // checks in the handlers below skip them.
    delete popMenu;
    popMenu = nullptr;
    mnuTrayShow = mnuTrayHide = mnuTrayExit = nullptr;
}

// Returns false while a modal dialog is open and brings that dialog to the front, so a tray
// command never re-enters the main window behind it.
bool TfrmMain::TrayMayAct() const
{
    if (QWidget *modal = QApplication::activeModalWidget()) {
        // Bring the open dialog forward instead.
        modal->raise();
        modal->activateWindow();
        return false;
    }
    return true;
}

void TfrmMain::MinimizeToTrayHandler()
{
    // The window is hidden rather than minimised, and the Hide and Show entries swap their enabled
    // states.
    hide();
    if (mnuTrayHide)
        mnuTrayHide->setEnabled(false);
    if (mnuTrayShow)
        mnuTrayShow->setEnabled(true);
}

// Only the minimised bit is cleared, so a window that was maximised before minimising comes back
// maximised.
void TfrmMain::RestoreFromTray()
{
    // Back in the state the window had before it was minimised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    // An open modal dialog is raised after the window, so it stays in front of it.
    if (QWidget *modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

void TfrmMain::mnuTrayShowClick()
{
    try {
        RestoreFromTray();
        if (mnuTrayHide)
            mnuTrayHide->setEnabled(true);
        if (mnuTrayShow)
            mnuTrayShow->setEnabled(false);
    } catch (const std::exception &e) {
        // The error is shown to the user in a message box instead of being logged through
        // ReportException.
        ShowMessage(TUiService::Error, QString::fromLocal8Bit(e.what()), TUiService::OkButton, this);
    }
}

void TfrmMain::mnuTrayHideClick()
{
    hide();
    if (mnuTrayHide)
        mnuTrayHide->setEnabled(false);
    if (mnuTrayShow)
        mnuTrayShow->setEnabled(true);
}

void TfrmMain::mnuTrayExitClick()
{
    // Exit waits while a modal dialog is open and brings that dialog forward instead.
    if (!TrayMayAct())
        return;
    mnuMainExitClick();
}

void TfrmMain::changeEvent(QEvent *event)
{
    // The base class handles the event first. Only window-state changes made while the tray is
    // active go further.
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !TrayActive())
        return;
    if (windowState() & Qt::WindowMinimized) {
        // Hidden once the minimise has run its course.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Runs queued, after the minimise has finished. The state and the tray are checked
                // again because either may have changed before it runs.
                if (TrayActive() && (windowState() & Qt::WindowMinimized))
                    MinimizeToTrayHandler();
            },
            Qt::QueuedConnection);
    }
}
