#pragma once
// The main window's working state: the current user, the unit and display
// preferences, the class filter and the identifiers settled at start. The
// preferences are read from and written to the settings here; the main window
// decides when, and the dialogs and the user interface read and write these
// fields. The store, the conversions, the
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

class QSettings;
// Writes the named preference values of the state into a settings group
// (whole numbers and flags as integers); one table maps each value name to
// its field, so that the main window and the settings dialog store a
// preference the same way.
void WritePreferences(QSettings &s, const TMainState &state, std::initializer_list<const char *> names);
// Writes every preference, as the main window does when it closes.
void WritePreferences(QSettings &s, const TMainState &state);

// Reads every preference from a settings group into the state. A preference
// that is missing takes its default and the default is written back (a missing
// "DefaultDistance" as -1, while the state uses miles); a stored value that is
// not a whole number, a week day out of 1..7, a tab order shorter than three
// tabs or a title template shorter than its full length gives the default and
// stays stored as it is until the next save. appPath is the default course-map
// folder ("ApplicationDirectory"), which always ends with '/'.
void ReadPreferences(QSettings &s, TMainState &state, const QString &appPath);

// Notes which program version the settings group last saw (gblVersionStored,
// gblStoredVersion) and stores the running one (gblAppVersion).
void NoteProgramVersion(QSettings &s);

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
// command. (What they change in the store reaches the window's views through
// the store's change notice.)
class TMainWindowServices {
public:
    virtual ~TMainWindowServices() = default;
    virtual void HelpContents() = 0;
};

// The main window's services; nullptr while there is no main window (tests).
TMainWindowServices *MainWindowServices();
void SetMainWindowServices(TMainWindowServices *services);
