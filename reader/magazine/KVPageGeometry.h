// Where a page is drawn and the design size its records are measured in; areas and elements
// scale their rectangles from one to the other.
#pragma once

#include "Rect.h"

struct KVPageGeometry {
    Rect page;
    Rect design;  // {0, 0, design width, design height}

    // A design rectangle on the page.
    Rect Scale(const Rect& r) const;
};
