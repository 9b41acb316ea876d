#include "RectHelpers.h"

#include <gtest/gtest.h>

TEST(RectHelpers, InsetGrow)
{
    Rect r;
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
