// The article viewer over article files in the program folder's cache, with the request
// queue replaced: its pages (lines per page, line step, where the next page starts), the
// picture chain (no address, a failed fetch, a stray notification) and the way back.
#include "EventCodes.h"
#include "FeedBoardFixture.h"
#include "NetContent.h"
#include "PrivateSettings.h"
#include "SamplePictures.h"
#include "UIButton.h"
#include "platform/ImageCodec.h"
#include "platform/TextRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each test drives one viewer that the fixture creates and deletes itself. m_board holds at most
// one at a time, and Open closes any earlier one before it builds the next.
class NetContentTest : public FeedBoardFixture {
protected:
    void SetUp() override
    {
        // The engine is chosen before the base fixture's SetUp runs. The installed font is used
        // only when RSS_FRAMES is set, so frames written for a person to look at use it, while
        // ordinary runs use the built-in font.
        plat::TextRenderer::Instance().UseEngine(std::getenv("RSS_FRAMES") ? plat::TextRenderer::Engine::FreeType
                                                                          : plat::TextRenderer::Engine::Builtin);
        FeedBoardFixture::SetUp();
    }

    void TearDown() override
    {
        // The board leaves the root and is deleted before the base fixture tears down its own
        // state.
        Close();
        FeedBoardFixture::TearDown();
    }

    static void WritePicture(const std::string& path, int32_t w, int32_t h)
    {
        const std::vector<uint8_t> png = Png(Columns(w, h));
        // Cache paths such as rss.test/p/ are nested, so their folders must exist before the file
        // is written.
        fs::create_directories(fs::path(path).parent_path());
        // The temporary stream writes the encoded bytes and closes at the end of the statement, so
        // the file is complete before any later Open.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }

    // An article of n numbered lines, each ended by CR LF, and the given picture elements.
    static std::string Article(int lines, const std::string& pictures = "")
    {
        std::string text;
        for (int i = 0; i < lines; ++i)
            text += "line " + std::to_string(i) + "\r\n";
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><web><title>T</title><content>" + text + "</content>" +
               pictures + "</web>";
    }

    NetContent* Open(const std::string& path, int loading)
    {
        Close();
        // Each byte becomes one char16_t, which holds only for ASCII paths like the ones these
        // tests build.
        const std::u16string wide(path.begin(), path.end());
        m_board = new NetContent(nullptr, wide.c_str(), loading, 0);
        // The board is added and focused, then the whole root is redrawn, so every test starts
        // from a board that has been painted once.
        UIBoard::GetRoot()->AddChild(0, 0, m_board, 0, 1);
        UIBoard::GetRoot()->SetFocusedChild(m_board, 1);
        UIBoard::GetRoot()->RedrawAll();
        return m_board;
    }

    void Close()
    {
        // Calling this with no board is a no-op, so TearDown and Open can always call it.
        if (!m_board)
            return;
        // The board is removed from the root before it is deleted, so the root keeps no pointer to
        // freed memory.
        UIBoard::GetRoot()->RemoveChild(m_board, 0, 0);
        delete m_board;
        m_board = nullptr;
    }

    void Key(uint32_t key) { m_board->HandleEvent(kEventKeyUp, int32_t(key), 0, 0); }

    // Dark pixels (text) in a band of the page area, left of the arrows.
    static int InkIn(int32_t y0, int32_t y1)
    {
        // The root is redrawn first, so the count reflects the board's present state. The band
        // runs from y0 up to y1, excluding y1, across x 10 to 214.
        UIBoard::GetRoot()->RedrawAll();
        const plat::Surface* s = KVScreenImage::GetBackBuffer()->GetSurface();
        int ink = 0;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = 10; x < 215; ++x) {
                const plat::Color c = s->ColorAt(x, y);
                // A pixel counts as ink when its red and green are both under 140 and its blue is
                // over 90.
                ink += c.r < 140 && c.g < 140 && c.b > 90;
            }
        return ink;
    }

