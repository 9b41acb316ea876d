/*
 * Tests the magazine format by building files from text descriptions and reading them back with
 * ReadBack, and by running the header, page table and record readers directly over in-memory
 * sources. Build returns the bytes together with a map of named fields. Built::Break overwrites
 * one of those fields to make a damaged file. Each test then checks that damage is refused or cut
 * to what the file holds, while the undamaged parts still read. Other tests pin the value rules,
 * such as font size and link value adjustment, and the per-block count limits.
 */
#include "CVOString.h"
#include "KVActionRecord.h"
#include "KVCatalogBlocks.h"
#include "KVContentBlocks.h"
#include "KVLinkArea.h"
#include "KVMagFormat.h"
#include "KVMagHeader.h"
#include "KVMemSource.h"
#include "KVPageRecord.h"
#include "KVPageTable.h"
#include "KVRecordHeader.h"
#include "KVTextRun.h"
#include "MagBuilder.h"
#include "MagDescription.h"
#include "MagImages.h"
#include "MagReadBack.h"

#include <gtest/gtest.h>

using namespace mag;

namespace {

Magazine Parse(const std::string& text)
{
    // On a parse error the failure is recorded with the parser's message, but the partly filled
    // magazine is still returned.
    Magazine m;
    std::string error;
    EXPECT_TRUE(ParseDescription(text, &m, &error)) << error;
    return m;
}

// Every block kind the format has, each at least once.
const char* const kAllKinds = R"(
magazine id=77 design=480x640 catalog=1 title="Title" text2="Two" text3="Three"
magaction number=1 kind=4 value=7
magaction number=2 kind=3 text="hello"
page id=10 type=content background=jpeg:16x16
desc text="about"
area rect=1,2,101,52 order=3
text rect=1,2,101,52 color=1,2,3 flag=1
run size=14 style=1 color=9,8,7 text="run one"
run size=30 text="run two"
picture rect=5,5,50,50 image=png:8x8
picture2 rect=5,5,50,50 image=jpeg:8x8
fill rect=0,0,10,10 color=4,5,6 value=9
empty rect=0,0,20,20
action number=0 kind=1 rect=1,2,101,52 colors=1,1,1;2,2,2;3,3,3 value=200 byte=5
action number=2 kind=2 rect=3,4,203,104 colors=4,4,4;5,5,5;6,6,6 value=0x1B2
action number=5 kind=3 text="note"
action number=6 kind=4 value=123456
action number=7 kind=9
goods a=1 b=2 value=3
adgd value=4
page id=11 type=catalog background=png:4x4
style list=10,20,230,300 margins=4,2 row=30 line=1,2,3 font1=1,0,0,12 font2=0,1,0,14 font3=0,0,1,11
column id=1 title="Col one" items=1
column id=2 title="Col two"
item column=1 targets=10,12 text2="name" text3="third"
item column=2 targets=12 text2="other"
item column=0xFFFFFFFF targets=13
page id=12 type=catalog
item targets=10 text1="first" text2="second" text3="third"
item targets=
page id=13 type=content missing
)";

}  // namespace

TEST(MagazineRoundTrip, EveryBlockKindReadsBackAsBuilt)
{
    const Magazine m = Parse(kAllKinds);
    const Built built = Build(m);
    Magazine back;
    std::string problem;
    ASSERT_TRUE(ReadBack(built.bytes.data(), built.bytes.size(), &back, &problem)) << problem;

    // The reader raises link values; everything else comes back as written.
    Magazine expected = m;
    // AdjustValue leaves 200 and 0x1B2 unchanged, so the expected link values equal the ones
    // written.
    expected.pages[0].areas[0].actions[0].linkValue = 200;
    expected.pages[0].areas[0].actions[1].linkValue = 0x1B2;
    EXPECT_EQ(back.pages[0].areas[0].actions[1].linkValue, 0x1B2);
    // Page 13 is marked missing and reads back with type 2 instead of the content type it was
    // described with.
    expected.pages[3].type = 2;
    EXPECT_EQ(back.pages, expected.pages);
    EXPECT_EQ(back.texts, expected.texts);
    EXPECT_EQ(back.actions, expected.actions);
    EXPECT_EQ(back.id, 77u);
    EXPECT_EQ(back.designWidth, 480);
    EXPECT_EQ(back.firstCatalog, 1);
    // The description has no table52, so the file keeps the long layout.
    EXPECT_FALSE(back.tableAt52);
}

