#include "CaptionInk.h"
#include "KVArea.h"
#include "KVContentPage.h"
#include "KVElementRecord.h"
#include "KVResource.h"
#include "KVRunLayout.h"
#include "KVScreenImage.h"
#include "MagazineFixture.h"
#include "platform/ImageCodec.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

const char* const kHead = "magazine id=8 design=240x320 catalog=-1 title=\"T\"\n";

KVContentPage* PageOf(KVMag& m, int32_t index = 0)
{
    return dynamic_cast<KVContentPage*>(m.GetPage(index, KVMag::kForwards));
}

int Count(KVScreenImage& s, plat::Color c, Rect r)
{
    int n = 0;
    for (int32_t y = r.y; y < r.y + r.h; ++y)
        for (int32_t x = r.x; x < r.x + r.w; ++x)
            n += s.GetSurface()->ColorAt(x, y) == c;
    return n;
}

// Rows of the text rectangle that hold ink of colour c.
int InkRows(KVScreenImage& s, plat::Color c, Rect r)
{
    int rows = 0;
    for (int32_t y = r.y; y < r.y + r.h; ++y)
        rows += Count(s, c, Rect{r.x, y, r.w, 1}) > 0;
    return rows;
}

const char* const kFrameAction = "action number=0 kind=1 rect=0,0,0,0 colors=0,0,0;0,0,0;0,0,0\n";

}  // namespace

TEST_F(MagazineTest, ContentPageReadsAreasAndReadingOrder)
{
    auto m = Open(std::string(kHead) + R"(page id=1 type=content background=png:8x8
desc text="about"
area rect=0,0,100,100 order=5
text rect=0,0,100,100
run size=9 text="a"
run size=11 text="b"
run size=20 text="c"
run size=24 text="d"
area rect=0,100,100,200 order=2
picture rect=0,100,100,200 image=png:4x4
area rect=0,200,100,300 order=7
fill rect=0,200,100,300 color=1,2,3
empty rect=0,200,100,300
goods a=1 b=2 value=3
)");
    KVContentPage* page = PageOf(*m);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(std::u16string(page->GetDescription()), u"about");
    ASSERT_EQ(page->GetCount(), 3);
    EXPECT_EQ(page->GetArea(0)->GetKind(), KVArea::kText);
    EXPECT_EQ(page->GetArea(1)->GetKind(), KVArea::kPicture);
    EXPECT_EQ(page->GetArea(2)->GetKind(), KVArea::kDecoration);
    const KVResource* text = page->GetArea(0)->GetKindElement();
    ASSERT_EQ(text->GetRunCount(), 4);
    const uint8_t sizes[] = {12, 13, 22, 16};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(text->GetRuns()[i].fontSize, sizes[i]);
    EXPECT_EQ(std::u16string(text->GetRuns()[3].text), u"d");
    EXPECT_EQ(page->GetBlocks().goodsCount, 1);
    EXPECT_EQ(m->GetViewMode(), 0u);
}

TEST_F(MagazineTest, KeysMoveOverDecorationsAndPageAnOpenedText)
{
    auto m = Open(std::string(kHead) + "page id=1 type=content background=png:8x8\n" +
                  "area rect=10,10,110,50\ntext rect=10,10,110,50\nrun size=12 text=\"aaaa bbbb cccc\"\n" +
                  kFrameAction + "area rect=10,60,110,100\nempty rect=10,60,110,100\n" +
                  "area rect=10,110,110,150\ntext rect=10,110,110,150\nrun size=12 text=\"x\"\n" + kFrameAction);
    KVContentPage* page = PageOf(*m);
    ASSERT_NE(page, nullptr);
    KVScreenImage surface(240, 320);
    EXPECT_EQ(m->MoveDown(0), 1);
    EXPECT_EQ(page->GetSelected(), 0);
    m->MoveDown(0);
    EXPECT_EQ(page->GetSelected(), 2);  // the decoration is passed over
    m->MoveUp(0);
    EXPECT_EQ(page->GetSelected(), 0);

    EXPECT_EQ(m->Activate(), 1);
    EXPECT_TRUE(page->HasOpenedArea());
    m->Show(WholeSurface(surface));
    const KVResource* text = page->GetArea(0)->GetKindElement();
    EXPECT_EQ(text->GetArrows(), KVResource::kDownShown);
    EXPECT_EQ(m->MoveDown(0), 1);
    EXPECT_EQ(text->GetCurrentPage(), 1);
    m->Show(WholeSurface(surface));
    EXPECT_EQ(text->GetPageCount(), 2);
    EXPECT_EQ(text->GetArrows(), KVResource::kUpShown);
    m->MoveDown(0);  // no third page: the text closes and the next area opens
    EXPECT_EQ(text->GetCurrentPage(), -1);
    EXPECT_EQ(page->GetSelected(), 2);
    EXPECT_EQ(page->GetArea(2)->GetState(), KVArea::kOpened);
    EXPECT_EQ(m->MoveDown(0), 0);
    EXPECT_EQ(page->GetSelected(), -1);
}

