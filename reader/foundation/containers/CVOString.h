// Growable wide string.
#pragma once

#include <cstdint>

class CVOString {
public:
    explicit CVOString(const char16_t* text = nullptr);
    CVOString(const CVOString&) = delete;
    CVOString& operator=(const CVOString&) = delete;
    virtual ~CVOString();

    void Assign(const char16_t* text);
    void Reserve(uint32_t n);
    // Case-insensitive as WStrEqualNoCase; an empty string and NULL both count as "".
    int EqualsNoCase(const char16_t* text) const;

    const char16_t* GetBuffer() const { return m_buffer; }
    char16_t* GetWritableBuffer() { return m_buffer; }
    uint32_t GetLength() const { return m_length; }
    uint32_t GetCapacity() const { return m_capacity; }

private:
    char16_t* m_buffer = nullptr;
    uint32_t m_length = 0;
    uint32_t m_capacity = 0;
};
