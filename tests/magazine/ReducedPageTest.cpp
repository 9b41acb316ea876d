// Pages as the reduced build lays them out (its magazine build table installed): the 3:4
// picture box with its near-white strip, the limited default backdrop, four action slots
// per area, elements placed with their aspect kept, and the catalog value's low bits.
#include "KVActionTable.h"
#include "KVArea.h"
#include "KVCatalog.h"
#include "KVContentPage.h"
#include "KVMagBuildTable.h"
#include "KVResource.h"
#include "KVScreenImage.h"
#include "MagazineFixture.h"
#include "ReducedBuild.h"
#include "SkinLoader.h"
#include "platform/ImageCodec.h"

#include <algorithm>
#include <string>

namespace {

const plat::Color kStrip{254, 254, 254};

class ReducedPageTest : public MagazineTest {
protected:
    void SetUp() override
    {
        MagazineTest::SetUp();
        KVMagBuildTable::Install(*kReducedBuild.magazine);
    }
    void TearDown() override
    {
        InstallReaderBuild(ReaderBuild{});
        MagazineTest::TearDown();
    }

    std::unique_ptr<KVMag> OpenAt(const std::string& description, int32_t w, int32_t h)
    {
        WriteFile(mag::Build(Describe(description)).bytes);
        return std::make_unique<KVMag>(WidePath().c_str(), w, h, 1, 0);
    }

    static KVContentPage* ContentOf(KVMag& m, int32_t index = 0)
    {
        return dynamic_cast<KVContentPage*>(m.GetPage(index, KVMag::kForwards));
    }
};

const char* const kPictureHead = "magazine id=8 design=240x320 catalog=-1 title=\"T\"\n";

// The background picture fills the largest 3:4 box; the rest of the page is the strip.
TEST_F(ReducedPageTest, BackgroundPictureFillsThePictureBoxBesideTheStrip)
{
    const struct {
        int32_t w, h;
        Rect box, strip;
    } cases[] = {
        {176, 220, {0, 0, 165, 220}, {165, 0, 11, 220}},
        {240, 300, {0, 0, 225, 300}, {225, 0, 15, 300}},
        {120, 200, {0, 0, 120, 160}, {0, 160, 120, 40}},  // narrower than 3:4: the strip is below
        {150, 200, {0, 0, 150, 200}, {0, 0, 0, 0}},       // exactly 3:4: no strip
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        auto m = OpenAt(std::string(kPictureHead) + "page id=1 type=content background=png:30x40\n", c.w, c.h);
        KVContentPage* page = ContentOf(*m);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetPictureBox(), c.box);
        KVScreenImage surface(c.w, c.h);
        surface.FillRect(Rect{0, 0, c.w, c.h}, MakeColour(0, 0, 255));
        ASSERT_TRUE(page->DrawBackground(WholeSurface(surface)));
        const plat::Surface& s = *surface.GetSurface();
        int stripPixels = 0, boxStrip = 0;
        for (int32_t y = 0; y < c.h; ++y)
            for (int32_t x = 0; x < c.w; ++x) {
                const bool inStrip = x >= c.strip.x && x < c.strip.x + c.strip.w && y >= c.strip.y &&
                                     y < c.strip.y + c.strip.h;
                stripPixels += inStrip && s.ColorAt(x, y) == kStrip;
                boxStrip += !inStrip && (s.ColorAt(x, y) == kStrip || s.ColorAt(x, y) == plat::Color{0, 0, 255});
            }
        EXPECT_EQ(stripPixels, c.strip.w * c.strip.h);  // the whole strip
        EXPECT_EQ(boxStrip, 0);                          // the picture covers all of the box
    }
    // The full builds stretch the picture over the whole page.
    KVMagBuildTable::Install(KVMagBuildTable::kFull);
    auto m = OpenAt(std::string(kPictureHead) + "page id=1 type=content background=png:30x40\n", 176, 220);
    KVScreenImage surface(176, 220);
    ASSERT_TRUE(ContentOf(*m)->DrawBackground(WholeSurface(surface)));
    EXPECT_NE(surface.GetSurface()->ColorAt(170, 100), kStrip);
}

