#include "platform/ImageCodec.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>

using namespace plat;

namespace {

Surface Sample()
{
    Surface s(3, 2);
    s.SetPixel(0, 0, Color{255, 0, 0});
    s.SetPixel(1, 0, Color{0, 255, 0});
    s.SetPixel(2, 0, Color{0, 0, 255});
    s.SetPixel(0, 1, Color{255, 255, 255});
    return s;
}

// A flat grey JPEG made by the host library, as a camera would; in one channel when gray.
std::vector<uint8_t> MakeJpeg(int width, int height, uint8_t grey, bool gray = false)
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
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(size_t(width) * size_t(c.input_components), grey);
    while (c.next_scanline < c.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&c);
    free(buffer);
    return out;
}

}  // namespace

TEST(PlatformImage, PngRoundTripKeepsEveryPixel)
{
    std::vector<uint8_t> png;
    ASSERT_TRUE(ImageCodec::EncodePng(Sample(), &png));
    Surface decoded;
    ASSERT_TRUE(ImageCodec::Decode(png.data(), png.size(), &decoded));
    ASSERT_EQ(decoded.Width(), 3);
    ASSERT_EQ(decoded.Height(), 2);
    Surface expected = Sample();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(decoded.ColorAt(x, y), expected.ColorAt(x, y));
}

TEST(PlatformImage, JpegDecodesToItsSizeAndColour)
{
    auto jpeg = MakeJpeg(16, 8, 128);
    Surface decoded;
    ASSERT_TRUE(ImageCodec::Decode(jpeg.data(), jpeg.size(), &decoded));
    EXPECT_EQ(decoded.Width(), 16);
    EXPECT_EQ(decoded.Height(), 8);
    Color c = decoded.ColorAt(5, 5);
    EXPECT_NEAR(c.r, 128, 3);
    EXPECT_NEAR(c.b, 128, 3);
}

// JPEGs are decoded straight into the surface's words: the byte above the colour stays 0, so
// colour keys and pixel comparisons see the same words as for any other picture.
TEST(PlatformImage, JpegPixelsAreWholeSurfaceWordsInColourAndGray)
{
    for (bool gray : {false, true}) {
        auto jpeg = MakeJpeg(37, 21, 200, gray);
        Surface decoded;
        ASSERT_TRUE(ImageCodec::Decode(jpeg.data(), jpeg.size(), &decoded)) << gray;
        ASSERT_EQ(decoded.Width(), 37);
        ASSERT_EQ(decoded.Height(), 21);
        for (int32_t y = 0; y < decoded.Height(); ++y)
            for (int32_t x = 0; x < decoded.Width(); ++x)
                ASSERT_EQ(decoded.PixelAt(x, y) >> 24, 0u) << gray << " at " << x << "," << y;
        const Color c = decoded.ColorAt(36, 20);
        EXPECT_NEAR(c.r, 200, 3);
        EXPECT_NEAR(c.g, 200, 3);
        EXPECT_NEAR(c.b, 200, 3);
    }
}

TEST(PlatformImage, SizeIsReadFromTheHeaderAlone)
{
    std::vector<uint8_t> png;
    ASSERT_TRUE(ImageCodec::EncodePng(Sample(), &png));
    auto jpeg = MakeJpeg(64, 48, 10);
    // The header is whole, the pixels are not: the size reads, the decode fails.
    const std::vector<uint8_t> cut(jpeg.begin(), jpeg.end() - 8);
    Surface none;
    EXPECT_FALSE(ImageCodec::Decode(cut.data(), cut.size(), &none));
    struct Case {
        std::vector<uint8_t> data;
        bool reads;
        int32_t width, height;
    } cases[] = {
        {png, true, 3, 2},
        {jpeg, true, 64, 48},
        {cut, true, 64, 48},
        {{}, false, 0, 0},
        {{'G', 'I', 'F', '8', '9', 'a'}, false, 0, 0},
        {std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 20), false, 0, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        int32_t w = -1, h = -1;
        EXPECT_EQ(ImageCodec::ReadSize(cases[i].data.data(), cases[i].data.size(), &w, &h), cases[i].reads) << i;
        EXPECT_EQ(w, cases[i].width) << i;
        EXPECT_EQ(h, cases[i].height) << i;
    }
}

TEST(PlatformImage, DamagedOrUnknownDataLeavesTheImageEmpty)
{
    std::vector<uint8_t> png;
    ASSERT_TRUE(ImageCodec::EncodePng(Sample(), &png));
    auto jpeg = MakeJpeg(64, 64, 10);
    std::vector<std::vector<uint8_t>> bad = {
        {},
        {'G', 'I', 'F', '8', '9', 'a'},
        std::vector<uint8_t>(png.begin(), png.begin() + long(png.size() / 2)),
        std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + long(jpeg.size() / 2)),
        std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 20),
    };
    auto flipped = png;
    flipped[png.size() / 2] ^= 0xFF;  // the data checksum no longer matches
    bad.push_back(flipped);
    for (size_t i = 0; i < bad.size(); ++i) {
        Surface s(4, 4);
        EXPECT_FALSE(ImageCodec::Decode(bad[i].data(), bad[i].size(), &s)) << i;
        EXPECT_TRUE(s.IsEmpty()) << i;
    }
}

TEST(PlatformImage, FilesAreReadAndWritten)
{
    TempDir dir;
    std::string path = dir.Str() + "/logo.png";
    ASSERT_TRUE(ImageCodec::WritePngFile(Sample(), path));
    Surface s;
    EXPECT_TRUE(ImageCodec::DecodeFile(path, &s));
    EXPECT_EQ(s.Width(), 3);
    EXPECT_FALSE(ImageCodec::DecodeFile(dir.Str() + "/missing.png", &s));
    EXPECT_TRUE(s.IsEmpty());
}
