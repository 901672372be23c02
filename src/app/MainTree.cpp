// The event tree: building it, placing events, captions, label editing, drag
// and drop of saved searches, the class filter and the refresh command.

#include "MainWindow.h"
#include "WaitCursor.h"

#include "ui_MainWindow.h"

#include "DataModule.h"
#include "ErrorLog.h"
#include "EventListModel.h"
#include "EventListing.h"
#include "EventText.h"
#include "ImageList.h"
#include "Lookups.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QToolTip>
#include <QHelpEvent>
#include <QStyle>
#include <QTreeWidget>

#include <stdexcept>

namespace {
constexpr const char *MAIN_UNIT = "Main";


// Suspends a widget's repainting for a scope.
class TUpdatesSuspended {
public:
    explicit TUpdatesSuspended(QWidget *w) : m_w(w) { m_w->setUpdatesEnabled(false); }
    ~TUpdatesSuspended() { m_w->setUpdatesEnabled(true); }
    TUpdatesSuspended(const TUpdatesSuspended &) = delete;
    TUpdatesSuspended &operator=(const TUpdatesSuspended &) = delete;

private:
    QWidget *m_w;
};

TTreeNode *NewNode(int nodeType, const QString &caption, int image)
{
    auto *node = new TTreeNode(nodeType);
    node->setText(0, caption);
    node->setIcon(0, MainImage(image));
    return node;
}

// Captions of event nodes and saved searches may be edited in place.
void MakeEditable(QTreeWidgetItem *node) { node->setFlags(node->flags() | Qt::ItemIsEditable); }

// An event node, entered in the index of event nodes.
TTreeNode *NewEventNode(int status, TEventInfoStructure &&record, const QString &caption, int image,
                        const std::shared_ptr<TEventNodeIndex> &index)
{
    auto *node = new TTreeNode(status, std::move(record));
    node->setText(0, caption);
    node->setIcon(0, MainImage(image));
    MakeEditable(node);
    node->registerIn(index);
    return node;
}

int StatusOfBranch(const QTreeWidgetItem *branch)
{
    return NodeTypeOf(branch) == NODE_PLANNED_EVENTS ? EVENT_PLANNED : EVENT_LOGGED;
}

// The week node of a branch that starts on the day, nullptr when there is none.
QTreeWidgetItem *WeekNodeOf(QTreeWidgetItem *branch, const QDate &weekStart)
{
    for (int i = 0; branch && i < branch->childCount(); ++i) {
        const TTreeNode *week = AsNode(branch->child(i));
        if (week && week->nodeType() == NODE_WEEK && week->weekStart == weekStart)
            return branch->child(i);
    }
    return nullptr;
}

QString FilterText(int filter)
{
    switch (filter) {
    case 0: return QStringLiteral("Show All events.");
    case 1: return QStringLiteral("Show Run events only.");
    case 2: return QStringLiteral("Show Bike events only.");
    case 3: return QStringLiteral("Show Swim events only.");
    case 4: return QStringLiteral("Show Multisport events only.");
    case 5: return QStringLiteral("Show Other events only.");
    default: return QString();
    }
}

// Hands the text of a finished in-place edit to the main window, which stores
// it and captions the node. Captions set in code never pass through here.
class TTreeEditDelegate : public QStyledItemDelegate {
public:
    TTreeEditDelegate(TfrmMain *main, QObject *parent) : QStyledItemDelegate(parent), m_main(main) {}

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *edit = qobject_cast<QLineEdit *>(editor);
        QTreeWidgetItem *item = m_main->trvEvents()->itemFromIndex(index);
        if (!edit || !item) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        m_main->trvEventsEdited(item, edit->text());
    }

private:
    TfrmMain *m_main;
};