// Without a picture the default backdrop's strip is stretched from its top 194 rows only.
TEST_F(ReducedPageTest, DefaultBackdropIsCutToItsTopRows)
{
    plat::Surface sheet;
    ASSERT_TRUE(plat::ImageCodec::DecodeFile(m_dir.Str() + "/prog/icon/global.png", &sheet));
    const ImageCell* cell = AppController::Instance().GetSkinImages()->GetImage(KVPage::kDefaultBackground);
    ASSERT_NE(cell, nullptr);
    // The page's last row shows the strip's last row: row 193 of 194 stretched taller, and row 294
    // of 295 (the only one that falls into it) when the strip is drawn shorter.
    ASSERT_NE(sheet.ColorAt(cell->x + 5, cell->y + 193), sheet.ColorAt(cell->x + 5, cell->y + 294));
    for (const auto& [table, lastRow] : {std::pair{kReducedBuild.magazine, 193}, {&KVMagBuildTable::kFull, 294}}) {
        SCOPED_TRACE(lastRow);
        KVMagBuildTable::Install(*table);
        auto m = OpenAt(std::string(kPictureHead) + "page id=1 type=content\n", 176, 220);
        KVContentPage* page = ContentOf(*m);
        ASSERT_NE(page, nullptr);
        KVScreenImage surface(176, 220);
        ASSERT_TRUE(page->DrawBackground(WholeSurface(surface)));
        EXPECT_EQ(surface.GetSurface()->ColorAt(5, 219), sheet.ColorAt(cell->x + 5, cell->y + lastRow));
        EXPECT_EQ(surface.GetSurface()->ColorAt(5, 0), sheet.ColorAt(cell->x + 5, cell->y));
    }
}

std::string Actions(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "action number=" + std::to_string(i) + " kind=4 value=" + std::to_string(100 + i) + "\n";
    return text;
}

// An area keeps at most four actions (the other builds sixteen); a longer block is cut
// after the last slot and no slot past it is written.
TEST_F(ReducedPageTest, AreaKeepsAtMostFourActions)
{
    const struct {
        const KVMagBuildTable* table;
        int stored;
        uint16_t kept;
    } cases[] = {{kReducedBuild.magazine, 3, 3}, {kReducedBuild.magazine, 4, 4},
                 {kReducedBuild.magazine, 9, 4}, {&KVMagBuildTable::kFull, 9, 9},
                 {&KVMagBuildTable::kFull, 17, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " stored, " << c.kept << " kept");
        KVMagBuildTable::Install(*c.table);
        auto m = OpenAt(std::string(kPictureHead) + "page id=1 type=content background=png:8x8\n" +
                            "area rect=10,10,110,50\ntext rect=10,10,110,50\nrun size=12 text=\"x\"\n" +
                            Actions(c.stored),
                        176, 220);
        KVContentPage* page = ContentOf(*m);
        ASSERT_NE(page, nullptr);
        const KVArea* area = page->GetArea(0);
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->GetActionCount(), c.kept);
        for (uint16_t n = 0; n < uint16_t(c.stored); ++n) {
            const KVAction* action = area->FindAction(n);
            EXPECT_EQ(action != nullptr, n < c.kept) << n;
            if (action) {
                EXPECT_EQ(action->GetValue(), 100u + n);
            }
        }
    }
}

// The area's block goes through its own action table: every kind keeps its payload (a link's
// value 0 read as 240, a text copied out of the block), and the count is the table's.
TEST_F(ReducedPageTest, AreaTableKeepsEachActionsPayload)
{
    auto m = OpenAt(std::string(kPictureHead) + "page id=1 type=content background=png:8x8\n" +
                        "area rect=10,10,110,50\ntext rect=10,10,110,50\nrun size=12 text=\"x\"\n" +
                        "action number=0 kind=1 rect=1,2,101,52 colors=1,1,1;2,2,2;3,3,3 value=0\n"
                        "action number=2 kind=2 rect=3,4,203,104 colors=4,4,4;5,5,5;6,6,6 value=0x1B2\n"
                        "action number=5 kind=3 text=\"note\"\n"
                        "action number=6 kind=4 value=123456\n"
                        "action number=7 kind=4 value=1\n",
                    176, 220);
    KVContentPage* page = ContentOf(*m);
    ASSERT_NE(page, nullptr);
    const KVArea* area = page->GetArea(0);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetActionCount(), KVActionTable::kSlots);
    const KVAction* frame = area->FindAction(0);
    const KVAction* box = area->FindAction(2);
    const KVAction* text = area->FindAction(5);
    const KVAction* value = area->FindAction(6);
    ASSERT_TRUE(frame && box && text && value);
    ASSERT_TRUE(frame->GetLink() && box->GetLink());
    EXPECT_EQ(frame->GetLink()->value, 240);
    EXPECT_EQ(box->GetLink()->value, 0x1B2);
    EXPECT_EQ(box->GetLink()->rect.x, 3);
    ASSERT_NE(text->GetText(), nullptr);
    EXPECT_EQ(std::u16string(text->GetText()), u"note");
    EXPECT_EQ(value->GetValue(), 123456u);
    EXPECT_EQ(area->FindAction(7), nullptr);  // the fifth action has no slot
}