    static void Frame(const std::string& name)
    {
        const char* dir = std::getenv("RSS_FRAMES");
        // Without RSS_FRAMES, no file is written and nothing is redrawn.
        if (!dir)
            return;
        UIBoard::GetRoot()->RedrawAll();
        plat::ImageCodec::WritePngFile(*KVScreenImage::GetBackBuffer()->GetSurface(),
                                       std::string(dir) + "/" + name + ".png");
    }

    NetContent* m_board = nullptr;
};

TEST_F(NetContentTest, PagesHoldSixteenLinesOrThirteenLargeAndPageBothWays)
{
    const struct {
        uint8_t textSize;
        int lines;
        int32_t step;
    } cases[] = {{0, 16, 17}, {1, 13, 21}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.textSize));
        DataFolders::Instance().GetPrivateSettings()->textSize = c.textSize;
        Write(Rss("a.xml"), Article(40));
        Open(Rss("a.xml"), 0);
        EXPECT_EQ(m_board->GetLinesPerPage(), c.lines);
        EXPECT_EQ(m_board->GetLineStep(), c.step);
        EXPECT_EQ(m_board->GetPageLines(), uint32_t(c.lines));
        // Forty lines would fill more than two pages, but only the page after a full one is added.
        // Later pages appear as the reader moves on.
        ASSERT_EQ(m_board->GetPageCount(), 2) << "a full page appends the next";
        EXPECT_FALSE(m_board->GetUpArrow()->IsEnabled());
        EXPECT_TRUE(m_board->GetDownArrow()->IsEnabled());
        // The last line of the page is drawn; nothing below it.
        EXPECT_GT(InkIn(10 + (c.lines - 1) * c.step, 10 + c.lines * c.step), 0);
        EXPECT_EQ(InkIn(10 + c.lines * c.step + 2, 284), 0);
        Frame(c.textSize ? "article-large" : "article-page1");

        // The next page starts with the first line not shown: "line 16" or "line 13".
        Key(kKeyDown);
        EXPECT_EQ(m_board->GetCurrentPage(), 1);
        const std::string first = "line " + std::to_string(c.lines);
        const std::string all = [] {
            std::string t;
            for (int i = 0; i < 40; ++i)
                t += "line " + std::to_string(i) + "\r\n";
            return t;
        }();
        EXPECT_EQ(all.find(first + "\r\n"), size_t(m_board->GetPageTextStart(1)));
        EXPECT_TRUE(m_board->GetUpArrow()->IsEnabled());
        // Right pages forward like Down. The last page is read back rather than fixed, because 16
        // lines per page gives 3 pages and 13 lines per page gives 4.
        Key(kKeyRight);
        Key(kKeyRight);
        const int last = m_board->GetCurrentPage();
        EXPECT_FALSE(m_board->GetDownArrow()->IsEnabled()) << "the last page";
        Key(kKeyDown);
        EXPECT_EQ(m_board->GetCurrentPage(), last);
        while (m_board->GetCurrentPage() > 0)
            Key(kKeyUp);
        EXPECT_EQ(m_board->GetPageTextStart(0), 0);
        // Left on page 0 stays on page 0, just as Down on the last page stays put.
        Key(kKeyLeft);
        EXPECT_EQ(m_board->GetCurrentPage(), 0);
    }
}

