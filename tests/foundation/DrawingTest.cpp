#include "FoundationFixture.h"
#include "SamplePictures.h"

#include "CVOImage.h"
#include "DrawHelpers.h"
#include "Painter.h"
#include "KVImage.h"
#include "KVScreenImage.h"
#include "ReadableInk.h"
#include "WrappedText.h"
#include "platform/ImageCodec.h"
#include "platform/TextRenderer.h"

#include <cstring>
#include <vector>

namespace {

const plat::Color kPaper{255, 255, 255};

class DrawingTest : public FoundationTest {
protected:
    void SetUp() override
    {
        FoundationTest::SetUp();
        plat::TextRenderer::Instance().UseEngine(plat::TextRenderer::Engine::Builtin);
        m_surface.FillRect(Rect{0, 0, 320, 330}, MakeColour(255, 255, 255));
    }

    plat::Color At(int32_t x, int32_t y) { return m_surface.GetSurface()->ColorAt(x, y); }
    Painter Whole() { return Painter(m_surface, LayoutPoint{}, Rect{0, 0, 320, 330}); }
    static void Decode(KVImage* image, const plat::Surface& picture)
    {
        const std::vector<uint8_t> png = Png(picture);
        ASSERT_EQ(image->LoadMemory(png.data(), uint32_t(png.size())), 1);
    }
    bool Ink(int32_t x, int32_t y) { return At(x, y) != kPaper; }
    // Any ink in the columns [x0, x1) of the rows [y0, y1).
    bool InkIn(int32_t x0, int32_t x1, int32_t y0, int32_t y1)
    {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x)
                if (Ink(x, y))
                    return true;
        return false;
    }

    KVScreenImage m_surface{320, 330};
    TextStyle m_font{12, 0, 0, 0, 0, 0};
};

TEST_F(DrawingTest, SmallFontsDrawAtTwelvePixels)
{
    TextStyle small{8, 0, 0, 0, 0, 0};
    plat::Size size;
    ASSERT_EQ(m_surface.MeasureText(u"A", 0, 1, &small, &size), 1);
    EXPECT_EQ(size, (plat::Size{6, 12}));
    m_surface.DrawString(0, 0, u"A", &small);
    EXPECT_TRUE(Ink(0, 11));
    EXPECT_FALSE(Ink(0, 12));
    TextStyle eleven{11, 0, 0, 0, 0, 0};
    m_surface.MeasureText(u"A", 0, 1, &eleven, &size);
    EXPECT_EQ(size.cy, 11);
}

TEST_F(DrawingTest, TextIsClippedAtColumn240)
{
    m_surface.DrawString(200, 0, u"AAAAAAAAAAAA", &m_font);
    EXPECT_TRUE(Ink(200, 0));
    EXPECT_TRUE(Ink(234, 0));  // the seventh box starts at 236 - 2
    EXPECT_FALSE(InkIn(240, 320, 0, 30));
}

TEST_F(DrawingTest, TextDrawsPartOfTheString)
{
    m_surface.DrawText(0, 0, u"ABCDE", 3, 2, &m_font);
    EXPECT_TRUE(Ink(0, 0));
    EXPECT_TRUE(Ink(6, 0));
    EXPECT_FALSE(InkIn(12, 40, 0, 12));
}

TEST_F(DrawingTest, DrawingWithoutASurfaceAnswersZero)
{
    KVScreenImage none(0, 0);
    EXPECT_EQ(none.FillRect(Rect{0, 0, 4, 4}, 0), 0);
    EXPECT_EQ(none.DrawString(0, 0, u"A", nullptr), 0);
    EXPECT_EQ(none.DrawLine(0, 0, 4, 4, 0), 0);
    KVScreenImage window([]() -> plat::Surface* { return nullptr; }, 240, 320);
    EXPECT_EQ(window.DrawRect(Rect{0, 0, 4, 4}, 0), 0);
}

TEST_F(DrawingTest, SpriteClippedLeftStartsInsideItsCell)
{
    KVImage sheet;
    const std::vector<uint8_t> png = Png(Columns(20, 10));
    ASSERT_EQ(sheet.LoadMemory(png.data(), uint32_t(png.size())), 1);
    const ImageCell cell{&sheet, 4, 0, 12, 10};
    const Rect clip{-5, 0, 12, 10};
    m_surface.DrawSprite(&cell, 50, 20, &clip);
    EXPECT_EQ(At(49 + 5, 20), kPaper);
    EXPECT_EQ(At(50 + 5, 20).r, (4 + 5) * 10);  // five columns into the cell
    EXPECT_EQ(At(50 + 11, 29).r, (4 + 11) * 10);
    EXPECT_EQ(At(50 + 12, 20), kPaper);

    const ImageCell whole{&sheet, 0, 0, 0, 0};
    m_surface.DrawSprite(&whole, 0, 100, nullptr);
    EXPECT_EQ(At(19, 109).r, 190);
    const Rect allGone{-20, 0, 0, 0};
    EXPECT_EQ(m_surface.DrawSprite(&whole, 0, 200, &allGone), 1);
    EXPECT_EQ(At(0, 200), kPaper);
}

