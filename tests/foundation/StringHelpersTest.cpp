/*
 * Pins down edge behaviour of the string helpers. This covers null arguments, copying and
 * appending UTF-16 text with and without bounds, letter-only case folding, and narrowing and
 * widening between char and char16_t. It also covers parsing and printing unsigned numbers, the
 * name-character table, colours compared on their low three bytes, and heap copies. Some helpers
 * write no terminator, so the tests first fill buffers with a marker and check that it survives.
 */
#include "StringHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

TEST(StringHelpers, NullHandling)
{
    // Each null call must leave buf as "x". Two null strings do not compare equal.
    char16_t buf[8] = u"x";
    EXPECT_EQ(WStrLen(nullptr), 0u);
    EXPECT_EQ(WStrCopy(nullptr, u"a"), nullptr);
    EXPECT_EQ(WStrCopy(buf, nullptr), nullptr);
    EXPECT_EQ(WStrAppend(buf, nullptr), nullptr);
    EXPECT_EQ(WStrEqual(nullptr, nullptr), 0);
    EXPECT_EQ(WStrEqualNoCase(u"a", nullptr), 0);
    EXPECT_EQ(CopyAnsiBounded(nullptr, "a", 4), nullptr);
    EXPECT_EQ(WideToAnsi(nullptr, reinterpret_cast<char*>(buf), 4), -1);
    EXPECT_EQ(StrDupAnsi(nullptr), nullptr);
    WStrAppendN(buf, nullptr, 2);
    WStrAppendN(nullptr, u"ab", 2);
    EXPECT_EQ(std::u16string(buf), u"x");
}

TEST(StringHelpers, CopyAppendAndCompare)
{
    char16_t buf[16] = {0};
    WStrCopy(buf, u"ab");
    WStrAppend(buf, u"cd");
    EXPECT_EQ(std::u16string(buf), u"abcd");
    buf[6] = u'#';
    WStrAppendN(buf, u"efgh", 2);
    EXPECT_EQ(buf[4], u'e');
    EXPECT_EQ(buf[5], u'f');
    EXPECT_EQ(buf[6], u'#') << "exactly n units: no terminator written";
    // WStrAppendN wrote no zero after "ef", so the text is ended by hand before it is read as a
    // string.
    buf[6] = 0;
    WStrAppendN(buf, u"xyz", 0);
    EXPECT_EQ(std::u16string(buf), u"abcdef");
    EXPECT_EQ(WStrEqual(u"abc", u"abc"), 1);
    EXPECT_EQ(WStrEqual(u"abc", u"abcd"), 0);
    EXPECT_EQ(WStrEqualNoCase(u"AbC", u"aBc"), 1);
    // '[' and '{' differ by the same 0x20 as 'A' and 'a', yet they stay unequal.
    EXPECT_EQ(WStrEqualNoCase(u"a[", u"A{"), 0) << "only A-Z fold";
}

TEST(StringHelpers, BoundedCopies)
{
    char out[4];
    struct Case {
        const char* src;
        const char* expected;
    } cases[] = {{"abc", "abc"}, {"abcd", "abc"}, {"abcdef", "abc"}, {"", ""}};
    for (const auto& c : cases) {
        std::memset(out, 'x', sizeof out);
        // With size 4, at most 3 characters are copied and a zero always follows. The 'x' fill
        // would show a missing terminator.
        EXPECT_EQ(CopyAnsiBounded(out, c.src, 4), out);
        EXPECT_STREQ(out, c.expected) << c.src;
    }

    char16_t buf[6] = u"ab";
    // "ab" + "cde" plus the zero fills all 6 units, so it is accepted. Adding "f" would need 7, so
    // it is refused and buf keeps "abcde".
    EXPECT_EQ(WStrAppendBounded(buf, u"cde", 6), 1);
    EXPECT_EQ(WStrAppendBounded(buf, u"f", 6), 0);
    EXPECT_EQ(std::u16string(buf), u"abcde");
    // "123456" needs 7 units with its zero and is refused. "12345" fits exactly.
    EXPECT_EQ(WStrCopyBounded(buf, u"123456", 6), 0);
    EXPECT_EQ(WStrCopyBounded(buf, u"12345", 6), 1);
}

