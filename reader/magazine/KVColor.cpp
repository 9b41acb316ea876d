#include "KVColor.h"

#include "KVMemReader.h"

#include <algorithm>
#include <cmath>

int ReadColor(KVMemReader& r, KVColor* out)
{
    uint8_t b[4];
    const int ok = r.ReadColor(b);
    *out = KVColor{b[0], b[1], b[2], b[3]};
    return ok;
}

namespace {
double Channel(uint8_t value)
{
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const KVColor& c)
{
    return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b);
}
}  // namespace

double ContrastRatio(const KVColor& a, const KVColor& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
