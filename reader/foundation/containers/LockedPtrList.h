// Pointer list guarded by a critical section, for records shared by the UI thread and the
// worker. The lock guards the chain and the count; records are freed only under it, so a
// reader that holds the list (Hold) may read the records it finds until it lets go, and
// copies what it needs to keep.
#pragma once

#include "CriticalSection.h"

#include <atomic>
#include <cstdint>

class LockedPtrList {
public:
    static constexpr uint16_t kNotFound = 0xFFFF;

    LockedPtrList();
    LockedPtrList(const LockedPtrList&) = delete;
    LockedPtrList& operator=(const LockedPtrList&) = delete;
    virtual ~LockedPtrList();

    void Append(void* item);
    void InsertAt(uint32_t index, void* item);
    void* GetAt(uint32_t index);
    // Hands the item at index to read while the lock is held, so that a list another
    // thread rebuilds cannot free it meanwhile; answers what read answered, 0 when there
    // is no such item.
    using ItemReader = int (*)(const void* item, void* context);
    int ReadAt(uint32_t index, ItemReader read, void* context);
    uint16_t GetCount() const;
    // The index of the first node holding the item; kNotFound when none does.
    uint16_t IndexOf(const void* item);
    void* Detach(uint32_t index);
    // Frees node and item; items are plain records allocated with malloc.
    void RemoveAt(uint32_t index);
    void RemoveAll();
    void Swap(uint32_t a, uint32_t b);
    // Frees every record of this list and takes over those of `from`, which is left empty, in
    // one step: a reader holding the list sees the old records or the new ones.
    void ReplaceAll(LockedPtrList& from);
    // Changes with every insertion, removal or swap, and differs between any two lists, so
    // that what was worked out from a list can be kept until the list changes.
    uint32_t GetStamp() const { return m_stamp.load(); }

    // Holds the list's lock for a scope (re-entrant).
    class Hold {
    public:
        explicit Hold(LockedPtrList& list) : m_list(list) { m_list.m_lock->Enter(); }
        ~Hold() { m_list.m_lock->Leave(); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        LockedPtrList& m_list;
    };

private:
    struct Node {
        Node* next = nullptr;
        void* item = nullptr;
    };
    Node* NodeAt(uint32_t index) const;
    Node* Unlink(uint32_t index);
    void Stamp();

    CriticalSection* m_lock;
    Node* m_first = nullptr;
    std::atomic<uint16_t> m_count{0};  // read without the lock by GetCount
    std::atomic<uint32_t> m_stamp{0};
};
