#include "ReducedGeometry.h"

#include "LayoutTable.h"

namespace {

constexpr int32_t kListBase = 198;

// Taken once as the program starts, from the layout table's own metric 0 (which nothing
// changes later): every screen that asks gets the same value.
const int32_t g_listBase = kListBase - LayoutTable().GetMetric(0);

bool IsWordChar(char16_t c)
{
    // Control characters are not printable; DEL is the last of them.
    if (c < 0x20 || c == 0x7F)
        return false;
    for (char16_t separator : {u' ', u',', u'.', u':', u';', u'?'})
        if (c == separator)
            return false;
    return true;
}

}  // namespace

uint32_t CountWordChars(const char16_t* text, uint32_t start, uint32_t max)
{
    if (!text)
        return 0;
    for (uint32_t i = 0; i < start; ++i)
        if (!text[i])
            return 0;
    uint32_t n = 0;
    while (n < max && text[start + n] && IsWordChar(text[start + n]))
        ++n;
    return n;
}

int32_t ReducedListBase()
{
    return g_listBase;
}
