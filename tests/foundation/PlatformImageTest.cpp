#include "platform/ImageCodec.h"

#include "HostilePictures.h"
#include "SamplePictures.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <string>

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

// The most memory the process held while work ran, above what it held before, in KB. The
// kernel's peak is reset first where it can be, so an earlier peak hides nothing.
long PeakGrowthKb(const std::function<void()>& work)
{
    const auto field = [](const char* name) {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind(name, 0) == 0)
                return std::stol(line.substr(std::string(name).size()));
        return 0L;
    };
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = field("VmRSS:");
    work();
    return field("VmHWM:") - before;
}

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

// What the heap holds now, in bytes (what is freed is not counted, even where the address
// sanitizer still keeps it aside).
long LiveHeapBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return long(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 m = mallinfo2();
    return long(m.uordblks + m.hblkhd);
#endif
}

// The kinds of PNG a server or a magazine maker writes: each picture below is drawn in two
// colours (diagonal stripes 4 pixels wide, which tell a pixel's place) in one of them.
struct PngKind {
    const char* name;
    int colourType;
    int bitDepth;
    bool interlaced;
    Color first, second;  // what the picture's two colours decode to
};

const Color kBlue{40, 90, 160}, kOrange{215, 165, 95};

const PngKind kPngKinds[] = {
    {"RGB", PNG_COLOR_TYPE_RGB, 8, false, kBlue, kOrange},
    {"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, kBlue, kOrange},
    {"palette", PNG_COLOR_TYPE_PALETTE, 8, false, kBlue, kOrange},
    {"two-colour palette", PNG_COLOR_TYPE_PALETTE, 1, false, kBlue, kOrange},
    {"grey", PNG_COLOR_TYPE_GRAY, 8, false, Color{60, 60, 60}, Color{200, 200, 200}},
    {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, Color{60, 60, 60}, Color{200, 200, 200}},
    {"16-bit RGB", PNG_COLOR_TYPE_RGB, 16, false, kBlue, kOrange},
    {"interlaced RGB", PNG_COLOR_TYPE_RGB, 8, true, kBlue, kOrange},
    {"interlaced palette", PNG_COLOR_TYPE_PALETTE, 8, true, kBlue, kOrange},
};

// Which of the two colours the striped picture has at (x, y).
bool SecondAt(int32_t x, int32_t y)
{
    return (x + y) / 4 % 2 != 0;
}

// One pixel's samples, most significant byte first, as the kind stores them.
void PutPixel(const PngKind& kind, bool second, std::vector<uint8_t>* row)
{
    const Color c = second ? kind.second : kind.first;
    const auto sample = [&](uint8_t v) {
        row->push_back(v);
        if (kind.bitDepth == 16)
            row->push_back(v);  // v * 257: the same value in 16 bits
    };
    switch (kind.colourType) {
    case PNG_COLOR_TYPE_PALETTE: row->push_back(second ? 1 : 0); break;
    case PNG_COLOR_TYPE_GRAY: sample(c.r); break;
    case PNG_COLOR_TYPE_GRAY_ALPHA: sample(c.r), sample(255); break;
    case PNG_COLOR_TYPE_RGB_ALPHA: sample(c.r), sample(c.g), sample(c.b), sample(255); break;
    default: sample(c.r), sample(c.g), sample(c.b); break;
    }
}

// The striped picture as a PNG of that kind, written by the host library.
std::vector<uint8_t> StripedPng(const PngKind& kind, int32_t width, int32_t height)
{
    std::vector<std::vector<uint8_t>> rows(static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            PutPixel(kind, SecondAt(x, y), &rows[size_t(y)]);
    std::vector<png_bytep> pointers;
    for (std::vector<uint8_t>& row : rows)
        pointers.push_back(row.data());
    PngLayout layout;
    layout.width = uint32_t(width);
    layout.height = uint32_t(height);
    layout.bitDepth = kind.bitDepth;
    layout.colourType = kind.colourType;
    layout.interlaced = kind.interlaced;
    if (kind.colourType == PNG_COLOR_TYPE_PALETTE)
        layout.palette = {{kind.first.r, kind.first.g, kind.first.b}, {kind.second.r, kind.second.g, kind.second.b}};
    // Palette indexes are given one a byte; the library packs them to the bit depth.
    layout.onePixelPerByte = kind.bitDepth < 8;
    return WritePng(layout, pointers);
}

// The source pixels [first, last) that target pixel i of a picture shrunk from `from` to
// `to` pixels takes: those whose position falls into it.
std::pair<int32_t, int32_t> Block(int32_t i, int32_t to, int32_t from)
{
    return {(i * from + to - 1) / to, ((i + 1) * from + to - 1) / to};
}

// The colour the striped picture shrunk to (w, h) has at (x, y): the mean of its two colours
// over the source pixels that fall into that pixel, rounded to the nearest.
Color StripedMean(const PngKind& kind, int32_t width, int32_t height, int32_t w, int32_t h, int32_t x, int32_t y)
{
    const auto [x0, x1] = Block(x, w, width);
    const auto [y0, y1] = Block(y, h, height);
    int seconds = 0;
    for (int32_t sy = y0; sy < y1; ++sy)
        for (int32_t sx = x0; sx < x1; ++sx)
            seconds += SecondAt(sx, sy);
    const int count = (x1 - x0) * (y1 - y0);
    const auto mean = [&](uint8_t first, uint8_t second) {
        return uint8_t(((count - seconds) * first + seconds * second + count / 2) / count);
    };
    return Color{mean(kind.first.r, kind.second.r), mean(kind.first.g, kind.second.g),
                 mean(kind.first.b, kind.second.b)};
}

}  // namespace

// Every kind of PNG decodes to its own colours in their places, and shrunk (as the lists and
// the download board show covers) each pixel is the mean of the source pixels that fall into
// it, in the source's colours: an odd width and height catch a row or sample misplaced.
TEST(PlatformImage, EveryKindOfPngKeepsItsColoursDecodedAndShrunk)
{
    constexpr int32_t kWidth = 61, kHeight = 47;
    for (const PngKind& kind : kPngKinds) {
        SCOPED_TRACE(kind.name);
        const std::vector<uint8_t> png = StripedPng(kind, kWidth, kHeight);
        Surface decoded;
        ASSERT_TRUE(ImageCodec::Decode(png.data(), png.size(), &decoded));
        ASSERT_EQ(decoded.Width(), kWidth);
        ASSERT_EQ(decoded.Height(), kHeight);
        int wrong = 0;
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                wrong += decoded.ColorAt(x, y) != (SecondAt(x, y) ? kind.second : kind.first);
        EXPECT_EQ(wrong, 0);
        for (const plat::Size size : {plat::Size{15, 12}, plat::Size{50, 35}}) {
            Surface shrunk(size.cx, size.cy);
            shrunk.StretchCopy(shrunk.Bounds(), decoded, decoded.Bounds());
            int off = 0;
            for (int32_t y = 0; y < size.cy; ++y)
                for (int32_t x = 0; x < size.cx; ++x)
                    off += shrunk.ColorAt(x, y) != StripedMean(kind, kWidth, kHeight, size.cx, size.cy, x, y);
            EXPECT_EQ(off, 0) << size.cx << "x" << size.cy;
        }
    }
}

// A JPEG cover of one-pixel black and white stripes shrunk to half its width is an even grey
// all over, as the stripes' mean; sampled it would be all black, all white or a pattern.
TEST(PlatformImage, AStripedJpegShrinksToTheStripesMeanColour)
{
    constexpr uint32_t kWidth = 64, kHeight = 48;
    std::vector<uint8_t> pixels;
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x)
            pixels.insert(pixels.end(), 3, x % 2 ? 0 : 255);
    const std::vector<uint8_t> jpeg = mag::EncodeJpeg(pixels, kWidth, kHeight, mag::JpegOptions{.quality = 95});
    Surface decoded;
    ASSERT_TRUE(ImageCodec::Decode(jpeg.data(), jpeg.size(), &decoded));
    for (const plat::Size size : {plat::Size{32, 48}, plat::Size{16, 12}}) {
        Surface shrunk(size.cx, size.cy);
        shrunk.StretchCopy(shrunk.Bounds(), decoded, decoded.Bounds());
        int off = 0;
        for (int32_t y = 0; y < size.cy; ++y)
            for (int32_t x = 0; x < size.cx; ++x) {
                const Color c = shrunk.ColorAt(x, y);
                off += std::abs(c.r - 128) > 8 || std::abs(c.g - 128) > 8 || std::abs(c.b - 128) > 8;
            }
        EXPECT_EQ(off, 0) << size.cx << "x" << size.cy;
    }
}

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
    auto jpeg = FlatJpeg(16, 8, 128);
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
        auto jpeg = FlatJpeg(37, 21, 200, gray);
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
    auto jpeg = FlatJpeg(64, 48, 10);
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
    auto jpeg = FlatJpeg(64, 64, 10);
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

