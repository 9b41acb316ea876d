// Cached list replies: where they are kept, how the shared lists are rebuilt from them,
// which files are refused, and when a file counts as fresh.
#include "ClientFilesFixture.h"

#include "AppController.h"
#include "BookListRecord.h"
#include "CatalogRecord.h"
#include "CategoryRecord.h"
#include "ClientLists.h"
#include "DataFolders.h"
#include "KVCachedLists.h"
#include "KVCommProtocol.h"
#include "KVReplyFiles.h"
#include "StringHelpers.h"

#include "servicedouble/ReplyBuilder.h"

#include <cstdlib>

using namespace servicedouble;
using RB = ReplyBuilder;

namespace {

// The fixed fields here (value 3, "second", "third") are what the catalog test checks against;
// only the name, id, issues and flag change per call.
TitleEntry Title(const std::u16string& name, uint32_t titleId, std::vector<IssueEntry> issues, uint8_t flag = 0)
{
    TitleEntry t;
    t.value = 3;
    t.title = name;
    t.titleId = titleId;
    t.flag = flag;
    t.text2 = u"second";
    t.text3 = u"third";
    t.issues = std::move(issues);
    return t;
}

// A title with four issues, the first with five server entries, then a plain one: the second
// title reads right only when everything skipped of the first was stepped over.
std::vector<TitleEntry> Titles()
{
    std::vector<ServerEntry> five;
    for (uint32_t i = 1; i <= 5; ++i)
        five.push_back({Ipv4(10, 0, 0, uint8_t(i)), i});
    // The first name is 40 wide characters, which the catalog test expects cut. Its issues carry
    // screen classes 5, 3, 5 and 5, and the title is flagged with 1.
    return {Title(std::u16string(40, u'长'), 501,
                  {{5, 9001, 11, five}, {3, 9002, 12, {}}, {5, 9003, 13, {}}, {5, 9004, 14, {}}}, 1),
            Title(u"Plain", 502, {{5, 9005, 15, {{Ipv4(10, 0, 0, 9), 7}}}})};
}

const CatalogRecord* CatalogAt(int i)
{
    // CatalogRecord::From gives null for an entry that is not a title, which the book-list check
    // relies on.
    return CatalogRecord::From(ClientLists::Catalog().GetAt(uint32_t(i)));
}

void FillCatalogWithJunk()
{
    // Each list gets one zeroed record, so every later load must show that it cleared or replaced
    // the shared lists. On lists that start empty, the count checks would pass by accident.
    ClientLists::Catalog().Append(std::calloc(1, sizeof(CatalogRecord)));
    ClientLists::Categories().Append(std::calloc(1, sizeof(CategoryRecord)));
}

::DateStamp g_login;
::DateStamp LoginStamp()
{
    // Once installed with SetLoginStampSource, each freshness check reads whatever g_login holds
    // at that moment.
    return g_login;
}

}  // namespace

TEST_F(ClientFilesFixture, MagListIsKeptAsReceivedAndRebuildsTheCatalog)
{
    const Bytes body = RB::MagList(2, 1, Titles());
    // The reply is stored byte for byte under the kind-1 name for variant 2.
    StoreList(1, 2, body);
    EXPECT_EQ(dir.Read("save/list/maglist_p2.dat"), body);

    FillCatalogWithJunk();
    ASSERT_NE(KVCachedLists::LoadCachedList(1, 2), KVCachedLists::kCacheNone);
    ASSERT_EQ(ClientLists::Catalog().GetCount(), 2);
    const CatalogRecord* first = CatalogAt(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->entryValue, 3);
    EXPECT_EQ(WStrLen(first->title), CatalogRecord::kTitleUnits - 1);  // cut, terminated
    EXPECT_EQ(first->titleId, 501u);
    EXPECT_EQ(first->flag, 1);
    EXPECT_TRUE(WStrEqual(first->second, u"second"));
    EXPECT_TRUE(WStrEqual(first->third, u"third"));
    EXPECT_EQ(first->issueCount, 4);
    EXPECT_EQ(first->issues[0].magazineId, 9001u);
    EXPECT_EQ(first->issues[0].serverCount, 3);
    EXPECT_EQ(first->issues[0].servers[2].address, Ipv4(10, 0, 0, 3));
    EXPECT_EQ(first->issues[1].screenClass, 3);
    // FindIssue returns a pointer into the record's own issue array, so the result is compared by
    // address.
    EXPECT_EQ(first->FindIssue(9002), &first->issues[1]);
    EXPECT_EQ(first->FindIssue(9003), nullptr);  // only the first two issues are kept
    // The second title reads right only if the parser stepped over the first title's dropped
    // issues 9003 and 9004 and its dropped servers 4 and 5.
    const CatalogRecord* second = CatalogAt(1);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(WStrEqual(second->title, u"Plain"));
    EXPECT_EQ(second->issues[0].servers[0].word, 7u);
}

