#include "AppState.h"

#include "Records.h"
#include "Settings.h"

#include <QSettings>
#include <QVariant>

#include <cstring>
#include <vector>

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

namespace {
struct TPreferenceValue {
    const char *name;
    QVariant value;
};

// One table maps each value name to its field; whole numbers and flags are
// stored as integers.
std::vector<TPreferenceValue> PreferenceValues(const TMainState &st)
{
    return {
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
}
} // namespace

void WritePreferences(QSettings &s, const TMainState &st, std::initializer_list<const char *> names)
{
    const std::vector<TPreferenceValue> values = PreferenceValues(st);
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

void WritePreferences(QSettings &s, const TMainState &st)
{
    for (const auto &v : PreferenceValues(st))
        s.setValue(QString::fromLatin1(v.name), v.value);
}

void ReadPreferences(QSettings &s, TMainState &st, const QString &appPath)
{
    const TMainState defaults;
    auto readInt = [&s](const char *name, int defaultValue) {
        return ReadIntOrWrite(s, QString::fromLatin1(name), defaultValue);
    };
    auto readBool = [&s](const char *name, bool defaultValue) {
        return ReadBoolOrWrite(s, QString::fromLatin1(name), defaultValue);
    };
    auto readString = [&s](const char *name, const QString &defaultValue) {
        return ReadStringOrWrite(s, QString::fromLatin1(name), defaultValue);
    };

    st.CurrentUser = readInt("CurrentUser", defaults.CurrentUser);
    st.GroupEventsBy = readInt("GroupEventsBy", defaults.GroupEventsBy);
    st.ShowAllUsers = readBool("ShowAllUsers", defaults.ShowAllUsers);
    {
        const QString name = QStringLiteral("DefaultDistance");
        int v = 0;
        if (ReadInt(s, name, v)) {
            st.DefaultDistance = v;
        } else {
            if (!s.contains(name))
                s.setValue(name, -1);
            st.DefaultDistance = defaults.DefaultDistance;
        }
    }
    st.DefaultTemperatureScale = readInt("DefaultTemperatureScale", defaults.DefaultTemperatureScale);
    st.DefaultMeasurementScale = readInt("DefaultMeasurementScale", defaults.DefaultMeasurementScale);
    st.ApplicationDirectory = readString("ApplicationDirectory", appPath);
    if (!st.ApplicationDirectory.isEmpty() && !st.ApplicationDirectory.endsWith(QLatin1Char('/')))
        st.ApplicationDirectory += QLatin1Char('/');
    {
        const QString order = readString("DefaultTabOrder", defaults.DefaultTabOrder);
        st.DefaultTabOrder = order.size() < 3 ? defaults.DefaultTabOrder : order;
    }
    {
        const QString title = readString("DefaultTitle", defaults.DefaultTitle);
        st.DefaultTitle = title.size() < 15 ? defaults.DefaultTitle : title;
    }
    {
        const int week = readInt("WeekStartsOn", defaults.WeekStartsOn);
        st.WeekStartsOn = (week < 1 || week > 7) ? defaults.WeekStartsOn : week;
    }
    st.InitialSelection = readInt("InitialSelection", defaults.InitialSelection);
    st.AfterNewEvent = readInt("AfterNewEvent", defaults.AfterNewEvent);
    st.ExpandLoggedEvents = readBool("ExpandLoggedEvents", defaults.ExpandLoggedEvents);
    st.ExpandPlannedEvents = readBool("ExpandPlannedEvents", defaults.ExpandPlannedEvents);
    st.ExpandReports = readBool("ExpandReports", defaults.ExpandReports);
    st.CurrentWeekDisplay = readInt("CurrentWeekDisplay", defaults.CurrentWeekDisplay);
    st.MinimizeToTray = readBool("MinimizeToTray", defaults.MinimizeToTray);
    st.ShowGraphLines = readBool("ShowGraphLines", defaults.ShowGraphLines);
    st.FilterByClass = readInt("FilterByClass", defaults.FilterByClass);
}

void NoteProgramVersion(QSettings &s)
{
    const QString versionName = QStringLiteral("Halvora");
    gblVersionStored = s.contains(versionName);
    gblStoredVersion = gblVersionStored ? s.value(versionName).toString() : gblAppVersion;
    if (gblStoredVersion != gblAppVersion || !gblVersionStored)
        s.setValue(versionName, gblAppVersion);
}