TEST_F(MagazineTest, SelectionFrameOfBlackColoursIsWhiteAndGrey)
{
    auto m = Open(std::string(kHead) + "page id=1 type=content background=png:8x8\n" +
                  "area rect=40,40,140,100\ntext rect=40,40,140,100\nrun size=12 text=\"x\"\n" + kFrameAction);
    ASSERT_NE(PageOf(*m), nullptr);
    KVScreenImage surface(240, 320);
    m->MoveDown(0);
    ASSERT_TRUE(m->Show(WholeSurface(surface)));
    const plat::Surface& s = *surface.GetSurface();
    // The frame lies one pixel outside the area, 2 thick: from 37 to 142 across.
    EXPECT_EQ(s.ColorAt(90, 37), (plat::Color{255, 255, 255}));
    EXPECT_EQ(s.ColorAt(90, 38), (plat::Color{255, 255, 255}));
    EXPECT_EQ(s.ColorAt(37, 70), (plat::Color{255, 255, 255}));
    EXPECT_EQ(s.ColorAt(142, 37), (plat::Color{192, 192, 192}));  // corner segment
    EXPECT_EQ(s.ColorAt(38, 38), (plat::Color{192, 192, 192}));
    EXPECT_NE(s.ColorAt(90, 39), (plat::Color{255, 255, 255}));

    // Frames of every area on request, whatever their state.
    KVScreenImage all(240, 320);
    m->MoveUp(0);
    EXPECT_EQ(m->DrawAreas(WholeSurface(all), 1), 1);
    EXPECT_EQ(all.GetSurface()->ColorAt(90, 37), (plat::Color{255, 255, 255}));
    EXPECT_EQ(m->DrawAreas(WholeSurface(all), 0), 0);
}

TEST_F(MagazineTest, TapsOpenAreasAndPageTheirText)
{
    auto m = Open(std::string(kHead) + "page id=1 type=content background=png:8x8\n" +
                  "area rect=10,10,110,50\ntext rect=10,10,110,50\nrun size=12 text=\"aaaa bbbb cccc\"\n" +
                  kFrameAction + "area rect=10,60,110,100\nempty rect=10,60,110,100\n");
    KVContentPage* page = PageOf(*m);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->HitTest(50, 30), 0);
    EXPECT_EQ(page->HitTest(200, 300), -1);
    EXPECT_EQ(m->HandleTap(50, 80), 0);  // a decoration counts as no area
    EXPECT_EQ(m->HandleTap(50, 30), 1);
    EXPECT_EQ(page->GetArea(0)->GetState(), KVArea::kOpened);
    KVScreenImage surface(240, 320);
    m->Show(WholeSurface(surface));
    const Rect down = page->GetArea(0)->GetKindElement()->GetDownArrow();
    EXPECT_EQ(m->HandleTap(down.x, down.y), 1);
    EXPECT_EQ(page->GetArea(0)->GetKindElement()->GetCurrentPage(), 1);
    EXPECT_EQ(m->HandleTap(30, 20), 1);  // inside, not on an arrow: deselected
    EXPECT_EQ(page->GetSelected(), -1);
    EXPECT_EQ(page->GetArea(0)->GetState(), KVArea::kNormal);
}

