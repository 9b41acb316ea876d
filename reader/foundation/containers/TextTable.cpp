#include "TextTable.h"

void TextTable::Load(const uint8_t* data, uint32_t size)
{
    m_loaded = false;
    m_size = 0;
    m_texts.clear();
    m_starts.clear();
    if (!data || size == 0)
        return;
    m_loaded = true;
    m_size = size;

    // Walk the chain of lengths as the lookup always did, but copy each text out once, so that
    // a damaged length can never make a lookup read outside the file or stop without a
    // terminator. Offsets are 16-bit values in the file's own arithmetic.
    int32_t offset = 0;
    while (offset >= 0 && uint32_t(offset) + 2 <= size) {
        const int16_t length = int16_t(data[offset] | data[offset + 1] << 8);
        const uint32_t textStart = uint32_t(offset) + 2;
        const uint32_t available = size - textStart;
        const uint32_t textBytes = length > 0 ? (uint32_t(length) < available ? uint32_t(length) : available) : 0;
        m_starts.push_back(uint32_t(m_texts.size()));
        for (uint32_t i = 0; i + 1 < textBytes; i += 2) {
            const char16_t c = char16_t(data[textStart + i] | data[textStart + i + 1] << 8);
            if (c == 0)
                break;
            m_texts.push_back(c);
        }
        m_texts.push_back(0);
        const int16_t next = int16_t(offset + length + 2);
        if (next <= offset)
            break;  // a chain that runs backwards or stands still ends the table
        offset = next;
    }
}

const char16_t* TextTable::Get(int index, const char16_t* fallback) const
{
    if (!m_loaded)
        return nullptr;
    if (m_starts.empty())
        return fallback;
    if (index < 1)
        return &m_texts[m_starts[0]];
    if (uint32_t(index) >= m_starts.size())
        return fallback;
    return &m_texts[m_starts[uint32_t(index)]];
}
