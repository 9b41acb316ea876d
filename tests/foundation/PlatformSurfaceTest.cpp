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
    // Shrinking takes every other pixel.
    Surface small(1, 1);
    small.StretchCopy(Rect{0, 0, 1, 1}, dst, Rect{0, 0, 4, 4});
    EXPECT_EQ(small.ColorAt(0, 0), kRed);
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
