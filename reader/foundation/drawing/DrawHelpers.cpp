/*
 * Draws the shared interface pieces: text cut to a width with a trailing mark, rounded boxes, the
 * content frame and the bottom bar. The text helpers share one measuring step, FitTextWithMark,
 * and all character drawing ends in DrawTextFit. The frame and the bar read their geometry from
 * the rows installed in g_painters, falling back to the 240 x 320 rows here. They also take
 * rectangles and colours from the application's layout table, which must be loaded before they
 * run.
 */
#include "DrawHelpers.h"

#include "AppController.h"
#include "KVImage.h"
#include "KVScreenImage.h"
#include "Painter.h"
#include "RectHelpers.h"
#include "StringHelpers.h"

#include <algorithm>
#include <string>

namespace {

constexpr uint32_t kFrameLine = MakeColour(36, 60, 113);
constexpr int kFrameStripColour = 6;
constexpr int kBottomBarRect = 5;
constexpr int kBottomCapRect = 6;
constexpr int kBottomStripRect = 7;
constexpr int32_t kDecorationStripWidth = 10;
constexpr int32_t kDecorationStripLift = 4;

// Reads one rectangle from the loaded layout table by index.
Rect LayoutRect(int index)
{
    Rect r;
    AppController::Instance().GetLayoutTable().GetRect(&r, index);
    return r;
}

// Halves each of the four bytes separately; a byte sum is at most 510, so no carry crosses into
// the next byte. For example, 0x00FF0000 and 0x0000FF00 give 0x007F7F00.
uint32_t AverageColour(uint32_t a, uint32_t b)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= ((((a >> shift) & 0xFF) + ((b >> shift) & 0xFF)) / 2) << shift;
    return out;
}

// Set by InstallFramePainters; a null member makes the frame or the bar use the 240 x 320 row
// below.
FramePainters g_painters;

// Strips with no width or height are skipped, which lets a row leave some of its three strips
// empty.
void FillStrips(const Painter& screen, const Rect (&strips)[3], uint32_t colour)
{
    for (const Rect& r : strips)
        if (r.w > 0 && r.h > 0)
            screen.FillRect(r, colour);
}

const ScreenFrameRow kScreenFrame240 = {
    .stripsUnder = {},
    .stripsOver = {{0, 0, 5, 300}, {235, 0, 5, 300}, {0, 0, 240, 5}},
    .outline = {{5, 9, 5, 299}, {9, 5, 231, 5}, {7, 6, 9, 6}, {6, 7, 6, 9}, {5, 299, 234, 299},
                {234, 299, 234, 8}, {231, 6, 233, 6}, {233, 7, 233, 9}},
};

// An empty bar here makes DrawBottomBar take the bar and cap rectangles from the layout table.
const BottomBarRow kBottomBar240 = {.bar = {}, .capWidth = 0, .middleDrop = 1, .fixedToScreen = false};

}  // namespace

// Packs the loaded layout table's colour at index into a colour value with MakeColour.
uint32_t LayoutColourRef(int index)
{
    LayoutColour c;
    AppController::Instance().GetLayoutTable().GetColour(&c, index);
    return MakeColour(c.r, c.g, c.b);
}

void InstallFramePainters(const FramePainters& painters)
{
    g_painters = painters;
}

void DrawFrameDecoration(const Painter& painter, const FrameDecoration* d)
{
    if (!d || !d->cell || !d->cell->image)
        return;
    const LayoutPoint& origin = painter.Origin();
    Rect area;
    IntersectRect(&area, d->destination, painter.SurfaceClip());
    if (area.w <= 0 || area.h <= 0)
        return;
    // The strip's rows follow the screen's, a few rows lifted, and never leave the cell. The
    // lift is taken at the destination's top, so a part painted alone shows the same rows as
    // a whole paint (a frame at the screen's top starts at the strip's first row either way).
    const ImageCell& cell = *d->cell;
    const int32_t cellHeight = cell.height ? cell.height : int32_t(cell.image->GetHeight());
    // Example: a destination y of 40 with an origin y of 0 gives a first row of 36. If the clip
    // cuts the top so that area.y is 50, top is 36 + 10 = 46, which is then clamped into the
    // cell's rows.
    const int32_t first = std::max(d->destination.y + origin.y - kDecorationStripLift, 0);
    const int32_t top = std::clamp(first + area.y - d->destination.y, 0, std::max(cellHeight - 1, 0));
    // The height is held to the rows left below top, so the source never runs past the cell's
    // bottom.
    const Rect source{cell.x, cell.y + top, kDecorationStripWidth, std::min(area.h, cellHeight - top)};
    painter.OnScreen().DrawImage(cell.image, area, &source);
}

