// Word-wrapped text inside a rectangle: lines break at CR LF, at the rectangle's
// right edge between words and wide characters, and inside words too long for a
// line (with a "-"). TAB and a lone LF are drawn as spaces; the caller's text is
// never written to. Positions are relative to the rectangle.
#pragma once

#include "LayoutTable.h"
#include "Rect.h"
#include "TextStyle.h"

#include <cstdint>

class KVScreenImage;
class Painter;

// Answers where the next text would start; consumed and lineCount (each may be NULL)
// receive the characters taken and the lines used. rect is in the painter's coordinates and
// each line goes through its clipped drawing, so nothing lands outside its clip. The value
// argument is not used.
LayoutPoint DrawWrappedText(LayoutPoint* outPosition, const Painter& painter, const Rect& rect,
                            const TextStyle* font, int32_t value, const char16_t* text, uint32_t* consumed,
                            uint32_t start, uint32_t count, int32_t lineSpacing, int32_t startX, int32_t startY,
                            uint32_t* lineCount);
// Whether c closes what stands before it (a full stop, a comma, a closing bracket): a line
// never starts with one, so the character it closes goes down with it.
bool IsClosingMark(char16_t c);
// Whether the wrapping takes c as one wide character (each may end a line by itself).
bool IsWideCharacter(char16_t c);
// The same breaking without drawing, measured on surface (nothing is taken without one).
LayoutPoint MeasureWrappedText(LayoutPoint* outPosition, KVScreenImage* surface, const Rect& rect,
                               const TextStyle* font, int32_t value, const char16_t* text, uint32_t* consumed,
                               uint32_t start, uint32_t count, int32_t lineSpacing, int32_t startX, int32_t startY,
                               uint32_t* lineCount);
