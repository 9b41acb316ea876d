// A drawing surface of the reader: the off-screen back buffer everything is drawn
// into, and the window's own surface the back buffer is copied to. Colours are
// 0x00BBGGRR values; every drawing operation answers 0 without a surface, else 1.
#pragma once

#include "ImageCell.h"
#include "LayoutTable.h"
#include "Rect.h"
#include "TextStyle.h"
#include "platform/Surface.h"
#include "platform/TextRenderer.h"

#include <cstdint>
#include <memory>

class KVImage;

constexpr uint32_t MakeColour(uint8_t r, uint8_t g, uint8_t b)
{
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
}

class KVScreenImage {
public:
    // Drawn text never goes right of the default page's edge, whatever the screen's width.
    static constexpr int32_t kTextRightEdge = LayoutTable::kPage.w;
    static constexpr uint8_t kBoldStyle = 2;

    // A surface of its own of the given size (the back buffer).
    KVScreenImage(uint16_t width, uint16_t height);
    // Drawing into the surface of a window, looked up at each use.
    explicit KVScreenImage(plat::Surface* (*windowSurface)(), uint16_t width, uint16_t height);
    KVScreenImage(const KVScreenImage&) = delete;
    KVScreenImage& operator=(const KVScreenImage&) = delete;
    virtual ~KVScreenImage() = default;

    // The back buffer at the screen size the controller holds; made on first call.
    static KVScreenImage* GetBackBuffer();
    // The main window's surface; made on first call.
    static KVScreenImage* GetScreen();
    // Tests: drop both; the next calls make them again.
    static void ResetForTests();

    // The surface drawn into; NULL when there is none (yet).
    plat::Surface* GetSurface();
    uint16_t GetWidth() const { return m_width; }
    uint16_t GetHeight() const { return m_height; }

    // Every drawing call stays inside clip (surface coordinates) until it is lifted with
    // NULL; Painter sets it around each of its calls.
    void SetClip(const Rect* clip);

    void SelectFont(const TextStyle& font) { m_font = font; }
    const TextStyle& GetFont() const { return m_font; }
    // Pen and brush colours are cached: setting the same one again makes nothing new.
    void SetPenColor(uint32_t colour);
    void SetBrush(uint32_t colour, int hollow);

    int DrawRect(const Rect& r, uint32_t colour);
    int FillRect(const Rect& r, uint32_t colour);
    // Corners are quarters of an ellipse cornerW x cornerH.
    int DrawRoundRect(const Rect& r, int32_t cornerW, int32_t cornerH, uint32_t colour);
    int FillRoundRect(const Rect& r, int32_t cornerW, int32_t cornerH, uint32_t colour);
    int DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour);

    // Sizes in the given font (NULL = the selected one); 0 without a surface.
    int MeasureChar(char16_t c, const TextStyle* font, plat::Size* out);
    int MeasureText(const char16_t* text, uint32_t start, uint32_t count, const TextStyle* font, plat::Size* out);
    // text[start .. start + count) with its top at y, clipped at kTextRightEdge and at
    // y + font height + 10.
    int DrawText(int32_t x, int32_t y, const char16_t* text, uint32_t start, uint32_t count, const TextStyle* font);
    int DrawString(int32_t x, int32_t y, const char16_t* text, const TextStyle* font);

    // Stretches source (NULL = the whole image) into destination (NULL = the whole surface).
    int DrawImage(const KVImage* image, const Rect* destination, const Rect* source);
    int DrawImageAt(const KVImage* image, int32_t x, int32_t y, const Rect* source);
    // The same with black as the transparent colour: pictures are decoded, so the mask is
    // never read.
    int DrawImageMasked(const KVImage* image, const KVImage* mask, const Rect* destination, const Rect* source);
    int DrawImageMaskedAt(const KVImage* image, const KVImage* mask, int32_t x, int32_t y);

    // crop is no clip: only its x and y are read, and a negative one leaves out that many
    // columns or rows of the cell (moving the destination on by as many); NULL or a
    // non-negative offset draws the whole cell. What is drawn is cut by the surface's clip.
    int DrawSprite(const ImageCell* cell, int32_t x, int32_t y, const Rect* crop);
    int DrawSpriteStretched(const ImageCell* cell, const Rect& destination, const Rect* crop);
    int DrawSpriteMasked(const ImageCell* cell, const ImageCell* mask, const Rect& destination, const Rect* crop);
    int DrawSpriteMaskedAt(const ImageCell* cell, const ImageCell* mask, int32_t x, int32_t y);

    // The font a text style stands for.
    static plat::FontSpec FontFor(const TextStyle& style);
    static plat::Color TextColour(const TextStyle& style);

private:
    // Source and destination of a cell after the crop offset; false when nothing is left.
    static bool CellRects(const ImageCell* cell, const Rect& destination, const Rect* crop, Rect* src, Rect* dst);
    int DrawPicture(const KVImage* image, const Rect& destination, const Rect& source, bool keyed);
    // DrawPicture with NULL standing for the whole surface and the whole image.
    int DrawWhole(const KVImage* image, const Rect* destination, const Rect* source, bool keyed);
    // The source (NULL = the whole image) at natural size with its top-left corner at (x, y).
    int DrawNatural(const KVImage* image, int32_t x, int32_t y, const Rect* source, bool keyed);

    std::unique_ptr<plat::Surface> m_own;
    plat::Surface* (*m_windowSurface)() = nullptr;
    uint16_t m_width = 0;
    uint16_t m_height = 0;
    TextStyle m_font{12, 1, 255, 255, 255, 0};
    TextStyle m_selectedFont{};
    bool m_hasPen = false;
    uint32_t m_penColour = 0;
    bool m_hasBrush = false;
    uint32_t m_brushColour = 0;
    int m_brushHollow = 0;
};
