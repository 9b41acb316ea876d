/*
 * Wraps a drawing surface with pen, brush and font state, and offers shapes, text and picture
 * drawing on it. Two shared instances are made lazily at the application's screen size. The back
 * buffer owns its surface; the screen fetches the main window's surface through a function on each
 * use. Each drawing call first asks GetSurface and answers 0 when there is none. Pictures and
 * sprite cells all end in DrawPicture, which chooses a plain or keyed copy of the decoded picture.
 */
#include "KVScreenImage.h"

#include "AppController.h"
#include "MainWindow.h"
#include "KVImage.h"
#include "StringHelpers.h"

#include <algorithm>

namespace {

// Font sizes below this draw at the default height.
constexpr uint8_t kSmallestFont = 11;
constexpr int32_t kDefaultFontHeight = 12;
// Extra rows below the font height that DrawText keeps inside its clip.
constexpr int32_t kTextBottomSlack = 10;
const char16_t kFontFace[] = u"宋体";

std::unique_ptr<KVScreenImage>& BackHolder()
{
    // A function-local static, so the instance is created on first use; GetBackBuffer fills it.
    static std::unique_ptr<KVScreenImage> holder;
    return holder;
}

std::unique_ptr<KVScreenImage>& ScreenHolder()
{
    static std::unique_ptr<KVScreenImage> holder;
    return holder;
}

// A cell at (x, y) at its own size.
Rect NaturalRect(const ImageCell* cell, int32_t x, int32_t y)
{
    if (!cell || !cell->image)
        return Rect{x, y, 0, 0};
    return Rect{x, y, cell->width ? cell->width : cell->image->GetWidth(),
                cell->height ? cell->height : cell->image->GetHeight()};
}

}  // namespace

KVScreenImage::KVScreenImage(uint16_t width, uint16_t height)
    : m_own(std::make_unique<plat::Surface>(width, height)), m_width(width), m_height(height)
{
}

// No surface is owned here; GetSurface calls windowSurface on every use, so it picks up a surface
// the window has replaced.
KVScreenImage::KVScreenImage(plat::Surface* (*windowSurface)(), uint16_t width, uint16_t height)
    : m_windowSurface(windowSurface), m_width(width), m_height(height)
{
}

// The screen size is read only when the buffer is first made; the first buffer stays in use until
// ResetForTests.
KVScreenImage* KVScreenImage::GetBackBuffer()
{
    std::unique_ptr<KVScreenImage>& holder = BackHolder();
    if (!holder) {
        uint16_t w = 0, h = 0;
        AppController::Instance().GetScreenSize(&w, &h);
        holder = std::make_unique<KVScreenImage>(w, h);
    }
    return holder.get();
}

KVScreenImage* KVScreenImage::GetScreen()
{
    std::unique_ptr<KVScreenImage>& holder = ScreenHolder();
    if (!holder) {
        uint16_t w = 0, h = 0;
        AppController::Instance().GetScreenSize(&w, &h);
        holder = std::make_unique<KVScreenImage>(&GetMainWindowSurface, w, h);
    }
    return holder.get();
}

// Drops both shared instances, so the next GetBackBuffer or GetScreen builds them again at the
// current screen size.
void KVScreenImage::ResetForTests()
{
    BackHolder().reset();
    ScreenHolder().reset();
}

plat::Surface* KVScreenImage::GetSurface()
{
    // An owned surface that is empty, such as one made at size 0, counts as no surface.
    if (m_own)
        return m_own->IsEmpty() ? nullptr : m_own.get();
    return m_windowSurface ? m_windowSurface() : nullptr;
}

plat::FontSpec KVScreenImage::FontFor(const TextStyle& style)
{
    plat::FontSpec spec;
    spec.face = kFontFace;
    // Example: size 9 draws at height 12 and size 14 at height 14.
    spec.height = style.size < kSmallestFont ? kDefaultFontHeight : style.size;
    spec.bold = style.flag == kBoldStyle;
    return spec;
}

plat::Color KVScreenImage::TextColour(const TextStyle& style)
{
    return plat::Color{style.r, style.g, style.b};
}

void KVScreenImage::SetClip(const Rect* clip)
{
    plat::Surface* s = GetSurface();
    if (!s)
        return;
    if (clip)
        s->SetClip(*clip);
    else
        s->LiftClip();
}

void KVScreenImage::SetPenColor(uint32_t colour)
{
    m_hasPen = true;
    m_penColour = colour;
}

void KVScreenImage::SetBrush(uint32_t colour, int hollow)
{
    m_hasBrush = true;
    m_brushColour = colour;
    m_brushHollow = hollow;
}