// Takes over the tree's drag and drop: only a saved search dragged within the
// tree onto another saved search is accepted, and it moves just before it.
// The view's own drop handling never runs, so no item is ever removed or
// re-parented by it.
class TTreeDragFilter : public QObject {
public:
    TTreeDragFilter(TfrmMain *main, QTreeWidget *tree) : QObject(tree), m_main(main), m_tree(tree) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only drag events are looked at (the filter also sees the events of
        // the window's destruction, when the window's members are gone).
        const QEvent::Type type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
            return false;
        QTreeWidget *tree = m_tree;
        if (watched != tree->viewport())
            return false;
        switch (type) {
        case QEvent::DragEnter: {
            auto *e = static_cast<QDragEnterEvent *>(event);
            if (e->source() == tree && NodeTypeOf(tree->currentItem()) == NODE_SAVED_SEARCH)
                e->acceptProposedAction();
            else
                e->ignore();
            return true;
        }
        case QEvent::DragMove: {
            auto *e = static_cast<QDragMoveEvent *>(event);
            if (m_main->trvEventsDragOver(e->source(), tree->itemAt(e->position().toPoint())))
                e->acceptProposedAction();
            else
                e->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto *e = static_cast<QDropEvent *>(event);
            QTreeWidgetItem *target = tree->itemAt(e->position().toPoint());
            if (m_main->trvEventsDragOver(e->source(), target)) {
                m_main->trvEventsDragDrop(target);
                // A copy action tells the view that nothing is to be removed.
                e->setDropAction(Qt::CopyAction);
                e->accept();
            } else {
                e->ignore();
            }
            return true;
        }
        default:
            return false;
        }
    }

private:
    TfrmMain *m_main;
    QTreeWidget *m_tree;
};

// A caption cut at the edge of the tree's panel shows its full text as a tool
// tip; a caption seen whole needs none.
class TTreeCaptionTips : public QObject {
public:
    explicit TTreeCaptionTips(QTreeWidget *tree) : QObject(tree), m_tree(tree) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip || watched != m_tree->viewport())
            return false;
        auto *help = static_cast<QHelpEvent *>(event);
        QTreeWidgetItem *item = m_tree->itemAt(help->pos());
        if (!item || !IsCut(item)) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        QToolTip::showText(help->globalPos(), item->text(0), m_tree->viewport(), m_tree->visualItemRect(item));
        return true;
    }

private:
    bool IsCut(QTreeWidgetItem *item) const
    {
        // The cell starts after the item's indentation; its icon and text
        // follow with the style's margins.
        const QRect cell = m_tree->visualRect(m_tree->indexFromItem(item, 0));
        const int margin = m_tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_tree) + 1;
        int width = m_tree->fontMetrics().horizontalAdvance(item->text(0)) + 2 * margin;
        if (!item->icon(0).isNull())
            width += m_tree->iconSize().width() + 2 * margin;
        return cell.left() < 0 || cell.left() + width > m_tree->viewport()->width();
    }

    QTreeWidget *m_tree;
};
} // namespace

// ---------------------------------------------------------------- set-up

void TfrmMain::ConnectSignals()
{
    QTreeWidget *tree = ui->trvEvents;
    tree->setItemDelegate(new TTreeEditDelegate(this, tree));
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setDragDropMode(QAbstractItemView::DragDrop);
    tree->setDefaultDropAction(Qt::CopyAction);
    tree->viewport()->installEventFilter(new TTreeDragFilter(this, tree));
    tree->viewport()->installEventFilter(new TTreeCaptionTips(tree));
    tree->setIconSize(QSize(16, 16));

    connect(tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current, QTreeWidgetItem *) { trvEventsChange(current); });
    connect(tree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item, int) { trvEventsDblClick(item); });
    // Branches and weeks fill when they are first opened.
    connect(tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) { EnsureChildrenLoaded(item); });
    // A caption that does not fit scrolls the tree sideways.
    tree->header()->setStretchLastSection(false);
    tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tree->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    QTreeView *list = ui->lstDetails;
    m_listModel = new TEventListModel(this);
    list->setModel(m_listModel);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setIconSize(QSize(16, 16));
    list->setUniformRowHeights(true);
    list->setItemsExpandable(false);
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { lstDetailsSelectItem(); });
    connect(list, &QTreeView::doubleClicked, this, [this](const QModelIndex &) { lstDetailsDblClick(); });
    list->header()->setSectionsClickable(true);
    connect(list->header(), &QHeaderView::sectionClicked, this, [this](int column) { lstDetailsColumnClick(column); });

    QTreeWidget *gear = ui->lsvGearSummary;
    gear->setSelectionBehavior(QAbstractItemView::SelectRows);
    gear->header()->setSectionsClickable(true);
    connect(gear->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { lsvGearSummaryColumnClick(column); });

    // Initial and minimum widths of the lists; the saved layout and
    // ResizeColumns adjust them later at start.
    const int listWidths[] = {20, 80, 73, 75, 75, 60, 75, 100, 75, 50};
    for (int c = 0; c < 10; ++c)
        list->header()->resizeSection(c, listWidths[c]);
    const int lapWidths[] = {35, 60, 65, 150, 85, 75, 75, 325};
    for (int c = 0; c < 8; ++c)
        ui->lsvLapData->header()->resizeSection(c, lapWidths[c]);
}