TEST_F(ClientFilesFixture, EachListHasItsOwnFileAndOthersAreNotKept)
{
    struct Case {
        int kind;
        int variant;
        const char* file;
    } cases[] = {{1, 1, "save/list/maglist_p1.dat"}, {1, 3, "save/list/maglist_p3.dat"},
                 {2, 2, "save/list/maglist_f2.dat"}, {3, 1, "save/list/maglist_s.dat"},
                 {3, 9, "save/list/maglist_s.dat"},  {4, 3, "save/list/maglist_c3.dat"},
                 {5, 1, "10001/coll/maglist_b.dat"}};
    for (const Case& c : cases) {
        // The body carries the variant and the kind, so a list written to the wrong file shows up
        // as a content mismatch.
        const Bytes body = {0, uint8_t(c.variant), uint8_t(c.kind), 0};
        StoreList(c.kind, c.variant, body);
        EXPECT_EQ(dir.Read(c.file), body) << c.file;
    }
    // Lists the device keeps no file for are taken and not written anywhere.
    for (auto [kind, variant] : {std::pair{0, 1}, {1, 0}, {2, 4}, {4, 7}, {6, 1}}) {
        const Bytes body = {0, 1, 2, 0};
        // Every entry under the program folder is counted before and after, so a write to any path
        // fails the check, not only a write to an expected one.
        const auto before = std::distance(std::filesystem::recursive_directory_iterator(dir.Path()), {});
        StoreList(kind, variant, body);
        EXPECT_EQ(std::distance(std::filesystem::recursive_directory_iterator(dir.Path()), {}), before);
        FillCatalogWithJunk();
        // Even with junk in the lists, a kind or variant that has no file (kind 0 or 6, variant 0
        // of kind 1, 4 of kind 2, 7 of kind 4) reports kCacheNone.
        EXPECT_EQ(KVCachedLists::LoadCachedList(kind, variant), KVCachedLists::kCacheNone);
    }
}

// Each damaged file must give kCacheNone and leave the catalog with no records, not holding the
// junk put there before.
TEST_F(ClientFilesFixture, DamagedCachesAreRefusedAndEmptyTheirList)
{
    const Bytes good = RB::MagList(1, 1, Titles());
    // Dropping the final byte leaves the last entry one byte short.
    Bytes truncated(good.begin(), good.end() - 1);
    // There are 101 copies of the plain title, one more than a list may hold.
    Bytes tooMany = RB::MagList(1, 1, std::vector<TitleEntry>(101, Titles()[1]));
    Bytes oversized(KVCachedLists::kMaxBody + 1, 0);
    oversized[3] = 0;  // a valid empty list, were it not too large to have come from the service
    Bytes countPastEnd = good;
    countPastEnd[3] = 3;  // one more entry than the body holds
    struct Case {
        const char* what;
        Bytes body;
    } cases[] = {{"empty", {}},
                 {"header cut", {0, 1}},
                 {"last entry cut", truncated},
                 {"count past the end", countPastEnd},
                 {"over 100 entries", tooMany},
                 {"larger than any reply", oversized}};
    for (const Case& c : cases) {
        // The file is written directly, without going through SaveListReply, so the reader sees
        // exactly these bytes.
        dir.Write("save/list/maglist_p1.dat", c.body);
        FillCatalogWithJunk();
        EXPECT_EQ(KVCachedLists::LoadCachedList(1, 1), KVCachedLists::kCacheNone) << c.what;
        EXPECT_EQ(ClientLists::Catalog().GetCount(), 0) << c.what;
    }
    // A missing file is handled the same way as a damaged one.
    std::filesystem::remove(dir.Path() / "save/list/maglist_p1.dat");
    FillCatalogWithJunk();
    EXPECT_EQ(KVCachedLists::LoadCachedList(1, 1), KVCachedLists::kCacheNone);
    EXPECT_EQ(ClientLists::Catalog().GetCount(), 0);
}

