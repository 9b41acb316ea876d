/*
 * Checks renovix::ReadUpdateInfo against a table of update.txt contents. Each case writes the file
 * into a fresh temporary folder, or writes no file when the content is empty. It then reads the
 * folder and compares the resulting title and executable. Content that is rejected as a whole
 * gives both defaults. A usable title with an executable that is not a bare file name keeps the
 * title and defaults only the executable.
 */
#include <gtest/gtest.h>

#include "TempDir.h"
#include "UpdateInfo.h"

namespace {

// One row of the table. The name also becomes the test's suffix and its printed form.
struct InfoCase {
    const char* name;
    std::string content;  // empty: no file at all
    std::u16string title;
    std::u16string executable;
};

// Makes gtest print a case by its name in failure messages.
void PrintTo(const InfoCase& c, std::ostream* os) { *os << c.name; }

class UpdateInfoTest : public ::testing::TestWithParam<InfoCase> {};

TEST_P(UpdateInfoTest, ReadsTitleAndExecutable)
{
    TempDir dir;
    // Empty content means no file at all, so a zero-byte file is never tested. Whitespace-only
    // content is covered by OnlySpace instead.
    if (!GetParam().content.empty())
        dir.WriteText("update.txt", GetParam().content);
    const auto info = renovix::ReadUpdateInfo(dir.Path());
    EXPECT_EQ(info.title, GetParam().title);
    EXPECT_EQ(info.executable, GetParam().executable);
}

std::string Utf16Le(const std::u16string& text)
{
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text)
        bytes += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    return bytes;
}

// Utf16OddLength appends one stray byte, so the UTF-16 body no longer splits into whole code
// units, and both defaults are expected. TooLarge is 13 + 5000 = 5013 bytes and is rejected
// entirely, even though its first two words are valid.
INSTANTIATE_TEST_SUITE_P(
    Files, UpdateInfoTest,
    ::testing::Values(
        InfoCase{"NoFile", "", u"\u7fbd\u9605", u"Quillora.exe"},
        InfoCase{"OnlySpace", " \r\n", u"\u7fbd\u9605", u"Quillora.exe"},
        InfoCase{"TitleOnly", "Reader", u"Reader", u"Quillora.exe"},
        InfoCase{"Both", "Reader\n\rReader.exe", u"Reader", u"Reader.exe"},
        InfoCase{"ThirdWordIgnored", "Reader Reader.exe more", u"Reader", u"Reader.exe"},
        InfoCase{"Utf8WithMark", "\xEF\xBB\xBF\xE9\x98\x85\xE8\xAF\xBB r.exe", u"\u9605\u8BFB", u"r.exe"},
        InfoCase{"Utf16WithMark", Utf16Le(u"\u9605\u8BFB\r\nr.exe"), u"\u9605\u8BFB", u"r.exe"},
        InfoCase{"Utf16OddLength", Utf16Le(u"ab cd") + "x", u"\u7fbd\u9605", u"Quillora.exe"},
        InfoCase{"BadUtf8", "Rea\xFF" "der r.exe", u"\u7fbd\u9605", u"Quillora.exe"},
        InfoCase{"NulInside", std::string("Reader\0 r.exe", 13), u"\u7fbd\u9605", u"Quillora.exe"},
        InfoCase{"TooLarge", "Reader r.exe " + std::string(5000, ' '), u"\u7fbd\u9605", u"Quillora.exe"},
        InfoCase{"ParentPath", "Reader ../../bin/sh", u"Reader", u"Quillora.exe"},
        InfoCase{"AbsolutePath", "Reader /bin/sh", u"Reader", u"Quillora.exe"},
        InfoCase{"BackslashPath", "Reader sub\\r.exe", u"Reader", u"Quillora.exe"},
        InfoCase{"Drive", "Reader C:r.exe", u"Reader", u"Quillora.exe"},
        InfoCase{"Dots", "Reader ..", u"Reader", u"Quillora.exe"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
