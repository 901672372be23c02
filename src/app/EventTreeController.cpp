// The event tree: building it, placing, finding and deleting event nodes,
// filling branches and weeks when first needed, label editing, the drag of
// saved searches, and following the store's change notice.

#include "EventTreeController.h"

#include "AppState.h"
#include "DataModule.h"
#include "ErrorLog.h"
#include "EventListing.h"
#include "EventText.h"
#include "ImageList.h"
#include "Lookups.h"
#include "StoreChanges.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QSet>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QTreeWidget>

#include <algorithm>
#include <map>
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

// The names a template caption needs, each looked up once for a batch of
// captions instead of walking the caches per event.
class TCaptionNameCache {
public:
    TCaptionNames of(const TEventInfoStructure &e)
    {
        return TCaptionNames{Cached(m_types, e.evt_et_id, GetEventTypeNameValue),
                             Cached(m_courses, e.evt_crs_id, GetCourseNameValue),
                             Cached(m_units, e.evt_scale_id, GetDistanceValue)};
    }

private:
    static QString Cached(QHash<int, QString> &names, int id, QString (*lookUp)(int))
    {
        auto it = names.constFind(id);
        if (it == names.constEnd())
            it = names.insert(id, lookUp(id));
        return it.value();
    }
    QHash<int, QString> m_types;
    QHash<int, QString> m_courses;
    QHash<int, QString> m_units;
};

// Captions of event nodes and saved searches may be edited in place.
void MakeEditable(QTreeWidgetItem *node) { node->setFlags(node->flags() | Qt::ItemIsEditable); }

