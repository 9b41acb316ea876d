#include "HomeWeb.h"

#include "MagImages.h"
#include "servicedouble/WebSample.h"

namespace servicedouble {

namespace {

const char kHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
// The two pictures of the long article that the server has.
const char kFrontPicture[] = "http://rss.quillora.net/pics/1003a.jpg";
const char kStreetPicture[] = "http://rss.quillora.net/pics/1003b.jpg";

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

std::string ChannelList()
{
    return std::string(kHead) +
           "<group><name>中国</name>\n"
           " <channel><title>要闻</title><link>http://rss.quillora.net/feeds/101/top.xml</link></channel>\n"
           " <channel><title>体育</title><link>http://rss.quillora.net/feeds/101/sport.xml</link></channel>\n"
           "</group>\n";
}

std::string Channel()
{
    std::string items;
    items += " <item><title>长文配图</title><link>http://rss.quillora.net/articles/1003.xml</link>"
             "<date>2026-05-02</date></item>\n";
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
    if (!rssHost.empty())
        web.SetPage(rssHost, Groups());
    web.SetPage(WebSample::kChannelListQuery, ChannelList());
    web.SetPage(WebSample::kChannelQuery, Channel());
    web.SetPage("http://rss.quillora.net/articles/1003.xml", LongArticle());
    web.SetPage(kFrontPicture, mag::MakeJpeg(120, 90, mag::Color{200, 80, 60, 255}));
    web.SetPage(kStreetPicture, mag::MakeJpeg(100, 200, mag::Color{60, 140, 200, 255}));
}

void ServeArticlePictures(WebServer& web, const std::vector<uint8_t>& picture)
{
    web.SetPage(kFrontPicture, picture);
    web.SetPage(kStreetPicture, picture);
}

} // namespace servicedouble
