/*
 * Greys out the tray preference box when the desktop has no system tray, with a tooltip and a note
 * added to its text; with a tray it is left untouched.
 */
#include "TrayPreference.h"

#include <QCheckBox>
#include <QSystemTrayIcon>

bool SystemTrayAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

void NoteTrayAvailability(QCheckBox *box, bool trayAvailable)
{
    if (!box || trayAvailable)
        return;
    box->setEnabled(false);
    box->setToolTip(QStringLiteral("This desktop has no system tray: Halvora minimizes like any other window."));
    // A text already ending in ')' gets no second note.
    if (!box->text().endsWith(QLatin1Char(')')))
        box->setText(box->text() + QStringLiteral(" (no system tray on this desktop)"));
}
