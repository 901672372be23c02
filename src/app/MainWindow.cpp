// Start-up, shutdown, preferences and window layout of the main window.

#include "MainWindow.h"

#include "ui_MainWindow.h"

#include "ClassFilterController.h"
#include "DataModule.h"
#include "EventListController.h"
#include "EventTreeController.h"
#include "ErrorLog.h"
#include "Lookups.h"
#include "NewEntity.h"
#include "SavedSearchController.h"
#include "Settings.h"
#include "Splash.h"
#include "CalendarController.h"
#include "DetailPanes.h"
#include "StatusTimer.h"
#include "StoreChanges.h"
#include "TrayController.h"
#include "UiService.h"
#include "UiHelpers.h"
#include "WindowLayout.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QToolTip>

#include <functional>
#include <initializer_list>

namespace {
constexpr const char *MAIN_UNIT = "Main";
TfrmMain *theMainWindow = nullptr;

// Names of the event list's and the lap list's saved column widths. The event
// list's names are one column off (column 0 is the icon column and is called
// "DetailsDate"); stored settings depend on them, so they stay as they are.
constexpr std::initializer_list<const char *> kDetailsWidthNames = {
    "DetailsDate", "DetailsTime", "DetailsDistance", "DetailsPace",
    "DetailsSpeed", "DetailsType", "DetailsCourse", "DetailsStartTime"};
constexpr std::initializer_list<const char *> kLapWidthNames = {
    "LapID", "LapTime", "LapDistance", "LapType", "LapPace", "LapSpeed", "LapCalories", "LapNotes"};

// The window's layout, under the value names the stored settings already use.
// The header area is saved at the list's height, also when an event's fields
// take it at close: the next start shows the first list with its usual rows.
std::unique_ptr<TWindowLayout> MainWindowLayout(QWidget *window, Ui::frmMain &ui,
                                                std::function<int()> headerHeight)
{
    auto layout = std::make_unique<TWindowLayout>(window);
    layout->AddPane(ui.splMain, QStringLiteral("TreeWidth"));
    layout->AddPane(ui.splMetrics, QStringLiteral("LapListHeight"));
    layout->AddPane(ui.splInfo, QStringLiteral("HeaderHeight"), std::move(headerHeight));
    layout->AddColumns(ui.lstDetails->header(), kDetailsWidthNames);
    layout->AddColumns(ui.lsvLapData->header(), kLapWidthNames);
    return layout;
}

// The tree's controller on the window's tree; it runs the window's modify
// commands, asks the saved searches to fill "Date Range" and to rename one,
// and the window lists what its selection shows.
TEventTreeController *MakeEventTree(TfrmMain &window, Ui::frmMain &ui)
{
    QTreeWidget *tree = ui.trvEvents;
    auto *controller = new TEventTreeController(tree, window.State(), &window);
    controller->SelectionMoved = [&window](QTreeWidgetItem *node) { window.trvEventsChange(node); };
    controller->ReadSearches = [&window](QTreeWidgetItem *dateRange) {
        window.Searches().ReadSearchesFromRegistry(dateRange);
    };
    controller->RenameSearch = [&window](QTreeWidgetItem *node, const QString &text) {
        return window.Searches().RenameSavedSearch(node, text);
    };
    controller->ModifyEvent = [&window] {
        if (window.actModifyEvent && window.actModifyEvent->isEnabled())
            window.actModifyEventExecute();
    };
    controller->ModifySearch = [&window] {
        if (window.actModifySearch && window.actModifySearch->isEnabled())
            window.actModifySearch->trigger();
    };
    QObject::connect(tree, &QTreeWidget::currentItemChanged, &window,
                     [&window](QTreeWidgetItem *current, QTreeWidgetItem *) { window.trvEventsChange(current); });
    return controller;
}

// The saved searches on the window's tree, under the tree's "Date Range"
// node; a changed search that is the current node is listed anew.
TSavedSearchController *MakeSavedSearches(TfrmMain &window, Ui::frmMain &ui)
{
    TEventTreeController &tree = window.Tree();
    auto *searches = new TSavedSearchController(
        ui.trvEvents, [&tree] { return tree.gblDateRangeNode; }, window.State(), &window);
    searches->RefreshCurrentNode = [&window] { window.RefreshCurrentNode(); };
    return searches;
}

// The class filter rebuilds every view through the window's refresh.
TClassFilterController *MakeClassFilter(TfrmMain &window)
{
    auto *filter = new TClassFilterController(window.State(), &window);
    filter->Refresh = [&window] { window.actRefreshExecute(); };
    return filter;
}

// The event list's controller over the window's list, totals panel and gear
// summary: it asks the tree for nodes and hands a selected row's event to the
// detail panes.
TEventListController *MakeEventList(TfrmMain &window, Ui::frmMain &ui)
{
    TEventListWidgets widgets;
    widgets.list = ui.lstDetails;
    widgets.gearSummary = ui.lsvGearSummary;
    widgets.totalDistance = ui.lblTotalDistance;
    widgets.totalTime = ui.lblTotalTime;
    widgets.avgSpeed = ui.lblAvgSpeed;
    widgets.avgPace = ui.lblAvgPace;
    widgets.calsBurned = ui.lblCalsBurned;

    TEventTreeController &tree = window.Tree();
    TEventTreeLookup lookup;
    lookup.findEventNode = [&tree](const TEventKey &key) { return tree.FindEventNode(key); };
    lookup.monthToDateNode = [&tree] { return tree.gblMonthToDateNode; };
    lookup.yearToDateNode = [&tree] { return tree.gblYearToDateNode; };

    TEventListCommands commands;
    commands.clearDetails = [&window] { window.details()->ClearEventInfoDetails(); };
    commands.showPlannedEvent = [&window](QTreeWidgetItem *node) { window.details()->LoadPlannedEventInfoDetails(node); };
    commands.showEvent = [&window](QTreeWidgetItem *node) { window.details()->LoadEventInfoDetails(node); };
    commands.enableControls = [&window] { window.EnableUserControls(); };
    commands.modifyEvent = [&window] { window.actModifyEventExecute(); };

    auto *list = new TEventListController(widgets, std::move(lookup), std::move(commands), window.State(), &window);
    list->Today = [&window] { return window.Today(); };
    return list;
}

// The splash window reads the version; it is painted before the pause. It
// closes itself and goes when the main window is first shown.
TfrmSplash *ShowSplash(int pauseMs)
{
    auto *splash = new TfrmSplash(nullptr, true);
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    splash->repaint();
    QApplication::processEvents();
    if (pauseMs > 0)
        QThread::msleep(static_cast<unsigned long>(pauseMs));
    return splash;
}

// Opens the program's data file; true when it is connected. A missing file is
// a warning; a damaged, read-only, locked or foreign file is said plainly as an
// error, and nothing is written to it. Damage found later by the background
// check is said once; from then on every write is refused.
bool OpenDataFile(TdbModule &db, TfrmMain *window)
{
    db.SetConnectPath(GetAppPath() + QStringLiteral("data/Halvora.add"));
    db.SetDamageReport([window = QPointer<TfrmMain>(window)](TdbModule::TConnectResult result) {
        QMetaObject::invokeMethod(
            qApp,
            [window, result] {
                if (window)
                    ShowMessage(TUiService::Error, TdbModule::DamageCheckFailureText(result), TUiService::OkButton,
                                window);
            },
            Qt::QueuedConnection);
    });
    const TdbModule::TConnectResult opened =
        QFileInfo(db.ConnectPath()).isFile() ? db.Open() : TdbModule::TConnectResult::Missing;
    if (opened == TdbModule::TConnectResult::Connected)
        return true;
    ShowMessage(opened == TdbModule::TConnectResult::Missing ? TUiService::Warning : TUiService::Error,
                TdbModule::ConnectFailureText(opened), TUiService::OkButton, window);
    return false;
}

// One step of loading the opened data file: a failure is reported and start-up
// goes on with the next step.
void StartUpStep(const std::function<void()> &work)
{
    try {
        work();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "FormCreate", e);
    }
}
} // namespace

