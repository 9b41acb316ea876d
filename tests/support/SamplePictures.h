// Small pictures for image tests: encoded as PNG, and columns whose red tells the column.
#pragma once

#include "platform/ImageCodec.h"
#include "platform/Surface.h"

#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

inline std::vector<uint8_t> Png(const plat::Surface& s)
{
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(plat::ImageCodec::EncodePng(s, &bytes));
    return bytes;
}

// Column x has red x * 10, so a pixel tells which column of the picture it came from.
inline plat::Surface Columns(int32_t w, int32_t h)
{
    plat::Surface s(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            s.SetPixel(x, y, plat::Color{uint8_t(x * 10), 0, 100});
    return s;
}

// A flat grey JPEG made by the host library, as a camera would; in one channel when gray,
// in successive scans when progressive.
inline std::vector<uint8_t> FlatJpeg(int width, int height, uint8_t grey, bool gray = false, bool progressive = false)
{
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = JDIMENSION(width);
    c.image_height = JDIMENSION(height);
    c.input_components = gray ? 1 : 3;
    c.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    if (progressive)
        jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(size_t(width) * size_t(c.input_components), grey);
    while (c.next_scanline < c.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&c);
    std::free(buffer);
    return out;
}
