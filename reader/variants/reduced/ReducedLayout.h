// Positions and sizes of the reduced build's 176 x 220 screen that its screens place
// themselves: one table, so a change of the layout is made in one place.
#pragma once

#include "Rect.h"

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

// The content frame's lower edge: every screen draws its line on this row, after its
// children, so nothing of the soft keys may stand on it.
inline constexpr int32_t kFrameLineY = 206;
// The soft-key buttons stand on the bottom bar, under the frame's line: a 12-pixel caption
// centred in 13 rows keeps all its rows between the line and the screen's foot.
inline constexpr int32_t kSoftKeyY = kFrameLineY + 1;
inline constexpr int32_t kSoftKeyH = kScreenH - kSoftKeyY;

// The menu bar and its buttons; the open menu stands on the bar's left end.
inline constexpr int32_t kBarY = 202;
inline constexpr int32_t kBarH = kScreenH - kBarY;
inline constexpr int32_t kBarButtonW = 36;
inline constexpr int32_t kBarButtonH = kSoftKeyH;
inline constexpr int32_t kMenuButtonX = 3;
inline constexpr int32_t kExitButtonX = kScreenW - kBarButtonW - 3;
inline constexpr int32_t kBarButtonY = kSoftKeyY - kBarY;
inline constexpr int32_t kMenuX = 3;
inline constexpr int32_t kMenuW = 60;
inline constexpr int32_t kMenuItemH = 21;
// The busy indicator: right of the menu button, cut before the exit button.
inline constexpr int32_t kBusyX = kMenuButtonX + kBarButtonW + 2;

// The bookmark dialogs: the picture above the soft-key buttons and the two buttons.
inline constexpr Rect kMarkPanel{0, 0, 176, 208};
inline constexpr Rect kMarkOk{1, kSoftKeyY, 36, kSoftKeyH};
inline constexpr Rect kMarkCancel{138, kSoftKeyY, 36, kSoftKeyH};
inline constexpr Rect kMarkNameBox{8, 60, 160, 27};
// The viewer's status text: a box across the narrow screen, the text at its left.
inline constexpr Rect kViewerStatus{8, 105, 160, 25};
inline constexpr int32_t kViewerStatusTextX = 12, kViewerStatusTextY = 110;

// The account screen.
namespace account {
inline constexpr int32_t kPictureW = 176, kPictureH = 208;
inline constexpr Rect kOk{1, kSoftKeyY, 36, kSoftKeyH};
inline constexpr Rect kBack{138, kSoftKeyY, 36, kSoftKeyH};
inline constexpr Rect kRegisterButton{37, 150, 101, 21};
inline constexpr Rect kFrameArea{3, 0, 170, 206};
inline constexpr int32_t kMessageX = 1, kMessageY = 124;
inline constexpr int32_t kBusyX = 44, kBusyY = 203;
// The edit boxes stand one pixel inside their 92 x 22 frames.
inline constexpr int32_t kFrameX = 49, kFrameW = 92, kFrameH = 22;
inline constexpr int32_t kRegisterFrameY[3] = {33, 69, 105};
inline constexpr int32_t kLoginFrameY[2] = {45, 83};
inline constexpr int32_t kNameFrameY = 52;  // the user-name page's box, between its two labels
// The remarks under the boxes: right under each frame.
inline constexpr int32_t kRemarkW = 120, kRemarkH = 16;
// The page's title or hint (line 0) and the second hint (line 1).
inline constexpr Rect kTitleLine{34, 8, 140, 16};
inline constexpr Rect kHintLine{4, 146, 168, 56};
inline constexpr Rect kResultLine{4, 116, 168, 84};
inline constexpr Rect kUpdateLine{4, 112, 168, 16};
}  // namespace account