void TfrmMain::ClearTree()
{
    // Clearing is no selection by the user: nothing is listed for it.
    const QSignalBlocker blocker(ui->trvEvents);
    ui->trvEvents->clear();
    gblEventHistoryNode = gblPlannedEventsNode = gblActivitySummaryNode = gblGearNode = nullptr;
    gblCurrentWeekNode = gblMonthToDateNode = gblYearToDateNode = nullptr;
    gblByEventTypeNode = gblByCourseNode = gblDateRangeNode = gblGraphsNode = nullptr;
}

// ---------------------------------------------------------------- building

void TfrmMain::LoadUserEvents()
{
    QTreeWidget *tree = ui->trvEvents;
    {
        // The tree raises no selection signals while it is built; the final
        // selection is listed once below.
        const QSignalBlocker blocker(tree);
        try {
            ClearTree();
            TMainState &st = State();
            m_statusPanels[0]->setText(QStringLiteral(" Current User: ") + st.CurrentUserName);
            m_statusPanels[1]->setText(QStringLiteral(" Events Filter: ") + FilterText(st.FilterByClass));

            const TWaitCursor wait;
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            const TUpdatesSuspended suspended(tree);

            auto *root = NewNode(NODE_ROOT, QStringLiteral("Halvora"), IMG_ROOT);
            tree->addTopLevelItem(root);
            tree->setCurrentItem(root);

            gblActivitySummaryNode = NewNode(NODE_ACTIVITY_SUMMARY, QStringLiteral("Activity Summary"),
                                             IMG_ACTIVITY_SUMMARY);
            root->addChild(gblActivitySummaryNode);
            gblCurrentWeekNode = NewNode(NODE_CURRENT_WEEK, QStringLiteral("Current Week"), IMG_WEEK);
            gblMonthToDateNode = NewNode(NODE_MONTH_TO_DATE, QStringLiteral("Month to Date"), IMG_WEEK);
            gblYearToDateNode = NewNode(NODE_YEAR_TO_DATE, QStringLiteral("Year to Date"), IMG_WEEK);
            gblDateRangeNode = NewNode(NODE_DATE_RANGE, QStringLiteral("Date Range"), IMG_DATE_RANGE);
            gblActivitySummaryNode->addChildren(
                {gblCurrentWeekNode, gblMonthToDateNode, gblYearToDateNode, gblDateRangeNode});
            ReadSearchesFromRegistry(gblDateRangeNode);

            gblByEventTypeNode = NewNode(NODE_BY_EVENT_TYPE, QStringLiteral("By Event Type"), IMG_GROUP);
            gblActivitySummaryNode->addChild(gblByEventTypeNode);
            LoadEventTypeNodes(gblByEventTypeNode);
            gblByCourseNode = NewNode(NODE_BY_COURSE, QStringLiteral("By Course"), IMG_GROUP);
            gblActivitySummaryNode->addChild(gblByCourseNode);
            LoadCourseNodes(gblByCourseNode);

            // A branch only learns whether it has events; its weeks come when
            // it is opened or needed.
            auto prepareBranch = [&st](TTreeNode *branch, int status) {
                TdbModule *db = dbModule();
                const bool hasEvents = db && HasEvents(*db, st.CurrentUser, status, st.FilterByClass);
                branch->setChildrenPending(hasEvents, hasEvents);
            };

            gblPlannedEventsNode = NewNode(NODE_PLANNED_EVENTS, QStringLiteral("Planned Events"), IMG_PLANNED_EVENT);
            root->addChild(gblPlannedEventsNode);
            prepareBranch(AsNode(gblPlannedEventsNode), EVENT_PLANNED);

            gblEventHistoryNode = NewNode(NODE_EVENT_HISTORY, QStringLiteral("Event History"), IMG_NEW_EVENT);
            root->addChild(gblEventHistoryNode);
            prepareBranch(AsNode(gblEventHistoryNode), EVENT_LOGGED);

            gblGearNode = NewNode(NODE_GEAR, QStringLiteral("Gear"), IMG_GEAR);
            gblGraphsNode = NewNode(NODE_GRAPHS, QStringLiteral("Graphs"), IMG_GRAPHS);
            gblActivitySummaryNode->addChildren({gblGearNode, gblGraphsNode});

            root->setExpanded(true);
            if (st.ExpandReports)
                gblActivitySummaryNode->setExpanded(true);
            if (st.ExpandPlannedEvents) {
                EnsureChildrenLoaded(gblPlannedEventsNode);
                gblPlannedEventsNode->setExpanded(true);
            }
            if (st.ExpandLoggedEvents) {
                EnsureChildrenLoaded(gblEventHistoryNode);
                gblEventHistoryNode->setExpanded(true);
            }

            auto firstEventOf = [this](QTreeWidgetItem *branch) -> QTreeWidgetItem * {
                EnsureChildrenLoaded(branch);
                QTreeWidgetItem *week = branch->childCount() > 0 ? branch->child(0) : nullptr;
                EnsureChildrenLoaded(week);
                return week && week->childCount() > 0 ? week->child(0) : nullptr;
            };
            QTreeWidgetItem *initial = nullptr;
            switch (st.InitialSelection) {
            case 0: initial = firstEventOf(gblEventHistoryNode); break;
            case 1: initial = firstEventOf(gblPlannedEventsNode); break;
            case 2: initial = gblCurrentWeekNode; break;
            case 3: initial = gblMonthToDateNode; break;
            case 4: initial = gblYearToDateNode; break;
            case 5: initial = gblGearNode; break;
            case 6: initial = gblByEventTypeNode; break;
            case 7: initial = gblByCourseNode; break;
            case 8: initial = gblGraphsNode; break;
            default: break;
            }
            if (initial)
                tree->setCurrentItem(initial);
        } catch (const std::exception &e) {
            ReportException(MAIN_UNIT, "LoadUserEvents", e);
        }
    }
    // Another user or filter marks other days.
    RefreshCalendarMarks();
    trvEventsChange(tree->currentItem());
}