// An event node, entered in the index of event nodes.
TTreeNode *NewEventNode(int status, TEventInfoStructure &&record, const QString &caption, int image,
                        const std::shared_ptr<TEventNodeIndex> &index, bool partial = false)
{
    auto *node = new TTreeNode(status, std::move(record));
    node->setRecordPartial(partial);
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

QDate WeekStartOfNode(QTreeWidgetItem *item)
{
    const TTreeNode *week = AsNode(item);
    return week && week->nodeType() == NODE_WEEK ? week->weekStart : QDate();
}

// The position among a branch's weeks (newest first) of the first week that
// starts on the day or before it; the branch's child count when there is none.
int WeekSlot(QTreeWidgetItem *branch, const QDate &weekStart)
{
    int low = 0;
    int high = branch ? branch->childCount() : 0;
    while (low < high) {
        const int middle = (low + high) / 2;
        const QDate start = WeekStartOfNode(branch->child(middle));
        if (start.isValid() && start > weekStart)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// The week node of a branch that starts on the day, nullptr when there is none.
QTreeWidgetItem *WeekNodeOf(QTreeWidgetItem *branch, const QDate &weekStart)
{
    const int slot = WeekSlot(branch, weekStart);
    if (!branch || slot >= branch->childCount())
        return nullptr;
    QTreeWidgetItem *week = branch->child(slot);
    return WeekStartOfNode(week) == weekStart ? week : nullptr;
}

// Whether event a comes before event b in a week (newest first, then the
// most recently stored first), as a week filled from the store has them.
bool ComesBefore(const TEventInfoStructure &a, const TEventInfoStructure &b)
{
    return a.evt_date != b.evt_date ? a.evt_date > b.evt_date : a.evt_id > b.evt_id;
}

// Hands the text of a finished in-place edit to the tree, which stores it;
// the caption follows the store. Captions set in code never pass through here.
class TTreeEditDelegate : public QStyledItemDelegate {
public:
    TTreeEditDelegate(TEventTreeController *tree, QObject *parent) : QStyledItemDelegate(parent), m_tree(tree) {}

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *edit = qobject_cast<QLineEdit *>(editor);
        QTreeWidgetItem *item = m_tree->Widget()->itemFromIndex(index);
        if (!edit || !item) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        m_tree->trvEventsEdited(item, edit->text());
    }

private:
    TEventTreeController *m_tree;
};

// Takes over the tree's drag and drop: only a saved search dragged within the
// tree onto another saved search is accepted, and it moves just before it.
// The view's own drop handling never runs, so no item is ever removed or
// re-parented by it.
class TTreeDragFilter : public QObject {
public:
    TTreeDragFilter(TEventTreeController *controller, QTreeWidget *tree)
        : QObject(tree), m_controller(controller), m_tree(tree)
    {
    }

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
            if (m_controller->trvEventsDragOver(e->source(), tree->itemAt(e->position().toPoint())))
                e->acceptProposedAction();
            else
                e->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto *e = static_cast<QDropEvent *>(event);
            QTreeWidgetItem *target = tree->itemAt(e->position().toPoint());
            if (m_controller->trvEventsDragOver(e->source(), target)) {
                m_controller->trvEventsDragDrop(target);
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
    TEventTreeController *m_controller;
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

TEventTreeController::TEventTreeController(QTreeWidget *tree, TMainState &state, QObject *parent)
    : QObject(parent)
    , m_tree(tree)
    , m_state(state)
{
    tree->setItemDelegate(new TTreeEditDelegate(this, tree));
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setDragDropMode(QAbstractItemView::DragDrop);
    tree->setDefaultDropAction(Qt::CopyAction);
    tree->viewport()->installEventFilter(new TTreeDragFilter(this, tree));
    tree->viewport()->installEventFilter(new TTreeCaptionTips(tree));
    tree->setIconSize(QSize(16, 16));
    // Branches and weeks fill when they are first opened.
    connect(tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) { EnsureChildrenLoaded(item); });
    connect(tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item, int) { trvEventsDblClick(item); });
    // A caption that does not fit scrolls the tree sideways.
    tree->header()->setStretchLastSection(false);
    tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tree->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

TEventTreeController::~TEventTreeController() = default;

void TEventTreeController::Clear()
{
    // Clearing is no selection by the user: nothing is listed for it.
    const QSignalBlocker blocker(m_tree);
    m_tree->clear();
    gblEventHistoryNode = gblPlannedEventsNode = gblActivitySummaryNode = gblGearNode = nullptr;
    gblCurrentWeekNode = gblMonthToDateNode = gblYearToDateNode = nullptr;
    gblByEventTypeNode = gblByCourseNode = gblDateRangeNode = gblGraphsNode = nullptr;
}

// ---------------------------------------------------------------- building

void TEventTreeController::Build()
{
    const QSignalBlocker blocker(m_tree);
    Clear();
    const TUpdatesSuspended suspended(m_tree);

    auto *root = NewNode(NODE_ROOT, QStringLiteral("Halvora"), IMG_ROOT);
    m_tree->addTopLevelItem(root);
    m_tree->setCurrentItem(root);

    gblActivitySummaryNode = NewNode(NODE_ACTIVITY_SUMMARY, QStringLiteral("Activity Summary"), IMG_ACTIVITY_SUMMARY);
    root->addChild(gblActivitySummaryNode);
    gblCurrentWeekNode = NewNode(NODE_CURRENT_WEEK, QStringLiteral("Current Week"), IMG_WEEK);
    gblMonthToDateNode = NewNode(NODE_MONTH_TO_DATE, QStringLiteral("Month to Date"), IMG_WEEK);
    gblYearToDateNode = NewNode(NODE_YEAR_TO_DATE, QStringLiteral("Year to Date"), IMG_WEEK);
    gblDateRangeNode = NewNode(NODE_DATE_RANGE, QStringLiteral("Date Range"), IMG_DATE_RANGE);
    gblActivitySummaryNode->addChildren({gblCurrentWeekNode, gblMonthToDateNode, gblYearToDateNode, gblDateRangeNode});
    if (ReadSearches)
        ReadSearches(gblDateRangeNode);

    gblByEventTypeNode = NewNode(NODE_BY_EVENT_TYPE, QStringLiteral("By Event Type"), IMG_GROUP);
    gblActivitySummaryNode->addChild(gblByEventTypeNode);
    LoadEventTypeNodes(gblByEventTypeNode);
    gblByCourseNode = NewNode(NODE_BY_COURSE, QStringLiteral("By Course"), IMG_GROUP);
    gblActivitySummaryNode->addChild(gblByCourseNode);
    LoadCourseNodes(gblByCourseNode);

    // A branch only learns whether it has events; its weeks come when it is
    // opened or needed.
    auto prepareBranch = [this](TTreeNode *branch, int status) {
        TdbModule *db = dbModule();
        const bool hasEvents = db && HasEvents(*db, m_state.CurrentUser, status, m_state.FilterByClass);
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
    if (m_state.ExpandReports)
        gblActivitySummaryNode->setExpanded(true);
    if (m_state.ExpandPlannedEvents) {
        EnsureChildrenLoaded(gblPlannedEventsNode);
        gblPlannedEventsNode->setExpanded(true);
    }
    if (m_state.ExpandLoggedEvents) {
        EnsureChildrenLoaded(gblEventHistoryNode);
        gblEventHistoryNode->setExpanded(true);
    }

    SelectInitialNode();
}

void TEventTreeController::SelectInitialNode()
{
    auto firstEventOf = [this](QTreeWidgetItem *branch) -> QTreeWidgetItem * {
        EnsureChildrenLoaded(branch);
        QTreeWidgetItem *week = branch->childCount() > 0 ? branch->child(0) : nullptr;
        EnsureChildrenLoaded(week);
        return week && week->childCount() > 0 ? week->child(0) : nullptr;
    };
    QTreeWidgetItem *initial = nullptr;
    switch (m_state.InitialSelection) {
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
        m_tree->setCurrentItem(initial);
}

namespace {
// The reference entries a group lists, in the caches' order.
using TGroupEntries = std::vector<std::pair<int, QString>>;

TGroupEntries EventTypeEntries()
{
    TGroupEntries entries;
    for (const auto &type : gblEventTypes)
        entries.emplace_back(type->et_id, type->et_name);
    return entries;
}

TGroupEntries CourseEntries()
{
    TGroupEntries entries;
    for (const auto &course : gblCourseInfo)
        entries.emplace_back(course->crs_id, course->crs_name);
    return entries;
}

// Makes the group's children the entries: a child keeps its node (and so its
// selection and expansion) while its entry is there, takes the entry's name,
// and goes when the entry went; an entry without a child gets one in its place.
void SyncGroup(QTreeWidgetItem *group, int nodeType, int image, const TGroupEntries &entries)
{
    QHash<int, QTreeWidgetItem *> children;
    for (int i = 0; i < group->childCount(); ++i)
        if (const TTreeNode *child = AsNode(group->child(i)))
            children.insert(child->referenceId, group->child(i));
    QSet<int> listed;
    int position = 0;
    for (const auto &[id, name] : entries) {
        if (listed.contains(id))
            continue;   // the first entry of an identifier wins, as in the lookups
        listed.insert(id);
        QTreeWidgetItem *child = children.value(id);
        if (!child) {
            auto *node = NewNode(nodeType, name, image);
            node->referenceId = id;
            group->insertChild(std::min(position, group->childCount()), node);
        } else if (child->text(0) != name) {
            child->setText(0, name);
        }
        ++position;
    }
    for (auto it = children.cbegin(); it != children.cend(); ++it)
        if (!listed.contains(it.key()))
            delete it.value();
}
} // namespace

void TEventTreeController::LoadEventTypeNodes(QTreeWidgetItem *parent)
{
    try {
        if (parent)
            SyncGroup(parent, NODE_EVENT_TYPE, IMG_NEW_EVENT, EventTypeEntries());
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "LoadEventTypeNodes", e);
    }
}

void TEventTreeController::LoadCourseNodes(QTreeWidgetItem *parent)
{
    try {
        if (parent)
            SyncGroup(parent, NODE_COURSE, IMG_COURSE_MAP, CourseEntries());
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "LoadCourseNodes", e);
    }
}

void TEventTreeController::CaptionUntitledEvents()
{
    // An event without a title is captioned by the template, which names its
    // type and course: a renamed type or course shows in those captions.
    TCaptionNameCache names;
    for (TTreeNode *node : EventIndex()->nodes()) {
        const TEventInfoStructure *event = node->event();
        if (!event || !event->evt_title.trimmed().isEmpty())
            continue;
        const QString caption = BuildDefaultNodeCaption(m_state.DefaultTitle, *event, names.of(*event));
        if (node->text(0) != caption)
            node->setText(0, caption);
    }
}

// ---------------------------------------------------------------- finding and placing

QTreeWidgetItem *TEventTreeController::FindTargetNode(QTreeWidgetItem *parent, const QString &caption)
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

QTreeWidgetItem *TEventTreeController::GetYoungerSiblingNode(QTreeWidgetItem *parent, const QString &weekCaption)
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

QTreeWidgetItem *TEventTreeController::YoungerWeekNode(QTreeWidgetItem *parent, const QDate &weekStart) const
{
    // Weeks know their first day; their captions are never read back.
    const int slot = WeekSlot(parent, weekStart.addDays(-1));
    return parent && slot < parent->childCount() ? parent->child(slot) : nullptr;
}

QDate TEventTreeController::WeekStartOf(const QDate &day) const
{
    return ::WeekStartOf(day, m_state.WeekStartsOn);
}

QTreeWidgetItem *TEventTreeController::MakeWeek(QTreeWidgetItem *branch, const QDate &weekStart, bool pending)
{
    TTreeNode *week = NewNode(NODE_WEEK, GetEventWeek(weekStart, m_state.WeekStartsOn), IMG_WEEK);
    week->weekStart = weekStart;
    if (pending)
        week->setChildrenPending(true);
    branch->insertChild(WeekSlot(branch, weekStart), week);
    return week;
}

QString TEventTreeController::GetDefaultNodeCaption(const TEventInfoStructure &event) const
{
    return ::GetDefaultNodeCaption(event, m_state.DefaultTitle);
}

QTreeWidgetItem *TEventTreeController::PlaceEventNode(const TEventInfoStructure &event, QTreeWidgetItem *branch,
                                                      bool copyTitle)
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
        const QDate weekStart = WeekStartOf(record.evt_date);
        QTreeWidgetItem *week = WeekNodeOf(branch, weekStart);
        if (week) {
            EnsureChildrenLoaded(week);
            if (TTreeNode *existing = EventIndex()->find(KeyOf(record))) {
                if (existing->parent() == week) {
                    *existing->event() = record;
                    existing->setRecordPartial(false);
                    const QString title = record.evt_title.trimmed();
                    existing->setText(0, title.isEmpty() ? GetDefaultNodeCaption(record) : title);
                    existing->setIcon(0, MainImage(EventNodeImage(record)));
                    return existing;
                }
            }
        } else {
            week = MakeWeek(branch, weekStart, false);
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

void TEventTreeController::CaptionByTemplate(QTreeWidgetItem *node)
{
    if (TEventInfoStructure *record = EventOf(node)) {
        record->evt_title.clear();
        node->setText(0, GetDefaultNodeCaption(*record));
    }
}

void TEventTreeController::CaptionByTemplate(const std::vector<TEventKey> &keys)
{
    TCaptionNameCache names;
    for (const TEventKey &key : keys) {
        TTreeNode *node = key.isValid() ? EventIndex()->find(key) : nullptr;
        if (TEventInfoStructure *record = node ? node->event() : nullptr) {
            record->evt_title.clear();
            node->setText(0, BuildDefaultNodeCaption(m_state.DefaultTitle, *record, names.of(*record)));
        }
    }
}

const std::shared_ptr<TEventNodeIndex> &TEventTreeController::EventIndex()
{
    if (!m_eventIndex) {
        m_eventIndex = std::make_shared<TEventNodeIndex>();
        m_eventIndex->readWholeRecord = [this](TEventInfoStructure &head) { return ReadWholeRecord(head); };
    }
    return m_eventIndex;
}

bool TEventTreeController::ReadWholeRecord(TEventInfoStructure &head) const
{
    try {
        TdbModule *db = dbModule();
        if (!db)
            return false;
        TTreeEventsQuery query;
        query.userId = m_state.CurrentUser;
        query.classFilter = m_state.FilterByClass;
        query.weekStartsOn = m_state.WeekStartsOn;
        query.titleTemplate = m_state.DefaultTitle;
        for (TLoadedEventNode &loaded : LoadEventNodesById(*db, query, {head.evt_id})) {
            if (loaded.record.evt_type != head.evt_type)
                continue;
            // The title is the tree's own since the head was read: an
            // imported event captioned by the template has dropped it.
            loaded.record.evt_title = head.evt_title;
            loaded.record.node_type = head.node_type;
            head = std::move(loaded.record);
            return true;
        }
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "ReadWholeRecord", e);
    }
    return false;
}

QTreeWidgetItem *TEventTreeController::MadeEventNode(const TEventKey &key) const
{
    return m_eventIndex && key.isValid() ? m_eventIndex->find(key) : nullptr;
}

QTreeWidgetItem *TEventTreeController::BranchOf(int status) const
{
    return status == EVENT_PLANNED ? gblPlannedEventsNode : gblEventHistoryNode;
}

QTreeWidgetItem *TEventTreeController::WeekNode(QTreeWidgetItem *branch, const QDate &weekStart) const
{
    return WeekNodeOf(branch, weekStart);
}

QTreeWidgetItem *TEventTreeController::FindEventNode(const TEventKey &key)
{
    if (!key.isValid())
        return nullptr;
    // Loading a week is no change the caller can see: the event was there,
    // only not yet shown.
    if (TTreeNode *node = EventIndex()->find(key))
        return node;
    try {
        QTreeWidgetItem *branch = BranchOf(key.status);
        TdbModule *db = dbModule();
        int status = -1;
        QDate date;
        if (!branch || !db || !GetEventStatusDate(*db, m_state.CurrentUser, key.id, status, date) ||
            status != key.status)
            return nullptr;
        const QDate weekStart = WeekStartOf(date);
        QTreeWidgetItem *week = WeekNodeOf(branch, weekStart);
        const TTreeNode *branchNode = AsNode(branch);
        if (!week && branchNode && branchNode->childrenPending()) {
            // Only the event's week is made, in its place among the weeks
            // made so far: a branch of years of weeks is not filled to show
            // one event. Opening the branch makes the others around it.
            QTreeWidgetItem *made = MakeWeek(branch, weekStart, true);
            EnsureChildrenLoaded(made);
            // A week the class filter empties is no week of the branch.
            if (made->childCount() == 0)
                delete made;
            else
                week = made;
        }
        EnsureChildrenLoaded(week);
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "FindEventNode", e);
    }
    return EventIndex()->find(key);
}

void TEventTreeController::EnsureChildrenLoaded(QTreeWidgetItem *item)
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
        const TMainState &st = m_state;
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
            // A node's whole record is read when it is first asked for.
            for (TWeekGroup &group : db->GetUserEvents(query))
                for (TLoadedEventNode &loaded : group.events) {
                    if (EventIndex()->find(KeyOf(loaded.record)))
                        continue;   // placed here already
                    events.append(NewEventNode(query.status, std::move(loaded.record), loaded.caption, loaded.image,
                                               EventIndex(), true));
                }
            node->addChildren(events);
        }
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "LoadUserEvents", e);
    }
}

