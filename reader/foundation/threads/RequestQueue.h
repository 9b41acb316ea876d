// Bounded blocking ring of fixed-size records kept in priority order; the UI thread posts,
// the worker takes.
#pragma once

#include "CriticalSection.h"
#include "Semaphore.h"

#include <cstdint>

// The worker's record: priority 1 is the most urgent, 4 the least.
struct RequestRecord {
    uint32_t code = 0;
    uint32_t arg1 = 0;
    uint32_t arg2 = 0;
    uint32_t priority = 0;
};

class RequestQueue {
public:
    explicit RequestQueue(uint16_t recordSize = sizeof(RequestRecord), uint16_t capacity = 10);
    RequestQueue(const RequestQueue&) = delete;
    RequestQueue& operator=(const RequestQueue&) = delete;
    ~RequestQueue();

    void Init(uint16_t capacity);
    // Blocks while the queue is full; a record equal to a queued one is not added again.
    void Push(const void* record);
    // Blocks while the queue is empty.
    void Pop(void* out);
    // Copies the head record; on an empty queue only sets the priority word to 4.
    void Peek(void* out);
    int Contains(const void* record);
    void SortByPriority();
    uint16_t GetCount();

private:
    uint8_t* Slot(uint32_t position) const;
    uint32_t PriorityAt(uint32_t position) const;

    uint8_t* m_buffer = nullptr;
    uint16_t m_capacity = 0;
    uint16_t m_recordSize;
    uint16_t m_head = 0;
    uint16_t m_count = 0;
    Semaphore m_free;
    Semaphore m_used;
    CriticalSection m_lock;
};
