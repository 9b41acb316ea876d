// The back buffer as one control sees it: moved to the control's place (its top-left
// corner is (0, 0)) and cut to the part being repainted, in the control's own coordinates. A
// board hands each child a painter moved into the child's rectangle, so no control adds
// its parents' origins by hand. It always has a surface: whoever makes one has checked.
#pragma once

#include "LayoutTable.h"
#include "Rect.h"

#include <cstdint>

class KVImage;
class KVScreenImage;
struct ImageCell;
struct TextStyle;
namespace plat {
struct Size;
}

class Painter {
public:
    Painter(KVScreenImage& surface, const LayoutPoint& origin, const Rect& clip)
        : m_surface(&surface), m_origin(origin), m_clip(clip)
    {
    }

    KVScreenImage& Surface() const { return *m_surface; }
    // Where the control's (0, 0) lies on the surface.
    const LayoutPoint& Origin() const { return m_origin; }
    // The part being repainted, in the control's coordinates.
    const Rect& Clip() const { return m_clip; }
    // A rectangle of the control's coordinates on the surface.
    Rect OnSurface(const Rect& r) const { return Rect{r.x + m_origin.x, r.y + m_origin.y, r.w, r.h}; }
    Rect SurfaceClip() const { return OnSurface(m_clip); }
    // The whole surface in the control's coordinates: text cut only at the screen's edge.
    Rect SurfaceArea() const;
    LayoutPoint OnSurface(const LayoutPoint& p) const { return LayoutPoint{p.x + m_origin.x, p.y + m_origin.y}; }
    // The same part of the same surface in the surface's own coordinates: for what stands
    // at a fixed place on the screen, wherever its board stands.
    Painter OnScreen() const { return Painter(*m_surface, LayoutPoint{}, SurfaceClip()); }
    // The same place with another part to repaint (in the control's coordinates).
    Painter WithClip(const Rect& clip) const { return Painter(*m_surface, m_origin, clip); }
    // The painter of a child at r (in this control's coordinates): moved to its corner and
    // cut to its rectangle, so nothing it draws lands outside it.
    Painter Into(const Rect& r) const;
    // The same, cut to area instead (in the child's coordinates): the part a child paints
    // where it draws past its rectangle (a face moved left, a focus outline, a shadow).
    Painter Into(const Rect& r, const Rect& area) const;
    // The painter of the board a child at r stands on, seen from the child: moved back to
    // the board's corner, with the same part of the screen to repaint.
    Painter OutOf(const Rect& r) const;
    // The surface's drawing calls in the control's coordinates, each cut to the clip: a
    // control asked to repaint a part of itself changes nothing outside it (the sprite calls
    // also hand the surface its crop offset unchanged).
    int FillRect(const Rect& r, uint32_t colour) const;
    int DrawRect(const Rect& r, uint32_t colour) const;
    int FillRoundRect(const Rect& r, int32_t cornerW, int32_t cornerH, uint32_t colour) const;
    int DrawRoundRect(const Rect& r, int32_t cornerW, int32_t cornerH, uint32_t colour) const;
    int DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) const;
    int DrawText(int32_t x, int32_t y, const char16_t* text, uint32_t start, uint32_t count,
                 const TextStyle* font) const;
    int DrawString(int32_t x, int32_t y, const char16_t* text, const TextStyle* font) const;
    // The text cut to maxWidth and to clip (both in the control's coordinates), as DrawTextFit.
    const char16_t* DrawTextFit(const TextStyle* font, const char16_t* text, const LayoutPoint& point,
                                int32_t maxWidth, const Rect& clip) const;
    int DrawImage(const KVImage* image, const Rect& destination, const Rect* source) const;
    int DrawImageAt(const KVImage* image, int32_t x, int32_t y, const Rect* source) const;
    // crop is the surface's crop offset (KVScreenImage::DrawSprite), not a clip: the painter's
    // clip cuts these as every other call.
    int DrawSprite(const ImageCell* cell, int32_t x, int32_t y, const Rect* crop) const;
    int DrawSpriteStretched(const ImageCell* cell, const Rect& destination, const Rect* crop) const;
    int DrawSpriteMasked(const ImageCell* cell, const ImageCell* mask, const Rect& destination,
                         const Rect* crop) const;
    int DrawSpriteMaskedAt(const ImageCell* cell, const ImageCell* mask, int32_t x, int32_t y) const;
    // Word-wrapped text in r (the rules of WrappedText.h): the whole text, lines lineSpacing
    // apart, the first startY down. Answers where the next text would start, in r.
    LayoutPoint DrawWrappedText(const Rect& r, const TextStyle& font, const char16_t* text, int32_t lineSpacing = 0,
                                int32_t startY = 0) const;
    // The rest of a line and on, from `from` in r; consumed receives the characters drawn.
    LayoutPoint DrawWrappedTextFrom(const Rect& r, const TextStyle& font, const char16_t* text, const LayoutPoint& from,
                                    int32_t lineSpacing, uint32_t* consumed) const;
    int MeasureText(const char16_t* text, uint32_t start, uint32_t count, const TextStyle* font,
                    plat::Size* size) const;

private:
    // The surface cut to the clip for one drawing call.
    class Cut;

    KVScreenImage* m_surface;
    LayoutPoint m_origin;
    Rect m_clip;
};