TEST_F(MagazineTest, TextSizeStepEnlargesRunsAndCountsAtMostTwo)
{
    const std::string text = std::string(kHead) + "page id=1 type=content background=png:8x8\n" +
                             "area rect=0,0,240,200\ntext rect=0,0,240,200 \nrun size=14 color=0,255,0 text=\"H\"\n" +
                             kFrameAction;
    struct Case {
        uint8_t step;
        int rows;
    };
    for (const Case& c : {Case{0, 16}, Case{2, 20}, Case{9, 20}}) {
        SCOPED_TRACE(int(c.step));
        DataFolders::Instance().GetPrivateSettings()->textSize = c.step;
        auto m = Open(text);
        ASSERT_NE(PageOf(*m), nullptr);
        m->Activate();  // nothing selected: tries the original size
        m->MoveDown(0);
        m->Activate();
        KVScreenImage surface(240, 320);
        m->Show(WholeSurface(surface));
        EXPECT_EQ(InkRows(surface, plat::Color{0, 255, 0}, Rect{0, 0, 240, 200}), c.rows);
    }
}

TEST_F(MagazineTest, OpenedAreaDrawsItsBoxFillAndPicture)
{
    auto m = Open(std::string(kHead) + "page id=1 type=content background=png:8x8\n" +
                  "area rect=20,20,220,220\nfill rect=30,30,60,60 color=0,0,250\n" +
                  "picture rect=100,100,140,140 image=png:4x4 color=250,0,0\n" +
                  "action number=2 kind=2 rect=20,20,220,220 colors=0,0,0;0,200,0;0,200,0\n" + kFrameAction);
    ASSERT_NE(PageOf(*m), nullptr);
    KVScreenImage surface(240, 320);
    m->MoveDown(0);
    m->Show(WholeSurface(surface));
    EXPECT_EQ(Count(surface, plat::Color{0, 0, 250}, Rect{30, 30, 30, 30}), 0);  // only selected
    m->Activate();
    m->Show(WholeSurface(surface));
    EXPECT_EQ(surface.GetSurface()->ColorAt(120, 80), (plat::Color{0, 200, 0}));
    EXPECT_EQ(Count(surface, plat::Color{0, 0, 250}, Rect{30, 30, 30, 30}), 900);
    EXPECT_GT(Count(surface, plat::Color{250, 0, 0}, Rect{100, 100, 40, 40}), 0);
}

