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
// The smallest rectangle holding both; an empty one adds nothing.
Rect UniteRects(const Rect& a, const Rect& b);
// Edges inclusive.
int RectsOverlap(const Rect& a, const Rect& b);
int PointInRect(int32_t x, int32_t y, const Rect& r);
int HitTestRect(int32_t x, int32_t y, const Rect& r);
// Scales each coordinate of r by target / source; 0 where a source size is 0.
void ScaleRect(Rect* out, const Rect& target, const Rect& source, const Rect& r);
// Cuts source and destination together so that the destination stays inside width x height:
// what is cut off one is cut off the other. Zeroes both when nothing remains.
void ClipToSurface(Rect* source, Rect* destination, int32_t widthLimit, int32_t heightLimit);

// Scales r from source's size to target's size with source's aspect kept: the target size
// is first fitted to the source's aspect (integer division), then every coordinate of r is
// multiplied by the fitted width and divided by the source width. r is answered unchanged
// when the fitted size is the source's size; all zeros when the fit leaves the two sizes of
// different aspects, or when a source size is not above 0 (nothing to divide by).
void ScaleRectKeepAspect(Rect* out, const Rect& target, const Rect& source, const Rect& r);

// r moved (or cut) so that its right and bottom edges stay margin x and margin y inside box:
// a rectangle wider than the box less the margin starts at margin x and is box x + box
// width - 2 x margin x wide; a narrower one ends margin x before the box's right edge. The
// same downwards. A rectangle already inside is not moved.
void ClampRectToBox(Rect* out, const Rect& box, const Rect& r, int32_t marginX, int32_t marginY);
