// The commands that change events, and those that open a window or a file.
//
// A command runs its dialog or its store call and then only says what the
// user meant to see (which node to select); the tree and the list follow the
// store's change notice, which places, moves and removes nodes and rows.
// Commands find their events by identity (status and identifier), never by a
// position in the tree: a dialog may run while nodes come and go, and the node
// a command started from is looked up again when the dialog has closed.

#include "MainWindow.h"
#include "WaitCursor.h"

#include "ui_MainWindow.h"

#include "CalendarController.h"
#include "DataModule.h"
#include "DetailPanes.h"
#include "ErrorLog.h"
#include "EventListController.h"
#include "EventTreeController.h"
#include "SavedSearchController.h"
#include "EventText.h"
#include "ImageList.h"
#include "Lookups.h"
#include "NewEntity.h"
#include "NewEvent.h"
#include "Splash.h"
#include "HelpWindow.h"
#include "UiService.h"
#include "UiHelpers.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QUrl>

#include "ActivityReport.h"

#include <optional>

namespace {
constexpr const char *MAIN_UNIT = "Main";

// The caption of a saved search, by its kind.
QString SearchCaption(const TSavedSearchRecord &search)
{
    switch (search.kind) {
    case SEARCH_SPECIFIED_DATE: return ProgramDateText(search.start);
    case SEARCH_BETWEEN_DATES: return ProgramDateText(search.start) + QStringLiteral(" - ") + ProgramDateText(search.end);
    case SEARCH_BEFORE_DATE: return QStringLiteral("Before ") + ProgramDateText(search.start);
    case SEARCH_AFTER_DATE: return QStringLiteral("After ") + ProgramDateText(search.start);
    default: return QString();
    }
}

// The tree shows the events of one user: a command whose dialog may change the
// current user rebuilds the tree when it did, so that nothing is stored for
// one user while another's events are shown.
void RebuildWhenUserChanged(TfrmMain &window, int userBefore)
{
    if (window.State().CurrentUser == userBefore)
        return;
    window.LoadUserEvents();
    window.State().SettingsChanged = false;
}

// The new-event and planned-event commands: open the editor in the given mode;
// the tree placed every event it stored, whichever button closed it (events
// stored with Save/New before Close are in the data file too). Afterwards the
// last one is selected when the preferences ask for it.
void AddEventsThroughEditor(TfrmMain &window, int mode, const char *procedure)
{
    const int status = mode == FORM_MODE_NEW_PLANNED_EVENT ? EVENT_PLANNED : EVENT_LOGGED;
    std::optional<TWaitCursor> wait;
    try {
        const auto dialog = TfrmNewEvent::CreateWithParam(&window, nullptr, mode);
        if (!dialog)
            return;
        dialog->exec();
        if (dialog->SavedEvents.empty())
            return;
        wait.emplace();
        if (window.State().AfterNewEvent == AFTER_NEW_SELECT_NEW) {
            const TEventKey last{status, dialog->SavedEvents.back().evt_id};
            if (QTreeWidgetItem *node = window.Tree().FindEventNode(last))
                window.Tree().Widget()->setCurrentItem(node);
        }
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, procedure, e);
    }
}
// The delete command on a saved search: after an explicit Yes (No and a
// closed box keep everything), the search leaves the settings and the tree,
// and the node that takes its place is listed.
void DeleteSavedSearch(TfrmMain &window, QTreeWidgetItem *search)
{
    if (ShowMessage(TUiService::Confirmation, QStringLiteral("Delete the selected search criteria?"),
                    TUiService::YesNoButtons, &window)
        != TUiService::Yes)
        return;
    QTreeWidget *tree = window.Tree().Widget();
    QTreeWidgetItem *selected = tree->currentItem();
    // A search the settings file still holds (the failure was told) stays
    // in the tree, as it will be at the next start.
    if (!window.Searches().DeleteUserDateSearch(search->text(0)))
        return;
    QTreeWidgetItem *dateRange = search->parent();
    if (dateRange && dateRange->indexOfChild(search) == dateRange->childCount() - 1) {
        window.List().ClearRows();
        tree->setCurrentItem(dateRange);
    }
    window.DeletingNode = true;
    delete search;
    window.DeletingNode = false;
    // The selection handler kept quiet while the node went: list the node
    // that took its place.
    if (tree->currentItem() != selected && tree->currentItem() != dateRange)
        window.RefreshCurrentNode();
    window.calendar()->RefreshMarks();
}
} // namespace

