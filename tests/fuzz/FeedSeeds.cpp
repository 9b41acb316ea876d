// The web server's sample pages, each read in the layout its screen reads it in (and once
// more through a file), and the sample queries as the texts whose cache paths are made.
#include "Seeds.h"

#include "servicedouble/WebSample.h"

#include <string>

namespace seeds {

namespace {

using servicedouble::WebSample;

// The fuzz target's first byte: the layout in its low bits, bit 3 also loads the text
// from a file, the high four bits pick the query kind of the cache-path check.
constexpr uint8_t kFileRoad = 8;

uint8_t Control(int layout, int kind)
{
    return uint8_t(layout | kind << 4);
}

struct FeedPage {
    const char* name;
    const char* query;
    int layout;
    int kind;
};

const FeedPage kPages[] = {
    {"groups", WebSample::kGroupsQuery, 0, 0},
    {"channellist", WebSample::kChannelListQuery, 1, 1},
    {"channel", WebSample::kChannelQuery, 1, 2},
    {"article", WebSample::kArticleLink, 2, 3},
    {"msglist", WebSample::kMessageListQuery, 1, 11},
    {"message", WebSample::kMessageQuery, 2, 12},
    {"notice", WebSample::kNoticeLink, 2, 13},
};

struct FeedQuery {
    const char* name;
    const char* text;
    int kind;
};

const FeedQuery kQueries[] = {
    {"groupid", WebSample::kGroupId, 1},
    {"channellink", WebSample::kChannelLink, 2},
    {"articlelink", WebSample::kArticleLink, 3},
    {"picturelink", WebSample::kPictureLink, 4},
    {"messageid", WebSample::kMessageId, 12},
    {"noticelink", WebSample::kNoticeLink, 13},
};

}  // namespace

void WriteFeedSeeds(const std::filesystem::path& dir)
{
    servicedouble::WebServer web;
    WebSample::Fill(web);
    for (const FeedPage& page : kPages) {
        Bytes seed{uint8_t(Control(page.layout, page.kind) | kFileRoad)};
        const Bytes body = web.PageBody(page.query);
        seed.insert(seed.end(), body.begin(), body.end());
        Save(dir / (std::string(page.name) + ".xml"), seed);
    }
    for (const FeedQuery& query : kQueries) {
        Bytes seed{Control(0, query.kind)};
        seed.insert(seed.end(), query.text, query.text + std::char_traits<char>::length(query.text));
        Save(dir / (std::string(query.name) + ".query"), seed);
    }
}

}  // namespace seeds
