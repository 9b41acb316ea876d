#include "Surface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace plat {

Rect Rect::Intersect(const Rect& o) const
{
    int32_t left = std::max(x, o.x), top = std::max(y, o.y);
    int32_t right = std::min(Right(), o.Right()), bottom = std::min(Bottom(), o.Bottom());
    if (right <= left || bottom <= top)
        return Rect{};
    return Rect{left, top, right - left, bottom - top};
}

Surface::Surface(int32_t width, int32_t height, Color fill)
{
    Resize(width, height, fill);
}

void Surface::Resize(int32_t width, int32_t height, Color fill)
{
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_pixels.assign(size_t(m_width) * size_t(m_height), fill.ToPixel());
    ++m_generation;
}

uint32_t Surface::PixelAt(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    return Row(y)[x];
}

void Surface::SetPixel(int32_t x, int32_t y, Color c)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || (m_clipped && !m_clip.Contains(x, y)))
        return;
    Row(y)[x] = c.ToPixel();
    ++m_generation;
}

void Surface::FillRect(const Rect& r, Color c)
{
    Rect clip = r.Intersect(DrawArea());
    uint32_t p = c.ToPixel();
    for (int32_t y = clip.y; y < clip.Bottom(); ++y)
        std::fill(Row(y) + clip.x, Row(y) + clip.Right(), p);
    ++m_generation;
}

void Surface::Copy(int32_t x, int32_t y, const Surface& src, const Rect& srcRect)
{
    Blit(Rect{x, y, srcRect.w, srcRect.h}, src, srcRect, nullptr);
}

void Surface::StretchCopy(const Rect& dst, const Surface& src, const Rect& srcRect)
{
    Blit(dst, src, srcRect, nullptr);
}

void Surface::StretchCopyKeyed(const Rect& dst, const Surface& src, const Rect& srcRect, Color key)
{
    Blit(dst, src, srcRect, &key);
}

namespace {

// Destination columns [first, first + count) that all take source column sx.
struct ColumnRun {
    int32_t first;
    int32_t count;
    int32_t sx;
};

// The source pixels [first, last) of one axis that destination position i takes, cut to
// the source surface: where the copy shrinks, every source pixel whose position maps into
// i; else the one pixel i's position falls on.
struct Span {
    int32_t first;
    int32_t last;
};

int64_t CeilDiv(int64_t a, int64_t b)
{
    return (a + b - 1) / b;
}

Span SourceSpan(int64_t i, int32_t dstLen, int32_t srcStart, int32_t srcLen, int32_t limit)
{
    int64_t first = srcStart + i * srcLen / dstLen;
    int64_t last = first + 1;
    if (srcLen > dstLen) {
        first = srcStart + CeilDiv(i * srcLen, dstLen);
        last = srcStart + CeilDiv((i + 1) * srcLen, dstLen);
    }
    return Span{int32_t(std::clamp<int64_t>(first, 0, limit)), int32_t(std::clamp<int64_t>(last, 0, limit))};
}

// The mean of each of the pixel's four bytes over the block, rounded to the nearest.
uint32_t MeanPixel(const Surface& from, const Span& columns, const Span& rows)
{
    uint64_t sums[4] = {};
    for (int32_t y = rows.first; y < rows.last; ++y) {
        const uint32_t* row = from.Row(y);
        for (int32_t x = columns.first; x < columns.last; ++x)
            for (int byte = 0; byte < 4; ++byte)
                sums[byte] += (row[x] >> (8 * byte)) & 0xFF;
    }
    const uint64_t count = uint64_t(columns.last - columns.first) * uint64_t(rows.last - rows.first);
    uint32_t mean = 0;
    for (int byte = 0; byte < 4; ++byte)
        mean |= uint32_t((sums[byte] + count / 2) / count) << (8 * byte);
    return mean;
}

}  // namespace

// A picture drawn smaller keeps what it shows: each destination pixel is the mean of the
// source pixels that fall into it (fine stripes become their mean colour, not a pattern of
// whichever pixels a sampling hit). An axis that is not shrunk takes one pixel, as Blit.
void Surface::ShrinkBlit(const Rect& dst, const Rect& clip, const Surface& from, const Rect& srcRect)
{
    thread_local std::vector<Span> columns;
    columns.clear();
    for (int32_t i = 0; i < clip.w; ++i)
        columns.push_back(SourceSpan(clip.x + i - dst.x, dst.w, srcRect.x, srcRect.w, from.m_width));
    for (int32_t y = clip.y; y < clip.Bottom(); ++y) {
        const Span rows = SourceSpan(y - dst.y, dst.h, srcRect.y, srcRect.h, from.m_height);
        if (rows.first >= rows.last)
            continue;
        uint32_t* drow = Row(y) + clip.x;
        for (int32_t i = 0; i < clip.w; ++i)
            if (columns[size_t(i)].first < columns[size_t(i)].last)
                drow[i] = MeanPixel(from, columns[size_t(i)], rows);
    }
    ++m_generation;
}

