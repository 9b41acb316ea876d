// Small helpers shared by the download board's source files.
#pragma once

#include "HomeCommon.h"

#include <cstdint>

namespace dlboard {

// The board looks up skins and texts as the rest of the home screen does.
using home::Skin;
using home::TipText;
using home::UiText;
// Repaints that rectangle of the root board.
void RepaintRoot(int32_t x, int32_t y, int32_t w, int32_t h);
void RepaintRoot(const Rect& area);

}  // namespace dlboard
