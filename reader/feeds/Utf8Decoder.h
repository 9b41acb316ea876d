// UTF-8 to UTF-16 for the texts of downloaded XML documents.
#pragma once

#include <cstdint>

constexpr char16_t kReplacementChar = 0xFFFD;

// Decodes the zero-terminated src into dst (capacity units with the terminator; the text
// is cut at a whole character when it does not fit) and answers the units written.
// With dst NULL it answers the units the whole text needs, terminator excluded.
// Characters beyond the basic plane become surrogate pairs. A stray byte, or the valid
// beginning of a sequence that breaks off (cut short, overlong form, encoded surrogate,
// value past U+10FFFF), becomes one U+FFFD, and decoding goes on with the next byte.
// No byte past the terminator is read.
uint32_t Utf8ToWide(const char* src, char16_t* dst, uint32_t capacity);
// The decoded text in a new[] buffer (the caller deletes it); NULL for a NULL src.
char16_t* NewWideFromUtf8(const char* src);