TEST(MagazineRoundTrip, SamplePicturesAreRealImages)
{
    const Bytes png = MakePng(3, 2, {1, 2, 3, 0});
    const Bytes jpeg = MakeJpeg(3, 2, {1, 2, 3, 0});
    // The PNG signature's first four bytes and the JPEG start-of-image marker.
    EXPECT_EQ(Bytes(png.begin(), png.begin() + 4), (Bytes{0x89, 'P', 'N', 'G'}));
    EXPECT_EQ(Bytes(jpeg.begin(), jpeg.begin() + 2), (Bytes{0xFF, 0xD8}));
}

TEST(MagazineHeader, NewFileHasNoHeaderAndNoPages)
{
    // Four tag bytes and 16 bytes of 0xFF: the id reads as all ones, yet the page count reads as 0
    // rather than 0xFFFF, the first catalog as -1, the texts as empty and the table as empty.
    Bytes file = {'K', 'V', 'A', 'G'};
    file.resize(20, 0xFF);
    KVMemSource source(file.data(), file.size());
    KVMagHeader h;
    ASSERT_TRUE(h.Read(source));
    EXPECT_EQ(h.magazineId, 0xFFFFFFFFu);
    EXPECT_EQ(h.pageCount, 0);
    EXPECT_EQ(h.firstCatalog, -1);
    CVOString text;
    h.ReadText(source, 0, &text);
    EXPECT_EQ(text.GetLength(), 0u);
    KVPageTable table;
    table.Read(source, h);
    EXPECT_EQ(table.GetCount(), 0);
}

TEST(MagazineHeader, WrongMagicIsNotAMagazineButJmagIs)
{
    Built b = Build(Parse("magazine id=1\npage id=1\n"));
    // 'jmag' is accepted as a magic and 'KVAH' is not; the same header object serves both reads.
    b.Break("header.magic", KVMagFormat::MakeTag('j', 'm', 'a', 'g'));
    KVMemSource s1(b.bytes.data(), b.bytes.size());
    KVMagHeader h;
    EXPECT_TRUE(h.Read(s1));
    b.Break("header.magic", KVMagFormat::MakeTag('K', 'V', 'A', 'H'));
    KVMemSource s2(b.bytes.data(), b.bytes.size());
    EXPECT_FALSE(h.Read(s2));
}

TEST(MagazineHeader, TablePlaceIsDecidedByTheValueAt52)
{
    struct Case {
        uint32_t at52;
        uint32_t table;
    } cases[] = {{0, 56}, {3, 56}, {10, 56}, {0xFFFFFFFF, 56}, {11, 52}, {1200, 52}};
    for (const Case& c : cases) {
        Built b = Build(Parse("magazine id=1\npage id=1\n"));
        b.Break("header.optional", c.at52);
        KVMemSource s(b.bytes.data(), b.bytes.size());
        KVMagHeader h;
        ASSERT_TRUE(h.Read(s));
        EXPECT_EQ(h.tableOffset, c.table) << c.at52;
    }
    // A file without the optional field keeps its first entry at 52 and reads whole.
    const Magazine m = Parse("magazine id=9 table52\npage id=1\narea rect=1,1,9,9\npage id=2\n");
    const Built b = Build(m);
    Magazine back;
    std::string problem;
    ASSERT_TRUE(ReadBack(b.bytes.data(), b.bytes.size(), &back, &problem)) << problem;
    EXPECT_TRUE(back.tableAt52);
    EXPECT_EQ(back.pages, m.pages);
}

TEST(MagazineHeader, TextsAtUnreadableOffsetsAreEmpty)
{
    Built b = Build(Parse("magazine id=1 title=\"abc\" text2=\"de\"\npage id=1\n"));
    // An all-ones offset and a 0xFFFF count both point past the file; the header still reads, and
    // each text comes back empty.
    b.Break("header.textOffset[0]", 0xFFFFFFFF);
    b.Break("header.text[1].count", 0xFFFF);  // runs past the end of the file
    KVMemSource s(b.bytes.data(), b.bytes.size());
    KVMagHeader h;
    ASSERT_TRUE(h.Read(s));
    CVOString t0, t1;
    h.ReadText(s, 0, &t0);
    h.ReadText(s, 1, &t1);
    EXPECT_EQ(t0.GetLength(), 0u);
    EXPECT_EQ(t1.GetLength(), 0u);
}

