/*
 * Appends walk from the head, so both Append and GetAt cost time linear in the list's length.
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
    // The walk follows the link pointers, so an empty list sets m_first directly with no special
    // case.
    Node** link = &m_first;
    while (*link)
        link = &(*link)->next;
    *link = node;
    return node;
}

PtrList::Node* PtrList::NodeAt(uint32_t index) const
{
    Node* p = m_first;
    // An index at or past the end runs off the list and answers null.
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