// A picture of four columns: black, grey, black, grey.
TEST_F(DrawingTest, MaskedPicturesLeaveOutBlackWhereverTheyAreDrawn)
{
    const plat::Color grey{9, 9, 9};
    plat::Surface picture(4, 1);
    picture.SetPixel(1, 0, grey);
    picture.SetPixel(3, 0, grey);
    KVImage image;
    ASSERT_NO_FATAL_FAILURE(Decode(&image, picture));

    EXPECT_EQ(m_surface.DrawImageMaskedAt(&image, nullptr, 10, 10), 1);
    const Rect wide{10, 20, 8, 2};
    EXPECT_EQ(m_surface.DrawImageMasked(&image, &image, &wide, nullptr), 1);  // stretched twice as wide
    const Rect lastTwo{2, 0, 2, 1};
    const Rect at30{10, 30, 2, 1};
    EXPECT_EQ(m_surface.DrawImageMasked(&image, nullptr, &at30, &lastTwo), 1);
    m_surface.DrawImageAt(&image, 10, 40, nullptr);  // unmasked, for contrast

    const struct {
        int32_t x, y;
        plat::Color expected;
    } pixels[] = {
        {10, 10, kPaper}, {11, 10, grey}, {12, 10, kPaper}, {13, 10, grey}, {14, 10, kPaper},
        {10, 21, kPaper}, {11, 21, kPaper}, {12, 21, grey}, {13, 21, grey}, {16, 21, grey}, {18, 21, kPaper},
        {10, 30, kPaper}, {11, 30, grey}, {12, 30, kPaper},
        {10, 40, plat::Color{0, 0, 0}}, {11, 40, grey},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(At(p.x, p.y), p.expected) << p.x << ", " << p.y;

    KVImage empty;
    EXPECT_EQ(m_surface.DrawImageMaskedAt(&empty, nullptr, 0, 0), 1) << "an empty picture draws nothing";
    KVScreenImage none(0, 0);
    EXPECT_EQ(none.DrawImageMaskedAt(&image, nullptr, 0, 0), 0);
    EXPECT_EQ(none.DrawImageMasked(&image, nullptr, nullptr, nullptr), 0);
}

TEST_F(DrawingTest, MaskedPictureWithoutADestinationFillsTheSurface)
{
    plat::Surface picture(2, 2, plat::Color{0, 0, 0});
    picture.SetPixel(1, 1, plat::Color{50, 60, 70});
    KVImage image;
    ASSERT_NO_FATAL_FAILURE(Decode(&image, picture));
    KVScreenImage small(20, 10);
    small.FillRect(Rect{0, 0, 20, 10}, MakeColour(255, 255, 255));
    small.DrawImageMasked(&image, nullptr, nullptr, nullptr);
    EXPECT_EQ(small.GetSurface()->ColorAt(0, 0), kPaper);
    EXPECT_EQ(small.GetSurface()->ColorAt(9, 4), kPaper);
    EXPECT_EQ(small.GetSurface()->ColorAt(10, 5), (plat::Color{50, 60, 70}));
    EXPECT_EQ(small.GetSurface()->ColorAt(19, 9), (plat::Color{50, 60, 70}));
}

TEST_F(DrawingTest, CornerKeyStandsForTheTopLeftPixel)
{
    plat::Surface picture(3, 1, plat::Color{0, 200, 0});
    picture.SetPixel(1, 0, plat::Color{200, 0, 0});
    CVOImage image;
    const std::vector<uint8_t> png = Png(picture);
    ASSERT_EQ(image.LoadMemory(png.data(), uint32_t(png.size())), 1);
    image.DrawTransparent(m_surface.GetSurface(), 0, 0, -1, -1, CVOImage::kCornerKey, 0, 0, -1, -1);
    EXPECT_EQ(At(0, 0), kPaper);
    EXPECT_EQ(At(1, 0), (plat::Color{200, 0, 0}));
    EXPECT_EQ(At(2, 0), kPaper);
}

TEST_F(DrawingTest, ImageFilesMasksAndFailures)
{
    m_dir.Write("pic.png", Png(Columns(8, 4)));
    m_dir.Write("bad.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
    KVImage image;
    const std::u16string good = Wide(m_dir.Str() + "/pic.png");
    ASSERT_EQ(image.LoadFile(good.c_str()), 1);
    EXPECT_EQ(image.GetWidth(), 8);
    const CVOImage* decoded = image.GetDecoded();
    EXPECT_EQ(image.LoadFile(good.c_str()), 1);
    EXPECT_EQ(image.GetDecoded(), decoded);  // the same path is not decoded again

    EXPECT_EQ(image.LoadFile(Wide(m_dir.Str() + "/bad.png").c_str()), 0);
    EXPECT_EQ(image.GetDecoded(), nullptr);
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_EQ(image.LoadFile(Wide(m_dir.Str() + "/none.png").c_str()), 0);
    EXPECT_EQ(image.LoadMemory(nullptr, 4), 0);

    KVImage mask;
    EXPECT_EQ(mask.LoadFile(Wide(m_dir.Str() + "/global-mask.png").c_str()), 1);  // taken without decoding
    EXPECT_EQ(mask.GetDecoded(), nullptr);
    EXPECT_EQ(m_surface.DrawImageAt(&mask, 0, 0, nullptr), 1);
    EXPECT_FALSE(InkIn(0, 8, 0, 4));
}

TEST_F(DrawingTest, WordWiderThanTheRectIsSplitWithADash)
{
    const Rect rect{10, 20, 40, 200};
    uint32_t consumed = 0, lines = 0;
    const LayoutPoint end = DrawWrappedText(nullptr, Whole(), rect, &m_font, 0, u"abcdefghij", &consumed, 0, 0,
                                            -1, 0, 0, &lines);
    // Six characters fit (36 of 40 pixels), then the dash; the last four start the next line.
    EXPECT_TRUE(Ink(10, 20));
    EXPECT_TRUE(Ink(10 + 30, 20));
    EXPECT_TRUE(Ink(10 + 36, 20));  // the dash
    EXPECT_FALSE(InkIn(10 + 42, 10 + 60, 20, 32));
    const int32_t second = 20 + 12 + 4;  // line height and two fifths of the font size
    EXPECT_TRUE(Ink(10, second));
    EXPECT_TRUE(Ink(10 + 18, second));
    EXPECT_FALSE(InkIn(10 + 24, 10 + 40, second, second + 12));
    EXPECT_EQ(consumed, 10u);
    EXPECT_EQ(end.x, 24);
    EXPECT_EQ(end.y, 16);
    EXPECT_EQ(lines, 4u);  // two breaks and two words that began a line

    uint32_t measuredLines = 0, measuredConsumed = 0;
    KVScreenImage blank(320, 330);
    const LayoutPoint measured = MeasureWrappedText(nullptr, &blank, rect, &m_font, 0, u"abcdefghij",
                                                    &measuredConsumed, 0, 0, -1, 0, 0, &measuredLines);
    EXPECT_EQ(measured, end);
    EXPECT_EQ(measuredLines, lines);
    EXPECT_EQ(measuredConsumed, consumed);
}

// Characters of the built-in 12-pixel font are 6 pixels wide; a line is 16 pixels with
// the default spacing. A word that ends exactly at the right edge stays on its line.
TEST_F(DrawingTest, WordsBreakOnlyPastTheRightEdge)
{
    struct Case {
        const char* text;
        int32_t width;
        LayoutPoint end;
        uint32_t lines;
    } cases[] = {
        {"ab cd", 30, {30, 0}, 2},    // the second word ends at the edge
        {"abcde", 30, {30, 0}, 2},    // a word beginning the line as wide as it
        {"ab cd", 29, {6, 16}, 4},    // one pixel short: its last character goes down after a dash
        {"ab cde", 30, {6, 16}, 4},   // one character over: split with a dash
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        m_surface.FillRect(Rect{0, 0, 320, 330}, MakeColour(255, 255, 255));
        const std::u16string text(c.text, c.text + strlen(c.text));
        uint32_t consumed = 0, lines = 0;
        const LayoutPoint end = DrawWrappedText(nullptr, Whole(), Rect{0, 0, c.width, 100}, &m_font, 0,
                                                text.c_str(), &consumed, 0, 0, -1, 0, 0, &lines);
        EXPECT_EQ(end, c.end);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(consumed, text.size());
        EXPECT_EQ(InkIn(0, 40, 16, 28), c.end.y > 0) << "ink on the second line";
    }
}

TEST_F(DrawingTest, TabsAndLineFeedsShowAsSpacesAndTheTextStaysAsItWas)
{
    const char16_t text[] = u"a\tb\nc";
    const std::u16string before(text);
    const Rect rect{0, 0, 200, 100};
    DrawWrappedText(nullptr, Whole(), rect, &m_font, 0, text, nullptr, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(std::u16string(text), before);
    EXPECT_TRUE(Ink(0, 0));
    EXPECT_FALSE(InkIn(6, 12, 0, 12));  // the tab
    EXPECT_TRUE(Ink(12, 0));
    EXPECT_FALSE(InkIn(18, 24, 0, 12));  // the line feed
    EXPECT_TRUE(Ink(24, 0));
}

TEST_F(DrawingTest, CarriageReturnLineFeedBreaksTheLine)
{
    const Rect rect{0, 0, 200, 100};
    uint32_t consumed = 0;
    const LayoutPoint end =
        DrawWrappedText(nullptr, Whole(), rect, &m_font, 0, u"ab\r\ncd", &consumed, 0, 0, 2, 0, 0, nullptr);
    EXPECT_FALSE(InkIn(12, 40, 0, 12));
    EXPECT_TRUE(Ink(0, 14));
    EXPECT_EQ(consumed, 6u);
    EXPECT_EQ(end, (LayoutPoint{12, 14}));
}

TEST_F(DrawingTest, WideCharactersWrapOneByOne)
{
    const Rect rect{0, 0, 30, 100};
    uint32_t consumed = 0;
    DrawWrappedText(nullptr, Whole(), rect, &m_font, 0, u"中文字体", &consumed, 0, 0, 0, 0, 0, nullptr);
    EXPECT_TRUE(Ink(12, 0));
    EXPECT_FALSE(InkIn(24, 40, 0, 12));
    EXPECT_TRUE(Ink(0, 12));
    EXPECT_TRUE(Ink(12, 12));
    EXPECT_EQ(consumed, 4u);
}

// Where each line of text starts when it is wrapped to width (one line at a time, as a box
// one line high takes it), with the units each line took; spaces and breaks between lines
// are skipped as a reader skips them.
static std::vector<uint32_t> LineStarts(KVScreenImage* surface, const TextStyle& font, const std::u16string& text,
                                        int32_t width)
{
    std::vector<uint32_t> starts;
    for (uint32_t start = 0; start < text.size();) {
        starts.push_back(start);
        uint32_t consumed = 0;
        MeasureWrappedText(nullptr, surface, Rect{0, 0, width, 20}, &font, 0, text.c_str(), &consumed, start,
                           0, -1, 0, 0, nullptr);  // to the end, as a screen walks a whole text
        if (consumed == 0)
            break;
        start += consumed;
        while (start < text.size() && (text[start] == u' ' || text[start] == u'\r' || text[start] == u'\n'))
            ++start;
    }
    return starts;
}

// How much of the text a box of that width, tall enough for it all, takes.
static uint32_t TakenAtWidth(KVScreenImage* surface, const TextStyle& font, const std::u16string& text, int32_t width)
{
    uint32_t consumed = 0;
    MeasureWrappedText(nullptr, surface, Rect{0, 0, width, 330}, &font, 0, text.c_str(), &consumed, 0, 0, -1, 0, 0,
                       nullptr);
    return consumed;
}

// Wraps the text at every width from 'from' up to 200 and hands each wrapping's line starts
// to check; at each width the whole text is taken.
template <class Check>
static void EachWidth(KVScreenImage* surface, const TextStyle& font, const std::u16string& text, int32_t from,
                      Check check)
{
    for (int32_t width = from; width <= 200; ++width) {
        check(width, LineStarts(surface, font, text, width));
        EXPECT_EQ(TakenAtWidth(surface, font, text, width), text.size()) << "width " << width;
    }
}

// A closing mark never starts a line: what it closes goes down with it. Every width from four
// wide characters up (room for the longest piece that must stay together, "好。」" or
// "words,"), so that each mark of each text falls at a line's end; nothing is lost on the
// way (the lines take the whole text).
TEST_F(DrawingTest, NoLineStartsWithAClosingMark)
{
    static const std::u16string kClosing = u"\u3002\uff0c,.\u3001\uff1a:\uff1b;\uff01!\uff1f?\uff09)\u300d";
    const std::u16string texts[] = {
        u"\u6625\u5929\u6765\u5230\u57ce\u5e02\uff0c\u516c\u56ed\u91cc\u5f00\u6ee1\u4e86\u82b1\u3002",
        u"\u8bf7\u7262\u8bb0\u8d26\u53f7\u548c\u5bc6\u7801:\u6362\u624b\u673a\u6216\u91cd\u88c5\u540e,"
        u"\u9700\u8981\u7528\u5b83\u4eec\u767b\u5f55\u3002",
        u"\u4ed6\u8bf4\uff1a\u300c\u597d\u3002\u300d\u7136\u540e\u8d70\u4e86\u3002",  // two marks in a row
        u"words, then more words. And the end.",
    };
    for (const std::u16string& text : texts)
        for (int32_t width = 48; width <= 200; ++width) {
            const std::vector<uint32_t> starts = LineStarts(&m_surface, m_font, text, width);
            for (size_t i = 1; i < starts.size(); ++i)
                EXPECT_EQ(kClosing.find(text[starts[i]]), std::u16string::npos)
                    << "width " << width << ": line " << i << " starts at unit " << starts[i];
            EXPECT_EQ(TakenAtWidth(&m_surface, m_font, text, width), text.size()) << "width " << width;
        }
}

// A number stays whole on its line, and with the unit written right after it: "2.50" is
// neither cut at its point nor split with a dash (which reads as a minus), and "元" never
// starts a line away from its price. Every width from six wide characters up, so that each
// number falls at a line's end; nothing is lost on the way.
TEST_F(DrawingTest, NumbersStayWholeAndWithTheirUnit)
{
    const auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    const std::u16string texts[] = {
        u"\u4e0b\u8f7d\u672c\u671f\u9700\u652f\u4ed82.50\u5143",  // the viewer's pay question
        u"\u4e0b\u8f7d\u672c\u671f\u9700\u652f\u4ed8257.55\u5143,\u60a8\u7684\u4f59\u989d\u4e0d\u8db3,"
        u"\u8bf7\u5148\u5145\u503c\u3002",
        u"\u6625\u5b63\u7279\u520a \u7b2c12\u671f 1.5M 2026.05.01",
        u"size 12345678 of 1,024 pages",
        u"\u5df2\u4e0b\u8f7d:0/5\u9875 \u8bf7\u8bbe\u7f6e3-16\u4f4d\u5bc6\u7801 20:44\u5230",
    };
    const std::u16string joints = u".,/-:";
    for (const std::u16string& text : texts)
        EachWidth(&m_surface, m_font, text, 72, [&](int32_t width, const std::vector<uint32_t>& starts) {
            for (size_t i = 1; i < starts.size(); ++i) {
                const uint32_t at = starts[i];
                const char16_t before = text[at - 1];
                EXPECT_FALSE(digit(before) && (digit(text[at]) || text[at] >= 0x3400))
                    << "width " << width << ": line " << i << " parts a number or its unit at unit " << at;
                EXPECT_FALSE(joints.find(before) != std::u16string::npos && at >= 2 && digit(text[at - 2]) &&
                             digit(text[at]))
                    << "width " << width << ": line " << i << " cuts a number at its point, unit " << at;
            }
        });
}

// The text's last line never holds one character alone, with or without the marks that close
// it ("值。" under "您的余额不足,请先充"): the line before gives it one more. Every width from
// three wide characters up; nothing is lost on the way. A run that another run continues
// (a count short of the text's end) keeps its lines as they fall.
TEST_F(DrawingTest, LastLineNeverHoldsOneCharacterAlone)
{
    static const std::u16string kClosing = u"\u3002\uff0c,.\u3001\uff1a:\uff1b;\uff01!\uff1f?\uff09)\u300d";
    const std::u16string texts[] = {
        u"\u4e0b\u8f7d\u672c\u671f\u9700\u652f\u4ed80.50\u5143,\u60a8\u7684\u4f59\u989d\u4e0d\u8db3,"
        u"\u8bf7\u5148\u5145\u503c\u3002",
        u"\u6625\u5929\u6765\u5230\u57ce\u5e02\uff0c\u516c\u56ed\u91cc\u5f00\u6ee1\u4e86\u82b1\u3002",
        u"\u83b7\u53d6\u5931\u8d25,\u8bf7\u7a0d\u540e\u91cd\u8bd5",
    };
    for (const std::u16string& text : texts)
        EachWidth(&m_surface, m_font, text, 36, [&](int32_t width, const std::vector<uint32_t>& starts) {
            if (starts.size() < 2)
                return;
            int characters = 0;
            for (uint32_t i = starts.back(); i < text.size(); ++i)
                characters += kClosing.find(text[i]) == std::u16string::npos;
            EXPECT_GT(characters, 1) << "width " << width << ": the last line starts at unit " << starts.back();
        });
    // Two characters of room: a run given by its count (the next run may go on after it on its
    // last line) fills its first line.
    uint32_t consumed = 0;
    MeasureWrappedText(nullptr, &m_surface, Rect{0, 0, 30, 12}, &m_font, 0, u"\u4e2d\u6587\u5b57", &consumed, 0, 3,
                       -1, 0, 0, nullptr);
    EXPECT_EQ(consumed, 2u);
    MeasureWrappedText(nullptr, &m_surface, Rect{0, 0, 30, 12}, &m_font, 0, u"\u4e2d\u6587\u5b57", &consumed, 0, 0,
                       -1, 0, 0, nullptr);
    EXPECT_EQ(consumed, 1u) << "the whole text's last line takes company";
}

// Where the line cannot give the mark company (a box one character wide) the mark starts the
// next line rather than being lost; a text that follows another on its line takes its last
// character down with its mark, leaving the earlier text's line as it was.
TEST_F(DrawingTest, ClosingMarkWithNothingToTakeAlongStillComesOut)
{
    uint32_t consumed = 0;
    MeasureWrappedText(nullptr, &m_surface, Rect{0, 0, 12, 330}, &m_font, 0, u"\u82b1\u3002", &consumed, 0, 0, -1, 0,
                       0, nullptr);
    EXPECT_EQ(consumed, 2u);
    // A character and a half of room left on the line: the flower fits, its full stop does not.
    MeasureWrappedText(nullptr, &m_surface, Rect{0, 0, 60, 20}, &m_font, 0, u"\u82b1\u3002", &consumed, 0, 0, -1, 42,
                       0, nullptr);
    EXPECT_EQ(consumed, 0u) << "the character goes down with its mark";
    const LayoutPoint end = MeasureWrappedText(nullptr, &m_surface, Rect{0, 0, 60, 100}, &m_font, 0,
                                               u"\u82b1\u3002", &consumed, 0, 0, 0, 42, 0, nullptr);
    EXPECT_EQ(consumed, 2u);
    EXPECT_EQ(end, (LayoutPoint{24, 12}));
}

TEST_F(DrawingTest, WalkStopsAtTheBottomAndAtTheCount)
{
    const Rect rect{0, 0, 12, 20};  // room for one line only
    uint32_t consumed = 0;
    DrawWrappedText(nullptr, Whole(), rect, &m_font, 0, u"ab cd ef", &consumed, 0, 0, 0, 0, 0, nullptr);
    EXPECT_LT(consumed, 8u);
    EXPECT_FALSE(InkIn(0, 40, 12, 40));
    DrawWrappedText(nullptr, Whole(), Rect{0, 50, 200, 20}, &m_font, 0, u"abcdef", &consumed, 1, 2, 0, 0, 0,
                    nullptr);
    EXPECT_EQ(consumed, 2u);
    EXPECT_FALSE(InkIn(12, 60, 50, 62));
    EXPECT_EQ(MeasureWrappedText(nullptr, nullptr, rect, &m_font, 0, u"x", &consumed, 0, 0, 0, 3, 4, nullptr),
              (LayoutPoint{3, 4}));
    EXPECT_EQ(consumed, 0u);
}

TEST_F(DrawingTest, TextFitStopsAtTheWidthOrTheClip)
{
    const char16_t text[] = u"AAAAA";
    const Rect wide{0, 0, 320, 20};
    EXPECT_EQ(DrawTextFit(Whole(), &m_font, text, LayoutPoint{0, 0}, 20, wide), text + 3);
    EXPECT_FALSE(InkIn(18, 40, 0, 12));
    EXPECT_EQ(DrawTextFit(Whole(), &m_font, text, LayoutPoint{0, 40}, 100, Rect{0, 0, 10, 20}), text + 1);
    EXPECT_EQ(DrawTextFit(Whole(), &m_font, u"", LayoutPoint{0, 0}, 100, wide)[0], 0);
    EXPECT_EQ(DrawTextFit(Whole(), &m_font, nullptr, LayoutPoint{0, 0}, 100, wide), nullptr);
}

TEST_F(DrawingTest, RoundedBoxWithRim)
{
    const uint32_t red = MakeColour(200, 0, 0), blue = MakeColour(0, 0, 100);
    DrawRoundedBox(Whole(), 40, 40, 40, 30, red, blue, 3);
    EXPECT_EQ(At(60, 55), (plat::Color{200, 0, 0}));
    EXPECT_EQ(At(39, 55), (plat::Color{100, 0, 50}));  // the line between: both colours averaged
    EXPECT_EQ(At(38, 55), (plat::Color{0, 0, 100}));
    EXPECT_EQ(At(36, 55), kPaper);
    EXPECT_EQ(At(37, 37), kPaper);  // the rim's rounded corner

    DrawRoundedBox(Whole(), 100, 100, 20, 8, red, blue, 1);  // no rim
    EXPECT_EQ(At(110, 104), (plat::Color{200, 0, 0}));
    EXPECT_EQ(At(99, 104), kPaper);
}

// Every drawing call of a painter stays inside its clip, wherever the painter stands, and
// the surface is whole again for the next caller.
TEST_F(DrawingTest, PainterDrawsOnlyInsideItsClip)
{
    KVImage picture;
    Decode(&picture, plat::Surface(100, 100, plat::Color{200, 0, 0}));
    const ImageCell cell{&picture, 0, 0, 100, 100};
    const std::u16string words(40, u'W');
    const TextStyle* font = &m_font;
    using Call = void (*)(const Painter&, const KVImage*, const ImageCell*, const char16_t*, const TextStyle*);
    const struct {
        const char* name;
        Call draw;
    } calls[] = {
        {"FillRect", [](const Painter& p, auto, auto, auto, auto) { p.FillRect(Rect{-20, -30, 200, 200}, 0xFF); }},
        {"DrawRect", [](const Painter& p, auto, auto, auto, auto) { p.DrawRect(Rect{0, 0, 30, 30}, 0xFF); }},
        {"FillRoundRect",
         [](const Painter& p, auto, auto, auto, auto) { p.FillRoundRect(Rect{-5, -5, 100, 100}, 8, 8, 0xFF); }},
        {"DrawRoundRect",
         [](const Painter& p, auto, auto, auto, auto) { p.DrawRoundRect(Rect{5, 5, 30, 30}, 8, 8, 0xFF); }},
        {"DrawLine", [](const Painter& p, auto, auto, auto, auto) { p.DrawLine(-20, 20, 100, 20, 0xFF); }},
        {"DrawString", [](const Painter& p, auto, auto, auto text, auto f) { p.DrawString(0, 15, text, f); }},
        {"DrawText", [](const Painter& p, auto, auto, auto text, auto f) { p.DrawText(0, 15, text, 0, 20, f); }},
        {"DrawTextFit",
         [](const Painter& p, auto, auto, auto text, auto f) {
             p.DrawTextFit(f, text, LayoutPoint{0, 15}, 300, Rect{-100, -100, 400, 400});
         }},
        {"DrawWrappedText",
         [](const Painter& p, auto, auto, auto text, auto f) { p.DrawWrappedText(Rect{0, 0, 100, 100}, *f, text); }},
        {"DrawWrappedText from a run's middle",
         [](const Painter& p, auto, auto, auto text, auto f) {
             DrawWrappedText(nullptr, p, Rect{-20, 0, 100, 100}, f, 0, text, nullptr, 3, 30, -1, 25, 12, nullptr);
         }},
        {"DrawRoundedBox",
         [](const Painter& p, auto, auto, auto, auto) { DrawRoundedBox(p, -20, -30, 200, 200, 0xFF, 0xFF00, 3); }},
        {"DrawImage",
         [](const Painter& p, auto image, auto, auto, auto) { p.DrawImage(image, Rect{-20, -30, 200, 200}, nullptr); }},
        {"DrawImageAt", [](const Painter& p, auto image, auto, auto, auto) { p.DrawImageAt(image, 0, 0, nullptr); }},
        {"DrawSprite", [](const Painter& p, auto, auto c, auto, auto) { p.DrawSprite(c, 0, 0, nullptr); }},
        {"DrawSpriteStretched",
         [](const Painter& p, auto, auto c, auto, auto) { p.DrawSpriteStretched(c, Rect{-20, -30, 200, 200}, nullptr); }},
        {"DrawSpriteMasked",
         [](const Painter& p, auto, auto c, auto, auto) {
             p.DrawSpriteMasked(c, nullptr, Rect{-20, -30, 200, 200}, nullptr);
         }},
        {"DrawSpriteMaskedAt", [](const Painter& p, auto, auto c, auto, auto) { p.DrawSpriteMaskedAt(c, nullptr, 0, 0); }},
    };
    const Painter painter(m_surface, LayoutPoint{20, 30}, Rect{10, 10, 40, 40});
    const Rect inside = painter.SurfaceClip();
    for (const auto& call : calls) {
        SCOPED_TRACE(call.name);
        m_surface.FillRect(Rect{0, 0, 320, 330}, MakeColour(255, 255, 255));
        call.draw(painter, &picture, &cell, words.c_str(), font);
        EXPECT_TRUE(InkIn(inside.x, inside.Right(), inside.y, inside.Bottom()));
        EXPECT_FALSE(InkIn(0, 320, 0, inside.y));
        EXPECT_FALSE(InkIn(0, 320, inside.Bottom(), 330));
        EXPECT_FALSE(InkIn(0, inside.x, inside.y, inside.Bottom()));
        EXPECT_FALSE(InkIn(inside.Right(), 320, inside.y, inside.Bottom()));
        m_surface.FillRect(Rect{0, 0, 1, 1}, 0xFF);  // the clip is lifted after each call
        EXPECT_TRUE(Ink(0, 0));
    }
}

TEST_F(DrawingTest, ScreenFrameStripsAndOutline)
{
    DrawScreenFrame(Whole(), nullptr, nullptr);
    const plat::Color strip{204, 236, 251}, line{36, 60, 113};
    EXPECT_EQ(At(2, 100), strip);
    EXPECT_EQ(At(237, 100), strip);
    EXPECT_EQ(At(120, 2), strip);
    EXPECT_EQ(At(5, 100), line);
    EXPECT_EQ(At(120, 5), line);
    EXPECT_EQ(At(234, 100), line);
    EXPECT_EQ(At(120, 299), line);
    EXPECT_EQ(At(5, 6), kPaper);  // the rounded corner leaves these out
    EXPECT_EQ(At(6, 7), line);
}

// A part of the frame painted alone (a control repainting itself) shows the strip's rows a
// whole paint shows there: at the screen's top, where the lift cannot apply, and below it.
TEST_F(DrawingTest, FrameDecorationPaintedInPartsMatchesTheWholePaint)
{
    plat::Surface rows(10, 330);
    for (int32_t y = 0; y < 330; ++y)
        rows.FillRect(plat::Rect{0, y, 10, 1}, plat::Color{uint8_t(y % 256), uint8_t(y / 256), 90});
    KVImage strip;
    const std::vector<uint8_t> png = Png(rows);
    ASSERT_EQ(strip.LoadMemory(png.data(), uint32_t(png.size())), 1);
    const ImageCell cell{&strip, 0, 0, 10, 330};
    for (const int32_t top : {0, 2, 20}) {
        const FrameDecoration frame{&cell, Rect{10, top, 220, 280}};
        DrawScreenFrame(Whole(), &frame, nullptr);
        std::vector<plat::Color> whole;
        for (int32_t y = 40; y < 60; ++y)
            whole.push_back(At(100, y));
        m_surface.FillRect(Rect{0, 0, 320, 330}, MakeColour(255, 255, 255));
        const Rect part{90, 40, 30, 20};
        DrawScreenFrame(Whole().WithClip(part), &frame, nullptr);
        for (int32_t y = 40; y < 60; ++y)
            EXPECT_EQ(At(100, y), whole[size_t(y - 40)]) << "frame top " << top << ", row " << y;
    }
}

TEST_F(DrawingTest, BottomBarDrawsOnlyWhatTheClipTouches)
{
    KVImage cap, middle;
    Decode(&cap, plat::Surface(6, 21, plat::Color{0, 0, 200}));
    Decode(&middle, plat::Surface(4, 21, plat::Color{0, 150, 0}));
    DrawBottomBar(&cap, &cap, &middle, Whole().WithClip(Rect{100, 299, 10, 21}));
    EXPECT_EQ(At(3, 305), kPaper);
    EXPECT_EQ(At(236, 305), kPaper);
    EXPECT_EQ(At(105, 305), (plat::Color{0, 150, 0}));
    EXPECT_EQ(At(95, 305), kPaper);
    EXPECT_EQ(At(105, 299), kPaper);  // the middle sits one pixel low
    DrawBottomBar(&cap, &cap, &middle, Whole().WithClip(Rect{0, 299, 240, 21}));
    EXPECT_EQ(At(3, 305), (plat::Color{0, 0, 200}));
    EXPECT_EQ(At(236, 305), (plat::Color{0, 0, 200}));
}

// The bar stands at its place in the painter's coordinates: a board 10 pixels down has it
// 10 pixels lower, and a repaint of its part of the middle paints that part and no more.
TEST_F(DrawingTest, BottomBarOfABoardLowerDownFollowsTheBoard)
{
    KVImage cap, middle;
    Decode(&cap, plat::Surface(6, 21, plat::Color{0, 0, 200}));
    Decode(&middle, plat::Surface(4, 21, plat::Color{0, 150, 0}));
    const Painter board(m_surface, LayoutPoint{0, -10}, Rect{100, 299, 10, 21});
    DrawBottomBar(&cap, &cap, &middle, board);
    EXPECT_EQ(At(105, 295), (plat::Color{0, 150, 0}));
    EXPECT_EQ(At(105, 289), kPaper);  // one pixel low: the bar's top row is left
    EXPECT_EQ(At(99, 295), kPaper);
    EXPECT_EQ(At(110, 295), kPaper);
    EXPECT_EQ(At(3, 295), kPaper);  // the caps lie outside the repaint
    DrawBottomBar(&cap, &cap, &middle, board.WithClip(Rect{0, 299, 240, 21}));
    EXPECT_EQ(At(3, 295), (plat::Color{0, 0, 200}));
    EXPECT_EQ(At(236, 295), (plat::Color{0, 0, 200}));
    EXPECT_EQ(At(3, 312), kPaper);
}

}  // namespace

// A text's colour where it must read on what is painted under it: the designed colour while it
// stands out from every pixel of the ground, else white or near-black, whichever reads better;
// a ground of two colours (a gradient's ends) counts its worse one.
TEST_F(DrawingTest, InkThatReadsKeepsTheDesignedColourOnlyWhereItReads)
{
    constexpr uint32_t kNearBlack = MakeColour(17, 17, 17), kWhite = MakeColour(255, 255, 255);
    struct Case {
        uint32_t top, bottom;  // the ground: its upper and lower half
        uint32_t designed, expected;
    } cases[] = {
        {MakeColour(70, 120, 190), MakeColour(33, 61, 111), kNearBlack, kWhite},  // the menu bar
        {MakeColour(0, 0, 0), MakeColour(0, 0, 0), MakeColour(80, 80, 80), kWhite},  // black selection
        {MakeColour(204, 204, 204), MakeColour(204, 204, 204), kWhite, kNearBlack},   // light-grey box
        {kWhite, kWhite, MakeColour(65, 80, 123), MakeColour(65, 80, 123)},           // reads: kept
        {kWhite, MakeColour(0, 0, 0), MakeColour(255, 0, 0), kNearBlack},  // mixed ground: the better
        {MakeColour(33, 61, 111), MakeColour(33, 61, 111), kWhite, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        m_surface.FillRect(Rect{10, 10, 40, 10}, c.top);
        m_surface.FillRect(Rect{10, 20, 40, 10}, c.bottom);
        const uint32_t ink = InkThatReads(c.designed, &m_surface, Rect{10, 10, 40, 20});
        EXPECT_EQ(ink, c.expected);
        if (c.top == c.bottom) {
            EXPECT_GE(ColourContrast(ink, c.top), kReadableContrast);
        }
        const TextStyle style = StyleThatReads(TextStyle{12, 2, uint8_t(c.designed), uint8_t(c.designed >> 8),
                                                         uint8_t(c.designed >> 16), 0},
                                               &m_surface, Rect{10, 10, 40, 20});
        EXPECT_EQ(MakeColour(style.r, style.g, style.b), c.expected);
        EXPECT_EQ(style.size, 12);
        EXPECT_EQ(style.flag, 2);
    }
    // A ground outside the surface, or none, leaves the designed colour.
    EXPECT_EQ(InkThatReads(kWhite, &m_surface, Rect{400, 400, 10, 10}), kWhite);
    EXPECT_EQ(InkThatReads(kWhite, nullptr, Rect{0, 0, 10, 10}), kWhite);
}