void TEventTreeController::DeleteEventNode(QTreeWidgetItem *node)
{
    if (!node)
        return;
    QTreeWidgetItem *week = NodeTypeOf(node) == NODE_WEEK ? nullptr : node->parent();
    QTreeWidgetItem *current = m_tree->currentItem();
    bool selectionMoved = false;
    {
        // Removing the selected node moves the selection: to the week that
        // held it while that still holds events, else where the tree puts
        // it. The new one is listed once, after both deletions.
        const QSignalBlocker blocker(m_tree);
        selectionMoved = current == node;
        delete node;
        if (week && NodeTypeOf(week) == NODE_WEEK && week->childCount() == 0) {
            selectionMoved = selectionMoved || m_tree->currentItem() == week || current == week;
            delete week;
        } else if (selectionMoved && week) {
            m_tree->setCurrentItem(week);
        }
    }
    if (selectionMoved && SelectionMoved)
        SelectionMoved(m_tree->currentItem());
}

// ---------------------------------------------------------------- label edits and drags

void TEventTreeController::trvEventsEdited(QTreeWidgetItem *node, const QString &text)
{
    try {
        // An edit closed on the caption it opened with is no edit. An imported
        // event's node shows the default caption over its stored title; storing
        // that caption would put it in place of the title.
        if (!node || text == node->text(0))
            return;
        if (NodeTypeOf(node) == NODE_SAVED_SEARCH) {
            if (RenameSearch)
                RenameSearch(node, text);
        } else if (const TEventInfoStructure *record = EventOf(node)) {
            // The caption follows the stored title through the store's
            // notice; a failed store raises and keeps both as they were.
            if (TdbModule *db = dbModule())
                db->UpdateEventTitle(record->evt_id, text);
        }
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "trvEventsEdited", e);
    }
}

