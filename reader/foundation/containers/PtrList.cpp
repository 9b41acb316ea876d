/*
 * Keeps a chain of nodes with no stored count or tail: Count and Append walk the whole chain each
 * time. Removing or destroying frees nodes only, never the items they point to.
 */
#include "PtrList.h"

PtrList::~PtrList()
{
    while (m_first) {
        Node* next = m_first->next;
        delete m_first;
        m_first = next;
    }
}

PtrList::Node* PtrList::Append(void* item)
{
    Node* node = new Node;
    node->item = item;
    Node** link = &m_first;
    while (*link)
        link = &(*link)->next;
    *link = node;
    return node;
}

uint32_t PtrList::Count() const
{
    uint32_t n = 0;
    for (Node* p = m_first; p; p = p->next)
        ++n;
    return n;
}

PtrList::Node* PtrList::NodeAt(uint32_t index) const
{
    Node* p = m_first;
    while (p && index > 0) {
        p = p->next;
        --index;
    }
    return p;
}

void* PtrList::GetAt(uint32_t index) const
{
    Node* node = NodeAt(index);
    return node ? node->item : nullptr;
}

void PtrList::SetAt(uint32_t index, void* item)
{
    if (Node* node = NodeAt(index))
        node->item = item;
}

PtrList::Node** PtrList::LinkAt(uint32_t index)
{
    Node** link = &m_first;
    while (*link && index > 0) {
        link = &(*link)->next;
        --index;
    }
    // A null link means the index is past the last node.
    return *link ? link : nullptr;
}

void PtrList::Unlink(Node** link)
{
    // Only the node is freed; its item stays with the caller.
    Node* dead = *link;
    *link = dead->next;
    delete dead;
}

int PtrList::Remove(void* item)
{
    // Stops at the first match, so duplicates of the item stay linked.
    for (Node** link = &m_first; *link; link = &(*link)->next) {
        if ((*link)->item == item) {
            Unlink(link);
            return 1;
        }
    }
    return 0;
}

void PtrList::RemoveAt(uint32_t index)
{
    if (Node** link = LinkAt(index))
        Unlink(link);
}
