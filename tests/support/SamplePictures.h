// Small pictures for image tests: encoded as PNG, and columns whose red tells the column.
#pragma once

#include "MagImages.h"
#include "platform/ImageCodec.h"
#include "platform/Surface.h"

#include <gtest/gtest.h>

#include <cstdint>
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
    const mag::JpegOptions options{.quality = 95, .gray = gray, .progressive = progressive};
    const std::vector<uint8_t> pixels(size_t(width) * size_t(height) * (gray ? 1u : 3u), grey);
    return mag::EncodeJpeg(pixels, uint32_t(width), uint32_t(height), options);
}