TEST(MagazineTable, CountIsBoundedByTheFileAndRefreshKeepsTheOldTableWhenShort)
{
    Built b = Build(Parse("magazine id=1\npage id=1\npage id=2 missing\n"));
    // 60000 entries cannot fit, so the table reads only as many 9-byte entries after offset 56 as
    // the file holds.
    b.Break("header.pageCount", 60000);
    KVMemSource s(b.bytes.data(), b.bytes.size());
    KVMagHeader h;
    ASSERT_TRUE(h.Read(s));
    KVPageTable table;
    table.Read(s, h);
    EXPECT_LE(uint64_t(table.GetCount()) * 9 + 56, b.bytes.size());

    Built ok = Build(Parse("magazine id=1\npage id=1\npage id=2 missing\n"));
    KVMemSource full(ok.bytes.data(), ok.bytes.size());
    ASSERT_TRUE(h.Read(full));
    table.Read(full, h);
    ASSERT_EQ(table.GetCount(), 2);
    // Page 2 has a table entry but is missing, so FindPresentPage answers -1 while FindPage gives
    // its index 1.
    EXPECT_EQ(table.GetPresentCount(), 1);
    EXPECT_EQ(table.FindPresentPage(2), -1);
    EXPECT_EQ(table.FindPage(2), 1);
    // A 60-byte view is too short for the table; Refresh answers false and keeps the two entries
    // read before.
    KVMemSource shortSource(ok.bytes.data(), 60);
    EXPECT_FALSE(table.Refresh(shortSource));
    EXPECT_EQ(table.GetCount(), 2);
    EXPECT_EQ(table.GetEntry(0)->pageId, 1u);
}

TEST(MagazineRecord, DamagedRecordsAreRefusedAndTheOthersStillRead)
{
    const char* desc = "magazine id=1\npage id=1\narea rect=1,1,9,9\npage id=2\narea rect=1,1,9,9\n";
    // Each case damages one field of page 0: a wrong tag, a zero or huge length, a table offset
    // past the file, an area offset or area length past the end, and an areas block length near
    // the 32-bit limit.
    struct Case {
        const char* field;
        uint64_t value;
    } cases[] = {
        {"page[0].tag", KVMagFormat::MakeTag('P', 'A', 'G', 'X')},
        {"page[0].length", 0},
        {"page[0].length", 0xFFFFFFF0},
        {"table[0].offset", 0x7FFFFFF0},
        {"page[0].areaOffset[0]", 0xFFFFFF00},
        {"page[0].area[0].length", 0xFFFFFFFF},
        {"page[0].areas.length", 0xFFFFFFF7},
    };
    for (const Case& c : cases) {
        Built b = Build(Parse(desc));
        ASSERT_TRUE(b.Break(c.field, c.value)) << c.field;
        Magazine back;
        std::string problem;
        // ReadBack reports the damage yet carries on, listing both pages and reading page 1 with
        // its area.
        EXPECT_FALSE(ReadBack(b.bytes.data(), b.bytes.size(), &back, &problem)) << c.field;
        ASSERT_EQ(back.pages.size(), 2u);
        EXPECT_TRUE(back.pages[1].present) << c.field;
        EXPECT_EQ(back.pages[1].areas.size(), 1u) << c.field;
    }
}

TEST(MagazineRecord, RecordMustLieInsideTheFile)
{
    const Built b = Build(Parse("magazine id=1\npage id=1\narea rect=1,1,9,9\n"));
    // The tag field's offset is where the record starts.
    const uint64_t at = b.fields.at("page[0].tag").offset;
    KVMemSource whole(b.bytes.data(), b.bytes.size());
    KVMemSource cut(b.bytes.data(), b.bytes.size() - 1);
    KVPageRecord rec;
    EXPECT_TRUE(rec.Locate(whole, at));
    // This is the file's last record, so it ends exactly at the file size, and a source one byte
    // shorter makes Locate refuse it.
    EXPECT_EQ(rec.offset + rec.size, b.bytes.size());
    EXPECT_FALSE(rec.Locate(cut, at));
    uint8_t small[8];
    EXPECT_TRUE(rec.Locate(whole, at));
    // Load refuses a buffer smaller than the record it located.
    EXPECT_FALSE(rec.Load(whole, small, sizeof small));
}