// At original size the opened area's box sits at the area's design place moved by the scroll
// offsets; its text goes with it (it once stayed where the fitted page had it, half outside
// the box), and both lie on the screen.
TEST_F(MagazineTest, OpenedAreaAtOriginalSizeDrawsBoxAndTextTogether)
{
    const plat::Color ink{0, 200, 0}, box{0, 0, 200};
    const struct {
        const char* rect;  // design x1,y1,x2,y2 on a 480 x 640 page
        int32_t scrollX, scrollY;
        Rect onScreen;
    } cases[] = {
        {"40,40,200,200", 0, 0, Rect{40, 40, 160, 160}},
        {"300,400,460,600", 240, 320, Rect{60, 80, 160, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rect);
        const std::string rect = c.rect;
        auto m = Open(std::string("magazine id=8 design=480x640 catalog=-1\n"
                                  "page id=1 type=content background=png:480x640\narea rect=") +
                      rect + "\ntext rect=" + rect + " color=0,200,0\nrun size=12 color=0,200,0 text=\"HHHH HHHH\"\n" +
                      kFrameAction + "action number=2 kind=2 rect=" + rect + " colors=0,0,0;0,0,200;0,0,200\n");
        KVContentPage* page = PageOf(*m);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(m->Activate(), 0);  // nothing selected: original size
        ASSERT_EQ(m->GetOriginalSize(), 1);
        if (c.scrollX || c.scrollY) {
            m->SetScrollState(c.scrollX, c.scrollY, 100, 100);  // the view point lies on the area
            ASSERT_EQ(page->SelectAreaAtView(c.scrollX, c.scrollY), 0);
        } else {
            m->MoveDown(0);
        }
        ASSERT_EQ(page->GetSelected(), 0);
        m->Activate();
        ASSERT_TRUE(page->HasOpenedArea());
        KVScreenImage surface(240, 320);
        ASSERT_TRUE(m->Show(WholeSurface(surface)));
        const Rect& r = c.onScreen;
        ASSERT_EQ(page->GetArea(0)->GetDisplayRect(), r);
        EXPECT_LE(r.x + r.w, 240);
        EXPECT_LE(r.y + r.h, 320);
        // The box is filled where no text is: its middle and its right column.
        EXPECT_EQ(surface.GetSurface()->ColorAt(r.x + r.w - 20, r.y + r.h / 2), box);
        // The text starts at the box's top left and no ink lies outside the box.
        EXPECT_GT(Count(surface, ink, Rect{r.x, r.y, r.w / 2, r.h / 4}), 0);
        EXPECT_EQ(Count(surface, ink, Rect{0, 0, 240, 320}), Count(surface, ink, r));
    }
}

// An opened area without an opened-box action draws its contents straight over the page: no
// box hides the page under its text (it once was an opaque black box).
TEST_F(MagazineTest, OpenedAreaWithoutBoxActionLeavesThePageUnderItsText)
{
    const plat::Color ink{0, 200, 0};
    auto m = Open(std::string(kHead) + "page id=1 type=content background=png:240x320\n" +
                  "area rect=40,40,200,120\ntext rect=40,40,200,120 color=0,200,0\n" +
                  "run size=12 color=0,200,0 text=\"HHHH\"\n" + kFrameAction);
    KVContentPage* page = PageOf(*m);
    ASSERT_NE(page, nullptr);
    const Rect area{40, 40, 160, 80};
    KVScreenImage bare(240, 320);
    ASSERT_TRUE(m->Show(WholeSurface(bare)));
    m->MoveDown(0);
    m->Activate();
    ASSERT_EQ(page->GetArea(0)->GetState(), KVArea::kOpened);
    KVScreenImage opened(240, 320);
    ASSERT_TRUE(m->Show(WholeSurface(opened)));
    EXPECT_GT(Count(opened, ink, area), 0);
    // Inside the area every pixel is the page's own or the text's ink.
    int covered = 0;
    for (int32_t y = area.y; y < area.y + area.h; ++y)
        for (int32_t x = area.x; x < area.x + area.w; ++x) {
            const plat::Color c = opened.GetSurface()->ColorAt(x, y);
            covered += c != ink && c != bare.GetSurface()->ColorAt(x, y);
        }
    EXPECT_EQ(covered, 0);
}

TEST_F(MagazineTest, OriginalSizeOnlyForPicturesLargerThanThePage)
{
    auto fits = Open(std::string(kHead) + "page id=1 type=content background=png:240x320\narea rect=0,0,10,10\n");
    ASSERT_NE(PageOf(*fits), nullptr);
    EXPECT_EQ(fits->GetCurrentPage()->ToggleOriginalSize(0), 0);
    EXPECT_EQ(fits->GetCurrentPage()->GetOriginalSize(), 0);

    auto large = Open(R"(magazine id=8 design=480x640 catalog=-1
page id=1 type=content background=png:480x640
area rect=200,300,300,400
text rect=200,300,300,400
run size=12 text="x"
)");
    KVContentPage* page = PageOf(*large);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetArea(0)->GetRect(), (Rect{100, 150, 50, 50}));
    EXPECT_EQ(large->Activate(), 0);  // nothing selected: toggles
    EXPECT_EQ(large->GetOriginalSize(), 1);
    EXPECT_EQ(page->GetArea(0)->GetRect(), (Rect{200, 300, 100, 100}));
    large->SetScrollState(150, 250, 60, 60);
    EXPECT_EQ(page->HitTest(60, 60), 0);
    EXPECT_EQ(page->SelectAreaAtView(150, 250), 0);
    EXPECT_EQ(page->GetArea(0)->GetRect(), (Rect{50, 50, 100, 100}));
    EXPECT_EQ(page->ToggleOriginalSize(0), 0);
    EXPECT_EQ(page->GetArea(0)->GetRect(), (Rect{100, 150, 50, 50}));
}

