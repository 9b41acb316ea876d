// Geometry and text helpers of the 176 x 220 screens: a rectangle scaled with the source's
// aspect kept, a rectangle pushed back inside a box, the length of a word and the base value
// the lists are placed by.
#pragma once

#include "Rect.h"

#include <cstdint>

// The characters from text[start] on that belong to one word (printable, and none of
// space , . : ; ? or DEL), at most max. The text ends at its terminator: a start past it
// counts nothing.
uint32_t CountWordChars(const char16_t* text, uint32_t start, uint32_t max);

// The value the 176 x 220 screens place their lists by: 198 less layout metric 0, taken once.
int32_t ReducedListBase();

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
