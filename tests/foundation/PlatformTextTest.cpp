/*
 * Tests TextRenderer with both engines. The built-in font draws each character as a hollow box
 * with fixed widths. The FreeType engine draws an installed CJK font without grey levels, and its
 * test is skipped when no such font is found. The fixture switches back to the built-in engine
 * before and after each test, so a FreeType test cannot affect the next one. InkIn counts the
 * drawn pixels in a rectangle.
 */
#include "platform/FreeTypeFont.h"
#include "platform/TextRenderer.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

// Counts pixels in r that differ from Color{}, the colour a new Surface keeps where nothing is
// drawn.
int InkIn(const Surface& s, const Rect& r)
{
    int n = 0;
    for (int y = r.y; y < r.Bottom(); ++y)
        for (int x = r.x; x < r.Right(); ++x)
            n += s.ColorAt(x, y) != Color{} ? 1 : 0;
    return n;
}

class PlatformText : public ::testing::Test {
protected:
    void SetUp() override { TextRenderer::Instance().UseEngine(TextRenderer::Engine::Builtin); }
    void TearDown() override { TextRenderer::Instance().UseEngine(TextRenderer::Engine::Builtin); }
};

}  // namespace

TEST_F(PlatformText, BuiltinFontMeasuresNarrowAndWideCharacters)
{
    FontSpec font{u"宋体", 12, false};
    struct Case {
        std::u16string text;
        int32_t width;
    } cases[] = {{u"", 0}, {u"a", 6}, {u"ab c", 24}, {u"阅读", 24}, {u"a阅", 18}, {u"\U0001F600", 12}};
    for (auto& c : cases) {
        Size size = TextRenderer::Instance().Measure(c.text, font);
        EXPECT_EQ(size.cx, c.width);
        EXPECT_EQ(size.cy, 12);
    }
    // Width follows size: a narrow character at 20 is 10, and an empty face name still measures.
    EXPECT_EQ(TextRenderer::Instance().Measure(u"a", FontSpec{u"", 20, false}).cx, 10);
}

TEST_F(PlatformText, BuiltinFontDrawsBoxesAndClips)
{
    FontSpec font{u"宋体", 12, false};
    Surface s(40, 20);
    int32_t next = TextRenderer::Instance().Draw(s, 2, 3, u"a b", font, Color{255, 0, 0}, nullptr);
    // "a b" is three narrow characters, 18 wide, so Draw returns the next x, 2 + 18.
    EXPECT_EQ(next, 2 + 18);
    // The box of 'a': 5 wide, 12 high, from (2, 3).
    EXPECT_EQ(s.ColorAt(2, 3), (Color{255, 0, 0}));
    // The box is 5 wide and 12 high from (2, 3), so its far corner is at (6, 14).
    EXPECT_EQ(s.ColorAt(6, 14), (Color{255, 0, 0}));
    EXPECT_EQ(s.ColorAt(4, 8), Color{});   // hollow
    EXPECT_EQ(s.ColorAt(7, 3), Color{});   // the gap column
    // The blank starts at x 8, after the 'a' cell at 2..7, and draws nothing.
    EXPECT_EQ(InkIn(s, Rect{8, 0, 6, 20}), 0);  // the blank
    Surface clipped(40, 20);
    Rect clip{0, 0, 10, 20};
    // Four 'a's reach x 26, but the clip stops ink at x 10.
    TextRenderer::Instance().Draw(clipped, 2, 3, u"aaaa", font, Color{255, 0, 0}, &clip);
    EXPECT_GT(InkIn(clipped, clip), 0);
    EXPECT_EQ(InkIn(clipped, Rect{10, 0, 30, 20}), 0);
    // Drawing off the surface is harmless.
    TextRenderer::Instance().Draw(clipped, -100, 200, u"阅读", font, Color{255, 0, 0}, nullptr);
}

TEST_F(PlatformText, InstalledCjkFontDrawsWithoutAntiAliasing)
{
    int index = 0;
    if (FreeTypeFont::FindFontFile(u"宋体", &index).empty())
        GTEST_SKIP() << "no font installed";
    TextRenderer::Instance().UseEngine(TextRenderer::Engine::FreeType);
    FontSpec font{u"宋体", 16, false};
    Surface s(40, 20);
    TextRenderer::Instance().Draw(s, 0, 0, u"阅", font, Color{255, 255, 255}, nullptr);
    int ink = InkIn(s, s.Bounds());
    EXPECT_GT(ink, 20);
    // Monochrome: every pixel is either untouched or the text colour.
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            Color c = s.ColorAt(x, y);
            // With no anti-aliasing, every pixel is either untouched or exactly the text colour.
            EXPECT_TRUE(c == Color{} || c == (Color{255, 255, 255}));
        }
    // The glyph stays inside its line and is about the font size wide.
    EXPECT_EQ(InkIn(s, Rect{0, 16, 40, 4}), 0);
    Size size = TextRenderer::Instance().Measure(u"阅", font);
    EXPECT_GE(size.cx, 14);
    EXPECT_LE(size.cx, 18);
    Surface bold(40, 20);
    TextRenderer::Instance().Draw(bold, 0, 0, u"阅", FontSpec{u"宋体", 16, true}, Color{255, 255, 255}, nullptr);
    // The bold glyph must put down more ink than the regular one.
    EXPECT_GT(InkIn(bold, bold.Bounds()), ink);
}
