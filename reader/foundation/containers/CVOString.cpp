/*
 * Keeps a heap UTF-16 buffer that is always zero-terminated once allocated. Capacity counts the
 * terminator, and a null buffer stands for the empty string.
 */
#include "CVOString.h"

#include "StringHelpers.h"

#include <cstring>

CVOString::CVOString(const char16_t* text)
{
    Assign(text);
}

CVOString::~CVOString()
{
    delete[] m_buffer;
}

void CVOString::Assign(const char16_t* text)
{
    // NULL drops the buffer entirely, back to the state of a new empty string.
    if (!text) {
        delete[] m_buffer;
        m_buffer = nullptr;
        m_length = m_capacity = 0;
        return;
    }
    const uint32_t n = WStrLen(text);
    Reserve(n);
    std::memmove(m_buffer, text, n * sizeof(char16_t));
    m_buffer[n] = 0;
    m_length = n;
}

void CVOString::Reserve(uint32_t n)
{
    // Capacity must cover the terminator too: n 5 needs at least 6 units.
    if (m_buffer && m_capacity >= n + 1)
        return;
    // Growth adds 16 spare units, e.g. n 5 gives 21. The new buffer is zero-filled, and the old
    // text with its terminator is carried over.
    const uint32_t capacity = n + 16;
    char16_t* grown = new char16_t[capacity]();
    if (m_buffer)
        std::memcpy(grown, m_buffer, (m_length + 1) * sizeof(char16_t));
    delete[] m_buffer;
    m_buffer = grown;
    m_capacity = capacity;
}

int CVOString::EqualsNoCase(const char16_t* text) const
{
    static const char16_t kEmpty[] = u"";
    return WStrEqualNoCase(m_buffer ? m_buffer : kEmpty, text ? text : kEmpty);
}