// The magazine's own table has the same four slots; it outlives its block, so only the
// numbers, kinds and values stay.
TEST_F(ReducedPageTest, MagazineActionTableCountsItsSlots)
{
    for (int stored : {0, 3, 4, 9}) {
        SCOPED_TRACE(stored);
        std::string head = "magazine id=8 design=240x320 catalog=-1 title=\"T\"\n";
        for (int i = 0; i < stored; ++i)
            head += i == 1 ? "magaction number=1 kind=3 text=\"t\"\n"
                           : "magaction number=" + std::to_string(i) + " kind=4 value=" + std::to_string(50 + i) + "\n";
        auto m = OpenAt(head + "page id=1 type=content background=png:8x8\n", 176, 220);
        const KVActionTable& table = m->GetActionTable();
        const uint16_t kept = uint16_t(std::min<int>(stored, KVActionTable::kSlots));
        ASSERT_EQ(table.GetCount(), kept);
        for (uint16_t i = 0; i < kept; ++i) {
            EXPECT_EQ(table.GetAction(i).number, i);
            if (i == 1) {
                EXPECT_EQ(table.GetAction(i).kind, KVActionRecord::kText);
                EXPECT_FALSE(table.GetAction(i).text.IsPresent());
            } else {
                EXPECT_EQ(table.GetAction(i).value, 50u + i);
            }
        }
    }
}

TEST_F(ReducedPageTest, AreaWithoutActionBlockHasNoActions)
{
    auto m = OpenAt(std::string(kPictureHead) + "page id=1 type=content background=png:8x8\n" +
                        "area rect=10,10,110,50\nempty rect=10,10,110,50\n",
                    176, 220);
    ASSERT_NE(ContentOf(*m), nullptr);
    EXPECT_EQ(ContentOf(*m)->GetArea(0)->GetActionCount(), 0);
}

// Pictures keep their size and are pushed inside the page by 3 and 16; other elements
// scale with the design's aspect; the scroll arrows follow the placed rectangle.
TEST_F(ReducedPageTest, ElementsArePlacedWithTheirAspectKept)
{
    auto m = OpenAt(std::string(kPictureHead) + "page id=1 type=content background=png:8x8\n" +
                        "area rect=48,64,144,192\ntext rect=48,64,144,192\nrun size=12 text=\"x\"\n" +
                        "area rect=150,190,200,230\npicture rect=150,190,200,230 image=png:4x4\n" +
                        "area rect=10,10,50,50\nfill rect=10,10,50,50 color=1,2,3\n",
                    176, 220);
    KVContentPage* page = ContentOf(*m);
    ASSERT_NE(page, nullptr);
    const KVResource* text = page->GetArea(0)->GetElement(0);
    const KVResource* picture = page->GetArea(1)->GetElement(0);
    const KVResource* fill = page->GetArea(2)->GetElement(0);
    ASSERT_TRUE(text && picture && fill);
    // 240 x 320 into 176 x 220: times 165 / 240 on both axes.
    EXPECT_EQ(text->GetRect(), (Rect{33, 44, 66, 88}));
    EXPECT_EQ(text->GetUpArrow(), (Rect{89, 49, 10, 9}));
    EXPECT_EQ(text->GetDownArrow(), (Rect{89, 118, 10, 9}));
    EXPECT_EQ(fill->GetRect(), (Rect{6, 6, 27, 27}));
    EXPECT_EQ(picture->GetRect(), (Rect{123, 164, 50, 40}));
    EXPECT_EQ(picture->GetDownArrow(), (Rect{163, 190, 10, 9}));

    // The full builds scale width and height each by its own factor.
    KVMagBuildTable::Install(KVMagBuildTable::kFull);
    auto full = OpenAt(std::string(kPictureHead) + "page id=1 type=content background=png:8x8\n" +
                           "area rect=48,64,144,192\ntext rect=48,64,144,192\nrun size=12 text=\"x\"\n",
                       176, 220);
    EXPECT_EQ(ContentOf(*full)->GetArea(0)->GetElement(0)->GetRect(), (Rect{35, 44, 70, 88}));
}

