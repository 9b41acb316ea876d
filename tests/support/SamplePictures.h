// Small pictures for image tests: encoded as PNG, and columns whose red tells the column.
#pragma once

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
