// Bounded copies of the texts that feed documents hand to the screens: addresses go out
// whole or not at all (a cut address would fetch another page), titles are cut to fit.
#pragma once

#include <cstdint>

namespace feedtext {

// An address (link) as 8-bit text into out (size bytes with the terminator): 1 when the
// whole link is ASCII and fits; else 0 and out is empty.
int LinkToAscii(const char16_t* link, char* out, uint32_t size);
// A title cut to fit capacity units with its terminator; NULL gives an empty text.
void CopyTitle(char16_t* out, const char16_t* title, uint32_t capacity);

}  // namespace feedtext
