// Texts copied out of a record into a string area (the magazine's work buffer or its string
// pool), each followed by a zero unit so the drawing code can take it as it is.
#pragma once

#include "KVMemWrite.h"
#include "KVTextRef.h"

#include <cstdint>

// Copies the text and a zero unit; NULL (and nothing written) when the area has no room.
const char16_t* CopyToStringArea(KVMemWrite& area, const KVTextRef& text);
const char16_t* CopyToStringArea(KVMemWrite& area, const char16_t* text, uint32_t units);
// Bytes a text of that many units takes in a string area.
inline uint32_t StringAreaBytes(uint32_t units)
{
    return (units + 1) * 2;
}
// Rounds a byte need up to the 4096-byte steps the work buffer grows by.
inline uint32_t RoundUpToPage(uint32_t bytes)
{
    return (bytes + 4095) / 4096 * 4096;
}
