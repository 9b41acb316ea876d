// The resume scan of magazine files: which files are usable, which pages count as present,
// and what the download may resume from.
#include "AppController.h"
#include "ClientLists.h"
#include "DataFolders.h"
#include "KVDownloadList.h"
#include "KVPath.h"
#include "LoadListRecord.h"
#include "KVServiceFiles.h"
#include "PageStateRecord.h"
#include "TempDir.h"
#include "platform/PlatformPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

constexpr uint32_t kId = 4711;
constexpr uint32_t kAbsent = 0xFFFFFFFF;
constexpr uint32_t kAbsentAlt = 0xFFFFFFFE;  // the other mark older writers left for a missing page
constexpr uint32_t kPageTag = 0x45474150;   // "PAGE"

void Put32(std::vector<unsigned char>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}

// A magazine file whose page p (1-based) is present unless listed in absent; pages up to
// flagged carry flag 1; absent pages carry absentMark as their offset.
std::vector<unsigned char> MagFile(uint32_t id, uint32_t pages, const std::vector<uint32_t>& absent,
                                   uint32_t flagged = 0, size_t minSize = 4000, uint32_t absentMark = kAbsent)
{
    const size_t tableEnd = 56 + size_t(pages) * 9;
    std::vector<unsigned char> b(std::max(tableEnd + 16, minSize), 0);
    // Present pages point at one page record after the table: "PAGE" and 8 bytes.
    Put32(b, tableEnd, kPageTag);
    Put32(b, tableEnd + 4, 8);
    Put32(b, 0, 0x4741564B);
    Put32(b, 4, id);
    b[20] = uint8_t(pages);
    b[21] = uint8_t(pages >> 8);
    for (uint32_t p = 1; p <= pages; ++p) {
        const size_t at = 56 + size_t(p - 1) * 9;
        const bool gone = std::find(absent.begin(), absent.end(), p) != absent.end();
        Put32(b, at, gone ? absentMark : uint32_t(tableEnd));
        Put32(b, at + 4, 9000 + p);
        b[at + 8] = p <= flagged ? 1 : 2;
    }
    return b;
}

}  // namespace

class TransactionScanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_dir.Path() / "prog");
        plat::SetProgramFolder((m_dir.Path() / "prog").string());
        plat::SetCardFolder("");
        Reset();
        DataFolders::Instance().SetUserId(10001);
        AppController::Instance().GetSettings().storageChoice = Settings::kStorageProgram;
    }
    void TearDown() override
    {
        Reset();
        plat::SetProgramFolder("");
        plat::ResetCardFolder();
    }
    static void Reset()
    {
        ClientLists::ResetForTests();
        AppController::ResetForTests();
        DataFolders::ResetForTests();
        KVPath::ResetCardTest();
    }
    void Place(const std::vector<unsigned char>& bytes) { m_dir.Write("prog/save/mag/untitle.hmag", bytes); }
    bool Placed() const { return m_dir.Exists("prog/save/mag/untitle.hmag"); }
    int Scan(int deleteBad = 1) { return KVServiceFiles::Instance().ScanMagFile(kId, deleteBad); }

    TempDir m_dir;
};

TEST_F(TransactionScanTest, UnusableFilesAreDeletedOnlyWhenTheScanMay)
{
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        bool deletable;
    };
    const std::vector<Case> cases = {
        {"short", MagFile(kId, 3, {}, 0, 100), true},
        // Another magazine's file is not this one's to delete: this one gets a file of its own.
        {"other magazine", MagFile(kId + 1, 3, {}), false},
        {"page count 1001", MagFile(kId, 1001, {}), true},
    };
    for (const Case& c : cases) {
        Place(c.bytes);
        EXPECT_EQ(KVClientFiles::kScanNoFile, Scan(0)) << c.name;
        EXPECT_TRUE(Placed()) << c.name;
        EXPECT_EQ(KVClientFiles::kScanNoFile, Scan(1)) << c.name;
        EXPECT_EQ(Placed(), !c.deletable) << c.name;
    }
    EXPECT_EQ(KVClientFiles::kScanNoFile, Scan());
}

