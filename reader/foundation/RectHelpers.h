// Rectangle helpers used by every board and control.
#pragma once

#include "Rect.h"

void ClearRect(Rect* r);
void MakeRect(Rect* out, int32_t x, int32_t y, int32_t w, int32_t h);
// The rectangle (x, y, w, h) moved by (dx, dy).
void MakeOffsetRect(Rect* out, int32_t x, int32_t y, int32_t w, int32_t h, int32_t dx, int32_t dy);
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
// Cuts source and destination together so that the destination stays inside width x height:
// what is cut off one is cut off the other. Zeroes both when nothing remains.
void ClipToSurface(Rect* source, Rect* destination, int32_t widthLimit, int32_t heightLimit);
