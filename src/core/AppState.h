#pragma once
// The main window's working state: the current user, the unit and display
// preferences, the class filter and the identifiers settled at start. The main
// window owns the preferences' loading and saving; the dialogs and the user
// interface read and write these fields. The store, the conversions, the
// importers and the reports take what they need of it as arguments.

#include <QDate>
#include <QString>

#include <functional>
#include <initializer_list>

struct TMainState {
    int CurrentUser = -1;
    QString CurrentUserName;
    QString CurrentUserWeight;
    QDate CurrentUserDOB;
    int GroupEventsBy = 0;
    bool ShowAllUsers = false;
    int DefaultDistance = 3;
    int InitialSelection = 2;
    int DefaultMeasurementScale = 1;   // MEASURE_IMPERIAL
    int DistanceScaleID = 0;
    QString DefaultTabOrder = QStringLiteral("123");
    int DefaultTemperatureScale = 1;   // TEMP_FAHRENHEIT
    QString DefaultTitle = QStringLiteral("+D%-E%+C%+T%-L%");
    bool ExpandLoggedEvents = false;
    bool ExpandPlannedEvents = false;
    bool ExpandReports = false;
    QString ApplicationDirectory;      // ends with '/'
    int WeekStartsOn = 1;              // 1 = Sunday ... 7 = Saturday
    bool SettingsChanged = false;
    QString TimeZoneKey;
    int CurrentWeekDisplay = 0;
    bool MinimizeToTray = false;
    int AfterNewEvent = 0;
    int FilterByClass = 0;
    int TransitionEventTypeID = 0;
    bool StartingUp = false;
    bool ShowGraphLines = false;
};

// The one instance of the shared state.
TMainState &frmMainState();

struct TUserInfoStructure;
// Makes the user the current one: its identifier, name, weight and birth date.
void SetCurrentUser(TMainState &state, const TUserInfoStructure &user);

class QSettings;
// Writes the named preference values of the state into a settings group
// (whole numbers and flags as integers); one table maps each value name to
// its field, so that the main window and the settings dialog store a
// preference the same way.
void WritePreferences(QSettings &s, const TMainState &state, std::initializer_list<const char *> names);

// Program-wide version texts: "Version " plus the file version.
extern QString gblAppVersion;
extern QString gblStoredVersion;
// False when the preferences held no version yet (a first start, or a data
// file carried over with fresh settings).
extern bool gblVersionStored;
extern int gblSortOrder;
extern double gblFontScale;

// The main window puts status messages on its status bar; until it exists
// (and in tests) messages go nowhere.
void SetStatusMessageHandler(std::function<void(const QString &)> handler);

// What the dialogs need of the main window without depending on it: the help
// command and the renaming of the "By Event Type" and "By Course" children.
class TMainWindowServices {
public:
    virtual ~TMainWindowServices() = default;
    virtual void HelpContents() = 0;
    // Renames the first child of the "By Course" (NODE_BY_COURSE) or "By Event
    // Type" (NODE_BY_EVENT_TYPE) node whose caption equals oldCaption exactly.
    virtual void RenameGroupChild(int groupNodeType, const QString &oldCaption, const QString &newCaption) = 0;
};

// The main window's services; nullptr while there is no main window (tests).
TMainWindowServices *MainWindowServices();
void SetMainWindowServices(TMainWindowServices *services);
