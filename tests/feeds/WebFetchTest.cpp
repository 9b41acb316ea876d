#include "AppController.h"
#include "FeedDocument.h"
#include "FeedsFixture.h"
#include "KVCommProtocol.h"
#include "KVWebCache.h"
#include "KVWebFetch.h"
#include "LastError.h"
#include "platform/PlatformEndpoints.h"
#include "platform/PlatformFileFaults.h"

#include "servicedouble/WebSample.h"

#include <filesystem>
#include <string>

using servicedouble::WebRequest;
using servicedouble::WebSample;

namespace {

std::u16string Text(const char16_t* text)
{
    return text ? std::u16string(text) : std::u16string(u"<none>");
}

} // namespace

TEST_P(WebFetchTest, EachQueryKindIsFetchedCachedAndReadIntoItsLayout)
{
    FetchOk(WebSample::kGroupsQuery, 0, 1);
    FeedDocument groups(ProgramPath("rss/qorv.xml").c_str(), FeedDocument::kLayoutGroups);
    ASSERT_EQ(groups.GetGroupCount(), 2);
    EXPECT_EQ(Text(groups.GetGroupName(0)), u"\u65B0\u95FB");
    EXPECT_EQ(Text(groups.GetItemLink(0, 0)), u"101");
    EXPECT_EQ(Text(groups.GetItemTitle(1, 0)), u"手机");

    FetchOk(WebSample::kGroupId, 1);
    FeedDocument channels(ProgramPath("rss/groups/101.xml").c_str(), FeedDocument::kLayoutChannel);
    ASSERT_EQ(channels.GetItemCount(0), 2);
    EXPECT_EQ(Text(channels.GetItemLink(0, 0)), u"http://rss.quillora.net/feeds/101/top.xml");
    EXPECT_EQ(Text(channels.GetItemDate(0, 1)), u"08:30");

    KVWebFetch::SetRssParam(WebSample::kRssParam);
    FetchOk(WebSample::kChannelLink, 2, 0);
    FeedDocument items(ProgramPath("rss/rss.quillora.net/feeds/101/top.xml").c_str(), FeedDocument::kLayoutChannel);
    ASSERT_EQ(items.GetItemCount(0), 2);
    EXPECT_EQ(Text(items.GetItemTitle(0, 0)), u"街角咖啡馆开业");
    EXPECT_EQ(Text(items.GetItemTitle(0, 1)), u"明天有雨 \xD83C\xDF27 出门带伞");

    FetchOk(WebSample::kArticleLink, 3);
    FeedDocument article(ProgramPath("rss/rss.quillora.net/articles/1001.xml").c_str(), FeedDocument::kLayoutContent);
    EXPECT_EQ(Text(article.GetContentTitle()), u"街角咖啡馆开业");
    EXPECT_EQ(Text(article.GetContentText()), u"街角新开了一家咖啡馆，今天开始营业。");
    ASSERT_EQ(article.GetImageCount(), 1);
    EXPECT_EQ(Text(article.GetImageLink(0)), u"http://rss.quillora.net/pics/1001a.jpg");

    FetchOk(WebSample::kPictureLink, 4, 3);
    EXPECT_EQ(dir.Read("rss/rss.quillora.net/pics/1001a.jpg"), WebSample::Picture());

    FetchOk(WebSample::kMessageListQuery, 11);
    FeedDocument messages(ProgramPath("system/sysmsg/msglist.xml").c_str(), FeedDocument::kLayoutChannel);
    ASSERT_EQ(messages.GetItemCount(0), 2);
    EXPECT_EQ(Text(messages.GetItemTitle(0, 0)), u"欢迎使用");

    FetchOk(WebSample::kMessageId, 12);
    FeedDocument message(ProgramPath("system/sysmsg/5001.xml").c_str(), FeedDocument::kLayoutContent);
    EXPECT_EQ(Text(message.GetContentText()), u"感谢您的阅读。");

    FetchOk(WebSample::kNoticeLink, 13);
    FeedDocument notice(ProgramPath("system/sysmsg/rss.quillora.net/sysmsg/notice.xml").c_str(),
                        FeedDocument::kLayoutContent);
    EXPECT_EQ(Text(notice.GetContentTitle()), u"通知");

    const std::vector<WebRequest> requests = service.Web().Requests();
    const std::vector<std::string> expected = {WebSample::kGroupsQuery, WebSample::kChannelListQuery,
                                               WebSample::kChannelQuery, WebSample::kArticleLink,
                                               WebSample::kPictureLink, WebSample::kMessageListQuery,
                                               WebSample::kMessageQuery, WebSample::kNoticeLink};
    ASSERT_EQ(requests.size(), expected.size());
    for (size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].query, expected[i]);
        EXPECT_EQ(requests[i].viaGateway, Gateway());
        EXPECT_EQ(requests[i].onlinePort, KVCommProtocol::kWebPort);
        // Only direct mode learns the RSS server's address; the gateway is told its name.
        EXPECT_EQ(requests[i].onlineHost, Gateway() ? std::string(KVCommProtocol::kRssHost) : "127.0.0.1");
        // Reached directly or not, the head names the carrier gateway as its host.
        EXPECT_EQ(requests[i].host, GatewayHost()) << (Gateway() ? "gateway" : "direct");
        // One kept connection carries every fetch.
        EXPECT_EQ(requests[i].connection, requests[0].connection);
    }
}

