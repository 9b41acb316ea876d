// UTF-16 names from packages and the installer become UTF-8 host names and back.
#pragma once

#include <string>

namespace renovix {

// Answers false for an unpaired surrogate or an embedded NUL; out is then unspecified.
bool Utf16ToUtf8(const std::u16string& text, std::string& out);
// Answers false for malformed UTF-8 (overlong forms, surrogates, values past U+10FFFF) or a NUL.
bool Utf8ToUtf16(const std::string& text, std::u16string& out);
// For texts shown to the user: malformed bytes become U+FFFD instead of failing.
std::u16string Utf8ToUtf16Lossy(const std::string& text);

}  // namespace renovix
