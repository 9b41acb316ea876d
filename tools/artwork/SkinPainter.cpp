#include "SkinPainter.h"

#include <algorithm>
#include <cmath>

using skin::Art;

namespace {

// One soft palette for every control; no pure black (it is the transparent colour).
constexpr Colour kInk{33, 61, 111};
constexpr Colour kInkLight{98, 169, 243};
constexpr Colour kPale{209, 231, 254};
constexpr Colour kPaler{235, 245, 254};
constexpr Colour kWhite{255, 255, 255};
constexpr Colour kFocusTop{132, 188, 255};
constexpr Colour kFocusBottom{70, 130, 220};
constexpr Colour kFocusFace{180, 214, 252};
constexpr Colour kMarkDot{20, 90, 180};
// A resting tab is dark enough for its pale caption (208, 231, 255) to read on it; the open
// tab's face darker still, for its light-blue caption (98, 169, 243).
constexpr Colour kTabTop{50, 95, 165};
constexpr Colour kMenuRowBottom{250, 252, 255};
constexpr Colour kMenuCurrentTop{196, 224, 255};
constexpr Colour kMenuCurrentBottom{164, 204, 250};
constexpr Colour kTabBottom{36, 70, 130};
constexpr Colour kOpenTabTop{26, 48, 92};
constexpr Colour kOpenTabBottom{20, 38, 76};
constexpr Colour kGreyTop{226, 226, 226};
constexpr Colour kGreyBottom{190, 190, 190};
constexpr Colour kGreyInk{150, 150, 150};
constexpr int kTitleWindow = 7;  // the cover window's margin in the title panel (cover at 105,14 under the panel at 98,7)
constexpr Colour kAccent{240, 120, 40};
constexpr Colour kGreen{70, 170, 90};
constexpr Colour kRed{220, 70, 60};

// Every face is light, the focused one too: its glyph is dark to read on it.
Colour InkFor(int state)
{
    if (state == skin::kDisabled)
        return kGreyInk;
    return kInk;
}

// A tab's face on the strip's own shade, so that a tab drawn without a mask shows no
// transparent colour in its rounded corners; the face runs on below the cell.
void DrawTabFace(Canvas& c, int w, int h, Colour top, Colour bottom, Colour frame)
{
    c.VerticalGradient(0, 0, w, h, kPaler, kPale);
    c.FillRoundRect(1, 2, w - 2, h + 6, 7, top, bottom);
    c.FrameRoundRect(1, 2, w - 2, h + 6, 7, frame);
}

} // namespace

Canvas SkinPainter::MaskOf(const Canvas& picture)
{
    Canvas mask(picture.Width(), picture.Height());
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (!(picture.Get(x, y) == Colour{}))
                mask.Set(x, y, kWhite);
    return mask;
}

Canvas SkinPainter::Paint(const skin::SkinCell& cell)
{
    if (cell.art != Art::Mask)
        return PaintArt(cell.art, cell.w, cell.h, cell.state, cell.ref);
    const skin::SkinCell* masked = skin::FindCell(cell.ref);
    if (!masked || masked->art == Art::Mask)
        return Canvas(cell.w, cell.h);
    Canvas picture = PaintArt(masked->art, cell.w, cell.h, masked->state, masked->ref);
    return MaskOf(picture);
}

void SkinPainter::DrawButtonFace(Canvas& c, int state, int radius)
{
    const int w = c.Width(), h = c.Height();
    Colour top = kWhite, bottom = kPale, edge = kInkLight;
    if (state == skin::kFocused) {
        // Light with an orange rim: a focused soft key must stand out from the dark blue bar
        // it sits on, not melt into it; light enough at its foot for a blue caption to read.
        top = kWhite;
        bottom = kFocusFace;
        edge = kAccent;
    } else if (state == skin::kDisabled) {
        top = kGreyTop;
        bottom = kGreyBottom;
        edge = kGreyInk;
    }
    c.FillRoundRect(0, 0, w, h, radius, edge, edge);
    c.FillRoundRect(1, 1, w - 2, h - 2, std::max(radius - 1, 0), top, bottom);
    // A light line under the top edge gives the face some relief.
    if (h > 6)
        c.FillRect(radius, 1, w - 2 * radius, 1, Mix(top, kWhite, 1, 2));
}