bool TEventTreeController::trvEventsDragOver(QObject *source, QTreeWidgetItem *target) const
{
    try {
        // Only the tree's own drags: a saved search onto another one.
        return source == m_tree && NodeTypeOf(m_tree->currentItem()) == NODE_SAVED_SEARCH &&
               NodeTypeOf(target) == NODE_SAVED_SEARCH;
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "trvEventsDragOver", e);
        return false;
    }
}

void TEventTreeController::trvEventsDragDrop(QTreeWidgetItem *target)
{
    try {
        QTreeWidgetItem *selected = m_tree->currentItem();
        if (!selected || !target || selected == target)
            return;
        QTreeWidgetItem *from = selected->parent();
        QTreeWidgetItem *to = target->parent();
        if (!from || !to)
            return;
        {
            // The moved node stays selected; moving it is no new selection.
            const QSignalBlocker blocker(m_tree);
            from->takeChild(from->indexOfChild(selected));
            to->insertChild(to->indexOfChild(target), selected);
            m_tree->setCurrentItem(selected);
        }
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "trvEventsDragDrop", e);
    }
}

// ---------------------------------------------------------------- the store's notice

void TEventTreeController::FollowStore(TdbModule &store, const TStoreChangeSet &changes)
{
    if (changes.Touches(REF_EVENT_TYPES) || changes.Touches(REF_COURSES)) {
        LoadEventTypeNodes(gblByEventTypeNode);
        LoadCourseNodes(gblByCourseNode);
        CaptionUntitledEvents();
    }
    // The records keep their gear with the names it had when their details
    // were read: every event read so far reads its details again when it is
    // next shown or edited, not only the one on screen.
    if (changes.Touches(REF_GEAR))
        for (TTreeNode *node : EventIndex()->nodes())
            if (TEventInfoStructure *record = node->event())
                record->lap_count = -1;
    if (changes.events.empty() || !gblEventHistoryNode || !gblPlannedEventsNode)
        return;
    try {
        // The stored and changed events as they are now, read in one go:
        // those the tree shows, and those whose place it has loaded (a week
        // not opened yet brings its events when it is opened).
        std::vector<int> ids;
        QSet<int> wanted;
        for (const TEventChange &change : changes.events) {
            if (change.kind == TEventChangeKind::Deleted || wanted.contains(change.eventId))
                continue;
            if (MadeEventNode(TEventKey{EVENT_PLANNED, change.eventId}) ||
                MadeEventNode(TEventKey{EVENT_LOGGED, change.eventId}) || ShowsPlaceOf(change.date)) {
                wanted.insert(change.eventId);
                ids.push_back(change.eventId);
            }
        }
        QHash<int, TLoadedEventNode> loaded;
        if (!ids.empty()) {
            TTreeEventsQuery query;
            query.userId = m_state.CurrentUser;
            query.classFilter = m_state.FilterByClass;
            query.weekStartsOn = m_state.WeekStartsOn;
            query.titleTemplate = m_state.DefaultTitle;
            // Only what the nodes show is read; a node's whole record is read
            // when it is first asked for.
            for (TLoadedEventNode &node : LoadEventNodeHeadsById(store, query, ids)) {
                const int id = node.record.evt_id;
                loaded.insert(id, std::move(node));
            }
        }
        // In the order of the writes; an event written twice in the group is
        // placed once, as it is now. Events new to the tree are gathered and
        // placed per week at the end, in one insertion per run of them.
        QSet<int> placed;
        std::vector<TLoadedEventNode *> fresh;
        for (const TEventChange &change : changes.events) {
            if (change.kind == TEventChangeKind::Deleted) {
                FollowDeleted(store, change.eventId, change.date);
                continue;
            }
            if (placed.contains(change.eventId) || !wanted.contains(change.eventId))
                continue;
            placed.insert(change.eventId);
            const auto it = loaded.find(change.eventId);
            TLoadedEventNode *now = it == loaded.end() ? nullptr : &it.value();
            if (now && !MadeEventNode(TEventKey{EVENT_PLANNED, change.eventId}) &&
                !MadeEventNode(TEventKey{EVENT_LOGGED, change.eventId}))
                fresh.push_back(now);
            else
                FollowStored(change.eventId, now);
        }
        PlaceFresh(fresh);
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "FollowStore", e);
    }
}

