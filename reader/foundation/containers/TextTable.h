// One table of screen texts: a run of entries, each a signed 16-bit byte length followed by
// that many bytes of UTF-16 text with its own terminator. Entry k is the k-th of the run.
#pragma once

#include <cstdint>
#include <vector>

class TextTable {
public:
    TextTable() = default;

    // Takes the whole file; an empty input leaves the table unloaded.
    void Load(const uint8_t* data, uint32_t size);
    bool IsLoaded() const { return m_loaded; }
    uint32_t GetSize() const { return m_size; }

    // nullptr when not loaded; entry 0 for an index below 1; `fallback` past the last entry.
    const char16_t* Get(int index, const char16_t* fallback) const;

private:
    bool m_loaded = false;
    uint32_t m_size = 0;
    std::vector<char16_t> m_texts;       // every text, terminated, one after the other
    std::vector<uint32_t> m_starts;      // where each entry's text begins in m_texts
};
