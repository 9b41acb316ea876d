#pragma once

#include "KVMemHandler.h"
#include "Rect.h"

// Reads little-endian values; a read that does not fit zero-fills its target, leaves the
// cursor and answers 0.
class KVMemReader : public KVMemHandler {
public:
    enum Origin { kFromStart = 1, kFromCursor = 2, kFromEnd = 3 };

    KVMemReader() = default;
    KVMemReader(const uint8_t* base, uint32_t size) : KVMemHandler(const_cast<uint8_t*>(base), size) {}
    uint32_t GetLength() const override { return m_size; }

    int ReadByte(uint8_t* out);
    int ReadWord(uint16_t* out);
    int ReadDword(uint32_t* out);
    int ReadColor(uint8_t out[4]);
    int ReadRect(Rect* out);
    uint32_t ReadBytes(void* out, uint32_t n);

    // Moves the cursor; the new place is not checked here, but reads outside fail.
    void Seek(int32_t offset, int origin);
};