// The online magazine board: its soft-key buttons on the bottom bar (left, right, y,
// size, label y), the busy indicator in the clock's place, the strip of three cover cells
// in the frames drawn at (14, 21 + 55.5 i), the text list's icon column (no icons are
// drawn; the rows start after it) and the top of the manager's boxes over the board.
inline constexpr int32_t kMagSoftLeftX = 1;
inline constexpr int32_t kMagSoftRightX = 139;
inline constexpr int32_t kMagSoftY = kSoftKeyY;
inline constexpr int32_t kMagSoftW = 36;
inline constexpr int32_t kMagSoftH = kSoftKeyH;
inline constexpr int32_t kMagSoftLabelY = kSoftKeyY;
// The clock between the soft keys, where the main menu's stands.
inline constexpr int32_t kMagClockX = 73;
inline constexpr int32_t kMagClockY = 207;
inline constexpr int32_t kMagBusyX = 40;
// The busy picture and caption stand 5 rows below the indicator's top: on the soft keys' rows.
inline constexpr int32_t kMagBusyY = kSoftKeyY - 5;
// Each picture stands inside its 39 x 48 frame (a 2-pixel border; the picture is drawn 4
// pixels below its cell's top), and the selection's outline hugs the frame.
inline constexpr int32_t kMagStripX = 17;
inline constexpr int32_t kMagStripY = 19;
inline constexpr int32_t kMagStripPitch = 55;
inline constexpr int32_t kMagStripPictureW = 34;
inline constexpr int32_t kMagStripPictureH = 44;
inline constexpr int32_t kMagStripMargin = 2;
inline constexpr int32_t kMagListX = 2;
inline constexpr int32_t kMagListW = 52;
inline constexpr int32_t kMagBoxTop = 72;
// The online board's message: a box over the top of the cover, above the price column and
// clear of the title below the cover, and its wrapped text inside.
inline constexpr Rect kMagMessageBox{56, 8, 118, 42};
inline constexpr Rect kMagMessageText{58, 11, 114, 38};

// The shared dialogs. The ordinary message box: 174 wide, standing on the screen's foot
// above the soft-key buttons (the account screen's and the viewer's place); the picture on
// the left, the text beside it, the two buttons under them.
namespace message {
inline constexpr int32_t kW = 174, kH = 82;
inline constexpr int32_t kPictureX = 4, kPictureY = 8;
inline constexpr Rect kStatus{56, 8, 114, 44};
inline constexpr int32_t kButtonW = 42, kButtonH = 21;
inline constexpr int32_t kOkX = 6, kCancelX = kW - kButtonW - 6, kButtonsY = kH - kButtonH - 4;
inline constexpr int32_t kFootX = account::kMessageX, kFootY = account::kMessageY;
}  // namespace message

// The online board's boxes (offers, notice, price question): the screen's width from the
// manager's box top down to the bottom bar; the offer list between the text and the buttons.
namespace choice {
inline constexpr int32_t kW = kScreenW, kTop = kMagBoxTop, kH = 206 - kMagBoxTop;
inline constexpr int32_t kButtonW = 42, kButtonH = 21;
inline constexpr int32_t kButtonsY = kH - kButtonH - 5, kFirstX = 10, kSecondX = kW - kButtonW - 10;
// The offer rows: the radio mark, the name column and the price with its saving, which has
// the rest of the row (the mark is 20 wide, the price stands 6 pixels past the name column).
inline constexpr Rect kOffers{2, 26, 172, 78};
inline constexpr uint32_t kOfferNameW = 32;
inline constexpr uint32_t kOfferPriceW = uint32_t(kOffers.w) - 20 - kOfferNameW - 6;
// Texts on the screen, inside the frame above the buttons.
inline constexpr Rect kShortText{40, kTop + 10, 120, 60};
inline constexpr Rect kMediumText{20, kTop + 10, 140, 60};
inline constexpr Rect kLongText{8, kTop + 10, 160, 60};
inline constexpr Rect kOfferText{8, kTop + 6, 160, 20};
}  // namespace choice

}  // namespace reduced
