/*
 * Tests how the web cache turns a query kind and its text into a file below the program folder,
 * and saves server replies there. Ids and URLs that would name a file outside their folder must
 * give no path, no file and no folder. It also covers the freshness each kind reports, and the
 * query text built for the server from kind, text and RSS parameter. Each test starts from
 * FeedsTest's fresh program folder.
 */
#include "FeedsFixture.h"
#include "KVFile.h"
#include "KVCachedLists.h"
#include "KVWebCache.h"
#include "KVWebFetch.h"
#include "AppController.h"
#include "Settings.h"
#include "platform/PlatformFileFaults.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace {

// relative is null in the hostile cases, where no file may result at all.
struct PathCase {
    int kind;
    const char* text;
    const char* relative; // below the program folder
};

// Kinds 0 and 11 have fixed file names, and kinds 1 and 12 turn an id into "<id>.xml". The URL
// kinds keep host and path below "rss" or "system/sysmsg", including a port in the host folder and
// a query in the name. Kind 3 finds the URL after leading text, and doubled slashes collapse.
const PathCase kPathCases[] = {
    {0, "rss.quillora.net", "rss/qorv.xml"},
    {1, "101", "rss/groups/101.xml"},
    {2, "http://rss.host/feeds/101/top.xml", "rss/rss.host/feeds/101/top.xml"},
    {3, "see http://rss.host/a/1001.xml", "rss/rss.host/a/1001.xml"},
    {4, "http://rss.host:8085/pics/p.jpg", "rss/rss.host:8085/pics/p.jpg"},
    {9, "http://rss.host//double//p.jpg", "rss/rss.host/double/p.jpg"},
    {10, "http://rss.host/m/a.xml", "system/sysmsg/rss.host/m/a.xml"},
    {11, "MSGLIST", "system/sysmsg/msglist.xml"},
    {12, "5001", "system/sysmsg/5001.xml"},
    {13, "http://rss.host/notice.xml", "system/sysmsg/rss.host/notice.xml"},
    {255, "http://h/x?id=1", "system/sysmsg/h/x?id=1"},
    {1, "..", "rss/groups/...xml"}, // one name with ".xml" after it: stays in its folder
};

// Texts from the server that must never give a file, least of all outside its folder.
const PathCase kHostileCases[] = {
    {1, "../../../evil", nullptr},
    {1, "..\\..\\evil", nullptr},
    {1, "a/b", nullptr},
    {1, "", nullptr},
    {12, "..\\..\\..\\Quillora", nullptr},
    {12, "../x", nullptr},
    {3, "http://h/../../../evil.xml", nullptr},
    {3, "http://h/..\\..\\evil.xml", nullptr},
    {3, "http://h/a/..", nullptr},
    {3, "http://../evil.xml", nullptr},
    {3, "http://h/./x.xml", nullptr},
    {4, "http://h/dir/", nullptr},
    {4, "http://", nullptr},
    {4, "ftp://h/x.jpg", nullptr},
    {4, "h/x.jpg", nullptr},
    {13, "http://h/..", nullptr},
};

} // namespace

using WebCacheTest = FeedsTest;

TEST_F(WebCacheTest, EachKindHasItsCacheFile)
{
    for (const PathCase& c : kPathCases) {
        KVPath path;
        // CachePath answers 1 and fills the path; SaveWebReply must then write to that same file,
        // which ReadText checks.
        ASSERT_EQ(KVWebCache::CachePath(c.text, c.kind, 0, &path), 1) << c.text;
        EXPECT_EQ(HostOf(path.GetFullPath()), HostPath(c.relative)) << c.text;
        const uint8_t body[] = {'<', 'x', '/', '>'};
        ASSERT_EQ(KVWebCache::SaveWebReply(c.text, body, sizeof body, c.kind), 1) << c.text;
        EXPECT_EQ(ReadText(c.relative), "<x/>") << c.text;
    }
}

