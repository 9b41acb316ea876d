/*
 * Keeps fixed-size records in a ring buffer and bubble-sorts the queue after each push, so Pop
 * takes the smallest priority value first. Two semaphores count free and used slots: Push waits on
 * free and releases used, and Pop does the reverse. A full queue therefore blocks the pusher and
 * an empty one blocks the popper. The buffer, head and count are changed under the recursive lock,
 * which SortByPriority takes again from inside Push.
 */
#include "RequestQueue.h"

#include <cstring>
#include <vector>

namespace {
// The priority is the fourth 32-bit word of a record.
constexpr uint32_t kPriorityOffset = 12;
}  // namespace

RequestQueue::RequestQueue(uint16_t recordSize, uint16_t capacity)
    : m_recordSize(recordSize < kPriorityOffset + 4 ? kPriorityOffset + 4 : recordSize)
{
    Init(capacity);
}

RequestQueue::~RequestQueue()
{
    delete[] m_buffer;
    m_lock.Delete();
    m_free.Close();
    m_used.Close();
}

void RequestQueue::Init(uint16_t capacity)
{
    delete[] m_buffer;
    // A capacity of 0 becomes 1, so Slot's modulo never divides by zero.
    m_capacity = capacity ? capacity : 1;
    m_buffer = new uint8_t[size_t(m_capacity) * m_recordSize]();
    m_lock.Init();
    m_free.Create(m_capacity);
    m_used.Create(m_capacity);
    // Both semaphores start at zero; releasing free once per slot makes it count every slot as
    // empty while used stays at zero.
    for (uint16_t i = 0; i < m_capacity; ++i)
        m_free.Release();
    m_head = m_count = 0;
}

uint8_t* RequestQueue::Slot(uint32_t position) const
{
    // Positions count from the head and wrap: with capacity 10, head 8 and position 3, the record
    // is in slot 1.
    return m_buffer + size_t((m_head + position) % m_capacity) * m_recordSize;
}

uint32_t RequestQueue::PriorityAt(uint32_t position) const
{
    uint32_t priority;
    std::memcpy(&priority, Slot(position) + kPriorityOffset, 4);
    return priority;
}

void RequestQueue::Push(const void* record)
{
    if (Contains(record))
        return;
    m_free.Wait();
    {
        CriticalSectionGuard guard(m_lock);
        if (m_count < m_capacity) {
            std::memcpy(Slot(m_count), record, m_recordSize);
            ++m_count;
        }
        // The new record goes at the tail and is then sorted into place; the sort only swaps
        // strictly smaller priorities, so equal priorities keep their arrival order.
        SortByPriority();
    }
    m_used.Release();
}

void RequestQueue::Pop(void* out)
{
    m_used.Wait();
    {
        CriticalSectionGuard guard(m_lock);
        std::memcpy(out, Slot(0), m_recordSize);
        std::memset(Slot(0), 0, m_recordSize);
        m_head = uint16_t((m_head + 1) % m_capacity);
        --m_count;
    }
    m_free.Release();
}

void RequestQueue::Peek(void* out)
{
    // Taken under the lock: the worker may be popping while the UI thread peeks.
    CriticalSectionGuard guard(m_lock);
    if (m_count == 0) {
        const uint32_t lowest = 4;
        std::memcpy(static_cast<uint8_t*>(out) + kPriorityOffset, &lowest, 4);
        return;
    }
    std::memcpy(out, Slot(0), m_recordSize);
}

int RequestQueue::Contains(const void* record)
{
    CriticalSectionGuard guard(m_lock);
    for (uint32_t i = 0; i < m_count; ++i)
        if (std::memcmp(Slot(i), record, m_recordSize) == 0)
            return 1;
    return 0;
}

void RequestQueue::SortByPriority()
{
    CriticalSectionGuard guard(m_lock);
    std::vector<uint8_t> scratch(m_recordSize);
    for (uint32_t pass = 0; pass < m_count; ++pass) {
        bool swapped = false;
        for (uint32_t i = 0; i + 1 < m_count; ++i) {
            if (PriorityAt(i + 1) < PriorityAt(i)) {
                std::memcpy(scratch.data(), Slot(i), m_recordSize);
                std::memcpy(Slot(i), Slot(i + 1), m_recordSize);
                std::memcpy(Slot(i + 1), scratch.data(), m_recordSize);
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
}

uint16_t RequestQueue::GetCount()
{
    CriticalSectionGuard guard(m_lock);
    return m_count;
}
