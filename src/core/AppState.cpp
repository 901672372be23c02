/*
 * Holds the program-wide version and display globals, the single shared main state, and the hook
 * to the main window's services. Preferences move between that state and a QSettings group through
 * one table that pairs each value name with a member pointer. std::visit picks the member's type
 * at each use, so whole numbers, flags and texts go through the matching helper. Reading fills the
 * state, writes back any missing value, then replaces stored values that fail their checks.
 */
#include "AppState.h"

#include "Records.h"
#include "Settings.h"

#include <QSettings>
#include <QVariant>

#include <cstring>
#include <type_traits>
#include <variant>

QString gblAppVersion;
QString gblStoredVersion;
bool gblVersionStored = false;
// Both start at their neutral values, sort order 1 and font scale 1.0, until something sets them.
int gblSortOrder = 1;
double gblFontScale = 1.0;

TMainState &frmMainState()
{
    // A function-local static, built on the first call and shared by every caller afterwards.
    static TMainState state;
    return state;
}

namespace {
// Not owned here; it stays null until SetMainWindowServices stores a pointer.
TMainWindowServices *mainServices = nullptr;
}

TMainWindowServices *MainWindowServices() { return mainServices; }
void SetMainWindowServices(TMainWindowServices *services) { mainServices = services; }

namespace {
using TPreferenceField = std::variant<int TMainState::*, bool TMainState::*, QString TMainState::*>;

// Every preference: its value name and its field, in one table for reading
// and writing.
const std::pair<const char *, TPreferenceField> kPreferences[] = {
    {"CurrentUser", &TMainState::CurrentUser},
    {"GroupEventsBy", &TMainState::GroupEventsBy},
    {"ShowAllUsers", &TMainState::ShowAllUsers},
    {"DefaultDistance", &TMainState::DefaultDistance},
    {"DefaultTemperatureScale", &TMainState::DefaultTemperatureScale},
    {"DefaultMeasurementScale", &TMainState::DefaultMeasurementScale},
    {"ApplicationDirectory", &TMainState::ApplicationDirectory},
    {"DefaultTabOrder", &TMainState::DefaultTabOrder},
    {"DefaultTitle", &TMainState::DefaultTitle},
    {"WeekStartsOn", &TMainState::WeekStartsOn},
    {"InitialSelection", &TMainState::InitialSelection},
    {"AfterNewEvent", &TMainState::AfterNewEvent},
    {"ExpandLoggedEvents", &TMainState::ExpandLoggedEvents},
    {"ExpandPlannedEvents", &TMainState::ExpandPlannedEvents},
    {"ExpandReports", &TMainState::ExpandReports},
    {"CurrentWeekDisplay", &TMainState::CurrentWeekDisplay},
    {"MinimizeToTray", &TMainState::MinimizeToTray},
    {"ShowGraphLines", &TMainState::ShowGraphLines},
    {"FilterByClass", &TMainState::FilterByClass},
};

// Whole numbers and flags are stored as integers.
QVariant StoredValue(const TMainState &st, const TPreferenceField &field)
{
    return std::visit(
        [&st](auto member) -> QVariant {
            const auto &value = st.*member;
            // A flag is stored as 1 or 0; ints and texts are stored unchanged.
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, bool>)
                return value ? 1 : 0;
            else
                return value;
        },
        field);
}

void WritePreference(QSettings &s, const TMainState &st, const std::pair<const char *, TPreferenceField> &p)
{
    s.setValue(QString::fromLatin1(p.first), StoredValue(st, p.second));
}
} // namespace

void WritePreferences(QSettings &s, const TMainState &st, std::initializer_list<const char *> names)
{
    // Each name is looked up by a linear scan of the table. An unknown name writes nothing and
    // only trips the assert in debug builds.
    for (const char *name : names) {
        bool known = false;
        for (const auto &p : kPreferences)
            if (std::strcmp(p.first, name) == 0) {
                WritePreference(s, st, p);
                known = true;
            }
        Q_ASSERT_X(known, "WritePreferences", name);
    }
}

void WritePreferences(QSettings &s, const TMainState &st)
{
    for (const auto &p : kPreferences)
        WritePreference(s, st, p);
}

void ReadPreferences(QSettings &s, TMainState &st, const QString &appPath)
{
    // A fresh state gives the field initializers' values as defaults; only the directory default
    // comes from the caller.
    TMainState defaults;
    defaults.ApplicationDirectory = appPath;
    const QString distance = QStringLiteral("DefaultDistance");
    // This is checked before the loop because the loop writes a missing value back, after which
    // contains would report it present.
    const bool distanceMissing = !s.contains(distance);
    for (const auto &[name, field] : kPreferences) {
        const QString key = QString::fromLatin1(name);
        std::visit(
            [&](auto member) {
                auto &value = st.*member;
                const auto &defaultValue = defaults.*member;
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, int>)
                    value = ReadIntOrWrite(s, key, defaultValue);
                else if constexpr (std::is_same_v<T, bool>)
                    value = ReadBoolOrWrite(s, key, defaultValue);
                else
                    value = ReadStringOrWrite(s, key, defaultValue);
            },
            field);
    }
    // Replaces the 3 just written back with -1, while st.DefaultDistance keeps 3.
    if (distanceMissing)
        s.setValue(distance, -1);   // while the state uses miles (3)
    // For example "C:/data" becomes "C:/data/"; an empty directory stays empty.
    if (!st.ApplicationDirectory.isEmpty() && !st.ApplicationDirectory.endsWith(QLatin1Char('/')))
        st.ApplicationDirectory += QLatin1Char('/');
    // A stored tab order such as "12" (two tabs) falls back to "123".
    if (st.DefaultTabOrder.size() < 3)
        st.DefaultTabOrder = defaults.DefaultTabOrder;
    // The default template "+D%-E%+C%+T%-L%" is 15 characters long, so any shorter stored title
    // gives the default.
    if (st.DefaultTitle.size() < 15)
        st.DefaultTitle = defaults.DefaultTitle;
    // A stored 0 or 8 falls back to 1; the stored value itself is left as it is.
    if (st.WeekStartsOn < 1 || st.WeekStartsOn > 7)
        st.WeekStartsOn = defaults.WeekStartsOn;
}

void NoteProgramVersion(QSettings &s)
{
    const QString versionName = QStringLiteral("Halvora");
    // When the key is missing, the stored version is taken to be the running one, so a later
    // comparison sees no change.
    gblVersionStored = s.contains(versionName);
    gblStoredVersion = gblVersionStored ? s.value(versionName).toString() : gblAppVersion;
    if (gblStoredVersion != gblAppVersion || !gblVersionStored)
        s.setValue(versionName, gblAppVersion);
}
