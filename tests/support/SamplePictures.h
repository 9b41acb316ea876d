// Small pictures for image tests: encoded as PNG, and columns whose red tells the column.
#pragma once

#include "MagImages.h"
#include "platform/ImageCodec.h"
#include "platform/Surface.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <vector>

inline std::vector<uint8_t> Png(const plat::Surface& s)
{
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(plat::ImageCodec::EncodePng(s, &bytes));
    return bytes;
}

// How the host library is to write a PNG: its header, its palette (for the palette type),
// and whether the rows hold one sample of a small bit depth a byte, to be packed.
struct PngLayout {
    uint32_t width = 0, height = 0;
    int bitDepth = 8, colourType = PNG_COLOR_TYPE_RGB;
    bool interlaced = false;
    std::vector<png_color> palette;
    bool onePixelPerByte = false;
};

// A PNG written by the host library, as a server or a picture tool would: one pointer a row
// (the same row may stand for many).
inline std::vector<uint8_t> WritePng(const PngLayout& layout, std::vector<png_bytep> rows)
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
    png_set_IHDR(png, info, layout.width, layout.height, layout.bitDepth, layout.colourType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!layout.palette.empty())
        png_set_PLTE(png, info, layout.palette.data(), int(layout.palette.size()));
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    if (layout.onePixelPerByte)
        png_set_packing(png);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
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
    const mag::JpegOptions options{.quality = 95, .gray = gray, .progressive = progressive};
    const std::vector<uint8_t> pixels(size_t(width) * size_t(height) * (gray ? 1u : 3u), grey);
    return mag::EncodeJpeg(pixels, uint32_t(width), uint32_t(height), options);
}
