/*
 * Copies texts into a KVMemWrite string area as char16_t units followed by a zero unit, and
 * answers a pointer to the copy. Both overloads first ask Reserve whether the area has a base,
 * room for units + 1 units and an even write position, and only then write anything.
 */
#include "KVStringArea.h"

namespace {
// Bytes left between the written length and the area's size; an area without a base counts as
// having no room.
uint64_t Room(const KVMemWrite& area)
{
    return area.GetBase() ? area.GetSize() - uint64_t(area.GetLength()) : 0;
}

char16_t* Reserve(KVMemWrite& area, uint32_t units)
{
    // The area's units are read back as char16_t, so they have to start on an even byte.
    if (Room(area) < uint64_t(StringAreaBytes(units)) || (area.GetLength() & 1))
        return nullptr;
    return reinterpret_cast<char16_t*>(area.GetCursor());
}
}  // namespace

const char16_t* CopyToStringArea(KVMemWrite& area, const KVTextRef& text)
{
    char16_t* out = Reserve(area, text.units);
    if (!out)
        return nullptr;
    for (uint32_t i = 0; i < text.units; ++i) {
        const char16_t c = text.At(i);
        area.WriteBytes(&c, 2);
    }
    const char16_t zero = 0;
    area.WriteBytes(&zero, 2);
    return out;
}

const char16_t* CopyToStringArea(KVMemWrite& area, const char16_t* text, uint32_t units)
{
    char16_t* out = Reserve(area, units);
    if (!out)
        return nullptr;
    if (units)
        area.WriteBytes(text, units * 2);
    const char16_t zero = 0;
    area.WriteBytes(&zero, 2);
    return out;
}
