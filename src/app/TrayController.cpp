// The notification-area icon with its menu.

#include "TrayController.h"

#include "ImageList.h"
#include "Records.h"
#include "TrayPreference.h"
#include "UiService.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>

// Availability defaults to SystemTrayAvailable; a test may assign another function. SetUp consults
// it only when an icon is wanted and none exists yet.
std::function<bool()> TTrayController::Available = [] { return SystemTrayAvailable(); };

TTrayController::TTrayController(QWidget *window, TTrayCommands commands, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_commands(std::move(commands))
{
    // The filter watches the window from construction on but acts only while Active(), so before
    // SetUp or after Remove the window minimises as an ordinary window.
    m_window->installEventFilter(this);
}

TTrayController::~TTrayController() { Remove(); }

void TTrayController::SetUp(bool minimizeToTray)
{
    // Without a system tray the window minimises as any other would.
    if (!minimizeToTray || trayIcon || !Available())
        return;
    // A second call returns early because trayIcon is already set, so there is at most one icon
    // and one menu. The menu is built first because the icon takes it as its context menu.
    BuildMenu();
    trayIcon = new QSystemTrayIcon(MainImage(IMG_ROOT), m_window);
    trayIcon->setObjectName(QStringLiteral("trayIcon"));
    trayIcon->setToolTip(QApplication::applicationDisplayName().left(63));
    trayIcon->setContextMenu(popMenu);
    connect(trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Only Trigger, the plain click, restores the window; other activations, such as the
        // context click, leave it as it is and let the menu show.
        if (reason == QSystemTrayIcon::Trigger)
            RestoreFromTray();
    });
    trayIcon->show();
}

void TTrayController::BuildMenu()
{
    popMenu = new QMenu(m_window);
    popMenu->setObjectName(QStringLiteral("popMenu"));
    // Each proxy copies its target's text once, at build time, and is named "tray_" plus the
    // target's object name. On a click it checks for a modal dialog, then runs the target only if
    // the target is still enabled.
    auto addProxy = [this](QAction *target) {
        QAction *proxy = popMenu->addAction(target->text());
        proxy->setObjectName(QStringLiteral("tray_") + target->objectName());
        connect(proxy, &QAction::triggered, this, [this, target] {
            if (!MayAct())
                return;
            if (target->isEnabled())
                target->trigger();
        });
        return proxy;
    };
    QAction *trayNewEvent = addProxy(m_commands.newEvent);
    QAction *trayPlannedEvent = addProxy(m_commands.plannedEvent);
    QAction *trayImport = addProxy(m_commands.import);
    popMenu->addSeparator();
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
        const bool free = QApplication::activeModalWidget() == nullptr;
        trayNewEvent->setEnabled(free && m_commands.newEvent->isEnabled());
        trayPlannedEvent->setEnabled(free && m_commands.plannedEvent->isEnabled());
        trayImport->setEnabled(free && m_commands.import->isEnabled());
        mnuTrayExit->setEnabled(free);
    });
}

void TTrayController::Remove()
{
    // The icon is hidden before it is deleted so it leaves the notification area at once. Clearing
    // the pointers makes Active() false, and a second Remove finds nothing left to delete.
    if (trayIcon) {
        trayIcon->hide();
        delete trayIcon;
        trayIcon = nullptr;
    }
    delete popMenu;
    popMenu = nullptr;
    mnuTrayShow = mnuTrayHide = mnuTrayExit = nullptr;
}

bool TTrayController::MayAct() const
{
    if (QWidget *modal = QApplication::activeModalWidget()) {
        // Bring the open dialog forward instead.
        modal->raise();
        modal->activateWindow();
        return false;
    }
    return true;
}

void TTrayController::MinimizeToTray()
{
    // Hiding, not just minimising, takes the window off the screen; its minimised flag stays set
    // until RestoreFromTray clears it. Show becomes the enabled entry of the pair, Hide the
    // disabled one.
    m_window->hide();
    if (mnuTrayHide)
        mnuTrayHide->setEnabled(false);
    if (mnuTrayShow)
        mnuTrayShow->setEnabled(true);
}

void TTrayController::RestoreFromTray()
{
    // Back in the state the window had before it was minimised.
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    // A dialog that was open when the window went to the tray is raised above it, so the restored
    // window is not shown with its dialog behind it.
    if (QWidget *modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

void TTrayController::mnuTrayShowClick()
{
    try {
        RestoreFromTray();
        // This mirrors MinimizeToTray's enabling once the window is back: Hide becomes enabled and
        // Show disabled.
        if (mnuTrayHide)
            mnuTrayHide->setEnabled(true);
        if (mnuTrayShow)
            mnuTrayShow->setEnabled(false);
    } catch (const std::exception &e) {
        // A failure here is shown to the user in a message box instead of going through
        // ReportException.
        ShowMessage(TUiService::Error, QString::fromLocal8Bit(e.what()), TUiService::OkButton, m_window);
    }
}

void TTrayController::mnuTrayHideClick() { MinimizeToTray(); }

void TTrayController::mnuTrayExitClick()
{
    // Exit waits while a modal dialog is open; if no exit command is set, the entry does nothing.
    if (!MayAct())
        return;
    if (m_commands.exit)
        m_commands.exit();
}

bool TTrayController::eventFilter(QObject *watched, QEvent *event)
{
    // Only a state change that leaves the minimised flag set while the icon exists queues the
    // hide; restoring or maximising passes straight through.
    if (watched == m_window && event->type() == QEvent::WindowStateChange && Active() &&
        (m_window->windowState() & Qt::WindowMinimized)) {
        // Hidden once the minimise has run its course.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // This is checked again when the queued call runs, because a restore or a Remove
                // may have come in between.
                if (Active() && (m_window->windowState() & Qt::WindowMinimized))
                    MinimizeToTray();
            },
            Qt::QueuedConnection);
    }
    // The event always goes on to the base filter; the tray never consumes it.
    return QObject::eventFilter(watched, event);
}
