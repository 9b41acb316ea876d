// The cells of the skin sprite sheets in "icon": which sheet each numbered
// skin image is cut from, its rectangle there, and what picture it shows.
// The sheet drawing program paints every cell from this table, and the skin
// loader cuts the same rectangles, so a sheet and its reader cannot drift.
// Black (0, 0, 0) is the transparent colour of every sheet.
#pragma once

namespace skin {

// Numbered like the loader's sheet slots (300 + value).
enum class Sheet : unsigned char {
    Parse = 0,       // "parse.png"
    MainUI,          // "MainUI.png"
    StdCtrUIMask,    // "StdCtrUI-mask.png"
    StdCtrUI,        // "StdCtrUI.png"
    Global,          // "global.png"
    GlobalMask,      // "global-mask.png"
    Other,           // "other.png"
    OtherMask,       // "other-mask.png"
};
inline constexpr int kSheetCount = 8;

inline constexpr const char* SheetFileName(Sheet sheet)
{
    constexpr const char* kNames[kSheetCount] = {
        "parse.png", "MainUI.png", "StdCtrUI-mask.png", "StdCtrUI.png",
        "global.png", "global-mask.png", "other.png", "other-mask.png",
    };
    return kNames[static_cast<int>(sheet)];
}

// What a cell shows; `state` and `ref` refine it (see SkinCell).
enum class Art : unsigned char {
    Mask,          // white where the picture of cell `ref` is opaque
    MenuStrip,     // viewer menu entry: bar with icon `ref`
    Cursor,        // pointer over a link area
    Crosshair,     // pointer with nothing under it
    IconButton,    // rounded button with icon `ref`
    Tab,           // tab of the home strip
    Corner,        // corner piece beside the tabs (ref: 0 left, 1 right)
    TabMarker,     // marker under the active tab
    SideStrip,     // vertical decoration strip
    RowIcon,       // small list-row icon `ref`
    Placeholder,   // cover placeholder: a book outline
    Badge,         // message-box picture (ref: icon)
    TitlePanel,    // title decoration panel
    ThumbFrame,    // frame around a thumbnail
    ScrollArrow,   // scroll bar arrow (ref: icon Up/Down)
    ThumbCap,      // thumb end cap (ref: 0 top, 1 bottom)
    ThumbTile,     // thumb middle tile
    ArrowBar,      // long bar with an arrow (ref: icon Up/Down)
    PushButton,    // plain rounded push button face
    BarLeft,       // bottom bar, left cap
    BarRight,      // bottom bar, right cap
    BarMiddle,     // bottom bar, middle tile (stretched)
    MenuRow,       // pop-up menu row background
    MenuPanel,     // pop-up menu panel
    Backdrop,      // vertical gradient stretched behind screens
    BusyFrame,     // busy indicator frame (ref: phase 0-3)
    CheckBox,      // ref: 0 unchecked, 1 checked
    RadioMark,     // ref: 0 unchecked, 1 checked
    FocusFrame,    // square focus frame
    SmallArrow,    // tiny arrow `ref`
    ArrowKey,      // tiny arrow `ref` on a light face: drawn whole, without a mask
    WaitRing,      // wait indicator frame: six dots around a ring, dot `ref` lit
};

// Button-like pictures come in these looks.
enum State : unsigned char { kNormal = 0, kFocused = 1, kDisabled = 2 };

// Icons drawn into buttons and strips.
enum Icon : unsigned char {
    kNoIcon = 0, kClose, kTextView, kPictureView, kCatalog, kZoomIn, kZoomOut, kBookmark, kQuit,
    kUp, kDown, kLeft, kRight, kFirst, kKeyboard, kPlay, kPause, kDelete, kOpen, kMoveUp, kMoveDown,
    kInfo, kQuestion, kMore, kStar, kDocument, kDownload, kLabel,
};

struct SkinCell {
    short index;   // skin image number, 10-299
    Sheet sheet;
    short x, y, w, h;
    Art art;
    unsigned char state;  // State
    short ref;            // Icon, variant, or for masks the masked cell
};

// Shorthands for the table below.
namespace cells {
inline constexpr Sheet P = Sheet::Parse, M = Sheet::MainUI, SM = Sheet::StdCtrUIMask,
                       S = Sheet::StdCtrUI, G = Sheet::Global, GM = Sheet::GlobalMask,
                       O = Sheet::Other, OM = Sheet::OtherMask;
} // namespace cells

inline constexpr SkinCell kSkinCells[] = {
    // "parse.png": viewer menu strips, 81 x 24, stacked at x 0.
    {10, cells::P, 0, 0, 81, 24, Art::MenuStrip, kNormal, kClose},
    {11, cells::P, 0, 24, 81, 24, Art::MenuStrip, kFocused, kClose},
    {12, cells::P, 0, 48, 81, 24, Art::MenuStrip, kNormal, kNoIcon},
    {13, cells::P, 0, 72, 81, 24, Art::MenuStrip, kFocused, kNoIcon},
    {14, cells::P, 0, 96, 81, 24, Art::MenuStrip, kNormal, kCatalog},
    {15, cells::P, 0, 120, 81, 24, Art::MenuStrip, kFocused, kCatalog},
    {16, cells::P, 0, 144, 81, 24, Art::MenuStrip, kNormal, kZoomIn},
    {17, cells::P, 0, 168, 81, 24, Art::MenuStrip, kFocused, kZoomIn},
    {18, cells::P, 0, 192, 81, 24, Art::MenuStrip, kNormal, kBookmark},
    {19, cells::P, 0, 216, 81, 24, Art::MenuStrip, kFocused, kBookmark},
    {20, cells::P, 0, 240, 81, 24, Art::MenuStrip, kNormal, kNoIcon},
    {21, cells::P, 0, 264, 81, 24, Art::MenuStrip, kFocused, kNoIcon},
    {22, cells::P, 0, 288, 81, 24, Art::MenuStrip, kNormal, kQuit},
    {23, cells::P, 0, 312, 81, 24, Art::MenuStrip, kFocused, kQuit},
    {24, cells::P, 0, 336, 81, 24, Art::MenuStrip, kFocused, kNoIcon},
    {39, cells::P, 0, 360, 81, 24, Art::MenuStrip, kNormal, kNoIcon},
    {25, cells::P, 0, 384, 81, 24, Art::MenuStrip, kNormal, kNoIcon},
    {26, cells::P, 0, 408, 81, 24, Art::MenuStrip, kFocused, kNoIcon},
    {27, cells::P, 0, 432, 81, 24, Art::MenuStrip, kNormal, kTextView},
    {28, cells::P, 0, 456, 81, 24, Art::MenuStrip, kFocused, kTextView},
    // 29 and 30 share their rectangles with the view labels 56 and 57, the greyed look of
    // the switch-view entry while it cannot be chosen.
    {29, cells::P, 0, 480, 81, 24, Art::MenuStrip, kDisabled, kLabel},
    {56, cells::P, 0, 480, 81, 24, Art::MenuStrip, kDisabled, kLabel},
    {30, cells::P, 0, 504, 81, 24, Art::MenuStrip, kDisabled, kLabel},
    {57, cells::P, 0, 504, 81, 24, Art::MenuStrip, kDisabled, kLabel},
    {31, cells::P, 0, 528, 81, 24, Art::MenuStrip, kNormal, kPictureView},
    {32, cells::P, 0, 552, 81, 24, Art::MenuStrip, kFocused, kPictureView},
    {40, cells::P, 0, 576, 81, 24, Art::MenuStrip, kNormal, kZoomOut},
    {41, cells::P, 0, 600, 81, 24, Art::MenuStrip, kFocused, kZoomOut},
    // The greyed look of the original-size entry while it cannot be chosen.
    {76, cells::P, 0, 624, 81, 24, Art::MenuStrip, kDisabled, kZoomIn},

    // "other.png" and its masks at the same rectangles in "other-mask.png".
    {33, cells::O, 0, 0, 20, 22, Art::Cursor, kNormal, 0},
    {34, cells::OM, 0, 0, 20, 22, Art::Mask, kNormal, 33},
    {35, cells::O, 24, 0, 22, 24, Art::Crosshair, kNormal, 0},
    {36, cells::OM, 24, 0, 22, 24, Art::Mask, kNormal, 35},
    {37, cells::O, 0, 23, 16, 16, Art::IconButton, kNormal, kCatalog},
    {38, cells::OM, 0, 23, 16, 16, Art::Mask, kNormal, 37},
    {71, cells::O, 0, 39, 47, 15, Art::ArrowBar, kNormal, kRight},
    {72, cells::OM, 0, 39, 47, 15, Art::Mask, kNormal, 71},
    {77, cells::O, 0, 54, 21, 18, Art::IconButton, kNormal, kFirst},
    {78, cells::OM, 0, 54, 21, 18, Art::Mask, kNormal, 77},
    {79, cells::O, 21, 54, 16, 16, Art::IconButton, kFocused, kFirst},
    {80, cells::OM, 21, 54, 16, 16, Art::Mask, kNormal, 79},
    {42, cells::O, 0, 72, 16, 16, Art::IconButton, kNormal, kZoomIn},
    {43, cells::O, 16, 72, 16, 16, Art::IconButton, kFocused, kZoomIn},
    {44, cells::OM, 0, 72, 16, 16, Art::Mask, kNormal, 42},
    {45, cells::OM, 16, 72, 16, 16, Art::Mask, kNormal, 43},

    // "MainUI.png": home strip pieces.
    {100, cells::M, 0, 0, 45, 44, Art::Tab, kFocused, 0},
    {102, cells::M, 17, 44, 18, 44, Art::Corner, kNormal, 1},
    {103, cells::M, 0, 44, 17, 44, Art::Corner, kNormal, 0},
    {104, cells::M, 10, 88, 45, 44, Art::TabMarker, kNormal, 0},
    {110, cells::M, 35, 44, 41, 44, Art::Tab, kNormal, 0},
    {115, cells::M, 0, 205, 9, 9, Art::RowIcon, kNormal, kDocument},
    {116, cells::M, 0, 214, 9, 9, Art::RowIcon, kNormal, kDownload},
    {129, cells::M, 0, 88, 10, 117, Art::SideStrip, kNormal, 0},
    {165, cells::M, 10, 132, 60, 80, Art::Placeholder, kNormal, 0},

    // "StdCtrUI.png" and its masks in "StdCtrUI-mask.png".
    {111, cells::S, 0, 42, 50, 45, Art::Badge, kNormal, kInfo},
    {112, cells::S, 50, 42, 50, 45, Art::Badge, kNormal, kQuestion},
    {113, cells::SM, 0, 42, 50, 45, Art::Mask, kNormal, 111},
    {114, cells::SM, 50, 42, 50, 45, Art::Mask, kNormal, 112},
    {117, cells::S, 0, 88, 124, 162, Art::TitlePanel, kNormal, 0},
    {118, cells::SM, 0, 88, 124, 162, Art::Mask, kNormal, 117},
    {119, cells::S, 79, 0, 18, 17, Art::IconButton, kNormal, kMore},
    {120, cells::S, 79, 17, 18, 17, Art::IconButton, kFocused, kMore},
    {121, cells::SM, 79, 0, 18, 17, Art::Mask, kNormal, 119},
    {122, cells::S, 97, 0, 14, 16, Art::IconButton, kNormal, kStar},
    {123, cells::SM, 97, 0, 14, 16, Art::Mask, kNormal, 122},
    {124, cells::S, 0, 269, 39, 48, Art::ThumbFrame, kNormal, 0},
    {125, cells::SM, 0, 269, 39, 48, Art::Mask, kNormal, 124},
    {130, cells::S, 0, 464, 66, 21, Art::PushButton, kNormal, 0},
    {131, cells::S, 0, 443, 66, 21, Art::PushButton, kFocused, 0},
    {132, cells::SM, 0, 464, 66, 21, Art::Mask, kNormal, 130},
    // Download-board buttons: normal in the even slot, focused in the odd.
    {133, cells::S, 16, 317, 25, 42, Art::IconButton, kFocused, kPlay},
    {134, cells::S, 41, 317, 25, 42, Art::IconButton, kNormal, kPlay},
    {135, cells::S, 66, 317, 25, 42, Art::IconButton, kFocused, kDelete},
    {136, cells::S, 91, 317, 25, 42, Art::IconButton, kNormal, kDelete},
    {137, cells::S, 16, 359, 25, 42, Art::IconButton, kFocused, kOpen},
    {138, cells::S, 41, 359, 25, 42, Art::IconButton, kNormal, kOpen},
    {139, cells::S, 66, 359, 25, 42, Art::IconButton, kFocused, kPause},
    {140, cells::S, 91, 359, 25, 42, Art::IconButton, kNormal, kPause},
    {143, cells::S, 16, 401, 25, 42, Art::IconButton, kFocused, kMoveUp},
    {144, cells::S, 41, 401, 25, 42, Art::IconButton, kNormal, kMoveUp},
    {145, cells::S, 66, 401, 25, 42, Art::IconButton, kFocused, kMoveDown},
    {146, cells::S, 91, 401, 25, 42, Art::IconButton, kNormal, kMoveDown},
    // Scroll bar: arrows (normal, pressed), thumb caps and tile, then the dragged thumb.
    {148, cells::S, 5, 321, 9, 6, Art::ScrollArrow, kNormal, kUp},
    {149, cells::S, 5, 343, 9, 6, Art::ScrollArrow, kFocused, kUp},
    {150, cells::S, 5, 351, 9, 6, Art::ScrollArrow, kNormal, kDown},
    {151, cells::S, 5, 373, 9, 6, Art::ScrollArrow, kFocused, kDown},
    {152, cells::S, 5, 381, 9, 2, Art::ThumbCap, kNormal, 0},
    {153, cells::S, 5, 383, 9, 8, Art::ThumbTile, kNormal, 0},
    {154, cells::S, 5, 391, 9, 2, Art::ThumbCap, kNormal, 1},
    {162, cells::S, 5, 394, 9, 2, Art::ThumbCap, kFocused, 0},
    {163, cells::S, 5, 396, 9, 8, Art::ThumbTile, kFocused, 0},
    {164, cells::S, 5, 404, 9, 2, Art::ThumbCap, kFocused, 1},
    // Arrow bars above and below the magazine strip.
    {158, cells::S, 49, 252, 74, 9, Art::ArrowBar, kNormal, kUp},
    {159, cells::S, 49, 261, 74, 9, Art::ArrowBar, kFocused, kUp},
    {160, cells::S, 49, 271, 79, 9, Art::ArrowBar, kNormal, kDown},
    {161, cells::S, 49, 280, 79, 9, Art::ArrowBar, kFocused, kDown},
    // Account-page buttons.
    {166, cells::S, 0, 485, 66, 21, Art::PushButton, kFocused, 0},
    {167, cells::S, 0, 506, 66, 22, Art::PushButton, kNormal, 0},
    {168, cells::S, 0, 527, 66, 21, Art::PushButton, kDisabled, 0},
    {169, cells::SM, 0, 485, 66, 21, Art::Mask, kNormal, 166},
    {170, cells::S, 0, 548, 79, 21, Art::PushButton, kFocused, 0},
    {171, cells::S, 0, 569, 79, 21, Art::PushButton, kNormal, 0},
    {172, cells::S, 0, 590, 79, 21, Art::PushButton, kDisabled, 0},
    {173, cells::SM, 0, 548, 79, 21, Art::Mask, kNormal, 170},

    // "global.png" and its masks in "global-mask.png".
    {200, cells::G, 0, 0, 42, 21, Art::PushButton, kNormal, 0},
    {201, cells::G, 42, 0, 42, 21, Art::PushButton, kFocused, 0},
    {203, cells::G, 0, 21, 42, 21, Art::PushButton, kNormal, 0},
    {204, cells::G, 42, 21, 42, 21, Art::PushButton, kFocused, 0},
    {206, cells::G, 0, 42, 42, 21, Art::PushButton, kNormal, 0},
    {207, cells::G, 42, 42, 42, 21, Art::PushButton, kFocused, 0},
    {209, cells::G, 0, 63, 42, 21, Art::PushButton, kNormal, 0},
    {210, cells::G, 42, 63, 42, 21, Art::PushButton, kFocused, 0},
    {202, cells::GM, 0, 42, 42, 21, Art::Mask, kNormal, 200},
    {205, cells::GM, 0, 42, 42, 21, Art::Mask, kNormal, 203},
    {208, cells::GM, 0, 42, 42, 21, Art::Mask, kNormal, 206},
    {211, cells::GM, 0, 63, 42, 21, Art::Mask, kNormal, 209},
    {212, cells::G, 0, 84, 6, 21, Art::BarLeft, kNormal, 0},
    {213, cells::G, 6, 84, 6, 21, Art::BarRight, kNormal, 0},
    {214, cells::G, 12, 84, 4, 21, Art::MenuRow, kFocused, 0},
    {215, cells::G, 16, 84, 4, 21, Art::MenuRow, kNormal, 0},
    {263, cells::G, 20, 84, 4, 21, Art::BarMiddle, kNormal, 0},
    {216, cells::G, 84, 0, 78, 295, Art::MenuPanel, kNormal, 0},
    {217, cells::G, 162, 0, 10, 295, Art::Backdrop, kNormal, 0},
    // The cover placeholder is a part of the backdrop strip.
    {241, cells::G, 162, 20, 10, 146, Art::Backdrop, kNormal, 0},
    {218, cells::G, 0, 175, 12, 12, Art::BusyFrame, kNormal, 0},
    {219, cells::G, 12, 175, 12, 12, Art::BusyFrame, kNormal, 1},
    {220, cells::G, 24, 175, 12, 12, Art::BusyFrame, kNormal, 2},
    {221, cells::G, 36, 175, 12, 12, Art::BusyFrame, kNormal, 3},
    {222, cells::GM, 0, 175, 12, 12, Art::Mask, kNormal, 218},
    {227, cells::G, 46, 228, 15, 16, Art::CheckBox, kNormal, 0},
    {228, cells::GM, 46, 228, 15, 16, Art::Mask, kNormal, 227},
    {229, cells::G, 61, 228, 15, 16, Art::CheckBox, kNormal, 1},
    {230, cells::GM, 61, 228, 15, 16, Art::Mask, kNormal, 229},
    {231, cells::G, 46, 244, 15, 16, Art::RadioMark, kNormal, 0},
    {232, cells::GM, 46, 244, 15, 16, Art::Mask, kNormal, 231},
    {233, cells::G, 61, 244, 15, 16, Art::RadioMark, kNormal, 1},
    {234, cells::GM, 61, 244, 15, 16, Art::Mask, kNormal, 233},
    {235, cells::G, 46, 263, 17, 16, Art::IconButton, kNormal, kLeft},
    {236, cells::GM, 46, 263, 17, 16, Art::Mask, kNormal, 235},
    {237, cells::G, 63, 263, 17, 16, Art::IconButton, kNormal, kRight},
    {238, cells::GM, 63, 263, 17, 16, Art::Mask, kNormal, 237},
    {239, cells::G, 45, 281, 16, 16, Art::IconButton, kNormal, kKeyboard},
    {240, cells::GM, 45, 281, 16, 16, Art::Mask, kNormal, 239},
    {242, cells::G, 0, 108, 36, 20, Art::PushButton, kNormal, 0},
    {243, cells::G, 36, 108, 36, 20, Art::PushButton, kFocused, 0},
    {244, cells::GM, 0, 108, 36, 20, Art::Mask, kNormal, 242},
    {245, cells::G, 0, 150, 36, 21, Art::PushButton, kNormal, 0},
    {246, cells::G, 36, 150, 36, 21, Art::PushButton, kFocused, 0},
    {247, cells::G, 0, 128, 36, 21, Art::PushButton, kNormal, 0},
    {248, cells::G, 36, 128, 36, 21, Art::PushButton, kFocused, 0},
    {249, cells::GM, 0, 150, 36, 21, Art::Mask, kNormal, 245},
    {250, cells::GM, 0, 128, 36, 21, Art::Mask, kNormal, 247},
    {251, cells::G, 0, 228, 9, 9, Art::ArrowKey, kNormal, kUp},
    {252, cells::G, 10, 228, 9, 9, Art::ArrowKey, kNormal, kDown},
    {253, cells::G, 0, 190, 16, 16, Art::WaitRing, kNormal, 0},
    {254, cells::G, 16, 190, 16, 16, Art::WaitRing, kNormal, 1},
    {256, cells::G, 32, 190, 16, 16, Art::WaitRing, kNormal, 2},
    {257, cells::G, 48, 190, 16, 16, Art::WaitRing, kNormal, 3},
    {258, cells::G, 0, 206, 18, 18, Art::WaitRing, kNormal, 4},
    {259, cells::G, 18, 206, 18, 18, Art::WaitRing, kNormal, 5},
    {260, cells::GM, 0, 190, 16, 16, Art::Mask, kNormal, 253},
    {261, cells::GM, 32, 190, 16, 16, Art::Mask, kNormal, 256},
    {262, cells::GM, 0, 206, 18, 18, Art::Mask, kNormal, 258},
    {264, cells::G, 0, 243, 5, 9, Art::SmallArrow, kNormal, kLeft},
    {265, cells::GM, 0, 243, 5, 9, Art::Mask, kNormal, 264},
    {266, cells::G, 5, 243, 5, 9, Art::SmallArrow, kNormal, kRight},
    {267, cells::GM, 5, 243, 5, 9, Art::Mask, kNormal, 266},
    {268, cells::G, 0, 238, 9, 5, Art::SmallArrow, kNormal, kUp},
    {269, cells::GM, 0, 238, 9, 5, Art::Mask, kNormal, 268},
    {270, cells::G, 9, 238, 9, 5, Art::SmallArrow, kNormal, kDown},
    {271, cells::GM, 9, 238, 9, 5, Art::Mask, kNormal, 270},
    {272, cells::G, 0, 319, 101, 21, Art::PushButton, kFocused, 0},
    {273, cells::G, 0, 298, 101, 21, Art::PushButton, kNormal, 0},
    {274, cells::GM, 0, 298, 101, 21, Art::Mask, kNormal, 273},
    {275, cells::G, 102, 298, 42, 42, Art::Badge, kNormal, kStar},
    {276, cells::GM, 102, 298, 42, 42, Art::Mask, kNormal, 275},
};

inline constexpr int kSkinCellCount = int(sizeof(kSkinCells) / sizeof(kSkinCells[0]));

struct SheetSize {
    int width;
    int height;
};

// The smallest sheet that holds every cell of it.
inline constexpr SheetSize SheetExtent(Sheet sheet)
{
    SheetSize size{0, 0};
    for (const SkinCell& cell : kSkinCells) {
        if (cell.sheet != sheet)
            continue;
        if (cell.x + cell.w > size.width)
            size.width = cell.x + cell.w;
        if (cell.y + cell.h > size.height)
            size.height = cell.y + cell.h;
    }
    return size;
}

// The table row of a skin image, or null for a slot the skin leaves empty.
inline constexpr const SkinCell* FindCell(int index)
{
    for (const SkinCell& cell : kSkinCells)
        if (cell.index == index)
            return &cell;
    return nullptr;
}

} // namespace skin
