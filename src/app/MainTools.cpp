// The main window's tools command.

#include "MainWindow.h"

void TfrmMain::actToolsReportsExecute()
{
    // The tools and reports window opens here once it exists.
}
