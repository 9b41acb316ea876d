// Positions of the reduced build's online and download boards that its screens need beyond
// the numbers the boards are drawn with: where the soft keys, the busy indicator, the strip
// and the manager's boxes go on the 176 x 220 screen.
#pragma once

#include <cstdint>

namespace reduced {

// The online board: soft-key buttons on the bottom bar (left, right, y, size, label y).
constexpr int32_t kMagSoftLeftX = 1;
constexpr int32_t kMagSoftRightX = 139;
constexpr int32_t kMagSoftY = 207;
constexpr int32_t kMagSoftW = 36;
constexpr int32_t kMagSoftH = 13;
constexpr int32_t kMagSoftLabelY = 207;
// The busy indicator takes the clock's place on the bar.
constexpr int32_t kMagBusyX = 40;
constexpr int32_t kMagBusyY = 207;
// The strip of three cover cells beside the frames drawn at (14, 21 + 55.5 i).
constexpr int32_t kMagStripX = 18;
constexpr int32_t kMagStripY = 22;
constexpr int32_t kMagStripPitch = 55;
constexpr int32_t kMagStripPictureW = 34;
constexpr int32_t kMagStripPictureH = 46;
// The text list's icon column (no icons are drawn; the rows start after it).
constexpr int32_t kMagListIconW = 2;
// The manager's boxes stand at the bottom of the screen, over the board, high enough for
// the offer box's three rows above its buttons.
constexpr int32_t kMagBoxTop = 72;

}  // namespace reduced
