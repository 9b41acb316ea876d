// The reduced build's word length and list base, its 176 x 220 frame and bottom bar, its
// layout rectangles and its one control sheet, with the build's own "icon" folder.
#include "FoundationFixture.h"
#include "ReducedBuildFixture.h"
#include "SamplePictures.h"

#include "AppController.h"
#include "DrawHelpers.h"
#include "Painter.h"
#include "KVImage.h"
#include "KVScreenImage.h"
#include "ReducedGeometry.h"
#include "ReducedPainters.h"
#include "SkinCellTable176.h"
#include "SkinLoader.h"
#include "UIButton.h"
#include "platform/ImageCodec.h"

#include <filesystem>
#include <vector>

namespace {

const plat::Color kPaper{255, 255, 255};
const plat::Color kStrip{204, 236, 251};  // layout colour 6
const plat::Color kLine{36, 60, 113};

TEST(ReducedGeometry, CountWordCharsStopsAtSeparatorsTheEndAndMax)
{
    const struct {
        const char16_t* text;
        uint32_t start, max, expected;
    } cases[] = {
        {u"hello world", 0, 50, 5},
        {u"hello world", 6, 50, 5},
        {u"hello world", 5, 50, 0},     // starts on the space
        {u"abc,def", 0, 50, 3},
        {u"a.b:c;d?e", 2, 50, 1},
        {u"a.b:c;d?e", 6, 50, 1},
        {u"abcdef", 0, 4, 4},           // at most max
        {u"abcdef", 2, 0, 0},
        {u"\u4E2D\u6587 x", 0, 50, 2},  // every printable character counts
        {u"!\"-'(", 0, 50, 5},          // punctuation other than the five separators
        {u"ab\tcd", 0, 50, 2},          // control characters are not printable
        {u"ab\x7F" u"cd", 0, 50, 2},
        {u"abc", 3, 50, 0},             // at the terminator
        {u"abc", 9, 50, 0},             // past it: nothing is read there
        {nullptr, 0, 50, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << " max " << c.max);
        EXPECT_EQ(CountWordChars(c.text, c.start, c.max), c.expected);
    }
}

class ReducedDrawingTest : public FoundationTest {
protected:
    void SetUp() override
    {
        FoundationTest::SetUp();
        std::filesystem::copy(QUILLORA_ICON_DATA_DIR, ProgramHost() + "/icon", std::filesystem::copy_options::recursive);
        m_build = std::make_unique<ReducedBuildInstalled>();
        AppController::ResetForTests();  // made again with the build's layout
        m_surface.FillRect(Rect{0, 0, 176, 220}, MakeColour(255, 255, 255));
    }
    void TearDown() override
    {
        m_build.reset();
        FoundationTest::TearDown();
    }

    plat::Color At(int32_t x, int32_t y) { return m_surface.GetSurface()->ColorAt(x, y); }

    static void Load(KVImage* image, int w, int h, plat::Color c)
    {
        const std::vector<uint8_t> png = Png(plat::Surface(w, h, c));
        ASSERT_TRUE(image->LoadMemory(png.data(), uint32_t(png.size())));
    }