// ---------------------------------------------------------------- event commands

void TfrmMain::actNewEventExecute() { AddEventsThroughEditor(*this, FORM_MODE_NEW_EVENT, "actNewEventExecute"); }

void TfrmMain::actPlannedEventExecute()
{
    AddEventsThroughEditor(*this, FORM_MODE_NEW_PLANNED_EVENT, "actPlannedEventExecute");
}

void TfrmMain::actConvertPlannedEventExecute()
{
    std::optional<TWaitCursor> wait;
    try {
        QTreeWidgetItem *selected = ui->trvEvents->currentItem();
        const TEventInfoStructure *planned = NodeTypeOf(selected) == NODE_PLANNED_EVENT ? EventOf(selected) : nullptr;
        if (!planned)
            return;
        const TEventKey plannedKey = KeyOf(*planned);
        const auto dialog = TfrmNewEvent::CreateWithParam(this, planned, FORM_MODE_LOG_PLANNED_EVENT);
        if (!dialog)
            return;
        dialog->exec();
        if (dialog->result() == QDialog::Rejected || !dialog->DataChanged || dialog->SavedEvents.empty())
            return;
        wait.emplace();
        // The tree moved the logged event (the planned one's stored row) to
        // "Event History"; the last event logged is selected.
        const int lastId = dialog->SavedEvents.back().evt_id;
        const TEventKey loggedKey{EVENT_LOGGED, lastId > 0 ? lastId : plannedKey.id};
        if (QTreeWidgetItem *logged = m_tree->FindEventNode(loggedKey))
            ui->trvEvents->setCurrentItem(logged);
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "actConvertPlannedEventExecute", e);
    }
}

void TfrmMain::actModifyEventExecute()
{
    try {
        // The event: the selected event node, else the one row selected in the list.
        QTreeWidgetItem *selected = ui->trvEvents->currentItem();
        QTreeWidgetItem *target = EventOf(selected) ? selected : m_list->SelectedEventNode();
        const TEventInfoStructure *record = EventOf(target);
        if (record) {
            const int mode = NodeTypeOf(target) == NODE_PLANNED_EVENT ? FORM_MODE_MODIFY_PLANNED_EVENT
                                                                      : FORM_MODE_MODIFY_EVENT;
            // The tree, the list, the calendar and the detail panes follow
            // what the editor stores (an event whose week changed moves there
            // and stays selected).
            if (const auto dialog = TfrmNewEvent::CreateWithParam(this, record, mode))
                dialog->exec();
        }
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "actModifyEventExecute", e);
    }
    EnableUserControls();
}

void TfrmMain::actDeleteExecute()
{
    // DeletingNode never outlives the command, whichever way it ends.
    struct TResetFlag {
        bool &flag;
        ~TResetFlag() { flag = false; }
    } resetDeletingNode{DeletingNode};
    try {
        QTreeWidget *tree = ui->trvEvents;
        QTreeWidgetItem *selected = tree->currentItem();
        const int selectedType = NodeTypeOf(selected);

        // The target: the selected saved search or event node, else the event
        // of the list's selected row.
        QTreeWidgetItem *target = nullptr;
        if (selectedType == NODE_SAVED_SEARCH || EventOf(selected)) {
            target = selected;
        } else if (m_list->RowCount() > 0) {
            target = m_list->SelectedEventNode();
        }
        if (!target)
            return;

        if (NodeTypeOf(target) == NODE_SAVED_SEARCH) {
            DeleteSavedSearch(*this, target);
            return;
        }

        const TEventInfoStructure *record = EventOf(target);
        const QString question = QStringLiteral("Delete the selected event for ") + ProgramDateText(record->evt_date)
                                 + QStringLiteral("?");
        if (ShowMessage(TUiService::Confirmation, question, TUiService::YesNoButtons, this) != TUiService::Yes)
            return;

        TdbModule *db = dbModule();
        if (!db)
            throw std::runtime_error("The data file is not connected.");
        // The event's node, its emptied week and its row go on the store's
        // notice; the node is not touched after the delete.
        QTreeWidgetItem *week = target->parent();
        QTreeWidgetItem *branch = week ? week->parent() : nullptr;
        const QDate weekStart = AsNode(week) ? AsNode(week)->weekStart : QDate();
        const bool chosenInWeekList = selectedType == NODE_WEEK && week == selected;
        const int id = record->evt_id;
        const QString distance = record->evt_distance;
        const int scaleId = record->evt_scale_id;
        // A failed delete raises before anything goes: the event is then
        // still stored, and the handler reports it once.
        db->DeleteEvent(id, distance, scaleId);
        if (chosenInWeekList) {
            // The week whose list the event was chosen from stays selected
            // while it holds events; else its branch is.
            QTreeWidgetItem *left = m_tree->WeekNode(branch, weekStart);
            tree->setCurrentItem(left ? left : branch);
        }
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "actDeleteExecute", e);
    }
}

