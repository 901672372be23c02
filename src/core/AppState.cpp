#include "AppState.h"

#include "Records.h"

#include <QSettings>
#include <QVariant>

#include <cstring>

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

void SetCurrentUser(TMainState &state, const TUserInfoStructure &user)
{
    state.CurrentUser = user.ui_id;
    state.CurrentUserName = user.ui_name;
    state.CurrentUserWeight = user.ui_default_weight;
    state.CurrentUserDOB = user.ui_dob;
}

namespace {
TMainWindowServices *mainServices = nullptr;
}

TMainWindowServices *MainWindowServices() { return mainServices; }
void SetMainWindowServices(TMainWindowServices *services) { mainServices = services; }

void WritePreferences(QSettings &s, const TMainState &st, std::initializer_list<const char *> names)
{
    const struct {
        const char *name;
        QVariant value;
    } values[] = {
        {"CurrentUser", st.CurrentUser},
        {"GroupEventsBy", st.GroupEventsBy},
        {"ShowAllUsers", st.ShowAllUsers ? 1 : 0},
        {"DefaultDistance", st.DefaultDistance},
        {"DefaultTemperatureScale", st.DefaultTemperatureScale},
        {"DefaultMeasurementScale", st.DefaultMeasurementScale},
        {"ApplicationDirectory", st.ApplicationDirectory},
        {"DefaultTabOrder", st.DefaultTabOrder},
        {"DefaultTitle", st.DefaultTitle},
        {"WeekStartsOn", st.WeekStartsOn},
        {"InitialSelection", st.InitialSelection},
        {"AfterNewEvent", st.AfterNewEvent},
        {"ExpandLoggedEvents", st.ExpandLoggedEvents ? 1 : 0},
        {"ExpandPlannedEvents", st.ExpandPlannedEvents ? 1 : 0},
        {"ExpandReports", st.ExpandReports ? 1 : 0},
        {"CurrentWeekDisplay", st.CurrentWeekDisplay},
        {"MinimizeToTray", st.MinimizeToTray ? 1 : 0},
        {"ShowGraphLines", st.ShowGraphLines ? 1 : 0},
        {"FilterByClass", st.FilterByClass},
    };
    for (const char *name : names) {
        bool known = false;
        for (const auto &v : values)
            if (std::strcmp(v.name, name) == 0) {
                s.setValue(QString::fromLatin1(name), v.value);
                known = true;
            }
        Q_ASSERT_X(known, "WritePreferences", name);
    }
}