TEST(MagazineRules, RunFontSizesAndLinkValues)
{
    // Stored sizes up to 10 show as 12, sizes from 11 to 20 show two larger (11 as 13, 20 as 22),
    // and 21 and above show as 16.
    const std::pair<uint8_t, uint8_t> sizes[] = {{0, 12}, {9, 12}, {10, 12}, {11, 13}, {20, 22}, {21, 16}, {24, 16}, {255, 16}};
    for (auto [stored, shown] : sizes)
        EXPECT_EQ(KVTextRun::AdjustFontSize(stored), shown) << int(stored);
    // 0 reads as 240, values below 178 rise to 178, 0x0164 also reads as 178, and 200 and 0x01B2
    // stay as stored.
    const std::pair<uint16_t, uint16_t> values[] = {{0, 240}, {100, 178}, {177, 178}, {178, 178}, {200, 200}, {0x0164, 178}, {0x01B2, 0x01B2}};
    for (auto [stored, read] : values)
        EXPECT_EQ(KVLinkArea::AdjustValue(stored), read) << stored;
}

TEST(MagazineRules, LinkAreaWithAZeroFieldMeansTheWholeArea)
{
    // The first action's rect has a zero left edge and reads back as an all-zero rect; the second
    // has no zero field and reads back as written.
    const Built b = Build(Parse("magazine\npage id=1\narea rect=1,1,9,9\n"
                                "action number=0 kind=1 rect=0,5,10,20\n"
                                "action number=2 kind=1 rect=4,5,10,20\n"));
    Magazine back;
    std::string problem;
    ASSERT_TRUE(ReadBack(b.bytes.data(), b.bytes.size(), &back, &problem));
    EXPECT_EQ(back.pages[0].areas[0].actions[0].rect, (RawRect{}));
    EXPECT_EQ(back.pages[0].areas[0].actions[1].rect, (RawRect{4, 5, 10, 20}));
}

TEST(MagazineLimits, CountsAreCutToTheModelLimits)
{
    std::string d = "magazine\npage id=1 type=catalog\n";
    for (int i = 0; i < 50; ++i)
        d += "column id=" + std::to_string(i) + " title=\"c\"\n";
    for (int i = 0; i < 50; ++i)
        d += "item column=0 targets=2 text2=\"x\"\n";
    d += "page id=2\narea rect=1,1,9,9\n";
    for (int i = 0; i < 18; ++i)
        d += "empty rect=1,1,2,2\n";
    for (int i = 0; i < 18; ++i)
        d += "action number=1 kind=4 value=1\n";
    // With the area on the line before, page 2 has 66 areas in all.
    for (int i = 0; i < 65; ++i)
        d += "area rect=1,1,9,9\n";
    d += "page id=3\narea rect=1,1,9,9\n";
    for (int i = 0; i < 12; ++i)
        d += "goods a=1 value=2\nadgd value=3\n";
    d += "magaction number=1 kind=4\nmagaction number=1 kind=4\nmagaction number=1 kind=4\n"
         "magaction number=1 kind=4\nmagaction number=1 kind=4\n";
    const Built b = Build(Parse(d));
    Magazine back;
    std::string problem;
    ASSERT_TRUE(ReadBack(b.bytes.data(), b.bytes.size(), &back, &problem)) << problem;
    // 50 columns and 50 items are cut to 48 each, 66 areas to 64, 18 elements and 18 actions to
    // 16, 12 goods and 12 adgd entries to 10 each, and 5 magazine actions to 4.
    EXPECT_EQ(back.pages[0].columns.size(), 48u);
    EXPECT_EQ(back.pages[0].items.size(), 48u);
    EXPECT_EQ(back.pages[1].areas.size(), 64u);
    EXPECT_EQ(back.pages[1].areas[0].elements.size(), 16u);
    // The action block stands after all 18 stored offsets and is still found.
    EXPECT_EQ(back.pages[1].areas[0].actions.size(), 16u);
    EXPECT_EQ(back.pages[2].goods.size(), 10u);
    EXPECT_EQ(back.pages[2].adGoods.size(), 10u);
    EXPECT_EQ(back.actions.size(), 4u);
}

