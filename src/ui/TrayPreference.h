#pragma once
// The "minimize to tray" preference where the desktop has no system tray: the
// box keeps the stored choice but cannot be changed, and says why.

class QCheckBox;

// trayAvailable: QSystemTrayIcon::isSystemTrayAvailable() where it is shown.
void NoteTrayAvailability(QCheckBox *box, bool trayAvailable);
bool SystemTrayAvailable();
