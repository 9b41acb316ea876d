// Conversion between the program's UTF-16 text and the host's UTF-8. The checked forms
// serve file names and environment values, where a bad sequence must not silently become
// another name; the lenient forms serve what is only shown (titles, fonts, dialogs).
#pragma once

#include <string>
#include <string_view>

namespace plat {

// Answers false (and leaves out empty) on an unpaired surrogate.
bool Utf16ToUtf8(const char16_t* text, std::string* out);
// Answers false (and leaves out empty) on malformed UTF-8.
bool Utf8ToUtf16(const std::string& text, std::u16string* out);

// Unpaired surrogates and invalid sequences become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);

// Code point at text[i], advancing i past it (unpaired surrogates come back as they are).
char32_t NextCodePoint(std::u16string_view text, size_t& i);

}  // namespace plat
