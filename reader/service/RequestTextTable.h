// Copies of the texts that requests carry. A request record has room for a 32-bit
// value only, so a text request carries the handle of its copy; the same text gets the
// same handle while it is in use, so equal requests still compare equal, and the
// poster's buffer may go away as soon as the posting returns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class RequestTextTable {
public:
    static constexpr uint32_t kCapacity = 32;
    static constexpr uint32_t kMaxLength = 1024;

    // The handle of a copy of text with one more holder; 0 when the text is missing, too
    // long, or every slot is held.
    uint32_t Acquire(const char* text);
    // One holder less; the copy goes when none is left.
    void Release(uint32_t handle);
    // Another holder of a handle already held.
    void AddHolder(uint32_t handle);
    // The text of a held handle; NULL for an unknown one.
    const char* Get(uint32_t handle) const;

private:
    struct Slot {
        uint32_t handle = 0;  // 0 = free
        uint32_t holders = 0;
        std::string text;
    };
    Slot* Find(uint32_t handle);
    const Slot* Find(uint32_t handle) const;

    std::vector<Slot> m_slots = std::vector<Slot>(kCapacity);
    uint32_t m_nextHandle = 1;
};
