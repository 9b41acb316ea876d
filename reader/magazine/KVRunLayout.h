// Styled text runs laid out one after another inside a rectangle with the wrapped-text
// drawing: the text of an opened area page by page, and the text view screen by screen.
#pragma once

#include "KVColor.h"
#include "KVTextRef.h"
#include "Rect.h"

#include <cstdint>

class Painter;

struct KVRun {
    uint8_t value0 = 0;
    uint8_t value1 = 0;
    uint8_t fontSize = 0;  // adjusted when read
    uint8_t style = 0;
    KVColor color;
    uint32_t units = 0;
    const char16_t* text = nullptr;  // in the string area once copied, terminated
    KVTextRef source;                // in the record
};

struct KVRunFlow {
    uint32_t position = 0;  // units from the start of the first run
    int32_t x = 0;
    int32_t y = 0;
    int finished = 0;  // every run was placed
};

class KVRunLayout {
public:
    // Places the runs from position at (x, y) inside rect (in the painter's coordinates,
    // positions relative to it), drawing them through the painter when draw is set and only
    // measuring them on its surface otherwise; stops where a run no longer fits. The font
    // height of a run is its size + 2 x step; colour, when given, replaces the runs' own.
    static KVRunFlow Flow(const Painter& painter, const Rect& rect, const KVRun* runs, uint16_t count,
                          uint32_t position, int32_t x, int32_t y, uint8_t step, const KVColor* colour, int draw);
    // The line height of a run drawn with that step.
    static int32_t LineHeight(const KVRun& run, uint8_t step);
};
