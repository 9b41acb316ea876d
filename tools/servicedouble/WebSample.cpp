#include "WebSample.h"

namespace servicedouble {

namespace {

const char kGroups[] = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<groups>\n"
                       " <group><name>\xE6\x96\xB0\xE9\x97\xBB</name>\n" // 新闻
                       "  <web><title>China</title><id>101</id></web>\n"
                       "  <web><title>World</title><id>102</id></web>\n"
                       " </group>\n"
                       " <group><title>Tech</title>\n"
                       "  <web><name>Phones</name><link>201</link></web>\n"
                       " </group>\n"
                       "</groups>\n";

const char kChannelList[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<group><name>China</name>\n"
                            " <channel><title>Top stories</title>"
                            "<link>http://rss.quillora.net/feeds/101/top.xml</link><date>2007-05-01</date></channel>\n"
                            " <channel><name>Sport</name>"
                            "<url>http://rss.quillora.net/feeds/101/sport.xml</url><time>08:30</time></channel>\n"
                            "</group>\n";

const char kChannel[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<channel><title>Top stories</title>\n"
                        " <item><title>Caf\xC3\xA9 opens</title>"
                        "<link>http://rss.quillora.net/articles/1001.xml</link><date>2007-05-01</date></item>\n"
                        " <item><title>Rain \xF0\x9F\x8C\xA7 ahead</title>"
                        "<link>http://rss.quillora.net/articles/1002.xml</link><date>2007-05-02</date></item>\n"
                        "</channel>\n";

const char kArticle[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<web><title>Caf\xC3\xA9 opens</title><time>2007-05-01 09:00</time>\n"
                        " <content><![CDATA[A new caf\xC3\xA9 <b>opened</b> today.]]></content>\n"
                        " <img><title>The front</title><link>http://rss.quillora.net/pics/1001a.jpg</link></img>\n"
                        "</web>\n";

const char kMessageList[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<channel><title>Messages</title>\n"
                            " <item><title>Welcome</title><link>5001</link></item>\n"
                            " <item><title>New issue</title><link>5002</link></item>\n"
                            "</channel>\n";

const char kMessage[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<web><title>Welcome</title><content>Thank you for reading.</content>"
                        "<time>2007-05-01</time></web>\n";

const char kSecondMessage[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<web><title>New issue</title><content>The summer issue is out.</content>"
                              "<time>2007-06-01</time></web>\n";

const char kNotice[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<web><title>Notice</title><content>Service window on Sunday.</content></web>\n";

} // namespace

std::vector<uint8_t> WebSample::Picture()
{
    // A JPEG's start and end markers around a few bytes: enough for a cache that keeps
    // pictures byte for byte.
    return {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0x01, 0x02, 0x00, 0xFF, 0xD9};
}

void WebSample::Fill(WebServer& web)
{
    web.SetPage(kGroupsQuery, kGroups);
    web.SetPage(kChannelListQuery, kChannelList);
    web.SetPage(kChannelQuery, kChannel);
    web.SetPage(kArticleLink, kArticle);
    web.SetPage(kPictureLink, Picture());
    web.SetPage(kMessageListQuery, kMessageList);
    web.SetPage(kMessageQuery, kMessage);
    web.SetPage(kSecondMessageQuery, kSecondMessage);
    web.SetPage(kNoticeLink, kNotice);
}

} // namespace servicedouble
