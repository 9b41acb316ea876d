#include "KVCatalog.h"
#include "KVContentPage.h"
#include "CaptionInk.h"
#include "KVScreenImage.h"
#include "MagazineFixture.h"

namespace {

// A catalog at page 0 with `items` items of one target each (pages 1..items, the ones in
// `missing` not downloaded), six rows of 40 pixels from y 40.
std::string TwelveItems(int items = 12, std::initializer_list<int> missing = {})
{
    std::string text = "magazine id=3 design=240x320 catalog=0 title=\"Mag\"\n"
                       "page id=1000 type=catalog\n"
                       "style list=0,40,240,280 margins=4,0 row=40 line=255,0,0 font1=0,0,255,12\n";
    for (int i = 1; i <= items; ++i)
        text += "item targets=" + std::to_string(i) + " text1=\"t" + std::to_string(i) + "\" text2=\"n\"\n";
    for (int i = 1; i <= items; ++i) {
        text += "page id=" + std::to_string(i) + " type=content background=png:8x8";
        for (int m : missing)
            if (m == i)
                text += " missing";
        text += "\n";
    }
    return text;
}

constexpr int64_t kWild = -1;

KVCatalog* CatalogOf(KVMag& m)
{
    return dynamic_cast<KVCatalog*>(m.GetPage(0, KVMag::kForwards));
}

}  // namespace

TEST_F(MagazineTest, StyleIsFittedToTheScreen)
{
    struct Case {
        const char* rect;
        Rect expected;
    };
    const Case cases[] = {
        {"200,20,300,300", Rect{2, 20, 234, 280}},
        {"20,20,250,300", Rect{6, 20, 230, 280}},
        {"10,250,230,310", Rect{10, 106, 220, 60}},  // too low: moved to a third of the height
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rect);
        auto m = Open(std::string("magazine id=3 catalog=0\npage id=1 type=catalog\nstyle list=") + c.rect +
                      " margins=4,0 row=20\nitem targets=1 text2=\"x\"\n");
        KVCatalog* catalog = CatalogOf(*m);
        ASSERT_NE(catalog, nullptr);
        EXPECT_EQ(catalog->GetListRect(), c.expected);
    }
    // No row height: no rows, no division.
    auto flat = Open("magazine id=3 catalog=0\npage id=1 type=catalog\nitem targets=1 text2=\"x\"\n");
    ASSERT_NE(CatalogOf(*flat), nullptr);
    EXPECT_EQ(CatalogOf(*flat)->GetVisibleRows(), 0);
    KVScreenImage surface(240, 320);
    EXPECT_TRUE(flat->Show(WholeSurface(surface)));
    EXPECT_EQ(flat->HandleTap(100, 100), 0);
}

TEST_F(MagazineTest, SelectionScrollsAndWraps)
{
    auto m = Open(TwelveItems());
    KVCatalog* c = CatalogOf(*m);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->GetVisibleRows(), 6);
    for (int i = 0; i < 6; ++i)
        m->MoveDown(0);
    EXPECT_EQ(c->GetSelected(), 5);
    EXPECT_EQ(c->GetFirstVisible(), 0);
    m->MoveDown(0);
    EXPECT_EQ(c->GetSelected(), 6);
    EXPECT_EQ(c->GetFirstVisible(), 1);
    while (c->GetSelected() != 11)
        m->MoveDown(0);
    m->MoveDown(0);
    EXPECT_EQ(c->GetSelected(), -1);
    EXPECT_EQ(c->GetFirstVisible(), 0);

    m->MoveUp(0);
    EXPECT_EQ(c->GetSelected(), 11);
    EXPECT_EQ(c->GetFirstVisible(), 6);
    m->MoveUp(0);
    EXPECT_EQ(c->GetSelected(), 10);
    for (int i = 0; i < 5; ++i)
        m->MoveUp(0);
    EXPECT_EQ(c->GetSelected(), 5);
    EXPECT_EQ(c->GetFirstVisible(), 5);
}

