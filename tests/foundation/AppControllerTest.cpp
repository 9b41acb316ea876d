/*
 * Exercises the AppController instance against files written into the fixture's folder. It covers
 * text tables and small record files from the icon and system folders, and page-state records kept
 * per user as "<id>.ini" that the controller also caches. It also covers per-user magazine info
 * records, bookmarks held on records in the shared downloads list, and requests handed to a
 * worker. The fixture installs ReadPageIds as the page-id reader and sets user 42, so per-user
 * files land under prog/42; TearDown removes the reader again. PageRequestTest also resets the
 * shared lists and records every posted request, so a test can compare the exact code, arguments
 * and priority.
 */
#include "FoundationFixture.h"
#include "FakeWorker.h"

#include "EventCodes.h"
#include "LoadListRecord.h"
#include "SharedLists.h"
#include "MagazineInfo.h"
#include "PageStateRecord.h"
#include "StringHelpers.h"

#include <cstdlib>
#include <map>
#include <vector>

namespace {

// Encodes texts in the table layout GetUiText is expected to read. Each entry is a little-endian
// 16-bit byte length that includes the terminator, then the UTF-16LE units, then two zero bytes.
// For example u"tip" gives length (3 + 1) * 2 = 8, written as 08 00, then six text bytes and 00
// 00.
std::vector<uint8_t> Table(const std::vector<std::u16string>& texts)
{
    std::vector<uint8_t> bytes;
    for (const auto& t : texts) {
        const uint16_t length = uint16_t((t.size() + 1) * 2);
        bytes.push_back(uint8_t(length));
        bytes.push_back(uint8_t(length >> 8));
        for (char16_t c : t) {
            bytes.push_back(uint8_t(c));
            bytes.push_back(uint8_t(c >> 8));
        }
        bytes.push_back(0);
        bytes.push_back(0);
    }
    return bytes;
}

// Overwrites the four bytes starting at at with v, least significant first; the vector must
// already be at least at + 4 long, since it is indexed rather than appended to.
void Le32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}

// The magazines whose files the page-state code is given, with their page ids (the service
// client reads them from the files).
std::map<uint32_t, std::vector<uint32_t>> g_magazines;

// Plays the part of reading page ids from a magazine file. An unknown id returns 0, as if there
// were no file. A known id fills out with that id and one zeroed entry per page id, with the keys
// in order, and returns 1.
int ReadPageIds(uint32_t id, PageStateRecord* out)
{
    const auto found = g_magazines.find(id);
    if (found == g_magazines.end())
        return 0;
    out->magazineId = id;
    out->entries.assign(found->second.size(), PageStateEntry{});
    for (size_t i = 0; i < found->second.size(); ++i)
        out->entries[i].key = found->second[i];
    return 1;
}

class AppControllerTest : public FoundationTest {
protected:
    void SetUp() override
    {
        FoundationTest::SetUp();
        // Cleared so that magazines set up by an earlier test cannot answer this test's lookups.
        g_magazines.clear();
        AppController::SetPageIdReader(&ReadPageIds);
        // User 42 puts the per-user files under prog/42, the folder UserMag builds paths in.
        DataFolders::Instance().SetUserId(42);
    }
    void TearDown() override
    {
        // Unset so that the controller cannot reach g_magazines once this fixture is gone.
        AppController::SetPageIdReader(nullptr);
        FoundationTest::TearDown();
    }
    std::string UserMag(const std::string& name) const { return "prog/42/mag/" + name; }
};

// The downloaded-magazine list the controller edits through the service hooks (none are set
// here, so the shared list itself), and a worker that keeps what is posted.
class PageRequestTest : public AppControllerTest {
protected:
    // One posted request; the defaulted equality lets a whole vector of them be compared in a
    // single expectation.
    struct Posted {
        uint32_t code, a, b, priority;
        bool operator==(const Posted&) const = default;
    };

