// Helpers of the 176 x 220 screens: the length of a word and the base value the lists are
// placed by.
#pragma once

#include <cstdint>

// The characters from text[start] on that belong to one word (printable, and none of
// space , . : ; ? or DEL), at most max. The text ends at its terminator: a start past it
// counts nothing.
uint32_t CountWordChars(const char16_t* text, uint32_t start, uint32_t max);

// The value the 176 x 220 screens place their lists by: 198 less layout metric 0, taken once
// at program start (the option pages' explanation rows stand from it).
int32_t ReducedListBase();
