/*
 * Reads UTF-16LE texts in place from record buffers and turns them into char16_t. ReadTaggedText
 * checks the tag and hands its cursor to ReadSizedText, which checks the byte length against the
 * buffer and leaves a KVTextRef pointing into it. CopyTo, At and Decode later build each unit from
 * a byte pair, low byte first.
 */
#include "KVTextRef.h"

#include "KVMemReader.h"

uint32_t KVTextRef::CopyTo(char16_t* out, uint32_t capacity) const
{
    if (!out || capacity == 0)
        return 0;
    // An absent text copies nothing but still gets its terminator; with capacity 4 and a text of
    // 10 units, 3 units are copied.
    const uint32_t n = bytes ? (units < capacity - 1 ? units : capacity - 1) : 0;
    Decode(bytes, n, out);
    out[n] = 0;
    return n;
}

char16_t KVTextRef::At(uint32_t i) const
{
    if (!bytes || i >= units)
        return 0;
    return char16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
}

void KVTextRef::Decode(const uint8_t* bytes, uint32_t n, char16_t* out)
{
    for (uint32_t i = 0; i < n; ++i)
        out[i] = char16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
}

int ReadTaggedText(const KVMemReader& parent, uint64_t offset, uint32_t wantedTag, KVTextRef* out)
{
    *out = KVTextRef{};
    if (offset > parent.GetSize())
        return 0;
    KVMemReader r(parent.GetBase() + offset, uint32_t(parent.GetSize() - offset));
    uint32_t tag = 0;
    if (!r.ReadDword(&tag) || (wantedTag && tag != wantedTag))
        return 0;
    return ReadSizedText(r, out);
}

int ReadSizedText(KVMemReader& r, KVTextRef* out)
{
    *out = KVTextRef{};
    uint32_t bytes = 0;
    if (!r.ReadDword(&bytes) || bytes == 0)
        return 0;
    const int64_t at = r.GetOffset();
    if (at < 0 || uint64_t(at) + bytes > r.GetSize())
        return 0;
    out->bytes = r.GetCursor();
    out->units = bytes / 2;
    r.Seek(int32_t(bytes), KVMemReader::kFromCursor);
    return 1;
}