TEST_F(ClientFilesFixture, CategoriesBooksAndListsByIdFillTheirLists)
{
    CategoryEntry wide{2, u"Wide", {}};
    // The 40 sub-items have ids 100 to 139. Only kKeptItems are kept, and item 31 having id 131
    // shows they are kept in order from the start.
    for (uint16_t i = 0; i < 40; ++i)
        wide.subItems.push_back({uint16_t(100 + i), u"sub" + std::u16string(1, char16_t(u'A' + i % 26))});
    StoreList(4, 1, RB::Categories(1, {wide, {3, u"Next", {{7, u"seven"}}}}));
    FillCatalogWithJunk();
    ASSERT_NE(KVCachedLists::LoadCachedList(4, 1), KVCachedLists::kCacheNone);
    ASSERT_EQ(ClientLists::Categories().GetCount(), 2);
    const auto* a = static_cast<const CategoryRecord*>(ClientLists::Categories().GetAt(0));
    const auto* b = static_cast<const CategoryRecord*>(ClientLists::Categories().GetAt(1));
    EXPECT_EQ(a->itemCount, CategoryRecord::kKeptItems);
    EXPECT_EQ(a->items[31].id, 131);
    EXPECT_EQ(b->value, 3);
    EXPECT_TRUE(WStrEqual(b->name, u"Next"));
    EXPECT_TRUE(WStrEqual(b->items[0].name, u"seven"));
    EXPECT_EQ(ClientLists::Catalog().GetCount(), 1);  // a category list leaves the catalog alone

    BookEntry book{77, 1, 300, u"Book", {2007, 5, 1, 8, 0, 0}, {2007, 6, 2, 9, 30, 5}};
    // A kind-5 list replaces the catalog, so it then holds the two books and neither the junk nor
    // anything else.
    StoreList(5, 1, RB::BookList(1, {book, book}));
    ASSERT_NE(KVCachedLists::LoadCachedList(5, 1), KVCachedLists::kCacheNone);
    ASSERT_EQ(ClientLists::Catalog().GetCount(), 2);
    const auto* r = static_cast<const BookListRecord*>(ClientLists::Catalog().GetAt(1));
    EXPECT_EQ(r->id, 77u);
    EXPECT_EQ(r->value2, 300);
    EXPECT_TRUE(WStrEqual(r->title, u"Book"));
    EXPECT_EQ(r->second.day, 2);
    EXPECT_EQ(r->second.second, 5);
    // Book entries are never taken for titles.
    EXPECT_EQ(CatalogRecord::From(ClientLists::Catalog().GetAt(0)), nullptr);

    const Bytes byId = RB::ListById(3, 7, Titles());
    // SaveListByIdReply returns 1 on success and names the file after the id.
    ASSERT_EQ(KVReplyFiles::Instance().SaveListByIdReply(7, byId.data(), uint32_t(byId.size())), 1);
    EXPECT_EQ(dir.Read("save/list/7.dat"), byId);
    ASSERT_NE(KVCachedLists::LoadCachedListById(7), KVCachedLists::kCacheNone);
    // The two titles replace the two books, and the second one is title 502.
    ASSERT_EQ(ClientLists::Catalog().GetCount(), 2);
    EXPECT_EQ(CatalogAt(1)->titleId, 502u);
    // There is no file for id 8, so the result is kCacheNone and the catalog is emptied of the
    // titles loaded just before.
    EXPECT_EQ(KVCachedLists::LoadCachedListById(8), KVCachedLists::kCacheNone);
    EXPECT_EQ(ClientLists::Catalog().GetCount(), 0);
}

TEST_F(ClientFilesFixture, CacheIsFreshWhenWrittenSinceTheLastLoginThatDay)
{
    StoreList(2, 1, RB::MagList(1, 2, Titles()));
    // The file is dated 10:30 on 2007-05-01. A login on that same day, no later than the file's
    // minute, makes it fresh.
    SetFileTime("save/list/maglist_f1.dat", 2007, 5, 1, 10, 30);
    KVCachedLists::SetLoginStampSource(&LoginStamp);
    struct Case {
        ::DateStamp login;
        int state;
    } cases[] = {
        {{2007, 5, 1, 10, 30, 59}, KVCachedLists::kCacheFresh},  // same minute
        {{2007, 5, 1, 9, 0, 0}, KVCachedLists::kCacheFresh},     // written after the login
        {{2007, 5, 1, 10, 31, 0}, KVCachedLists::kCacheStale},   // written before the login
        {{2007, 5, 2, 9, 0, 0}, KVCachedLists::kCacheStale},     // another day
        {{2006, 5, 1, 9, 0, 0}, KVCachedLists::kCacheStale},
        {{}, KVCachedLists::kCacheStale},                        // never logged in
    };
    for (const Case& c : cases) {
        g_login = c.login;
        // Hour and minute are printed so that a failure names its case.
        EXPECT_EQ(KVCachedLists::LoadCachedList(2, 1), c.state) << int(c.login.hour) << ":" << int(c.login.minute);
        EXPECT_EQ(ClientLists::Catalog().GetCount(), 2);  // stale lists still show
    }
    g_login = {2007, 5, 2, 9, 0, 0};
    // Offline, the other-day login that gave kCacheStale above now gives kCacheFresh.
    AppController::Instance().GetSettings().onlineState = Settings::kOnlineOffline;
    EXPECT_EQ(KVCachedLists::LoadCachedList(2, 1), KVCachedLists::kCacheFresh);
}

