// The channel manager over group and channel files in the program folder's cache, with the
// request queue replaced: its two start modes, the cap on channels, notifications for
// channels it does not have, and fetching each channel once; and the RSS tab's wait for
// its group document.
#include "AllUIManRss.h"
#include "AppController.h"
#include "FeedBoardFixture.h"
#include "UIList.h"
#include "UINetMan.h"
#include "UIScrollBar.h"
#include "WorkerCodes.h"

#include <string>
#include <vector>

namespace {

class UINetManTest : public FeedBoardFixture {
protected:
    void TearDown() override
    {
        delete m_board;
        FeedBoardFixture::TearDown();
    }

    static std::vector<std::string> Texts()
    {
        std::vector<std::string> out;
        for (const FeedTextRequest& r : Requests())
            out.push_back(r.text);
        return out;
    }

    // A group of n channels c0, c1, ... at http://t/c<i>.xml.
    void WriteGroup(int n)
    {
        std::string channels;
        for (int i = 0; i < n; ++i)
            channels += "<channel><title>c" + std::to_string(i) + "</title><link>http://t/c" + std::to_string(i) +
                        ".xml</link></channel>";
        Write(Rss("groups/7.xml"), "<group><name>g</name>" + channels + "</group>");
    }

    void WriteChannel(int channel, int items)
    {
        std::string text;
        for (int i = 0; i < items; ++i)
            text += "<item><title>i" + std::to_string(i) + "</title><link>http://t/a" + std::to_string(i) +
                    ".xml</link></item>";
        Write(Rss("t/c" + std::to_string(channel) + ".xml"), "<channel>" + text + "</channel>");
    }

    UINetMan* Open(int mode)
    {
        const std::string path = Rss("groups/7.xml");
        const std::u16string wide(path.begin(), path.end());
        m_board = new UINetMan(nullptr, wide.c_str(), mode);
        return m_board;
    }

    UINetMan* m_board = nullptr;
};

TEST_F(UINetManTest, ListTakenByTheQueueWaitsThenShowsItsChannels)
{
    WriteGroup(2);
    WriteChannel(0, 3);
    Open(RssChannelBoard::kAwaitingList);
    EXPECT_TRUE(m_board->IsLoading());
    EXPECT_TRUE(m_board->IsBusy());
    EXPECT_EQ(m_board->GetChannelList()->GetItemCount(), 0) << "the old file is not shown while the list comes";
    m_board->HandleSysMsg(notify::kWebContentReady, 1, 0, 0);
    EXPECT_FALSE(m_board->IsLoading());
    EXPECT_EQ(m_board->GetChannelList()->GetItemCount(), 2);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0], "http://t/c0.xml") << "the first channel's items are asked for";
    m_board->HandleSysMsg(notify::kWebContentReady, 2, 0, 0);
    EXPECT_FALSE(m_board->IsBusy());
    EXPECT_EQ(m_board->GetItemList()->GetItemCount(), 3);
    EXPECT_FALSE(m_board->NeedsFetch(0));
}

TEST_F(UINetManTest, ListNotTakenUsesTheFileAtOnceAndAFailedListFallsBackToIt)
{
    WriteGroup(2);
    WriteChannel(0, 11);
    Answer() = 2;  // the channel is fetched again, its old file shown meanwhile
    Open(RssChannelBoard::kFromDevice);
    EXPECT_FALSE(m_board->IsLoading()) << "never waits for a list that was not asked for";
    EXPECT_FALSE(m_board->IsBusy());
    EXPECT_EQ(m_board->GetChannelList()->GetItemCount(), 2);
    EXPECT_EQ(m_board->GetItemList()->GetItemCount(), 11);
    EXPECT_TRUE(m_board->GetScrollBar()->IsVisible()) << "eleven items: two pages";
    EXPECT_EQ(m_board->GetScrollBar()->GetMaximum(), 2);
    delete m_board;
    m_board = nullptr;

    Answer() = 1;
    Open(RssChannelBoard::kAwaitingList);
    // An article's picture that did not come is not the list the board waits for.
    m_board->HandleSysMsg(notify::kError, notify::ErrorParam(0, 4), request::kWebContentQuiet, 0);
    EXPECT_TRUE(m_board->IsLoading());
    EXPECT_TRUE(m_board->IsBusy());
    m_board->HandleSysMsg(notify::kError, notify::ErrorParam(0, 1), request::kWebContentQuiet, 0);
    EXPECT_FALSE(m_board->IsLoading());
    EXPECT_FALSE(m_board->IsBusy());
    EXPECT_EQ(m_board->GetChannelList()->GetItemCount(), 2);
    ASSERT_NE(m_board->GetStatusText(), nullptr);
    EXPECT_EQ(std::u16string(m_board->GetStatusText()), std::u16string(home::TipText(88)));
}

TEST_F(UINetManTest, AtMost150ChannelsAndNoticesForOthersAreIgnored)
{
    WriteGroup(160);
    Open(RssChannelBoard::kAwaitingList);
    m_board->HandleSysMsg(notify::kWebContentReady, 1, 0, 0);
    EXPECT_EQ(m_board->GetChannelList()->GetItemCount(), UINetMan::kMaxChannels);
    for (uint32_t stray : {150u, 155u, 255u, 0xFFFFFFFFu})
        m_board->HandleSysMsg(notify::kWebContentReady, 2, stray, 0);
    EXPECT_TRUE(m_board->IsBusy()) << "still waiting for channel 0";
    EXPECT_TRUE(m_board->NeedsFetch(0));
}

TEST_F(UINetManTest, ChannelFetchedOnceIsNotAskedForAgain)
{
    WriteGroup(2);
    WriteChannel(0, 2);
    WriteChannel(1, 2);
    Open(RssChannelBoard::kAwaitingList);
    m_board->HandleSysMsg(notify::kWebContentReady, 1, 0, 0);
    m_board->HandleSysMsg(notify::kWebContentReady, 2, 0, 0);
    m_board->GetChannelList()->SetSelection(1, 0);
    m_board->HandleUserMsg(0x20CB, UINetMan::kChannelListId, 1, 0);
    m_board->HandleSysMsg(notify::kWebContentReady, 2, 1, 0);
    m_board->GetChannelList()->SetSelection(0, 0);
    m_board->HandleUserMsg(0x20CA, UINetMan::kChannelListId, 0, 0);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"http://t/c0.xml", "http://t/c1.xml"}));
    EXPECT_EQ(m_board->GetItemList()->GetItemCount(), 2);
    EXPECT_FALSE(m_board->IsBusy());
}

}  // namespace

namespace {

// The RSS tab waits for its group document only: another screen's fetch that fails (an
// article's picture) leaves it waiting; its own failure shows the device's copy and the tip.
using AllUIManRssTest = FeedBoardFixture;

TEST_F(AllUIManRssTest, OnlyItsOwnFetchFailingEndsTheWait)
{
    Answer() = 1;
    AllUIManRss board(nullptr);
    board.RequestChannelList();
    ASSERT_TRUE(board.IsAwaiting());
    board.HandleSysMsg(notify::kError, notify::ErrorParam(0, 4), request::kWebContentQuiet, 0);
    EXPECT_TRUE(board.IsAwaiting());
    EXPECT_EQ(board.GetStatusText(), nullptr);
    board.HandleSysMsg(notify::kError, notify::ErrorParam(0, 0), request::kWebContentQuiet, 0);
    EXPECT_FALSE(board.IsAwaiting());
    ASSERT_NE(board.GetStatusText(), nullptr);
    EXPECT_EQ(std::u16string(board.GetStatusText()), AppController::Instance().GetTipText(88));
}

}  // namespace