TEST(MagazineLimits, CountsLargerThanTheirBlocksReadOnlyWhatIsThere)
{
    // Each case raises one count above the single entry its block holds, or above what it can
    // hold.
    struct Case {
        const char* field;
        uint64_t value;
    } cases[] = {{"page[0].items.count", 48}, {"page[0].columns.count", 40},
                 {"page[1].areas.count", 64}, {"page[1].area[0].elementCount", 16},
                 {"page[1].area[0].element[0].runCount", 500}, {"page[0].item[0].targetCount", 100000},
                 {"page[1].area[0].actions.count", 16}};
    for (const Case& c : cases) {
        Built b = Build(Parse("magazine\npage id=1 type=catalog\ncolumn id=0 title=\"t\"\n"
                              "item column=0 targets=2 text2=\"x\"\npage id=2\narea rect=1,1,9,9\n"
                              "text rect=1,1,9,9\nrun text=\"a\"\naction number=1 kind=4 value=1\n"));
        ASSERT_TRUE(b.Break(c.field, c.value)) << c.field;
        Magazine back;
        std::string problem;
        // The result is not checked, only that no more entries come back than were written and
        // that a target list stays at 8 or fewer.
        ReadBack(b.bytes.data(), b.bytes.size(), &back, &problem);
        ASSERT_EQ(back.pages.size(), 2u);
        EXPECT_LE(back.pages[0].items.size(), 1u) << c.field;
        EXPECT_LE(back.pages[0].columns.size(), 1u) << c.field;
        if (!back.pages[0].items.empty()) {
            EXPECT_LE(back.pages[0].items[0].targets.size(), 8u) << c.field;
        }
    }
}

TEST(MagazineCatalog, ColumnBlockWithoutColumnsStillMarksAColumnPage)
{
    // A columns line with no column entries still marks the page as a column page.
    const Built b = Build(Parse("magazine title=\"Mag\"\npage id=1 type=catalog\ncolumns\n"
                                "item column=7 targets=2 text2=\"a\"\nitem column=7 targets=3 text2=\"b\"\n"));
    Magazine back;
    std::string problem;
    ASSERT_TRUE(ReadBack(b.bytes.data(), b.bytes.size(), &back, &problem));
    EXPECT_TRUE(back.pages[0].hasColumns);
    EXPECT_TRUE(back.pages[0].columns.empty());
    ASSERT_EQ(back.pages[0].items.size(), 2u);
    // Items keep their column number, 7 here, even though no such column exists.
    EXPECT_EQ(back.pages[0].items[1].column, 7u);
    EXPECT_EQ(back.pages[0].items[1].texts[1], u"b");
}

TEST(MagazineContent, MissingDescriptionLosesNothingOfTheAreaIndex)
{
    const Built b = Build(Parse("magazine\npage id=1\narea rect=1,2,30,40 order=2\nempty rect=1,1,2,2\n"));
    Magazine back;
    std::string problem;
    ASSERT_TRUE(ReadBack(b.bytes.data(), b.bytes.size(), &back, &problem));
    // Without a desc block the page reads as having no description, while the area's order and
    // rect still come back as written.
    EXPECT_FALSE(back.pages[0].hasDescription);
    ASSERT_EQ(back.pages[0].areas.size(), 1u);
    EXPECT_EQ(back.pages[0].areas[0].order, 2);
    EXPECT_EQ(back.pages[0].areas[0].rect, (RawRect{1, 2, 30, 40}));
}

TEST(MagazineContent, AdValuePrefersANonZeroAdgdEntry)
{
    KVContentBlocks cb;
    // With no adgd entry, the first goods entry's first two fields form the value 0x00020001, the
    // second in the high 16 bits and the first in the low, and its third field becomes extra.
    cb.goodsCount = 1;
    cb.goods[0] = {1, 2, 3};
    uint32_t value = 0, extra = 0;
    EXPECT_TRUE(cb.GetAdValue(&value, &extra));
    EXPECT_EQ(value, 0x00020001u);
    EXPECT_EQ(extra, 3u);
    cb.adGoodsCount = 1;
    // A nonzero adgd entry takes precedence and becomes the value.
    cb.adGoods[0] = 9;
    EXPECT_TRUE(cb.GetAdValue(&value, &extra));
    EXPECT_EQ(value, 9u);
}

TEST(MagazineSamples, DescriptionsOfTheShippedSamplesBuildAndReadBack)
{
    // Each shipped sample description is read whole in 4096-byte chunks, then parsed, built and
    // read back, and must keep its page count.
    for (const char* name : {"spring", "partial"}) {
        const std::string path = std::string(QUILLORA_SAMPLES_DIR) + "/" + name + ".txt";
        FILE* f = fopen(path.c_str(), "rb");
        ASSERT_TRUE(f) << path;
        std::string text;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0)
            text.append(buf, n);
        fclose(f);
        const Magazine m = Parse(text);
        const Built b = Build(m);
        Magazine back;
        std::string problem;
        ASSERT_TRUE(ReadBack(b.bytes.data(), b.bytes.size(), &back, &problem)) << name << problem;
        // Only the page count is compared here, not the page contents.
        EXPECT_EQ(back.pages.size(), m.pages.size());
    }
}