// LoadCachedMagList reads the maglist_f file of the given variant and returns 1 only when it is
// fresh. Only then does it replace the protocol's listed ids.
TEST_F(ClientFilesFixture, FreshMagListAlsoRefillsTheServiceClientsLists)
{
    KVCommProtocol& p = KVCommProtocol::Instance();
    const uint32_t before[] = {77};
    const uint8_t noFlag[] = {0};
    // One listed id, 77, is planted so the test can tell whether a load replaced the list.
    p.ReplaceListedIds(before, noFlag, 1);
    KVCachedLists::SetLoginStampSource(&LoginStamp);
    // The login at 11:00 is later than the file time of 10:30 set below, so the first load finds
    // the file stale.
    g_login = {2007, 5, 1, 11, 0, 0};

    EXPECT_EQ(KVCachedLists::LoadCachedMagList(3), 0) << "no file";
    StoreList(2, 3, RB::MagList(3, 2, Titles()));
    SetFileTime("save/list/maglist_f3.dat", 2007, 5, 1, 10, 30);
    EXPECT_EQ(KVCachedLists::LoadCachedMagList(3), 0) << "written before the login";
    EXPECT_EQ(ClientLists::Catalog().GetCount(), 2) << "a stale list still shows";
    ASSERT_EQ(p.GetListCount(), 1u) << "only a fresh list is handed on";
    EXPECT_EQ(p.GetListIds()[0], 77u);
    EXPECT_EQ(KVCachedLists::LoadCachedMagList(2), 0) << "another variant's file";

    // Moving the login to 10:00, before the file's 10:30, makes the file fresh.
    g_login = {2007, 5, 1, 10, 0, 0};
    EXPECT_EQ(KVCachedLists::LoadCachedMagList(3), 1);
    ASSERT_EQ(p.GetListCount(), 2u);
    // The ids follow the title order of the file, 501 then 502.
    EXPECT_EQ(p.GetListIds()[0], 501u);
    EXPECT_EQ(p.GetListIds()[1], 502u);
    // Title 501 was built with flag 1 and title 502 with flag 0.
    EXPECT_TRUE(p.HasListedId(501)) << "the flagged title";
    EXPECT_FALSE(p.HasListedId(502));

    // The "maglist_p" file of the same variant is not the one it reads.
    StoreList(1, 1, RB::MagList(1, 1, Titles()));
    // Storing kind 1 writes maglist_p1, while LoadCachedMagList(1) looks for maglist_f1, so it
    // still finds nothing.
    EXPECT_EQ(KVCachedLists::LoadCachedMagList(1), 0);
}

TEST_F(ClientFilesFixture, ListedIdsKeepAtMostAHundred)
{
    std::vector<uint32_t> ids(130);
    std::vector<uint8_t> flags(130, 1);
    for (uint32_t i = 0; i < ids.size(); ++i)
        ids[i] = 1000 + i;
    KVCommProtocol& p = KVCommProtocol::Instance();
    // Flags left by an earlier call are cleared so they cannot affect HasListedId below.
    p.ClearFlaggedIds();
    p.ReplaceListedIds(ids.data(), flags.data(), uint32_t(ids.size()));
    ASSERT_EQ(p.GetListCount(), KVCommProtocol::kMaxListedIds);
    // Of the 130 ids given, index 99 holds 1099, the hundredth. The 101st, 1100, is dropped along
    // with its flag.
    EXPECT_EQ(p.GetListIds()[99], 1099u);
    EXPECT_TRUE(p.HasListedId(1099));
    EXPECT_FALSE(p.HasListedId(1100));
}
