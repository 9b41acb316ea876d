// Pictures whose headers promise far more pixels than their few bytes hold, as a broken or
// hostile server sends them; made here rather than kept as files.
#pragma once

#include "SamplePictures.h"

#include <png.h>

#include <cstdint>
#include <vector>

namespace hostile {

// A PNG of width x height black pixels, one bit each: its rows of zeros squeeze to almost
// nothing (9000 x 9000 is about 10 KB), and they still decode to width x height colours.
inline std::vector<uint8_t> HugePng(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> row((size_t(width) + 7) / 8, 0);
    PngLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bitDepth = 1;
    layout.colourType = PNG_COLOR_TYPE_GRAY;
    return WritePng(layout, std::vector<png_bytep>(height, row.data()));
}

// The head of a JPEG whose frame says width x height, cut right after its scan header: a few
// hundred bytes that decode (if at all) to a picture of nothing but grey.
inline std::vector<uint8_t> JpegHeaderOnly(uint16_t width, uint16_t height, bool progressive)
{
    std::vector<uint8_t> jpeg = FlatJpeg(16, 16, 128, false, progressive);
    // Markers from the start: the frame's size is rewritten, and the data ends with the first
    // scan's header.
    for (size_t at = 2; at + 4 <= jpeg.size();) {
        const uint8_t marker = jpeg[at + 1];
        const size_t length = size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
        if (marker == 0xC0 || marker == 0xC2) {
            jpeg[at + 5] = uint8_t(height >> 8);
            jpeg[at + 6] = uint8_t(height);
            jpeg[at + 7] = uint8_t(width >> 8);
            jpeg[at + 8] = uint8_t(width);
        }
        if (marker == 0xDA) {
            jpeg.resize(at + 2 + length);
            return jpeg;
        }
        at += 2 + length;
    }
    return {};
}

}  // namespace hostile