TEST_F(WebCacheTest, HostileIdsAndUrlsGiveNoFileAndMakeNoFolder)
{
    const uint8_t body[] = {'x'};
    // Every refused text must fail all three calls: no path, no save, and no cached state.
    for (const PathCase& c : kHostileCases) {
        KVPath path;
        EXPECT_EQ(KVWebCache::CachePath(c.text, c.kind, 1, &path), 0) << c.text;
        EXPECT_EQ(KVWebCache::SaveWebReply(c.text, body, sizeof body, c.kind), 0) << c.text;
        EXPECT_EQ(KVWebCache::CheckWebCache(c.text, c.kind), KVWebCache::kCacheNone) << c.text;
    }
    EXPECT_TRUE(AllFiles().empty());
    // The fixture's folder sits one level below a temporary directory, so anything beside it was
    // written outside.
    EXPECT_EQ(dir.Beside(), std::vector<std::string>{}) << "written outside the program folder";
    // Only the kinds' own folders were made, and nothing below the first level of "rss".
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path())) {
        const std::string rel = std::filesystem::relative(entry.path(), dir.Path()).string();
        EXPECT_TRUE(rel == "rss" || rel == "rss/groups" || rel == "system" || rel == "system/sysmsg") << rel;
    }
}

TEST_F(WebCacheTest, UrlPathsThatDoNotFitAreRefused)
{
    const std::string longName(300, 'n');
    const std::string deep = "http://h/" + std::string(120, 'a') + "/" + std::string(120, 'b') + "/c.xml";
    // A 300-character file name, a 300-character host, and two 120-character folders each give a
    // path too long to build.
    for (const std::string& url : {"http://h/" + longName, "http://" + longName + "/x.xml", deep}) {
        KVPath path;
        ASSERT_TRUE(path.SetBase(KVPath::kBaseProgram));
        const std::u16string before = path.GetFullPath();
        EXPECT_EQ(KVWebCache::UrlToCachePath(url.c_str(), &path, 1), 0);
        // A refusal leaves the caller's path exactly as it was, so a partly built path cannot leak
        // out.
        EXPECT_EQ(std::u16string(path.GetFullPath()), before);
    }
    EXPECT_TRUE(AllFiles().empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 0);
}

TEST_F(WebCacheTest, UrlToCachePathMakesFoldersOnlyWhenAsked)
{
    KVPath path;
    ASSERT_TRUE(path.SetBase(KVPath::kBaseProgram));
    // "rss" is made first so the second call only has to add the URL's own folders.
    ASSERT_TRUE(path.AddFolder(u"rss"));
    ASSERT_NE(KVFile::CreateFolder(path.GetBase()), KVFile::kFolderFailed);
    // The first call extends path; kept keeps the "rss" start for the second call, which is
    // allowed to make folders.
    KVPath kept = path;
    ASSERT_EQ(KVWebCache::UrlToCachePath("http://h/a/b.jpg", &path, 0), 1);
    EXPECT_EQ(HostOf(path.GetFullPath()), HostPath("rss/h/a/b.jpg"));
    // With 0 as the last argument only the path is built, and nothing is created on disk.
    EXPECT_FALSE(std::filesystem::exists(HostPath("rss/h")));
    ASSERT_EQ(KVWebCache::UrlToCachePath("http://h/a/b.jpg", &kept, 1), 1);
    EXPECT_TRUE(std::filesystem::is_directory(HostPath("rss/h/a")));
    EXPECT_EQ(KVWebCache::UrlToCachePath(nullptr, &kept, 1), 0);
    EXPECT_EQ(KVWebCache::UrlToCachePath("http://h/x", nullptr, 1), 0);
}

