// Positions and sizes of the reduced build's 176 x 220 screen that its screens place
// themselves: one table, so a change of the layout is made in one place.
#pragma once

#include "Rect.h"

#include <cstdint>

namespace reduced {

constexpr int32_t kScreenW = 176;
constexpr int32_t kScreenH = 220;

// The bookmark dialogs: the picture above the soft-key buttons and the two buttons.
constexpr Rect kMarkPanel{0, 0, 176, 208};
constexpr Rect kMarkOk{1, 206, 36, 14};
constexpr Rect kMarkCancel{138, 206, 36, 14};
constexpr Rect kMarkNameBox{8, 60, 160, 27};

// The account screen.
namespace account {
constexpr int32_t kPictureW = 176, kPictureH = 208;
constexpr Rect kOk{1, 206, 36, 14};
constexpr Rect kBack{138, 206, 36, 14};
constexpr Rect kRegisterButton{37, 150, 101, 21};
constexpr Rect kFrameArea{3, 0, 170, 206};
constexpr int32_t kMessageX = 1, kMessageY = 124;
constexpr int32_t kBusyX = 44, kBusyY = 203;
// The edit boxes stand one pixel inside their 92 x 22 frames.
constexpr int32_t kFrameX = 49, kFrameW = 92, kFrameH = 22;
constexpr int32_t kRegisterFrameY[3] = {33, 69, 105};
constexpr int32_t kLoginFrameY[2] = {45, 83};
constexpr int32_t kNameFrameY = 52;  // the user-name page's box, between its two labels
// The remarks under the boxes: right under each frame.
constexpr int32_t kRemarkW = 120, kRemarkH = 16;
// The page's title or hint (line 0) and the second hint (line 1).
constexpr Rect kTitleLine{34, 8, 140, 16};
constexpr Rect kHintLine{4, 146, 168, 56};
constexpr Rect kResultLine{4, 116, 168, 84};
constexpr Rect kUpdateLine{4, 112, 168, 16};
}  // namespace account

}  // namespace reduced
