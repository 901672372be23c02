// The main window's tools command.

#include "MainWindow.h"

#include "Tools.h"

void TfrmMain::actToolsReportsExecute()
{
    // A new dialog for each opening, freed when it closes; its choices carry
    // over through the settings.
    TfrmTools tools(this);
    tools.exec();
}
