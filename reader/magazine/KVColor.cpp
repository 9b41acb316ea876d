/*
 * Reads file colours byte by byte and compares two colours through the shared contrast helper.
 */
#include "KVColor.h"

#include "KVMemReader.h"
#include "ReadableInk.h"

int ReadColor(KVMemReader& r, KVColor* out)
{
    uint8_t b[4];
    const int ok = r.ReadColor(b);
    *out = KVColor{b[0], b[1], b[2], b[3]};
    return ok;
}

double ContrastRatio(const KVColor& a, const KVColor& b)
{
    return ColourContrast(a.ToRgb(), b.ToRgb());
}