void TEventTreeController::FollowStored(int eventId, TLoadedEventNode *loaded)
{
    TTreeNode *made[] = {EventIndex()->find(TEventKey{EVENT_PLANNED, eventId}),
                         EventIndex()->find(TEventKey{EVENT_LOGGED, eventId})};
    QTreeWidgetItem *current = m_tree->currentItem();
    const bool wasCurrent = current && (current == made[0] || current == made[1]);
    if (!loaded) {
        // Another user's event, or one the class filter hides now.
        for (TTreeNode *node : made)
            DeleteEventNode(node);
        return;
    }
    const int status = loaded->record.evt_type;
    const TEventKey key{status, eventId};
    QTreeWidgetItem *branch = BranchOf(status);
    TTreeNode *same = EventIndex()->find(key);
    if (same && same->parent() && same->parent()->parent() == branch &&
        WeekStartOfNode(same->parent()) == WeekStartOf(loaded->record.evt_date)) {
        // Still in its week: the node keeps its place and shows the event anew.
        *same->event() = std::move(loaded->record);
        same->setRecordPartial(true);
        same->setText(0, loaded->caption);
        same->setIcon(0, MainImage(loaded->image));
        return;
    }
    // Moved to another week or branch: the node made in its stead is the one
    // found from now on, and it takes over the selection before the old one goes.
    for (TTreeNode *node : made)
        if (node)
            node->unregister();
    QTreeWidgetItem *node = PlaceLoaded(std::move(*loaded));
    if (wasCurrent && !node)
        node = FindEventNode(key);
    if (wasCurrent && node)
        m_tree->setCurrentItem(node);
    for (TTreeNode *old : made)
        DeleteEventNode(old);
}

