// The settings and data-management commands: open the settings dialog in its
// mode and apply the preferences it changed; what it changed in the store the
// views follow by the store's notice.

#include "MainWindow.h"

#include "CalendarController.h"
#include "ErrorLog.h"
#include "SettingsDialog.h"
#include "TrayController.h"

namespace {
constexpr const char *MAIN_UNIT = "Main";

// What the tree shows depends on these preferences: the user whose events
// are listed, the week grouping and the captions of untitled events.
bool TreeDependsOnChange(const TMainState &before, const TMainState &after)
{
    return after.SettingsChanged || after.CurrentUser != before.CurrentUser
           || after.WeekStartsOn != before.WeekStartsOn || after.DefaultTitle != before.DefaultTitle;
}

// The lists and totals show distances in the measurement system and the
// current week by its display choice.
bool ListDependsOnChange(const TMainState &before, const TMainState &after)
{
    return after.DefaultMeasurementScale != before.DefaultMeasurementScale
           || after.CurrentWeekDisplay != before.CurrentWeekDisplay;
}
} // namespace

void TfrmMain::actSettingsExecute()
{
    try {
        const TMainState before = State();
        {
            TfrmSettings dialog(this, FORM_MODE_SETTINGS, State());
            dialog.SetStartofCalendarWeek = [this] { m_calendar->SetWeekStart(State().WeekStartsOn); };
            dialog.exec();
        }
        // The tray preference takes effect at once, not at the next start.
        if (State().MinimizeToTray != before.MinimizeToTray) {
            if (State().MinimizeToTray)
                m_tray->SetUp(true);
            else
                m_tray->Remove();
        }
        // OK, or Close after Apply, may have changed the preferences.
        if (TreeDependsOnChange(before, State()))
            actRefreshExecute();
        else if (ListDependsOnChange(before, State()))
            RefreshCurrentNode();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "actSettingsExecute", e);
    }
    State().SettingsChanged = false;
    EnableUserControls();
}

void TfrmMain::actDataMgmtExecute()
{
    const int userBefore = State().CurrentUser;
    // The user whose events the tree shows after a rebuild inside the dialog.
    int shownUser = userBefore;
    try {
        TfrmSettings dialog(this, FORM_MODE_DATA_MANAGEMENT, State());
        dialog.CurrentUserDeleted = [this, &shownUser] {
            actRefreshExecute();
            shownUser = State().CurrentUser;
        };
        dialog.exec();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "actDataMgmtExecute", e);
    }
    try {
        // A user created here becomes current through the store: the tree
        // then shows that user's events, never another's. A renamed user is
        // renamed in the status bar by the store's notice.
        if (State().CurrentUser != shownUser)
            actRefreshExecute();
        State().SettingsChanged = false;
        EnableUserControls();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "actDataMgmtExecute", e);
    }
}
