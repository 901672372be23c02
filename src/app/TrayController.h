#pragma once
// The notification-area icon with its menu, for a window that minimises into
// it when the preference asks for that and the desktop has a system tray.
//
// While a modal dialog is open the tray offers nothing that would re-enter
// the window: its commands are proxies that check for a modal dialog before
// they run the window's actions, and "Exit" waits as well.

#include <QObject>

#include <functional>

class QAction;
class QMenu;
class QSystemTrayIcon;
class QWidget;

// The window's commands that the tray's menu offers.
struct TTrayCommands {
    QAction *newEvent = nullptr;
    QAction *plannedEvent = nullptr;
    QAction *import = nullptr;
    std::function<void()> exit;
};

class TTrayController : public QObject {
    Q_OBJECT
public:
    // window: the window that goes into the tray and comes back from it.
    TTrayController(QWidget *window, TTrayCommands commands, QObject *parent);
    ~TTrayController() override;

    // Whether the desktop offers a system tray; replaceable for tests.
    static std::function<bool()> Available;

    // Adds the icon and its menu when minimizeToTray is set and the desktop
    // has a system tray; otherwise minimising stays as it is.
    void SetUp(bool minimizeToTray);
    void Remove();
    bool Active() const { return trayIcon != nullptr; }

    // The menu's handlers, and the click on the icon.
    void mnuTrayShowClick();
    void mnuTrayHideClick();
    void mnuTrayExitClick();
    void RestoreFromTray();

    QMenu *popMenu = nullptr;
    QAction *mnuTrayShow = nullptr;
    QAction *mnuTrayHide = nullptr;
    QAction *mnuTrayExit = nullptr;
    QSystemTrayIcon *trayIcon = nullptr;

protected:
    // Follows the window's minimising.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The menu: the window's commands, "Show" and "Hide" (kept hidden), "Exit".
    void BuildMenu();
    void MinimizeToTray();
    // False (and the open dialog brought forward) while a modal dialog is open.
    bool MayAct() const;

    QWidget *m_window = nullptr;
    TTrayCommands m_commands;
};
