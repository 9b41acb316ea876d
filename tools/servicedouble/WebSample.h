// Scripted pages of the web server: one page for every query kind the reader sends, so
// that channel groups, a group's channels, a channel's items, an article with its
// picture, the message list and a message can be fetched and read back.
#pragma once

#include "WebServer.h"

namespace servicedouble {

struct WebSample {
    static constexpr const char* kRssHost = "rss.quillora.net";
    // Queries by kind, as the reader sends them.
    static constexpr const char* kGroupsQuery = "rss.quillora.net";                   // kind 0
    static constexpr const char* kGroupId = "101";                                    // kind 1 text
    static constexpr const char* kChannelListQuery = "channelList?ClassID=101";
    static constexpr const char* kChannelLink = "http://rss.quillora.net/feeds/101/top.xml"; // kind 2 text
    static constexpr const char* kRssParam = "101";
    static constexpr const char* kChannelQuery = "http://rss.quillora.net/feeds/101/top.xml?reqRSS=101";
    static constexpr const char* kArticleLink = "http://rss.quillora.net/articles/1001.xml";  // kind 3
    static constexpr const char* kPictureLink = "http://rss.quillora.net/pics/1001a.jpg";    // kind 4
    static constexpr const char* kMessageListQuery = "MSGLIST";                               // kind 11
    static constexpr const char* kMessageId = "5001";                                         // kind 12 text
    static constexpr const char* kMessageQuery = "MSGCONTENT?ID=5001";
    static constexpr const char* kSecondMessageQuery = "MSGCONTENT?ID=5002";
    static constexpr const char* kNoticeLink = "http://rss.quillora.net/sysmsg/notice.xml";  // kind 13

    static void Fill(WebServer& web);
    // The bytes of the article's picture.
    static std::vector<uint8_t> Picture();
};

} // namespace servicedouble