    std::unique_ptr<ReducedBuildInstalled> m_build;
    KVScreenImage m_surface{176, 220};
};

TEST_F(ReducedDrawingTest, LayoutRectanglesAreTheSmallScreens)
{
    const LayoutTable& layout = AppController::Instance().GetLayoutTable();
    const struct {
        int index;
        Rect expected;
    } rows[] = {{2, {3, 36, 172, 172}}, {5, {0, 195, 176, 14}}, {6, {0, 195, 6, 14}}, {7, {0, 1, 4, 14}},
                {3, {0, 44, 5, 255}},   {4, {235, 44, 5, 255}}};
    for (const auto& row : rows) {
        Rect r;
        layout.GetRect(&r, row.index);
        EXPECT_EQ(r, row.expected) << "rectangle " << row.index;
    }
    EXPECT_EQ(layout.GetMetric(0), 81);
    EXPECT_EQ(ReducedListBase(), 117);
}

// A decoration over the whole screen: the outermost columns and rows stay in the strip
// colour, the outline closes the content area.
TEST_F(ReducedDrawingTest, ScreenFrameKeepsItsOuterStripsOverAWholeScreenDecoration)
{
    KVImage picture;
    Load(&picture, 10, 320, plat::Color{200, 0, 0});
    const ImageCell cell{&picture};
    const FrameDecoration whole{&cell, Rect{0, 0, 176, 220}};
    // Installed: every screen's DrawScreenFrame paints the small frame.
    DrawScreenFrame(Painter(m_surface, LayoutPoint{}, Rect{0, 0, 176, 220}), &whole, nullptr);
    for (int32_t y = 0; y < 206; y += 5)
        for (int32_t x : {0, 1, 174, 175}) {
            ASSERT_EQ(At(x, y), kStrip) << x << "," << y;
        }
    for (int32_t x = 0; x < 176; x += 5)
        for (int32_t y : {0, 1}) {
            ASSERT_EQ(At(x, y), kStrip) << x << "," << y;
        }
    EXPECT_EQ(At(2, 100), kLine);
    EXPECT_EQ(At(173, 100), kLine);
    EXPECT_EQ(At(80, 3), kLine);
    EXPECT_EQ(At(80, 206), kLine);
    EXPECT_EQ(At(4, 4), kLine);  // a rounded corner piece
    EXPECT_EQ(At(80, 100), (plat::Color{200, 0, 0}));
    EXPECT_EQ(At(4, 100), (plat::Color{200, 0, 0}));  // the picture over the wider strip
    EXPECT_EQ(At(80, 210), (plat::Color{200, 0, 0}));  // nothing of the frame below its outline
}

TEST_F(ReducedDrawingTest, BottomBarDrawsWhatTheClipMovedByTheOriginTouches)
{
    KVImage left, right, middle;
    Load(&left, 6, 14, plat::Color{0, 0, 200});
    Load(&right, 6, 14, plat::Color{200, 0, 200});
    Load(&middle, 4, 14, plat::Color{0, 150, 0});
    const plat::Color blue{0, 0, 200}, purple{200, 0, 200}, green{0, 150, 0};
    const struct {
        LayoutPoint origin;
        Rect clip;
        plat::Color leftCap, mid, rightCap;
    } cases[] = {
        {{0, 0}, {0, 0, 176, 150}, kPaper, kPaper, kPaper},      // above the bar
        {{0, 0}, {0, 207, 6, 14}, blue, kPaper, kPaper},         // the left cap alone
        {{0, 0}, {100, 207, 10, 14}, kPaper, green, kPaper},     // a part of the middle
        {{0, 0}, {0, 207, 176, 14}, blue, green, purple},        // the whole bar
        {{0, 200}, {0, 207, 176, 14}, blue, green, purple},      // a board lower down: its clip moved once
        {{0, 200}, {0, 7, 176, 14}, kPaper, kPaper, kPaper},     // moved twice it would reach the bar
        {{0, 0}, {0, 7, 176, 14}, kPaper, kPaper, kPaper},       // the same clip without the origin
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "clip " << c.clip.x << "," << c.clip.y << "," << c.clip.w << ","
                                        << c.clip.h << " origin " << c.origin.y);
        m_surface.FillRect(Rect{0, 0, 176, 220}, MakeColour(255, 255, 255));
        // The clip given in the board's coordinates: its part of the surface is c.clip.
        const Rect clip{c.clip.x - c.origin.x, c.clip.y - c.origin.y, c.clip.w, c.clip.h};
        DrawBottomBar(&left, &right, &middle, Painter(m_surface, c.origin, clip));
        EXPECT_EQ(At(3, 212), c.leftCap);
        EXPECT_EQ(At(105, 212), c.mid);
        EXPECT_EQ(At(172, 212), c.rightCap);
        EXPECT_EQ(At(105, 206), kPaper);  // the bar starts at 207
    }
    // Only the clipped part of the middle is painted.
    m_surface.FillRect(Rect{0, 0, 176, 220}, MakeColour(255, 255, 255));
    DrawBottomBar(nullptr, nullptr, &middle, Painter(m_surface, LayoutPoint{}, Rect{100, 207, 10, 14}));
    EXPECT_EQ(At(99, 212), kPaper);
    EXPECT_EQ(At(100, 212), green);
    EXPECT_EQ(At(109, 212), green);
    EXPECT_EQ(At(110, 212), kPaper);
}

