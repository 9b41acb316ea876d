/*
 * Checks UTF-8 to UTF-16 conversion against a table of well-formed and malformed inputs. It also
 * checks that input ending in a cut sequence is never read past its terminator. The buffer-filling
 * form must stop before a character that does not fit, report the needed length when given no
 * buffer, and answer 0 or null for null input.
 */
#include "Utf8Decoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// The returned buffer goes into a unique_ptr<char16_t[]>, which frees it with delete[]; a null
// result becomes "<null>" so a failed conversion shows as a mismatch rather than a crash.
std::u16string Decode(const char* text)
{
    std::unique_ptr<char16_t[]> wide(NewWideFromUtf8(text));
    return wide ? std::u16string(wide.get()) : std::u16string(u"<null>");
}

struct Utf8Case {
    const char* name;
    const char* utf8;
    std::u16string expected;
};

// By these expected values, each byte of an overlong form, encoded surrogate, value past the top
// or five-byte lead gives its own replacement, while a sequence merely cut short gives one and the
// byte after it is decoded again.
const Utf8Case kCases[] = {
    {"ascii", "cafe", u"cafe"},
    {"two bytes", "caf\xC3\xA9", u"caf\u00E9"},
    {"three bytes", "\xE6\x96\xB0\xE9\x97\xBB", u"\u65B0\u95FB"},
    {"four bytes become a surrogate pair", "a\xF0\x9F\x8C\xA7z", u"a\xD83C\xDF27z"},
    {"highest code point", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
    {"stray continuation", "a\x80z", u"a\uFFFDz"},
    {"lead without continuation", "\xC3z", u"\uFFFDz"},
    {"cut at the end", "ab\xE6\x96", u"ab\uFFFD"},
    {"overlong two bytes", "\xC0\xAFz", u"\uFFFD\uFFFDz"},
    {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
    {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
    {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"five-byte lead", "\xF8\x88\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"broken three bytes keep the next character", "\xE6\x96" "A", u"\uFFFDA"},
    {"empty", "", u""},
};

} // namespace

TEST(Utf8Decoder, DecodesEveryFormAndReplacesWhatIsNotUtf8)
{
    for (const Utf8Case& c : kCases)
        EXPECT_EQ(Decode(c.utf8), c.expected) << c.name;
}

TEST(Utf8Decoder, NeverReadsPastTheTerminator)
{
    // The text sits at the very end of its allocation, so ASan sees any read beyond it.
    const char* texts[] = {"\xE6", "\xE6\x96", "\xF0\x9F\x8C", "\xC3", "x\xF4"};
    for (const char* t : texts) {
        const size_t n = std::strlen(t) + 1;
        std::unique_ptr<char[]> exact(new char[n]);
        std::memcpy(exact.get(), t, n);
        // Each text ends in an unfinished sequence, so the last unit decoded must be the
        // replacement character.
        EXPECT_EQ(Decode(exact.get()).back(), kReplacementChar) << t;
    }
}

TEST(Utf8Decoder, CutsAtAWholeCharacterWhenTheBufferIsShort)
{
    char16_t out[4];
    // "a" + pair + "b": the pair does not fit after "a" and a terminator in 3 units.
    EXPECT_EQ(Utf8ToWide("a\xF0\x9F\x8C\xA7" "b", out, 3), 1u);
    EXPECT_EQ(std::u16string(out), u"a");
    // With no buffer the full length comes back without the terminator: 1 for "a", 2 for the pair,
    // 1 for "b", so 4.
    EXPECT_EQ(Utf8ToWide("a\xF0\x9F\x8C\xA7" "b", nullptr, 0), 4u);
    EXPECT_EQ(Utf8ToWide(nullptr, out, 4), 0u);
    EXPECT_EQ(NewWideFromUtf8(nullptr), nullptr);
}
