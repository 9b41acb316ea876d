// What the viewer screens look like with the real skins and text tables: the pixels that
// tell a person what they can do.
#include "KVContentPage.h"
#include "KVEditor.h"
#include "KVMag.h"
#include "KVMagDelMark.h"
#include "KVMagMainMenu.h"
#include "SkinLoader.h"
#include "UICheckBox.h"
#include "ViewerFixture.h"
#include "platform/Surface.h"

#include <vector>

namespace {

class ViewerPixelsTest : public ViewerTest {
protected:
    void TearDown() override
    {
        ViewerTest::TearDown();
        KVEditor::ResetForTests();
    }

    static std::vector<uint32_t> Pixels(const plat::Surface* s, const Rect& r)
    {
        std::vector<uint32_t> out;
        for (int32_t y = r.y; y < r.y + r.h; ++y)
            for (int32_t x = r.x; x < r.x + r.w; ++x)
                out.push_back(s->PixelAt(x, y));
        return out;
    }
    static std::vector<uint32_t> Snapshot(const Rect& r)
    {
        UIBoard::GetRoot()->RedrawAll();
        return Pixels(KVScreenImage::GetBackBuffer()->GetSurface(), r);
    }
    static size_t Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
    {
        size_t n = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            n += a[i] != b[i];
        return n;
    }
    static size_t Count(const std::vector<uint32_t>& pixels, uint32_t rgb)
    {
        size_t n = 0;
        for (uint32_t p : pixels)
            n += (p & 0xFFFFFF) == rgb;
        return n;
    }
    // Skin image index drawn alone at r's corner, cut to r: what a button showing it looks like.
    static std::vector<uint32_t> Sprite(uint32_t index, const Rect& r)
    {
        KVScreenImage image(240, 320);
        image.DrawSprite(AppController::Instance().GetSkinImages()->GetImage(index), r.x, r.y, nullptr);
        return Pixels(image.GetSurface(), r);
    }
    static Rect OnScreen(const UIBase* control)
    {
        Rect r = control->GetRect();
        for (const UIBoard* b = control->GetParent(); b; b = b->GetParent()) {
            r.x += b->GetRect().x;
            r.y += b->GetRect().y;
        }
        return r;
    }
};

// The page turners and the other toolbar buttons are pictures drawn through their masks: they
// show on the page whether or not they have the focus (a focused button once showed its mask).
TEST_F(ViewerPixelsTest, ToolbarButtonsShowTheirPictureFocusedOrNot)
{
    KVMagShow* v = OpenViewer(Pages(6));
    ASSERT_TRUE(v && v->IsOpen());
    Key(kKeyRight);
    Key(kKeyRight);
    ASSERT_EQ(Page(v), 2);
    for (uint32_t id : {KVMagShow::kPrevButtonId, KVMagShow::kNextButtonId, KVMagShow::kMenuButtonId}) {
        UIButton* button = v->GetButton(id);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->IsVisible()) << id;
        const Rect r = OnScreen(button);
        button->SetVisible(0, 0);
        const std::vector<uint32_t> without = Snapshot(r);
        button->SetVisible(1, 0);
        for (int focused : {0, 1}) {
            button->SetFocusedFlag(focused);
            // At least half of a 16 x 16 picture.
            EXPECT_GT(Differing(without, Snapshot(r)), 128u) << id << " focused " << focused;
        }
    }
}

// A disabled viewer-menu entry has its own greyed look, so the reader sees it cannot be chosen.
TEST_F(ViewerPixelsTest, DisabledMenuEntriesLookDifferent)
{
    KVMagShow* v = OpenViewer(Pages(2));
    ASSERT_TRUE(v && v->IsOpen());
    v->OpenViewerMenu();
    KVMagMainMenu* menu = v->GetMainMenu();
    for (int entry : {KVMagShow::kEntrySwitchView, KVMagShow::kEntryOriginalSize}) {
        const Rect r = OnScreen(menu->GetEntryButton(entry));
        menu->SetEntryEnabled(entry, 1);
        const std::vector<uint32_t> enabled = Snapshot(r);
        menu->SetEntryEnabled(entry, 0);
        EXPECT_GT(Differing(enabled, Snapshot(r)), size_t(r.w * r.h / 4)) << entry;
        menu->SetEntryEnabled(entry, 1);
        EXPECT_EQ(Differing(enabled, Snapshot(r)), 0u) << entry;
    }
}