// Every destination pixel takes the source pixel its centre falls on; source
// pixels outside the source surface leave the destination alone. The source column of
// each destination column is worked out once per copy, not once per pixel, as runs of
// destination columns that share one source column: a picture stretched wider fills each
// run with one pixel, and a copy at natural size without a key colour moves whole rows.
void Surface::Blit(const Rect& dst, const Surface& src, const Rect& srcRect, const Color* key)
{
    if (dst.IsEmpty() || srcRect.IsEmpty() || src.IsEmpty())
        return;
    Rect clip = dst.Intersect(DrawArea());
    if (clip.IsEmpty()) {
        ++m_generation;
        return;
    }
    uint32_t keyPixel = key ? key->ToPixel() : 0;
    // A copy within one surface reads from a snapshot so overlapping areas stay sound.
    Surface snapshot;
    const Surface* from = &src;
    if (&src == this) {
        snapshot = src;
        from = &snapshot;
    }
    // A key colour is left out pixel by pixel, so a keyed copy is never averaged.
    if (!key && (dst.w < srcRect.w || dst.h < srcRect.h)) {
        ShrinkBlit(dst, clip, *from, srcRect);
        return;
    }
    thread_local std::vector<ColumnRun> runs;
    runs.clear();
    runs.reserve(size_t(clip.w));
    for (int32_t i = 0; i < clip.w; ++i) {
        const int64_t sx = srcRect.x + (int64_t(clip.x + i - dst.x) * srcRect.w) / dst.w;
        if (sx < 0 || sx >= from->m_width)
            continue;
        if (!runs.empty() && runs.back().sx == sx && runs.back().first + runs.back().count == i)
            ++runs.back().count;
        else
            runs.push_back(ColumnRun{i, 1, int32_t(sx)});
    }
    if (runs.empty()) {
        ++m_generation;
        return;
    }
    const bool rowCopy = !key && dst.w == srcRect.w;
    const int32_t firstValid = runs.front().first;
    const int32_t validCount = runs.back().first + runs.back().count - firstValid;
    for (int32_t y = clip.y; y < clip.Bottom(); ++y) {
        int64_t sy = srcRect.y + (int64_t(y - dst.y) * srcRect.h) / dst.h;
        if (sy < 0 || sy >= from->m_height)
            continue;
        const uint32_t* srow = from->Row(int32_t(sy));
        uint32_t* drow = Row(y) + clip.x;
        if (rowCopy) {
            // At natural size the valid columns are one run of consecutive source pixels.
            std::copy_n(srow + runs.front().sx, validCount, drow + firstValid);
            continue;
        }
        for (const ColumnRun& run : runs) {
            const uint32_t p = srow[run.sx];
            if (key && p == keyPixel)
                continue;
            std::fill_n(drow + run.first, run.count, p);
        }
    }
    ++m_generation;
}

void Surface::DrawRectangle(const Rect& r, const Pen& pen, const Brush& brush)
{
    if (r.IsEmpty())
        return;
    DrawShape(r, std::vector<int32_t>(size_t(r.h), 0), pen, brush);
}

void Surface::DrawRoundRect(const Rect& r, int32_t ellipseWidth, int32_t ellipseHeight, const Pen& pen,
                            const Brush& brush)
{
    if (r.IsEmpty())
        return;
    double rx = std::clamp(ellipseWidth, 0, r.w) / 2.0;
    double ry = std::clamp(ellipseHeight, 0, r.h) / 2.0;
    std::vector<int32_t> inset(size_t(r.h), 0);
    if (rx > 0 && ry > 0) {
        for (int32_t j = 0; j < r.h; ++j) {
            double centre = j + 0.5;
            double dy = 0;
            if (centre < ry)
                dy = ry - centre;
            else if (centre > r.h - ry)
                dy = centre - (r.h - ry);
            double t = dy / ry;
            double dx = rx * std::sqrt(std::max(0.0, 1.0 - t * t));
            inset[size_t(j)] = int32_t(std::lround(rx - dx));
        }
    }
    DrawShape(r, inset, pen, brush);
}

// A shape is one span per row, inset from both sides; the outline is every
// pixel of the shape with a neighbour outside it.
void Surface::DrawShape(const Rect& r, const std::vector<int32_t>& inset, const Pen& pen, const Brush& brush)
{
    auto inside = [&](int32_t j, int32_t i) {
        if (j < 0 || j >= r.h)
            return false;
        int32_t in = inset[size_t(j)];
        return i >= in && i < r.w - in;
    };
    // The draw area is taken once, so a clipped shape costs no more than a whole one.
    const Rect area = DrawArea();
    const uint32_t penPixel = pen.color.ToPixel(), brushPixel = brush.color.ToPixel();
    auto put = [&](int32_t x, int32_t y, uint32_t pixel) {
        if (area.Contains(x, y))
            Row(y)[x] = pixel;
    };
    for (int32_t j = 0; j < r.h; ++j) {
        int32_t in = inset[size_t(j)];
        for (int32_t i = in; i < r.w - in; ++i) {
            bool edge = !inside(j - 1, i) || !inside(j + 1, i) || !inside(j, i - 1) || !inside(j, i + 1);
            if (edge && !pen.null)
                put(r.x + i, r.y + j, penPixel);
            else if (!brush.hollow)
                put(r.x + i, r.y + j, brushPixel);
        }
    }
    ++m_generation;
}

void Surface::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Color c)
{
    int32_t dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    int32_t sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int32_t err = dx + dy;
    int32_t x = x1, y = y1;
    const Rect area = DrawArea();
    const uint32_t pixel = c.ToPixel();
    while (x != x2 || y != y2) {
        if (area.Contains(x, y))
            Row(y)[x] = pixel;
        int32_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    ++m_generation;
}

}  // namespace plat
