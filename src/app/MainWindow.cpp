// Start-up, shutdown, preferences and window layout of the main window.

#include "MainWindow.h"

#include "ui_MainWindow.h"

#include "DataModule.h"
#include "EventListController.h"
#include "EventTreeController.h"
#include "ErrorLog.h"
#include "Lookups.h"
#include "NewEntity.h"
#include "Settings.h"
#include "Splash.h"
#include "CalendarController.h"
#include "DetailPanes.h"
#include "StatusTimer.h"
#include "StoreChanges.h"
#include "TrayController.h"
#include "UiService.h"
#include "UiHelpers.h"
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
#include <QWindow>

#include <functional>

namespace {
constexpr const char *MAIN_UNIT = "Main";
TfrmMain *theMainWindow = nullptr;

// Names of the event list's and the lap list's saved column widths. The event
// list's names are one column off (column 0 is the icon column and is called
// "DetailsDate"); stored settings depend on them, so they stay as they are.
const char *const kDetailsWidthNames[] = {"DetailsDate",  "DetailsTime",  "DetailsDistance", "DetailsPace",
                                          "DetailsSpeed", "DetailsType",  "DetailsCourse",   "DetailsStartTime"};
const char *const kLapWidthNames[] = {"LapID",   "LapTime",  "LapDistance", "LapType",
                                      "LapPace", "LapSpeed", "LapCalories", "LapNotes"};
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

    SetMainWindowServices(this);
    // The tree's and the list's controllers come first: the actions' enabling
    // asks them.
    ConnectSignals();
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
        m_tree->FollowStore(*store, changes);
        m_list->FollowStore(changes, ui->trvEvents->currentItem());
        m_calendar->StoreChanged(changes);
        m_details->StoreChanged(changes);
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "StoreChanged", e);
    }
}

QTreeWidget *TfrmMain::trvEvents() const { return ui->trvEvents; }
QStatusBar *TfrmMain::sbStatus() const { return ui->sbStatus; }

