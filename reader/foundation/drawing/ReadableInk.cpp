#include "ReadableInk.h"

#include "KVScreenImage.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

namespace {

constexpr uint32_t kWhite = MakeColour(255, 255, 255);
constexpr uint32_t kNearBlack = MakeColour(17, 17, 17);

double Channel(uint8_t v)
{
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const plat::Color& c)
{
    return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b);
}

double Contrast(double la, double lb)
{
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The luminances of the ground's distinct colours (a ground is mostly a fill or a gradient).
std::vector<double> GroundLuminances(const plat::Surface& s, const Rect& ground)
{
    std::unordered_set<uint32_t> pixels;
    for (int32_t y = ground.y; y < ground.y + ground.h; ++y)
        for (int32_t x = ground.x; x < ground.x + ground.w; ++x)
            pixels.insert(s.PixelAt(x, y));
    std::vector<double> out;
    out.reserve(pixels.size());
    for (uint32_t p : pixels)
        out.push_back(Luminance(plat::Color::FromPixel(p)));
    return out;
}

// The least contrast of ink against any colour of the ground.
double WorstContrast(uint32_t ink, const std::vector<double>& ground)
{
    const double li = Luminance(plat::Color::FromRef(ink));
    double worst = 21;
    for (double lg : ground)
        worst = std::min(worst, Contrast(li, lg));
    return worst;
}

// The designed colour where it reads by kReadableContrast, else white or near-black, whichever
// reads better; contrast(ink) is how an ink reads on the ground.
template <typename Contrast>
uint32_t Choose(uint32_t designed, Contrast contrast)
{
    if (contrast(designed) >= kReadableContrast)
        return designed;
    return contrast(kWhite) >= contrast(kNearBlack) ? kWhite : kNearBlack;
}

// The part of ground on the surface; false when none of it is.
bool OnSurface(const plat::Surface& s, const Rect& ground, Rect* inside)
{
    const int32_t left = std::max(ground.x, 0), top = std::max(ground.y, 0);
    const int32_t right = std::min(ground.x + ground.w, s.Width());
    const int32_t bottom = std::min(ground.y + ground.h, s.Height());
    *inside = Rect{left, top, right - left, bottom - top};
    return right > left && bottom > top;
}

}  // namespace

double RelativeLuminance(uint32_t colour)
{
    return Luminance(plat::Color::FromRef(colour));
}

double ColourContrast(uint32_t a, uint32_t b)
{
    return Contrast(Luminance(plat::Color::FromRef(a)), Luminance(plat::Color::FromRef(b)));
}

uint32_t InkThatReads(uint32_t designed, KVScreenImage* surface, const Rect& ground)
{
    const plat::Surface* s = surface ? surface->GetSurface() : nullptr;
    Rect inside;
    if (!s || !OnSurface(*s, ground, &inside))
        return designed;
    const std::vector<double> lum = GroundLuminances(*s, inside);
    return Choose(designed, [&](uint32_t ink) { return WorstContrast(ink, lum); });
}

int PlainGround(KVScreenImage* surface, const Rect& ground, uint32_t* paper)
{
    const plat::Surface* s = surface ? surface->GetSurface() : nullptr;
    Rect inside;
    if (!s || !OnSurface(*s, ground, &inside))
        return 0;
    // A colour covering three quarters is the majority: one pass finds the only candidate,
    // a second counts it (the page repaints often; no table of colours is kept).
    uint32_t candidate = 0;
    int64_t lead = 0;
    for (int32_t y = inside.y; y < inside.y + inside.h; ++y)
        for (int32_t x = inside.x; x < inside.x + inside.w; ++x) {
            const uint32_t p = s->PixelAt(x, y);
            if (lead == 0)
                candidate = p;
            lead += p == candidate ? 1 : -1;
        }
    int64_t count = 0;
    for (int32_t y = inside.y; y < inside.y + inside.h; ++y)
        for (int32_t x = inside.x; x < inside.x + inside.w; ++x)
            count += s->PixelAt(x, y) == candidate;
    if (count * 4 < int64_t(inside.w) * inside.h * 3)
        return 0;
    if (paper)
        *paper = plat::Color::FromPixel(candidate).ToRef();
    return 1;
}

uint32_t InkOnPaper(uint32_t designed, uint32_t paper)
{
    return Choose(designed, [&](uint32_t ink) { return ColourContrast(ink, paper); });
}

TextStyle StyleThatReads(const TextStyle& designed, KVScreenImage* surface, const Rect& ground)
{
    const plat::Color ink =
        plat::Color::FromRef(InkThatReads(MakeColour(designed.r, designed.g, designed.b), surface, ground));
    TextStyle style = designed;
    style.r = ink.r;
    style.g = ink.g;
    style.b = ink.b;
    return style;
}