bool TEventTreeController::ShowsPlaceOf(const QDate &day) const
{
    if (!day.isValid())
        return true;   // not known: read it
    for (const int status : {EVENT_PLANNED, EVENT_LOGGED}) {
        const TTreeNode *branch = AsNode(BranchOf(status));
        if (!branch)
            continue;
        if (!branch->childrenPending())
            return true;
        const TTreeNode *week = AsNode(WeekNodeOf(BranchOf(status), WeekStartOf(day)));
        if (week && !week->childrenPending())
            return true;
    }
    return false;
}

QTreeWidgetItem *TEventTreeController::PlaceLoaded(TLoadedEventNode &&loaded)
{
    const int status = loaded.record.evt_type;
    TTreeNode *branch = AsNode(BranchOf(status));
    if (!branch)
        return nullptr;
    const QDate weekStart = WeekStartOf(loaded.record.evt_date);
    QTreeWidgetItem *week = WeekNodeOf(branch, weekStart);
    if (!week) {
        if (branch->childrenPending()) {
            // The branch brings the week when it is opened.
            branch->setChildrenPending(true, true);
            return nullptr;
        }
        week = MakeWeek(branch, weekStart, false);
    } else if (AsNode(week)->childrenPending()) {
        return nullptr;   // the week brings it when it is opened
    }
    int at = 0;
    for (; at < week->childCount(); ++at) {
        const TEventInfoStructure *placed = EventHeadOf(week->child(at));
        if (placed && ComesBefore(loaded.record, *placed))
            break;
    }
    TTreeNode *node =
        NewEventNode(status, std::move(loaded.record), loaded.caption, loaded.image, EventIndex(), true);
    week->insertChild(at, node);
    return node;
}