// The control cells come from "MainUI.png" alone, cut by the build's own table; the
// folder holds no other control sheet.
TEST_F(ReducedDrawingTest, ControlCellsAreCutFromTheOneSheet)
{
    EXPECT_FALSE(std::filesystem::exists(ProgramHost() + "/icon/StdCtrUI.png"));
    SkinLoader* skin = AppController::Instance().GetSkinImages();
    ASSERT_NE(skin, nullptr);
    skin->LoadControlSheets();
    const KVImage* sheet = skin->GetSheet(uint32_t(skin::Sheet::MainUI));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(skin->GetSheet(uint32_t(skin::Sheet::StdCtrUI)), nullptr);
    for (const skin::SkinCell& cell : skin::kReducedControlCells) {
        const ImageCell* image = skin->GetImage(uint32_t(cell.index));
        ASSERT_NE(image, nullptr) << cell.index;
        EXPECT_EQ(image->image, sheet) << cell.index;
        EXPECT_EQ((Rect{image->x, image->y, image->width, image->height}), (Rect{cell.x, cell.y, cell.w, cell.h}));
    }
    // Every control cell of the full builds has its place on the small sheet.
    for (const skin::SkinCell& cell : skin::kSkinCells)
        if (cell.index >= 100 && cell.index <= 199) {
            EXPECT_NE(skin->GetImage(uint32_t(cell.index)), nullptr) << cell.index;
        }
    // Four tabs of 36 x 35; the focused one, drawn 4 pixels left of its button, 4 wider so
    // that it covers the normal tab under it; the sheet holds every cell.
    EXPECT_EQ(skin->GetImage(110)->width, 36);
    EXPECT_EQ(skin->GetImage(110)->height, 35);
    EXPECT_EQ(skin->GetImage(100)->width, 36 + UIButton::kFocusShift);
    // The download board's buttons are the board's 24 x 33.
    for (uint32_t index : {133u, 134u, 135u, 136u, 137u, 138u, 139u, 140u, 143u, 144u, 145u, 146u})
        EXPECT_EQ((Rect{0, 0, skin->GetImage(index)->width, skin->GetImage(index)->height}), (Rect{0, 0, 24, 33}))
            << index;
    const skin::SheetSize size = skin::CellsExtent(skin::kReducedControlCells, skin::kReducedControlCellCount);
    EXPECT_EQ(sheet->GetWidth(), size.width);
    EXPECT_EQ(sheet->GetHeight(), size.height);
    // Pictures are painted, not left transparent.
    plat::Surface decoded;
    ASSERT_TRUE(plat::ImageCodec::DecodeFile(ProgramHost() + "/icon/MainUI.png", &decoded));
    const ImageCell* tab = skin->GetImage(100);
    EXPECT_NE(decoded.ColorAt(tab->x + 18, tab->y + 17), (plat::Color{0, 0, 0}));
    skin->FreeImages100To199();
    EXPECT_EQ(skin->GetImage(100), nullptr);
}

TEST_F(ReducedDrawingTest, SplashFitsTheSmallScreen)
{
    plat::Surface logo;
    ASSERT_TRUE(plat::ImageCodec::DecodeFile(ProgramHost() + "/icon/logo.png", &logo));
    EXPECT_EQ(logo.Width(), 176);
    EXPECT_EQ(logo.Height(), 220);
}

}  // namespace
