/*
 * Registers a fixed set of pages on a WebServer, keyed by the query strings declared in
 * WebSample.h. With them a reader can walk from the channel groups to a channel list, a channel's
 * items, an article and its picture, and from the message list to its messages and a notice. The
 * page texts are constants here; Fill copies each into the server, and Picture supplies the one
 * binary body. Where the walk continues, links inside the pages match registered queries: the
 * first channel item's link, for instance, is kArticleLink.
 */
#include "WebSample.h"

namespace servicedouble {

namespace {

// Opens with the UTF-8 byte-order mark before the XML declaration. The second group writes its
// name as title, and its entry uses name and link in place of title and id, so a parser reading
// this page meets both spellings. Only id 101 has a channel list registered below.
const char kGroups[] = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<groups>\n"
                       " <group><name>\xE6\x96\xB0\xE9\x97\xBB</name>\n" // 新闻
                       "  <web><title>中国</title><id>101</id></web>\n"
                       "  <web><title>世界</title><id>102</id></web>\n"
                       " </group>\n"
                       " <group><title>科技</title>\n"
                       "  <web><name>手机</name><link>201</link></web>\n"
                       " </group>\n"
                       "</groups>\n";

// The first channel's link is kChannelLink, and that link with ?reqRSS=101 is kChannelQuery. The
// second channel uses name, url and time instead of title, link and date, and its feed has no page
// here.
const char kChannelList[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<group><name>中国</name>\n"
                            " <channel><title>要闻</title>"
                            "<link>http://rss.quillora.net/feeds/101/top.xml</link><date>2026-05-01</date></channel>\n"
                            " <channel><name>体育</name>"
                            "<url>http://rss.quillora.net/feeds/101/sport.xml</url><time>08:30</time></channel>\n"
                            "</group>\n";

// Only the first item's link is registered, as kArticleLink; asking for the second item's article
// gets the server's 404 reply.
const char kChannel[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<channel><title>要闻</title>\n"
                        " <item><title>街角咖啡馆开业</title>"
                        "<link>http://rss.quillora.net/articles/1001.xml</link><date>2026-05-01</date></item>\n"
                        " <item><title>明天有雨 \xF0\x9F\x8C\xA7 出门带伞</title>"
                        "<link>http://rss.quillora.net/articles/1002.xml</link><date>2026-05-02</date></item>\n"
                        "</channel>\n";

// Its picture link equals kPictureLink, which Fill serves with Picture()'s bytes.
const char kArticle[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<web><title>街角咖啡馆开业</title><time>2026-05-01 09:00</time>\n"
                        " <content>街角新开了一家咖啡馆，今天开始营业。</content>\n"
                        " <img><title>店门</title><link>http://rss.quillora.net/pics/1001a.jpg</link></img>\n"
                        "</web>\n";

// The system messages are in the screens' language, as the service writes them.
const char kMessageList[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<channel><title>系统消息</title>\n"
                            " <item><title>欢迎使用</title><link>5001</link></item>\n"
                            " <item><title>新刊上市</title><link>5002</link></item>\n"
                            "</channel>\n";

// Answers the query for id 5001, the first link of the message list; kSecondMessage answers 5002.
const char kMessage[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<web><title>欢迎使用</title><content>感谢您的阅读。</content>"
                        "<time>2026-05-01</time></web>\n";

const char kSecondMessage[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<web><title>新刊上市</title><content>夏季特刊已经出版。</content>"
                              "<time>2026-06-01</time></web>\n";

const char kNotice[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<web><title>通知</title><content>周日服务维护。</content></web>\n";

} // namespace

std::vector<uint8_t> WebSample::Picture()
{
    // A JPEG's start and end markers around a few bytes: enough for a cache that keeps
    // pictures byte for byte.
    return {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0x01, 0x02, 0x00, 0xFF, 0xD9};
}

void WebSample::Fill(WebServer& web)
{
    // SetPage replaces any page already set for the same query, so calling Fill again restores
    // these bodies.
    web.SetPage(kGroupsQuery, kGroups);
    web.SetPage(kChannelListQuery, kChannelList);
    web.SetPage(kChannelQuery, kChannel);
    web.SetPage(kArticleLink, kArticle);
    // The picture goes through the byte overload because its bytes include zeros, and a char array
    // passed as text would end at the first of them.
    web.SetPage(kPictureLink, Picture());
    web.SetPage(kMessageListQuery, kMessageList);
    web.SetPage(kMessageQuery, kMessage);
    web.SetPage(kSecondMessageQuery, kSecondMessage);
    web.SetPage(kNoticeLink, kNotice);
}

} // namespace servicedouble