TEST_F(NetContentTest, PictureChainSkipsMissingAddressesGoesOnAfterAFailureAndIgnoresStrayNotices)
{
    // There are four pictures. The first has no link. The second points to a file that is never
    // written. The third has a title. The fourth has no title.
    const std::string pictures =
        "<img><title>none</title></img>"
        "<img><title>broken</title><link>http://rss.test/p/a.png</link></img>"
        "<img><title>Front</title><link>http://rss.test/p/b.png</link></img>"
        "<img><link>http://rss.test/p/c.png</link></img>";
    Write(Rss("a.xml"), Article(3, pictures));
    WritePicture(Rss("rss.test/p/b.png"), 40, 30);
    WritePicture(Rss("rss.test/p/c.png"), 20, 20);
    Open(Rss("a.xml"), 0);
    ASSERT_EQ(m_board->GetImageCount(), 4);
    EXPECT_STREQ(m_board->GetImageUrl(0), "");
    // Only one fetch is out at a time. Picture 0 is skipped, so the chain starts at index 1.
    ASSERT_EQ(Requests().size(), 1u) << "the picture without an address is never asked for";
    EXPECT_EQ(Requests()[0].code, request::kWebContentQuiet);
    EXPECT_EQ(Requests()[0].text, "http://rss.test/p/a.png");
    EXPECT_EQ(Requests()[0].b, 0x40000u);
    EXPECT_EQ(m_board->GetPendingImage(), 1);

    // The first fetch fails: the chain goes on with the next picture.
    m_board->HandleSysMsg(notify::kError, notify::ErrorParam(0, 4), request::kWebContentQuiet, 0);
    EXPECT_FALSE(m_board->IsImageLoaded(1));
    ASSERT_EQ(Requests().size(), 2u);
    EXPECT_EQ(Requests()[1].text, "http://rss.test/p/b.png");
    m_board->HandleSysMsg(notify::kWebContentReady, 4, 0, 0);
    EXPECT_TRUE(m_board->IsImageLoaded(2));
    ASSERT_EQ(Requests().size(), 3u);
    // The last one is already on the device: taken from there at once.
    Answer() = 0;
    m_board->HandleSysMsg(notify::kWebContentReady, 4, 0, 0);
    EXPECT_TRUE(m_board->IsImageLoaded(3));
    // Once the last picture is in, -1 marks that no fetch is pending.
    EXPECT_EQ(m_board->GetPendingImage(), -1);
    const size_t asked = Requests().size();
    // A picture notification with nothing awaited changes nothing.
    m_board->HandleSysMsg(notify::kWebContentReady, 4, 0, 0);
    m_board->HandleSysMsg(notify::kError, notify::ErrorParam(0, 4), request::kWebContentQuiet, 0);
    // No new request was posted, so stray notifications do not restart the chain.
    EXPECT_EQ(Requests().size(), asked);
    EXPECT_TRUE(m_board->IsImageLoaded(3));
    EXPECT_EQ(std::u16string(m_board->GetImageCaption(2)), u"Front");

    // The loaded picture stands under the text (three lines), its columns' reds in order.
    UIBoard::GetRoot()->RedrawAll();
    const plat::Surface* s = KVScreenImage::GetBackBuffer()->GetSurface();
    // The picture's top lies below the three text lines, each 17 pixels high, under the page top
    // at y = 10.
    const int32_t top = 10 + 3 * 17;
    EXPECT_EQ(s->ColorAt(10 + 5, top + 5).r, 50);
    // Red values wrap at 256, so 390 is read back as 134.
    EXPECT_EQ(s->ColorAt(10 + 39, top + 29).r, 390 % 256);
    Frame("article-pictures");
}

TEST_F(NetContentTest, AddressTooLongOrNotPlainIsNotFetched)
{
    // The address is 16 + 120 + 4 = 140 characters long.
    const std::string longLink = "http://rss.test/" + std::string(120, 'x') + ".png";
    Write(Rss("a.xml"), Article(2, "<img><link>" + longLink + "</link></img><img><link>http://rss.test/../up.png</link></img>"));
    Open(Rss("a.xml"), 0);
    EXPECT_STREQ(m_board->GetImageUrl(0), "") << "never cut to another address";
    EXPECT_TRUE(Requests().empty()) << "an address that would leave the cache is not fetched either";
}

