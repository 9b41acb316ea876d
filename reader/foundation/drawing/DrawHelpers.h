// Small painters every board uses: text cut to a width, the rounded box of buttons and
// fields, the content frame of the 240 x 320 layout and its bottom bar.
#pragma once

#include "ImageCell.h"

#include "LayoutTable.h"
#include "Rect.h"
#include "TextStyle.h"

#include <cstdint>
#include <string>

class KVImage;
class KVScreenImage;
class Painter;

// Draws text one character at a time from point while the total stays within maxWidth
// and each character's right edge within the clip's (point and clip in the painter's
// coordinates; what is drawn is also cut to the painter's own clip); answers the first
// character not drawn (text itself when empty, NULL for NULL).
const char16_t* DrawTextFit(const Painter& painter, const TextStyle* font, const char16_t* text,
                            const LayoutPoint& point, int32_t maxWidth, const Rect& clip);

// The mark that ends a text cut short, so that what is left never reads as the whole text.
inline constexpr char16_t kCutMark[] = u"\u2026";
// How much of text a line of maxWidth shows (measured on surface): the whole text when it fits,
// else the characters that fit beside the cut mark, with *marked set.
uint32_t FitTextWithMark(KVScreenImage& surface, const TextStyle* font, const char16_t* text, int32_t maxWidth,
                         int* marked);
// The width of count characters of text (the whole text when count is 0) on surface; 0 for none.
int32_t TextWidth(KVScreenImage& surface, const TextStyle* font, const char16_t* text, uint32_t count = 0);
// What a line of maxWidth shows of text: the whole text, or what fits followed by the cut mark.
std::u16string CutWithMark(KVScreenImage& surface, const TextStyle* font, const char16_t* text, int32_t maxWidth);
// Draws text from point as DrawTextFit does when it fits maxWidth; a longer text is cut and
// ends with the cut mark. Answers the characters of text drawn.
uint32_t DrawTextCut(const Painter& painter, const TextStyle* font, const char16_t* text, const LayoutPoint& point,
                     int32_t maxWidth, const Rect& clip);
// The same line centred in width from x (a text that fills it starts at x).
uint32_t DrawTextCutCentred(const Painter& painter, const TextStyle* font, const char16_t* text, int32_t x, int32_t y,
                            int32_t width);

// Box filled with colour1 (in the painter's coordinates, cut to its clip); with a border
// above 1 also a rim of colour2 around it and a line of the two colours' average between.
void DrawRoundedBox(const Painter& painter, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour1,
                    uint32_t colour2, int32_t border);

// One decoration picture of the frame (a skin cell: the strip is taken from the cell, not
// from the sheet it lies on) and where it goes.
struct FrameDecoration {
    const ImageCell* cell = nullptr;
    Rect destination;
};

// Layout colour index as a colour value, from the loaded layout table.
uint32_t LayoutColourRef(int index);

// Where one screen size's content frame puts its parts: the light strips (layout colour 6)
// painted before the decorations and after them (an empty rectangle paints nothing), and
// the segments of the dark outline with its rounded top corners.
struct ScreenFrameRow {
    Rect stripsUnder[3];
    Rect stripsOver[3];
    int32_t outline[8][4];
};

// The content frame of the installed row, where it stands on the screen and inside the
// painter's clip: the strips under the decorations, up to two decorations (a 10-pixel strip
// of each image stretched over the part of its destination inside the clip; destinations
// are in the screen's coordinates), the strips over them and the outline.
void DrawScreenFrame(const Painter& painter, const FrameDecoration* first, const FrameDecoration* second);

// Where one screen size's bottom bar sits. An empty bar takes the layout's bar and cap
// rectangles (the cap's width and height); otherwise the caps are capWidth wide and as
// high as the bar. middleDrop lowers the middle piece (a 20-pixel part then drawn 21 high
// to close the gap). A bar fixed to the screen stays put: the painter's origin moves its
// clip instead.
struct BottomBarRow {
    Rect bar;
    int32_t capWidth;
    int32_t middleDrop;
    bool fixedToScreen;
};

// The bottom bar of the installed row: the caps at natural size where the painter's clip
// touches them, the middle piece stretched over the part of the bar inside it.
void DrawBottomBar(const KVImage* leftCap, const KVImage* rightCap, const KVImage* middle, const Painter& painter);

// One decoration of the frame: the 10-pixel strip of its image stretched over the part of
// its destination (screen coordinates) inside the painter's clip.
void DrawFrameDecoration(const Painter& painter, const FrameDecoration* decoration);

// A build whose screen is not 240 x 320 gives its frame and bottom-bar rows; every screen
// keeps calling DrawScreenFrame and DrawBottomBar. Null: the 240 x 320 ones (the frame's
// strips over the decorations only; the layout's bar, its middle piece one pixel low).
struct FramePainters {
    const ScreenFrameRow* frame = nullptr;
    const BottomBarRow* bottomBar = nullptr;
};
void InstallFramePainters(const FramePainters& painters);
