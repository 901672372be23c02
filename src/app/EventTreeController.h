#pragma once
// The main window's event tree: it builds the fixed nodes and the branches
// "Planned Events" and "Event History" (whose weeks fill when first opened or
// needed), places, finds and deletes event nodes by their identity, and
// follows the store's change notice: what another part of the program
// stored, changed or deleted shows in the tree without the part that wrote
// it touching the tree. The saved searches under "Date Range" and the class
// filter have controllers of their own; the tree asks the searches' through
// the look-ups below.
//
// It reads the user, the class filter, the week start and the caption
// template from the state it is given, at the moment it needs them.

#include "EventTree.h"
#include "Records.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
class TdbModule;
struct TMainState;
struct TStoreChangeSet;
struct TLoadedEventNode;

class TEventTreeController : public QObject {
    Q_OBJECT
public:
    TEventTreeController(QTreeWidget *tree, TMainState &state, QObject *parent = nullptr);
    ~TEventTreeController() override;

    QTreeWidget *Widget() const { return m_tree; }

    // ---- building
    // Clears the tree and builds it for the state's user and class filter,
    // with the initial selection of the preferences as the current node. The
    // tree raises no selection signal for it; the caller lists the result.
    void Build();
    // Clears the tree (releasing every node's data) and forgets the fixed nodes.
    void Clear();
    // List the event types (or the courses) as the caches hold them under the
    // parent; run again when they change, each keeps the nodes of entries
    // still there, renamed as they are now.
    void LoadEventTypeNodes(QTreeWidgetItem *parent);
    void LoadCourseNodes(QTreeWidgetItem *parent);

    // ---- finding and placing
    QTreeWidgetItem *FindTargetNode(QTreeWidgetItem *parent, const QString &caption);
    QTreeWidgetItem *GetYoungerSiblingNode(QTreeWidgetItem *parent, const QString &weekCaption);
    QString GetDefaultNodeCaption(const TEventInfoStructure &event) const;
    // Places an event under its week in "Event History" or "Planned Events"
    // and returns its node. copyTitle false: the node keeps no title and is
    // captioned by the template.
    QTreeWidgetItem *PlaceEventNode(const TEventInfoStructure &event, QTreeWidgetItem *branch, bool copyTitle = true);
    // The event node of a stable identity, nullptr when the event is not in
    // the tree. Loads the event's branch and week when they are not loaded yet.
    QTreeWidgetItem *FindEventNode(const TEventKey &key);
    // The node of the identity when it is made already; loads nothing.
    QTreeWidgetItem *MadeEventNode(const TEventKey &key) const;
    // The branch that holds events of the status.
    QTreeWidgetItem *BranchOf(int status) const;
    // The week node of a branch that starts on the day, nullptr when there is none.
    QTreeWidgetItem *WeekNode(QTreeWidgetItem *branch, const QDate &weekStart) const;
    // Fills a branch or a week node that has not been filled yet.
    void EnsureChildrenLoaded(QTreeWidgetItem *node);
    // Deletes a node and, when its week became empty, the week too. A deleted
    // selected event leaves its week selected while the week holds events;
    // the moved selection is listed once, through SelectionMoved.
    void DeleteEventNode(QTreeWidgetItem *node);
    // An event node captioned by the template, its title dropped.
    void CaptionByTemplate(QTreeWidgetItem *node);
    // The same for the made nodes of many events; events without a node are
    // passed over.
    void CaptionByTemplate(const std::vector<TEventKey> &keys);

    // ---- label editing and drags
    // An event node's title is stored; a saved search is renamed through RenameSearch.
    void trvEventsEdited(QTreeWidgetItem *node, const QString &text);
    // Accepts only a saved search dragged within the tree onto another one.
    bool trvEventsDragOver(QObject *source, QTreeWidgetItem *target) const;
    // Moves the selected node to just before the target.
    void trvEventsDragDrop(QTreeWidgetItem *target);

    // ---- tree events
    // An event node opens ModifyEvent, a saved search ModifySearch; other
    // nodes do nothing.
    void trvEventsDblClick(QTreeWidgetItem *node);

    // ---- the store's change notice
    // Places stored events of the user that pass the class filter, places
    // changed ones anew (another week, another branch) and removes deleted
    // ones with the weeks they empty. Branches and weeks not loaded yet stay
    // so. A moved node that was selected stays selected. Changed event types
    // and courses are listed anew under their groups.
    void FollowStore(TdbModule &store, const TStoreChangeSet &changes);

    // The window's commands the tree runs: the modify commands of an event
    // and a saved search (each only while it is enabled).
    std::function<void()> ModifyEvent;
    std::function<void()> ModifySearch;

    // What the tree asks of the saved searches: adding the stored ones under
    // "Date Range" while the tree is built, and renaming one by a label edit
    // (false when refused; the node then keeps its caption).
    std::function<void(QTreeWidgetItem *)> ReadSearches;
    std::function<bool(QTreeWidgetItem *, const QString &)> RenameSearch;

    // What the window does when a change of the tree moved the selection
    // without a selection signal (the new current node, maybe nullptr).
    std::function<void(QTreeWidgetItem *)> SelectionMoved;

    // The fixed nodes of the tree while it exists; all nullptr after Clear.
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

private:
    // Makes the node of the preferences' initial selection current.
    void SelectInitialNode();
    // The week node before which a new week starting on the day belongs.
    QTreeWidgetItem *YoungerWeekNode(QTreeWidgetItem *parent, const QDate &weekStart) const;
    QDate WeekStartOf(const QDate &day) const;
    QTreeWidgetItem *MakeWeek(QTreeWidgetItem *branch, const QDate &weekStart, bool pending);
    const std::shared_ptr<TEventNodeIndex> &EventIndex();
    // The whole record of a node made from its event's head (see
    // TTreeNode::completeRecord); false when the event is not found.
    bool ReadWholeRecord(TEventInfoStructure &head) const;
    // Places a loaded event where the tree shows it: in its week when that is
    // loaded, making the week in a loaded branch; nullptr when its place is
    // not loaded yet.
    QTreeWidgetItem *PlaceLoaded(TLoadedEventNode &&loaded);
    // Places events that have no node yet, in their weeks where those are
    // loaded (the week made in a loaded branch), in as few insertions as
    // their places allow.
    void PlaceFresh(const std::vector<TLoadedEventNode *> &fresh);
    // Whether an event of the day has a loaded place in either branch: a
    // branch filled already, or the day's week made and filled.
    bool ShowsPlaceOf(const QDate &day) const;
    void FollowStored(int eventId, TLoadedEventNode *loaded);
    void FollowDeleted(TdbModule &store, int eventId, const QDate &date);
    // Captions every event node without a title by the template again.
    void CaptionUntitledEvents();

    QTreeWidget *m_tree;
    TMainState &m_state;
    std::shared_ptr<TEventNodeIndex> m_eventIndex;
};