// ---------------------------------------------------------------- windows and files

void TfrmMain::actNewUserExecute()
{
    const int userBefore = State().CurrentUser;
    try {
        TfrmNewEntity dialog(this, FORM_MODE_NEW_USER, -1);
        dialog.exec();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "actNewUserExecute", e);
    }
    try {
        RebuildWhenUserChanged(*this, userBefore);
        EnableUserControls();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "actNewUserExecute", e);
    }
}

void TfrmMain::actViewCourseMapExecute()
{
    try {
        if (const TEventInfoStructure *event = EventOf(m_tree->FindEventNode(m_details->Shown())))
            ViewCourseMap(GetCourseFileName(event->evt_crs_id), this);
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "actViewCourseMapExecute", e);
    }
}

void TfrmMain::actViewRaceWebsiteExecute()
{
    try {
        if (const TEventInfoStructure *event = EventOf(m_tree->FindEventNode(m_details->Shown())))
            ViewCourseInfo(GetRaceWebSite(event->evt_crs_id), QStringLiteral("open"), this);
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "actViewRaceWebsiteExecute", e);
    }
}

void TfrmMain::actHelpContentsExecute()
{
    // The help ships in the program folder; the desktop's viewer opens it,
    // and where none does, the program's own help window shows it.
    const QString helpFile = GetAppPath() + QStringLiteral("Halvora.html");
    if (!QFileInfo(helpFile).isFile()) {
        ShowMessage(TUiService::Warning,
                    QStringLiteral("The help file could not be found:") + gblLineBreak
                        + QDir::toNativeSeparators(helpFile),
                    TUiService::OkButton, this);
        return;
    }
    if (!UiService().openUrl(QUrl::fromLocalFile(helpFile)))
        ShowHelpWindow(helpFile, this);
}

bool WeekReportDates(const QString &weekCaption, QString &startText, QString &endText)
{
    const QString format = QStringLiteral("MM/dd/yyyy");
    const QDate first = QDate::fromString(weekCaption.mid(0, 10), format);
    const QDate last = QDate::fromString(weekCaption.mid(13, 10), format);
    if (!first.isValid() || !last.isValid())
        return false;
    startText = ProgramDateText(first.addDays(-1));
    endText = ProgramDateText(last.addDays(1));
    return true;
}

bool SummaryReportArguments(QTreeWidgetItem *node, QString &startText, QString &endText, QString &title)
{
    TTreeNode *treeNode = AsNode(node);
    if (!treeNode)
        return false;
    if (treeNode->nodeType() == NODE_WEEK) {
        title = node->text(0);
        // The week knows its first day; its caption is not read back.
        if (!treeNode->weekStart.isValid())
            return WeekReportDates(title, startText, endText);
        startText = ProgramDateText(treeNode->weekStart.addDays(-1));
        endText = ProgramDateText(treeNode->weekStart.addDays(7));
        return true;
    }
    if (treeNode->nodeType() == NODE_SAVED_SEARCH) {
        const TSavedSearchRecord &search = treeNode->search();
        // The search's dates are inclusive, the report's bounds exclusive.
        SearchReportBounds(search.kind, search.start, search.end, startText, endText);
        title = SearchCaption(search);
        return true;
    }
    return false;
}

void TfrmMain::actReconcileGearExecute()
{
    try {
        if (TdbModule *db = dbModule())
            db->ReconcileGearMileage();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "actReconcileGearExecute", e);
    }
}

void TfrmMain::mnuAboutClick()
{
    try {
        TfrmSplash about(this, false);
        about.exec();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "mnuAboutClick", e);
    }
}
