// The web requests end to end: posted to the real worker as the reader's start wires the
// feeds in, fetched from the service double directly or through its gateway, kept in the
// cache files and reported to the window.
#include "WorkerE2EFixture.h"

#include "FeedsFixture.h"
#include "FeedsStart.h"
#include "KVWebFetch.h"
#include "platform/PlatformEndpoints.h"

#include "servicedouble/WebSample.h"

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

using servicedouble::WebRequest;
using servicedouble::WebSample;

namespace {

// Whether the cache file of the request in flight was already on disk when 0x301C arrived.
std::mutex g_watchLock;
std::string g_watched;
std::vector<bool> g_savedAtReady;

void RecordNote(uint32_t message, uint32_t w, uint32_t l)
{
    if (message == notify::kWebContentReady) {
        std::lock_guard<std::mutex> guard(g_watchLock);
        g_savedAtReady.push_back(!g_watched.empty() && std::filesystem::exists(g_watched));
    }
    NoteRecorder::Post(message, w, l);
}

struct WebCase {
    uint32_t code;
    const char* text;
    uint8_t kind;
    const char* query; // what the web server is asked
    const char* file;  // the cache file below the program folder
};

const WebCase kCases[] = {
    {request::kWebContentQuiet, WebSample::kArticleLink, 3, WebSample::kArticleLink,
     "rss/rss.quillora.net/articles/1001.xml"},
    {request::kWebContent, WebSample::kMessageListQuery, 11, WebSample::kMessageListQuery, "system/sysmsg/msglist.xml"},
    {request::kWebContentQuiet, WebSample::kGroupId, 1, WebSample::kChannelListQuery, "rss/groups/101.xml"},
    {request::kWebContent, WebSample::kPictureLink, 4, WebSample::kPictureLink, "rss/rss.quillora.net/pics/1001a.jpg"},
};

const char kMissingArticle[] = "http://rss.quillora.net/articles/none.xml";
const char kSettingsFile[] = "system/mainini.dat";

class WorkerWebE2E : public WorkerE2E, public ::testing::WithParamInterface<uint8_t> {
protected:
    void SetUp() override
    {
        WorkerE2E::SetUp();
        KVWebFetch::ResetForTests();
        StartFeeds();
        KVCommTransaction::SetUiPoster(&RecordNote);
        {
            std::lock_guard<std::mutex> guard(g_watchLock);
            g_watched.clear();
            g_savedAtReady.clear();
        }
        // Direct mode finds the web server by the RSS host's name.
        servicedouble::EndpointNames names;
        names.rssHostName = KVCommProtocol::kRssHost;
        ASSERT_TRUE(plat::Endpoints::Parse(service.EndpointsValue(names)));
        GetSettings().connectionPreference = GetParam();
        LogIn();
        // The login's idle steps saved the settings; the web requests' own are looked for.
        std::filesystem::remove(dir.Path() / kSettingsFile);
    }

    void TearDown() override
    {
        WorkerE2E::TearDown();
        KVCommTransaction::SetWebHandlers(nullptr, nullptr);
        KVWebFetch::SetUiPoster(nullptr);
        KVWebFetch::ResetForTests();
    }

    bool Gateway() const { return GetParam() == KVCommProtocol::kModeGateway; }

    // Posts a web request and waits until the worker has done with it; the answer.
    int Post(uint32_t code, const char* text, uint8_t kind, uint8_t tag, const char* file = nullptr)
    {
        {
            std::lock_guard<std::mutex> guard(g_watchLock);
            g_watched = file ? (dir.Path() / file).string() : std::string();
        }
        const int answer = Worker().PostTextRequest(code, text, uint32_t(kind) << 16 | tag, 2);
        EXPECT_TRUE(WaitIdle());
        return answer;
    }