const char16_t* DrawTextFit(const Painter& painter, const TextStyle* font, const char16_t* text,
                            const LayoutPoint& point, int32_t maxWidth, const Rect& clip)
{
    if (!text)
        return nullptr;
    KVScreenImage& surface = painter.Surface();
    int32_t x = point.x;
    int32_t total = 0;
    const char16_t* p = text;
    for (; *p; ++p) {
        plat::Size size;
        if (!surface.MeasureChar(*p, font, &size))
            break;
        if (total + size.cx > maxWidth || x + size.cx > clip.x + clip.w)
            break;
        painter.DrawText(x, point.y, p, 0, 1, font);
        x += size.cx;
        total += size.cx;
    }
    return p;
}

uint32_t FitTextWithMark(KVScreenImage& surface, const TextStyle* font, const char16_t* text, int32_t maxWidth,
                         int* marked)
{
    *marked = 0;
    if (!text)
        return 0;
    const uint32_t length = WStrLen(text);
    plat::Size size;
    // Empty text answers 0 unmarked; a text whose full measure fails is cut as if it did not fit.
    if (!length || (surface.MeasureText(text, 0, length, font, &size) && size.cx <= maxWidth))
        return length;
    plat::Size mark;
    // Example: a maxWidth of 50, a mark 8 wide and characters 10 wide leave a room of 42, so four
    // characters are kept and marked is set.
    const int32_t room = maxWidth - (surface.MeasureText(kCutMark, 0, 1, font, &mark) ? mark.cx : 0);
    int32_t total = 0;
    uint32_t kept = 0;
    for (; kept < length; ++kept) {
        if (!surface.MeasureChar(text[kept], font, &size) || total + size.cx > room)
            break;
        total += size.cx;
    }
    *marked = 1;
    return kept;
}

int32_t TextWidth(KVScreenImage& surface, const TextStyle* font, const char16_t* text, uint32_t count)
{
    const uint32_t n = count ? count : WStrLen(text);
    plat::Size size{};
    return n && surface.MeasureText(text, 0, n, font, &size) ? size.cx : 0;
}

std::u16string CutWithMark(KVScreenImage& surface, const TextStyle* font, const char16_t* text, int32_t maxWidth)
{
    if (!text)
        return {};
    int marked = 0;
    const uint32_t kept = FitTextWithMark(surface, font, text, maxWidth, &marked);
    return std::u16string(text, kept) + (marked ? kCutMark : u"");
}

uint32_t DrawTextCut(const Painter& painter, const TextStyle* font, const char16_t* text, const LayoutPoint& point,
                     int32_t maxWidth, const Rect& clip)
{
    int marked = 0;
    const uint32_t kept = FitTextWithMark(painter.Surface(), font, text, maxWidth, &marked);
    // An uncut text is drawn as given; kept is the whole length even if DrawTextFit stops early at
    // the clip.
    if (!marked) {
        DrawTextFit(painter, font, text, point, maxWidth, clip);
        return kept;
    }
    const std::u16string shown = std::u16string(text, kept) + kCutMark;
    DrawTextFit(painter, font, shown.c_str(), point, maxWidth, clip);
    return kept;
}

uint32_t DrawTextCutCentred(const Painter& painter, const TextStyle* font, const char16_t* text, int32_t x, int32_t y,
                            int32_t width)
{
    // Cut once, measure what shows once, and draw that.
    int marked = 0;
    const uint32_t kept = FitTextWithMark(painter.Surface(), font, text, width, &marked);
    // Nothing kept with no mark happens only for null or empty text, so nothing is drawn.
    if (!kept && !marked)
        return 0;
    const std::u16string shown = std::u16string(text, kept) + (marked ? kCutMark : u"");
    const int32_t shownWidth = TextWidth(painter.Surface(), font, shown.c_str(), uint32_t(shown.size()));
    // Example: a width of 100 and a shown width of 60 start the text at x + 20; a shown text wider
    // than width starts at x.
    const LayoutPoint at{x + std::max(0, (width - shownWidth) / 2), y};
    DrawTextFit(painter, font, shown.c_str(), at, width, painter.SurfaceArea());
    return kept;
}