TEST_F(MagazineTest, TextViewScreensStepAndStopAtTheEnd)
{
    std::string text = std::string(kHead) + "page id=1 type=content background=png:8x8\n";
    for (int i = 0; i < 3; ++i) {
        const std::string rect = "0," + std::to_string(i * 100) + ",240," + std::to_string(i * 100 + 100);
        text += "area rect=" + rect + " order=" + std::to_string(2 - i) + "\ntext rect=" + rect +
                " color=0,0,255\nrun size=20 color=255,0,0 text=\"";
        for (int w = 0; w < 40; ++w)
            text += "word ";
        text += "\"\n";
    }
    auto m = Open(text, 1, KVPage::kTextView);
    KVContentPage* page = PageOf(*m);
    ASSERT_NE(page, nullptr);
    KVScreenImage surface(240, 320);
    EXPECT_EQ(m->MoveDown(0), 0);  // nothing laid out yet
    int screens = 1;
    for (m->Show(WholeSurface(surface)); m->MoveDown(0); m->Show(WholeSurface(surface)))
        ++screens;
    EXPECT_GT(screens, 2);
    EXPECT_TRUE(page->HasReachedEnd());
    EXPECT_EQ(page->GetScreenCount(), screens);
    // The element colour replaces the runs' own in the text view.
    EXPECT_GT(Count(surface, plat::Color{0, 0, 255}, page->TextViewRect()), 0);
    EXPECT_EQ(Count(surface, plat::Color{255, 0, 0}, page->TextViewRect()), 0);
    EXPECT_EQ(m->MoveDown(0), 0);
    const Rect s = page->GetScrollRect();
    EXPECT_EQ(m->HandleTap(s.x - 5, s.y), 1);
    EXPECT_EQ(page->GetCurrentScreen(), screens - 2);
}

// The text view lays its runs out line by line as wrapped text does: at every width a screen
// may have, no line starts with a closing mark ("花" goes down with its "。", also where the
// mark begins the next run), and the lines take every unit of the runs.
TEST_F(MagazineTest, TextViewNeverStartsALineWithAClosingMark)
{
    const std::string text = std::string(kHead) +
                             "page id=1 type=content background=png:8x8\narea rect=10,160,230,310 order=0\n"
                             "text rect=10,160,230,310 color=0,0,0\n"
                             "run size=14 color=0,0,0 text=\"春天来到城市，公园里开满了花。\"\n"
                             "run size=9 color=120,0,0 text=\"（小字）\"\n"
                             "run size=12 color=0,0,0 text=\"他说：「好。」然后走了。\"\n"
                             "run size=16 style=1 color=0,0,0 text=\"地铁三号线今天开通\"\n"
                             "run size=12 color=0,0,0 text=\"。沿线居民出行更方便了。\"\n";
    auto m = Open(text, 1, KVPage::kTextView);
    KVContentPage* page = PageOf(*m);
    ASSERT_NE(page, nullptr);
    const KVResource* element = page->GetArea(0)->GetKindElement();
    ASSERT_NE(element, nullptr);
    const KVRun* runs = element->GetRuns();
    const uint16_t count = element->GetRunCount();
    std::u16string all;
    for (uint16_t r = 0; r < count; ++r)
        all.append(runs[r].text, runs[r].units);
    static const std::u16string kClosing = u"\u3002\uff0c\u3001\uff1a\uff01\uff1f\uff09\u300d";
    KVScreenImage surface(240, 320);
    const Painter painter = WholeSurface(surface);
    int32_t line = 0;
    for (uint16_t r = 0; r < count; ++r)
        line = std::max(line, KVRunLayout::LineHeight(runs[r], 0));
    for (int32_t width = 64; width <= page->TextViewRect().w; ++width) {
        uint32_t position = 0;
        for (int lines = 0; position < all.size() && lines < 64; ++lines) {
            const KVRunFlow flow = KVRunLayout::Flow(painter, Rect{0, 0, width, line}, runs, count, position, 0, 0, 0,
                                                     nullptr, 0);
            if (flow.position == position)
                break;
            position = flow.position;
            if (position < all.size()) {
                EXPECT_EQ(kClosing.find(all[position]), std::u16string::npos)
                    << "width " << width << ": a line starts at unit " << position;
            }
        }
        EXPECT_EQ(position, all.size()) << "width " << width;
    }
}

