// The control cells (100-199) of the reduced build's 176 x 220 screens: all of them cut
// from its one control sheet "MainUI.png" (no "StdCtrUI.png", no mask sheet), smaller
// where its screens are. The sheet drawing program paints this sheet from this table and
// the skin loader cuts the same rectangles. A mask cell names the rectangle of the picture
// it masks: black is the transparent colour, so masks are never read and never painted.
#pragma once

#include "SkinCellTable.h"

namespace skin {

inline constexpr SkinCell kReducedControlCells[] = {
    // Home strip: four 36 x 35 tabs between two 16-pixel corners. The focused tab is
    // drawn 4 pixels left of its button, so its picture is 4 wider: it covers the whole
    // normal tab beneath it.
    {100, Sheet::MainUI, 0, 0, 40, 35, Art::Tab, kFocused, 0},
    {110, Sheet::MainUI, 40, 0, 36, 35, Art::Tab, kNormal, 0},
    {104, Sheet::MainUI, 76, 0, 36, 35, Art::TabMarker, kNormal, 0},
    {103, Sheet::MainUI, 112, 0, 16, 35, Art::Corner, kNormal, 0},
    {102, Sheet::MainUI, 128, 0, 16, 35, Art::Corner, kNormal, 1},
    {119, Sheet::MainUI, 144, 0, 18, 17, Art::IconButton, kNormal, kMore},
    {120, Sheet::MainUI, 144, 17, 18, 17, Art::IconButton, kFocused, kMore},
    {121, Sheet::MainUI, 144, 0, 18, 17, Art::Mask, kNormal, 119},
    {122, Sheet::MainUI, 162, 0, 14, 16, Art::IconButton, kNormal, kStar},
    {123, Sheet::MainUI, 162, 0, 14, 16, Art::Mask, kNormal, 122},
    {115, Sheet::MainUI, 162, 16, 9, 9, Art::RowIcon, kNormal, kDocument},
    {116, Sheet::MainUI, 171, 16, 9, 9, Art::RowIcon, kNormal, kDownload},

    // Side strip, cover placeholder, cover frame and message-box pictures.
    {129, Sheet::MainUI, 0, 35, 10, 117, Art::SideStrip, kNormal, 0},
    {165, Sheet::MainUI, 10, 35, 60, 80, Art::Placeholder, kNormal, 0},
    // The online board's cover frame: drawn last over the cover, open inside, and as wide
    // as the cover with its margins so the price column beside it stays clear.
    {117, Sheet::MainUI, 70, 35, 66, 88, Art::ThumbFrame, kNormal, 0},
    {118, Sheet::MainUI, 70, 35, 66, 88, Art::Mask, kNormal, 117},
    {111, Sheet::MainUI, 70, 131, 50, 45, Art::Badge, kNormal, kInfo},
    {113, Sheet::MainUI, 70, 131, 50, 45, Art::Mask, kNormal, 111},
    {112, Sheet::MainUI, 120, 131, 50, 45, Art::Badge, kNormal, kQuestion},
    {114, Sheet::MainUI, 120, 131, 50, 45, Art::Mask, kNormal, 112},

    // Thumbnail frame and the scroll bar's pieces.
    {124, Sheet::MainUI, 10, 115, 39, 48, Art::ThumbFrame, kNormal, 0},
    {125, Sheet::MainUI, 10, 115, 39, 48, Art::Mask, kNormal, 124},
    {148, Sheet::MainUI, 49, 115, 9, 6, Art::ScrollArrow, kNormal, kUp},
    {149, Sheet::MainUI, 49, 121, 9, 6, Art::ScrollArrow, kFocused, kUp},
    {150, Sheet::MainUI, 49, 127, 9, 6, Art::ScrollArrow, kNormal, kDown},
    {151, Sheet::MainUI, 49, 133, 9, 6, Art::ScrollArrow, kFocused, kDown},
    {152, Sheet::MainUI, 58, 115, 9, 2, Art::ThumbCap, kNormal, 0},
    {153, Sheet::MainUI, 58, 117, 9, 8, Art::ThumbTile, kNormal, 0},
    {154, Sheet::MainUI, 58, 125, 9, 2, Art::ThumbCap, kNormal, 1},
    {162, Sheet::MainUI, 58, 127, 9, 2, Art::ThumbCap, kFocused, 0},
    {163, Sheet::MainUI, 58, 129, 9, 8, Art::ThumbTile, kFocused, 0},
    {164, Sheet::MainUI, 58, 137, 9, 2, Art::ThumbCap, kFocused, 1},

    // Arrow bars above and below the thumbnail strip, 47 x 9.
    {158, Sheet::MainUI, 0, 176, 47, 9, Art::ArrowBar, kNormal, kUp},
    {159, Sheet::MainUI, 47, 176, 47, 9, Art::ArrowBar, kFocused, kUp},
    {160, Sheet::MainUI, 94, 176, 47, 9, Art::ArrowBar, kNormal, kDown},
    {161, Sheet::MainUI, 141, 176, 47, 9, Art::ArrowBar, kFocused, kDown},

    // Push buttons.
    {130, Sheet::MainUI, 0, 185, 66, 21, Art::PushButton, kNormal, 0},
    {131, Sheet::MainUI, 66, 185, 66, 21, Art::PushButton, kFocused, 0},
    {132, Sheet::MainUI, 0, 185, 66, 21, Art::Mask, kNormal, 130},
    {166, Sheet::MainUI, 132, 185, 66, 21, Art::PushButton, kFocused, 0},
    {169, Sheet::MainUI, 132, 185, 66, 21, Art::Mask, kNormal, 166},
    {167, Sheet::MainUI, 0, 206, 66, 22, Art::PushButton, kNormal, 0},
    {168, Sheet::MainUI, 66, 206, 66, 21, Art::PushButton, kDisabled, 0},
    {170, Sheet::MainUI, 0, 228, 79, 21, Art::PushButton, kFocused, 0},
    {173, Sheet::MainUI, 0, 228, 79, 21, Art::Mask, kNormal, 170},
    {171, Sheet::MainUI, 79, 228, 79, 21, Art::PushButton, kNormal, 0},
    {172, Sheet::MainUI, 0, 249, 79, 21, Art::PushButton, kDisabled, 0},
    // The account screen's wide button that opens the registration page, 101 x 21.
    {174, Sheet::MainUI, 0, 336, 101, 21, Art::PushButton, kNormal, 0},
    {175, Sheet::MainUI, 101, 336, 101, 21, Art::PushButton, kFocused, 0},
    {176, Sheet::MainUI, 0, 336, 101, 21, Art::Mask, kNormal, 174},

    // Download-board buttons, 24 x 33 as the board's buttons: normal in the even slot,
    // focused in the odd.
    {133, Sheet::MainUI, 0, 270, 24, 33, Art::IconButton, kFocused, kPlay},
    {134, Sheet::MainUI, 24, 270, 24, 33, Art::IconButton, kNormal, kPlay},
    {135, Sheet::MainUI, 48, 270, 24, 33, Art::IconButton, kFocused, kDelete},
    {136, Sheet::MainUI, 72, 270, 24, 33, Art::IconButton, kNormal, kDelete},
    {137, Sheet::MainUI, 96, 270, 24, 33, Art::IconButton, kFocused, kOpen},
    {138, Sheet::MainUI, 120, 270, 24, 33, Art::IconButton, kNormal, kOpen},
    {139, Sheet::MainUI, 144, 270, 24, 33, Art::IconButton, kFocused, kPause},
    {140, Sheet::MainUI, 168, 270, 24, 33, Art::IconButton, kNormal, kPause},
    {143, Sheet::MainUI, 0, 303, 24, 33, Art::IconButton, kFocused, kMoveUp},
    {144, Sheet::MainUI, 24, 303, 24, 33, Art::IconButton, kNormal, kMoveUp},
    {145, Sheet::MainUI, 48, 303, 24, 33, Art::IconButton, kFocused, kMoveDown},
    {146, Sheet::MainUI, 72, 303, 24, 33, Art::IconButton, kNormal, kMoveDown},
};

inline constexpr int kReducedControlCellCount = int(sizeof(kReducedControlCells) / sizeof(kReducedControlCells[0]));

// The smallest sheet that holds every cell of a table.
inline constexpr SheetSize CellsExtent(const SkinCell* cells, int count)
{
    SheetSize size{0, 0};
    for (int i = 0; i < count; ++i) {
        if (cells[i].x + cells[i].w > size.width)
            size.width = cells[i].x + cells[i].w;
        if (cells[i].y + cells[i].h > size.height)
            size.height = cells[i].y + cells[i].h;
    }
    return size;
}

} // namespace skin
