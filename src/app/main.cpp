/*
 * Starts the program: names the application, installs the error report offer, then builds the main
 * window and runs the event loop until it closes.
 */
#include "MainWindow.h"
#include "UiHelpers.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Halvora"));
    QApplication::setOrganizationName(QStringLiteral("Brellcot Works"));
    QApplication::setApplicationDisplayName(QStringLiteral("Halvora"));
    InstallErrorReportOffer();
    TfrmMain window;
    window.FormCreate();
    return app.exec();
}