TEST_F(MagazineTest, APageWithoutBackgroundTurnsToTheTextView)
{
    auto m = Open(std::string(kHead) + "page id=1 type=content\narea rect=0,0,100,100\npicture rect=0,0,100,100 "
                                       "image=png:50x20 color=0,250,0\n");
    KVContentPage* page = PageOf(*m);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(m->GetViewMode(), 1u);
    EXPECT_EQ(page->GetViewMode(), 1u);
    KVScreenImage surface(240, 320);
    ASSERT_TRUE(m->Show(WholeSurface(surface)));
    // The picture is drawn scaled to the text width: 234 x 93 from (3, 16).
    EXPECT_GT(Count(surface, plat::Color{0, 250, 0}, Rect{3, 16, 234, 93}), 0);
    EXPECT_EQ(Count(surface, plat::Color{0, 250, 0}, Rect{0, 110, 240, 200}), 0);
    EXPECT_TRUE(page->HasReachedEnd());
    EXPECT_EQ(m->SetViewMode(0), 1u);
}

namespace {

// What a reader can see of the first page of the damaged-record magazine below: its
// description, its area, the area's text, picture and fill elements (in that order) and actions.
struct Readable {
    bool parsed = false;  // the page's header was read
    std::u16string description;
    int areas = 0;
    int runs = 0;         // of the text element
    std::u16string text;  // its first run
    bool picture = false;
    bool fill = false;
    int actions = 0;
    bool operator==(const Readable&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Readable& r)
{
    std::string text, description;
    plat::Utf16ToUtf8(r.text.c_str(), &text);
    plat::Utf16ToUtf8(r.description.c_str(), &description);
    return out << "{parsed " << r.parsed << ", \"" << description << "\", " << r.areas << " areas, " << r.runs << " runs, \"" << text
               << "\", picture " << r.picture << ", fill " << r.fill << ", " << r.actions << " actions}";
}

Readable ReadableOf(const KVContentPage* page)
{
    Readable r;
    if (!page)
        return r;
    r.parsed = page->GetPageId() == 1;
    r.description = page->GetDescription() ? page->GetDescription() : u"";
    r.areas = page->GetCount();
    const KVArea* area = page->GetArea(0);
    if (!area)
        return r;
    r.actions = area->GetActionCount();
    const KVResource* text = area->GetElement(0);
    if (text && text->GetType() == KVElementRecord::kText) {
        r.runs = text->GetRunCount();
        if (r.runs > 0 && text->GetRuns()[0].text)
            r.text = text->GetRuns()[0].text;
    }
    const KVResource* picture = area->GetElement(1);
    r.picture = picture && picture->GetType() == KVElementRecord::kPicture && picture->GetPicture();
    const KVResource* fill = area->GetElement(2);
    r.fill = fill && fill->GetType() == KVElementRecord::kFill && fill->GetColor() == KVColor{1, 1, 1};
    return r;
}

}  // namespace

TEST_F(MagazineTest, DamagedContentRecordsDrawWhatCanBeRead)
{
    const std::string text = std::string(kHead) + R"(page id=1 type=content background=png:8x8
desc text="about"
area rect=10,10,110,50
text rect=10,10,110,50
run size=12 text="aaaa bbbb cccc"
picture rect=0,0,10,10 image=png:4x4
fill rect=0,0,10,10 color=1,1,1
action number=0 kind=1 rect=0,0,0,0 colors=0,0,0;0,0,0;0,0,0
action number=2 kind=2 rect=1,1,20,20 colors=0,0,0;0,0,0;0,0,0
action number=3 kind=3 text="note"
page id=2 type=content background=png:8x8
)";
    constexpr int64_t kWild = -1;
    const std::u16string kDesc = u"about", kText = u"aaaa bbbb cccc";
    // Wild values, and values one to four bytes too large: a reader that trusted the small
    // ones would read on into the next run, element, block or page (they lie in the same
    // buffer, so no sanitizer would notice). What lies before the damage reads as built; what
    // the damage reaches is dropped, never read with a neighbour's bytes tacked on.
    const struct {
        const char* field;
        int64_t change;  // added to the stored value; kWild stores `wild`
        uint64_t wild;
        Readable left;   // {parsed, description, areas, runs, text, picture, fill, actions}
    } cases[] = {
        {"page[0].area[0].element[0].body.length", kWild, 0xFFFFFF00, {true, kDesc, 1, 0, u"", true, true, 3}},
        {"page[0].area[0].element[0].run[0].length", kWild, 0xFFFFFF00, {true, kDesc, 1, 0, u"", true, true, 3}},
        {"page[0].area[0].element[0].runCount", kWild, 0xFFFF, {true, kDesc, 1, 1, kText, true, true, 3}},
        {"page[0].area[0].element[1].body.length", kWild, 0, {true, kDesc, 1, 1, kText, false, true, 3}},
        {"page[0].area[0].element[1].type", kWild, 9, {true, kDesc, 1, 1, kText, false, true, 3}},
        {"page[0].area[0].elementCount", kWild, 0xFFFF, {true, kDesc, 1, 1, kText, true, true, 0}},
        {"page[0].area[0].elementOffset[0]", kWild, 0xFFFFFF00, {true, kDesc, 1, 0, u"", true, true, 3}},
        {"page[0].area[0].length", kWild, 0xFFFFFF00, {true, kDesc, 1, 0, u"", false, false, 0}},
        {"page[0].areaOffset[0]", kWild, 0xFFFFFF00, {true, kDesc, 1, 0, u"", false, false, 0}},
        {"page[0].areas.count", kWild, 0xFFFF, {true, kDesc, 1, 1, kText, true, true, 3}},
        {"page[0].area[0].actions.length", kWild, 0xFFFFFF00, {true, kDesc, 1, 1, kText, true, true, 0}},
        {"page[0].area[0].actions.action[2].kind", kWild, 7, {true, kDesc, 1, 1, kText, true, true, 3}},
        {"page[0].description.textLength", kWild, 0xFFFFFF00, {true, u"", 1, 1, kText, true, true, 3}},
        {"page[0].tag", kWild, 0x45474150 + 1, {false, u"", 0, 0, u"", false, false, 0}},
        {"page[0].background.length", kWild, 3, {true, u"", 0, 0, u"", false, false, 0}},
        {"page[0].area[0].element[0].run[0].length", 2, 0, {true, kDesc, 1, 0, u"", true, true, 3}},
        {"page[0].area[0].element[0].body.length", 1, 0, {true, kDesc, 1, 0, u"", true, true, 3}},
        {"page[0].area[0].element[0].length", 3, 0, {true, kDesc, 1, 1, kText, true, true, 3}},
        {"page[0].area[0].element[2].length", 4, 0, {true, kDesc, 1, 1, kText, true, false, 3}},
        {"page[0].area[0].element[1].body.length", 3, 0, {true, kDesc, 1, 1, kText, false, true, 3}},
        {"page[0].area[0].element[0].runCount", 1, 0, {true, kDesc, 1, 1, kText, true, true, 3}},
        {"page[0].area[0].elementCount", 1, 0, {true, kDesc, 1, 1, kText, true, true, 0}},
        {"page[0].area[0].length", 2, 0, {true, kDesc, 1, 0, u"", false, false, 0}},
        {"page[0].area[0].actions.length", 4, 0, {true, kDesc, 1, 1, kText, true, true, 3}},
        {"page[0].area[0].actions.count", 1, 0, {true, kDesc, 1, 1, kText, true, true, 3}},
        {"page[0].area[0].actions.action[2].length", 2, 0, {true, kDesc, 1, 1, kText, true, true, 2}},
        {"page[0].areas.count", 1, 0, {true, kDesc, 1, 1, kText, true, true, 3}},
        {"page[0].description.textLength", 2, 0, {true, u"", 1, 1, kText, true, true, 3}},
        {"page[0].description.length", 4, 0, {true, kDesc, 0, 0, u"", false, false, 0}},
        {"page[0].length", 3, 0, {true, kDesc, 1, 1, kText, true, true, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + (c.change == kWild ? " wild" : " +" + std::to_string(c.change)));
        mag::Built built = mag::Build(Describe(text));
        ASSERT_TRUE(built.fields.count(c.field));
        ASSERT_TRUE(built.Break(c.field, c.change == kWild ? c.wild : Stored(built, c.field) + uint64_t(c.change)));
        for (uint32_t mode : {0u, 1u}) {
            auto m = Open(built, 1, mode);
            ASSERT_FALSE(m->HasFailed());
            EXPECT_EQ(ReadableOf(PageOf(*m)), c.left) << "view mode " << mode;
            KVScreenImage surface(240, 320);
            m->Show(WholeSurface(surface));
            m->MoveDown(0);
            m->Activate();
            m->Show(WholeSurface(surface));
            m->MoveDown(0);
            m->Show(WholeSurface(surface));
            m->HandleTap(50, 30);
            m->DrawAreas(WholeSurface(surface), 1);
            m->MoveUp(0);
            // The damage stays inside its page: the next one reads as built.
            KVPage* next = m->GetPage(1, KVMag::kForwards);
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(next->GetPageId(), 2u);
        }
    }
}

// The text view hides the background picture: it is only sized from its header when the page
// loads, and decoded when the picture view shows it. A picture whose pixels do not decode is
// then dropped, as one that fails at once would be.
TEST_F(MagazineTest, APictureHiddenByTheTextViewIsDecodedWhenShown)
{
    for (const bool damaged : {false, true}) {
        mag::Built built = mag::Build(Describe(std::string(kHead) +
                                               "page id=1 type=content background=png:240x320\n"
                                               "area rect=0,0,100,100\ntext rect=0,0,100,100\nrun size=12 text=\"x\"\n"));
        if (damaged) {
            const std::string bytes(built.bytes.begin(), built.bytes.end());
            const size_t idat = bytes.find("IDAT");
            ASSERT_NE(idat, std::string::npos);
            built.bytes[idat + 40] ^= 0xFF;  // the pixel data's checksum no longer matches
        }
        auto m = Open(built, 1, KVPage::kTextView);
        KVContentPage* page = PageOf(*m);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->GetViewMode(), uint32_t(KVPage::kTextView));
        int32_t w = 0, h = 0;
        page->GetPictureSize(&w, &h);
        EXPECT_EQ(w, 240) << damaged;
        EXPECT_EQ(h, 320) << damaged;
        KVScreenImage surface(240, 320);
        ASSERT_TRUE(m->Show(WholeSurface(surface)));

        m->SetViewMode(KVPage::kPictureView);
        ASSERT_TRUE(m->Show(WholeSurface(surface)));
        EXPECT_EQ(page->HasBackgroundPicture(), !damaged);
        page->GetPictureSize(&w, &h);
        EXPECT_EQ(w, damaged ? 0 : 240);
    }
}

