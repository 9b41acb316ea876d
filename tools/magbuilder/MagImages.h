// Tiny pictures for sample magazines, made in code: a PNG written with stored deflate blocks
// and a baseline JPEG through libjpeg.
#pragma once

#include "MagModel.h"

namespace mag {

// A width x height picture of diagonal stripes in the given colour.
Bytes MakePng(uint32_t width, uint32_t height, Color color);
Bytes MakeJpeg(uint32_t width, uint32_t height, Color color);

}  // namespace mag
