/*
 * Reads a link area: the rectangle, a byte, three colours and a word, which is raised to the
 * reader's minimum.
 */
#include "KVLinkArea.h"

#include "KVMagFormat.h"
#include "KVMemReader.h"

int KVLinkArea::Parse(KVMemReader& r)
{
    *this = KVLinkArea{};
    const int64_t at = r.GetOffset();
    if (at < 0 || uint64_t(at) + KVMagFormat::kLinkAreaSize > r.GetSize())
        return 0;
    // The four rectangle words are read once only to see whether any is zero, then the reader
    // steps back and rereads them as a Rect.
    uint16_t raw[4];
    for (uint16_t& v : raw)
        r.ReadWord(&v);
    wholeArea = !(raw[0] && raw[1] && raw[2] && raw[3]);
    r.Seek(-8, KVMemReader::kFromCursor);
    r.ReadRect(&rect);
    r.ReadByte(&value8);
    for (KVColor& c : colors)
        ReadColor(r, &c);
    uint16_t stored = 0;
    r.ReadWord(&stored);
    value = AdjustValue(stored);
    return 1;
}

uint16_t KVLinkArea::AdjustValue(uint16_t stored)
{
    if (stored == 0)
        return 240;
    // Only the low byte is compared: 0x0150 has low byte 80, which is below 178, so it reads as
    // 178.
    if ((stored & 0xFF) < 178)
        return 178;
    return stored;
}