int TfrmMain::SplashPauseMs = 1000;

TfrmMain *frmMain() { return theMainWindow; }

TfrmMain::TfrmMain(QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::frmMain>())
{
    theMainWindow = this;
    ui->setupUi(this);
    // The program's picture for this window and, through the application,
    // every other window and dialog; and every window the program opens or
    // grows stays inside the screen's available area.
    const QIcon programIcon(QStringLiteral(":/images/halvora.svg"));
    QApplication::setWindowIcon(programIcon);
    setWindowIcon(programIcon);
    KeepAllWindowsInsideScreen();
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Halvora"));
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(8);
    font.setStyleHint(QFont::SansSerif);
    setFont(font);

    const int widths[] = {250, 250, 50};
    for (int i = 0; i < 3; ++i) {
        m_statusPanels[i] = new QLabel(this);
        m_statusPanels[i]->setObjectName(QStringLiteral("sbPanel%1").arg(i));
        m_statusPanels[i]->setMinimumWidth(widths[i]);
        ui->sbStatus->addWidget(m_statusPanels[i], i == 2 ? 1 : 0);
    }

    ui->splMain->setSizes({198, 712});
    ui->splMain->setStretchFactor(1, 1);
    ui->splInfo->setStretchFactor(1, 1);
    // Laps above, vitals, weather and gear below: both get room to show rows.
    ui->splMetrics->setSizes({150, 250});
    // When the window grows or shrinks, the header and the lap list keep
    // their heights and the panes below them take the change.
    ui->splMetrics->setStretchFactor(1, 1);
    ui->valMetrics->horizontalHeader()->resizeSection(0, 122);
    ui->valMetrics->verticalHeader()->setDefaultSectionSize(ui->valMetrics->fontMetrics().height() + 6);

    m_layout = MainWindowLayout(this, *ui, [this] { return SavedHeaderHeight(*ui, m_listHeaderHeight); });
    SetMainWindowServices(this);
    // The tree's and the list's controllers come first: the actions' enabling
    // asks them.
    m_tree = MakeEventTree(*this, *ui);
    m_searches = MakeSavedSearches(*this, *ui);
    m_filter = MakeClassFilter(*this);
    const int lapWidths[] = {35, 60, 65, 150, 85, 75, 75, 325};
    for (int c = 0; c < 8; ++c)
        ui->lsvLapData->header()->resizeSection(c, lapWidths[c]);
    m_list = MakeEventList(*this, *ui);
    CreateActions();
    CreateControllers();
    connect(&TStoreChanges::Instance(), &TStoreChanges::Changed, this, &TfrmMain::StoreChanged);
}

