#pragma once
// TfrmMain: the main window. It holds the program's shared state (through
// frmMainState()), makes the views' controllers and wires them, and offers
// every command. Its implementation is split by concern:
//   MainWindow.cpp   start-up, shutdown, preferences and layout
//   MainSelection.cpp rebuilding the tree and refreshing; what selecting a
//                    node shows
//   MainCommands.cpp the event commands and the other command handlers
//   MainActions.cpp  the action list, menus, tool bar and their enabling
//   MainViews.cpp    the controllers of the calendar, the detail panes, the
//                    chart page, the tray and the status message, and their wiring

#include "AppState.h"
#include "EventTree.h"
#include "Records.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

namespace Ui {
class frmMain;
}

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TCalendarController;
class TChartController;
class TClassFilterController;
class TDetailPanes;
class TStatusMessage;
class TTrayController;
class TEventListController;
class TEventTreeController;
class TSavedSearchController;
class TWindowLayout;
class TdbModule;
class TfrmSplash;
struct TStoreChangeSet;

class TfrmMain : public QMainWindow, public TMainWindowServices {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    // ---- start-up and shutdown
    void FormCreate();
    void mnuMainExitClick();
    TMainState &State() { return frmMainState(); }
    Ui::frmMain *form() { return ui.get(); }
    QStatusBar *sbStatus() const;
    QLabel *statusPanel(int index) const { return m_statusPanels[index]; }

    // Pause after the splash is painted; the benchmark and tests set it to 0.
    static int SplashPauseMs;

    // ---- layout
    // Applies the window's stored layout (TWindowLayout) at start.
    void ReadApplicationLayout();
    // Saves the window's layout and the saved searches' order.
    void SaveApplicationLayout();

    // ---- the event tree, its saved searches and class filter, and the event
    // list (their controllers)
    TEventTreeController &Tree() const { return *m_tree; }
    TSavedSearchController &Searches() const { return *m_searches; }
    TClassFilterController &ClassFilter() const { return *m_filter; }
    TEventListController &List() const { return *m_list; }

    // ---- the event tree
    // Builds the tree for the current user and filter and lists the selection.
    void LoadUserEvents();
    void RefreshCurrentNode();
    void actRefreshExecute();

    // ---- node selection
    void trvEventsChange(QTreeWidgetItem *node);
    // Today, for "Current Week", "Month to Date" and "Year to Date"; tests fix it.
    std::function<QDate()> TodayClock;
    QDate Today() const { return TodayClock ? TodayClock() : QDate::currentDate(); }

    // ---- the views' controllers (MainViews.cpp), made and wired by the window
    TCalendarController *calendar() const { return m_calendar; }
    TDetailPanes *details() const { return m_details; }
    TChartController *chart() const { return m_chart; }
    TTrayController *tray() const { return m_tray; }
    TStatusMessage *statusMessage() const { return m_statusMessage.get(); }

    // ---- following the store
    // The one listener of the window to the store's change notice: the views
    // follow a committed group of writes to the store the window shows, in
    // their order (tree, list, calendar, detail panes). Other stores are not
    // the window's business.
    void StoreChanged(TdbModule *store, const TStoreChangeSet &changes);

    // ---- commands
    void actNewEventExecute();
    void actPlannedEventExecute();
    void actConvertPlannedEventExecute();
    void actModifyEventExecute();
    void actDeleteExecute();
    void actImportExecute();
    void EnableUserControls();
    void actSettingsExecute();
    void actDataMgmtExecute();
    void actNewUserExecute();
    void actViewCourseMapExecute();
    void actViewRaceWebsiteExecute();
    void actHelpContentsExecute();
    void actToolsReportsExecute();
    void actViewSummaryReportExecute(bool detailed);
    void actExportEventsExecute();
    // The events the export walks: every event the tree shows, in tree order,
    // each once, with its details; read from the store, whatever is loaded.
    std::vector<TEventInfoStructure> ExportEvents() const;
    void actReconcileGearExecute();
    // The Help menu's "About...".
    void mnuAboutClick();
    // What the import command does with the import dialog's results, which
    // the tree placed and the calendar marked on the store's notice: the
    // imported nodes are captioned by the template, the last one is selected
    // and the counts reported (ShowImportCounts).
    void PlaceImportedEvents(const std::vector<TEventInfoStructure> &imported, int plannedCount);