TEST_F(MagazineTest, ActivatingAnItemOpensItsPageOrAsksForIt)
{
    auto m = Open(TwelveItems(12, {2}));
    ASSERT_NE(CatalogOf(*m), nullptr);
    m->MoveDown(0);
    m->MoveDown(0);  // item 2: its page is not downloaded
    EXPECT_EQ(m->Activate(), 1);
    EXPECT_EQ(m->GetCatalogStatus(), KVMag::kStatusNotDownloaded);
    ASSERT_EQ(s_requests.size(), 1u);
    EXPECT_EQ(s_requests[0].ids, (std::vector<uint32_t>{2}));
    EXPECT_EQ(m->GetCurrentPageIndex(), 0);

    m->MoveUp(0);
    EXPECT_EQ(m->Activate(), 1);
    EXPECT_EQ(m->GetCurrentPageIndex(), 1);
    EXPECT_NE(dynamic_cast<KVContentPage*>(m->GetCurrentPage()), nullptr);
    EXPECT_EQ(m->GetCatalogStatus(), KVMag::kStatusNone);  // kept only on a catalog page

    // No selection: nothing; an item without targets: status 3.
    auto n = Open("magazine id=3 catalog=0\npage id=1 type=catalog\nstyle list=0,0,240,320 row=20\nitem targets=\n");
    ASSERT_NE(CatalogOf(*n), nullptr);
    EXPECT_EQ(n->Activate(), 0);
    n->MoveDown(0);
    EXPECT_EQ(n->Activate(), 1);
    EXPECT_EQ(n->GetCatalogStatus(), KVMag::kStatusNoTarget);

    // A target the page table does not know opens nothing.
    auto u = Open("magazine id=3 catalog=0\npage id=1 type=catalog\nstyle list=0,0,240,320 row=20\n"
                  "item targets=999 text2=\"x\"\npage id=2 type=content\n");
    ASSERT_NE(CatalogOf(*u), nullptr);
    u->MoveDown(0);
    EXPECT_EQ(u->Activate(), 1);
    EXPECT_EQ(u->GetCatalogStatus(), KVMag::kStatusNoTarget);
    EXPECT_EQ(u->GetCurrentPageIndex(), 0);
}

TEST_F(MagazineTest, TapsSelectRowsAndOpenFromTheTappablePart)
{
    auto m = Open(TwelveItems());
    KVCatalog* c = CatalogOf(*m);
    ASSERT_NE(c, nullptr);
    KVScreenImage surface(240, 320);
    EXPECT_EQ(m->HandleTap(100, 130), 1);  // row 2
    EXPECT_EQ(c->GetSelected(), 2);
    ASSERT_TRUE(m->Show(WholeSurface(surface)));
    const Rect tap = c->GetItem(2)->tapRect;
    EXPECT_EQ(tap.x, 190);
    EXPECT_EQ(tap.w, 48);

    EXPECT_EQ(m->HandleTap(100, 130), 1);  // the selected row outside its tappable part
    EXPECT_EQ(c->GetSelected(), -1);
    EXPECT_EQ(m->GetCurrentPageIndex(), 0);

    m->HandleTap(100, 130);
    m->Show(WholeSurface(surface));
    EXPECT_EQ(m->HandleTap(tap.x + 10, tap.y + 10), 1);
    EXPECT_EQ(m->GetCurrentPageIndex(), 3);

    // The scroll arrows: up does not wrap to the last item.
    auto n = Open(TwelveItems());
    KVCatalog* d = CatalogOf(*n);
    const Rect s = d->GetScrollRect();
    EXPECT_EQ(n->HandleTap(s.x, s.y), 0);
    EXPECT_EQ(d->GetSelected(), -1);
    EXPECT_EQ(n->HandleTap(s.x, s.y + s.h - 10), 1);
    EXPECT_EQ(d->GetSelected(), 0);
}

