/*
 * Keeps a singly linked chain under a heap-allocated critical section. Every public call takes it
 * through a guard. Calls nest under the lock (Append into InsertAt, RemoveAll into RemoveAt into
 * Detach), so the section is entered again by the thread already holding it. Every insertion,
 * removal, swap or takeover draws a fresh stamp. The count is atomic so GetCount can read it
 * without the lock.
 */
#include "LockedPtrList.h"

#include <cstdlib>

namespace {
// Stamps come from one counter, so no two lists nor two states of one list share one.
std::atomic<uint32_t> g_stamps{0};
}  // namespace

LockedPtrList::LockedPtrList() : m_lock(new CriticalSection)
{
    m_lock->Init();
    // A new list draws a stamp of its own at once, so it never shares one with another list.
    Stamp();
}

void LockedPtrList::Stamp()
{
    m_stamp = ++g_stamps;
}

LockedPtrList::~LockedPtrList()
{
    // Only the nodes: the records belong to whoever filled the list unless removed through it.
    while (m_first) {
        Node* next = m_first->next;
        delete m_first;
        m_first = next;
    }
    delete m_lock;
}

LockedPtrList::Node* LockedPtrList::NodeAt(uint32_t index) const
{
    Node* p = m_first;
    // Walks index nodes from the head and answers null past the end; callers hold the lock.
    while (p && index > 0) {
        p = p->next;
        --index;
    }
    return p;
}

void LockedPtrList::Append(void* item)
{
    CriticalSectionGuard guard(*m_lock);
    InsertAt(m_count, item);
}

void LockedPtrList::InsertAt(uint32_t index, void* item)
{
    CriticalSectionGuard guard(*m_lock);
    // An index equal to the count appends. The count is capped below 0xFFFF so it fits uint16_t
    // and no index reaches kNotFound. Past the cap, items are dropped without notice.
    if (index > m_count || m_count == 0xFFFF)
        return;
    Node* node = new Node;
    node->item = item;
    if (!m_first || index == 0) {
        node->next = m_first;
        m_first = node;
    } else {
        // A node before the index exists, since 0 < index <= count here.
        Node* before = NodeAt(index - 1);
        node->next = before->next;
        before->next = node;
    }
    ++m_count;
    Stamp();
}

void* LockedPtrList::GetAt(uint32_t index)
{
    CriticalSectionGuard guard(*m_lock);
    Node* node = NodeAt(index);
    return node ? node->item : nullptr;
}

int LockedPtrList::ReadAt(uint32_t index, ItemReader read, void* context)
{
    CriticalSectionGuard guard(*m_lock);
    Node* node = NodeAt(index);
    // Answers 0 for a missing node, a null item or a null reader, without calling anything.
    return node && node->item && read ? read(node->item, context) : 0;
}

uint16_t LockedPtrList::GetCount() const
{
    return m_count.load();
}

uint16_t LockedPtrList::IndexOf(const void* item)
{
    CriticalSectionGuard guard(*m_lock);
    uint16_t i = 0;
    for (Node* p = m_first; p; p = p->next, ++i)
        if (p->item == item)
            return i;
    return kNotFound;
}

LockedPtrList::Node* LockedPtrList::Unlink(uint32_t index)
{
    // Called with the lock held. Walking the links rather than the nodes lets removal of the head
    // need no special case.
    if (index >= m_count)
        return nullptr;
    Node** link = &m_first;
    for (uint32_t i = 0; i < index; ++i)
        link = &(*link)->next;
    Node* node = *link;
    *link = node->next;
    --m_count;
    Stamp();
    return node;
}

void* LockedPtrList::Detach(uint32_t index)
{
    CriticalSectionGuard guard(*m_lock);
    Node* node = Unlink(index);
    if (!node)
        return nullptr;
    void* item = node->item;
    delete node;
    return item;
}

void LockedPtrList::RemoveAt(uint32_t index)
{
    CriticalSectionGuard guard(*m_lock);
    // Detach answers null out of range, and free(nullptr) does nothing, so a bad index frees
    // nothing.
    std::free(Detach(index));
}

void LockedPtrList::ReplaceAll(LockedPtrList& from)
{
    // Taking over its own chain would free the very records it is to keep, so a list given itself
    // is left as it is.
    if (&from == this)
        return;
    CriticalSectionGuard guard(*m_lock);
    CriticalSectionGuard other(*from.m_lock);
    // This list's records are freed before the chain of `from` is moved in while both locks are
    // held.
    RemoveAll();
    m_first = from.m_first;
    m_count = from.m_count.load();
    from.m_first = nullptr;
    from.m_count = 0;
    Stamp();
    // Both lists changed, so both draw new stamps.
    from.Stamp();
}

void LockedPtrList::RemoveAll()
{
    CriticalSectionGuard guard(*m_lock);
    // Each pass frees the current head, its node and record, until the count reaches zero.
    while (m_count > 0)
        RemoveAt(0);
}

void LockedPtrList::Swap(uint32_t a, uint32_t b)
{
    CriticalSectionGuard guard(*m_lock);
    // Equal or out-of-range indices change nothing. Only the items trade places; the nodes stay
    // put.
    if (a == b || a >= m_count || b >= m_count)
        return;
    Node* na = NodeAt(a);
    Node* nb = NodeAt(b);
    void* item = na->item;
    na->item = nb->item;
    nb->item = item;
    Stamp();
}
