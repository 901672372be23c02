#include "EventTree.h"

TTreeNode::TTreeNode(int nodeType)
    : QTreeWidgetItem(ItemType)
    , m_nodeType(nodeType)
{
}

TTreeNode::TTreeNode(int nodeType, const TEventInfoStructure &event)
    : QTreeWidgetItem(ItemType)
    , m_nodeType(nodeType)
    , m_event(std::make_unique<TEventInfoStructure>(event))
{
    m_event->node_type = nodeType;
}

TTreeNode::TTreeNode(int nodeType, TEventInfoStructure &&event)
    : QTreeWidgetItem(ItemType)
    , m_nodeType(nodeType)
    , m_event(std::make_unique<TEventInfoStructure>(std::move(event)))
{
    m_event->node_type = nodeType;
}

int NodeTypeOf(const QTreeWidgetItem *item)
{
    if (!item || item->type() != TTreeNode::ItemType)
        return -1;
    return static_cast<const TTreeNode *>(item)->nodeType();
}

TTreeNode *AsNode(QTreeWidgetItem *item)
{
    if (!item || item->type() != TTreeNode::ItemType)
        return nullptr;
    return static_cast<TTreeNode *>(item);
}

TEventInfoStructure *EventOf(QTreeWidgetItem *item)
{
    TTreeNode *node = AsNode(item);
    return node && node->isEvent() ? node->event() : nullptr;
}

TEventKey KeyOf(const TEventInfoStructure &event) { return TEventKey{event.evt_type, event.evt_id}; }