TEST_P(WebFetchTest, CachedArticlesAndPicturesAreNotFetchedAgain)
{
    EXPECT_EQ(KVWebCache::CheckWebCache(WebSample::kArticleLink, 3), KVWebCache::kCacheNone);
    FetchOk(WebSample::kArticleLink, 3);
    FetchOk(WebSample::kPictureLink, 4);
    FetchOk(WebSample::kGroupId, 1);
    // The posting check answers from the device, so the worker never sends them again;
    // channel lists stay usable but are asked for anew.
    EXPECT_EQ(KVWebCache::CheckWebCache(WebSample::kArticleLink, 3), KVWebCache::kCacheFresh);
    EXPECT_EQ(KVWebCache::CheckWebCache(WebSample::kPictureLink, 4), KVWebCache::kCacheFresh);
    EXPECT_EQ(KVWebCache::CheckWebCache(WebSample::kGroupId, 1), KVWebCache::kCacheStale);
    EXPECT_EQ(service.Web().RequestCount(), 3u);
}

TEST_P(WebFetchTest, FailuresAreReportedAsWebContentErrors)
{
    // No such page: the error reply is not cached.
    FetchFails("http://rss.quillora.net/articles/none.xml", 3);
    EXPECT_FALSE(HasFile("rss/rss.quillora.net/articles/none.xml"));
    EXPECT_EQ(KVWebCache::CheckWebCache("http://rss.quillora.net/articles/none.xml", 3), KVWebCache::kCacheNone);

    // A server error status.
    service.Web().SetPage("MSGLIST", "<channel/>", 503);
    FetchFails("MSGLIST", 11);
    EXPECT_FALSE(HasFile("system/sysmsg/msglist.xml"));

    // The server hangs up; the next fetch connects again and succeeds.
    service.Web().HangUpOnNext();
    FetchFails(WebSample::kArticleLink, 3);
    FetchOk(WebSample::kArticleLink, 3);

    // A reply that cannot be kept is no content, and the failure names the storage's refusal.
    plat::FileFaults::ScriptReadOnly(HostPath("system"));
    FetchFails(WebSample::kMessageId, 12, kErrorStorageLocked);
    plat::FileFaults::Reset();
    plat::FileFaults::ScriptFull(HostPath("system"), 10);
    FetchFails(WebSample::kNoticeLink, 13, kErrorStorageFull);
    EXPECT_FALSE(HasFile("system/sysmsg/rss.quillora.net/sysmsg/notice.xml")) << "nothing cut is left";
    plat::FileFaults::Reset();

    // The server's own reply for a URL that would leave the cache folder is not kept.
    service.Web().SetPage("http://h/../../evil.xml", "<web/>");
    FetchFails("http://h/../../evil.xml", 3);
    EXPECT_EQ(dir.Beside(), std::vector<std::string>{}) << "written outside the program folder";
}

TEST_P(WebFetchTest, QueriesThatCannotBeSentFailWithoutTouchingTheNetwork)
{
    const std::string tooLong(KVWebFetch::kMaxQuery + 1, 'q');
    FetchFails(tooLong.c_str(), 0);
    FetchFails("", 0);
    EXPECT_EQ(KVWebFetch::FetchWebContent(nullptr, 0, 0), 0);
    EXPECT_EQ(service.Web().RequestCount(), 0u);
    EXPECT_EQ(Notifications().size(), 2u);
}

TEST_P(WebFetchTest, AnUnreachableServerIsAnError)
{
    service.Stop();
    FetchFails(WebSample::kGroupsQuery, 0);
    EXPECT_FALSE(HasFile("rss/qorv.xml"));
}

// The service cannot be reached either way at the first connection: the gateway tried first
// and last leaves the direct mode behind, and the web fetch then goes to the RSS server
// directly (the gateway is still out of reach).
TEST_P(WebFetchTest, AfterTheFirstConnectionFailsTheFetchTakesTheModeLeft)
{
    if (!Gateway())
        GTEST_SKIP() << "starts from the gateway";
    constexpr uint16_t kClosedPort = 1;
    plat::Endpoints::SetGateway("127.0.0.2");
    plat::Endpoints::Add("127.0.0.2", 80, "127.0.0.1", kClosedPort);
    plat::Endpoints::Add("127.0.0.3", KVCommProtocol::kLoginPort, "127.0.0.1", kClosedPort);
    plat::Endpoints::Add("127.0.0.4", KVCommProtocol::kWebPort, "127.0.0.1", service.Port(servicedouble::ServerKind::Web));
    std::vector<unsigned char> config;
    for (char16_t c : std::u16string(u"CONIP: 127.0.0.3\r\nRSSIP: 127.0.0.4\r\n")) {
        config.push_back(uint8_t(c));
        config.push_back(uint8_t(c >> 8));
    }
    dir.Write("icon/ipconfig.ini", config);
    AppController::Instance().GetSettings().connectionPreference = KVCommProtocol::kModeGateway;
    ASSERT_EQ(KVCommProtocol::Instance().Connect(KVCommProtocol::kLoginServer), 0);

    FetchOk(WebSample::kGroupsQuery, 0, 1);
    const std::vector<WebRequest> requests = service.Web().Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].viaGateway);
}

INSTANTIATE_TEST_SUITE_P(Modes, WebFetchTest, ::testing::Values(uint8_t(KVCommProtocol::kModeDirect),
                                                                uint8_t(KVCommProtocol::kModeGateway)),
                         FetchModeName);