TEST_F(NetContentTest, DocumentArrivesLaterAndAFailedFetchLeavesAUsableEmptyBoard)
{
    // A loading value of 1 opens the board before its document exists, so there are no pages yet
    // and the board waits.
    Open(Rss("late.xml"), 1);
    EXPECT_TRUE(m_board->IsBusy());
    EXPECT_EQ(m_board->GetPageCount(), 0);
    Write(Rss("late.xml"), Article(2));
    m_board->HandleSysMsg(notify::kWebContentReady, 3, 0, 0);
    EXPECT_FALSE(m_board->IsBusy());
    EXPECT_EQ(m_board->GetPageCount(), 1);
    EXPECT_FALSE(m_board->GetDownArrow()->IsEnabled());
    EXPECT_FALSE(m_board->GetUpArrow()->IsEnabled());

    Open(Rss("never.xml"), 1);
    // A picture's failure is not the document's: the board waits on.
    m_board->HandleSysMsg(notify::kError, notify::ErrorParam(0, 4), request::kWebContentQuiet, 0);
    EXPECT_TRUE(m_board->IsBusy());
    // Only the document's own failure ends the wait. The board is left with zero pages and its
    // arrows disabled, but it still handles keys.
    m_board->HandleSysMsg(notify::kError, notify::ErrorParam(0, 3), request::kWebContentQuiet, 0);
    EXPECT_FALSE(m_board->IsBusy());
    EXPECT_EQ(m_board->GetPageCount(), 0);
    EXPECT_FALSE(m_board->GetDownArrow()->IsEnabled());
    // The queue is emptied first, so the count that follows holds only what the soft-right key
    // posted.
    DrainQueue();
    Key(kKeySoftRight);
    const std::vector<uint32_t> posted = DrainQueue();
    EXPECT_EQ(std::count(posted.begin(), posted.end(), screenmsg::kViewerBack), 1) << "F2 still leaves";
}

TEST_F(NetContentTest, TallPictureOnAPageOfPicturesIsCutAndTheNextFollows)
{
    // Sixteen lines fill the first page, so the pictures start a page of their own.
    Write(Rss("a.xml"), Article(16, "<img><link>http://rss.test/t.png</link></img>"
                                    "<img><link>http://rss.test/u.png</link></img>"));
    WritePicture(Rss("rss.test/t.png"), 30, 300);
    WritePicture(Rss("rss.test/u.png"), 30, 30);
    // With the answer set to 0 before Open, both pictures are taken from the device as soon as the
    // chain reaches them.
    Answer() = 0;
    Open(Rss("a.xml"), 0);
    ASSERT_EQ(m_board->GetPageCount(), 2);
    Key(kKeyDown);
    // A start of -1 marks a page that holds pictures and no text.
    EXPECT_EQ(m_board->GetPageTextStart(1), -1);
    ASSERT_EQ(m_board->GetPageCount(), 3) << "the next picture goes on a third page";
    Frame("article-tall");
    UIBoard::GetRoot()->RedrawAll();
    const plat::Surface* s = KVScreenImage::GetBackBuffer()->GetSurface();
    // The 300-pixel picture is drawn from y = 10 down through y = 279, and nothing of it is drawn
    // at y = 281.
    EXPECT_EQ(s->ColorAt(15, 10 + 269).b, 100) << "drawn down to 270 pixels";
    EXPECT_NE(s->ColorAt(15, 10 + 271).b, 100) << "and cut there";
}

TEST_F(NetContentTest, TextKeptForTheManagerIsRefusedWhenItDoesNotFit)
{
    Write(Rss("a.xml"), Article(1));
    Open(Rss("a.xml"), 0);
    const std::u16string fits(255, u'a');
    // A text of 255 characters is kept. One of 256 is refused and leaves the stored text empty.
    EXPECT_EQ(m_board->SetText(fits.c_str()), 1);
    EXPECT_EQ(std::u16string(m_board->GetText()), fits);
    const std::u16string tooLong(256, u'a');
    EXPECT_EQ(m_board->SetText(tooLong.c_str()), 0);
    EXPECT_EQ(std::u16string(m_board->GetText()), u"");
}

}  // namespace
