#include "FoundationFixture.h"

#include "SharedLists.h"
#include "LoadListRecord.h"
#include "MagazineInfo.h"
#include "PageStateRecord.h"
#include "StringHelpers.h"

#include <cstdlib>
#include <map>
#include <vector>

namespace {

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

void Le32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}

// The magazines whose files the page-state code is given, with their page ids (the service
// client reads them from the files).
std::map<uint32_t, std::vector<uint32_t>> g_magazines;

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
        g_magazines.clear();
        AppController::SetPageIdReader(&ReadPageIds);
        DataFolders::Instance().SetUserId(42);
    }
    void TearDown() override
    {
        AppController::SetPageIdReader(nullptr);
        FoundationTest::TearDown();
    }
    std::string UserMag(const std::string& name) const { return "prog/42/mag/" + name; }
};

}  // namespace

TEST_F(AppControllerTest, TextTablesFromTheIconFolder)
{
    m_dir.Write("prog/icon/textres.dat", Table({u"first", u"second"}));
    m_dir.Write("prog/icon/tip.txt", Table({u"tip"}));
    AppController& app = AppController::Instance();
    EXPECT_EQ(std::u16string(app.GetUiText(0)), u"first");
    EXPECT_EQ(std::u16string(app.GetUiText(1)), u"second");
    EXPECT_EQ(std::u16string(app.GetUiText(2)), u"Get TextRes Error");
    EXPECT_EQ(std::u16string(app.GetTipText(5)), u"Get TextRes Error");
    EXPECT_EQ(app.GetHelpText(0), nullptr) << "no help table";
}

TEST_F(AppControllerTest, SmallRecordFiles)
{
    m_dir.Write("prog/system/IAPID.dat", {0xFE, 7});
    m_dir.Write("prog/icon/clienttype.dat", {1, 2, 0, 0});
    AppController& app = AppController::Instance();
    EXPECT_EQ(app.GetAccessPointId(), -2);
    EXPECT_EQ(app.ReadClientType(), 0x201u);
    m_dir.Write("prog/icon/clienttype.dat", {1, 2, 0, 0, 0});
    EXPECT_EQ(app.ReadClientType(), 0u) << "only exactly four bytes count";

    EXPECT_EQ(app.LoadMagFlag(7), 0);
    EXPECT_EQ(app.SaveMagFlag(7, 5), 1);
    EXPECT_EQ(m_dir.Read(UserMag("7.dat")), std::vector<uint8_t>{1});
    EXPECT_EQ(app.LoadMagFlag(7), 1);
}

TEST_F(AppControllerTest, ImeiReadAtConstruction)
{
    plat::Device::ScriptImei(u"356938035643809");
    EXPECT_STREQ(AppController::Instance().GetImei(), "356938035643809");
}

TEST_F(AppControllerTest, PageStateCreatedFromTheMagazineFile)
{
    g_magazines[9] = {100, 200, 300};
    AppController& app = AppController::Instance();
    EXPECT_EQ(app.CreatePageState(9, nullptr), 3);
    EXPECT_EQ(app.GetPageKey(2, nullptr), 300u);
    const auto bytes = m_dir.Read(UserMag("9.ini"));
    ASSERT_EQ(bytes.size(), 24u) << "(count + 1) x 6 bytes";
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
    ASSERT_EQ(app.LoadPageState(9, &worker, 1), 3);
    worker.entries[1].received = 1;
    ASSERT_EQ(app.SavePageState(9, &worker, 0), 3);

    // The viewer wants page 2 and saves with mode 1, which keeps the stored received flags.
    app.SetPageWanted(2, 1, nullptr);
    app.SetPageWanted(7, 1, nullptr);  // out of range: ignored
    ASSERT_EQ(app.SavePageState(9, nullptr, 1), 3);
    PageStateRecord check;
    ASSERT_EQ(app.LoadPageState(9, &check, 1), 3);
    EXPECT_EQ(check.entries[1].received, 1);
    EXPECT_EQ(check.entries[2].wanted, 1);

    // Mode 2 takes the stored wanted flags back into the record.
    PageStateRecord stale = check;
    stale.entries[2].wanted = 0;
    ASSERT_EQ(app.SavePageState(9, &stale, 2), 3);
    EXPECT_EQ(stale.entries[2].wanted, 1);

    EXPECT_EQ(app.GetPageEntry(3, nullptr), nullptr);
    EXPECT_EQ(app.GetPageWanted(99, nullptr), 0);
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
    m_dir.Write(UserMag("5.ini"), shortFile);
    EXPECT_EQ(app.LoadPageState(5, nullptr, 0), 1);
    EXPECT_EQ(app.GetPageKey(0, nullptr), 11u);
    EXPECT_EQ(app.GetPageWanted(0, nullptr), 1);

    // The cached record answers without reading unless forced.
    m_dir.Write(UserMag("5.ini"), {5, 0, 0, 0, 0, 0});
    EXPECT_EQ(app.LoadPageState(5, nullptr, 0), 1);
    EXPECT_EQ(app.LoadPageState(5, nullptr, 1), 0);
}