TEST(StringHelpers, NarrowAndWiden)
{
    char16_t wide[8];
    std::fill(std::begin(wide), std::end(wide), u'#');
    // The byte 0x80 is read as a signed char, -128, which widens to 0xFF80. The '#' marker shows
    // the end is left unwritten.
    AnsiToWide("ab\x80", wide);
    EXPECT_EQ(wide[0], u'a');
    EXPECT_EQ(wide[2], char16_t(0xFF80)) << "bytes from 0x80 are sign-extended";
    EXPECT_EQ(wide[3], u'#') << "no terminator written";

    char narrow[4];
    // The result is the count of characters written when the text and its zero fit. "abcd" would
    // need 5 bytes in a buffer of 4, so it returns -1. A character outside one byte keeps only its
    // low byte.
    EXPECT_EQ(WideToAnsi(u"abc", narrow, 4), 3);
    EXPECT_STREQ(narrow, "abc");
    EXPECT_EQ(WideToAnsi(u"abcd", narrow, 4), -1);
    EXPECT_EQ(WideToAnsi(u"\u4e41", narrow, 4), 1);
    EXPECT_EQ(uint8_t(narrow[0]), 0x41) << "the low byte of each character";
}

TEST(StringHelpers, WStrToUIntCases)
{
    struct Case {
        const char16_t* text;
        uint32_t value;
    } cases[] = {
        {u"0", 0}, {u"42", 42}, {u"4294967295", 4294967295u}, {u"0000000007", 7},
        {u"12a", 0}, {u"", 0}, {nullptr, 0}, {u"12345678901", 0}, {u"-1", 0}, {u" 1", 0},
        {u"\u0131", 0},  // its low byte is a digit, the character is not
    };
    // Any text that is not entirely decimal digits gives 0, as do null, a sign, a leading space
    // and values past 4294967295. Leading zeros are accepted. A result of 0 is therefore
    // ambiguous.
    for (const auto& c : cases)
        EXPECT_EQ(WStrToUInt(c.text), c.value) << (c.text ? std::string(c.text, c.text + WStrLen(c.text)) : "null");
}

TEST(StringHelpers, UIntToWStrRadixes)
{
    // The digits are uppercase and the radix can go up to 36. The maximum in radix 2 is 32 digits
    // plus a zero, so out must hold at least 33 units.
    char16_t out[40];
    EXPECT_EQ(std::u16string(UIntToWStr(0, out, 10)), u"0");
    EXPECT_EQ(std::u16string(UIntToWStr(4294967295u, out, 10)), u"4294967295");
    EXPECT_EQ(std::u16string(UIntToWStr(255, out, 16)), u"FF");
    EXPECT_EQ(std::u16string(UIntToWStr(35, out, 36)), u"Z");
    EXPECT_EQ(std::u16string(UIntToWStr(5, out, 2)), u"101");
    EXPECT_EQ(WStrLen(UIntToWStr(4294967295u, out, 2)), 32u);
}

TEST(StringHelpers, IsNameCharTable)
{
    // Quote, letters, digits, tilde, both slashes and underscore count as name characters. The
    // list below, including DEL, a CJK character and zero, does not.
    for (char16_t c : {u'"', u'a', u'Z', u'0', u'~', u'/', u'\\', u'_'})
        EXPECT_EQ(IsNameChar(c), 1) << int(c);
    for (char16_t c : {u' ', u'!', u',', u'.', u':', u';', u'?', char16_t(0x7F), char16_t(0x4E2D), char16_t(0)})
        EXPECT_EQ(IsNameChar(c), 0) << int(c);
}

TEST(StringHelpers, SameRgbComparesTheLowThreeBytes)
{
    const struct {
        uint32_t a, b;
        int expected;
    } cases[] = {
        {0x00112233, 0x00112233, 1}, {0xAA112233, 0x00112233, 1}, {0xFF000000, 0x00000000, 1},
        {0x00112233, 0x00112234, 0}, {0x00112233, 0x00122233, 0}, {0x00112233, 0x00102233, 0},
    };
    // Only the top byte is ignored. A change in any of the three low bytes makes the colours
    // differ.
    for (const auto& c : cases)
        EXPECT_EQ(SameRgb(c.a, c.b), c.expected) << std::hex << c.a << " " << c.b;
}

TEST(StringHelpers, StrDupAnsiCopiesOntoTheHeap)
{
    const char text[] = "hello";
    // The copy is a new heap buffer, released with std::free, even for an empty string.
    char* copy = StrDupAnsi(text);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, text);
    EXPECT_STREQ(copy, "hello");
    std::free(copy);
    char* empty = StrDupAnsi("");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty[0], 0);
    std::free(empty);
}
