/*
 * Fills in the 176 x 220 screen's fixed frame rows and bottom bar.
 */
#include "ReducedPainters.h"

namespace {

constexpr int32_t kScreenWidth = 176;

}  // namespace

// The strips under the decorations are wider than the ones redrawn over them: 5 columns against 2
// or 3, and 4 rows against 2.
const ScreenFrameRow kScreenFrame176 = {
    .stripsUnder = {{0, 0, 5, 206}, {172, 0, 5, 206}, {0, 0, kScreenWidth, 4}},
    .stripsOver = {{0, 0, 2, 206}, {173, 0, 3, 206}, {0, 0, kScreenWidth, 2}},
    .outline = {{2, 7, 2, 206}, {6, 3, 170, 3}, {4, 4, 6, 4}, {3, 5, 3, 7}, {3, 206, 173, 206},
                {173, 7, 173, 206}, {170, 4, 172, 4}, {172, 5, 172, 7}},
};

const BottomBarRow kBottomBar176 = {
    .bar = {0, 207, kScreenWidth, 14}, .capWidth = 6, .middleDrop = 0, .fixedToScreen = true};
