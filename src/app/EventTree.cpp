/*
 * Tree items that carry a node type and, for events, their own copy of the record, entered by key
 * into a shared index that they hold only weakly. A node made from a record's head completes it on
 * demand through the index's reader, and the free functions check the item type before casting so
 * any tree item may be passed.
 */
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
    // The record's node type is forced to the node's, so the two never disagree.
    m_event->node_type = nodeType;
}

TTreeNode::TTreeNode(int nodeType, TEventInfoStructure &&event)
    : QTreeWidgetItem(ItemType)
    , m_nodeType(nodeType)
    , m_event(std::make_unique<TEventInfoStructure>(std::move(event)))
{
    m_event->node_type = nodeType;
}

TTreeNode::~TTreeNode() { unregister(); }

void TTreeNode::unregister()
{
    // The index may be gone already (the window's members go before its
    // widgets); an index that maps the identity to another node keeps it.
    if (const std::shared_ptr<TEventNodeIndex> index = m_index.lock()) {
        const auto it = index->m_nodes.constFind(m_key);
        if (it != index->m_nodes.constEnd() && it.value() == this)
            index->m_nodes.erase(it);
    }
    // Resetting the pointer makes a second call, as the destructor makes after an explicit
    // unregister, do nothing.
    m_index.reset();
}

void TTreeNode::registerIn(const std::shared_ptr<TEventNodeIndex> &index)
{
    if (!m_event || !index)
        return;
    m_index = index;
    // The key is fixed at entry, so unregister finds the entry even if the record's status or id
    // later change.
    m_key = KeyOf(*m_event);
    index->m_nodes.insert(m_key, this);
}

void TTreeNode::completeRecord()
{
    if (!m_partial || !m_event)
        return;
    if (const std::shared_ptr<TEventNodeIndex> index = m_index.lock())
        if (index->readWholeRecord && index->readWholeRecord(*m_event))
            m_partial = false;
}

void TTreeNode::setChildrenPending(bool pending, bool hasChildren)
{
    m_pending = pending;
    setChildIndicatorPolicy(pending && hasChildren ? QTreeWidgetItem::ShowIndicator
                                                   : QTreeWidgetItem::DontShowIndicatorWhenChildless);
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
    if (!node || !node->isEvent())
        return nullptr;
    node->completeRecord();
    return node->event();
}

const TEventInfoStructure *EventHeadOf(QTreeWidgetItem *item)
{
    TTreeNode *node = AsNode(item);
    return node && node->isEvent() ? node->event() : nullptr;
}

TEventKey KeyOf(const TEventInfoStructure &event) { return TEventKey{event.evt_type, event.evt_id}; }