    void SetUp() override
    {
        AppControllerTest::SetUp();
        SharedLists::ResetForTests();
        // Every post is recorded in order, and each one returns 1.
        m_worker.post = [this](uint32_t code, uint32_t a, uint32_t b, uint32_t priority) {
            m_posted.push_back(Posted{code, a, b, priority});
            return 1;
        };
    }
    void TearDown() override
    {
        // Empties the downloads list before the lists are reset, so records added by AddDownload
        // do not carry over into the next test.
        Downloads().RemoveAll();
        SharedLists::ResetForTests();
        AppControllerTest::TearDown();
    }
    static LockedPtrList& Downloads() { return *SharedLists::Instance().GetList(SharedLists::kListDownloads); }
    static LoadListRecord* AddDownload(uint32_t magazineId, uint32_t titleId, uint8_t complete)
    {
        // calloc zeroes the record, so the bookmark count and every field not set below start at
        // 0.
        auto* r = static_cast<LoadListRecord*>(std::calloc(1, sizeof(LoadListRecord)));
        r->magazineId = magazineId;
        r->titleId = titleId;
        r->complete = complete;
        Downloads().Append(r);
        return r;
    }
    // The wanted flags of the stored record.
    std::vector<uint8_t> StoredWanted(uint32_t magazineId)
    {
        PageStateRecord stored;
        // Force 1 reads the file into a separate record, so the flags returned are the stored ones
        // and not the controller's cached copy.
        AppController::Instance().LoadPageState(magazineId, &stored, 1);
        std::vector<uint8_t> wanted;
        for (const PageStateEntry& e : stored.entries)
            wanted.push_back(e.wanted);
        return wanted;
    }

    FakeWorker m_worker;
    std::vector<Posted> m_posted;
};

}  // namespace

TEST_F(AppControllerTest, TextTablesFromTheIconFolder)
{
    m_dir.Write("prog/icon/textres.dat", Table({u"first", u"second"}));
    m_dir.Write("prog/icon/tip.txt", Table({u"tip"}));
    AppController& app = AppController::Instance();
    // Entries are read by index in the order the table holds them.
    EXPECT_EQ(std::u16string(app.GetUiText(0)), u"first");
    EXPECT_EQ(std::u16string(app.GetUiText(1)), u"second");
    // UI index 2 is past the two entries and tip index 5 is past the one entry, so both give the
    // fixed error text rather than null.
    EXPECT_EQ(std::u16string(app.GetUiText(2)), u"Get TextRes Error");
    EXPECT_EQ(std::u16string(app.GetTipText(5)), u"Get TextRes Error");
    EXPECT_EQ(app.GetHelpText(0), nullptr) << "no help table";
}

TEST_F(AppControllerTest, SmallRecordFiles)
{
    // A first byte of 0xFE followed by 7 reads back as -2, so only that byte is used, and it is
    // read as signed.
    m_dir.Write("prog/system/IAPID.dat", {0xFE, 7});
    // The client type is four little-endian bytes: 01 02 00 00 gives 0x201.
    m_dir.Write("prog/icon/clienttype.dat", {1, 2, 0, 0});
    AppController& app = AppController::Instance();
    EXPECT_EQ(app.GetAccessPointId(), -2);
    EXPECT_EQ(app.ReadClientType(), 0x201u);
    m_dir.Write("prog/icon/clienttype.dat", {1, 2, 0, 0, 0});
    EXPECT_EQ(app.ReadClientType(), 0u) << "only exactly four bytes count";

    // With no flag file for magazine 7 the flag reads 0. Saving 5 writes a single byte of 1, so
    // only set or not set is stored.
    EXPECT_EQ(app.LoadMagFlag(7), 0);
    EXPECT_EQ(app.SaveMagFlag(7, 5), 1);
    EXPECT_EQ(m_dir.Read(UserMag("7.dat")), std::vector<uint8_t>{1});
    EXPECT_EQ(app.LoadMagFlag(7), 1);
}

TEST_F(AppControllerTest, ImeiReadAtConstruction)
{
    // The IMEI is scripted before this test's first Instance() call, because the controller reads
    // it when it is constructed.
    plat::Device::ScriptImei(u"356938035643809");
    EXPECT_STREQ(AppController::Instance().GetImei(), "356938035643809");
}

TEST_F(AppControllerTest, PageStateCreatedFromTheMagazineFile)
{
    g_magazines[9] = {100, 200, 300};
    AppController& app = AppController::Instance();
    // The result is the page count, 3. The new record is also the one that null-record calls such
    // as GetPageKey answer from; index 2 holds key 300.
    EXPECT_EQ(app.CreatePageState(9, nullptr), 3);
    EXPECT_EQ(app.GetPageKey(2, nullptr), 300u);
    const auto bytes = m_dir.Read(UserMag("9.ini"));
    ASSERT_EQ(bytes.size(), 24u) << "(count + 1) x 6 bytes";
    // The layout is a header slot and then one 6-byte slot per entry: byte 0 holds the magazine
    // id, byte 4 the count, and byte 6 the first key.
    EXPECT_EQ(bytes[0], 9);
    EXPECT_EQ(bytes[4], 3);
    EXPECT_EQ(bytes[6], 100);
    EXPECT_EQ(app.CreatePageState(9, nullptr), 0) << "an existing record is not made again";
    EXPECT_EQ(app.CreatePageState(10, nullptr), 0) << "no magazine file";
}

