/*
 * Tests a KVMag opened straight over magazine files that the fixture builds from text
 * descriptions: failing to open, turning with wraparound, skipping pages that have not arrived,
 * finding pages written after opening, asking for missing pages, and surviving damaged records.
 * SixPages writes the description, the fixture's Open writes and opens it, and Index reads back
 * where the reader stands. The fixture's s_readingPages and s_requests lists record what the
 * magazine reported, so a test clears them before the step it checks. An Open whose second
 * argument is 0 gives a magazine that asks for no pages.
 */
#include "KVCatalog.h"
#include "KVContentPage.h"
#include "KVScreenImage.h"
#include "MagazineFixture.h"

namespace {

// Six content pages with ids 100..105; the ones listed in `missing` have not arrived.
std::string SixPages(std::initializer_list<int> missing = {})
{
    // With no catalog, index i holds id 100 + i, which checks such as index 4 giving id 104 rely
    // on.
    std::string text = "magazine id=9 design=240x320 catalog=-1 title=\"T\"\n";
    for (int i = 0; i < 6; ++i) {
        text += "page id=" + std::to_string(100 + i) + " type=content background=png:8x8";
        // Missing is matched by index, so {3, 4} leaves ids 103 and 104 absent.
        for (int m : missing)
            if (m == i)
                text += " missing";
        text += "\n";
    }
    return text;
}

// Counts exact colour matches inside r, which must lie within the surface; the default covers the
// whole 240x320 screen.
int CountColour(KVScreenImage& s, plat::Color c, Rect r = Rect{0, 0, 240, 320})
{
    int n = 0;
    for (int32_t y = r.y; y < r.y + r.h; ++y)
        for (int32_t x = r.x; x < r.x + r.w; ++x)
            n += s.GetSurface()->ColorAt(x, y) == c;
    return n;
}

int32_t Index(KVMag& m)
{
    return m.GetCurrentPageIndex();
}

}  // namespace

TEST_F(MagazineTest, MissingOrForeignFileFails)
{
    KVMag none(u"\\nowhere\\x.hmag", 240, 320, 1, 0);
    EXPECT_TRUE(none.HasFailed());
    EXPECT_EQ(none.GetPage(0, KVMag::kForwards), nullptr);

    WriteFile(std::vector<uint8_t>(64, 'x'));
    KVMag foreign(WidePath().c_str(), 240, 320, 1, 0);
    EXPECT_TRUE(foreign.HasFailed());
    EXPECT_EQ(foreign.GetError(), KVMag::kErrorNotMagazine);
    // A failed magazine answers a turn with 1 and keeps no current page.
    EXPECT_EQ(foreign.NextPage(), 1);  // nothing to turn to, nothing breaks
    EXPECT_EQ(foreign.GetCurrentPage(), nullptr);
}

TEST_F(MagazineTest, TurningWrapsAroundBothWays)
{
    // GetPage(5) is not recorded in s_readingPages; only the three turns are, each with the index
    // it reached: 5 to 0, 0 to 5, then 5 to 4.
    auto m = Open(SixPages(), 0);
    ASSERT_FALSE(m->HasFailed());
    EXPECT_EQ(m->GetPageCount(), 6);
    ASSERT_NE(m->GetPage(5, KVMag::kForwards), nullptr);
    m->NextPage();
    EXPECT_EQ(Index(*m), 0);
    m->PrevPage();
    EXPECT_EQ(Index(*m), 5);
    m->PrevPage();
    EXPECT_EQ(Index(*m), 4);
    EXPECT_EQ(m->GetCurrentPage()->GetPageId(), 104u);
    EXPECT_EQ(s_readingPages, (std::vector<uint16_t>{0, 5, 4}));
}

TEST_F(MagazineTest, TurningSkipsMissingPagesInTheDirectionOfTravel)
{
    auto m = Open(SixPages({3, 4}));
    ASSERT_NE(m->GetPage(2, KVMag::kForwards), nullptr);
    // 1 means a present page lies ahead; 2, as checked below, means going forward can only wrap to
    // the start.
    EXPECT_EQ(m->HasNextPresentPage(), 1);
    m->NextPage();
    EXPECT_EQ(Index(*m), 5);
    m->PrevPage();
    EXPECT_EQ(Index(*m), 2);
    // Nothing present before page 0 going backwards from 1: the shown page stays.
    auto only = Open(SixPages({0, 1, 2, 3, 4}));
    ASSERT_NE(only->GetPage(5, KVMag::kForwards), nullptr);
    // Going backwards from 4, every page down to 0 is missing, so the search finds nothing and
    // page 105 stays shown.
    EXPECT_EQ(only->GetPage(4, KVMag::kBackwards)->GetPageId(), 105u);
    EXPECT_EQ(only->HasNextPresentPage(), 2);
}

TEST_F(MagazineTest, AnArrivedPageIsFoundByTheRefreshButReachedOnALaterTurn)
{
    mag::Built built = mag::Build(Describe(SixPages()));
    const mag::Field page3 = built.fields.at("table[3].offset");
    // Rebuilds page 3's little-endian offset from its four bytes, highest first, so the offset can
    // be written back later.
    uint32_t offset3 = 0;
    for (int i = 3; i >= 0; --i)
        offset3 = offset3 << 8 | built.bytes[page3.offset + i];
    // An all-ones offset marks an entry as not yet written, which leaves 4 of the 6 present.
    built.Break("table[3].offset", 0xFFFFFFFF);
    built.Break("table[4].offset", 0xFFFFFFFF);
    auto m = Open(built);
    EXPECT_EQ(m->GetPresentCount(), 4);
    ASSERT_NE(m->GetPage(2, KVMag::kForwards), nullptr);
    EXPECT_EQ(m->HasNextPresentPage(), 1);

    PatchFile(page3.offset, offset3, 4);  // the worker wrote page 3 meanwhile
    // This turn already lands on 5, so the refresh marks page 3 present without stopping on it.
    m->NextPage();
    EXPECT_EQ(Index(*m), 5);
    EXPECT_TRUE(m->GetPageEntry(3)->IsPresent());
    m->PrevPage();  // page 4 is still missing
    EXPECT_EQ(Index(*m), 3);
}