// A page without a background turns the magazine to the text view by itself. The menu's
// switch-view entry then shows the text view's picture, and choosing it once goes back to the
// picture view (the viewer once kept its own, stale, mode: the first choice changed nothing).
TEST_F(ViewerPixelsTest, SwitchViewEntryFollowsTheAutomaticTextView)
{
    const std::string area = "area rect=10,10,100,100 order=0\ntext rect=10,10,100,100 color=0,0,0\n"
                             "run size=12 text=\"a\"\n";
    KVMagShow* v = OpenViewer("magazine id=7 design=240x320 catalog=-1 title=\"T\"\n"
                              "page id=100 type=content background=png:240x320\n" + area +
                              "page id=101 type=content\n" + area +
                              "page id=102 type=content background=png:240x320\n" + area);
    ASSERT_TRUE(v && v->IsOpen());
    ASSERT_EQ(v->GetMag()->GetViewMode(), 0u);
    Key(kKeyRight);
    ASSERT_EQ(v->GetMag()->GetViewMode(), 1u);  // no background: the text view
    Key(kKeyRight);  // a page with a background again, still in the text view
    ASSERT_EQ(Page(v), 2);
    ASSERT_EQ(v->GetMag()->GetViewMode(), 1u);

    Key(kKeySoftLeft);
    ASSERT_TRUE(v->IsMenuOpen());
    KVMagMainMenu* menu = v->GetMainMenu();
    ASSERT_TRUE(menu->IsEntryEnabled(KVMagShow::kEntrySwitchView));
    const Rect r = OnScreen(menu->GetEntryButton(KVMagShow::kEntrySwitchView));
    // The entry is not chosen: its normal picture, the text view's (27), not the picture view's (31).
    const std::vector<uint32_t> shown = Snapshot(r);
    EXPECT_EQ(Differing(shown, Sprite(27, r)), 0u);
    EXPECT_GT(Differing(shown, Sprite(31, r)), 40u);

    Key(kKeyDown);
    ASSERT_EQ(menu->GetChosen(), KVMagShow::kEntrySwitchView);
    Key(kKeySoftLeft);
    EXPECT_EQ(v->GetMag()->GetViewMode(), 0u);
    EXPECT_EQ(v->GetMag()->GetCurrentPage()->GetViewMode(), 0u);
    Key(kKeySoftLeft);  // the menu again, moved off the entry: the picture view's picture
    ASSERT_TRUE(v->IsMenuOpen());
    Key(kKeyUp);
    ASSERT_NE(menu->GetChosen(), KVMagShow::kEntrySwitchView);
    EXPECT_EQ(Differing(Snapshot(r), Sprite(31, r)), 0u);
}

// Each catalog row's first line is its column's title in the page's second font.
TEST_F(ViewerPixelsTest, CatalogRowsShowTheirColumnTitle)
{
    KVMagShow* v = OpenViewer("magazine id=8 design=240x320 catalog=0 title=\"C\"\npage id=1 type=catalog\n"
                              "style list=0,40,240,280 margins=4,2 row=40 font2=200,0,0,14 font3=0,0,200,12\n"
                              "column id=1 title=\"Column\"\nitem column=1 targets=11 text2=\"one\"\n"
                              "page id=11 type=content background=png:8x8\n");
    ASSERT_TRUE(v && v->IsOpen());
    const int32_t top = 42;
    const std::vector<uint32_t> firstLine = Snapshot(Rect{0, top + 4, 240, 14});
    EXPECT_GT(Count(firstLine, 0xC80000), 10u);  // the title, in font 2's red
    const std::vector<uint32_t> secondLine = Snapshot(Rect{0, top + 14 + 8, 240, 12});
    EXPECT_GT(Count(secondLine, 0x0000C8), 10u);  // the name, in font 3's blue
}