// The header alone places the element as the build places it, arrows included, before and
// without its body: the element the page loads lands on the same rectangle.
TEST_F(ReducedPageTest, ReadHeaderPlacesTheElementFromItsHeaderAlone)
{
    const mag::Built built = mag::Build(Describe(std::string(kPictureHead) +
                                                 "page id=1 type=content background=png:8x8\n"
                                                 "area rect=0,0,240,320\n"
                                                 "text rect=48,64,144,192\nrun size=12 text=\"x\"\n"
                                                 "picture rect=150,190,200,230 image=png:4x4\n"
                                                 "fill rect=10,10,50,50 color=1,2,3\n"));
    WriteFile(built.bytes);
    auto m = std::make_unique<KVMag>(WidePath().c_str(), 176, 220, 1, 0);
    KVContentPage* page = ContentOf(*m);
    ASSERT_NE(page, nullptr);
    const uint64_t at = built.fields.at("page[0].area[0].tag").offset;
    const KVMemReader area(built.bytes.data() + at, uint32_t(Stored(built, "page[0].area[0].length") + 8));
    const KVPageGeometry geometry{page->GetPageRect(), Rect{0, 0, 240, 320}};
    const struct {
        uint16_t element;
        uint8_t type;
        Rect rect;
    } cases[] = {{0, KVElementRecord::kText, {33, 44, 66, 88}},
                 {1, KVElementRecord::kPicture, {123, 164, 50, 40}},
                 {2, KVElementRecord::kFill, {6, 6, 27, 27}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        KVResource header;
        const uint32_t offset = uint32_t(Stored(built, "page[0].area[0].elementOffset[" + std::to_string(c.element) + "]"));
        ASSERT_TRUE(header.ReadHeader(area, offset, geometry));
        EXPECT_EQ(header.GetType(), c.type);
        EXPECT_EQ(header.GetRect(), c.rect);
        EXPECT_EQ(header.GetUpArrow(), (Rect{c.rect.x + c.rect.w - 10, c.rect.y + 5, 10, 9}));
        EXPECT_EQ(header.GetDownArrow(), (Rect{c.rect.x + c.rect.w - 10, c.rect.y + c.rect.h - 14, 10, 9}));
        EXPECT_EQ(header.GetRunCount(), 0);      // the body is not read
        EXPECT_EQ(header.GetPicture(), nullptr);
        EXPECT_EQ(page->GetArea(0)->GetElement(c.element)->GetRect(), c.rect);
    }
    KVResource outside;
    EXPECT_FALSE(outside.ReadHeader(area, area.GetLength(), geometry));
}

// A design size of 0 leaves nothing to scale by: the elements get empty rectangles and
// nothing divides by it.
TEST_F(ReducedPageTest, DesignSizeOfZeroPlacesElementsEmpty)
{
    auto m = OpenAt("magazine id=8 design=0x0 catalog=-1 title=\"T\"\npage id=1 type=content background=png:8x8\n"
                    "area rect=48,64,144,192\ntext rect=48,64,144,192\nrun size=12 text=\"x\"\n",
                    176, 220);
    KVContentPage* page = ContentOf(*m);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetArea(0)->GetElement(0)->GetRect(), (Rect{}));
}

TEST_F(ReducedPageTest, CatalogRecordValueKeepsItsLowBits)
{
    const std::string text = "magazine id=3 design=240x320 catalog=0 title=\"Mag\"\n"
                             "page id=1000 type=catalog value=0x12345678\n"
                             "style list=0,40,240,280 margins=4,0 row=40 line=255,0,0 font1=0,0,255,12\n"
                             "item targets=1 text1=\"a\" text2=\"n\"\n"
                             "page id=1 type=content background=png:8x8\n";
    for (const auto& [table, value] :
         {std::pair{kReducedBuild.magazine, 0x5678u}, {&KVMagBuildTable::kFull, 0x12345678u}}) {
        KVMagBuildTable::Install(*table);
        auto m = OpenAt(text, 176, 220);
        auto* catalog = dynamic_cast<KVCatalog*>(m->GetPage(0, KVMag::kForwards));
        ASSERT_NE(catalog, nullptr);
        EXPECT_EQ(catalog->GetRecordValue(), value);
    }
}

}  // namespace