int KVScreenImage::DrawRect(const Rect& r, uint32_t colour)
{
    plat::Surface* s = GetSurface();
    if (!s)
        return 0;
    SetPenColor(colour);
    SetBrush(colour, 1);
    // The outline uses the pen colour, and the hollow brush leaves the inside as it was.
    s->DrawRectangle(r, plat::Pen{plat::Color::FromRef(colour)}, plat::Brush{plat::Color{}, true});
    return 1;
}

int KVScreenImage::FillRect(const Rect& r, uint32_t colour)
{
    plat::Surface* s = GetSurface();
    if (!s)
        return 0;
    SetBrush(colour, 0);
    s->FillRect(r, plat::Color::FromRef(colour));
    return 1;
}

int KVScreenImage::DrawRoundRect(const Rect& r, int32_t cornerW, int32_t cornerH, uint32_t colour)
{
    plat::Surface* s = GetSurface();
    if (!s)
        return 0;
    SetPenColor(colour);
    SetBrush(colour, 1);
    s->DrawRoundRect(r, cornerW, cornerH, plat::Pen{plat::Color::FromRef(colour)},
                     plat::Brush{plat::Color{}, true});
    return 1;
}

int KVScreenImage::FillRoundRect(const Rect& r, int32_t cornerW, int32_t cornerH, uint32_t colour)
{
    plat::Surface* s = GetSurface();
    if (!s)
        return 0;
    // The same colour for pen and brush fills the shape and its outline in one call.
    SetPenColor(colour);
    SetBrush(colour, 0);
    const plat::Color c = plat::Color::FromRef(colour);
    s->DrawRoundRect(r, cornerW, cornerH, plat::Pen{c}, plat::Brush{c, false});
    return 1;
}

int KVScreenImage::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour)
{
    plat::Surface* s = GetSurface();
    if (!s)
        return 0;
    SetPenColor(colour);
    s->DrawLine(x1, y1, x2, y2, plat::Color::FromRef(colour));
    return 1;
}

int KVScreenImage::MeasureChar(char16_t c, const TextStyle* font, plat::Size* out)
{
    return MeasureText(&c, 0, 1, font, out);
}

int KVScreenImage::MeasureText(const char16_t* text, uint32_t start, uint32_t count, const TextStyle* font,
                               plat::Size* out)
{
    // Measuring also needs a surface, so no text can be measured before one exists; a null font
    // uses the current font.
    if (!GetSurface() || !text || !out)
        return 0;
    *out = plat::TextRenderer::Instance().Measure(std::u16string_view(text + start, count),
                                                  FontFor(font ? *font : m_font));
    return 1;
}

int KVScreenImage::DrawText(int32_t x, int32_t y, const char16_t* text, uint32_t start, uint32_t count,
                            const TextStyle* font)
{
    plat::Surface* s = GetSurface();
    if (!s || !text)
        return 0;
    // A given font becomes the current one and stays for later calls made with a null font.
    if (font)
        m_font = *font;
    m_selectedFont = m_font;
    const plat::FontSpec spec = FontFor(m_font);
    // Text is clipped from x to kTextRightEdge and to the font height plus 10 rows; when that clip
    // is empty, the call answers 1 without drawing.
    const Rect clip{x, y, kTextRightEdge - x, spec.height + kTextBottomSlack};
    if (clip.IsEmpty())
        return 1;
    plat::TextRenderer::Instance().Draw(*s, x, y, std::u16string_view(text + start, count), spec,
                                        TextColour(m_font), &clip);
    return 1;
}

int KVScreenImage::DrawString(int32_t x, int32_t y, const char16_t* text, const TextStyle* font)
{
    return text ? DrawText(x, y, text, 0, WStrLen(text), font) : 0;
}

int KVScreenImage::DrawPicture(const KVImage* image, const Rect& destination, const Rect& source, bool keyed)
{
    plat::Surface* s = GetSurface();
    if (!s)
        return 0;
    // A missing or undecoded picture answers 1, so callers do not treat it as a failure.
    const CVOImage* decoded = image ? image->GetDecoded() : nullptr;
    if (!decoded)
        return 1;  // an empty picture draws nothing
    // Keyed drawing leaves out the picture's black pixels.
    if (keyed)
        decoded->DrawTransparent(s, destination.x, destination.y, destination.w, destination.h, MakeColour(0, 0, 0),
                                 source.x, source.y, source.w, source.h);
    else
        decoded->Draw(s, destination.x, destination.y, destination.w, destination.h, source.x, source.y, source.w,
                      source.h);
    return 1;
}

