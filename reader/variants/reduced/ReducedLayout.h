// Places of the reduced build's 176 x 220 screens that its boards share: the home frame's
// corner buttons and tab strip, the content board's place, the menu bar and its pop-up menu.
#pragma once

#include <cstdint>

namespace reduced {

inline constexpr int32_t kScreenW = 176;
inline constexpr int32_t kScreenH = 220;

// The tab strip: four tabs of 36 x 35 between the two corner buttons.
inline constexpr int32_t kTabW = 36;
inline constexpr int32_t kTabH = 35;
inline constexpr int32_t kTopX = 16;
inline constexpr int32_t kTopY = 0;
inline constexpr int32_t kLeftCorner[4] = {0, 0, 16, 35};
inline constexpr int32_t kRightCorner[4] = {160, 0, 16, 35};

// The content boards stand below the strip.
inline constexpr int32_t kContentX = 3;
inline constexpr int32_t kContentY = 36;
// The picture controls behind the boards: the screen above the menu bar.
inline constexpr int32_t kPictureW = 176;
inline constexpr int32_t kPictureH = 208;

// The menu bar and its buttons; the open menu stands on the bar's left end.
inline constexpr int32_t kBarY = 202;
inline constexpr int32_t kBarH = kScreenH - kBarY;
inline constexpr int32_t kBarButtonW = 36;
inline constexpr int32_t kBarButtonH = 14;
inline constexpr int32_t kMenuButtonX = 3;
inline constexpr int32_t kExitButtonX = kScreenW - kBarButtonW - 3;
inline constexpr int32_t kBarButtonY = 2;
inline constexpr int32_t kMenuX = 3;
inline constexpr int32_t kMenuW = 60;
inline constexpr int32_t kMenuItemH = 21;

}  // namespace reduced
