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
    InsetRect(&r, Rect{10, 10, 20, 20}, 2, 3);
    EXPECT_EQ(r, (Rect{12, 13, 16, 14}));

    Rect box{1, 0, 10, 10}, grown;
    GrowRect(&grown, &box, 3, 3);
    EXPECT_EQ(box, (Rect{3, 3, 10, 10})) << "the given rect is first raised to (dx, dy)";
    EXPECT_EQ(grown, (Rect{0, 0, 16, 16}));
}

TEST(RectHelpers, IntersectionAndHits)
{
    Rect out;
    IntersectRect(&out, Rect{0, 0, 10, 10}, Rect{5, 5, 10, 10});
    EXPECT_EQ(out, (Rect{5, 5, 5, 5}));
    IntersectRect(&out, Rect{0, 0, 10, 10}, Rect{10, 0, 5, 5});
    EXPECT_EQ(out, Rect{});
    EXPECT_TRUE(RectsOverlap(Rect{0, 0, 10, 10}, Rect{10, 10, 5, 5})) << "edges inclusive";
    EXPECT_FALSE(RectsOverlap(Rect{0, 0, 10, 10}, Rect{11, 0, 5, 5}));
    EXPECT_TRUE(PointInRect(10, 10, Rect{0, 0, 10, 10}));
    EXPECT_FALSE(PointInRect(11, 10, Rect{0, 0, 10, 10}));
    EXPECT_TRUE(HitTestRect(0, 0, Rect{0, 0, 10, 10}));
}

TEST(RectHelpers, ScaleBetweenAreas)
{
    Rect out;
    ScaleRect(&out, Rect{0, 0, 480, 640}, Rect{0, 0, 240, 320}, Rect{10, 20, 30, 40});
    EXPECT_EQ(out, (Rect{20, 40, 60, 80}));
    ScaleRect(&out, Rect{0, 0, 240, 320}, Rect{0, 0, 240, 320}, Rect{-1, 2, 3, 4});
    EXPECT_EQ(out, (Rect{-1, 2, 3, 4})) << "equal sizes copy";
    ScaleRect(&out, Rect{0, 0, 100, 100}, Rect{0, 0, 0, 50}, Rect{10, 10, 10, 10});
    EXPECT_EQ(out, (Rect{0, 20, 0, 20})) << "a zero source size gives 0";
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
    for (const auto& c : cases) {
        Rect src = c.src, dst = c.dst;
        ClipToSurface(&src, &dst, 240, 320);
        EXPECT_EQ(src, c.expectedSrc) << c.name;
        EXPECT_EQ(dst, c.expectedDst) << c.name;
    }
}

TEST(RectHelpers, ScaleRectKeepsTheSourceAspect)
{
    const struct {
        Rect target, source, r, expected;
    } cases[] = {
        // 240 x 320 into 176 x 220: fitted to 165 x 220, everything times 165 / 240.
        {{0, 0, 176, 220}, {0, 0, 240, 320}, {48, 64, 96, 128}, {33, 44, 66, 88}},
        // 240 x 300 into 176 x 220: the same aspect, times 176 / 240.
        {{0, 0, 176, 220}, {0, 0, 240, 300}, {30, 60, 120, 150}, {22, 44, 88, 110}},
        // The fitted size is the source's: unchanged.
        {{0, 0, 176, 300}, {0, 0, 176, 220}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        // A fit that leaves another aspect (100 x 33 into 176 x 58) gives zeros.
        {{0, 0, 176, 220}, {0, 0, 100, 33}, {10, 10, 10, 10}, {0, 0, 0, 0}},
        // Nothing to divide by: a source size of 0 gives zeros, never a division.
        {{0, 0, 176, 220}, {0, 0, 0, 320}, {10, 10, 10, 10}, {0, 0, 0, 0}},
        {{0, 0, 176, 220}, {0, 0, 240, 0}, {10, 10, 10, 10}, {0, 0, 0, 0}},
        {{0, 0, 176, 220}, {0, 0, 0, 0}, {10, 10, 10, 10}, {0, 0, 0, 0}},
        // A target of 0 scales everything to 0.
        {{0, 0, 0, 0}, {0, 0, 240, 320}, {10, 10, 10, 10}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source.w << "x" << c.source.h << " -> " << c.target.w << "x"
                                        << c.target.h);
        Rect out{9, 9, 9, 9};
        ScaleRectKeepAspect(&out, c.target, c.source, c.r);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(RectHelpers, ClampRectToBoxPushesRightAndBottomEdgesInside)
{
    const Rect box{0, 0, 176, 220};
    const struct {
        Rect r, expected;
    } cases[] = {
        {{10, 10, 50, 50}, {10, 10, 50, 50}},          // inside with room for the margins
        {{150, 10, 40, 50}, {133, 10, 40, 50}},        // ends 3 before the right edge
        {{10, 190, 50, 40}, {10, 164, 50, 40}},        // ends 16 above the bottom
        {{20, 20, 200, 300}, {3, 16, 170, 188}},       // larger than the box: cut to it
        {{130, 10, 43, 10}, {130, 10, 43, 10}},        // 130 + 43 + 3 = 176 counts as reaching the edge
        {{0, 0, 173, 10}, {3, 0, 170, 10}},            // as wide as the box less the margin
        {{-20, -20, 10, 10}, {-20, -20, 10, 10}},      // the left and top are not looked at
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r.x << "," << c.r.y << "," << c.r.w << "," << c.r.h);
        Rect out;
        ClampRectToBox(&out, box, c.r, 3, 16);
        EXPECT_EQ(out, c.expected);
    }
}
