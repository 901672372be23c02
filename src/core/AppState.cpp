#include "AppState.h"

QString gblAppVersion;
QString gblStoredVersion;
bool gblVersionStored = false;
int gblSortOrder = 1;
double gblFontScale = 1.0;

TMainState &frmMainState()
{
    static TMainState state;
    return state;
}

namespace {
TMainWindowServices *mainServices = nullptr;
}

TMainWindowServices *MainWindowServices() { return mainServices; }
void SetMainWindowServices(TMainWindowServices *services) { mainServices = services; }