// An opened area's box is filled with the magazine's colour and its text runs keep their own:
// a run that does not read on the box (white on light grey) is drawn in a colour that does,
// a run that reads keeps the magazine's colour.
TEST_F(MagazineTest, OpenedAreaRunsReadOnTheirBox)
{
    const plat::Color fill{204, 204, 204}, kept{0, 0, 160};
    auto m = Open(std::string(kHead) + "page id=1 type=content background=png:8x8\n" +
                  "area rect=20,20,220,220\ntext rect=20,20,220,220\n" +
                  "run size=12 color=0,0,160 text=\"Dark run that reads \"\n" +
                  "run size=12 color=255,255,255 text=\"White run on the grey box\"\n" +
                  "action number=2 kind=2 rect=20,20,220,220 colors=0,0,0;204,204,204;204,204,204\n" + kFrameAction);
    ASSERT_NE(PageOf(*m), nullptr);
    m->MoveDown(0);
    m->Activate();
    KVScreenImage surface(240, 320);
    m->Show(WholeSurface(surface));
    ASSERT_EQ(surface.GetSurface()->ColorAt(200, 200), fill);
    const Rect text{24, 25, 190, 180};
    EXPECT_GT(Count(surface, kept, text), 0) << "the run that reads keeps its colour";
    EXPECT_EQ(Count(surface, plat::Color{255, 255, 255}, text), 0) << "no white text on the light box";
    if (const char* dir = std::getenv("QUILLORA_TEST_FRAMES"))
        plat::ImageCodec::WritePngFile(*surface.GetSurface(), std::string(dir) + "/opened-area.png");
    const CaptionLook look = LookAtCaption(*surface.GetSurface(), text, 200);
    EXPECT_GT(look.ink, 100);
    EXPECT_GE(look.worst, 4.5);
}