void TEventTreeController::PlaceFresh(const std::vector<TLoadedEventNode *> &fresh)
{
    // The events by their week, each week's in the order it shows them.
    struct TWeekKey {
        int status;
        QDate weekStart;
        bool operator<(const TWeekKey &o) const
        {
            return status != o.status ? status < o.status : weekStart < o.weekStart;
        }
    };
    std::map<TWeekKey, std::vector<TLoadedEventNode *>> weeks;
    for (TLoadedEventNode *loaded : fresh)
        weeks[TWeekKey{loaded->record.evt_type, WeekStartOf(loaded->record.evt_date)}].push_back(loaded);
    for (auto &[key, events] : weeks) {
        TTreeNode *branch = AsNode(BranchOf(key.status));
        if (!branch)
            continue;
        QTreeWidgetItem *week = WeekNodeOf(branch, key.weekStart);
        if (!week) {
            if (branch->childrenPending()) {
                // The branch brings the week when it is opened.
                branch->setChildrenPending(true, true);
                continue;
            }
            week = MakeWeek(branch, key.weekStart, false);
        } else if (AsNode(week)->childrenPending()) {
            continue;   // the week brings them when it is opened
        }
        std::stable_sort(events.begin(), events.end(), [](const TLoadedEventNode *a, const TLoadedEventNode *b) {
            return ComesBefore(a->record, b->record);
        });
        // Merged with the week's nodes: each run of new events that comes
        // before the same node goes in with one insertion.
        int at = 0;
        size_t next = 0;
        while (next < events.size()) {
            const TEventInfoStructure *before = nullptr;
            for (; at < week->childCount(); ++at) {
                before = EventHeadOf(week->child(at));
                if (before && ComesBefore(events[next]->record, *before))
                    break;
                before = nullptr;
            }
            QList<QTreeWidgetItem *> run;
            for (; next < events.size() && (!before || ComesBefore(events[next]->record, *before)); ++next) {
                TLoadedEventNode &loaded = *events[next];
                run.append(NewEventNode(key.status, std::move(loaded.record), loaded.caption, loaded.image,
                                        EventIndex(), true));
            }
            week->insertChildren(at, run);
            at += int(run.size());
        }
    }
}

