#pragma once
// Nodes of the main window's event tree. Every node carries its node type;
// event nodes own their event record, saved-search nodes their search. The
// tree owns its items, so deleting a node (or clearing the tree) releases its
// data with it.
//
// The branches "Planned Events" and "Event History" and their weeks fill when
// they are first opened or needed: until then a node only knows whether it
// has anything to show. Event nodes are found by their identity through an
// index, never by walking the tree.

#include "Records.h"

#include <QDate>
#include <QHash>
#include <QTreeWidgetItem>

#include <functional>
#include <memory>

// A saved date search as its tree node carries it.
struct TSavedSearchRecord {
    QDate start;
    QDate end;
    int kind = SEARCH_ALL_DATES;
    int order = 0;
};

// A stable identity of an event node: its status and identifier. List rows and
// the shown event hold this, never a position in the tree.
struct TEventKey {
    int status = -1;
    int id = 0;
    bool isValid() const { return status >= 0; }
    bool operator==(const TEventKey &o) const { return status == o.status && id == o.id; }
};
TEventKey KeyOf(const TEventInfoStructure &event);
inline size_t qHash(const TEventKey &key, size_t seed = 0) { return qHashMulti(seed, key.status, key.id); }

class TTreeNode;

// The event nodes of the tree by identity. Nodes enter it when they are made
// and leave it when they are deleted.
class TEventNodeIndex {
public:
    TTreeNode *find(const TEventKey &key) const { return m_nodes.value(key, nullptr); }
    int size() const { return int(m_nodes.size()); }
    QList<TTreeNode *> nodes() const { return m_nodes.values(); }
    // Reads the whole record of a node made from its head alone, keeping the
    // fields the head holds; false when it cannot.
    std::function<bool(TEventInfoStructure &)> readWholeRecord;

private:
    friend class TTreeNode;
    QHash<TEventKey, TTreeNode *> m_nodes;
};

class TTreeNode : public QTreeWidgetItem {
public:
    static constexpr int ItemType = QTreeWidgetItem::UserType + 1;

    explicit TTreeNode(int nodeType);
    TTreeNode(int nodeType, const TEventInfoStructure &event);
    TTreeNode(int nodeType, TEventInfoStructure &&event);
    ~TTreeNode() override;
    TTreeNode(const TTreeNode &) = delete;
    TTreeNode &operator=(const TTreeNode &) = delete;

    int nodeType() const { return m_nodeType; }
    bool isEvent() const { return m_nodeType == NODE_PLANNED_EVENT || m_nodeType == NODE_LOGGED_EVENT; }
    TEventInfoStructure *event() { return m_event.get(); }
    const TEventInfoStructure *event() const { return m_event.get(); }
    TSavedSearchRecord &search() { return m_search; }
    // A node made from the head of its event (what the tree shows) has the
    // rest of its record read when the record is asked for through EventOf.
    void setRecordPartial(bool partial) { m_partial = partial; }
    bool recordPartial() const { return m_partial; }
    // Reads the rest of a partial record through the index's reader; the
    // record stays partial while that fails.
    void completeRecord();

    // Enters an event node into the index (replacing a node of the same
    // identity there); the node leaves it when deleted.
    void registerIn(const std::shared_ptr<TEventNodeIndex> &index);
    // Leaves the index before the node goes, so that a node made in its
    // stead (the event moved) is the one found meanwhile.
    void unregister();

    // A branch or week whose children are not loaded yet; it shows an
    // expander when it has anything to load.
    bool childrenPending() const { return m_pending; }
    void setChildrenPending(bool pending, bool hasChildren = true);

    // The first day of a week node's week.
    QDate weekStart;
    // The event type or course of a "By Event Type" or "By Course" child.
    int referenceId = -1;

private:
    int m_nodeType;
    bool m_pending = false;
    bool m_partial = false;
    std::unique_ptr<TEventInfoStructure> m_event;
    TSavedSearchRecord m_search;
    std::weak_ptr<TEventNodeIndex> m_index;
    TEventKey m_key;   // the identity it was entered under
};

// The node type of any tree item (-1 for an item that is not a TTreeNode).
int NodeTypeOf(const QTreeWidgetItem *item);
TTreeNode *AsNode(QTreeWidgetItem *item);
// The event record of an event node, nullptr for any other item.
TEventInfoStructure *EventOf(QTreeWidgetItem *item);
// What an event node's record holds without reading the rest of it: its
// identity, status, date, title, type, class, course and distance. Enough to
// order, find by day and caption nodes, which must not read every record
// they pass. nullptr for any other item.
const TEventInfoStructure *EventHeadOf(QTreeWidgetItem *item);