TEST_F(MagazineTest, PagesBeyondTheTableAreRequestedOnlyWhileIncomplete)
{
    auto partial = Open(SixPages({3, 4}));
    ASSERT_NE(partial->GetPage(1, KVMag::kForwards), nullptr);
    // An index past the six-entry table returns the shown page 101, and the only id requested is
    // 103.
    EXPECT_EQ(partial->GetPage(9, KVMag::kForwards)->GetPageId(), 101u);
    ASSERT_EQ(s_requests.size(), 1u);
    EXPECT_EQ(s_requests[0].magazineId, 9u);
    EXPECT_EQ(s_requests[0].ids, (std::vector<uint32_t>{103}));

    s_requests.clear();
    auto complete = Open(SixPages({3, 4}), 0);
    ASSERT_NE(complete->GetPage(1, KVMag::kForwards), nullptr);
    complete->GetPage(9, KVMag::kForwards);
    // Even an explicit request sends nothing once the magazine counts as complete.
    complete->RequestPages(std::vector<uint32_t>{103}.data(), 1);
    EXPECT_TRUE(s_requests.empty());
}

// Turning onto a page that has not arrived asks for it (the reader is moved past it only
// for now), in both directions; a magazine known to be complete asks for nothing.
TEST_F(MagazineTest, AMissingPageTurnedToIsAskedForWhileIncomplete)
{
    auto partial = Open(SixPages({3, 4}));
    ASSERT_NE(partial->GetPage(2, KVMag::kForwards), nullptr);
    partial->NextPage();
    EXPECT_EQ(Index(*partial), 5);
    partial->PrevPage();
    EXPECT_EQ(Index(*partial), 2);
    ASSERT_EQ(s_requests.size(), 2u);
    EXPECT_EQ(s_requests[0].magazineId, 9u);
    EXPECT_EQ(s_requests[0].ids, (std::vector<uint32_t>{103}));
    EXPECT_EQ(s_requests[1].ids, (std::vector<uint32_t>{104}));

    s_requests.clear();
    auto complete = Open(SixPages({3, 4}), 0);
    ASSERT_NE(complete->GetPage(2, KVMag::kForwards), nullptr);
    complete->NextPage();
    EXPECT_TRUE(s_requests.empty());
}

TEST_F(MagazineTest, ADamagedRecordLeavesThePreviousPageShown)
{
    struct Case {
        const char* field;
        uint64_t value;
    };
    // Each case damages page 3 differently: a foreign tag, a zero length, a length running past
    // the end of the file, and a table offset outside the file.
    const Case cases[] = {
        {"page[3].tag", 0x41414141},
        {"page[3].length", 0},
        {"page[3].length", 0x7FFFFFF0},  // runs past the file
        {"table[3].offset", 0x7FFFFF00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        mag::Built built = mag::Build(Describe(SixPages()));
        ASSERT_TRUE(built.Break(c.field, c.value));
        auto m = Open(built);
        ASSERT_NE(m->GetPage(2, KVMag::kForwards), nullptr);
        KVPage* page = m->GetPage(3, KVMag::kForwards);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(Index(*m), 2);
        EXPECT_EQ(page->GetPageId(), 102u);
    }
}

TEST_F(MagazineTest, AFailedLoadAfterACatalogReloadsTheCatalog)
{
    // The catalog object is current; a content record that cannot be read must not leave the
    // (emptied) content object current under the catalog's index.
    mag::Built built = mag::Build(Describe(R"(magazine id=4 catalog=0 title="T"
page id=1 type=catalog
style list=0,0,240,320 margins=4,0 row=40
item targets=2 text1="a" text2="b"
page id=2 type=content background=png:8x8
)"));
    // Trimming three bytes cuts the content page's record, so loading index 1 fails.
    built.bytes.resize(built.bytes.size() - 3);  // the last record is cut short
    auto m = Open(built);
    ASSERT_EQ(m->GetPage(0, KVMag::kForwards), m->GetCurrentPage());
    KVPage* page = m->GetPage(1, KVMag::kForwards);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Index(*m), 0);
    // The catalog's single item is present again, so the page returned is the reloaded catalog and
    // not an emptied object.
    EXPECT_EQ(page->GetCount(), 1);
}

TEST_F(MagazineTest, ShowDrawsThePageNumberAfterTheCover)
{
    auto m = Open(SixPages(), 0);
    KVScreenImage surface(240, 320);
    m->GetPage(0, KVMag::kForwards);
    ASSERT_TRUE(m->Show(WholeSurface(surface)));
    // The same surface is drawn twice; because the cover leaves no magenta, every match counted
    // afterwards comes from the second page.
    const int before = CountColour(surface, plat::Color{255, 0, 255});
    m->GetPage(3, KVMag::kForwards);
    ASSERT_TRUE(m->Show(WholeSurface(surface)));
    // The cover has no number; "3" is drawn in magenta, right-aligned with its width doubled.
    EXPECT_EQ(before, 0);
    EXPECT_GT(CountColour(surface, plat::Color{255, 0, 255}, Rect{200, 3, 37, 32}), 0);
    EXPECT_EQ(CountColour(surface, plat::Color{255, 0, 255}, Rect{0, 0, 200, 320}), 0);
}