void TfrmMain::FormCreate()
{
    TMainState &st = State();
    st.StartingUp = true;
    try {
        gblFontScale = GetFontSize(this);

        // The splash window reads the version; it is painted before the pause.
        m_splash = new TfrmSplash(nullptr, true);
        m_splash->setAttribute(Qt::WA_DeleteOnClose);
        m_splash->show();
        m_splash->repaint();
        QApplication::processEvents();
        if (SplashPauseMs > 0)
            QThread::msleep(static_cast<unsigned long>(SplashPauseMs));

        TMyHintWindow::Install();

        m_calendar->StartAt(Today());
        st.TimeZoneKey.clear();   // the system's zone list is read through QTimeZone

        ReadApplicationLayout();
        LoadPreferences();
        ResizeColumns();
        m_calendar->SetWeekStart(st.WeekStartsOn);
        CheckFilterEntries();
        m_tray->SetUp(st.MinimizeToTray);

        m_db = std::make_unique<TdbModule>();
        SetDbModule(m_db.get());
        m_db->SetConnectPath(GetAppPath() + QStringLiteral("data/Halvora.add"));
        // Damage found by the background check is said once; from then on
        // every write is refused.
        m_db->SetDamageReport([window = QPointer<TfrmMain>(this)](TdbModule::TConnectResult result) {
            QMetaObject::invokeMethod(
                qApp,
                [window, result] {
                    if (window)
                        ShowMessage(TUiService::Error, TdbModule::ConnectFailureText(result), TUiService::OkButton,
                                    window);
                },
                Qt::QueuedConnection);
        });

        const TdbModule::TConnectResult opened = QFileInfo(m_db->ConnectPath()).isFile()
            ? m_db->Open()
            : TdbModule::TConnectResult::Missing;
        if (opened == TdbModule::TConnectResult::Missing) {
            ShowMessage(TUiService::Warning, TdbModule::ConnectFailureText(opened), TUiService::OkButton, this);
        } else if (opened != TdbModule::TConnectResult::Connected) {
            // A damaged, read-only, locked or foreign file: each said plainly,
            // and nothing is written to it.
            ShowMessage(TUiService::Error, TdbModule::ConnectFailureText(opened), TUiService::OkButton, this);
        } else {
            // Each step that fails is reported and the next one still runs,
            // so a failed upgrade or look-up read leaves the user, the caches
            // and the tree as far as they can be loaded.
            auto step = [](const std::function<void()> &work) {
                try {
                    work();
                } catch (const std::exception &e) {
                    ReportException(MAIN_UNIT, "FormCreate", e);
                }
            };
            step([&] { m_db->LoadStartUpValues(); });
            step([&] { m_db->GetSystemLookupEntries(); });
            step([&] { LoadDefaultUser(); });
            step([&] { GetEventDetailInfo(); });
            step([&] { LoadUserEvents(); });
            step([&] {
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
                if (const auto user = m_db->GetUser(stored))
                    SetCurrentUser(st, *user);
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

// ---------------------------------------------------------------- preferences

void TfrmMain::LoadPreferences()
{
    TMainState &st = State();
    try {
        // The defaults are those of the shared state; only the preferences are reset.
        const TMainState defaults;
        st.CurrentUser = defaults.CurrentUser;
        st.GroupEventsBy = defaults.GroupEventsBy;
        st.ShowAllUsers = defaults.ShowAllUsers;
        st.DefaultDistance = defaults.DefaultDistance;
        st.InitialSelection = defaults.InitialSelection;
        st.DefaultMeasurementScale = defaults.DefaultMeasurementScale;
        st.DefaultTabOrder = defaults.DefaultTabOrder;
        st.DefaultTemperatureScale = defaults.DefaultTemperatureScale;
        st.DefaultTitle = defaults.DefaultTitle;
        st.ExpandLoggedEvents = defaults.ExpandLoggedEvents;
        st.ExpandPlannedEvents = defaults.ExpandPlannedEvents;
        st.ExpandReports = defaults.ExpandReports;
        st.WeekStartsOn = defaults.WeekStartsOn;
        st.CurrentWeekDisplay = defaults.CurrentWeekDisplay;
        st.MinimizeToTray = defaults.MinimizeToTray;
        st.AfterNewEvent = defaults.AfterNewEvent;
        st.FilterByClass = defaults.FilterByClass;
        st.ShowGraphLines = defaults.ShowGraphLines;
        st.ApplicationDirectory = GetAppPath();
        ui->pgcEventData->setCurrentWidget(ui->tabMetrics);

        auto s = OpenSettingsKey();
        const QString versionName = QStringLiteral("Halvora");
        if (s->contains(versionName)) {
            gblVersionStored = true;
            gblStoredVersion = s->value(versionName).toString();
            if (gblStoredVersion != gblAppVersion)
                s->setValue(versionName, gblAppVersion);
        } else {
            gblVersionStored = false;
            s->setValue(versionName, gblAppVersion);
            gblStoredVersion = gblAppVersion;
        }

        st.CurrentUser = ReadIntOrWrite(*s, QStringLiteral("CurrentUser"), st.CurrentUser);
        st.GroupEventsBy = ReadIntOrWrite(*s, QStringLiteral("GroupEventsBy"), st.GroupEventsBy);
        st.ShowAllUsers = ReadBoolOrWrite(*s, QStringLiteral("ShowAllUsers"), st.ShowAllUsers);
        // A missing "DefaultDistance" is stored as -1 while the field uses 3 (miles).
        {
            int v = 0;
            if (ReadInt(*s, QStringLiteral("DefaultDistance"), v)) {
                st.DefaultDistance = v;
            } else {
                if (!s->contains(QStringLiteral("DefaultDistance")))
                    s->setValue(QStringLiteral("DefaultDistance"), -1);
                st.DefaultDistance = defaults.DefaultDistance;
            }
        }
        st.DefaultTemperatureScale =
            ReadIntOrWrite(*s, QStringLiteral("DefaultTemperatureScale"), st.DefaultTemperatureScale);
        st.DefaultMeasurementScale =
            ReadIntOrWrite(*s, QStringLiteral("DefaultMeasurementScale"), st.DefaultMeasurementScale);
        st.ApplicationDirectory = ReadStringOrWrite(*s, QStringLiteral("ApplicationDirectory"), st.ApplicationDirectory);
        if (!st.ApplicationDirectory.isEmpty() && !st.ApplicationDirectory.endsWith(QLatin1Char('/')))
            st.ApplicationDirectory += QLatin1Char('/');
        SetCoursesBaseFolder(st.ApplicationDirectory);
        {
            const QString order = ReadStringOrWrite(*s, QStringLiteral("DefaultTabOrder"), st.DefaultTabOrder);
            st.DefaultTabOrder = order.size() < 3 ? defaults.DefaultTabOrder : order;
        }
        {
            const QString title = ReadStringOrWrite(*s, QStringLiteral("DefaultTitle"), st.DefaultTitle);
            st.DefaultTitle = title.size() < 15 ? defaults.DefaultTitle : title;
        }
        {
            const int week = ReadIntOrWrite(*s, QStringLiteral("WeekStartsOn"), st.WeekStartsOn);
            st.WeekStartsOn = (week < 1 || week > 7) ? defaults.WeekStartsOn : week;
        }
        st.InitialSelection = ReadIntOrWrite(*s, QStringLiteral("InitialSelection"), st.InitialSelection);
        st.AfterNewEvent = ReadIntOrWrite(*s, QStringLiteral("AfterNewEvent"), st.AfterNewEvent);
        st.ExpandLoggedEvents = ReadBoolOrWrite(*s, QStringLiteral("ExpandLoggedEvents"), st.ExpandLoggedEvents);
        st.ExpandPlannedEvents = ReadBoolOrWrite(*s, QStringLiteral("ExpandPlannedEvents"), st.ExpandPlannedEvents);
        st.ExpandReports = ReadBoolOrWrite(*s, QStringLiteral("ExpandReports"), st.ExpandReports);
        st.CurrentWeekDisplay = ReadIntOrWrite(*s, QStringLiteral("CurrentWeekDisplay"), st.CurrentWeekDisplay);
        st.MinimizeToTray = ReadBoolOrWrite(*s, QStringLiteral("MinimizeToTray"), st.MinimizeToTray);
        st.ShowGraphLines = ReadBoolOrWrite(*s, QStringLiteral("ShowGraphLines"), st.ShowGraphLines);
        st.FilterByClass = ReadIntOrWrite(*s, QStringLiteral("FilterByClass"), st.FilterByClass);
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "LoadPreferences", e);
    }
}

void TfrmMain::SavePreferences()
{
    try {
        const TMainState &st = State();
        auto s = OpenSettingsKey();
        WritePreferences(*s, st,
                         {"CurrentUser", "GroupEventsBy", "ShowAllUsers", "DefaultDistance", "DefaultTemperatureScale",
                          "DefaultMeasurementScale", "ApplicationDirectory", "DefaultTabOrder", "DefaultTitle",
                          "WeekStartsOn", "InitialSelection", "AfterNewEvent", "ExpandLoggedEvents",
                          "ExpandPlannedEvents", "ExpandReports", "CurrentWeekDisplay", "MinimizeToTray",
                          "ShowGraphLines", "FilterByClass"});
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "SavePreferences", e);
    }
}

void TfrmMain::ReadApplicationLayout()
{
    try {
        auto s = OpenSettingsKey(QStringLiteral("Main"));
        int v = 0;
        // The window comes up inside the available area of its screen and at
        // most its size, whatever the stored numbers (a layout saved on a
        // larger screen, values near the integer limit); a missing position
        // centres it.
        TStoredWindowBounds stored;
        if (ReadInt(*s, QStringLiteral("Top"), v)) stored.top = v;
        if (ReadInt(*s, QStringLiteral("Left"), v)) stored.left = v;
        if (ReadInt(*s, QStringLiteral("Height"), v)) stored.height = v;
        if (ReadInt(*s, QStringLiteral("Width"), v)) stored.width = v;
        const QRect available = AvailableAreaFor(stored, this);
        if (!available.isEmpty()) {
            const TWindowPlacement placed = FitWindowPlacement(stored, size(), available, WindowFrameMargins(this));
            resize(placed.clientSize);
            move(placed.framePos);
        }
        if (ReadInt(*s, QStringLiteral("WindowState"), v))
            setWindowState(v == 1 ? Qt::WindowMaximized : Qt::WindowNoState);
        // The panes get their stored sizes once they are laid out; set before,
        // the layout would scale them.
        if (ReadInt(*s, QStringLiteral("TreeWidth"), v) && v > 0)
            RestoreFirstPaneSize(ui->splMain, v);
        if (ReadInt(*s, QStringLiteral("LapListHeight"), v) && v > 0)
            RestoreFirstPaneSize(ui->splMetrics, v);
        if (ReadInt(*s, QStringLiteral("HeaderHeight"), v) && v > 0)
            RestoreFirstPaneSize(ui->splInfo, v);
        for (int c = 0; c < 8; ++c) {
            if (ReadInt(*s, QString::fromLatin1(kDetailsWidthNames[c]), v))
                ui->lstDetails->header()->resizeSection(c, v);
            if (ReadInt(*s, QString::fromLatin1(kLapWidthNames[c]), v))
                ui->lsvLapData->header()->resizeSection(c, v);
        }
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "ReadApplicationLayout", e);
    }
}

void TfrmMain::SaveApplicationLayout()
{
    try {
        auto s = OpenSettingsKey(QStringLiteral("Main"));
        // A window closed while minimised comes back maximised, as the state
        // stored is only normal (0) or not (1).
        s->setValue(QStringLiteral("WindowState"), (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) ? 1 : 0);
        // The position is that of the frame, as the window is placed by it;
        // the size is that of the inside.
        const QRect bounds = normalGeometry().isValid() ? normalGeometry() : geometry();
        const QMargins frame = isVisible() && windowHandle() ? windowHandle()->frameMargins() : QMargins();
        s->setValue(QStringLiteral("Top"), bounds.top() - frame.top());
        s->setValue(QStringLiteral("Left"), bounds.left() - frame.left());
        s->setValue(QStringLiteral("Height"), bounds.height());
        s->setValue(QStringLiteral("Width"), bounds.width());
        s->setValue(QStringLiteral("TreeWidth"), FirstPaneSize(ui->splMain));
        s->setValue(QStringLiteral("HeaderHeight"), FirstPaneSize(ui->splInfo));
        s->setValue(QStringLiteral("LapListHeight"), FirstPaneSize(ui->splMetrics));
        for (int c = 0; c < 8; ++c)
            s->setValue(QString::fromLatin1(kDetailsWidthNames[c]), ui->lstDetails->header()->sectionSize(c));
        for (int c = 0; c < 8; ++c)
            s->setValue(QString::fromLatin1(kLapWidthNames[c]), ui->lsvLapData->header()->sectionSize(c));
        m_tree->SaveSearchesToRegistry();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "SaveApplicationLayout", e);
    }
}

void TfrmMain::SaveOnce()
{
    if (m_saved)
        return;
    m_saved = true;
    SavePreferences();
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
