// Checks the "icon" data the build produced: text tables hold every entry the
// screens read, and every sheet is the size its cells need.
#include "SkinCellTable.h"
#include "TextTableCompiler.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

namespace {

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector, which the
// tests then check for.
std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Joins the icon data folder known at build time with a file name.
std::string IconPath(const std::string& name)
{
    return std::string(QUILLORA_ICON_DATA_DIR) + "/" + name;
}

// "ui 1 2 3" lines: table name, then the indexes the screens read.
std::map<std::string, std::set<int>> ReadReferencedIndexes()
{
    // Blank lines and lines starting with # are skipped. A missing file gives an empty map, which
    // fails the size check in EveryReferencedEntryHasText.
    std::ifstream in(std::string(QUILLORA_TEST_DATA_DIR) + "/ReferencedTextIndices.txt");
    std::map<std::string, std::set<int>> referenced;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string table;
        words >> table;
        int index = 0;
        // Reading stops at the first word that is not an integer, so any numbers after it on that
        // line are not collected.
        while (words >> index)
            referenced[table].insert(index);
    }
    return referenced;
}

// Reads four bytes most significant first, the byte order PNG uses for header fields.
uint32_t BigEndian32(const std::vector<uint8_t>& bytes, std::size_t offset)
{
    return uint32_t(bytes[offset]) << 24 | uint32_t(bytes[offset + 1]) << 16 | uint32_t(bytes[offset + 2]) << 8 |
           uint32_t(bytes[offset + 3]);
}

} // namespace

TEST(AssetsTextTables, EveryReferencedEntryHasText)
{
    const std::map<std::string, std::string> files = {
        {"ui", "textres.dat"}, {"tip", "tip.txt"}, {"help", "help.txt"}};
    const auto referenced = ReadReferencedIndexes();
    // All three tables must appear in the index list; an unknown table name would make files.at
    // throw.
    ASSERT_EQ(referenced.size(), files.size());
    for (const auto& [table, indexes] : referenced) {
        const auto bytes = ReadFile(IconPath(files.at(table)));
        ASSERT_FALSE(bytes.empty()) << files.at(table);
        EXPECT_LT(bytes.size(), 32768u);
        std::vector<std::u16string> entries;
        std::string error;
        ASSERT_TRUE(TextTableCompiler::ParseTable(bytes, &entries, &error)) << error;
        for (int index : indexes) {
            bool found = false;
            // Each referenced index is looked up in the built bytes, and found must be set with a
            // non-empty text.
            const std::u16string text = TextTableCompiler::LookUp(bytes, index, &found);
            EXPECT_TRUE(found && !text.empty()) << table << " entry " << index << " is missing or empty";
        }
    }
}

TEST(AssetsTextTables, BuiltTablesMatchTheirSources)
{
    // Each source is compiled again and compared byte for byte with the built file, so a source
    // edited without a rebuild fails here.
    for (const auto& [source, table] : std::map<std::string, std::string>{
             {"textres.txt", "textres.dat"}, {"tip.txt", "tip.txt"}, {"help.txt", "help.txt"}}) {
        const auto text = ReadFile(std::string(QUILLORA_TEXT_SOURCE_DIR) + "/" + source);
        std::vector<uint8_t> compiled;
        std::string error;
        ASSERT_TRUE(TextTableCompiler::Compile(std::string(text.begin(), text.end()), &compiled, &error)) << error;
        EXPECT_EQ(compiled, ReadFile(IconPath(table))) << table;
    }
}

TEST(AssetsTextTables, CharacterWidthSampleStartsWithAWideCharacter)
{
    // The drawing code measures wide characters with the first unit of UI entry 2.
    bool found = false;
    const std::u16string text = TextTableCompiler::LookUp(ReadFile(IconPath("textres.dat")), 2, &found);
    ASSERT_TRUE(found && !text.empty());
    // U+4E00 is the first CJK unified ideograph, so the first unit must be at or above it.
    EXPECT_GE(text[0], u'\x4E00');
}

TEST(AssetsSkinSheets, EverySheetHasTheSizeItsCellsNeed)
{
    for (int s = 0; s < skin::kSheetCount; ++s) {
        const skin::Sheet sheet = static_cast<skin::Sheet>(s);
        const auto png = ReadFile(IconPath(skin::SheetFileName(sheet)));
        // A PNG begins with an 8-byte signature and then the IHDR chunk's length and type, so IHDR
        // sits at bytes 12 to 15 and the width and height at 16 and 20. 24 bytes are needed to
        // read both.
        ASSERT_GE(png.size(), 24u) << skin::SheetFileName(sheet);
        ASSERT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
        const skin::SheetSize size = skin::SheetExtent(sheet);
        EXPECT_GT(size.width, 0);
        EXPECT_EQ(BigEndian32(png, 16), uint32_t(size.width)) << skin::SheetFileName(sheet);
        EXPECT_EQ(BigEndian32(png, 20), uint32_t(size.height)) << skin::SheetFileName(sheet);
    }
    const auto logo = ReadFile(IconPath("logo.png"));
    ASSERT_GE(logo.size(), 24u);
    EXPECT_EQ(BigEndian32(logo, 16), 240u);
    EXPECT_EQ(BigEndian32(logo, 20), 320u);
}

TEST(AssetsSkinSheets, CellTableKeepsTheSlotRulesOfTheLoader)
{
    std::set<int> seen;
    for (const skin::SkinCell& cell : skin::kSkinCells) {
        EXPECT_TRUE(seen.insert(cell.index).second) << "cell " << cell.index << " listed twice";
        EXPECT_GT(cell.w, 0);
        EXPECT_GT(cell.h, 0);
        // Each set's cells come from that set's sheets only.
        const skin::Sheet s = cell.sheet;
        bool rightSet = false;
        // The index picks the set: 0 to 99, 100 to 199 and 200 to 299 each draw only on the sheets
        // named for them.
        if (cell.index < 100)
            rightSet = s == skin::Sheet::Parse || s == skin::Sheet::Other || s == skin::Sheet::OtherMask;
        else if (cell.index < 200)
            rightSet = s == skin::Sheet::MainUI || s == skin::Sheet::StdCtrUI || s == skin::Sheet::StdCtrUIMask;
        else
            rightSet = s == skin::Sheet::Global || s == skin::Sheet::GlobalMask;
        EXPECT_TRUE(rightSet) << "cell " << cell.index;
        EXPECT_LT(cell.index, 300);
        // A mask cell's ref must name a cell that exists in the table.
        if (cell.art == skin::Art::Mask) {
            EXPECT_NE(skin::FindCell(cell.ref), nullptr) << "mask " << cell.index;
        }
    }
    // A few rectangles the screens rely on.
    const skin::SkinCell* button = skin::FindCell(242);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ((std::vector<int>{button->x, button->y, button->w, button->h}), (std::vector<int>{0, 108, 36, 20}));
    EXPECT_EQ(skin::FindCell(25)->y, 384);
    EXPECT_EQ(skin::FindCell(32)->y, 552);
    // 255 lies inside the allowed range but is not listed, so FindCell gives null.
    EXPECT_EQ(skin::FindCell(255), nullptr);
}
