/*
 * Checks the rectangle helpers against worked values: building, offsetting, insetting and growing
 * rects, intersection and hit tests, scaling a rect from one area's size to another's, and
 * clipping a blit's source and destination together against a 240 by 320 surface. Rects are
 * written {x, y, width, height}, which the offset and inset cases bear out: an offset moves only x
 * and y, and an inset shrinks only the sizes.
 */
#include "RectHelpers.h"

#include <gtest/gtest.h>

TEST(RectHelpers, BuildInsetGrow)
{
    Rect r;
    MakeRect(&r, 1, 2, 3, 4);
    EXPECT_EQ(r, (Rect{1, 2, 3, 4}));
    MakeOffsetRect(&r, 1, 2, 3, 4, 10, 20);
    EXPECT_EQ(r, (Rect{11, 22, 3, 4}));
    MakeOffsetRect(&r, 1, 2, 3, 4, -5, -6);
    EXPECT_EQ(r, (Rect{-4, -4, 3, 4}));
    ClearRect(&r);
    EXPECT_EQ(r, Rect{});
    // Insetting moves the origin in by (dx, dy) and takes each amount off both sides: 20 - 2*2 =
    // 16 wide and 20 - 2*3 = 14 high.
    InsetRect(&r, Rect{10, 10, 20, 20}, 2, 3);
    EXPECT_EQ(r, (Rect{12, 13, 16, 14}));

    Rect box{1, 0, 10, 10}, grown;
    // After the raise, the grown rect starts dx and dy further up and left (3 - 3 = 0) and is 2*dx
    // and 2*dy larger (10 + 6 = 16).
    GrowRect(&grown, &box, 3, 3);
    EXPECT_EQ(box, (Rect{3, 3, 10, 10})) << "the given rect is first raised to (dx, dy)";
    EXPECT_EQ(grown, (Rect{0, 0, 16, 16}));
}

TEST(RectHelpers, IntersectionAndHits)
{
    Rect out;
    IntersectRect(&out, Rect{0, 0, 10, 10}, Rect{5, 5, 10, 10});
    EXPECT_EQ(out, (Rect{5, 5, 5, 5}));
    // These rects only touch at x = 10, so they share no area and the intersection is cleared to
    // the zero rect. RectsOverlap below counts that same shared edge as an overlap.
    IntersectRect(&out, Rect{0, 0, 10, 10}, Rect{10, 0, 5, 5});
    EXPECT_EQ(out, Rect{});
    EXPECT_TRUE(RectsOverlap(Rect{0, 0, 10, 10}, Rect{10, 10, 5, 5})) << "edges inclusive";
    EXPECT_FALSE(RectsOverlap(Rect{0, 0, 10, 10}, Rect{11, 0, 5, 5}));
    // The point x + width, here 10, counts as inside, but one past it does not.
    EXPECT_TRUE(PointInRect(10, 10, Rect{0, 0, 10, 10}));
    EXPECT_FALSE(PointInRect(11, 10, Rect{0, 0, 10, 10}));
    EXPECT_TRUE(HitTestRect(0, 0, Rect{0, 0, 10, 10}));
}

TEST(RectHelpers, ScaleBetweenAreas)
{
    Rect out;
    // The second rect's size is the target and the third's the source. Each value is multiplied by
    // target over source on its axis, here 480/240 and 640/320, so {10, 20, 30, 40} doubles.
    ScaleRect(&out, Rect{0, 0, 480, 640}, Rect{0, 0, 240, 320}, Rect{10, 20, 30, 40});
    EXPECT_EQ(out, (Rect{20, 40, 60, 80}));
    ScaleRect(&out, Rect{0, 0, 240, 320}, Rect{0, 0, 240, 320}, Rect{-1, 2, 3, 4});
    EXPECT_EQ(out, (Rect{-1, 2, 3, 4})) << "equal sizes copy";
    ScaleRect(&out, Rect{0, 0, 100, 100}, Rect{0, 0, 0, 50}, Rect{10, 10, 10, 10});
    EXPECT_EQ(out, (Rect{0, 20, 0, 20})) << "a zero source size gives 0";
    // The multiply comes before the divide: -2 * 2 = -4, and -4 / 3 truncates to -1. Dividing
    // first would have given 0.
    ScaleRect(&out, Rect{0, 0, 2, 2}, Rect{0, 0, 3, 3}, Rect{-2, 0, 0, 0});
    EXPECT_EQ(out.x, -1) << "signed division truncates towards zero";
}

TEST(RectHelpers, ClipToSurfaceCutsBothRects)
{
    struct Case {
        const char* name;
        Rect src, dst, expectedSrc, expectedDst;
    } cases[] = {
        {"inside: unchanged", {3, 4, 20, 20}, {10, 10, 20, 20}, {3, 4, 20, 20}, {10, 10, 20, 20}},
        {"left cut moves the source", {0, 0, 20, 20}, {-5, 0, 20, 20}, {5, 0, 15, 20}, {0, 0, 15, 20}},
        {"top cut moves the source", {2, 2, 20, 20}, {0, -7, 20, 20}, {2, 9, 20, 13}, {0, 0, 20, 13}},
        {"right and bottom cut the sizes", {0, 0, 20, 20}, {230, 310, 20, 20}, {0, 0, 10, 10}, {230, 310, 10, 10}},
        {"all four sides", {0, 0, 300, 400}, {-10, -10, 300, 400}, {10, 10, 240, 320}, {0, 0, 240, 320}},
        {"just right of the surface", {0, 0, 20, 20}, {240, 0, 20, 20}, {}, {}},
        {"wholly left of it", {0, 0, 20, 20}, {-30, 0, 20, 20}, {}, {}},
        {"just below it", {0, 0, 20, 20}, {0, 320, 20, 20}, {}, {}},
        {"source narrower than the cut", {0, 0, 4, 20}, {-5, 0, 20, 20}, {}, {}},
        {"empty destination", {0, 0, 20, 20}, {5, 5, 0, 20}, {}, {}},
        {"far off: no wrap round", {0, 0, 20, 20}, {INT32_MIN, 0, 20, 20}, {}, {}},
        {"far right: no wrap round", {0, 0, 20, 20}, {INT32_MAX - 5, 0, 20, 20}, {}, {}},
    };
    // A cut on the left or top moves the source origin by the same amount. For example, dst x -5
    // becomes 0, src x becomes 5, and both widths become 20 - 5 = 15. Right and bottom cuts only
    // shorten the sizes: 240 - 230 = 10. Anything that leaves nothing visible clears both rects,
    // even at the int32 limits.
    for (const auto& c : cases) {
        Rect src = c.src, dst = c.dst;
        ClipToSurface(&src, &dst, 240, 320);
        EXPECT_EQ(src, c.expectedSrc) << c.name;
        EXPECT_EQ(dst, c.expectedDst) << c.name;
    }
}
