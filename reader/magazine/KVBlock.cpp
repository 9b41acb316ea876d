/*
 * Reads a block's tag and length at a reader's cursor and checks the body against the parent's
 * size in 64 bits, so a huge length cannot wrap around.
 */
#include "KVBlock.h"

int KVBlock::Read(KVMemReader& parent)
{
    *this = KVBlock{};
    const int64_t at = parent.GetOffset();
    if (at < 0 || at > int64_t(parent.GetSize())) {
        // Nothing can be read from outside; a rewind then stays at the end.
        start = body = parent.GetSize();
        return 0;
    }
    start = uint32_t(at);
    if (!parent.ReadDword(&tag) || !parent.ReadDword(&length)) {
        // When the header is cut short, the cursor goes back to the tag.
        parent.Seek(int32_t(start), KVMemReader::kFromStart);
        return 0;
    }
    body = start + 8;
    return uint64_t(body) + length <= parent.GetSize();
}

KVMemReader KVBlock::BodyReader(const KVMemReader& parent) const
{
    if (uint64_t(body) + length > parent.GetSize())
        return KVMemReader();
    return KVMemReader(parent.GetBase() + body, length);
}
