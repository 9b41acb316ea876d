// Small helpers shared by the download board's source files.
#pragma once

#include <cstdint>

struct ImageCell;

namespace dlboard {

const ImageCell* Skin(uint32_t index);
const char16_t* UiText(int index);
const char16_t* TipText(int index);
// Appends the decimal value, cut to the field's capacity.
void AppendNumber(char16_t* out, uint32_t value, uint32_t capacity);
// Repaints that rectangle of the root board.
void RepaintRoot(int32_t x, int32_t y, int32_t w, int32_t h);

}  // namespace dlboard