TEST_F(WebCacheTest, CacheStatesByKind)
{
    const char* url = "http://h/x.xml";
    for (int kind : {0, 1, 2, 3, 9, 11, 12, 13})
        EXPECT_EQ(KVWebCache::CheckWebCache(kind == 1 || kind == 12 ? "7" : url, kind), KVWebCache::kCacheNone);
    const uint8_t body[] = {'x'};
    for (int kind : {0, 1, 2, 3, 9, 11, 12, 13})
        ASSERT_EQ(KVWebCache::SaveWebReply(kind == 1 || kind == 12 ? "7" : url, body, 1, kind), 1);
    // Channel lists and channels are always fetched again; pictures and articles never.
    EXPECT_EQ(KVWebCache::CheckWebCache("7", 1), KVWebCache::kCacheStale);
    EXPECT_EQ(KVWebCache::CheckWebCache(url, 2), KVWebCache::kCacheStale);
    EXPECT_EQ(KVWebCache::CheckWebCache(url, 3), KVWebCache::kCacheFresh);
    EXPECT_EQ(KVWebCache::CheckWebCache(url, 9), KVWebCache::kCacheFresh);
    // The others are fresh only when written since the last login that day; without a
    // login there is none.
    for (int kind : {0, 11, 12, 13})
        EXPECT_EQ(KVWebCache::CheckWebCache(kind == 12 ? "7" : url, kind), KVWebCache::kCacheStale) << kind;
}

namespace {

DateStamp g_login;
// Handed to KVCachedLists so the test decides when the last login happened.
DateStamp LoginStamp()
{
    return g_login;
}

} // namespace

TEST_F(WebCacheTest, FreshnessFollowsTheLastLogin)
{
    const uint8_t body[] = {'x'};
    ASSERT_EQ(KVWebCache::SaveWebReply("MSGLIST", body, 1, 11), 1);
    KVFile file;
    ASSERT_TRUE(file.Open(ProgramPath("system/sysmsg/msglist.xml").c_str(), KVFile::kOpenExistingRead,
                          KVFile::kShareReadWrite));
    DateStamp written;
    ASSERT_TRUE(file.GetTime(&written, KVFile::kTimeLastWrite));
    file.Close();
    KVCachedLists::SetLoginStampSource(&LoginStamp);

    // Same minute as the write counts as a login before it, so the list is fresh.
    g_login = written; // logged in the same minute, before the file was written
    EXPECT_EQ(KVWebCache::CheckWebCache("MSGLIST", 11), KVWebCache::kCacheFresh);
    // Any other day makes the cache stale: day 15 becomes 14, and day 1 becomes 2 because there is
    // no day 0.
    g_login.day = uint8_t(written.day == 1 ? 2 : written.day - 1);
    EXPECT_EQ(KVWebCache::CheckWebCache("MSGLIST", 11), KVWebCache::kCacheStale);
    // One hour later must stay on the same day, so at hour 23 this case is skipped.
    if (written.hour < 23) {
        g_login = written;
        g_login.hour = uint8_t(written.hour + 1); // a login after the file
        EXPECT_EQ(KVWebCache::CheckWebCache("MSGLIST", 11), KVWebCache::kCacheStale);
    }
    // Offline, whatever is on the device is good enough.
    AppController::Instance().GetSettings().onlineState = Settings::kOnlineOffline;
    EXPECT_EQ(KVWebCache::CheckWebCache("MSGLIST", 11), KVWebCache::kCacheFresh);
}

TEST_F(WebCacheTest, SavingReplacesTheOldReplyAndRefusesWhatItCannotWrite)
{
    const std::string big(5000, 'a');
    ASSERT_EQ(KVWebCache::SaveWebReply("5", reinterpret_cast<const uint8_t*>(big.data()), uint32_t(big.size()), 12), 1);
    const uint8_t small[] = {'b'};
    // The 1-byte reply reads back as "b" alone, so the save replaces the 5000-byte file instead of
    // writing over its start.
    ASSERT_EQ(KVWebCache::SaveWebReply("5", small, 1, 12), 1);
    EXPECT_EQ(ReadText("system/sysmsg/5.xml"), "b");
    EXPECT_EQ(KVWebCache::SaveWebReply("5", nullptr, 1, 12), 0);
    EXPECT_EQ(KVWebCache::SaveWebReply(nullptr, small, 1, 12), 0);

    // The file fault layer makes the program folder refuse writes; the failed save must leave no
    // file behind.
    plat::FileFaults::ScriptReadOnly(dir.Str());
    EXPECT_EQ(KVWebCache::SaveWebReply("6", small, 1, 12), 0);
    plat::FileFaults::Reset();
    EXPECT_FALSE(HasFile("system/sysmsg/6.xml"));
}