TEST_F(MagazineTest, ShowDrawsRowLinesAndPageNumbers)
{
    auto m = Open(TwelveItems());
    ASSERT_NE(CatalogOf(*m), nullptr);
    KVScreenImage surface(240, 320);
    ASSERT_TRUE(m->Show(WholeSurface(surface)));
    const plat::Surface& s = *surface.GetSurface();
    for (int k = 0; k <= 6; ++k)
        EXPECT_EQ(s.ColorAt(120, 40 + 40 * k), (plat::Color{255, 0, 0})) << k;
    // Page number "1" of the first row in blue, left of the texts.
    int blue = 0;
    for (int y = 41; y < 80; ++y)
        for (int x = 7; x < 30; ++x)
            blue += s.ColorAt(x, y) == plat::Color{0, 0, 255};
    EXPECT_GT(blue, 0);
}

TEST_F(MagazineTest, CatalogIndexCoversEveryCatalogPage)
{
    auto m = Open(R"(magazine id=3 catalog=0 title="Mag"
page id=1 type=catalog
column id=7 title="A" items=2
column id=8 title="B" items=1
column id=9 title="C" items=1
item column=7 targets=10,11 text2="a1"
item column=8 targets=11 text2="b1"
item column=7 targets=12 text2="a2"
item column=9 targets=13 text2="c1"
page id=2 type=catalog
column id=1 title="D"
column id=2 title="E" items=2
item column=2 targets=13 text2="e1"
item column=2 targets=10 text2="e2"
page id=10 type=content
page id=11 type=content
page id=12 type=content
page id=13 type=content
)");
    ASSERT_FALSE(m->HasFailed());
    EXPECT_EQ(m->BuildCatalogIndex(), 5);
    KVCatalogIndexEntry e;
    EXPECT_EQ(m->GetCatalogEntry(&e, 4), 0);  // filled when the magazine was opened
    EXPECT_EQ(std::u16string(e.title), u"E");
    ASSERT_EQ(e.itemCount, 2);
    EXPECT_EQ(std::u16string(e.items[1].name), u"e2");
    EXPECT_EQ(e.items[1].targets[0], 10u);
    m->GetCatalogEntry(&e, 0);
    ASSERT_EQ(e.itemCount, 2);
    EXPECT_EQ(e.items[0].targetCount, 2);
    EXPECT_EQ(std::u16string(e.items[1].name), u"a2");
    EXPECT_EQ(m->GetCatalogEntry(&e, 5), 0);
    // The texts outlive the catalog pages they came from.
    m->GetPage(3, KVMag::kForwards);
    m->GetCatalogEntry(&e, 2);
    EXPECT_EQ(std::u16string(e.title), u"C");
}

TEST_F(MagazineTest, ColumnsBlockWithoutColumnsMakesOneColumnOfAllItems)
{
    std::string text = "magazine id=3 catalog=0 title=\"Mag title\"\npage id=1 type=catalog\ncolumns\n";
    for (int i = 0; i < 5; ++i)
        text += "item targets=2 text2=\"i" + std::to_string(i) + "\"\n";
    text += "page id=2 type=content\n";
    auto m = Open(text);
    ASSERT_EQ(m->BuildCatalogIndex(), 1);
    KVCatalogIndexEntry e;
    m->GetCatalogEntry(&e, 0);
    EXPECT_EQ(std::u16string(e.title), u"Mag title");
    ASSERT_EQ(e.itemCount, 5);
    EXPECT_EQ(std::u16string(e.items[4].name), u"i4");
    // On a page with columns text 1 of an item is its column's title.
    KVCatalog* c = CatalogOf(*m);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(std::u16string(c->GetItem(3)->GetText(0).text), u"Mag title");
}