TEST_F(AppControllerTest, PageStateModes)
{
    g_magazines[9] = {1, 2, 3};
    AppController& app = AppController::Instance();
    ASSERT_EQ(app.CreatePageState(9, nullptr), 3);

    // The worker marks page 1 received in its own copy and stores it.
    PageStateRecord worker;
    // Force 1 with a record of its own fills that record from the file, and mode 0 then writes it
    // back exactly as edited.
    ASSERT_EQ(app.LoadPageState(9, &worker, 1), 3);
    worker.entries[1].received = 1;
    ASSERT_EQ(app.SavePageState(9, &worker, 0), 3);

    // The viewer wants page 2 and saves with mode 1, which keeps the stored received flags.
    app.SetPageWanted(2, 1, nullptr);
    app.SetPageWanted(7, 1, nullptr);  // out of range: ignored
    // The cached record still has received 0 for page 1 while the file has 1, so reading back 1
    // shows that the stored flag survived the mode 1 save.
    ASSERT_EQ(app.SavePageState(9, nullptr, 1), 3);
    PageStateRecord check;
    ASSERT_EQ(app.LoadPageState(9, &check, 1), 3);
    EXPECT_EQ(check.entries[1].received, 1);
    EXPECT_EQ(check.entries[2].wanted, 1);

    // Mode 2 takes the stored wanted flags back into the record.
    PageStateRecord stale = check;
    stale.entries[2].wanted = 0;
    // stale is changed in place from the file, and the call still reports 3 pages.
    ASSERT_EQ(app.SavePageState(9, &stale, 2), 3);
    EXPECT_EQ(stale.entries[2].wanted, 1);

    // Page index 3 is past the three entries, so there is no entry, and a wanted query for index
    // 99 reads 0.
    EXPECT_EQ(app.GetPageEntry(3, nullptr), nullptr);
    EXPECT_EQ(app.GetPageWanted(99, nullptr), 0);
    EXPECT_EQ(app.DeletePageState(9), 1);
    EXPECT_FALSE(m_dir.Exists(UserMag("9.ini")));
    EXPECT_EQ(app.DeletePageState(9), 0) << "nothing left to delete";
    DataFolders::Instance().SetUserId(0);
    EXPECT_EQ(app.DeletePageState(9), 0) << "no user, no folder";
}

TEST_F(AppControllerTest, PageStateLoadCasesAndDamagedFiles)
{
    AppController& app = AppController::Instance();
    EXPECT_EQ(app.LoadPageState(5, nullptr, 0), 0) << "no file";

    m_dir.Write(UserMag("5.ini"), {});
    EXPECT_EQ(app.LoadPageState(5, nullptr, 0), 0);
    EXPECT_FALSE(m_dir.Exists(UserMag("5.ini"))) << "an empty record file is deleted";

    // A count that claims more entries than the file holds gives only the entries present.
    std::vector<uint8_t> shortFile = {5, 0, 0, 0, 200, 0, 11, 0, 0, 0, 1, 0};
    // The header names magazine 5 with a count of 200 at byte 4. Only one 6-byte entry follows it,
    // with key 11 in its first four bytes and wanted 1 at byte 10, the entry's fifth byte.
    m_dir.Write(UserMag("5.ini"), shortFile);
    EXPECT_EQ(app.LoadPageState(5, nullptr, 0), 1);
    EXPECT_EQ(app.GetPageKey(0, nullptr), 11u);
    EXPECT_EQ(app.GetPageWanted(0, nullptr), 1);

    // The cached record answers without reading unless forced.
    m_dir.Write(UserMag("5.ini"), {5, 0, 0, 0, 0, 0});
    // The file now holds zero entries, yet force 0 still answers with the cached single entry;
    // force 1 reads the file again and gets 0.
    EXPECT_EQ(app.LoadPageState(5, nullptr, 0), 1);
    EXPECT_EQ(app.LoadPageState(5, nullptr, 1), 0);
}

TEST_F(AppControllerTest, PageStateNeedsAUser)
{
    // User 0 means there is no user, so page state cannot be loaded and the magazine flag cannot
    // be saved.
    DataFolders::Instance().SetUserId(0);
    AppController& app = AppController::Instance();
    EXPECT_EQ(app.LoadPageState(5, nullptr, 1), 0);
    EXPECT_EQ(app.SaveMagFlag(5, 1), 0);
}

