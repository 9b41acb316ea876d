// Key -> command table. A key-down that matches becomes the command message of
// the window, sent at once, and the key message goes no further.
#pragma once

#include "PlatformTypes.h"

#include <vector>

namespace plat {

class AcceleratorTable {
public:
    struct Entry {
        uint32_t virtualKey;
        uint16_t command;
    };

    AcceleratorTable() = default;
    explicit AcceleratorTable(std::vector<Entry> entries) : m_entries(std::move(entries)) {}

    void Add(uint32_t virtualKey, uint16_t command) { m_entries.push_back(Entry{virtualKey, command}); }
    // Answers true when the message was consumed.
    bool Translate(Handle window, const Message& msg) const;

private:
    std::vector<Entry> m_entries;
};

}  // namespace plat