TEST_F(MagazineTest, DamagedCatalogRecordsParseWhatFits)
{
    // Wild values, and values only a few bytes too large, which a reader could read past
    // without anything (even a sanitizer, inside the record) noticing.
    const struct {
        const char* field;
        int64_t change;   // added to the stored value; kWild sets 0xFFFFFFF0
        bool firstStays;  // the first item reads as built; else the page shows no items
    } cases[] = {
        {"page[0].item[1].targetCount", kWild, true}, {"page[0].item[1].length", kWild, true},
        {"page[0].items.count", kWild, true},         {"page[0].itemOffset[1]", kWild, true},
        {"page[0].style.length", kWild, false},       {"page[0].item[0].textOffset[1]", kWild, true},
        {"page[0].item[1].length", 3, true},          {"page[0].item[2].length", 2, true},
        {"page[0].item[1].targetCount", 1, true},     {"page[0].items.count", 1, true},
        {"page[0].item[2].textOffset[1]", 4, true},   {"page[0].style.length", 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + (c.change == kWild ? " wild" : " +" + std::to_string(c.change)));
        mag::Built built = mag::Build(Describe(TwelveItems(3)));
        ASSERT_TRUE(built.fields.count(c.field));
        ASSERT_TRUE(built.Break(c.field, c.change == kWild ? 0xFFFFFFF0 : Stored(built, c.field) + c.change));
        auto m = Open(built);
        KVPage* page = m->GetPage(0, KVMag::kForwards);
        ASSERT_NE(page, nullptr);
        KVScreenImage surface(240, 320);
        m->Show(WholeSurface(surface));
        m->MoveDown(0);
        m->Activate();
        m->HandleTap(100, 60);
        // The first item lies before every damage and stays as it was built.
        KVCatalog* catalog = CatalogOf(*m);
        ASSERT_NE(catalog, nullptr);
        const KVCatalogItem* first = catalog->GetItem(0);
        if (!c.firstStays) {
            EXPECT_EQ(first, nullptr);
            continue;
        }
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(std::u16string(first->GetText(0).text), u"t1");
        EXPECT_EQ(first->GetTargetCount(), 1u);
        // Nothing past the damage is taken for an item: at most the three built ones.
        EXPECT_EQ(catalog->GetItem(3), nullptr);
    }
}

// The selected entry is filled with the magazine's selection colour (black where it gives
// none): its texts read on that fill, in the magazine's colours where they do and in a colour
// that does where they do not.
TEST_F(MagazineTest, TheSelectedEntryReadsOnItsFill)
{
    struct Case {
        const char* font;
        plat::Color designed;
        bool kept;
    } cases[] = {
        {"80,80,80", {80, 80, 80}, false},  // dark grey on black: about 2.6:1
        {"17,17,17", {17, 17, 17}, false},
        {"255,255,0", {255, 255, 0}, true},  // yellow on black reads
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        auto m = Open(std::string("magazine id=3 design=240x320 catalog=0 title=\"Mag\"\npage id=1000 type=catalog\n"
                                  "style list=0,40,240,280 margins=4,0 row=40 line=255,0,0 font1=") +
                      c.font + ",12 font2=" + c.font + ",12\nitem targets=1 text1=\"Title\" text2=\"Second line\"\n"
                      "page id=1 type=content background=png:8x8\n");
        KVCatalog* catalog = CatalogOf(*m);
        ASSERT_NE(catalog, nullptr);
        m->MoveDown(0);
        ASSERT_EQ(catalog->GetSelected(), 0);
        KVScreenImage surface(240, 320);
        ASSERT_TRUE(m->Show(WholeSurface(surface)));
        const Rect row = catalog->GetItem(0)->rowRect;
        ASSERT_GT(row.h, 0);
        // The texts, left of the mark at the row's right end, inside the outline.
        const Rect texts{row.x + 2, row.y + 2, row.w - 54, row.h - 4};
        const plat::Surface& s = *surface.GetSurface();
        const CaptionLook look = LookAtCaption(s, texts, row.x + 1);
        EXPECT_GT(look.ink, 20);
        EXPECT_GE(look.worst, 4.5);
        bool designedSeen = false;
        for (int32_t y = texts.y; y < texts.y + texts.h; ++y)
            for (int32_t x = texts.x; x < texts.x + texts.w; ++x)
                designedSeen = designedSeen || s.ColorAt(x, y) == c.designed;
        EXPECT_EQ(designedSeen, c.kept);
    }
}