// A table that claims a page the file does not hold (the table overwritten, the file cut)
// makes the file unusable: it is fetched again whole rather than never asking for the page.
TEST_F(TransactionScanTest, TableClaimingPagesTheFileDoesNotHoldIsUnusable)
{
    const size_t tableEnd = 56 + 3 * 9;
    const struct {
        const char* name;
        uint32_t offset;    // of page 2's entry
        uint32_t length;    // of the record at the table's end
    } cases[] = {
        {"past the end of the file", 100000, 8},
        {"into the table", 60, 8},
        {"at no record", uint32_t(tableEnd) + 40, 8},
        {"a record longer than the file", uint32_t(tableEnd), 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> bytes = MagFile(kId, 3, {});
        Put32(bytes, 56 + 9, c.offset);
        Put32(bytes, tableEnd + 4, c.length);
        Place(bytes);
        EXPECT_EQ(KVClientFiles::kScanNoFile, Scan(0));
        EXPECT_TRUE(Placed());
        EXPECT_EQ(KVClientFiles::kScanNoFile, Scan(1));
        EXPECT_FALSE(Placed());
    }
    // A catalog record counts like a content page.
    std::vector<unsigned char> bytes = MagFile(kId, 3, {});
    Put32(bytes, tableEnd, 0x544E4F43);  // "CONT"
    Place(bytes);
    EXPECT_EQ(KVClientFiles::kScanComplete, Scan());
}

// The page records and the download list follow the file: a magazine marked complete whose
// file went (or was damaged) has no page received and is no longer complete, and the
// customised wanted flags stay.
TEST_F(TransactionScanTest, RecordsOfAMagazineWithoutItsPagesForgetThem)
{
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;  // empty: no file at all
        int expected;
        std::vector<uint8_t> received;
    } cases[] = {
        {"file gone", {}, KVClientFiles::kScanNoFile, {0, 0, 0, 0}},
        {"file emptied", {0}, KVClientFiles::kScanNoFile, {0, 0, 0, 0}},
        {"table damaged", [] { auto b = MagFile(kId, 4, {}); Put32(b, 56, 0xABABABAB); return b; }(),
         KVClientFiles::kScanNoFile, {0, 0, 0, 0}},
        {"pages 3 and 4 missing", MagFile(kId, 4, {3, 4}), KVClientFiles::kScanFlaggedPresent, {1, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Place(MagFile(kId, 4, {}));
        ASSERT_EQ(KVClientFiles::kScanComplete, Scan());
        PageStateRecord records;
        ASSERT_EQ(4, AppController::Instance().LoadPageState(kId, &records, 1));
        records.entries[1].wanted = 0;
        ASSERT_EQ(4, AppController::Instance().SavePageState(kId, &records, 0));
        auto* listed = static_cast<LoadListRecord*>(std::calloc(1, sizeof(LoadListRecord)));
        listed->magazineId = kId;
        listed->complete = 1;
        ClientLists::Downloads().Append(listed);

        if (c.bytes.empty())
            std::filesystem::remove(m_dir.Path() / "prog/save/mag/untitle.hmag");
        else
            Place(c.bytes);
        // The check before posting changes nothing; the download's own scan does.
        EXPECT_EQ(c.expected, Scan(0));
        LoadListRecord copy;
        ASSERT_TRUE(KVDownloadList::CopyRecord(kId, &copy));
        EXPECT_EQ(copy.complete, 1);
        EXPECT_EQ(c.expected, Scan(1));
        ASSERT_EQ(4, AppController::Instance().LoadPageState(kId, &records, 1));
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(records.entries[i].received, c.received[i]) << "page " << i + 1;
        EXPECT_EQ(records.entries[1].wanted, 0) << "the customised flag stays";
        ASSERT_TRUE(KVDownloadList::CopyRecord(kId, &copy));
        EXPECT_EQ(copy.complete, 0);
        while (ClientLists::Downloads().GetCount())
            std::free(ClientLists::Downloads().Detach(0));
    }
}

TEST_F(TransactionScanTest, PagesPresentDecideWhatIsLeft)
{
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        int expected;
    };
    const std::vector<Case> cases = {
        {"every page present", MagFile(kId, 8, {}), KVClientFiles::kScanComplete},
        {"only unflagged pages absent", MagFile(kId, 8, {5, 6}, 3), KVClientFiles::kScanFlaggedPresent},
        {"absent marked the other way", MagFile(kId, 8, {5, 6}, 3, 4000, kAbsentAlt),
         KVClientFiles::kScanFlaggedPresent},
        {"flagged page absent, marked the other way", MagFile(kId, 8, {2}, 3, 4000, kAbsentAlt),
         KVClientFiles::kScanPartial},
        {"flagged page absent", MagFile(kId, 8, {2, 6}, 3), KVClientFiles::kScanPartial},
    };
    for (const Case& c : cases) {
        Place(c.bytes);
        EXPECT_EQ(c.expected, Scan()) << c.name;
    }

    PageStateRecord records;
    ASSERT_EQ(8, AppController::Instance().LoadPageState(kId, &records, 1));
    EXPECT_EQ(1, records.entries[0].received);
    EXPECT_EQ(0, records.entries[1].received);
    EXPECT_EQ(9002u, records.entries[1].key);
    EXPECT_EQ(1, records.entries[1].wanted);  // every page is needed until customised
}

TEST_F(TransactionScanTest, PagesNotWantedDoNotKeepTheMagazineIncomplete)
{
    Place(MagFile(kId, 6, {4, 5}, 2));
    ASSERT_EQ(KVClientFiles::kScanFlaggedPresent, Scan());
    PageStateRecord records;
    ASSERT_EQ(6, AppController::Instance().LoadPageState(kId, &records, 1));
    records.entries[3].wanted = 0;
    records.entries[4].wanted = 0;
    ASSERT_EQ(6, AppController::Instance().SavePageState(kId, &records, 0));
    EXPECT_EQ(KVClientFiles::kScanComplete, Scan());
}

TEST_F(TransactionScanTest, TableReachingPastTheFirst3072BytesIsReadWhole)
{
    // 400 entries end at byte 3656: the last pages lie beyond the first 3072 bytes.
    Place(MagFile(kId, 400, {400}, 400));
    EXPECT_EQ(KVClientFiles::kScanPartial, Scan());
    Place(MagFile(kId, 400, {}));
    EXPECT_EQ(KVClientFiles::kScanComplete, Scan());
}

TEST_F(TransactionScanTest, FileOnTheCardMovesIntoTheProgramFolder)
{
    std::filesystem::create_directories(m_dir.Path() / "card");
    plat::SetCardFolder((m_dir.Path() / "card").string());
    KVPath::ResetCardTest();
    char16_t cardPath[kMaxPath];
    ASSERT_TRUE(DataFolders::Instance().BuildPath(KVPath::kBaseCard, DataFolders::kKindMag, u"untitle.hmag", cardPath));
    std::vector<unsigned char> bytes = MagFile(kId, 4, {});
    bool onCard = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir.Path() / "card"))
        if (entry.is_directory() && entry.path().filename() == "mag") {
            std::filesystem::path file = entry.path() / "untitle.hmag";
            FILE* f = fopen(file.c_str(), "wb");
            ASSERT_NE(nullptr, f);
            fwrite(bytes.data(), 1, bytes.size(), f);
            fclose(f);
            onCard = true;
        }
    ASSERT_TRUE(onCard);
    EXPECT_EQ(KVClientFiles::kScanComplete, Scan());
    EXPECT_TRUE(Placed());
}
