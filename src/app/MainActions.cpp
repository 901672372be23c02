// The action list, menus, tool bar and pop-up menu, and their enabling.

#include "MainWindow.h"

#include "ui_MainWindow.h"

#include "ErrorLog.h"
#include "ImageList.h"
#include "Lookups.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace {
constexpr const char *MAIN_UNIT = "Main";
constexpr int NO_IMAGE = -1;

// Runs an edit command (cut, copy ...) on the focused widget when it offers it.
void EditFocused(const char *method)
{
    QWidget *w = QApplication::focusWidget();
    if (w && w->metaObject()->indexOfMethod(QByteArray(method) + "()") >= 0)
        QMetaObject::invokeMethod(w, method);
}
} // namespace

void TfrmMain::CreateActions()
{
    auto makeAction = [this](const char *name, const QString &caption, const QString &hint,
                             const QKeySequence &shortcut, int image, bool windowShortcut = true) {
        auto *act = new QAction(caption, this);
        act->setObjectName(QString::fromLatin1(name));
        if (!hint.isEmpty()) {
            act->setToolTip(hint);
            act->setStatusTip(hint);
        }
        if (!shortcut.isEmpty())
            act->setShortcut(shortcut);
        if (image != NO_IMAGE)
            act->setIcon(MainImage(image));
        // Every command is reachable by its shortcut, whether or not a menu shows it.
        if (windowShortcut)
            addAction(act);
        return act;
    };

    actNewEvent = makeAction("actNewEvent", QStringLiteral("Add &New Event..."), QStringLiteral("Create a new event."),
                             QKeySequence(Qt::CTRL | Qt::Key_N), IMG_NEW_EVENT);
    actPlannedEvent = makeAction("actPlannedEvent", QStringLiteral("Add &Planned Event..."),
                                 QStringLiteral("Add a planned event."), QKeySequence(Qt::CTRL | Qt::Key_P),
                                 IMG_PLANNED_EVENT);
    actModifyEvent = makeAction("actModifyEvent", QStringLiteral("&Modify Event..."),
                                QStringLiteral("Modify the selected event."), QKeySequence(Qt::CTRL | Qt::Key_F),
                                IMG_MODIFY_EVENT);
    actConvertPlannedEvent = makeAction("actConvertPlannedEvent", QStringLiteral("&Log Planned Event"),
                                        QStringLiteral("Convert the planned event to a log entry."),
                                        QKeySequence(Qt::CTRL | Qt::Key_L), IMG_LOG_PLANNED);
    actDelete = makeAction("actDelete", QStringLiteral("&Delete"), QStringLiteral("Delete the selected event."),
                           QKeySequence(), IMG_DELETE);
    actImport = makeAction("actImport", QStringLiteral("&Import..."), QStringLiteral("Import external data"),
                           QKeySequence(Qt::CTRL | Qt::Key_I), IMG_IMPORT);
    actExportEvents = makeAction("actExportEvents", QStringLiteral("&Export..."), QStringLiteral("Export event data."),
                                 QKeySequence(Qt::CTRL | Qt::Key_E), IMG_EXPORT);
    actViewCourseMap = makeAction("actViewCourseMap", QStringLiteral("&Course Map..."),
                                  QStringLiteral("View the course map."), QKeySequence(Qt::CTRL | Qt::Key_M),
                                  IMG_COURSE_MAP);
    actViewRaceWebsite = makeAction("actViewRaceWebsite", QStringLiteral("&Race Website..."),
                                    QStringLiteral("View the race website."), QKeySequence(Qt::CTRL | Qt::Key_W),
                                    IMG_RACE_WEBSITE);
    actRefresh = makeAction("actRefresh", QStringLiteral("&Refresh"), QStringLiteral("Refresh the event data."),
                            QKeySequence(Qt::Key_F5), 15);
    actDateSearch = makeAction("actDateSearch", QStringLiteral("Date &Range Search..."),
                               QStringLiteral("Search events by date."), QKeySequence(Qt::CTRL | Qt::Key_R),
                               IMG_DATE_RANGE);
    actModifySearch = makeAction("actModifySearch", QStringLiteral("Modify Search"), QString(), QKeySequence(),
                                 NO_IMAGE);
    actToolsReports = makeAction("actToolsReports", QStringLiteral("&Tools && Reports..."),
                                 QStringLiteral("Launch Tools & Reports window."), QKeySequence(Qt::CTRL | Qt::Key_T),
                                 42);
    actViewSummaryReport = makeAction("actViewSummaryReport", QStringLiteral("View &Summary Report..."), QString(),
                                      QKeySequence(), IMG_SUMMARY_REPORT);
    actViewDetailedReport = makeAction("actViewDetailedReport", QStringLiteral("View &Detailed Report..."), QString(),
                                       QKeySequence(), IMG_DETAILED_REPORT);
    actSettings = makeAction("actSettings", QStringLiteral("&Settings..."), QStringLiteral("Configure system settings."),
                             QKeySequence(Qt::CTRL | Qt::Key_S), 17);
    actDataMgmt = makeAction("actDataMgmt", QStringLiteral("&Data Management..."),
                             QStringLiteral("Manage Users, Event Types, Courses, Races and Gear."),
                             QKeySequence(Qt::CTRL | Qt::Key_D), 19);
    actNewUser = makeAction("actNewUser", QStringLiteral("&Add New User..."), QStringLiteral("Create a new user."),
                            QKeySequence(Qt::CTRL | Qt::Key_U), 5);
    actHelpContents = makeAction("actHelpContents", QStringLiteral("&Contents"), QStringLiteral("Display Help."),
                                 QKeySequence(Qt::Key_F1), 36);
    actReconcileGear = makeAction("actReconcileGear", QStringLiteral("Reconcile &Gear"), QString(),
                                  QKeySequence(Qt::CTRL | Qt::Key_G), 50);
    // Recomputing gear totals is offered by no menu and stays disabled.
    actReconcileGear->setEnabled(false);

    // The standard edit actions. Edit controls handle these keys themselves, so
    // the actions take no window-wide shortcut and only serve the hidden Edit menu.
    actEditCut = makeAction("actEditCut", QStringLiteral("Cu&t"), QString(), QKeySequence(QKeySequence::Cut), NO_IMAGE,
                            false);
    actEditCopy = makeAction("actEditCopy", QStringLiteral("&Copy"), QString(), QKeySequence(QKeySequence::Copy),
                             NO_IMAGE, false);
    actEditPaste = makeAction("actEditPaste", QStringLiteral("&Paste"), QString(), QKeySequence(QKeySequence::Paste),
                              NO_IMAGE, false);
    actEditSelectAll = makeAction("actEditSelectAll", QStringLiteral("Select &All"), QString(),
                                  QKeySequence(QKeySequence::SelectAll), NO_IMAGE, false);
    actEditUndo = makeAction("actEditUndo", QStringLiteral("&Undo"), QString(), QKeySequence(QKeySequence::Undo),
                             NO_IMAGE, false);
    for (QAction *editAction : {actEditCut, actEditCopy, actEditPaste, actEditSelectAll, actEditUndo})
        editAction->setShortcutContext(Qt::WidgetShortcut);

    mnuMainExit = new QAction(QStringLiteral("E&xit"), this);
    mnuMainExit->setObjectName(QStringLiteral("mnuMainExit"));
    mnuAbout = new QAction(QStringLiteral("About..."), this);
    mnuAbout->setObjectName(QStringLiteral("mnuAbout"));

    // ---- handlers
    connect(actNewEvent, &QAction::triggered, this, [this] { actNewEventExecute(); });
    connect(actPlannedEvent, &QAction::triggered, this, [this] { actPlannedEventExecute(); });
    connect(actModifyEvent, &QAction::triggered, this, [this] { actModifyEventExecute(); });
    connect(actConvertPlannedEvent, &QAction::triggered, this, [this] { actConvertPlannedEventExecute(); });
    connect(actDelete, &QAction::triggered, this, [this] { actDeleteExecute(); });
    connect(actImport, &QAction::triggered, this, [this] { actImportExecute(); });
    connect(actExportEvents, &QAction::triggered, this, [this] { actExportEventsExecute(); });
    connect(actViewCourseMap, &QAction::triggered, this, [this] { actViewCourseMapExecute(); });
    connect(actViewRaceWebsite, &QAction::triggered, this, [this] { actViewRaceWebsiteExecute(); });
    connect(actRefresh, &QAction::triggered, this, [this] { actRefreshExecute(); });
    connect(actDateSearch, &QAction::triggered, this, [this] { actDateSearchExecute(); });
    // actModifySearch is in no menu: a double click on a saved search runs it.
    connect(actModifySearch, &QAction::triggered, this, [this] { actModifySearchExecute(); });
    connect(actToolsReports, &QAction::triggered, this, [this] { actToolsReportsExecute(); });
    connect(actViewSummaryReport, &QAction::triggered, this, [this] { actViewSummaryReportExecute(false); });
    connect(actViewDetailedReport, &QAction::triggered, this, [this] { actViewSummaryReportExecute(true); });
    connect(actSettings, &QAction::triggered, this, [this] { actSettingsExecute(); });
    connect(actDataMgmt, &QAction::triggered, this, [this] { actDataMgmtExecute(); });
    connect(actNewUser, &QAction::triggered, this, [this] { actNewUserExecute(); });
    connect(actHelpContents, &QAction::triggered, this, [this] { actHelpContentsExecute(); });
    connect(actReconcileGear, &QAction::triggered, this, [this] { actReconcileGearExecute(); });
    connect(actEditCut, &QAction::triggered, this, [] { EditFocused("cut"); });
    connect(actEditCopy, &QAction::triggered, this, [] { EditFocused("copy"); });
    connect(actEditPaste, &QAction::triggered, this, [] { EditFocused("paste"); });
    connect(actEditSelectAll, &QAction::triggered, this, [] { EditFocused("selectAll"); });
    connect(actEditUndo, &QAction::triggered, this, [] { EditFocused("undo"); });
    connect(mnuMainExit, &QAction::triggered, this, [this] { mnuMainExitClick(); });
    connect(mnuAbout, &QAction::triggered, this, [this] { mnuAboutClick(); });

    // ---- class filter entries: one exclusive group per menu
    static const char *const menuFilterCaptions[6] = {"&Show All", "&Run", "&Bike", "S&wim", "&Multisport", "&Other"};
    static const char *const popFilterCaptions[6] = {"Filter: &All Events",       "Filter: R&un Events",
                                                     "Filter: &Bike Events",      "Filter: S&wim Events",
                                                     "Filter: &Multisport Events", "Filter: &Other Events"};
    static const char *const menuFilterNames[6] = {"mnuFilterAll",   "mnuFilterRun",   "mnuFilterBike",
                                                   "mnuFilterSwim",  "mnuFilterMulti", "mnuFilterOther"};
    static const char *const popFilterNames[6] = {"popFilterAll",  "popFilterRun",   "popFilterBike",
                                                  "popFilterSwim", "popFilterMulti", "popFilterOther"};
    auto *menuFilterGroup = new QActionGroup(this);
    auto *popFilterGroup = new QActionGroup(this);
    menuFilterGroup->setExclusive(true);
    popFilterGroup->setExclusive(true);
    for (int i = 0; i < 6; ++i) {
        mnuFilter[i] = new QAction(QString::fromLatin1(menuFilterCaptions[i]), menuFilterGroup);
        mnuFilter[i]->setObjectName(QString::fromLatin1(menuFilterNames[i]));
        popFilter[i] = new QAction(QString::fromLatin1(popFilterCaptions[i]), popFilterGroup);
        popFilter[i]->setObjectName(QString::fromLatin1(popFilterNames[i]));
        for (QAction *entry : {mnuFilter[i], popFilter[i]}) {
            entry->setCheckable(true);
            entry->setChecked(i == 0);
            connect(entry, &QAction::triggered, this, [this, i] { SetFilterByClass(i); });
        }
    }

    // ---- main menu
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("mnuMain"));

    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    file->addAction(actImport);
    file->addAction(actExportEvents);
    file->addSeparator();
    file->addAction(actNewEvent);
    file->addAction(actPlannedEvent);
    file->addAction(actModifyEvent);
    file->addAction(actConvertPlannedEvent);
    file->addSeparator();
    file->addAction(actDelete);
    file->addSeparator();
    file->addAction(mnuMainExit);

    QMenu *edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    edit->addAction(actEditCut);
    edit->addAction(actEditCopy);
    edit->addAction(actEditPaste);
    edit->menuAction()->setVisible(false);

    QMenu *view = bar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("mnuView"));
    view->addAction(actRefresh);
    view->addSeparator();
    view->addAction(actViewCourseMap);
    view->addAction(actViewRaceWebsite);
    view->addSeparator();
    QMenu *filter = view->addMenu(QStringLiteral("&Filter Event Classes"));
    filter->setObjectName(QStringLiteral("mnuFilter"));
    for (QAction *entry : mnuFilter)
        filter->addAction(entry);

    QMenu *tools = bar->addMenu(QStringLiteral("&Tools"));
    tools->setObjectName(QStringLiteral("mnuTools"));
    tools->addAction(actDateSearch);
    tools->addSeparator();
    tools->addAction(actToolsReports);
    tools->addAction(actViewSummaryReport);
    tools->addAction(actViewDetailedReport);
    tools->addSeparator();
    tools->addAction(actSettings);
    tools->addAction(actDataMgmt);

    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    help->addAction(actHelpContents);
    help->addAction(mnuAbout);

    // ---- pop-up menu of the tree, the totals panel, the event list and the detail pages
    popMain = new QMenu(this);
    popMain->setObjectName(QStringLiteral("popMain"));
    popMain->addAction(actImport);
    popMain->addAction(actExportEvents);
    popMain->addSeparator();
    popMain->addAction(actNewEvent);
    popMain->addAction(actPlannedEvent);
    popMain->addAction(actModifyEvent);
    popMain->addAction(actConvertPlannedEvent);
    popMain->addSeparator();
    popMain->addAction(actDelete);
    popMain->addSeparator();
    for (QAction *entry : popFilter)
        popMain->addAction(entry);
    popMain->addSeparator();
    popMain->addAction(actRefresh);
    popMain->addAction(actViewCourseMap);
    popMain->addAction(actViewRaceWebsite);
    popMain->addSeparator();
    popMain->addAction(actDateSearch);
    popMain->addSeparator();
    popMain->addAction(actToolsReports);
    popMain->addAction(actViewSummaryReport);
    popMain->addAction(actViewDetailedReport);
    popMain->addSeparator();
    popMain->addAction(actSettings);
    popMain->addAction(actDataMgmt);

    for (QWidget *w : std::initializer_list<QWidget *>{ui->trvEvents, ui->pnlSummary, ui->lstDetails, ui->pgcEventData}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint &pos) { popMain->popup(w->mapToGlobal(pos)); });
    }

    // ---- tool bar
    tbMain = new QToolBar(QStringLiteral("tbMain"), this);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setMovable(false);
    tbMain->setFloatable(false);
    tbMain->setToolButtonStyle(Qt::ToolButtonIconOnly);
    addToolBar(Qt::TopToolBarArea, tbMain);
    tbMain->addAction(actNewEvent);
    tbMain->addAction(actPlannedEvent);
    tbMain->addAction(actModifyEvent);
    tbMain->addAction(actConvertPlannedEvent);
    tbMain->addSeparator();
    tbMain->addAction(actDelete);
    tbMain->addSeparator();
    tbMain->addAction(actViewCourseMap);
    tbMain->addAction(actViewRaceWebsite);
    tbMain->addSeparator();
    tbMain->addAction(actImport);
    tbMain->addAction(actExportEvents);
    tbMain->addSeparator();
    tbMain->addAction(actDateSearch);
    tbMain->addAction(actToolsReports);
    tbMain->addSeparator();
    tbMain->addAction(actSettings);
    tbMain->addAction(actDataMgmt);
    tbMain->addSeparator();
    tbMain->addAction(actRefresh);
    tbMain->addAction(actHelpContents);
    // The tool bar's import button has a hint of its own (the action's lacks the full stop).
    if (QWidget *importButton = tbMain->widgetForAction(actImport))
        importButton->setToolTip(QStringLiteral("Import external data."));

    EnableUserControls();
}