TEST_F(AppControllerTest, PageStateNeedsAUser)
{
    DataFolders::Instance().SetUserId(0);
    AppController& app = AppController::Instance();
    EXPECT_EQ(app.LoadPageState(5, nullptr, 1), 0);
    EXPECT_EQ(app.SaveMagFlag(5, 1), 0);
}

TEST_F(AppControllerTest, MagazineInfoRecordsAreUpdatedInPlace)
{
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
    EXPECT_EQ(after[288 + 132], 1);
    EXPECT_EQ(after[576 + 140], 4);
    EXPECT_EQ(after[576 + 143], 1);
    after[288 + 132] = 0;
    after[576 + 140] = after[576 + 141] = after[576 + 142] = after[576 + 143] = 0;
    EXPECT_EQ(after, file) << "nothing else changed";

    DataFolders::Instance().SetUserId(43);
    EXPECT_EQ(MarkMagazineOpened(12), 0) << "another user has no file";
    EXPECT_FALSE(m_dir.Exists("prog/43/system/maginfo.dat"));
}

TEST_F(AppControllerTest, BookmarksOnTheDownloadedMagazineRecord)
{
    SharedLists::ResetForTests();
    LockedPtrList* downloads = SharedLists::Instance().GetList(SharedLists::kListDownloads);
    auto* record = static_cast<LoadListRecord*>(std::calloc(1, sizeof(LoadListRecord)));
    record->magazineId = 77;
    downloads->Append(record);
    AppController& app = AppController::Instance();

    EXPECT_EQ(app.AddBookmark(78, u"x", 1), 0) << "not a downloaded magazine";
    EXPECT_EQ(app.GetBookmarkCount(77), 0);
    EXPECT_EQ(app.AddBookmark(77, u"first", 3), 1);
    EXPECT_EQ(app.AddBookmark(77, u"a name far longer than its twenty-unit slot", 9), 1);
    EXPECT_EQ(app.AddBookmark(77, nullptr, 12), 1);
    EXPECT_EQ(app.AddBookmark(77, u"fourth", 14), 0) << "three at most";
    EXPECT_EQ(app.GetBookmarkCount(77), 3);

    char16_t name[LoadListRecord::kBookmarkUnits];
    ASSERT_EQ(app.GetBookmarkName(77, 1, name), 1);
    EXPECT_EQ(std::u16string(name), u"a name far longer t") << "kept to the slot with its terminator";
    EXPECT_EQ(app.GetBookmarkPage(77, 0), 3);
    EXPECT_EQ(app.GetBookmarkPage(77, 2), 12);
    EXPECT_EQ(app.GetBookmarkName(77, 3, name), 0);
    EXPECT_EQ(app.GetBookmarkPage(77, -1), 0);

    record->bookmarkCount = 9;  // a damaged count is not believed
    EXPECT_EQ(app.GetBookmarkCount(77), 0);
    EXPECT_EQ(app.ClearBookmarks(77), 1);
    EXPECT_EQ(app.GetBookmarkCount(77), 0);
    EXPECT_EQ(app.GetBookmarkName(77, 0, name), 0);
    downloads->RemoveAll();
    SharedLists::ResetForTests();
}
