// 32-bit drawing surface and the value types of drawing. Every operation is
// clipped to the surface; coordinates outside it are simply not drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

struct Rect {
    int32_t x = 0, y = 0, w = 0, h = 0;

    bool IsEmpty() const { return w <= 0 || h <= 0; }
    int32_t Right() const { return x + w; }   // one past the last column
    int32_t Bottom() const { return y + h; }  // one past the last row
    bool Contains(int32_t px, int32_t py) const { return px >= x && py >= y && px < Right() && py < Bottom(); }
    Rect Intersect(const Rect& o) const;
    bool operator==(const Rect&) const = default;
};

struct Size {
    int32_t cx = 0, cy = 0;
    bool operator==(const Size&) const = default;
};

struct Color {
    uint8_t r = 0, g = 0, b = 0;

    // The program keeps colours as 0x00BBGGRR values.
    static Color FromRef(uint32_t ref) { return Color{uint8_t(ref), uint8_t(ref >> 8), uint8_t(ref >> 16)}; }
    uint32_t ToRef() const { return r | (g << 8) | (uint32_t(b) << 16); }
    // Pixel layout of a surface: 0x00RRGGBB.
    static Color FromPixel(uint32_t p) { return Color{uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)}; }
    uint32_t ToPixel() const { return (uint32_t(r) << 16) | (g << 8) | b; }
    bool operator==(const Color&) const = default;
};

// One-pixel pen; a null pen draws no outline.
struct Pen {
    Color color;
    bool null = false;
};

// Fill of closed shapes; a hollow brush leaves the inside alone.
struct Brush {
    Color color;
    bool hollow = false;
};

class Surface {
public:
    Surface() = default;
    Surface(int32_t width, int32_t height, Color fill = Color{});

    void Resize(int32_t width, int32_t height, Color fill = Color{});
    // Empty, and its pixel memory given back.
    void Clear()
    {
        Resize(0, 0);
        m_pixels.shrink_to_fit();
    }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    bool IsEmpty() const { return m_width <= 0 || m_height <= 0; }
    Rect Bounds() const { return Rect{0, 0, m_width, m_height}; }
    // Drawing stays inside clip as well as inside the surface until the clip is lifted;
    // reading and the surface's size are not affected.
    void SetClip(const Rect& clip)
    {
        m_clip = clip;
        m_clipped = true;
    }
    void LiftClip() { m_clipped = false; }
    // The part of the surface drawing may touch.
    Rect DrawArea() const { return m_clipped ? Bounds().Intersect(m_clip) : Bounds(); }
    // Grows with every change, so a presenter can tell whether to show it again.
    uint64_t Generation() const { return m_generation; }

    uint32_t PixelAt(int32_t x, int32_t y) const;  // 0 outside
    Color ColorAt(int32_t x, int32_t y) const { return Color::FromPixel(PixelAt(x, y)); }
    void SetPixel(int32_t x, int32_t y, Color c);
    const uint32_t* Row(int32_t y) const { return m_pixels.data() + size_t(y) * size_t(m_width); }
    uint32_t* Row(int32_t y) { return m_pixels.data() + size_t(y) * size_t(m_width); }
    void Touch() { ++m_generation; }

    void FillRect(const Rect& r, Color c);
    // Copies src's srcRect to (x, y) at natural size.
    void Copy(int32_t x, int32_t y, const Surface& src, const Rect& srcRect);
    // Stretches srcRect of src into dst: wider or taller by nearest neighbour; narrower or
    // lower, each pixel the mean of the source pixels that fall into it.
    void StretchCopy(const Rect& dst, const Surface& src, const Rect& srcRect);
    // Nearest neighbour either way, leaving out every source pixel of the key colour.
    void StretchCopyKeyed(const Rect& dst, const Surface& src, const Rect& srcRect, Color key);
    // Outline with the pen on the rectangle's outermost pixels, inside with the brush.
    void DrawRectangle(const Rect& r, const Pen& pen, const Brush& brush);
    // Corners are quarters of an ellipse of the given width and height.
    void DrawRoundRect(const Rect& r, int32_t ellipseWidth, int32_t ellipseHeight, const Pen& pen, const Brush& brush);
    // From (x1, y1) towards (x2, y2); the end pixel itself is left out.
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Color c);

private:
    void Blit(const Rect& dst, const Surface& src, const Rect& srcRect, const Color* key);
    void ShrinkBlit(const Rect& dst, const Rect& clip, const Surface& from, const Rect& srcRect);
    void DrawShape(const Rect& r, const std::vector<int32_t>& inset, const Pen& pen, const Brush& brush);

    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<uint32_t> m_pixels;
    uint64_t m_generation = 0;
    Rect m_clip;
    bool m_clipped = false;
};

}  // namespace plat
