/*
 * Copies feed texts into fixed buffers: a link is converted only when every unit is printable
 * ASCII (0x20 to 0x7E) and it fits with its terminator, else out is left empty; a title is cut by
 * CopyCut.
 */
#include "FeedText.h"

#include "TextCut.h"

namespace feedtext {

int LinkToAscii(const char16_t* link, char* out, uint32_t size)
{
    if (!out || size == 0)
        return 0;
    out[0] = 0;
    if (!link || !link[0])
        return 0;
    uint32_t n = 0;
    for (; link[n]; ++n) {
        if (n + 1 >= size || link[n] > 0x7E || link[n] < 0x20) {
            out[0] = 0;
            return 0;
        }
        out[n] = char(link[n]);
    }
    out[n] = 0;
    return 1;
}

void CopyTitle(char16_t* out, const char16_t* title, uint32_t capacity)
{
    if (out && capacity)
        CopyCut(out, title, capacity);
}

}  // namespace feedtext
