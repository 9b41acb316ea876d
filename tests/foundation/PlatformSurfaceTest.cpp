#include "platform/Surface.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

const Color kWhite{255, 255, 255};
const Color kRed{255, 0, 0};
const Color kBlue{0, 0, 255};
const Color kBlack{0, 0, 0};

// Rows of the surface as text: '.' black, 'r' red, 'b' blue, 'w' white, '?' other.
std::vector<std::string> Picture(const Surface& s)
{
    std::vector<std::string> rows;
    for (int y = 0; y < s.Height(); ++y) {
        std::string row;
        for (int x = 0; x < s.Width(); ++x) {
            Color c = s.ColorAt(x, y);
            row += c == kBlack ? '.' : c == kRed ? 'r' : c == kBlue ? 'b' : c == kWhite ? 'w' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

TEST(PlatformSurface, ColourRefAndPixelOrdersRoundTrip)
{
    Color c = Color::FromRef(0x00716024);  // RGB(36, 96, 113) as the program writes it
    EXPECT_EQ(c, (Color{0x24, 0x60, 0x71}));
    EXPECT_EQ(c.ToRef(), 0x00716024u);
    EXPECT_EQ(Color::FromPixel(c.ToPixel()), c);
}

TEST(PlatformSurface, StretchByNearestNeighbourDoublesEveryPixel)
{
    Surface src(2, 2);
    src.SetPixel(0, 0, kRed);
    src.SetPixel(1, 1, kBlue);
    Surface dst(4, 4);
    dst.StretchCopy(Rect{0, 0, 4, 4}, src, Rect{0, 0, 2, 2});
    EXPECT_EQ(Picture(dst), (std::vector<std::string>{"rr..", "rr..", "..bb", "..bb"}));
    // Shrinking takes the mean of the pixels that fall into each one: 4 red, 4 blue, 8 black.
    Surface small(1, 1);
    small.StretchCopy(Rect{0, 0, 1, 1}, dst, Rect{0, 0, 4, 4});
    EXPECT_EQ(small.ColorAt(0, 0), (Color{64, 0, 64}));
}

// Fine stripes drawn smaller are their mean colour, not a pattern of the pixels a sampling
// happened to hit. Six columns in threes (red, red, blue | white, black, black) over two
// rows give two pixels; five columns into two split 3 and 2; a keyed copy is not averaged.
TEST(PlatformSurface, ShrinkingTakesTheMeanOfTheSourcePixelsInEachTargetPixel)
{
    const Color stripes[6] = {kRed, kRed, kBlue, kWhite, kBlack, kBlack};
    Surface src(6, 2);
    for (int32_t x = 0; x < 6; ++x)
        for (int32_t y = 0; y < 2; ++y)
            src.SetPixel(x, y, stripes[x]);
    Surface dst(2, 1);
    dst.StretchCopy(Rect{0, 0, 2, 1}, src, Rect{0, 0, 6, 2});
    EXPECT_EQ(dst.ColorAt(0, 0), (Color{170, 0, 85}));
    EXPECT_EQ(dst.ColorAt(1, 0), (Color{85, 85, 85}));
    dst.StretchCopy(Rect{0, 0, 2, 1}, src, Rect{1, 0, 5, 1});
    EXPECT_EQ(dst.ColorAt(0, 0), (Color{170, 85, 170}));
    EXPECT_EQ(dst.ColorAt(1, 0), (Color{0, 0, 0}));
    // Alternate black and white columns, halved in width only: every pixel the same grey.
    Surface fine(8, 3);
    for (int32_t x = 0; x < 8; x += 2)
        for (int32_t y = 0; y < 3; ++y)
            fine.SetPixel(x, y, kWhite);
    Surface half(4, 3);
    half.StretchCopy(Rect{0, 0, 4, 3}, fine, fine.Bounds());
    for (int32_t x = 0; x < 4; ++x)
        for (int32_t y = 0; y < 3; ++y)
            EXPECT_EQ(half.ColorAt(x, y), (Color{128, 128, 128})) << x << "," << y;
    Surface keyed(2, 1);
    keyed.StretchCopyKeyed(Rect{0, 0, 2, 1}, src, Rect{0, 0, 6, 2}, kBlue);
    EXPECT_EQ(keyed.ColorAt(0, 0), kRed);
    EXPECT_EQ(keyed.ColorAt(1, 0), kWhite);
}

TEST(PlatformSurface, CopyIsClippedOnEverySide)
{
    Surface src(3, 3, kRed);
    Surface dst(4, 4);
    dst.Copy(-2, 2, src, Rect{0, 0, 3, 3});  // hangs off the left and the bottom
    EXPECT_EQ(Picture(dst), (std::vector<std::string>{"....", "....", "r...", "r..."}));
    dst.Copy(0, 0, src, Rect{2, 2, 3, 3});  // source rectangle partly outside the source
    EXPECT_EQ(Picture(dst), (std::vector<std::string>{"r...", "....", "r...", "r..."}));
}

TEST(PlatformSurface, ColourKeyedCopyLeavesKeyPixelsOut)
{
    Surface src(3, 1);
    src.SetPixel(0, 0, kRed);
    src.SetPixel(2, 0, kBlue);  // middle stays black, the key
    Surface dst(3, 1, kWhite);
    dst.StretchCopyKeyed(Rect{0, 0, 3, 1}, src, Rect{0, 0, 3, 1}, kBlack);
    EXPECT_EQ(Picture(dst), (std::vector<std::string>{"rwb"}));
}

TEST(PlatformSurface, RectangleOutlineWithPenAndInsideWithBrush)
{
    Surface s(5, 4);
    s.DrawRectangle(Rect{0, 0, 5, 4}, Pen{kRed}, Brush{kBlue});
    EXPECT_EQ(Picture(s), (std::vector<std::string>{"rrrrr", "rbbbr", "rbbbr", "rrrrr"}));
    Surface hollow(4, 3);
    hollow.DrawRectangle(Rect{0, 0, 4, 3}, Pen{kRed}, Brush{kBlue, true});
    EXPECT_EQ(Picture(hollow), (std::vector<std::string>{"rrrr", "r..r", "rrrr"}));
    Surface filled(3, 3);
    filled.FillRect(Rect{1, 1, 5, 5}, kBlue);
    EXPECT_EQ(Picture(filled), (std::vector<std::string>{"...", ".bb", ".bb"}));
}

TEST(PlatformSurface, RoundRectCutsItsCornersByTheEllipse)
{
    Surface s(12, 10);
    s.DrawRoundRect(Rect{0, 0, 12, 10}, 8, 8, Pen{kRed}, Brush{kBlue});
    auto p = Picture(s);
    // The corner pixels lie outside the ellipse, the middles of the edges on the outline.
    EXPECT_EQ(p[0][0], '.');
    EXPECT_EQ(p[0][1], '.');
    EXPECT_EQ(p[1][0], '.');
    EXPECT_EQ(p[9][11], '.');
    EXPECT_EQ(p[0][6], 'r');
    EXPECT_EQ(p[5][0], 'r');
    EXPECT_EQ(p[9][6], 'r');
    EXPECT_EQ(p[5][11], 'r');
    EXPECT_EQ(p[5][6], 'b');
    // Symmetric left to right and top to bottom.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(p[y][x], p[9 - y][11 - x]) << x << "," << y;
    // A zero ellipse is a plain rectangle.
    Surface square(4, 4);
    square.DrawRoundRect(Rect{0, 0, 4, 4}, 0, 0, Pen{kRed}, Brush{kBlue});
    EXPECT_EQ(square.ColorAt(0, 0), kRed);
}

TEST(PlatformSurface, LinesLeaveOutTheirEndPixel)
{
    Surface s(5, 5);
    s.DrawLine(0, 0, 4, 0, kRed);
    EXPECT_EQ(Picture(s)[0], "rrrr.");
    s.DrawLine(4, 4, 4, 1, kBlue);
    EXPECT_EQ(s.ColorAt(4, 4), kBlue);
    EXPECT_EQ(s.ColorAt(4, 2), kBlue);
    EXPECT_EQ(s.ColorAt(4, 1), kBlack);
    Surface d(4, 4);
    d.DrawLine(0, 0, 3, 3, kRed);
    EXPECT_EQ(Picture(d), (std::vector<std::string>{"r...", ".r..", "..r.", "...."}));
    // A line of no length draws nothing; one far outside draws nothing either.
    Surface e(2, 2);
    e.DrawLine(1, 1, 1, 1, kRed);
    e.DrawLine(-50, -3, 50, -3, kRed);
    EXPECT_EQ(Picture(e), (std::vector<std::string>{"..", ".."}));
}

namespace {

// The source pixels [first, last) of one axis for destination position i: those whose
// position maps into i where the copy shrinks (and no key is given), else the one that i's
// position maps to.
std::pair<int64_t, int64_t> ReferenceSpan(int64_t i, int32_t to, int32_t from, int32_t fromLength, bool shrink)
{
    if (!shrink) {
        const int64_t s = from + i * fromLength / to;
        return {s, s + 1};
    }
    int64_t first = INT64_MAX, last = INT64_MIN;
    for (int64_t s = 0; s < fromLength; ++s)
        if (s * to / fromLength == i) {
            first = std::min(first, from + s);
            last = std::max(last, from + s + 1);
        }
    return {first, last};
}

// Every destination pixel computed on its own: the mean of the source pixels it takes (one
// when nothing shrinks), none outside the source, none of the key colour. The surface's
// copies must match it exactly.
Surface ReferenceCopy(Surface dst, const Rect& to, const Surface& src, const Rect& from, const Color* key)
{
    const Surface source = src;
    const bool shrink = !key && (to.w < from.w || to.h < from.h);
    for (int32_t y = 0; y < dst.Height(); ++y)
        for (int32_t x = 0; x < dst.Width(); ++x) {
            if (!to.Contains(x, y))
                continue;
            const auto [x0, x1] = ReferenceSpan(x - to.x, to.w, from.x, from.w, shrink && to.w < from.w);
            const auto [y0, y1] = ReferenceSpan(y - to.y, to.h, from.y, from.h, shrink && to.h < from.h);
            int sums[3] = {}, count = 0;
            uint32_t p = 0;
            for (int64_t sy = std::max<int64_t>(y0, 0); sy < std::min<int64_t>(y1, source.Height()); ++sy)
                for (int64_t sx = std::max<int64_t>(x0, 0); sx < std::min<int64_t>(x1, source.Width()); ++sx) {
                    p = source.PixelAt(int32_t(sx), int32_t(sy));
                    const Color c = Color::FromPixel(p);
                    sums[0] += c.r, sums[1] += c.g, sums[2] += c.b;
                    ++count;
                }
            if (count == 0 || (key && p == key->ToPixel()))
                continue;
            const auto mean = [&](int sum) { return uint8_t((sum + count / 2) / count); };
            dst.SetPixel(x, y, Color{mean(sums[0]), mean(sums[1]), mean(sums[2])});
        }
    return dst;
}

// Every pixel different, with a run of key-coloured pixels.
Surface Patterned(int32_t w, int32_t h)
{
    Surface s(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            s.SetPixel(x, y, (x + y) % 5 == 0 ? Color{0, 0, 0} : Color{uint8_t(x * 7), uint8_t(y * 11), uint8_t(x ^ y)});
    return s;
}

bool SamePixels(const Surface& a, const Surface& b)
{
    for (int32_t y = 0; y < a.Height(); ++y)
        for (int32_t x = 0; x < a.Width(); ++x)
            if (a.PixelAt(x, y) != b.PixelAt(x, y))
                return false;
    return true;
}

}  // namespace

TEST(PlatformSurface, CopiesMatchThePixelByPixelRule)
{
    const Surface src = Patterned(23, 17);
    const Color key{0, 0, 0};
    struct Case {
        const char* name;
        Rect to, from;
        bool keyed;
    } cases[] = {
        {"natural size", {3, 2, 23, 17}, {0, 0, 23, 17}, false},
        {"natural size off the left and top", {-5, -4, 23, 17}, {0, 0, 23, 17}, false},
        {"natural size off the right and bottom", {20, 25, 23, 17}, {0, 0, 23, 17}, false},
        {"source partly outside the source", {0, 0, 20, 20}, {-4, -3, 20, 20}, false},
        {"source past its right edge", {1, 1, 20, 10}, {10, 9, 20, 10}, false},
        {"wider", {0, 0, 40, 17}, {0, 0, 23, 17}, false},
        {"narrower and lower", {2, 3, 9, 5}, {1, 1, 22, 16}, false},
        {"narrower, taller", {0, 0, 7, 29}, {2, 1, 20, 12}, false},
        {"narrower, partly outside the source", {1, 2, 6, 9}, {-5, 10, 18, 14}, false},
        {"narrower and lower, keyed", {2, 3, 9, 5}, {1, 1, 22, 16}, true},
        {"stretched off every side", {-7, -9, 50, 45}, {2, 2, 15, 12}, false},
        {"keyed at natural size", {4, 4, 23, 17}, {0, 0, 23, 17}, true},
        {"keyed and stretched", {0, 0, 31, 29}, {3, 1, 17, 15}, true},
        // A narrow strip over a whole page: each source column fills a run of columns.
        {"many times wider and taller", {0, 0, 32, 30}, {4, 0, 3, 11}, false},
        {"many times wider, keyed", {-2, 1, 33, 28}, {0, 2, 4, 9}, true},
        {"many times wider, partly outside the source", {1, 0, 30, 30}, {-2, 14, 5, 6}, false},
    };
    for (const Case& c : cases) {
        Surface dst = Patterned(32, 30);
        const Surface expected = ReferenceCopy(dst, c.to, src, c.from, c.keyed ? &key : nullptr);
        if (c.keyed)
            dst.StretchCopyKeyed(c.to, src, c.from, key);
        else
            dst.StretchCopy(c.to, src, c.from);
        EXPECT_TRUE(SamePixels(dst, expected)) << c.name;
    }
}

TEST(PlatformSurface, CopyWithinOneSurfaceReadsTheOldPixels)
{
    for (const Rect& to : {Rect{3, 2, 20, 15}, Rect{-3, -2, 20, 15}, Rect{1, 1, 30, 25}}) {
        Surface s = Patterned(24, 20);
        const Surface expected = ReferenceCopy(s, to, s, Rect{0, 0, 20, 15}, nullptr);
        s.StretchCopy(to, s, Rect{0, 0, 20, 15});
        EXPECT_TRUE(SamePixels(s, expected)) << to.x << "," << to.y;
    }
}
