#pragma once
// TfrmMain: the main window. It holds the program's shared state (through
// frmMainState()), builds the event tree, lists events with their totals and
// offers every command. Its implementation is split by concern:
//   MainWindow.cpp   start-up, shutdown, preferences and layout
//   MainTree.cpp     the event tree
//   MainList.cpp     the event list, totals, gear summary and node selection
//   MainCommands.cpp the event commands and the other command handlers
//   MainActions.cpp  the action list, menus, tool bar and their enabling
//   MainViews.cpp    the controllers of the calendar, the detail panes, the
//                    chart page, the tray and the status message, and their wiring

#include "AppState.h"
#include "ChartData.h"
#include "EventTree.h"
#include "Records.h"

#include <QMainWindow>
#include <QPointer>
#include <QSet>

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
class TDetailPanes;
class TStatusMessage;
class TTrayController;
class TWindowLayout;
class TEventListModel;
class TdbModule;
class TfrmSplash;
class TfrmDateSearch;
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
    QTreeWidget *trvEvents() const;
    QStatusBar *sbStatus() const;
    QLabel *statusPanel(int index) const { return m_statusPanels[index]; }

    // Pause after the splash is painted; the benchmark and tests set it to 0.
    static int SplashPauseMs;

    // ---- layout
    // Saves the window's layout (TWindowLayout) and the saved searches' order.
    void SaveApplicationLayout();

    // ---- the event tree
    void LoadUserEvents();
    void LoadEventTypeNodes(QTreeWidgetItem *parent);
    void LoadCourseNodes(QTreeWidgetItem *parent);
    QTreeWidgetItem *FindTargetNode(QTreeWidgetItem *parent, const QString &caption);
    QTreeWidgetItem *GetYoungerSiblingNode(QTreeWidgetItem *parent, const QString &weekCaption);
    QString GetDefaultNodeCaption(const TEventInfoStructure &event);
    // Places a stored event under its week in "Event History" or "Planned
    // Events" and returns its node. copyTitle false: imported records keep no
    // title in the node and are captioned by the template.
    QTreeWidgetItem *PlaceEventNode(const TEventInfoStructure &event, QTreeWidgetItem *branch, bool copyTitle = true);
    void RefreshCurrentNode();
    void SetCalendarDate(QTreeWidgetItem *node);
    void actRefreshExecute();
    void SetFilterByClass(int filter);
    void mnuFilterAllClick() { SetFilterByClass(0); }
    void mnuFilterRunClick() { SetFilterByClass(1); }
    void mnuFilterBikeClick() { SetFilterByClass(2); }
    void mnuFilterSwimClick() { SetFilterByClass(3); }
    void mnuFilterMultiClick() { SetFilterByClass(4); }
    void mnuFilterOtherClick() { SetFilterByClass(5); }
    void CheckFilterEntries();
    // The event node of a stable identity, nullptr when the event is not in
    // the tree. Loads the event's branch and week when they are not loaded yet.
    QTreeWidgetItem *FindEventNode(const TEventKey &key) const;
    // Fills a branch ("Planned Events", "Event History") or a week node that
    // has not been filled yet; they fill when first opened or needed.
    void EnsureChildrenLoaded(QTreeWidgetItem *node);
    // Deletes a node and, when its week became empty, the week too.
    void DeleteEventNode(QTreeWidgetItem *node);
    // Tree events. Label edits arrive from the tree's item delegate (never
    // from captions set in code); drags move saved searches only.
    void trvEventsDblClick(QTreeWidgetItem *node);
    void trvEventsEdited(QTreeWidgetItem *node, const QString &text);
    bool trvEventsDragOver(QObject *source, QTreeWidgetItem *target);
    void trvEventsDragDrop(QTreeWidgetItem *target);

    // ---- the event list, totals and node selection
    void trvEventsChange(QTreeWidgetItem *node);
    void LoadChildEventDetails(QTreeWidgetItem *node, int nodeKind, bool withTotals);
    void LoadAllChildEventDetails();
    void LoadCurrentMonthDetails();
    void LoadCurrentYearDetails();
    // "Current Week": this week's logged events with totals, then its planned ones.
    void LoadCurrentWeekDetails();
    // Widens the event list's columns to their texts, within their limits.
    void FitListColumns();
    void AddEventToList(QTreeWidgetItem *node);
    void ClearSummaryInfoDetails();
    void lstDetailsSelectItem();
    void lstDetailsDblClick();
    void lstDetailsColumnClick(int column);
    void LoadGearSummary();
    void lsvGearSummaryColumnClick(int column);
    void ResizeColumns();
    void GetEventTime(const QString &total, QTreeWidgetItem *node, QString &result);
    void GetEventTime(const QString &total, const QString &time, QString &result);
    // The event of the list's selected row (exactly one selected), or nullptr.
    QTreeWidgetItem *SelectedListEventNode() const;
    // The event list's rows (a model over numbers behind lstDetails).
    int ListRowCount() const;
    QString ListText(int row, int column) const;   // as the list shows it
    TEventKey ListRowEvent(int row) const;
    QList<int> SelectedListRows() const;           // ascending
    void SelectListRow(int row);                    // the only selected and current row
    void ClearEventList();
    // The delete and modify commands: the selected row (exactly one) goes, or
    // shows the event of the node anew.
    void RemoveSelectedListRow();
    void RewriteSelectedListRow(QTreeWidgetItem *node);
    // Today, for "Current Week", "Month to Date" and "Year to Date"; tests fix it.
    std::function<QDate()> TodayClock;
    QDate Today() const { return TodayClock ? TodayClock() : QDate::currentDate(); }

    // ---- the views' controllers (MainViews.cpp), made and wired by the window
    TCalendarController *calendar() const { return m_calendar; }
    TDetailPanes *details() const { return m_details; }
    TChartController *chart() const { return m_chart; }
    TTrayController *tray() const { return m_tray; }
    TStatusMessage *statusMessage() const { return m_statusMessage.get(); }
    // Forwarded to the detail panes for the tree, list and commands.
    void ClearEventInfoDetails();
    void LoadEventInfoDetails(QTreeWidgetItem *node);
    void LoadPlannedEventInfoDetails(QTreeWidgetItem *node);
    // The event whose details are shown (the detail pages' "tag").
    TEventKey ShownEvent() const;

    // ---- following the store
    // The one listener of the window to the store's change notice: the views
    // follow a committed group of writes to the store the window shows, in
    // their order (tree, list, calendar, detail panes). Other stores are not
    // the window's business.
    void StoreChanged(TdbModule *store, const TStoreChangeSet &changes);

    // What selecting "Graphs" does (see TChartController::ShowGraphs).
    void ShowGraphsNode();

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
    void actDateSearchExecute();
    // ---- saved date searches (MainSearches.cpp)
    void actModifySearchExecute();
    void SaveSearchToRegistry(const QString &caption, int kind, const QDate &start, const QDate &end, int order);
    void ReadSearchesFromRegistry(QTreeWidgetItem *parent);
    void DeleteUserDateSearch(const QString &caption);
    // The layout save's rewrite of every search with its position.
    void SaveSearchesToRegistry();
    // A label edit of a saved search: false when refused (empty, or the
    // caption of another search); the node then keeps its caption.
    bool RenameSavedSearch(QTreeWidgetItem *node, const QString &text);
    // The saved search of that caption under "Date Range", other than except.
    QTreeWidgetItem *FindSavedSearchNode(const QString &caption, const QTreeWidgetItem *except = nullptr) const;
    // Runs the date search dialog modally; tests answer it through RunDateSearch.
    std::function<int(TfrmDateSearch &)> RunDateSearch;
    int RunDateSearchDialog(TfrmDateSearch &dialog);
    // Recomputes the calendar's bold days (after events were added, changed or deleted).
    void RefreshCalendarMarks();
    // The Help menu's "About...".
    void mnuAboutClick();
    // What the import command does with the import dialog's results: places
    // every record under its branch, selects the last one, refreshes the
    // calendar marks once and reports the counts (ShowImportCounts).
    void PlaceImportedEvents(const std::vector<TEventInfoStructure> &imported, int plannedCount);
    // The note on events imported as planned events (none below 1), then the
    // count of imported events in the status bar.
    static void ShowImportCounts(int importedCount, int plannedCount);
    static QString ImportPlannedMessage(int plannedCount);   // empty below 1
    static QString ImportStatusText(int importedCount);
    // The report's date texts for a week caption "MM/dd/yyyy - MM/dd/yyyy":
    // the day before its first day and the day after its last; false when the
    // caption holds no two dates.
    static bool WeekReportDates(const QString &weekCaption, QString &startText, QString &endText);
    // The report's arguments for the selected week node or saved search; false
    // for any other node.
    bool SummaryReportArguments(QTreeWidgetItem *node, QString &startText, QString &endText, QString &title) const;

    // ---- TMainWindowServices
    void HelpContents() override { actHelpContentsExecute(); }
    void RenameGroupChild(int groupNodeType, const QString &oldCaption, const QString &newCaption) override;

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
    // Class filter entries of the main menu and the pop-up menu, 0 All ... 5 Other.
    QAction *mnuFilter[6] = {};
    QAction *popFilter[6] = {};
    QMenu *popMain = nullptr;
    QToolBar *tbMain = nullptr;

    // The fixed nodes of the tree while it exists; all nullptr after ClearTree.
    QTreeWidgetItem *gblEventHistoryNode = nullptr;
    QTreeWidgetItem *gblPlannedEventsNode = nullptr;
    QTreeWidgetItem *gblActivitySummaryNode = nullptr;
    QTreeWidgetItem *gblGearNode = nullptr;
    QTreeWidgetItem *gblCurrentWeekNode = nullptr;
    QTreeWidgetItem *gblMonthToDateNode = nullptr;
    QTreeWidgetItem *gblYearToDateNode = nullptr;
    QTreeWidgetItem *gblByEventTypeNode = nullptr;
    QTreeWidgetItem *gblByCourseNode = nullptr;
    QTreeWidgetItem *gblDateRangeNode = nullptr;
    QTreeWidgetItem *gblGraphsNode = nullptr;
    // Clears the tree (releasing every node's data) and forgets the fixed nodes.
    void ClearTree();

    // Set while the delete command removes a saved-search node.
    bool DeletingNode = false;
    QDate SelectedSearchStart;
    QDate SelectedSearchEnd;
    int SelectedSearchKind = SEARCH_ALL_DATES;

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void CreateActions();
    void ConnectSignals();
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

    // The week node before which a new week starting on the day belongs.
    QTreeWidgetItem *YoungerWeekNode(QTreeWidgetItem *parent, const QDate &weekStart);
    const std::shared_ptr<TEventNodeIndex> &EventIndex();

    std::unique_ptr<Ui::frmMain> ui;
    TEventListModel *m_listModel = nullptr;   // a child of the window
    std::shared_ptr<TEventNodeIndex> m_eventIndex;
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

    friend class TMainWindowTest;
};

// The one main window (nullptr before it exists).
TfrmMain *frmMain();

// The preferences' loading at start: notes the program version the settings
// last saw, reads every preference into the state and sets the course-map
// folder the preferences name.
void LoadPreferences(TMainState &state);