void TfrmMain::LoadEventTypeNodes(QTreeWidgetItem *parent)
{
    try {
        if (!parent)
            return;
        QList<QTreeWidgetItem *> nodes;
        for (const auto &type : gblEventTypes) {
            TTreeNode *node = NewNode(NODE_EVENT_TYPE, type->et_name, IMG_NEW_EVENT);
            node->referenceId = type->et_id;
            nodes.append(node);
        }
        parent->addChildren(nodes);
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "LoadEventTypeNodes", e);
    }
}

void TfrmMain::LoadCourseNodes(QTreeWidgetItem *parent)
{
    try {
        if (!parent)
            return;
        QList<QTreeWidgetItem *> nodes;
        for (const auto &course : gblCourseInfo) {
            TTreeNode *node = NewNode(NODE_COURSE, course->crs_name, IMG_COURSE_MAP);
            node->referenceId = course->crs_id;
            nodes.append(node);
        }
        parent->addChildren(nodes);
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "LoadCourseNodes", e);
    }
}

// ---------------------------------------------------------------- finding and placing

QTreeWidgetItem *TfrmMain::FindTargetNode(QTreeWidgetItem *parent, const QString &caption)
{
    try {
        if (!parent)
            return nullptr;
        EnsureChildrenLoaded(parent);
        for (int i = 0; i < parent->childCount(); ++i)
            if (parent->child(i)->text(0) == caption)
                return parent->child(i);
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "FindTargetNode", e);
    }
    return nullptr;
}

QTreeWidgetItem *TfrmMain::GetYoungerSiblingNode(QTreeWidgetItem *parent, const QString &weekCaption)
{
    try {
        const QDate newWeek =
            QDate::fromString(weekCaption.section(QLatin1Char(' '), 0, 0), QStringLiteral("MM/dd/yyyy"));
        if (!newWeek.isValid())
            throw std::invalid_argument(
                QStringLiteral("\"%1\" is not a valid week caption.").arg(weekCaption).toStdString());
        return YoungerWeekNode(parent, newWeek);
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "GetYoungerSiblingNode", e);
    }
    return nullptr;
}

