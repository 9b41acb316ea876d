// Rectangle helpers used by every board and control.
#pragma once

#include "Rect.h"

// dx off both sides, dy off top and bottom.
void InsetRect(Rect* out, const Rect& r, int32_t dx, int32_t dy);
// First raises r's origin to at least (dx, dy), then grows it by dx and dy on every side.
void GrowRect(Rect* out, Rect* r, int32_t dx, int32_t dy);
// All zero when they do not overlap.
void IntersectRect(Rect* out, const Rect& a, const Rect& b);
// Edges inclusive.
int RectsOverlap(const Rect& a, const Rect& b);
int PointInRect(int32_t x, int32_t y, const Rect& r);
int HitTestRect(int32_t x, int32_t y, const Rect& r);
// Scales each coordinate of r by target / source; 0 where a source size is 0.
void ScaleRect(Rect* out, const Rect& target, const Rect& source, const Rect& r);
