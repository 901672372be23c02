// The action list, menus, tool bar and pop-up menu, and their enabling. The
// commands are a table of descriptions; the menus and the tool bar are lists
// of the actions they show.

#include "ClassFilterController.h"
#include "EventListController.h"
#include "EventTreeController.h"
#include "SavedSearchController.h"
#include "MainWindow.h"

#include "ui_MainWindow.h"

#include "DetailPanes.h"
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

#include <vector>

namespace {
// Name under which EnableUserControls reports a caught exception to ReportException, together with
// the method's name.
constexpr const char *MAIN_UNIT = "Main";
// Marks an action that gets no icon; CreateActions skips setIcon for it, so every index of the
// image list, zero included, stays usable.
constexpr int NO_IMAGE = -1;

// Runs an edit command (cut, copy ...) on the focused widget when it offers it.
void EditFocused(const char *method)
{
    // Does nothing when no widget has the focus.
    QWidget *w = QApplication::focusWidget();
    // indexOfMethod looks up a normalized signature, so "cut" becomes "cut()"; only a widget with
    // a no-argument slot or invokable method of that name is called, and any other focused widget
    // ignores the command.
    if (w && w->metaObject()->indexOfMethod(QByteArray(method) + "()") >= 0)
        QMetaObject::invokeMethod(w, method);
}

// One command of the action list.
struct TActionSpec {
    // Pointer to the TfrmMain member that CreateActions fills with the created action, so the
    // table alone decides which member holds which command.
    QAction *TfrmMain::*member;
    const char *name;
    const char *caption;
    // Tested through its first character in CreateActions: an empty text leaves both tool tip and
    // status tip unset.
    const char *hint;   // empty: none
    QKeySequence shortcut;
    // An IMG_* index, a bare number for the unnamed command images, or NO_IMAGE.
    int image;
    // Plain function pointer; the table's lambdas capture nothing, so they convert to it.
    void (*run)(TfrmMain &);
    // Window-wide shortcut; the edit actions leave their keys to the edit controls.
    bool windowShortcut = true;
};

// Ctrl(Qt::Key_N) yields Ctrl+N; Qt::CTRL ORed with the key gives the combined key code.
QKeySequence Ctrl(Qt::Key key) { return QKeySequence(Qt::CTRL | key); }

// Built once, on the first call, and shared by every later call; CreateActions makes one QAction
// per entry, in table order.
const std::vector<TActionSpec> &ActionSpecs()
{
    using W = TfrmMain;
    // The image indexes 15, 42, 17, 19, 5, 36 and 50 match the unnamed constants of ImageList.cpp,
    // so MainImage finds pictures for them.
    static const std::vector<TActionSpec> specs = {
        {&W::actNewEvent, "actNewEvent", "Add &New Event...", "Create a new event.", Ctrl(Qt::Key_N), IMG_NEW_EVENT,
         [](W &w) { w.actNewEventExecute(); }},
        {&W::actPlannedEvent, "actPlannedEvent", "Add &Planned Event...", "Add a planned event.", Ctrl(Qt::Key_P),
         IMG_PLANNED_EVENT, [](W &w) { w.actPlannedEventExecute(); }},
        {&W::actModifyEvent, "actModifyEvent", "&Modify Event...", "Modify the selected event.", Ctrl(Qt::Key_F),
         IMG_MODIFY_EVENT, [](W &w) { w.actModifyEventExecute(); }},
        {&W::actConvertPlannedEvent, "actConvertPlannedEvent", "&Log Planned Event",
         "Convert the planned event to a log entry.", Ctrl(Qt::Key_L), IMG_LOG_PLANNED,
         [](W &w) { w.actConvertPlannedEventExecute(); }},
        {&W::actDelete, "actDelete", "&Delete", "Delete the selected event.", QKeySequence(), IMG_DELETE,
         [](W &w) { w.actDeleteExecute(); }},
        {&W::actImport, "actImport", "&Import...", "Import external data", Ctrl(Qt::Key_I), IMG_IMPORT,
         [](W &w) { w.actImportExecute(); }},
        {&W::actExportEvents, "actExportEvents", "&Export...", "Export event data.", Ctrl(Qt::Key_E), IMG_EXPORT,
         [](W &w) { w.actExportEventsExecute(); }},
        {&W::actViewCourseMap, "actViewCourseMap", "&Course Map...", "View the course map.", Ctrl(Qt::Key_M),
         IMG_COURSE_MAP, [](W &w) { w.actViewCourseMapExecute(); }},
        {&W::actViewRaceWebsite, "actViewRaceWebsite", "&Race Website...", "View the race website.", Ctrl(Qt::Key_W),
         IMG_RACE_WEBSITE, [](W &w) { w.actViewRaceWebsiteExecute(); }},
        {&W::actRefresh, "actRefresh", "&Refresh", "Refresh the event data.", QKeySequence(Qt::Key_F5), 15,
         [](W &w) { w.actRefreshExecute(); }},
        {&W::actDateSearch, "actDateSearch", "Date &Range Search...", "Search events by date.", Ctrl(Qt::Key_R),
         IMG_DATE_RANGE, [](W &w) { w.Searches().actDateSearchExecute(); }},
        // In no menu: a double click on a saved search runs it.
        {&W::actModifySearch, "actModifySearch", "Modify Search", "", QKeySequence(), NO_IMAGE,
         [](W &w) { w.Searches().actModifySearchExecute(); }},
        {&W::actToolsReports, "actToolsReports", "&Tools && Reports...", "Launch Tools & Reports window.",
         Ctrl(Qt::Key_T), 42, [](W &w) { w.actToolsReportsExecute(); }},
        {&W::actViewSummaryReport, "actViewSummaryReport", "View &Summary Report...", "", QKeySequence(),
         IMG_SUMMARY_REPORT, [](W &w) { w.actViewSummaryReportExecute(false); }},
        {&W::actViewDetailedReport, "actViewDetailedReport", "View &Detailed Report...", "", QKeySequence(),
         IMG_DETAILED_REPORT, [](W &w) { w.actViewSummaryReportExecute(true); }},
        {&W::actSettings, "actSettings", "&Settings...", "Configure system settings.", Ctrl(Qt::Key_S), 17,
         [](W &w) { w.actSettingsExecute(); }},
        {&W::actDataMgmt, "actDataMgmt", "&Data Management...", "Manage Users, Event Types, Courses, Races and Gear.",
         Ctrl(Qt::Key_D), 19, [](W &w) { w.actDataMgmtExecute(); }},
        {&W::actNewUser, "actNewUser", "&Add New User...", "Create a new user.", Ctrl(Qt::Key_U), 5,
         [](W &w) { w.actNewUserExecute(); }},
        {&W::actHelpContents, "actHelpContents", "&Contents", "Display Help.", QKeySequence(Qt::Key_F1), 36,
         [](W &w) { w.actHelpContentsExecute(); }},
        {&W::actReconcileGear, "actReconcileGear", "Reconcile &Gear", "", Ctrl(Qt::Key_G), 50,
         [](W &w) { w.actReconcileGearExecute(); }},
        {&W::actEditCut, "actEditCut", "Cu&t", "", QKeySequence(QKeySequence::Cut), NO_IMAGE,
         [](W &) { EditFocused("cut"); }, false},
        {&W::actEditCopy, "actEditCopy", "&Copy", "", QKeySequence(QKeySequence::Copy), NO_IMAGE,
         [](W &) { EditFocused("copy"); }, false},
        {&W::actEditPaste, "actEditPaste", "&Paste", "", QKeySequence(QKeySequence::Paste), NO_IMAGE,
         [](W &) { EditFocused("paste"); }, false},
        {&W::actEditSelectAll, "actEditSelectAll", "Select &All", "", QKeySequence(QKeySequence::SelectAll), NO_IMAGE,
         [](W &) { EditFocused("selectAll"); }, false},
        {&W::actEditUndo, "actEditUndo", "&Undo", "", QKeySequence(QKeySequence::Undo), NO_IMAGE,
         [](W &) { EditFocused("undo"); }, false},
        {&W::mnuMainExit, "mnuMainExit", "E&xit", "", QKeySequence(), NO_IMAGE, [](W &w) { w.mnuMainExitClick(); },
         false},
        {&W::mnuAbout, "mnuAbout", "About...", "", QKeySequence(), NO_IMAGE, [](W &w) { w.mnuAboutClick(); }, false},
    };
    return specs;
}

// Adds entries to a menu or tool bar; a null entry is a separator.
template <typename Target> void AddEntries(Target *target, std::initializer_list<QAction *> entries)
{
    // Entries are added in list order, so the order of the initializer list is the order shown.
    for (QAction *entry : entries) {
        // Consecutive nulls give consecutive separators; nothing collapses them here.
        if (entry)
            target->addAction(entry);
        else
            target->addSeparator();
    }
}

// The object name lets the menu be found with findChild by that name.
QMenu *AddMenu(QMenuBar *bar, const QString &caption, const char *name, std::initializer_list<QAction *> entries)
{
    QMenu *menu = bar->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    AddEntries(menu, entries);
    return menu;
}

// The class filter entries: one exclusive group per menu, "Show All" chosen.
void CreateFilterEntries(TfrmMain &w, QAction *(&entries)[6], const char *const (&captions)[6],
                         const char *const (&names)[6])
{
    // The group is owned by the window and each action by the group, so all live as long as the
    // window.
    auto *group = new QActionGroup(&w);
    group->setExclusive(true);
    // Fills all six slots of the caller's array; the array references make a list of any other
    // length fail to compile.
    for (int i = 0; i < 6; ++i) {
        entries[i] = new QAction(QString::fromLatin1(captions[i]), group);
        entries[i]->setObjectName(QString::fromLatin1(names[i]));
        entries[i]->setCheckable(true);
        // Only index 0 starts checked; being exclusive, the group then keeps exactly one entry
        // checked as the user picks.
        entries[i]->setChecked(i == 0);
        // The lambda keeps the index by value, so entry 2 always passes 2; the window as context
        // object drops the connection when it is destroyed.
        QObject::connect(entries[i], &QAction::triggered, &w, [&w, i] { w.ClassFilter().SetFilterByClass(i); });
    }
}

// Reads the action members and ClassFilter().mnuFilter, so it must run after both are filled in
// CreateActions.
void CreateMainMenu(TfrmMain &w)
{
    QMenuBar *bar = w.menuBar();
    bar->setObjectName(QStringLiteral("mnuMain"));
    AddMenu(bar, QStringLiteral("&File"), "mnuFile",
            {w.actImport, w.actExportEvents, nullptr, w.actNewEvent, w.actPlannedEvent, w.actModifyEvent,
             w.actConvertPlannedEvent, nullptr, w.actDelete, nullptr, w.mnuMainExit});
    QMenu *edit = AddMenu(bar, QStringLiteral("&Edit"), "mnuEdit", {w.actEditCut, w.actEditCopy, w.actEditPaste});
    // The Edit menu is built with its three actions but not shown in the menu bar.
    edit->menuAction()->setVisible(false);
    QMenu *view = AddMenu(bar, QStringLiteral("&View"), "mnuView",
                          {w.actRefresh, nullptr, w.actViewCourseMap, w.actViewRaceWebsite, nullptr});
    QMenu *filter = view->addMenu(QStringLiteral("&Filter Event Classes"));
    filter->setObjectName(QStringLiteral("mnuFilter"));
    // The filter entries are added as they stand, with no separators, in index order.
    for (QAction *entry : w.ClassFilter().mnuFilter)
        filter->addAction(entry);
    AddMenu(bar, QStringLiteral("&Tools"), "mnuTools",
            {w.actDateSearch, nullptr, w.actToolsReports, w.actViewSummaryReport, w.actViewDetailedReport, nullptr,
             w.actSettings, w.actDataMgmt});
    AddMenu(bar, QStringLiteral("&Help"), "mnuHelp", {w.actHelpContents, w.mnuAbout});
}

// The returned menu is parented to the window, which owns it; the caller keeps the pointer in
// popMain.
QMenu *CreatePopupMenu(TfrmMain &w)
{
    auto *pop = new QMenu(&w);
    pop->setObjectName(QStringLiteral("popMain"));
    AddEntries(pop, {w.actImport, w.actExportEvents, nullptr, w.actNewEvent, w.actPlannedEvent, w.actModifyEvent,
                     w.actConvertPlannedEvent, nullptr, w.actDelete, nullptr});
    // The pop-up uses the popFilter group, a separate exclusive group from the View menu's
    // entries.
    for (QAction *entry : w.ClassFilter().popFilter)
        pop->addAction(entry);
    AddEntries(pop, {nullptr, w.actRefresh, w.actViewCourseMap, w.actViewRaceWebsite, nullptr, w.actDateSearch, nullptr,
                     w.actToolsReports, w.actViewSummaryReport, w.actViewDetailedReport, nullptr, w.actSettings,
                     w.actDataMgmt});
    return pop;
}

QToolBar *CreateToolBar(TfrmMain &w)
{
    // The title is the text shown where Qt lists tool bars, such as the main window's own context
    // menu.
    auto *bar = new QToolBar(QStringLiteral("tbMain"), &w);
    bar->setObjectName(QStringLiteral("tbMain"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Added before the buttons, so widgetForAction below finds the button made for actImport.
    w.addToolBar(Qt::TopToolBarArea, bar);
    AddEntries(bar, {w.actNewEvent, w.actPlannedEvent, w.actModifyEvent, w.actConvertPlannedEvent, nullptr,
                     w.actDelete, nullptr, w.actViewCourseMap, w.actViewRaceWebsite, nullptr, w.actImport,
                     w.actExportEvents, nullptr, w.actDateSearch, w.actToolsReports, nullptr, w.actSettings,
                     w.actDataMgmt, nullptr, w.actRefresh, w.actHelpContents});
    // The tool bar's import button has a hint of its own (the action's lacks the full stop).
    if (QWidget *importButton = bar->widgetForAction(w.actImport))
        importButton->setToolTip(QStringLiteral("Import external data."));
    // The window owns the tool bar; the caller stores it in tbMain.
    return bar;
}
} // namespace

// Order matters: the actions must exist before the filter entries, menus, pop-up and tool bar that
// read them, and EnableUserControls comes last because it touches the actions.
void TfrmMain::CreateActions()
{
    // For each entry, caption, name, tips, shortcut, icon, shortcut scope and handler are set,
    // then the action is stored in its member.
    for (const TActionSpec &spec : ActionSpecs()) {
        auto *act = new QAction(QString::fromUtf8(spec.caption), this);
        act->setObjectName(QString::fromLatin1(spec.name));
        if (*spec.hint) {
            act->setToolTip(QString::fromUtf8(spec.hint));
            act->setStatusTip(QString::fromUtf8(spec.hint));
        }
        // An empty shortcut is left unset, so such an action keeps Qt's default of none.
        if (!spec.shortcut.isEmpty())
            act->setShortcut(spec.shortcut);
        if (spec.image != NO_IMAGE)
            act->setIcon(MainImage(spec.image));
        // Every command is reachable by its shortcut, whether or not a menu shows it.
        if (spec.windowShortcut)
            addAction(act);
        else if (!spec.shortcut.isEmpty())
            act->setShortcutContext(Qt::WidgetShortcut);
        // Copied out of the spec so the lambda captures a function pointer, not a reference into
        // the table.
        const auto run = spec.run;
        connect(act, &QAction::triggered, this, [this, run] { run(*this); });
        // Stores the action through the pointer to member, such as actNewEvent for the first
        // entry.
        this->*spec.member = act;
    }
    // Recomputing gear totals is offered by no menu and stays disabled.
    actReconcileGear->setEnabled(false);

    // Index i of each array is the class index that SetFilterByClass receives: 0 all, 1 run, 2
    // bike, 3 swim, 4 multisport, 5 other.
    static const char *const menuFilterCaptions[6] = {"&Show All", "&Run", "&Bike", "S&wim", "&Multisport", "&Other"};
    static const char *const popFilterCaptions[6] = {"Filter: &All Events",       "Filter: R&un Events",
                                                     "Filter: &Bike Events",      "Filter: S&wim Events",
                                                     "Filter: &Multisport Events", "Filter: &Other Events"};
    static const char *const menuFilterNames[6] = {"mnuFilterAll",   "mnuFilterRun",   "mnuFilterBike",
                                                   "mnuFilterSwim",  "mnuFilterMulti", "mnuFilterOther"};
    static const char *const popFilterNames[6] = {"popFilterAll",  "popFilterRun",   "popFilterBike",
                                                  "popFilterSwim", "popFilterMulti", "popFilterOther"};
    // Two groups of six actions are made, one for the View menu and one for the pop-up.
    CreateFilterEntries(*this, m_filter->mnuFilter, menuFilterCaptions, menuFilterNames);
    CreateFilterEntries(*this, m_filter->popFilter, popFilterCaptions, popFilterNames);

    CreateMainMenu(*this);
    // The pop-up menu of the tree, the totals panel, the event list and the detail pages.
    popMain = CreatePopupMenu(*this);
    // Each widget asks for the menu through its signal, and the point it gives, local to that
    // widget, is mapped to screen coordinates for popup.
    for (QWidget *w : std::initializer_list<QWidget *>{ui->trvEvents, ui->pnlSummary, ui->lstDetails, ui->pgcEventData}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint &pos) { popMain->popup(w->mapToGlobal(pos)); });
    }
    tbMain = CreateToolBar(*this);