QTreeWidgetItem *TfrmMain::YoungerWeekNode(QTreeWidgetItem *parent, const QDate &weekStart)
{
    // Weeks know their first day; their captions are never read back.
    for (int i = 0; parent && i < parent->childCount(); ++i) {
        const TTreeNode *week = AsNode(parent->child(i));
        if (week && week->nodeType() == NODE_WEEK && week->weekStart.isValid() && week->weekStart < weekStart)
            return parent->child(i);
    }
    return nullptr;
}

QString TfrmMain::GetDefaultNodeCaption(const TEventInfoStructure &event)
{
    return ::GetDefaultNodeCaption(event, State().DefaultTitle);
}

QTreeWidgetItem *TfrmMain::PlaceEventNode(const TEventInfoStructure &event, QTreeWidgetItem *branch, bool copyTitle)
{
    try {
        if (!branch)
            return nullptr;
        const int nodeType = NodeTypeOf(branch) == NODE_PLANNED_EVENTS ? NODE_PLANNED_EVENT : NODE_LOGGED_EVENT;
        TEventInfoStructure record = event;
        record.evt_user_id = 0;
        record.evt_icon = 0;
        record.evt_type = nodeType;
        if (!copyTitle)
            record.evt_title.clear();

        // The branch and the event's week are loaded first, so the event is
        // placed once: a week filled from the store already holds it.
        EnsureChildrenLoaded(branch);
        const QDate weekStart = record.evt_date.addDays(-DaysBackToWeekStart(record.evt_date, State().WeekStartsOn));
        QTreeWidgetItem *week = WeekNodeOf(branch, weekStart);
        if (week) {
            EnsureChildrenLoaded(week);
            if (TTreeNode *existing = EventIndex()->find(KeyOf(record))) {
                if (existing->parent() == week) {
                    *existing->event() = record;
                    const QString title = record.evt_title.trimmed();
                    existing->setText(0, title.isEmpty() ? GetDefaultNodeCaption(record) : title);
                    existing->setIcon(0, MainImage(EventNodeImage(record)));
                    return existing;
                }
            }
        } else {
            TTreeNode *newWeek = NewNode(NODE_WEEK, GetEventWeek(record.evt_date, State().WeekStartsOn), IMG_WEEK);
            newWeek->weekStart = weekStart;
            if (QTreeWidgetItem *younger = YoungerWeekNode(branch, weekStart))
                branch->insertChild(branch->indexOfChild(younger), newWeek);
            else
                branch->addChild(newWeek);
            week = newWeek;
        }

        const QString title = record.evt_title.trimmed();
        const QString caption = title.isEmpty() ? GetDefaultNodeCaption(record) : title;
        const int image = EventNodeImage(record);
        TTreeNode *node = NewEventNode(nodeType, std::move(record), caption, image, EventIndex());
        week->addChild(node);
        return node;
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "PlaceEventNode", e);
        return nullptr;
    }
}

const std::shared_ptr<TEventNodeIndex> &TfrmMain::EventIndex()
{
    if (!m_eventIndex)
        m_eventIndex = std::make_shared<TEventNodeIndex>();
    return m_eventIndex;
}

QTreeWidgetItem *TfrmMain::FindEventNode(const TEventKey &key) const
{
    if (!key.isValid())
        return nullptr;
    // Loading a week is no change the caller can see: the event was there,
    // only not yet shown.
    auto *self = const_cast<TfrmMain *>(this);
    if (TTreeNode *node = self->EventIndex()->find(key))
        return node;
    try {
        QTreeWidgetItem *branch = key.status == EVENT_PLANNED ? gblPlannedEventsNode : gblEventHistoryNode;
        TdbModule *db = dbModule();
        int status = -1;
        QDate date;
        if (!branch || !db || !GetEventStatusDate(*db, frmMainState().CurrentUser, key.id, status, date) ||
            status != key.status)
            return nullptr;
        const QDate weekStart = date.addDays(-DaysBackToWeekStart(date, frmMainState().WeekStartsOn));
        QTreeWidgetItem *week = WeekNodeOf(branch, weekStart);
        const TTreeNode *branchNode = AsNode(branch);
        if (!week && branchNode && branchNode->childrenPending()) {
            // Only the event's week is made, in its place among the weeks
            // made so far: a branch of years of weeks is not filled to show
            // one event. Opening the branch makes the others around it.
            TTreeNode *made = NewNode(NODE_WEEK, GetEventWeek(weekStart, frmMainState().WeekStartsOn), IMG_WEEK);
            made->weekStart = weekStart;
            made->setChildrenPending(true);
            if (QTreeWidgetItem *younger = self->YoungerWeekNode(branch, weekStart))
                branch->insertChild(branch->indexOfChild(younger), made);
            else
                branch->addChild(made);
            self->EnsureChildrenLoaded(made);
            // A week the class filter empties is no week of the branch.
            if (made->childCount() == 0)
                delete made;
            else
                week = made;
        }
        self->EnsureChildrenLoaded(week);
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "FindEventNode", e);
    }
    return self->EventIndex()->find(key);
}

