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
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, width, height, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    std::vector<uint8_t> row((size_t(width) + 7) / 8, 0);
    for (uint32_t y = 0; y < height; ++y)
        png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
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