void SkinPainter::DrawIcon(Canvas& c, int icon, double x, double y, double s, Colour ink)
{
    const double cx = x + s / 2, cy = y + s / 2, t = std::max(1.0, s / 8);
    switch (icon) {
    case skin::kClose:
        c.Stroke(x + s * 0.2, y + s * 0.2, x + s * 0.8, y + s * 0.8, t * 1.5, ink);
        c.Stroke(x + s * 0.8, y + s * 0.2, x + s * 0.2, y + s * 0.8, t * 1.5, ink);
        break;
    case skin::kTextView:
        for (int i = 0; i < 4; ++i)
            c.Stroke(x + s * 0.15, y + s * (0.2 + 0.2 * i), x + s * (i == 3 ? 0.6 : 0.85), y + s * (0.2 + 0.2 * i), t, ink);
        break;
    case skin::kPictureView:
        c.FrameRect(int(x + s * 0.1), int(y + s * 0.15), int(s * 0.8), int(s * 0.7), ink);
        c.FillTriangle(x + s * 0.2, y + s * 0.75, x + s * 0.45, y + s * 0.4, x + s * 0.7, y + s * 0.75, ink);
        c.FillCircle(x + s * 0.7, y + s * 0.35, s * 0.08, ink);
        break;
    case skin::kCatalog:
    case skin::kDocument:
        c.FrameRect(int(x + s * 0.2), int(y + s * 0.1), int(s * 0.6), int(s * 0.8), ink);
        for (int i = 0; i < 3; ++i)
            c.Stroke(x + s * 0.32, y + s * (0.3 + 0.18 * i), x + s * 0.68, y + s * (0.3 + 0.18 * i), std::max(1.0, t * 0.8), ink);
        break;
    case skin::kZoomIn:
    case skin::kZoomOut:
        c.FrameCircle(x + s * 0.42, y + s * 0.42, s * 0.3, t, ink);
        c.Stroke(x + s * 0.64, y + s * 0.64, x + s * 0.88, y + s * 0.88, t * 1.5, ink);
        c.Stroke(x + s * 0.3, y + s * 0.42, x + s * 0.54, y + s * 0.42, t, ink);
        if (icon == skin::kZoomIn)
            c.Stroke(x + s * 0.42, y + s * 0.3, x + s * 0.42, y + s * 0.54, t, ink);
        break;
    case skin::kBookmark:
        // A ribbon with a V cut into its lower end.
        c.FillRect(int(x + s * 0.28), int(y + s * 0.1), int(s * 0.44), int(s * 0.6), ink);
        c.FillTriangle(x + s * 0.28, y + s * 0.69, cx, y + s * 0.69, x + s * 0.28, y + s * 0.92, ink);
        c.FillTriangle(cx, y + s * 0.69, x + s * 0.72, y + s * 0.69, x + s * 0.72, y + s * 0.92, ink);
        break;
    case skin::kQuit:
        // A ring open at the top with a bar through the opening.
        for (int j = int(y); j < int(y + s) + 1; ++j)
            for (int i = int(x); i < int(x + s) + 1; ++i) {
                const double dx = i + 0.5 - cx, dy = j + 0.5 - (cy + s * 0.05);
                const double d = std::sqrt(dx * dx + dy * dy);
                if (d <= s * 0.36 && d >= s * 0.36 - t && !(dy < 0 && std::fabs(dx) < s * 0.16))
                    c.Set(i, j, ink);
            }
        c.Stroke(cx, y + s * 0.1, cx, y + s * 0.5, t, ink);
        break;
    case skin::kUp:
    case skin::kMoveUp:
        c.FillTriangle(x + s * 0.15, y + s * 0.7, x + s * 0.85, y + s * 0.7, cx, y + s * 0.25, ink);
        if (icon == skin::kMoveUp)
            c.Stroke(x + s * 0.2, y + s * 0.15, x + s * 0.8, y + s * 0.15, t, ink);
        break;
    case skin::kDown:
    case skin::kMoveDown:
    case skin::kDownload:
        c.FillTriangle(x + s * 0.15, y + s * 0.3, x + s * 0.85, y + s * 0.3, cx, y + s * 0.75, ink);
        if (icon != skin::kDown)
            c.Stroke(x + s * 0.2, y + s * 0.87, x + s * 0.8, y + s * 0.87, t, ink);
        break;
    case skin::kLeft:
        c.FillTriangle(x + s * 0.7, y + s * 0.15, x + s * 0.7, y + s * 0.85, x + s * 0.25, cy, ink);
        break;
    case skin::kRight:
    case skin::kPlay:
        c.FillTriangle(x + s * 0.3, y + s * 0.15, x + s * 0.3, y + s * 0.85, x + s * 0.78, cy, ink);
        break;
    case skin::kFirst:
        c.FillTriangle(x + s * 0.75, y + s * 0.2, x + s * 0.75, y + s * 0.8, x + s * 0.35, cy, ink);
        c.Stroke(x + s * 0.25, y + s * 0.2, x + s * 0.25, y + s * 0.8, t * 1.2, ink);
        break;
    case skin::kPause:
        c.FillRect(int(x + s * 0.25), int(y + s * 0.2), int(std::max(2.0, s * 0.18)), int(s * 0.6), ink);
        c.FillRect(int(x + s * 0.57), int(y + s * 0.2), int(std::max(2.0, s * 0.18)), int(s * 0.6), ink);
        break;
    case skin::kDelete:
        c.FrameRect(int(x + s * 0.25), int(y + s * 0.3), int(s * 0.5), int(s * 0.6), ink);
        c.Stroke(x + s * 0.15, y + s * 0.22, x + s * 0.85, y + s * 0.22, t, ink);
        c.Stroke(x + s * 0.4, y + s * 0.12, x + s * 0.6, y + s * 0.12, t, ink);
        c.Stroke(x + s * 0.42, y + s * 0.42, x + s * 0.42, y + s * 0.78, std::max(1.0, t * 0.7), ink);
        c.Stroke(x + s * 0.58, y + s * 0.42, x + s * 0.58, y + s * 0.78, std::max(1.0, t * 0.7), ink);
        break;
    case skin::kOpen:
        c.FrameRect(int(x + s * 0.1), int(y + s * 0.2), int(s * 0.8), int(s * 0.65), ink);
        c.Stroke(cx, y + s * 0.25, cx, y + s * 0.8, t, ink);
        break;
    case skin::kKeyboard:
        c.FrameRoundRect(int(x), int(y + s * 0.2), int(s), int(s * 0.6), 2, ink);
        for (int i = 0; i < 3; ++i)
            c.Set(int(x + s * (0.25 + 0.25 * i)), int(y + s * 0.4), ink);
        c.Stroke(x + s * 0.3, y + s * 0.62, x + s * 0.7, y + s * 0.62, 1, ink);
        break;
    case skin::kInfo:
        c.FillCircle(cx, cy, s * 0.45, kInkLight);
        c.FillCircle(cx, y + s * 0.27, s * 0.07, kWhite);
        c.Stroke(cx, y + s * 0.42, cx, y + s * 0.75, s * 0.12, kWhite);
        break;
    case skin::kQuestion:
        c.FillCircle(cx, cy, s * 0.45, kAccent);
        c.FrameCircle(cx, y + s * 0.38, s * 0.16, s * 0.08, kWhite);
        c.FillRect(int(cx - s * 0.18), int(y + s * 0.38), int(s * 0.18), int(s * 0.2), kAccent);
        c.Stroke(cx, y + s * 0.54, cx, y + s * 0.62, s * 0.08, kWhite);
        c.FillCircle(cx, y + s * 0.74, s * 0.05, kWhite);
        break;
    case skin::kMore:
        for (int i = 0; i < 3; ++i)
            c.FillCircle(x + s * (0.25 + 0.25 * i), cy, std::max(0.8, s * 0.08), ink);
        break;
    case skin::kStar: {
        const double pi = 3.14159265358979;
        for (int i = 0; i < 5; ++i) {
            const double a = -pi / 2 + i * 2 * pi / 5;
            c.FillTriangle(cx, cy, cx + std::cos(a) * s * 0.48, cy + std::sin(a) * s * 0.48,
                           cx + std::cos(a + pi / 5) * s * 0.2, cy + std::sin(a + pi / 5) * s * 0.2, ink);
            c.FillTriangle(cx, cy, cx + std::cos(a) * s * 0.48, cy + std::sin(a) * s * 0.48,
                           cx + std::cos(a - pi / 5) * s * 0.2, cy + std::sin(a - pi / 5) * s * 0.2, ink);
        }
        break;
    }
    case skin::kLabel:
        c.FillRoundRect(int(x + s * 0.1), int(y + s * 0.25), int(s * 0.8), int(s * 0.5), 2, ink, ink);
        break;
    default:
        break;
    }
}