namespace {
Rect WholeImage(const KVImage* image)
{
    return Rect{0, 0, image ? image->GetWidth() : 0, image ? image->GetHeight() : 0};
}
}  // namespace

int KVScreenImage::DrawWhole(const KVImage* image, const Rect* destination, const Rect* source, bool keyed)
{
    // Without a destination, the picture is stretched over this screen image's whole size; without
    // a source, the whole picture is used.
    const Rect whole{0, 0, m_width, m_height};
    return DrawPicture(image, destination ? *destination : whole, source ? *source : WholeImage(image), keyed);
}

int KVScreenImage::DrawNatural(const KVImage* image, int32_t x, int32_t y, const Rect* source, bool keyed)
{
    const Rect src = source ? *source : WholeImage(image);
    // The destination takes the source's size, so the picture is drawn unscaled at (x, y).
    return DrawPicture(image, Rect{x, y, src.w, src.h}, src, keyed);
}

int KVScreenImage::DrawImage(const KVImage* image, const Rect* destination, const Rect* source)
{
    return DrawWhole(image, destination, source, false);
}

int KVScreenImage::DrawImageAt(const KVImage* image, int32_t x, int32_t y, const Rect* source)
{
    return DrawNatural(image, x, y, source, false);
}

int KVScreenImage::DrawImageMasked(const KVImage* image, const KVImage*, const Rect* destination, const Rect* source)
{
    return DrawWhole(image, destination, source, true);
}

int KVScreenImage::DrawImageMaskedAt(const KVImage* image, const KVImage*, int32_t x, int32_t y)
{
    return DrawNatural(image, x, y, nullptr, true);
}

bool KVScreenImage::CellRects(const ImageCell* cell, const Rect& destination, const Rect* crop, Rect* src, Rect* dst)
{
    if (!cell || !cell->image)
        return false;
    // A cell with all four fields at 0 stands for the whole sheet.
    const bool whole = cell->x == 0 && cell->y == 0 && cell->width == 0 && cell->height == 0;
    *src = Rect{cell->x, cell->y, cell->width ? cell->width : cell->image->GetWidth(),
                cell->height ? cell->height : cell->image->GetHeight()};
    if (whole)
        *src = Rect{0, 0, cell->image->GetWidth(), cell->image->GetHeight()};
    *dst = destination;
    // Only negative crop offsets count: they trim the same amount off the left or top of both
    // rectangles. Example: a crop x of -3 with a source at x 10, 20 wide, and a destination at x
    // 50, 20 wide, gives a source at x 13, 17 wide, and a destination at x 53, 17 wide.
    if (crop && crop->x < 0) {
        src->x -= crop->x;
        src->w += crop->x;
        dst->x -= crop->x;
        dst->w += crop->x;
    }
    if (crop && crop->y < 0) {
        src->y -= crop->y;
        src->h += crop->y;
        dst->y -= crop->y;
        dst->h += crop->y;
    }
    // False when trimming leaves either rectangle less than one pixel wide or high; the sprite
    // callers then answer 1 with nothing drawn.
    return src->w >= 1 && src->h >= 1 && dst->w >= 1 && dst->h >= 1;
}

int KVScreenImage::DrawSprite(const ImageCell* cell, int32_t x, int32_t y, const Rect* crop)
{
    if (!GetSurface())
        return 0;
    Rect src, dst;
    // The destination is the cell at its own size at (x, y).
    if (!CellRects(cell, NaturalRect(cell, x, y), crop, &src, &dst))
        return 1;
    return DrawPicture(cell->image, dst, src, false);
}

int KVScreenImage::DrawSpriteStretched(const ImageCell* cell, const Rect& destination, const Rect* crop)
{
    if (!GetSurface())
        return 0;
    Rect src, dst;
    if (!CellRects(cell, destination, crop, &src, &dst))
        return 1;
    return DrawPicture(cell->image, dst, src, false);
}

int KVScreenImage::DrawSpriteMasked(const ImageCell* cell, const ImageCell*, const Rect& destination,
                                    const Rect* crop)
{
    if (!GetSurface())
        return 0;
    Rect src, dst;
    if (!CellRects(cell, destination, crop, &src, &dst))
        return 1;
    return DrawPicture(cell->image, dst, src, true);
}

int KVScreenImage::DrawSpriteMaskedAt(const ImageCell* cell, const ImageCell* mask, int32_t x, int32_t y)
{
    // Drawn at the cell's own size, with no crop.
    return DrawSpriteMasked(cell, mask, NaturalRect(cell, x, y), nullptr);
}