    std::vector<Note> WebNotes() { return NotesOf({notify::kWebContentReady, notify::kError}); }
    static std::vector<bool> SavedAtReady()
    {
        std::lock_guard<std::mutex> guard(g_watchLock);
        return g_savedAtReady;
    }
    bool SettingsSaved() const { return dir.Exists(kSettingsFile); }
};

TEST_P(WorkerWebE2E, EachRequestFetchesKeepsItsFileThenTellsTheWindow)
{
    // Long enough for any service request to log in again first.
    AdvanceMinutes(KVCommTransaction::kReloginMinutes + 1);
    const size_t servicePackets = service.Log().Snapshot().size();
    uint8_t tag = 1;
    for (const WebCase& c : kCases) {
        SCOPED_TRACE(c.text);
        NoteRecorder::Get().Clear();
        const size_t asked = service.Web().RequestCount();
        ASSERT_EQ(KVCommTransaction::kTaken, Post(c.code, c.text, c.kind, tag, c.file));

        EXPECT_EQ(WebNotes(), (std::vector<Note>{{notify::kWebContentReady, c.kind, tag}}));
        ASSERT_EQ(service.Web().RequestCount(), asked + 1);
        const WebRequest sent = service.Web().Requests().back();
        EXPECT_EQ(sent.query, c.query);
        EXPECT_EQ(sent.viaGateway, Gateway());
        EXPECT_EQ(sent.status, 200);
        EXPECT_EQ(dir.Read(c.file), service.Web().PageBody(c.query));
        ++tag;
    }
    // Saved first, told after: the screen that loads the file on 0x301C finds it whole.
    EXPECT_EQ(SavedAtReady(), std::vector<bool>(std::size(kCases), true));
    // The web fetch neither logs in nor keeps the link alive.
    EXPECT_EQ(service.Log().Snapshot().size(), servicePackets);
}

TEST_P(WorkerWebE2E, FreshCacheAnswersFromTheDeviceWithoutFetching)
{
    // An article once fetched is kept for good; the message list is fresh once written
    // since the login.
    ASSERT_EQ(KVCommTransaction::kTaken, Post(request::kWebContentQuiet, WebSample::kArticleLink, 3, 1));
    ASSERT_EQ(KVCommTransaction::kTaken, Post(request::kWebContent, WebSample::kMessageListQuery, 11, 2));
    const size_t asked = service.Web().RequestCount();
    NoteRecorder::Get().Clear();

    EXPECT_EQ(KVCommTransaction::kRefused, Post(request::kWebContentQuiet, WebSample::kArticleLink, 3, 3));
    EXPECT_EQ(KVCommTransaction::kRefused, Post(request::kWebContent, WebSample::kArticleLink, 3, 4));
    EXPECT_EQ(KVCommTransaction::kRefused, Post(request::kWebContentQuiet, WebSample::kMessageListQuery, 11, 5));

    EXPECT_EQ(service.Web().RequestCount(), asked);
    EXPECT_TRUE(WebNotes().empty());
}

TEST_P(WorkerWebE2E, StaleCacheAnswersTwoAndIsFetchedAgain)
{
    ASSERT_EQ(KVCommTransaction::kTaken, Post(request::kWebContentQuiet, WebSample::kGroupId, 1, 1));
    ASSERT_EQ(KVCommTransaction::kTaken, Post(request::kWebContent, WebSample::kMessageListQuery, 11, 2));
    // A later login makes the message list written before it stale.
    AdvanceMinutes(3);
    LogIn();
    const size_t asked = service.Web().RequestCount();
    NoteRecorder::Get().Clear();

    // Channel lists are always asked for anew while the old file stays usable.
    EXPECT_EQ(KVCommTransaction::kTakenWithLocalData, Post(request::kWebContentQuiet, WebSample::kGroupId, 1, 3));
    EXPECT_EQ(KVCommTransaction::kTakenWithLocalData,
              Post(request::kWebContentQuiet, WebSample::kMessageListQuery, 11, 4));

    EXPECT_EQ(service.Web().RequestCount(), asked + 2);
    EXPECT_EQ(WebNotes(), (std::vector<Note>{{notify::kWebContentReady, 1, 3}, {notify::kWebContentReady, 11, 4}}));
}

TEST_P(WorkerWebE2E, FailedFetchIsReportedAsAWebContentErrorAndKeepsNoFile)
{
    for (uint32_t code : {request::kWebContentQuiet, request::kWebContent}) {
        SCOPED_TRACE(code);
        NoteRecorder::Get().Clear();
        // No such page, then a server that hangs up: both name 0x4018, whichever was posted.
        ASSERT_EQ(KVCommTransaction::kTaken, Post(code, kMissingArticle, 3, 1));
        service.Web().HangUpOnNext();
        ASSERT_EQ(KVCommTransaction::kTaken, Post(code, WebSample::kNoticeLink, 13, 2));
        // Each names its kind beside error 0.
        EXPECT_EQ(WebNotes(), (std::vector<Note>{{notify::kError, notify::ErrorParam(0, 3), request::kWebContentQuiet},
                                                 {notify::kError, notify::ErrorParam(0, 13), request::kWebContentQuiet}}));
        EXPECT_FALSE(dir.Exists("rss/rss.quillora.net/articles/none.xml"));
        EXPECT_FALSE(dir.Exists("system/sysmsg/rss.quillora.net/sysmsg/notice.xml"));
    }
    // The next request connects again and succeeds.
    NoteRecorder::Get().Clear();
    ASSERT_EQ(KVCommTransaction::kTaken, Post(request::kWebContentQuiet, WebSample::kNoticeLink, 13, 3));
    EXPECT_EQ(WebNotes(), (std::vector<Note>{{notify::kWebContentReady, 13, 3}}));
}

TEST_P(WorkerWebE2E, OnlyTheQuietRequestLeavesOutTheIdleSteps)
{
    ASSERT_EQ(KVCommTransaction::kTaken, Post(request::kWebContentQuiet, WebSample::kArticleLink, 3, 1));
    ASSERT_EQ(KVCommTransaction::kTaken, Post(request::kWebContentQuiet, kMissingArticle, 3, 2));
    EXPECT_FALSE(SettingsSaved());

    ASSERT_EQ(KVCommTransaction::kTaken, Post(request::kWebContent, WebSample::kPictureLink, 4, 3));
    EXPECT_TRUE(SettingsSaved());
}

INSTANTIATE_TEST_SUITE_P(Modes, WorkerWebE2E,
                         ::testing::Values(uint8_t(KVCommProtocol::kModeDirect), uint8_t(KVCommProtocol::kModeGateway)),
                         FetchModeName);

} // namespace