TEST_F(AppControllerTest, MagazineInfoRecordsAreUpdatedInPlace)
{
    // Three 288-byte records, each beginning with its magazine id as a little-endian 32-bit value:
    // 11, 12 and 13.
    std::vector<uint8_t> file(3 * 288, 0);
    Le32(file, 0, 11);
    Le32(file, 288, 12);
    Le32(file, 576, 13);
    file.push_back(0xAB);  // a stray tail byte stays as it is
    m_dir.Write("prog/42/system/maginfo.dat", file);

    EXPECT_EQ(MarkMagazineOpened(12), 1);
    EXPECT_EQ(StoreMagazineValue(13, 0x01020304), 1);
    EXPECT_EQ(MarkMagazineOpened(99), 0) << "unknown ids change nothing";

    auto after = m_dir.Read("prog/42/system/maginfo.dat");
    ASSERT_EQ(after.size(), file.size());
    // Marking magazine 12 opened sets byte 132 of its record to 1. Storing 0x01020304 for magazine
    // 13 writes it little-endian at bytes 140 to 143, so byte 140 holds 4 and byte 143 holds 1.
    EXPECT_EQ(after[288 + 132], 1);
    EXPECT_EQ(after[576 + 140], 4);
    EXPECT_EQ(after[576 + 143], 1);
    // Zeroing the changed bytes again must give back the original file, stray tail byte included.
    after[288 + 132] = 0;
    after[576 + 140] = after[576 + 141] = after[576 + 142] = after[576 + 143] = 0;
    EXPECT_EQ(after, file) << "nothing else changed";

    // User 43 has no maginfo.dat, so the call fails and must not create the file.
    DataFolders::Instance().SetUserId(43);
    EXPECT_EQ(MarkMagazineOpened(12), 0) << "another user has no file";
    EXPECT_FALSE(m_dir.Exists("prog/43/system/maginfo.dat"));
}

TEST_F(AppControllerTest, BookmarksOnTheDownloadedMagazineRecord)
{
    SharedLists::ResetForTests();
    // The bookmark calls look the magazine up on this shared list, where magazine 77 is the only
    // record.
    LockedPtrList* downloads = SharedLists::Instance().GetList(SharedLists::kListDownloads);
    auto* record = static_cast<LoadListRecord*>(std::calloc(1, sizeof(LoadListRecord)));
    record->magazineId = 77;
    downloads->Append(record);
    AppController& app = AppController::Instance();

    EXPECT_EQ(app.AddBookmark(78, u"x", 1), 0) << "not a downloaded magazine";
    EXPECT_EQ(app.GetBookmarkCount(77), 0);
    EXPECT_EQ(app.AddBookmark(77, u"first", 3), 1);
    // A slot holds kBookmarkUnits units including the terminator, so this long name is cut to its
    // first 19 units.
    EXPECT_EQ(app.AddBookmark(77, u"a name far longer than its twenty-unit slot", 9), 1);
    // A null name is still accepted as the third bookmark.
    EXPECT_EQ(app.AddBookmark(77, nullptr, 12), 1);
    EXPECT_EQ(app.AddBookmark(77, u"fourth", 14), 0) << "three at most";
    EXPECT_EQ(app.GetBookmarkCount(77), 3);

    char16_t name[LoadListRecord::kBookmarkUnits];
    ASSERT_EQ(app.GetBookmarkName(77, 1, name), 1);
    EXPECT_EQ(std::u16string(name), u"a name far longer t") << "kept to the slot with its terminator";
    // Pages come back in the order they were added: 3, 9 and 12 at indexes 0 to 2. Indexes 3 and
    // -1 are out of range and give 0.
    EXPECT_EQ(app.GetBookmarkPage(77, 0), 3);
    EXPECT_EQ(app.GetBookmarkPage(77, 2), 12);
    EXPECT_EQ(app.GetBookmarkName(77, 3, name), 0);
    EXPECT_EQ(app.GetBookmarkPage(77, -1), 0);

    record->bookmarkCount = 9;  // a damaged count is not believed
    EXPECT_EQ(app.GetBookmarkCount(77), 0);
    // Clearing works on the record even after its count was damaged, and afterwards there are no
    // names to read.
    EXPECT_EQ(app.ClearBookmarks(77), 1);
    EXPECT_EQ(app.GetBookmarkCount(77), 0);
    EXPECT_EQ(app.GetBookmarkName(77, 0, name), 0);
    // The reset comes after the record is removed, so the next test starts with empty shared
    // lists.
    downloads->RemoveAll();
    SharedLists::ResetForTests();
}