TfrmMain::~TfrmMain()
{
    // The views go with the window: no notice may reach them half-destroyed.
    disconnect(&TStoreChanges::Instance(), nullptr, this, nullptr);
    m_tree->Clear();
    // The widgets go while the form's pointers are still valid: handlers and
    // event filters that run during their destruction may reach for them.
    delete takeCentralWidget();
    SetStatusMessageHandler(nullptr);
    if (MainWindowServices() == this)
        SetMainWindowServices(nullptr);
    if (dbModule() == m_db.get())
        SetDbModule(nullptr);
    if (theMainWindow == this)
        theMainWindow = nullptr;
}

void TfrmMain::StoreChanged(TdbModule *store, const TStoreChangeSet &changes)
{
    if (!store || store != dbModule() || changes.IsEmpty())
        return;
    try {
        // The tree and the list come first: the calendar and the panes ask
        // them for nodes.
        QTreeWidgetItem *current = ui->trvEvents->currentItem();
        m_tree->FollowStore(*store, changes);
        // A change that moved the selection had the new node listed by the
        // selection handler, from the store as it is now: listing it again
        // would read the same events twice.
        if (ui->trvEvents->currentItem() == current)
            m_list->FollowStore(changes, current);
        m_calendar->StoreChanged(changes);
        m_details->StoreChanged(changes);
        // The status bar names the current user as the store has it now.
        if (changes.Touches(REF_USERS))
            if (const auto user = store->Reference().GetUser(State().CurrentUser))
                m_statusPanels[0]->setText(QStringLiteral(" Current User: ") + user->ui_name);
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "StoreChanged", e);
    }
}

QStatusBar *TfrmMain::sbStatus() const { return ui->sbStatus; }

void TfrmMain::FormCreate()
{
    TMainState &st = State();
    st.StartingUp = true;
    try {
        gblFontScale = GetFontSize(this);
        m_splash = ShowSplash(SplashPauseMs);
        TMyHintWindow::Install();

        m_calendar->StartAt(Today());
        st.TimeZoneKey.clear();   // the system's zone list is read through QTimeZone

        ReadApplicationLayout();
        LoadPreferences(st);
        ui->pgcEventData->setCurrentWidget(ui->tabMetrics);
        // The width ranges of the event list's and the lap list's columns.
        m_list->ResizeColumns();
        m_details->SetLapColumnLimits();
        m_calendar->SetWeekStart(st.WeekStartsOn);
        m_filter->CheckFilterEntries();
        m_tray->SetUp(st.MinimizeToTray);

        m_db = std::make_unique<TdbModule>();
        SetDbModule(m_db.get());
        // The background damage check competes with the start for the file
        // and the engine: it waits until the window has shown (a write or a
        // close before that still waits for it).
        m_db->HoldDamageCheck(true);
        if (OpenDataFile(*m_db, this)) {
            // Each step that fails is reported and the next one still runs,
            // so a failed upgrade or look-up read leaves the user, the caches
            // and the tree as far as they can be loaded.
            StartUpStep([&] { m_db->LoadStartUpValues(); });
            StartUpStep([&] { m_db->GetSystemLookupEntries(); });
            StartUpStep([&] { LoadDefaultUser(); });
            StartUpStep([&] { GetEventDetailInfo(); });
            StartUpStep([&] { LoadUserEvents(); });
            StartUpStep([&] {
                st.TransitionEventTypeID = GetTransitionEventTypeID();
                st.DistanceScaleID = GetSystemLookupTableID(st.DefaultMeasurementScale == MEASURE_IMPERIAL
                                                                ? QStringLiteral("SCALE_DISTANCE_MI")
                                                                : QStringLiteral("SCALE_DISTANCE_KM"));
            });
        }
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "FormCreate", e);
    }
    st.StartingUp = false;
    show();
    QTimer::singleShot(0, this, [this] {
        if (m_db)
            m_db->ReleaseDamageCheck();
    });
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    FormShow();
}