Canvas SkinPainter::PaintArt(Art art, int w, int h, int state, int ref)
{
    Canvas c(w, h);
    const Colour ink = InkFor(state);
    switch (art) {
    case Art::Mask:
        break;
    case Art::MenuStrip:
        DrawButtonFace(c, state, 4);
        if (ref != skin::kNoIcon)
            DrawIcon(c, ref, 6, (h - 16) / 2.0, 16, ink);
        break;
    case Art::Cursor:
        // An arrow pointer with a pale outline.
        c.FillTriangle(2, 1, 2, 18, 14, 13, kWhite);
        c.FillTriangle(3, 3, 3, 15, 11, 12, kInk);
        c.Stroke(7, 13, 10, 20, 2.5, kInk);
        break;
    case Art::Crosshair:
        c.FrameCircle(w / 2.0, h / 2.0, std::min(w, h) / 2.0 - 2, 1.5, kInk);
        c.Stroke(w / 2.0, 1, w / 2.0, h - 1, 1, kInk);
        c.Stroke(1, h / 2.0, w - 1, h / 2.0, 1, kInk);
        break;
    case Art::IconButton: {
        // Drawn without a mask on a pale panel: the rounded corners take the panel's shade.
        c.FillRect(0, 0, w, h, kPaler);
        DrawButtonFace(c, state, std::min(w, h) / 4);
        const double size = std::min(w, h) - 4;
        DrawIcon(c, ref, (w - size) / 2.0, (h - size) / 2.0, size, ink);
        break;
    }
    case Art::Tab:
        // The focused tab is light under its dark caption; a resting one dark under its light one.
        DrawTabFace(c, w, h, state == skin::kFocused ? kWhite : kTabTop,
                    state == skin::kFocused ? kFocusTop : kTabBottom, kInk);
        break;
    case Art::Corner:
        c.VerticalGradient(0, 0, w, h, kPaler, kPale);
        c.FillRect(ref == 0 ? w - 1 : 0, 0, 1, h, kInkLight);
        c.FillRect(0, h - 1, w, 1, kInkLight);
        break;
    case Art::TabMarker:
        // The open tab while the content has the focus: a whole tab face with its marker.
        DrawTabFace(c, w, h, kOpenTabTop, kOpenTabBottom, kInkLight);
        c.FillRoundRect(0, h - 6, w, 6, 3, kInkLight, kInk);
        break;
    case Art::SideStrip:
        c.VerticalGradient(0, 0, w, h, kPale, kInkLight);
        break;
    case Art::RowIcon:
        DrawIcon(c, ref, 0, 0, std::min(w, h), ref == skin::kDownload ? kGreen : kInk);
        break;
    case Art::Placeholder:
        // Drawn without a mask, stretched into list and strip cells: square, so that no
        // corner is left in the colour key.
        c.VerticalGradient(0, 0, w, h, kPaler, kPale);
        c.FrameRect(0, 0, w, h, kInkLight);
        DrawIcon(c, skin::kCatalog, w / 2.0 - 16, h / 2.0 - 16, 32, kInkLight);
        break;
    case Art::Badge:
        DrawIcon(c, ref, (w - std::min(w, h)) / 2.0, (h - std::min(w, h)) / 2.0, std::min(w, h),
                 ref == skin::kStar ? kAccent : kInk);
        break;
    case Art::TitlePanel:
        // A frame around the cover: the board draws the cover first and this over it, so the
        // window in the middle stays unpainted (the colour key) and the cover shows through.
        c.FillRoundRect(0, 0, w, h, 10, kPaler, kPale);
        c.FrameRoundRect(0, 0, w, h, 10, kInkLight);
        c.FillRect(kTitleWindow, kTitleWindow, w - 2 * kTitleWindow, h - 2 * kTitleWindow - 1, Colour{});
        c.FrameRect(kTitleWindow - 1, kTitleWindow - 1, w - 2 * kTitleWindow + 2, h - 2 * kTitleWindow + 1, kInkLight);
        break;
    case Art::ThumbFrame:
        c.FrameRoundRect(0, 0, w, h, 3, kInkLight);
        c.FrameRoundRect(1, 1, w - 2, h - 2, 2, kPale);
        break;
    case Art::ScrollArrow:
        c.FillRect(0, 0, w, h, state == skin::kFocused ? kFocusTop : kPaler);
        DrawIcon(c, ref, 0, (h - w) / 2.0, w, kInk);
        break;
    case Art::ThumbCap:
        c.FillRoundRect(0, ref == 0 ? 0 : -3, w, 5, 2, state == skin::kFocused ? kFocusBottom : kInkLight,
                        state == skin::kFocused ? kFocusBottom : kInkLight);
        break;
    case Art::ThumbTile:
        c.FillRect(0, 0, w, h, state == skin::kFocused ? kFocusBottom : kInkLight);
        break;
    case Art::ArrowBar:
        DrawButtonFace(c, state, 3);
        DrawIcon(c, ref, (w - h) / 2.0, 0, h, ink);
        break;
    case Art::PushButton:
        DrawButtonFace(c, state, std::min(h / 2, 6));
        break;
    case Art::BarLeft:
    case Art::BarRight:
    case Art::BarMiddle:
        c.VerticalGradient(0, 0, w, h, Colour{70, 120, 190}, kInk);
        c.FillRect(0, 0, w, 1, kInkLight);
        if (art == Art::BarLeft)
            c.FillRect(0, 0, 1, h, kInkLight);
        if (art == Art::BarRight)
            c.FillRect(w - 1, 0, 1, h, kInkLight);
        break;
    case Art::MenuRow:
        // The menus write dark blue over a green shadow: the rows stay light enough for both
        // to read, and the current row is a pale blue.
        c.VerticalGradient(0, 0, w, h, state == skin::kFocused ? kMenuCurrentTop : kWhite,
                           state == skin::kFocused ? kMenuCurrentBottom : kMenuRowBottom);
        break;
    case Art::MenuPanel:
        c.FillRoundRect(0, 0, w, h, 6, kWhite, kPaler);
        c.FrameRoundRect(0, 0, w, h, 6, kInkLight);
        break;
    case Art::Backdrop:
        c.VerticalGradient(0, 0, w, h, kPaler, kWhite);
        break;
    case Art::BusyFrame:
        // Four dots around a ring; one of them lit per frame.
        for (int i = 0; i < 4; ++i) {
            const double a = 3.14159265358979 / 2 * i;
            c.FillCircle(w / 2.0 + std::cos(a) * 3.5, h / 2.0 + std::sin(a) * 3.5, 2.0,
                         i == ref ? kAccent : kInkLight);
        }
        break;
    case Art::CheckBox:
        c.FillRoundRect(1, 2, w - 2, w - 2, 2, kWhite, kPaler);
        c.FrameRoundRect(1, 2, w - 2, w - 2, 2, kInk);
        if (ref == 1) {
            c.Stroke(4, 2 + w / 2.0, 6.5, w - 1.5, 2, kGreen);
            c.Stroke(6.5, w - 1.5, w - 3.5, 5, 2, kGreen);
        }
        break;
    case Art::RadioMark:
        c.FillCircle(w / 2.0, h / 2.0, w / 2.0 - 1, kInk);
        c.FillCircle(w / 2.0, h / 2.0, w / 2.0 - 2, kWhite);
        if (ref == 1)  // dark enough to read on the white inside, and apart from the ring
            c.FillCircle(w / 2.0, h / 2.0, w / 4.0, kMarkDot);
        break;
    case Art::FocusFrame:
        c.FrameRoundRect(0, 0, w, h, 3, state == skin::kFocused ? kAccent : kInkLight);
        break;
    case Art::SmallArrow:
        DrawIcon(c, ref, (w - std::max(w, h)) / 2.0, (h - std::max(w, h)) / 2.0, std::max(w, h), kInk);
        break;
    case Art::ArrowKey:
        // Pages' arrow buttons draw their picture whole: the arrow stands on a face of its
        // own, never on the sheet's black.
        c.FillRoundRect(0, 0, w, h, 0, kWhite, kPale);
        c.FrameRoundRect(0, 0, w, h, 0, kInkLight);
        DrawIcon(c, ref, 1, 1, std::min(w, h) - 2, kInk);
        break;
    case Art::WaitRing:
        // Six solid dots on one 16 x 16 ring in every frame (the frames share masks), the lit
        // one orange; the rest a blue that shows on light pages and dark pictures alike.
        for (int i = 0; i < 6; ++i) {
            const double a = 3.14159265358979 / 3 * i - 3.14159265358979 / 2;
            c.FillCircle(8 + std::cos(a) * 5.0, 8 + std::sin(a) * 5.0, 2.2, i == ref ? kAccent : kInkLight);
        }
        break;
    }
    return c;
}