// A picture written over another replaces it whole and leaves nothing beside it; one that
// cannot be written leaves the old picture as it was.
TEST(PlatformImage, AWrittenPictureReplacesTheOldOneWhole)
{
    TempDir dir;
    const std::string path = dir.Str() + "/frame.png";
    ASSERT_TRUE(ImageCodec::WritePngFile(Surface(7, 5), path));
    ASSERT_TRUE(ImageCodec::WritePngFile(Sample(), path));
    Surface s;
    ASSERT_TRUE(ImageCodec::DecodeFile(path, &s));
    EXPECT_EQ(s.Width(), 3);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Str()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"frame.png"});

    // A folder where the file should be: the rename fails and nothing is left beside it.
    const std::string taken = dir.Str() + "/taken.png";
    std::filesystem::create_directories(taken + "/inside");
    EXPECT_FALSE(ImageCodec::WritePngFile(Sample(), taken));
    EXPECT_TRUE(std::filesystem::is_directory(taken));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Str()), {}), 2);
}

// A picture whose header promises more pixels than the budget: a JPEG is decoded at the
// largest of its eighths that fits, a PNG is refused; a header with nothing behind it is
// damaged. None of them takes more than a few MB or more than a moment, and the size read
// from the header is the size the decode gives.
TEST(PlatformImage, PicturesPastThePixelBudgetAreScaledOrRefusedQuickly)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        bool sized;
        int32_t width, height;
        bool decodes;
    } cases[] = {
        {"9000 x 9000 PNG", hostile::HugePng(9000, 9000), false, 0, 0, false},
        {"PNG one row past the budget", hostile::HugePng(2048, 1025), false, 0, 0, false},
        {"PNG at the budget", hostile::HugePng(2048, 1024), true, 2048, 1024, true},
        {"10000 x 10000 JPEG header", hostile::JpegHeaderOnly(10000, 10000, false), true, 1250, 1250, false},
        {"10000 x 10000 progressive JPEG header", hostile::JpegHeaderOnly(10000, 10000, true), true, 1250, 1250,
         false},
        {"2400 x 1800 JPEG, decoded at five eighths", FlatJpeg(2400, 1800, 90), true, 1500, 1125, true},
        {"2400 x 1800 progressive JPEG", FlatJpeg(2400, 1800, 90, false, true), true, 1500, 1125, true},
        {"JPEG at the budget", FlatJpeg(2048, 1024, 90), true, 2048, 1024, true},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.data.empty()) << c.what;
        int32_t w = -1, h = -1;
        EXPECT_EQ(ImageCodec::ReadSize(c.data.data(), c.data.size(), &w, &h), c.sized) << c.what;
        EXPECT_EQ(w, c.width) << c.what;
        EXPECT_EQ(h, c.height) << c.what;

        Surface decoded;
        bool ok = false;
        const auto start = std::chrono::steady_clock::now();
        const long growthKb =
            PeakGrowthKb([&] { ok = ImageCodec::Decode(c.data.data(), c.data.size(), &decoded); });
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(ok, c.decodes) << c.what;
        EXPECT_EQ(decoded.Width(), c.decodes ? c.width : 0) << c.what;
        EXPECT_EQ(decoded.Height(), c.decodes ? c.height : 0) << c.what;
        if (c.decodes) {
            const Color px = decoded.ColorAt(c.width - 1, c.height - 1);
            EXPECT_NEAR(px.g, c.data[1] == 'P' ? 0 : 90, 3) << c.what;
        }
        // The surface of a picture at the budget is 8 MB; the rest is the decoders' own.
        EXPECT_LT(growthKb, 32 * 1024) << c.what;
        EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 1000) << c.what;
    }
}

// Decoding keeps no buffer of its own once the picture is gone, and a surface that a failed
// decode left empty holds no pixel memory: a big picture leaves nothing behind.
TEST(PlatformImage, DecodingKeepsNoMemoryBehind)
{
    const std::vector<uint8_t> damaged = hostile::JpegHeaderOnly(64, 64, false);
    const struct {
        const char* what;
        std::vector<uint8_t> data;
    } cases[] = {
        {"PNG at the budget", hostile::HugePng(2048, 1024)},
        {"JPEG at the budget", FlatJpeg(2048, 1024, 90)},
        {"2400 x 1800 JPEG", FlatJpeg(2400, 1800, 90)},
    };
    for (const auto& c : cases) {
        const long before = LiveHeapBytes();
        Surface surface;
        ASSERT_TRUE(ImageCodec::Decode(c.data.data(), c.data.size(), &surface)) << c.what;
        EXPECT_FALSE(ImageCodec::Decode(damaged.data(), damaged.size(), &surface)) << c.what;
        EXPECT_TRUE(surface.IsEmpty()) << c.what;
        EXPECT_LT(LiveHeapBytes() - before, 64 * 1024) << c.what;
    }
}