// The focused row of the delete list is filled light and keeps its dark name readable.
TEST_F(ViewerPixelsTest, DeleteListFocusedRowIsReadable)
{
    WriteFile(mag::Build(Describe(Pages(3))).bytes);
    ListDownload(7, 1);
    AppController::Instance().OpenMagazine(WidePath().c_str(), 0, 0, 0);
    ASSERT_TRUE(AppController::Instance().AddBookmark(7, u"WWWW", 1));
    KVMagDelMark dialog(7);
    UIBoard::GetRoot()->AddChild(0, 0, &dialog, 0, 0);
    UICheckBox* list = dialog.GetList();
    ASSERT_NE(list, nullptr);
    list->SetFocus(1);
    list->SetSelection(0, 0);
    const std::vector<uint32_t> rows = Snapshot(OnScreen(list));
    EXPECT_GT(Count(rows, 0x84BCFF), 20u);  // the row's fill
    EXPECT_GT(Count(rows, 0x111111), 10u);  // its name
    UIBoard::GetRoot()->RemoveChild(&dialog, 0, 0);
}

}  // namespace

// The text view lays the areas out on its own light paper: a colour the designer chose for a
// dark picture (the cover's white title, a pale or yellow line) is drawn in the text view's
// ink, a colour that reads on the paper keeps its own; and the first line starts below the
// clock badge and the page number instead of under them.
TEST_F(ViewerPixelsTest, TextViewTextIsReadableAndClearOfTheClockAndPageNumber)
{
    const KVColor& i = KVContentPage::kTextViewInk;
    const uint32_t ink = plat::Color{i.r, i.g, i.b}.ToPixel();
    struct Case {
        const char* colour;  // as the page gives it
        uint32_t designed;
        uint32_t drawn;
    };
    const Case cases[] = {
        {"255,255,255", 0xFFFFFF, ink},       // white, as on a dark cover
        {"230,230,230", 0xE6E6E6, ink},       // pale grey
        {"255,255,0", 0xFFFF00, ink},         // yellow
        {"150,0,0", 0x960000, 0x960000},      // dark red reads on the paper
        {"30,60,120", 0x1E3C78, 0x1E3C78},    // navy
    };
    // The cover has a picture; every later page has none, so the magazine turns to the text view.
    std::string description = "magazine id=7 design=240x320 catalog=-1 title=\"T\"\n";
    int id = 100;
    for (const Case& c : cases) {
        description += "page id=" + std::to_string(id) + " type=content" +
                       (id == 100 ? " background=png:240x320" : "") + "\n";
        description += "area rect=10,10,230,100 order=0\ntext rect=10,10,230,100 color=" + std::string(c.colour) +
                       "\nrun size=16 text=\"text view line\"\n";
        ++id;
    }
    KVMagShow* v = OpenViewer(description);
    ASSERT_TRUE(v && v->IsOpen());
    Key(kKeyRight);
    ASSERT_EQ(v->GetMag()->GetViewMode(), 1u);
    Key(kKeyLeft);  // back on the cover, now in the text view
    const int32_t top = KVMag::kPageNumberTop + KVMag::PageNumberHeight(320);
    const Rect strip{0, 0, 240, top};
    const Rect firstLines{0, top, 240, 40};
    for (int page = 0; page < int(std::size(cases)); ++page) {
        SCOPED_TRACE(cases[page].colour);
        ASSERT_EQ(Page(v), page);
        const std::vector<uint32_t> lines = Snapshot(firstLines);
        EXPECT_GT(Count(lines, cases[page].drawn), 20u);
        if (cases[page].drawn != cases[page].designed) {
            EXPECT_EQ(Count(lines, cases[page].designed), 0u);
        }
        EXPECT_EQ(Count(Snapshot(strip), cases[page].drawn), 0u) << "text under the clock or the page number";
        Key(kKeyRight);
    }
}