TEST_F(PageRequestTest, MarkPagesWantedFlagsTheStoredRecordAndQueuesTheReadingDownload)
{
    g_magazines[9] = {100, 200, 300, 400};
    AppController& app = AppController::Instance();
    ASSERT_EQ(app.CreatePageState(9, nullptr), 4);
    g_magazines[8] = {1};
    ASSERT_EQ(app.CreatePageState(8, nullptr), 1);  // the cached record is another magazine's
    LoadListRecord* listed = AddDownload(9, 0x1234, 1);

    // Keys 300 and 100 are pages 2 and 0 of magazine 9. Key 999 matches no page and is skipped,
    // which leaves the stored flags 1, 0, 1, 0.
    const uint32_t keys[] = {300, 100, 999};
    app.MarkPagesWanted(9, keys, 3);
    EXPECT_EQ(StoredWanted(9), (std::vector<uint8_t>{1, 0, 1, 0}));
    EXPECT_EQ(listed->complete, 0) << "a magazine with pages wanted is not complete";
    EXPECT_EQ(app.GetCachedPageState()->magazineId, 8u) << "the cached record is left alone";
    // A single reading-download request carries the magazine id, the title id from the download
    // record and priority 2.
    EXPECT_EQ(m_posted, (std::vector<Posted>{{request::kReadingDownload, 9, 0x1234, 2}}));

    // Pages already wanted change nothing, but the download is asked for again.
    listed->complete = 1;
    m_posted.clear();
    // Only the first two keys are passed, 300 and 100, and both pages are already wanted.
    app.MarkPagesWanted(9, keys, 2);
    EXPECT_EQ(listed->complete, 1);
    EXPECT_EQ(m_posted, (std::vector<Posted>{{request::kReadingDownload, 9, 0x1234, 2}}));

    // A magazine not on the download list has its pages flagged but nothing queued.
    m_posted.clear();
    g_magazines[5] = {7, 8};
    ASSERT_EQ(app.CreatePageState(5, nullptr), 2);
    ASSERT_EQ(app.LoadPageState(8, nullptr, 1), 1);  // the cache back on magazine 8
    const uint32_t eight[] = {8};
    // Key 8 is page 1 of magazine 5, so its flags become 0, 1. Magazine 5 has no download record,
    // so nothing is posted.
    app.MarkPagesWanted(5, eight, 1);
    EXPECT_EQ(StoredWanted(5), (std::vector<uint8_t>{0, 1}));
    EXPECT_TRUE(m_posted.empty());
    app.MarkPagesWanted(5, nullptr, 3);
    EXPECT_EQ(StoredWanted(5), (std::vector<uint8_t>{0, 1})) << "no keys, nothing marked";
}

TEST_F(PageRequestTest, MarkPagesWantedOnTheCachedRecordKeepsWhatTheWorkerReceived)
{
    g_magazines[9] = {100, 200, 300};
    AppController& app = AppController::Instance();
    ASSERT_EQ(app.CreatePageState(9, nullptr), 3);
    AddDownload(9, 5, 0);
    // Meanwhile the worker stored page 1 as received.
    PageStateRecord worker;
    ASSERT_EQ(app.LoadPageState(9, &worker, 1), 3);
    worker.entries[1].received = 1;
    ASSERT_EQ(app.SavePageState(9, &worker, 0), 3);

    const uint32_t keys[] = {300};
    // Magazine 9 is the cached record here, so the mark goes into the cache as well. The cache's
    // received 0 for page 1 must not overwrite the worker's stored 1.
    app.MarkPagesWanted(9, keys, 1);
    EXPECT_EQ(app.GetPageWanted(2, nullptr), 1) << "the cached record itself is marked";
    PageStateRecord stored;
    ASSERT_EQ(app.LoadPageState(9, &stored, 1), 3);
    EXPECT_EQ(stored.entries[2].wanted, 1);
    EXPECT_EQ(stored.entries[1].received, 1) << "saved keeping the stored received flags";
    // The title id 5 from the download record is the request's second argument.
    EXPECT_EQ(m_posted, (std::vector<Posted>{{request::kReadingDownload, 9, 5, 2}}));
}

