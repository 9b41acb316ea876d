/*
 * Fills a WebServer with a fuller home-screen web: groups of three entries, two channels per
 * entry, and for each channel its items and their articles. It also adds a dozen-item channel and
 * a long article with pictures. Helpers build the page texts from the kChannels table. The link
 * helpers produce the same strings both for pages that point at a link and for the query that
 * serves it. ServeArticlePictures replaces the long article's two pictures only when it runs after
 * FillHomeWeb, because FillHomeWeb sets those links itself.
 */
#include "HomeWeb.h"

#include "MagImages.h"
#include "servicedouble/WebSample.h"

namespace servicedouble {

namespace {

const char kHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
// The two pictures of the long article that the server has.
const char kFrontPicture[] = "http://rss.quillora.net/pics/1003a.jpg";
const char kStreetPicture[] = "http://rss.quillora.net/pics/1003b.jpg";

// Same groups as WebSample's page, but with one spelling of tags throughout and no byte-order
// mark.
std::string Groups()
{
    return std::string(kHead) +
           "<groups>\n"
           " <group><name>新闻</name>\n"
           "  <web><title>中国</title><id>101</id></web>\n"
           "  <web><title>世界</title><id>102</id></web>\n"
           " </group>\n"
           " <group><name>科技</name>\n"
           "  <web><title>手机</title><id>201</id></web>\n"
           " </group>\n"
           "</groups>\n";
}

// The channels of the groups' entries: the entry's id, its name, and per channel its title
// and the name of its feed.
struct ChannelSample {
    const char* entryId;
    const char* entryName;
    const char* title;
    const char* feed;
};
// Each entry id appears twice, once per channel. Channel() answers the first row's feed instead of
// SampleChannel.
constexpr ChannelSample kChannels[] = {
    {"101", "中国", "要闻", "top"},   {"101", "中国", "体育", "sport"}, {"102", "世界", "国际", "world"},
    {"102", "世界", "财经", "finance"}, {"201", "手机", "新机", "phones"}, {"201", "手机", "评测", "reviews"},
};
// The items of a channel other than the dozen of the first one.
constexpr int kSampleItems = 3;

// For the first row this gives kChannelLink, so its query with ?reqRSS=101 is
// WebSample::kChannelQuery.
std::string FeedLink(const ChannelSample& c)
{
    return std::string("http://rss.quillora.net/feeds/") + c.entryId + "/" + c.feed + ".xml";
}

std::string ArticleLink(const ChannelSample& c, int item)
{
    return std::string("http://rss.quillora.net/articles/") + c.feed + "-" + std::to_string(item) + ".xml";
}

std::string ItemTitle(const ChannelSample& c, int item)
{
    return std::string(c.title) + "快讯" + std::to_string(item);
}

// The channels of one entry of the groups.
std::string ChannelList(const std::string& entryId)
{
    // The name comes from the last matching row; an id with no row yields an empty name and no
    // channels.
    std::string name, channels;
    for (const ChannelSample& c : kChannels) {
        if (entryId != c.entryId)
            continue;
        name = c.entryName;
        channels += std::string(" <channel><title>") + c.title + "</title><link>" + FeedLink(c) + "</link></channel>\n";
    }
    return std::string(kHead) + "<group><name>" + name + "</name>\n" + channels + "</group>\n";
}

std::string SampleChannel(const ChannelSample& c)
{
    std::string items;
    // The day is written as a single digit after a fixed prefix, which holds only while
    // kSampleItems is below 10.
    for (int i = 1; i <= kSampleItems; ++i)
        items += " <item><title>" + ItemTitle(c, i) + "</title><link>" + ArticleLink(c, i) + "</link><date>2026-05-0" +
                 std::to_string(i) + "</date></item>\n";
    return std::string(kHead) + "<channel><title>" + c.title + "</title>\n" + items + "</channel>\n";
}

// A short article in plain text, as the service sends them.
std::string SampleArticle(const ChannelSample& c, int item)
{
    return std::string(kHead) + "<web><title>" + ItemTitle(c, item) + "</title><time>2026-05-0" + std::to_string(item) +
           " 08:00</time>\n<content>" + c.entryName + c.title + "第" + std::to_string(item) +
           "条：今天的消息简短。\r\n读者在手机上翻开就能读完。\r\n欢迎继续关注本频道。</content>\n</web>\n";
}

std::string Channel()
{
    std::string items;
    items += " <item><title>长文配图</title><link>http://rss.quillora.net/articles/1003.xml</link>"
             "<date>2026-05-02</date></item>\n";
    // The eleven short items all link the article WebSample::Fill sets under kArticleLink; with
    // the long article first, the channel lists twelve items.
    for (int i = 1; i <= 11; ++i)
        items += " <item><title>短讯" + std::to_string(i) +
                 "</title><link>http://rss.quillora.net/articles/1001.xml</link><date>2026-05-01</date></item>\n";
    return std::string(kHead) + "<channel><title>要闻</title>\n" + items + "</channel>\n";
}

std::string LongArticle()
{
    std::string text;
    for (int i = 1; i <= 24; ++i)
        text += "第" + std::to_string(i) + "段：春天来了，城里的咖啡馆纷纷开业，读者在窗边翻阅新一期杂志。\r\n";
    // Of the four pictures, only the first and last links have pages. The second has no link, and
    // the third's link is answered with 404.
    return std::string(kHead) + "<web><title>长文配图</title><time>2026-05-02 09:00</time>\n<content>" + text +
           "</content>\n"
           " <img><title>门面</title><link>" + kFrontPicture + "</link></img>\n"
           " <img><title>无址</title></img>\n"
           " <img><title>缺图</title><link>http://rss.quillora.net/pics/missing.jpg</link></img>\n"
           " <img><title>街景</title><link>" + kStreetPicture + "</link></img>\n"
           "</web>\n";
}

} // namespace

void FillHomeWeb(WebServer& web, const std::string& rssHost)
{
    web.SetPage(WebSample::kGroupsQuery, Groups());
    // An empty rssHost adds nothing; otherwise that host text, sent as a query, also gets the
    // groups page.
    if (!rssHost.empty())
        web.SetPage(rssHost, Groups());
    // Every entry's channels, every channel's items (asked for with the entry's id) and every
    // item's article; the first channel is the one of a dozen items.
    for (const ChannelSample& c : kChannels) {
        // This runs once per row, so each entry's list is written twice with the same text.
        web.SetPage(std::string("channelList?ClassID=") + c.entryId, ChannelList(c.entryId));
        // The first channel's feed is set after the loop to the dozen-item Channel().
        if (&c == &kChannels[0])
            continue;
        web.SetPage(FeedLink(c) + "?reqRSS=" + c.entryId, SampleChannel(c));
        for (int i = 1; i <= kSampleItems; ++i)
            web.SetPage(ArticleLink(c, i), SampleArticle(c, i));
    }
    web.SetPage(WebSample::kChannelQuery, Channel());
    web.SetPage("http://rss.quillora.net/articles/1003.xml", LongArticle());
    // The two pictures differ in size and shape: 120 by 90 and 100 by 200.
    web.SetPage(kFrontPicture, mag::MakeJpeg(120, 90, mag::Color{200, 80, 60, 255}));
    web.SetPage(kStreetPicture, mag::MakeJpeg(100, 200, mag::Color{60, 140, 200, 255}));
}

void ServeArticlePictures(WebServer& web, const std::vector<uint8_t>& picture)
{
    // Overwrites the pictures FillHomeWeb set; if it ran first, FillHomeWeb's SetPage calls would
    // put the generated JPEGs back.
    web.SetPage(kFrontPicture, picture);
    web.SetPage(kStreetPicture, picture);
}

} // namespace servicedouble
