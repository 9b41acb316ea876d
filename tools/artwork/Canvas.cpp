/*
 * Holds an RGB picture as a row-major vector of Colour and paints simple shapes into it. Every
 * primitive ends in Set, which drops pixels outside the canvas, so shapes may run past any edge.
 * The curved shapes test each pixel at its centre (i + 0.5, j + 0.5). Rounded rectangles share
 * InRoundRect, and gradients take one Mix per row. SavePng writes the result as an 8-bit RGB file
 * through libpng.
 */
#include "Canvas.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

// Interpolates each channel linearly, with integer division truncating. For a.r = 0, b.r = 255 and
// 1/2 the channel is 0 + 255 * 1 / 2 = 127. A zero or negative denominator answers a unchanged.
Colour Mix(Colour a, Colour b, int numerator, int denominator)
{
    if (denominator <= 0)
        return a;
    auto channel = [&](int from, int to) { return uint8_t(from + (to - from) * numerator / denominator); };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

// Negative sizes become 0 and leave an empty pixel vector. The product is taken in size_t rather
// than int.
Canvas::Canvas(int width, int height)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)),
      m_pixels(std::size_t(m_width) * std::size_t(m_height))
{
}

// Reads outside the canvas answer the default Colour, which is all zero (black).
Colour Canvas::Get(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return {};
    // Row-major index: on a width of 10, (x 2, y 1) is element 12.
    return m_pixels[std::size_t(y) * std::size_t(m_width) + std::size_t(x)];
}

void Canvas::Set(int x, int y, Colour colour)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    m_pixels[std::size_t(y) * std::size_t(m_width) + std::size_t(x)] = colour;
}

void Canvas::FillRect(int x, int y, int w, int h, Colour colour)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            Set(i, j, colour);
}

// Four one-pixel strips; corners are painted twice. With w or h of 1 the opposite strips coincide,
// and a non-positive size draws nothing.
void Canvas::FrameRect(int x, int y, int w, int h, Colour colour)
{
    FillRect(x, y, w, 1, colour);
    FillRect(x, y + h - 1, w, 1, colour);
    FillRect(x, y, 1, h, colour);
    FillRect(x + w - 1, y, 1, h, colour);
}

// Rounded-rectangle hit test, which InRoundRect's callers also use for frames.
bool Canvas::InRoundRect(int px, int py, int x, int y, int w, int h, int r) const
{
    if (px < x || py < y || px >= x + w || py >= y + h)
        return false;
    // Caps the radius at half the smaller side: r 7 on a 10 x 20 box becomes 5. A radius of 0 or
    // less leaves a plain rectangle.
    r = std::min({r, w / 2, h / 2});
    if (r <= 0)
        return true;
    // Distance from the nearest corner centre, measured at pixel centres.
    const double cx = std::clamp(px + 0.5, double(x + r), double(x + w - r));
    const double cy = std::clamp(py + 0.5, double(y + r), double(y + h - r));
    // Inside the straight parts the clamped point equals the centre, so the distance is 0. At the
    // corner pixel (0, 0) of a box at x = 0, y = 0 with r 3, the centre (0.5, 0.5) clamps to (3,
    // 3), and 12.5 > 9 puts it outside.
    const double dx = px + 0.5 - cx, dy = py + 0.5 - cy;
    return dx * dx + dy * dy <= double(r) * r;
}

void Canvas::FillRoundRect(int x, int y, int w, int h, int r, Colour top, Colour bottom)
{
    for (int j = y; j < y + h; ++j) {
        // The row's colour runs from top at row 0 to exactly bottom at row h - 1. max(h - 1, 1)
        // keeps a one-row fill at top.
        const Colour c = Mix(top, bottom, j - y, std::max(h - 1, 1));
        for (int i = x; i < x + w; ++i)
            if (InRoundRect(i, j, x, y, w, h, r))
                Set(i, j, c);
    }
}

void Canvas::FrameRoundRect(int x, int y, int w, int h, int r, Colour colour)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (InRoundRect(i, j, x, y, w, h, r) && !InRoundRect(i, j, x + 1, y + 1, w - 2, h - 2, std::max(r - 1, 0)))
                Set(i, j, colour);
}

void Canvas::FillCircle(double cx, double cy, double radius, Colour colour)
{
    // The box is widened by one pixel each way because int() truncates toward zero, which rounds
    // negative coordinates up.
    for (int j = int(cy - radius) - 1; j <= int(cy + radius) + 1; ++j)
        for (int i = int(cx - radius) - 1; i <= int(cx + radius) + 1; ++i) {
            const double dx = i + 0.5 - cx, dy = j + 0.5 - cy;
            if (dx * dx + dy * dy <= radius * radius)
                Set(i, j, colour);
        }
}

