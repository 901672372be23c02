#pragma once
// Nodes of the main window's event tree. Every node carries its node type;
// event nodes own their event record, saved-search nodes their search. The
// tree owns its items, so deleting a node (or clearing the tree) releases its
// data with it.

#include "Records.h"

#include <QDate>
#include <QTreeWidgetItem>

#include <memory>

// A saved date search as its tree node carries it.
struct TSavedSearchRecord {
    QDate start;
    QDate end;
    int kind = SEARCH_ALL_DATES;
    int order = 0;
};

class TTreeNode : public QTreeWidgetItem {
public:
    static constexpr int ItemType = QTreeWidgetItem::UserType + 1;

    explicit TTreeNode(int nodeType);
    TTreeNode(int nodeType, const TEventInfoStructure &event);
    TTreeNode(int nodeType, TEventInfoStructure &&event);

    int nodeType() const { return m_nodeType; }
    bool isEvent() const { return m_nodeType == NODE_PLANNED_EVENT || m_nodeType == NODE_LOGGED_EVENT; }
    TEventInfoStructure *event() { return m_event.get(); }
    const TEventInfoStructure *event() const { return m_event.get(); }
    TSavedSearchRecord &search() { return m_search; }

private:
    int m_nodeType;
    std::unique_ptr<TEventInfoStructure> m_event;
    TSavedSearchRecord m_search;
};

// The node type of any tree item (-1 for an item that is not a TTreeNode).
int NodeTypeOf(const QTreeWidgetItem *item);
TTreeNode *AsNode(QTreeWidgetItem *item);
// The event record of an event node, nullptr for any other item.
TEventInfoStructure *EventOf(QTreeWidgetItem *item);

// A stable identity of an event node: its status and identifier. List rows and
// the shown event hold this, never a position in the tree.
struct TEventKey {
    int status = -1;
    int id = 0;
    bool isValid() const { return status >= 0; }
    bool operator==(const TEventKey &o) const { return status == o.status && id == o.id; }
};
TEventKey KeyOf(const TEventInfoStructure &event);