void TfrmMain::FormShow()
{
    try {
        // The first showing ends the splash; later showings free nothing.
        if (m_splash) {
            m_splash->close();
            m_splash = nullptr;
        }
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "FormShow", e);
    }
}

void TfrmMain::LoadDefaultUser()
{
    try {
        TMainState &st = State();
        bool found = false;
        {
            auto s = OpenSettingsKey();
            int stored = -1;
            if (ReadInt(*s, QStringLiteral("CurrentUser"), stored)) {
                st.CurrentUser = stored;
                st.CurrentUserName.clear();
                m_db->Reference().GetCurrentUserName(st);
                found = !st.CurrentUserName.isEmpty();
            }
        }
        if (!found) {
            {
                TfrmNewEntity dialog(this, FORM_MODE_NEW_USER, -1);
                dialog.exec();
            }
            auto s = OpenSettingsKey();
            s->setValue(QStringLiteral("CurrentUser"), st.CurrentUser);
        }
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "LoadDefaultUser", e);
    }
}

void TfrmMain::GetEventDetailInfo()
{
    try {
        m_details->SetUpMetrics();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "GetEventDetailInfo", e);
    }
}

// ---------------------------------------------------------------- preferences and layout

void LoadPreferences(TMainState &state)
{
    try {
        auto s = OpenSettingsKey();
        NoteProgramVersion(*s);
        ReadPreferences(*s, state, GetAppPath());
        SetCoursesBaseFolder(state.ApplicationDirectory);
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "LoadPreferences", e);
    }
}

void TfrmMain::ReadApplicationLayout()
{
    // The stored bounds, state, pane sizes and column widths under "Main";
    // what is not stored keeps the design layout.
    try {
        m_layout->Read(*OpenSettingsKey(QStringLiteral("Main")));
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "ReadApplicationLayout", e);
    }
}

void TfrmMain::SaveApplicationLayout()
{
    try {
        m_layout->Save(*OpenSettingsKey(QStringLiteral("Main")));
        m_searches->SaveSearchesToRegistry();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "SaveApplicationLayout", e);
    }
}

void TfrmMain::SaveOnce()
{
    if (m_saved)
        return;
    m_saved = true;
    try {
        WritePreferences(*OpenSettingsKey(), State());
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "SavePreferences", e);
    }
    SaveApplicationLayout();
}

// ---------------------------------------------------------------- shutdown

void TfrmMain::mnuMainExitClick()
{
    if (m_exiting)
        return;
    m_exiting = true;
    try {
        SaveOnce();
        gblSystemLookup.clear();
        m_tree->Clear();
        gblCourseInfo.clear();
        gblGearInfo.clear();
        gblGearTypes.clear();
        gblWxConditions.clear();
        gblEventTypes.clear();
        if (m_db)
            m_db->Disconnect();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "mnuMainExitClick", e);
    }
    if (dbModule() == m_db.get())
        SetDbModule(nullptr);
    m_db.reset();
    m_tray->Remove();
    close();
    QApplication::quit();
}

bool TfrmMain::FormCloseQuery()
{
    try {
        SaveOnce();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "FormCloseQuery", e);
    }
    return true;
}

void TfrmMain::FormClose()
{
    try {
        SaveOnce();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "FormClose", e);
    }
}

bool TfrmMain::event(QEvent *event)
{
    // The status bar's panels (current user, filter, message) stay as they
    // are: the hints of menu and tool-bar entries are not shown there, where
    // they would hide the panels.
    if (event->type() == QEvent::StatusTip)
        return true;
    return QMainWindow::event(event);
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}
