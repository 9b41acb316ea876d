// The reply cursor reads a wire string through the packet's one string reader and only
// notes, for the reply as a whole, a string whose count runs past the body.
#include "ReplyCursor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

TEST(ReplyCursor, WireStringsAreReadByThePacketAndAStringPastTheBodyMakesTheReplyShort)
{
    struct Case {
        const char* name;
        Bytes data;  // the string, then one byte 0x7E that follows it
        uint32_t capacity;
        int copied;
        uint32_t consumed;
        int ok;
    } cases[] = {
        {"whole string", {3, 0, 'a', 0, 'b', 0, 0, 0, 0x7E}, 8, 1, 8, 1},
        // Only the count is taken: what follows is read from the string's units.
        {"no terminator", {3, 0, 'a', 0, 'b', 0, 'c', 0, 0x7E}, 8, 0, 2, 1},
        {"longer than the field", {3, 0, 'a', 0, 'b', 0, 0, 0, 0x7E}, 2, 0, 8, 1},
        {"zero count", {0, 0, 0x7E}, 8, 0, 2, 1},
        {"count past the body", {5, 0, 'a', 0, 0, 0, 0x7E}, 8, 0, 0, 0},
        {"count cut in half", {3}, 8, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReplyCursor cursor(c.data.data(), uint32_t(c.data.size()));
        char16_t out[8];
        std::fill(std::begin(out), std::end(out), u'#');
        EXPECT_EQ(cursor.ReadWString(out, c.capacity), c.copied);
        EXPECT_EQ(cursor.Offset(), c.consumed);
        EXPECT_EQ(cursor.Ok(), c.ok);
        if (c.copied)
            EXPECT_EQ(std::u16string(out), u"ab");
        else
            EXPECT_EQ(out[0], u'#') << "the field is untouched";
    }
}

TEST(ReplyCursor, AStringSteppedOverWithoutAFieldIsConsumedAsTheReaderWould)
{
    const Bytes data = {2, 0, 'x', 0, 0, 0, 1, 0, 0, 0};
    ReplyCursor cursor(data.data(), uint32_t(data.size()));
    EXPECT_EQ(cursor.ReadWString(nullptr, 0), 0);
    EXPECT_EQ(cursor.Offset(), 6u);
    char16_t out[1] = {u'#'};
    EXPECT_EQ(cursor.ReadWString(out, 1), 1);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(cursor.Remaining(), 0u);
    EXPECT_EQ(cursor.Ok(), 1);
}

TEST(ReplyCursor, AListFieldKeepsWhatFitsOfAStringTheOneReaderTookWhole)
{
    struct Case {
        const char* name;
        Bytes data;  // the string, then one byte 0x7E that follows it
        uint32_t capacity;
        std::u16string field;
        uint32_t consumed;
        int ok;
    } cases[] = {
        {"fits", {3, 0, 'a', 0, 'b', 0, 0, 0, 0x7E}, 8, u"ab", 8, 1},
        {"cut to the field", {4, 0, 'a', 0, 'b', 0, 'c', 0, 0, 0, 0x7E}, 3, u"ab", 10, 1},
        {"no terminator", {3, 0, 'a', 0, 'b', 0, 'c', 0, 0x7E}, 8, u"", 2, 1},
        {"zero count", {0, 0, 0x7E}, 8, u"", 2, 1},
        {"count past the body", {5, 0, 'a', 0, 0, 0, 0x7E}, 8, u"", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReplyCursor cursor(c.data.data(), uint32_t(c.data.size()));
        char16_t out[8];
        std::fill(std::begin(out), std::end(out), u'#');
        cursor.WStringCut(out, c.capacity);
        EXPECT_EQ(std::u16string(out), c.field);
        EXPECT_EQ(cursor.Offset(), c.consumed);
        EXPECT_EQ(cursor.Ok(), c.ok);
    }
}

}  // namespace
