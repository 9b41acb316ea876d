/*
 * Moves each drawing call from a control's coordinates onto the shared surface by adding m_origin.
 * Each call is wrapped in a Cut, which sets the surface's clip to the painter's clip for that one
 * call. Into and OutOf derive the painters of children and boards by shifting the origin and the
 * clip together. Fitted and wrapped text go through the free helper functions, which are handed
 * this painter.
 */
#include "Painter.h"

#include "DrawHelpers.h"
#include "KVScreenImage.h"
#include "WrappedText.h"

// The clip lives on the surface, not on the painter. The destructor lifts it to NULL rather than
// restoring an earlier one, so a Cut held while another painter draws loses the outer clip when
// the inner one ends.
class Painter::Cut {
public:
    explicit Cut(const Painter& painter) : m_surface(*painter.m_surface)
    {
        const Rect clip = painter.SurfaceClip();
        m_surface.SetClip(&clip);
    }
    Cut(const Cut&) = delete;
    Cut& operator=(const Cut&) = delete;
    ~Cut() { m_surface.SetClip(nullptr); }

private:
    KVScreenImage& m_surface;
};

Painter Painter::Into(const Rect& r) const
{
    // By default the child is cut to its own rectangle, from (0, 0) to its size.
    return Into(r, Rect{0, 0, r.w, r.h});
}

Painter Painter::Into(const Rect& r, const Rect& area) const
{
    // The parent's clip is moved into the child's coordinates before it is cut to area. For
    // example, clip {10, 10, 50, 50} and r {20, 5, 30, 30} give {-10, 5, 50, 50}; cut to {0, 0,
    // 30, 30}, that leaves {0, 5, 30, 25}.
    const Rect clip{m_clip.x - r.x, m_clip.y - r.y, m_clip.w, m_clip.h};
    return Painter(*m_surface, LayoutPoint{m_origin.x + r.x, m_origin.y + r.y}, clip.Intersect(area));
}

Painter Painter::OutOf(const Rect& r) const
{
    // Undoes Into's move without widening: the clip covers the same screen pixels, now counted
    // from the board's corner.
    return Painter(*m_surface, LayoutPoint{m_origin.x - r.x, m_origin.y - r.y},
                   Rect{m_clip.x + r.x, m_clip.y + r.y, m_clip.w, m_clip.h});
}

Rect Painter::SurfaceArea() const
{
    // The surface's (0, 0) lies at minus the origin in the control's coordinates.
    return Rect{-m_origin.x, -m_origin.y, m_surface->GetWidth(), m_surface->GetHeight()};
}

int Painter::FillRect(const Rect& r, uint32_t colour) const
{
    const Cut cut(*this);
    return m_surface->FillRect(OnSurface(r), colour);
}

int Painter::DrawRect(const Rect& r, uint32_t colour) const
{
    const Cut cut(*this);
    return m_surface->DrawRect(OnSurface(r), colour);
}

int Painter::FillRoundRect(const Rect& r, int32_t cornerW, int32_t cornerH, uint32_t colour) const
{
    const Cut cut(*this);
    return m_surface->FillRoundRect(OnSurface(r), cornerW, cornerH, colour);
}

int Painter::DrawRoundRect(const Rect& r, int32_t cornerW, int32_t cornerH, uint32_t colour) const
{
    const Cut cut(*this);
    return m_surface->DrawRoundRect(OnSurface(r), cornerW, cornerH, colour);
}

int Painter::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) const
{
    const Cut cut(*this);
    return m_surface->DrawLine(x1 + m_origin.x, y1 + m_origin.y, x2 + m_origin.x, y2 + m_origin.y, colour);
}

int Painter::DrawText(int32_t x, int32_t y, const char16_t* text, uint32_t start, uint32_t count,
                      const TextStyle* font) const
{
    const Cut cut(*this);
    return m_surface->DrawText(x + m_origin.x, y + m_origin.y, text, start, count, font);
}

int Painter::DrawString(int32_t x, int32_t y, const char16_t* text, const TextStyle* font) const
{
    const Cut cut(*this);
    return m_surface->DrawString(x + m_origin.x, y + m_origin.y, text, font);
}

const char16_t* Painter::DrawTextFit(const TextStyle* font, const char16_t* text, const LayoutPoint& point,
                                     int32_t maxWidth, const Rect& clip) const
{
    // The leading :: reaches the free function of the same name, not this member.
    return ::DrawTextFit(*this, font, text, point, maxWidth, clip);
}

int Painter::DrawImage(const KVImage* image, const Rect& destination, const Rect* source) const
{
    const Cut cut(*this);
    const Rect onSurface = OnSurface(destination);
    return m_surface->DrawImage(image, &onSurface, source);
}

int Painter::DrawImageAt(const KVImage* image, int32_t x, int32_t y, const Rect* source) const
{
    const Cut cut(*this);
    return m_surface->DrawImageAt(image, x + m_origin.x, y + m_origin.y, source);
}

int Painter::DrawSprite(const ImageCell* cell, int32_t x, int32_t y, const Rect* crop) const
{
    const Cut cut(*this);
    return m_surface->DrawSprite(cell, x + m_origin.x, y + m_origin.y, crop);
}

int Painter::DrawSpriteStretched(const ImageCell* cell, const Rect& destination, const Rect* crop) const
{
    const Cut cut(*this);
    return m_surface->DrawSpriteStretched(cell, OnSurface(destination), crop);
}

int Painter::DrawSpriteMasked(const ImageCell* cell, const ImageCell* mask, const Rect& destination,
                              const Rect* crop) const
{
    const Cut cut(*this);
    return m_surface->DrawSpriteMasked(cell, mask, OnSurface(destination), crop);
}

int Painter::DrawSpriteMaskedAt(const ImageCell* cell, const ImageCell* mask, int32_t x, int32_t y) const
{
    const Cut cut(*this);
    return m_surface->DrawSpriteMaskedAt(cell, mask, x + m_origin.x, y + m_origin.y);
}

int Painter::MeasureText(const char16_t* text, uint32_t start, uint32_t count, const TextStyle* font,
                         plat::Size* size) const
{
    // Sets no clip, since measuring draws nothing.
    return m_surface->MeasureText(text, start, count, font, size);
}

LayoutPoint Painter::DrawWrappedText(const Rect& r, const TextStyle& font, const char16_t* text, int32_t lineSpacing,
                                     int32_t startY) const
{
    // Draws the whole text from the left edge of r with its first line at startY, and does not
    // report how much was consumed.
    return ::DrawWrappedText(nullptr, *this, r, &font, 0, text, nullptr, 0, 0, lineSpacing, 0, startY, nullptr);
}

LayoutPoint Painter::DrawWrappedTextFrom(const Rect& r, const TextStyle& font, const char16_t* text,
                                         const LayoutPoint& from, int32_t lineSpacing, uint32_t* consumed) const
{
    // Here from.x and from.y take the places of the 0 and startY used by DrawWrappedText, so
    // drawing resumes partway along a line.
    return ::DrawWrappedText(nullptr, *this, r, &font, 0, text, consumed, 0, 0, lineSpacing, from.x, from.y,
                             nullptr);
}
