// UTF-16 <-> UTF-8 for the host calls of the GUI layer (titles, fonts, dialogs).
#pragma once

#include <string>
#include <string_view>

namespace plat {

std::string Utf16ToUtf8(std::u16string_view text);
// Invalid sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
// Code point at text[i], advancing i past it (unpaired surrogates come back as they are).
char32_t NextCodePoint(std::u16string_view text, size_t& i);

}  // namespace plat
