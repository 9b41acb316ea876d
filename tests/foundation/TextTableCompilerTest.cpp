/*
 * Tests the compiler that turns numbered source lines into the binary text table, and the reader
 * that parses and looks up such tables. A source line is an index, a tab, then UTF-8 text with
 * backslash escapes. Indexes must rise, and any skipped index becomes an empty entry. Each entry
 * is stored as a little-endian 16-bit byte length, then UTF-16 text and a zero unit. Errors come
 * back as text naming the line or the fault.
 */
#include "TextTableCompiler.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// A failed compile fails the calling test with the compiler's message, but whatever table was
// built is still returned.
std::vector<uint8_t> CompileOrFail(const std::string& source)
{
    std::vector<uint8_t> table;
    std::string error;
    EXPECT_TRUE(TextTableCompiler::Compile(source, &table, &error)) << error;
    return table;
}

std::u16string At(const std::vector<uint8_t>& table, int index, bool* found)
{
    return TextTableCompiler::LookUp(table, index, found);
}

} // namespace

TEST(TextTableCompiler, EntryKIsTheKthTextAndGapsStayEmpty)
{
    // Comment and blank lines are skipped, indexes 1, 3 and 4 become empty entries, and the \r\n
    // escape becomes a real CR LF.
    const auto table = CompileOrFail("# comment\n0\t退出\n\n2\t推荐\n5\t第\\r\\n二行\n");
    bool found = false;
    EXPECT_EQ(At(table, 0, &found), u"退出");
    EXPECT_TRUE(found);
    EXPECT_EQ(At(table, 1, &found), u"");
    EXPECT_TRUE(found);
    EXPECT_EQ(At(table, 2, &found), u"推荐");
    EXPECT_EQ(At(table, 3, &found), u"");
    EXPECT_EQ(At(table, 5, &found), u"第\r\n二行");
    EXPECT_TRUE(found);
    // Past the end only found is checked; the returned text is not.
    At(table, 6, &found);
    EXPECT_FALSE(found) << "an index past the last entry must be detected";
    EXPECT_EQ(At(table, -3, &found), u"退出") << "indexes below 1 give the first entry";
}

TEST(TextTableCompiler, TableLayoutIsLengthThenTerminatedUtf16)
{
    const auto table = CompileOrFail("0\tA\n1\t\n");
    // "A" + zero: length 4; the empty entry: length 2 (just the zero unit).
    const std::vector<uint8_t> expected = {4, 0, 'A', 0, 0, 0, 2, 0, 0, 0};
    EXPECT_EQ(table, expected);
    std::vector<std::u16string> entries;
    std::string error;
    // ParseTable reads the bytes back into one string per entry, the reverse of Compile.
    ASSERT_TRUE(TextTableCompiler::ParseTable(table, &entries, &error)) << error;
    EXPECT_EQ(entries, (std::vector<std::u16string>{u"A", u""}));
}

TEST(TextTableCompiler, CharactersOutsideTheBasicPlaneBecomeSurrogatePairs)
{
    // One 4-byte UTF-8 character becomes two UTF-16 units.
    const auto table = CompileOrFail("0\t\xF0\x9F\x93\x96\n");
    bool found = false;
    EXPECT_EQ(At(table, 0, &found), std::u16string(u"\xD83D\xDCD6"));
}

TEST(TextTableCompiler, RefusesTablesOf32768BytesOrMore)
{
    // Each entry of 100 units costs 2 + 202 bytes.
    auto sourceOf = [](int count, int lastUnits) {
        std::ostringstream out;
        for (int i = 0; i < count; ++i)
            out << i << '\t' << std::string(i + 1 == count ? lastUnits : 100, 'x') << '\n';
        return out.str();
    };
    std::vector<uint8_t> table;
    std::string error;
    // 160 entries: 32640 bytes; one more of 61 units makes exactly 32766.
    ASSERT_TRUE(TextTableCompiler::Compile(sourceOf(161, 61), &table, &error)) << error;
    EXPECT_EQ(table.size(), 32766u);
    // 62 units makes exactly 32768: refused, with the reason.
    EXPECT_FALSE(TextTableCompiler::Compile(sourceOf(161, 62), &table, &error));
    EXPECT_NE(error.find("32768"), std::string::npos) << error;
}

TEST(TextTableCompiler, RefusesMalformedSourcesNamingTheLine)
{
    struct Case {
        const char* source;
        const char* says;
    };
    // The faults are: a non-numeric or negative index, an index not above the one before (a repeat
    // included), an unknown escape or a backslash at line end, invalid or overlong UTF-8, a raw
    // tab inside the text, and an index too large.
    const Case cases[] = {
        {"0\tok\nabc\tno number\n", "line 2"},
        {"0\tok\n-1\tnegative\n", "line 2"},
        {"3\tthree\n2\ttwo\n", "does not follow"},
        {"1\tone\n1\tagain\n", "does not follow"},
        {"0\tbad \\q escape\n", "escape"},
        {"0\ttrailing backslash\\\n", "escape"},
        {"0\t\xC3\x28 broken\n", "UTF-8"},
        {"0\t\xE0\x80\xAF overlong\n", "UTF-8"},
        {"0\ttab\tinside\n", "control character"},
        {"99999\ttoo far\n", "too large"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> table;
        std::string error;
        EXPECT_FALSE(TextTableCompiler::Compile(c.source, &table, &error)) << c.source;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.source << " -> " << error;
    }
}

TEST(TextTableCompiler, AcceptsCrLfLinesAndALeadingByteOrderMark)
{
    // The byte order mark is dropped, and so is each CR before LF, so the texts carry neither.
    const auto table = CompileOrFail("\xEF\xBB\xBF" "0\t一\r\n1\t二\r\n");
    bool found = false;
    EXPECT_EQ(At(table, 1, &found), u"二");
}

TEST(TextTableCompiler, ParseTableRefusesDamagedTables)
{
    // The faults are: a length past the data, an odd length, a length that is negative as a signed
    // 16-bit value, a missing zero unit, and a single stray byte.
    const std::vector<std::vector<uint8_t>> damaged = {
        {4, 0, 'A', 0},               // cut short
        {3, 0, 'A', 0, 0},            // odd length
        {0xFE, 0xFF, 0, 0},           // negative length
        {4, 0, 'A', 0, 'B', 0},       // no terminator
        {4},                          // half a length
    };
    for (const auto& table : damaged) {
        std::vector<std::u16string> entries;
        std::string error;
        EXPECT_FALSE(TextTableCompiler::ParseTable(table, &entries, &error));
        EXPECT_FALSE(error.empty());
    }
}