void TEventTreeController::FollowDeleted(TdbModule &store, int eventId, const QDate &date)
{
    bool found = false;
    for (const int status : {EVENT_PLANNED, EVENT_LOGGED}) {
        if (TTreeNode *node = EventIndex()->find(TEventKey{status, eventId})) {
            DeleteEventNode(node);
            found = true;
        }
    }
    if (found || !date.isValid())
        return;
    // The event was never shown; a week never opened that it alone filled goes.
    for (const int status : {EVENT_PLANNED, EVENT_LOGGED}) {
        const QDate weekStart = WeekStartOf(date);
        QTreeWidgetItem *week = WeekNodeOf(BranchOf(status), weekStart);
        const TTreeNode *weekNode = AsNode(week);
        if (weekNode && weekNode->childrenPending() &&
            ListEventDays(store, m_state.CurrentUser, status, m_state.FilterByClass,
                          TDateBounds::Between(weekStart, weekStart.addDays(6)))
                .empty())
            DeleteEventNode(week);
    }
}

// ---------------------------------------------------------------- tree events

void TEventTreeController::trvEventsDblClick(QTreeWidgetItem *node)
{
    try {
        const int type = NodeTypeOf(node);
        if (type == NODE_PLANNED_EVENT || type == NODE_LOGGED_EVENT) {
            if (ModifyEvent)
                ModifyEvent();
        } else if (type == NODE_SAVED_SEARCH) {
            if (ModifySearch)
                ModifySearch();
        }
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "trvEventsDblClick", e);
    }
}
