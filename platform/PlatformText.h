// Conversion between the program's UTF-16 text and the host's UTF-8, used wherever
// the layer hands text to Linux (file names, environment values).
#pragma once

#include <string>

namespace plat {

// Answers false (and leaves out empty) on an unpaired surrogate.
bool Utf16ToUtf8(const char16_t* text, std::string* out);
// Answers false (and leaves out empty) on malformed UTF-8.
bool Utf8ToUtf16(const std::string& text, std::u16string* out);

}  // namespace plat