void TfrmMain::EnableUserControls()
{
    try {
        QTreeWidgetItem *selected = ui->trvEvents->currentItem();
        QTreeWidgetItem *parent = selected && selected->parent() ? selected->parent() : selected;
        const int selectedType = NodeTypeOf(selected);
        const int parentType = NodeTypeOf(parent);
        const bool eventSelected = selectedType == NODE_PLANNED_EVENT || selectedType == NODE_LOGGED_EVENT;
        const bool searchSelected = selectedType == NODE_SAVED_SEARCH;
        const bool oneRowSelected = SelectedListRows().size() == 1;

        auto setEnabled = [](QAction *act, bool enabled, int enabledImage, int disabledImage) {
            act->setEnabled(enabled);
            act->setIcon(MainImage(enabled ? enabledImage : disabledImage));
        };

        // Course map and race web site follow the event whose details are shown.
        bool mapExists = false;
        bool webSiteExists = false;
        if (eventSelected) {
            const TEventInfoStructure *shown = EventOf(FindEventNode(ShownEvent()));
            if (!shown)
                shown = EventOf(selected);
            if (shown) {
                mapExists = CourseMapExists(shown->evt_crs_id);
                webSiteExists = RaceWebSiteExists(shown->evt_crs_id);
            }
        }
        setEnabled(actViewCourseMap, mapExists, IMG_COURSE_MAP, IMG_COURSE_MAP_DISABLED);
        setEnabled(actViewRaceWebsite, webSiteExists, IMG_RACE_WEBSITE, IMG_RACE_WEBSITE_DISABLED);

        const bool haveUser = State().CurrentUser >= 0;
        setEnabled(actNewEvent, haveUser, IMG_NEW_EVENT, IMG_NEW_EVENT_DISABLED);
        setEnabled(actPlannedEvent, haveUser, IMG_PLANNED_EVENT, IMG_PLANNED_EVENT_DISABLED);
        setEnabled(actImport, haveUser, IMG_IMPORT, IMG_IMPORT_DISABLED);

        setEnabled(actDelete, eventSelected || searchSelected || oneRowSelected, IMG_DELETE, IMG_DELETE_DISABLED);

        const bool reports = (selectedType == NODE_WEEK || searchSelected) && parentType != NODE_PLANNED_EVENTS;
        setEnabled(actViewSummaryReport, reports, IMG_SUMMARY_REPORT, IMG_SUMMARY_REPORT_DISABLED);
        setEnabled(actViewDetailedReport, reports, IMG_DETAILED_REPORT, IMG_DETAILED_REPORT_DISABLED);

        setEnabled(actModifyEvent, eventSelected || oneRowSelected, IMG_MODIFY_EVENT, IMG_MODIFY_EVENT_DISABLED);
        setEnabled(actConvertPlannedEvent, selectedType == NODE_PLANNED_EVENT, IMG_LOG_PLANNED,
                   IMG_LOG_PLANNED_DISABLED);

        // Export is always offered.
        setEnabled(actExportEvents, true, IMG_EXPORT, IMG_EXPORT_DISABLED);
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "EnableUserControls", e);
    }
}