void DrawRoundedBox(const Painter& painter, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour1,
                    uint32_t colour2, int32_t border)
{
    // Boxes less than 12 pixels high get 4 x 3 corners, all others 8 x 8.
    const int32_t cornerW = h < 12 ? 4 : 8;
    const int32_t cornerH = h < 12 ? 3 : 8;
    Rect box{x, y, w, h};
    // Order matters: the outer fill in colour2 comes first, the rim line in the average colour
    // goes over it, and the inner box in colour1 comes last so that it covers the middle.
    if (border > 1) {
        Rect outer;
        GrowRect(&outer, &box, border, border);
        painter.FillRoundRect(outer, cornerW, cornerH, colour2);
        Rect rim;
        GrowRect(&rim, &box, 1, 1);
        painter.DrawRoundRect(rim, cornerW, cornerH, AverageColour(colour1, colour2));
    }
    painter.FillRoundRect(box, cornerW, cornerH, colour1);
}

void DrawScreenFrame(const Painter& painter, const FrameDecoration* first, const FrameDecoration* second)
{
    const ScreenFrameRow& row = g_painters.frame ? *g_painters.frame : kScreenFrame240;
    const uint32_t strip = LayoutColourRef(kFrameStripColour);
    // Strips and outline are drawn in screen coordinates. The decorations get the original painter
    // because DrawFrameDecoration reads its origin and clip before moving on-screen.
    const Painter screen = painter.OnScreen();
    FillStrips(screen, row.stripsUnder, strip);
    DrawFrameDecoration(painter, first);
    DrawFrameDecoration(painter, second);
    // The over strips are painted after the decorations so they lie on top of them.
    FillStrips(screen, row.stripsOver, strip);
    for (const auto& l : row.outline)
        screen.DrawLine(l[0], l[1], l[2], l[3], kFrameLine);
}

void DrawBottomBar(const KVImage* leftCap, const KVImage* rightCap, const KVImage* middle, const Painter& painter)
{
    const BottomBarRow& row = g_painters.bottomBar ? *g_painters.bottomBar : kBottomBar240;
    // A row with no bar width takes both the bar and the cap from the layout table; otherwise each
    // cap is capWidth wide and as high as the bar.
    const bool fromLayout = row.bar.w <= 0;
    const Rect bar = fromLayout ? LayoutRect(kBottomBarRect) : row.bar;
    const Rect cap = fromLayout ? LayoutRect(kBottomCapRect) : Rect{bar.x, bar.y, row.capWidth, bar.h};
    // A bar fixed to the screen is placed and cut in the screen's coordinates (the clip moved
    // by the origin, once); any other in the painter's own.
    const Painter at = row.fixedToScreen ? painter.OnScreen() : painter;
    const Rect& area = at.Clip();
    const Rect leftArea{bar.x, bar.y, cap.w, cap.h};
    const Rect rightArea{bar.x + bar.w - cap.w, bar.y, cap.w, cap.h};
    if (leftCap && RectsOverlap(area, leftArea))
        at.DrawImageAt(leftCap, leftArea.x, leftArea.y, nullptr);
    if (rightCap && RectsOverlap(area, rightArea))
        at.DrawImageAt(rightCap, rightArea.x, rightArea.y, nullptr);
    if (!middle)
        return;
    // The middle runs between the two caps: the bar's width less two cap widths.
    const Rect middleArea{bar.x + cap.w, bar.y, bar.w - 2 * cap.w, bar.h};
    Rect part;
    IntersectRect(&part, middleArea, area);
    if (part.w <= 0 || part.h <= 0)
        return;
    const int32_t drop = row.middleDrop;
    // With a drop, a part exactly 20 high is drawn 21 high; any other height is drawn as it is.
    const int32_t height = drop && part.h == 20 ? 21 : part.h;
    const Rect strip = LayoutRect(kBottomStripRect);
    // Example: a bar y of 300, a drop of 1 and a part y of 300 give source row 1 and a destination
    // at y 301.
    const Rect source{strip.x, part.y - (bar.y - drop), strip.w, part.h};
    at.DrawImage(middle, Rect{part.x, part.y + drop, part.w, height}, &source);
}
