// One cell of a sprite sheet: the sheet and the cell's rectangle in it. A width or
// height of 0 means the sheet's own.
#pragma once

#include <cstdint>

class KVImage;

struct ImageCell {
    KVImage* image = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};