    // Sets the initial enabling and icons for the tree's current node, which may be null.
    EnableUserControls();
}

void TfrmMain::EnableUserControls()
{
    // Any std::exception is reported and swallowed, so a failure leaves the actions as they were
    // at the moment it occurred.
    try {
        QTreeWidgetItem *selected = ui->trvEvents->currentItem();
        // A top-level node counts as its own parent; a week under "Planned Events" has the branch
        // as parent, and a null selection gives a null parent.
        QTreeWidgetItem *parent = selected && selected->parent() ? selected->parent() : selected;
        const int selectedType = NodeTypeOf(selected);
        const int parentType = NodeTypeOf(parent);
        const bool eventSelected = selectedType == NODE_PLANNED_EVENT || selectedType == NODE_LOGGED_EVENT;
        const bool searchSelected = selectedType == NODE_SAVED_SEARCH;
        // A single selected row in the event list enables Delete and Modify even when the tree's
        // current node is no event.
        const bool oneRowSelected = m_list->SelectedRows().size() == 1;

        // Each action's icon swaps with its state: the disabled index draws the greyed copy of the
        // same picture.
        auto setEnabled = [](QAction *act, bool enabled, int enabledImage, int disabledImage) {
            act->setEnabled(enabled);
            act->setIcon(MainImage(enabled ? enabledImage : disabledImage));
        };

        // Course map and race web site follow the event whose details are shown.
        bool mapExists = false;
        bool webSiteExists = false;
        if (eventSelected) {
            // FindEventNode may load the branch and week of the event whose details are shown;
            // when that yields no event, the selected node's event is used instead.
            const TEventInfoStructure *shown = EventOf(m_tree->FindEventNode(m_details->Shown()));
            if (!shown)
                shown = EventOf(selected);
            if (shown) {
                mapExists = CourseMapExists(shown->evt_crs_id);
                webSiteExists = RaceWebSiteExists(shown->evt_crs_id);
            }
        }
        setEnabled(actViewCourseMap, mapExists, IMG_COURSE_MAP, IMG_COURSE_MAP_DISABLED);
        setEnabled(actViewRaceWebsite, webSiteExists, IMG_RACE_WEBSITE, IMG_RACE_WEBSITE_DISABLED);

        // Only a non-negative CurrentUser enables adding, planning and importing events.
        const bool haveUser = State().CurrentUser >= 0;
        setEnabled(actNewEvent, haveUser, IMG_NEW_EVENT, IMG_NEW_EVENT_DISABLED);
        setEnabled(actPlannedEvent, haveUser, IMG_PLANNED_EVENT, IMG_PLANNED_EVENT_DISABLED);
        setEnabled(actImport, haveUser, IMG_IMPORT, IMG_IMPORT_DISABLED);

        // Delete covers a selected event node, a saved search, or one selected list row.
        setEnabled(actDelete, eventSelected || searchSelected || oneRowSelected, IMG_DELETE, IMG_DELETE_DISABLED);

        // A week under "Event History" or any saved search enables reports; a week under "Planned
        // Events" has that branch as parent and leaves both disabled.
        const bool reports = (selectedType == NODE_WEEK || searchSelected) && parentType != NODE_PLANNED_EVENTS;
        setEnabled(actViewSummaryReport, reports, IMG_SUMMARY_REPORT, IMG_SUMMARY_REPORT_DISABLED);
        setEnabled(actViewDetailedReport, reports, IMG_DETAILED_REPORT, IMG_DETAILED_REPORT_DISABLED);

        setEnabled(actModifyEvent, eventSelected || oneRowSelected, IMG_MODIFY_EVENT, IMG_MODIFY_EVENT_DISABLED);
        // Converting applies only when a planned event node is current; a list row alone does not
        // enable it.
        setEnabled(actConvertPlannedEvent, selectedType == NODE_PLANNED_EVENT, IMG_LOG_PLANNED,
                   IMG_LOG_PLANNED_DISABLED);

        // Export is always offered.
        setEnabled(actExportEvents, true, IMG_EXPORT, IMG_EXPORT_DISABLED);
    } catch (const std::exception &e) {
        // Reported under the unit and method name; the exception does not propagate to the caller.
        ReportException(MAIN_UNIT, "EnableUserControls", e);
    }
}