TEST_F(WebCacheTest, QueriesByKind)
{
    // The parameter is used only by kind 2, appended after "?reqRSS=".
    KVWebFetch::SetRssParam("101");
    struct QueryCase {
        int kind;
        const char* text;
        const char* query;
    } cases[] = {
        {0, "rss.quillora.net", "rss.quillora.net"},
        {1, "101", "channelList?ClassID=101"},
        {2, "http://h/top.xml", "http://h/top.xml?reqRSS=101"},
        {3, "http://h/a.xml", "http://h/a.xml"},
        {11, "MSGLIST", "MSGLIST"},
        {12, "5001", "MSGCONTENT?ID=5001"},
        {13, "http://h/n.xml", "http://h/n.xml"},
    };
    // One byte more than kMaxQuery, for the terminator.
    char out[KVWebFetch::kMaxQuery + 1];
    for (const QueryCase& c : cases) {
        // The return value is the query's length without the terminator.
        EXPECT_EQ(KVWebFetch::BuildRssUrl(c.text, c.kind, out, sizeof out), std::strlen(c.query));
        EXPECT_STREQ(out, c.query);
    }
    // A parameter of 20 characters or more is no parameter.
    KVWebFetch::SetRssParam("12345678901234567890");
    EXPECT_GT(KVWebFetch::BuildRssUrl("http://h/top.xml", 2, out, sizeof out), 0u);
    EXPECT_STREQ(out, "http://h/top.xml?reqRSS=");
    KVWebFetch::SetRssParam("1234567890123456789");
    KVWebFetch::BuildRssUrl("t", 2, out, sizeof out);
    EXPECT_STREQ(out, "t?reqRSS=1234567890123456789");
}

TEST_F(WebCacheTest, QueriesLongerThanTheBufferAreRefused)
{
    char out[KVWebFetch::kMaxQuery + 1];
    const std::string fits(KVWebFetch::kMaxQuery, 'q');
    // A query of exactly kMaxQuery characters fits with its terminator, but one more is refused
    // and leaves out empty.
    EXPECT_EQ(KVWebFetch::BuildRssUrl(fits.c_str(), 0, out, sizeof out), KVWebFetch::kMaxQuery);
    const std::string over(KVWebFetch::kMaxQuery + 1, 'q');
    EXPECT_EQ(KVWebFetch::BuildRssUrl(over.c_str(), 0, out, sizeof out), 0u);
    EXPECT_STREQ(out, "");
    // The prefix counts: a text that fits alone no longer fits behind "MSGCONTENT?ID=".
    EXPECT_EQ(KVWebFetch::BuildRssUrl(fits.c_str(), 12, out, sizeof out), 0u);
    KVWebFetch::SetRssParam("p");
    // kMaxQuery - 8 characters, plus the 8 of "?reqRSS=", plus "p", makes kMaxQuery + 1, one over
    // the limit.
    const std::string nearly(KVWebFetch::kMaxQuery - 8, 'q');
    EXPECT_EQ(KVWebFetch::BuildRssUrl(nearly.c_str(), 2, out, sizeof out), 0u);
    // Empty or null text gives no query, and a 1-byte buffer holds only a terminator.
    EXPECT_EQ(KVWebFetch::BuildRssUrl("", 0, out, sizeof out), 0u);
    EXPECT_EQ(KVWebFetch::BuildRssUrl(nullptr, 0, out, sizeof out), 0u);
    EXPECT_EQ(KVWebFetch::BuildRssUrl("x", 0, out, 1), 0u);
}