void TfrmMain::EnsureChildrenLoaded(QTreeWidgetItem *item)
{
    TTreeNode *node = AsNode(item);
    if (!node || !node->childrenPending())
        return;
    // Marked first: a failure leaves what was added and is not retried on
    // every look-up (Refresh loads again).
    node->setChildrenPending(false);
    try {
        TdbModule *db = dbModule();
        if (!db)
            return;
        const TMainState &st = State();
        if (node->nodeType() == NODE_PLANNED_EVENTS || node->nodeType() == NODE_EVENT_HISTORY) {
            // One node per week that holds events, newest first; each fills
            // when it is opened. Weeks made before to show one of their
            // events keep their nodes and places; the others go around them.
            QHash<QDate, QTreeWidgetItem *> made;
            for (int i = 0; i < node->childCount(); ++i)
                if (const TTreeNode *week = AsNode(node->child(i)); week && week->nodeType() == NODE_WEEK)
                    made.insert(week->weekStart, node->child(i));
            QList<QTreeWidgetItem *> weeks;
            int at = 0;
            for (const QDate &weekStart :
                 ListEventWeeks(*db, st.CurrentUser, StatusOfBranch(node), st.FilterByClass, st.WeekStartsOn)) {
                if (QTreeWidgetItem *existing = made.value(weekStart)) {
                    at = node->indexOfChild(existing);
                    node->insertChildren(at, weeks);
                    at += int(weeks.size()) + 1;
                    weeks.clear();
                    continue;
                }
                TTreeNode *week = NewNode(NODE_WEEK, GetEventWeek(weekStart, st.WeekStartsOn), IMG_WEEK);
                week->weekStart = weekStart;
                week->setChildrenPending(true);
                weeks.append(week);
            }
            node->insertChildren(at, weeks);
        } else if (node->nodeType() == NODE_WEEK) {
            TTreeEventsQuery query;
            query.userId = st.CurrentUser;
            query.status = StatusOfBranch(node->parent());
            query.classFilter = st.FilterByClass;
            query.weekStartsOn = st.WeekStartsOn;
            query.titleTemplate = st.DefaultTitle;
            query.dates = TDateBounds::Between(node->weekStart, node->weekStart.addDays(6));
            QList<QTreeWidgetItem *> events;
            for (TWeekGroup &group : LoadEventWeeks(*db, query))
                for (TLoadedEventNode &loaded : group.events) {
                    if (EventIndex()->find(KeyOf(loaded.record)))
                        continue;   // placed here already
                    events.append(NewEventNode(query.status, std::move(loaded.record), loaded.caption, loaded.image,
                                               EventIndex()));
                }
            node->addChildren(events);
        }
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "LoadUserEvents", e);
    }
}

void TfrmMain::DeleteEventNode(QTreeWidgetItem *node)
{
    if (!node)
        return;
    QTreeWidget *tree = ui->trvEvents;
    QTreeWidgetItem *week = node->parent();
    QTreeWidgetItem *current = tree->currentItem();
    bool selectionMoved = false;
    {
        // Removing the selected node moves the selection; the new one is
        // listed once, after both deletions.
        const QSignalBlocker blocker(tree);
        selectionMoved = current == node;
        delete node;
        if (week && NodeTypeOf(week) == NODE_WEEK && week->childCount() == 0) {
            selectionMoved = selectionMoved || tree->currentItem() == week || current == week;
            delete week;
        }
    }
    if (selectionMoved)
        trvEventsChange(tree->currentItem());
}

// ---------------------------------------------------------------- refresh and calendar

