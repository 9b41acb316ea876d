// Helpers on zero-terminated wide (UTF-16) and 8-bit strings.
#pragma once

#include <cstdint>

uint32_t WStrLen(const char16_t* text);
char16_t* WStrCopy(char16_t* dst, const char16_t* src);
char16_t* WStrAppend(char16_t* dst, const char16_t* src);
// Appends exactly n units of src and no terminator (the caller's buffer is zeroed).
void WStrAppendN(char16_t* dst, const char16_t* src, uint32_t n);
int WStrEqual(const char16_t* a, const char16_t* b);
int WStrEqualNoCase(const char16_t* a, const char16_t* b);
char* CopyAnsiBounded(char* dst, const char* src, uint32_t size);
char16_t* AnsiToWide(const char* src, char16_t* dst);
int WideToAnsi(const char16_t* src, char* dst, uint32_t size);
uint32_t WStrToUInt(const char16_t* text);
char16_t* UIntToWStr(uint32_t value, char16_t* out, uint32_t radix);
int IsNameChar(char16_t c);
// 1 when the low three bytes (r, g, b) of two colours are equal.
int SameRgb(uint32_t a, uint32_t b);
// A heap copy of an 8-bit text, freed with free(); NULL for NULL or when memory runs out.
char* StrDupAnsi(const char* text);

// Bounded forms for building paths and texts into fixed buffers: they copy or append only when
// the whole result and its terminator fit `capacity` units, and answer 1 then, else 0 with dst
// unchanged.
int WStrCopyBounded(char16_t* dst, const char16_t* src, uint32_t capacity);
int WStrAppendBounded(char16_t* dst, const char16_t* src, uint32_t capacity);