TEST_F(PageRequestTest, CustomIdsClearTheCompleteFlagsAndWakeTheWorker)
{
    LoadListRecord* first = AddDownload(21, 1, 1);
    LoadListRecord* second = AddDownload(22, 2, 1);
    LoadListRecord* bystander = AddDownload(23, 3, 1);
    AppController& app = AppController::Instance();
    // Setting both ids clears complete only on the download records of magazines 21 and 22. It
    // then posts one wake-up request with zero arguments and priority 4.
    app.SetCustomMagazineIds(21, 22);
    EXPECT_EQ(app.GetCustomMagazineId(0), 21u);
    EXPECT_EQ(app.GetCustomMagazineId(1), 22u);
    EXPECT_EQ(first->complete, 0);
    EXPECT_EQ(second->complete, 0);
    EXPECT_EQ(bystander->complete, 1);
    EXPECT_EQ(m_posted, (std::vector<Posted>{{request::kWakeUp, 0, 0, 4}}));

    m_posted.clear();
    // 0 counts as no id, so only 23 takes effect, and that is enough to post the wake-up.
    app.SetCustomMagazineIds(0, 23);
    EXPECT_EQ(app.GetCustomMagazineId(0), 0u);
    EXPECT_EQ(bystander->complete, 0);
    EXPECT_EQ(m_posted.size(), 1u) << "one id is enough";
    m_posted.clear();
    app.SetCustomMagazineIds(0, 0);
    EXPECT_TRUE(m_posted.empty()) << "no ids, no request";
    EXPECT_EQ(app.GetCustomMagazineId(1), 0u);
}

TEST_F(PageRequestTest, CommitCustomPageStateMergesOnlyIntoTheMagazinesOwnRecord)
{
    g_magazines[9] = {1, 2, 3};
    g_magazines[8] = {4, 5, 6};
    AppController& app = AppController::Instance();
    ASSERT_EQ(app.CreatePageState(8, nullptr), 3);
    ASSERT_EQ(app.CreatePageState(9, nullptr), 3);
    // The customisation stored page 0 of magazine 9 as wanted; the cache does not know it.
    PageStateRecord custom;
    // Loads into a separate record with force 1, so page 0 is marked wanted in the file while the
    // cached record stays unaware of it.
    ASSERT_EQ(app.LoadPageState(9, &custom, 1), 3);
    custom.entries[0].wanted = 1;
    ASSERT_EQ(app.SavePageState(9, &custom, 0), 3);

    // Each row gives the cached magazine, the two custom ids and the committed id. The cached
    // first flag ends at 1 only when the committed magazine is one of the custom ids and is also
    // the cached magazine.
    const struct {
        const char* name;
        uint32_t cached;      // the magazine whose record is cached
        uint32_t id1, id2;    // the custom ids
        uint32_t committed;
        uint8_t cachedWanted;  // the cached record's first wanted flag afterwards
    } cases[] = {
        {"first custom id", 9, 9, 0, 9, 1},
        {"second custom id", 9, 7, 9, 9, 1},
        {"not a custom id", 9, 7, 0, 9, 0},
        {"no custom ids: 0 is none", 9, 0, 0, 0, 0},
        {"the cache is another magazine's", 8, 9, 0, 9, 0},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(app.LoadPageState(c.cached, nullptr, 1), 3) << c.name;
        app.SetPageWanted(0, 0, nullptr);  // the cached record has not seen the stored flag
        app.SetCustomMagazineIds(c.id1, c.id2);
        // Each case must end with both custom ids cleared and magazine 8's file never written.
        app.CommitCustomPageState(c.committed);
        EXPECT_EQ(app.GetPageWanted(0, nullptr), c.cachedWanted) << c.name;
        EXPECT_EQ(app.GetCustomMagazineId(0), 0u) << c.name;
        EXPECT_EQ(app.GetCustomMagazineId(1), 0u) << c.name;
        EXPECT_EQ(StoredWanted(8), (std::vector<uint8_t>{0, 0, 0})) << c.name << ": magazine 8's file untouched";
        EXPECT_EQ(StoredWanted(9), (std::vector<uint8_t>{1, 0, 0})) << c.name;
        PageStateRecord stored;
        // Magazine 9's file must still hold its own record, with id 9 and first key 1, even when
        // magazine 8 was the cached record.
        ASSERT_EQ(app.LoadPageState(9, &stored, 1), 3) << c.name;
        EXPECT_EQ(stored.magazineId, 9u) << c.name;
        EXPECT_EQ(stored.entries[0].key, 1u) << c.name << ": no other magazine's record in the file";
    }
}
