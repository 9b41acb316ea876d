// Tiny pictures for sample magazines, made in code: a PNG written with stored deflate blocks
// and a JPEG through libjpeg (the tests' pictures too).
#pragma once

#include "MagModel.h"

namespace mag {

// A width x height picture of diagonal stripes in the given colour.
Bytes MakePng(uint32_t width, uint32_t height, Color color);
Bytes MakeJpeg(uint32_t width, uint32_t height, Color color);

// How EncodeJpeg writes: the quality, one grey channel instead of RGB, successive scans
// instead of one baseline scan.
struct JpegOptions {
    int quality = 80;
    bool gray = false;
    bool progressive = false;
};
// A JPEG of height rows of width samples (3 bytes each, or 1 when gray), as a camera
// writes it; empty when pixels holds fewer.
Bytes EncodeJpeg(const Bytes& pixels, uint32_t width, uint32_t height, const JpegOptions& options);

}  // namespace mag