    // ---- TMainWindowServices
    void HelpContents() override { actHelpContentsExecute(); }

    // ---- actions (created by CreateActions)
    QAction *actNewEvent = nullptr;
    QAction *actPlannedEvent = nullptr;
    QAction *actModifyEvent = nullptr;
    QAction *actConvertPlannedEvent = nullptr;
    QAction *actDelete = nullptr;
    QAction *actImport = nullptr;
    QAction *actExportEvents = nullptr;
    QAction *actViewCourseMap = nullptr;
    QAction *actViewRaceWebsite = nullptr;
    QAction *actRefresh = nullptr;
    QAction *actDateSearch = nullptr;
    QAction *actModifySearch = nullptr;
    QAction *actToolsReports = nullptr;
    QAction *actViewSummaryReport = nullptr;
    QAction *actViewDetailedReport = nullptr;
    QAction *actSettings = nullptr;
    QAction *actDataMgmt = nullptr;
    QAction *actNewUser = nullptr;
    QAction *actHelpContents = nullptr;
    QAction *actReconcileGear = nullptr;
    QAction *mnuMainExit = nullptr;
    QAction *mnuAbout = nullptr;
    // The standard edit actions; they act on the focused edit control.
    QAction *actEditCut = nullptr;
    QAction *actEditCopy = nullptr;
    QAction *actEditPaste = nullptr;
    QAction *actEditSelectAll = nullptr;
    QAction *actEditUndo = nullptr;
    QMenu *popMain = nullptr;
    QToolBar *tbMain = nullptr;

    // Set while the delete command removes a saved-search node.
    bool DeletingNode = false;

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void CreateActions();
    void CreateControllers();
    void LoadDefaultUser();
    void GetEventDetailInfo();
    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    void SaveOnce();
    // Fills the right-hand side for one node (the node-kind table of the
    // selection change); refreshing reloads the node without opening dialogs.
    void ShowNodeContent(QTreeWidgetItem *node, bool refreshing);

    std::unique_ptr<Ui::frmMain> ui;
    TEventTreeController *m_tree = nullptr;   // children of the window
    TSavedSearchController *m_searches = nullptr;
    TClassFilterController *m_filter = nullptr;
    TEventListController *m_list = nullptr;
    std::unique_ptr<TdbModule> m_db;
    QPointer<TfrmSplash> m_splash;
    QLabel *m_statusPanels[3] = {};
    // The views' controllers, children of the window.
    TCalendarController *m_calendar = nullptr;
    TDetailPanes *m_details = nullptr;
    TChartController *m_chart = nullptr;
    TTrayController *m_tray = nullptr;
    std::unique_ptr<TStatusMessage> m_statusMessage;
    std::unique_ptr<TWindowLayout> m_layout;
    bool m_saved = false;
    bool m_exiting = false;
    // The header area's height in the list's layout, kept while an event's
    // fields take the area (0: none kept yet).
    int m_listHeaderHeight = 0;

    friend class TMainWindowTest;
};

// The import command's note on events imported as planned events (none below
// 1), then the count of imported events in the status bar.
void ShowImportCounts(int importedCount, int plannedCount);

// The report's arguments for a week node or a saved search; false for any
// other node.
bool SummaryReportArguments(QTreeWidgetItem *node, QString &startText, QString &endText, QString &title);

// The height of the list header area (the totals and the event list) in the
// list's own layout, and the height saved for it at close: the list's height
// also while an event's fields take the area (keptListHeight, 0 when none was
// kept).
int ListHeaderHeight(const Ui::frmMain &form);
int SavedHeaderHeight(const Ui::frmMain &form, int keptListHeight);

// The report's date texts for a week caption "MM/dd/yyyy - MM/dd/yyyy": the
// day before its first day and the day after its last; false when the caption
// holds no two dates.
bool WeekReportDates(const QString &weekCaption, QString &startText, QString &endText);

// The one main window (nullptr before it exists).
TfrmMain *frmMain();

// The preferences' loading at start: notes the program version the settings
// last saw, reads every preference into the state and sets the course-map
// folder the preferences name.
void LoadPreferences(TMainState &state);
