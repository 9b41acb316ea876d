/*
 * Keeps reference-counted texts in fixed slots under nonzero handles. Acquire shares a slot
 * holding the same text or fills a free one; AddHolder and Release count holders, and the last
 * Release empties the slot. Get answers the stored text or NULL.
 */
#include "RequestTextTable.h"

#include <cstring>

uint32_t RequestTextTable::Acquire(const char* text)
{
    if (!text)
        return 0;
    // strnlen reads at most kMaxLength + 1 characters, so an overlong text is refused without
    // scanning all of it.
    const size_t length = strnlen(text, kMaxLength + 1);
    if (length > kMaxLength)
        return 0;
    Slot* free = nullptr;
    for (Slot& slot : m_slots) {
        // A matching text gets the existing handle and one more holder, so each Acquire needs its
        // own Release.
        if (slot.handle && slot.text.size() == length && slot.text.compare(0, length, text, length) == 0) {
            ++slot.holders;
            return slot.handle;
        }
        if (!slot.handle && !free)
            free = &slot;
    }
    // With every slot taken the answer is 0, the same as for a refused text.
    if (!free)
        return 0;
    // Handles are never reused (0 is skipped), so a stale handle can't name a new text.
    free->handle = m_nextHandle++;
    if (m_nextHandle == 0)
        m_nextHandle = 1;
    free->holders = 1;
    free->text.assign(text, length);
    return free->handle;
}

void RequestTextTable::Release(uint32_t handle)
{
    Slot* slot = Find(handle);
    if (!slot)
        return;
    if (--slot->holders == 0) {
        slot->handle = 0;
        slot->text.clear();
    }
}

void RequestTextTable::AddHolder(uint32_t handle)
{
    if (Slot* slot = Find(handle))
        ++slot->holders;
}

const char* RequestTextTable::Get(uint32_t handle) const
{
    const Slot* slot = Find(handle);
    return slot ? slot->text.c_str() : nullptr;
}

RequestTextTable::Slot* RequestTextTable::Find(uint32_t handle)
{
    if (!handle)
        return nullptr;
    for (Slot& slot : m_slots)
        if (slot.handle == handle)
            return &slot;
    return nullptr;
}

const RequestTextTable::Slot* RequestTextTable::Find(uint32_t handle) const
{
    return const_cast<RequestTextTable*>(this)->Find(handle);
}