void TfrmMain::RefreshCurrentNode()
{
    {
        const TWaitCursor wait;
        try {
            ClearEventInfoDetails();
            ClearSummaryInfoDetails();
            ui->lstDetails->setUpdatesEnabled(false);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            ShowNodeContent(ui->trvEvents->currentItem(), true);
        } catch (const std::exception &e) {
            ReportException(MAIN_UNIT, "RefreshCurrentNode", e);
        }
        ui->lstDetails->setUpdatesEnabled(true);
    }
    EnableUserControls();
}

void TfrmMain::SetCalendarDate(QTreeWidgetItem *node)
{
    try {
        if (const TEventInfoStructure *record = EventOf(node))
            ui->moCal->setSelectedDate(record->evt_date);
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "SetCalendarDate", e);
    }
}

void TfrmMain::actRefreshExecute()
{
    try {
        ClearEventInfoDetails();
        ClearSummaryInfoDetails();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        LoadUserEvents();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "actRefreshExecute", e);
    }
}

// ---------------------------------------------------------------- class filter

void TfrmMain::SetFilterByClass(int filter)
{
    State().FilterByClass = filter;
    CheckFilterEntries();
    actRefreshExecute();
}

void TfrmMain::CheckFilterEntries()
{
    const int filter = State().FilterByClass;
    for (int i = 0; i < 6; ++i) {
        for (QAction *entry : {mnuFilter[i], popFilter[i]}) {
            // setChecked raises no trigger, and the radio groups follow it.
            if (entry)
                entry->setChecked(i == filter);
        }
    }
}

void TfrmMain::RenameGroupChild(int groupNodeType, const QString &oldCaption, const QString &newCaption)
{
    QTreeWidgetItem *group = groupNodeType == NODE_BY_COURSE        ? gblByCourseNode
                             : groupNodeType == NODE_BY_EVENT_TYPE ? gblByEventTypeNode
                                                                   : nullptr;
    if (QTreeWidgetItem *child = FindTargetNode(group, oldCaption))
        child->setText(0, newCaption);
}

// ---------------------------------------------------------------- tree events

void TfrmMain::trvEventsDblClick(QTreeWidgetItem *node)
{
    try {
        const int type = NodeTypeOf(node);
        if (type == NODE_PLANNED_EVENT || type == NODE_LOGGED_EVENT) {
            if (actModifyEvent && actModifyEvent->isEnabled())
                actModifyEventExecute();
        } else if (type == NODE_SAVED_SEARCH) {
            if (actModifySearch && actModifySearch->isEnabled())
                actModifySearch->trigger();
        }
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "trvEventsDblClick", e);
    }
}

void TfrmMain::trvEventsEdited(QTreeWidgetItem *node, const QString &text)
{
    try {
        const int type = NodeTypeOf(node);
        if (type == NODE_SAVED_SEARCH) {
            RenameSavedSearch(node, text);
        } else if (TEventInfoStructure *record = EventOf(node)) {
            // The caption follows the stored title only; a failed store raises
            // and keeps both as they were.
            if (TdbModule *db = dbModule()) {
                db->UpdateEventTitle(record->evt_id, text);
                record->evt_title = text;
                // An emptied title shows the default caption again.
                const QString title = text.trimmed();
                node->setText(0, title.isEmpty() ? GetDefaultNodeCaption(*record) : text);
            }
        }
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "trvEventsEdited", e);
    }
}

bool TfrmMain::trvEventsDragOver(QObject *source, QTreeWidgetItem *target)
{
    try {
        // Only the tree's own drags: a saved search onto another one.
        return source == ui->trvEvents && NodeTypeOf(ui->trvEvents->currentItem()) == NODE_SAVED_SEARCH &&
               NodeTypeOf(target) == NODE_SAVED_SEARCH;
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "trvEventsDragOver", e);
        return false;
    }
}

void TfrmMain::trvEventsDragDrop(QTreeWidgetItem *target)
{
    try {
        QTreeWidget *tree = ui->trvEvents;
        QTreeWidgetItem *selected = tree->currentItem();
        if (!selected || !target || selected == target)
            return;
        QTreeWidgetItem *from = selected->parent();
        QTreeWidgetItem *to = target->parent();
        if (!from || !to)
            return;
        {
            // The moved node stays selected; moving it is no new selection.
            const QSignalBlocker blocker(tree);
            from->takeChild(from->indexOfChild(selected));
            to->insertChild(to->indexOfChild(target), selected);
            tree->setCurrentItem(selected);
        }
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "trvEventsDragDrop", e);
    }
}