void Canvas::FrameCircle(double cx, double cy, double radius, double thickness, Colour colour)
{
    // Keeps pixels whose squared distance lies between inner² and radius². A thickness at or above
    // the radius gives a full disc.
    const double inner = std::max(radius - thickness, 0.0);
    for (int j = int(cy - radius) - 1; j <= int(cy + radius) + 1; ++j)
        for (int i = int(cx - radius) - 1; i <= int(cx + radius) + 1; ++i) {
            const double dx = i + 0.5 - cx, dy = j + 0.5 - cy;
            const double d2 = dx * dx + dy * dy;
            if (d2 <= radius * radius && d2 >= inner * inner)
                Set(i, j, colour);
        }
}

void Canvas::Line(int x0, int y0, int x1, int y1, Colour colour)
{
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Set(x0, y0, colour);
        if (x0 == x1 && y0 == y1)
            break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// Paints pixels within half the width of the segment.
void Canvas::Stroke(double x0, double y0, double x1, double y1, double width, Colour colour)
{
    const double half = width / 2;
    const double vx = x1 - x0, vy = y1 - y0;
    const double length2 = vx * vx + vy * vy;
    const int left = int(std::floor(std::min(x0, x1) - half)) - 1;
    const int right = int(std::ceil(std::max(x0, x1) + half)) + 1;
    const int top = int(std::floor(std::min(y0, y1) - half)) - 1;
    const int bottom = int(std::ceil(std::max(y0, y1) + half)) + 1;
    for (int j = top; j <= bottom; ++j)
        for (int i = left; i <= right; ++i) {
            const double px = i + 0.5 - x0, py = j + 0.5 - y0;
            // t projects the pixel centre onto the segment. Clamping it to 0..1 measures beyond
            // the ends to the endpoints, which rounds the caps. A zero-length segment paints a
            // disc.
            double t = length2 > 0 ? (px * vx + py * vy) / length2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            const double dx = px - t * vx, dy = py - t * vy;
            if (dx * dx + dy * dy <= half * half)
                Set(i, j, colour);
        }
}

// Edge functions give a signed area for each side.
void Canvas::FillTriangle(double ax, double ay, double bx, double by, double cx, double cy, Colour colour)
{
    auto edge = [](double x0, double y0, double x1, double y1, double px, double py) {
        return (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0);
    };
    const int left = int(std::floor(std::min({ax, bx, cx}))), right = int(std::ceil(std::max({ax, bx, cx})));
    const int top = int(std::floor(std::min({ay, by, cy}))), bottom = int(std::ceil(std::max({ay, by, cy})));
    for (int j = top; j <= bottom; ++j)
        for (int i = left; i <= right; ++i) {
            const double px = i + 0.5, py = j + 0.5;
            const double e0 = edge(ax, ay, bx, by, px, py), e1 = edge(bx, by, cx, cy, px, py),
                         e2 = edge(cx, cy, ax, ay, px, py);
            // Accepting all-positive or all-negative signs fills either winding order. Centres
            // exactly on an edge count as inside.
            if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0))
                Set(i, j, colour);
        }
}

// Same per-row Mix as FillRoundRect, with square corners.
void Canvas::VerticalGradient(int x, int y, int w, int h, Colour top, Colour bottom)
{
    for (int j = 0; j < h; ++j)
        FillRect(x, y + j, w, 1, Mix(top, bottom, j, std::max(h - 1, 1)));
}

// Copies every source pixel, black included, so nothing in the source is transparent. Pixels that
// land off this canvas are dropped by Set.
void Canvas::Paste(const Canvas& source, int x, int y)
{
    for (int j = 0; j < source.Height(); ++j)
        for (int i = 0; i < source.Width(); ++i)
            Set(x + i, y + j, source.Get(i, j));
}

bool Canvas::SavePng(const std::string& path, std::string* error) const
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        *error = path + ": cannot be written";
        return false;
    }
    // One output row of 3 bytes per pixel, refilled for each y.
    std::vector<png_byte> row(std::size_t(m_width) * 3);
    // Uses libpng's default error handling. A later failure longjmps back to the setjmp below,
    // which frees the structs, closes the file and reports an error.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(file);
        *error = path + ": PNG encoding failed";
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(m_width), png_uint_32(m_height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            const Colour c = Get(x, y);
            row[std::size_t(x) * 3] = c.r;
            row[std::size_t(x) * 3 + 1] = c.g;
            row[std::size_t(x) * 3 + 2] = c.b;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // fclose can still fail while flushing buffered data, so its result decides success.
    const bool closed = std::fclose(file) == 0;
    if (!closed)
        *error = path + ": cannot be written";
    return closed;
}
