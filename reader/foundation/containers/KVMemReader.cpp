/*
 * Reads little-endian values through ReadBytes, the one place that checks room and moves the
 * cursor.
 */
#include "KVMemReader.h"

#include "RectHelpers.h"

#include <cstring>

int KVMemReader::ReadByte(uint8_t* out)
{
    return ReadBytes(out, 1) == 1;
}

int KVMemReader::ReadWord(uint16_t* out)
{
    uint8_t b[2];
    if (!ReadBytes(b, 2)) {
        *out = 0;
        return 0;
    }
    *out = uint16_t(b[0] | b[1] << 8);
    return 1;
}

int KVMemReader::ReadDword(uint32_t* out)
{
    uint8_t b[4];
    if (!ReadBytes(b, 4)) {
        *out = 0;
        return 0;
    }
    *out = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return 1;
}

int KVMemReader::ReadColor(uint8_t out[4])
{
    return ReadBytes(out, 4) == 4;
}

int KVMemReader::ReadRect(Rect* out)
{
    // Cleared first, so a short buffer leaves a zero rect.
    ClearRect(out);
    // All eight bytes are checked up front, so the four word reads below cannot stop part-way.
    if (Remaining() < 8)
        return 0;
    uint16_t a, b, c, d;
    ReadWord(&a);
    ReadWord(&b);
    ReadWord(&c);
    ReadWord(&d);
    out->x = a;
    out->y = b;
    // The words are taken as corners; a second corner not past the first is used as the size
    // itself: a 10, c 30 gives w 20, while a 10, c 5 gives w 5.
    out->w = c > a ? c - a : c;
    out->h = d > b ? d - b : d;
    return 1;
}

uint32_t KVMemReader::ReadBytes(void* out, uint32_t n)
{
    // A read that does not fit zero-fills the target and leaves the cursor where it was.
    if (n > Remaining()) {
        std::memset(out, 0, n);
        return 0;
    }
    if (n > 0)
        std::memcpy(out, m_cursor, n);
    m_cursor += n;
    return n;
}

void KVMemReader::Seek(int32_t offset, int origin)
{
    // Pointer arithmetic outside the buffer is undefined, so the cursor is computed as an
    // address; Remaining() then refuses every read from a place outside.
    auto at = [this](int64_t fromBase) {
        m_cursor = reinterpret_cast<uint8_t*>(reinterpret_cast<uintptr_t>(m_base) + uintptr_t(fromBase));
    };
    switch (origin) {
    case kFromStart: at(offset); break;
    case kFromCursor: at(GetOffset() + offset); break;
    // The offset counts back from the end: Seek(4, kFromEnd) on 16 bytes puts the cursor at 12. An
    // unknown origin leaves the cursor.
    case kFromEnd: at(int64_t(m_size) - offset); break;
    default: break;
    }
}
