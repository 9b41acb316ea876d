// A UTF-16LE text inside a record buffer: where it starts and how many units it has. Records
// are parsed in place, so texts are referred to rather than copied.
#pragma once

#include <cstdint>

struct KVTextRef {
    const uint8_t* bytes = nullptr;
    uint32_t units = 0;

    int IsPresent() const { return bytes != nullptr; }
    // Copies at most capacity - 1 units and a terminator; answers the units copied.
    uint32_t CopyTo(char16_t* out, uint32_t capacity) const;
    // Unit i (0 outside the text).
    char16_t At(uint32_t i) const;

    // Decodes n little-endian units; the single place where file text becomes char16_t.
    static void Decode(const uint8_t* bytes, uint32_t n, char16_t* out);
};

class KVMemReader;
// Reads {u32 tag, u32 byte length T, T bytes of text} at offset inside parent. With a non-zero
// wantedTag the tag must match. 0 (and an absent text) when it does not, when T is 0, or when
// the text runs past the parent.
int ReadTaggedText(const KVMemReader& parent, uint64_t offset, uint32_t wantedTag, KVTextRef* out);
// {u32 byte length T, T bytes} at the reader's cursor, which is left after the text.
int ReadSizedText(KVMemReader& r, KVTextRef* out);
