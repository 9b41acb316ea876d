// Replies of the service double stored through the files the service client keeps, then read
// back from the device by the magazine reader.
#include "ProtocolFixture.h"

#include "AppController.h"
#include "CVOString.h"
#include "CatalogRecord.h"
#include "ClientLists.h"
#include "DataFolders.h"
#include "KVCachedLists.h"
#include "KVCoverRecord.h"
#include "KVDownloadList.h"
#include "KVFileReader.h"
#include "KVMemSource.h"
#include "KVMagFiles.h"
#include "KVMagFormat.h"
#include "KVMagHeader.h"
#include "KVPageRecord.h"
#include "KVPageTable.h"
#include "KVPath.h"
#include "KVReplyFiles.h"
#include "StringHelpers.h"

#include "servicedouble/ReplyBuilder.h"

#include <filesystem>

using namespace servicedouble;
using RB = ReplyBuilder;

namespace {

class ClientFilesReplies : public ProtocolFixture {
protected:
    void SetUp() override
    {
        ProtocolFixture::SetUp();
        ClientLists::ResetForTests();
        KVReplyFiles::ResetForTests();
        KVReplyFiles::Install();
        AppController::Instance().GetSettings().storageChoice = Settings::kStorageProgram;
        blobs = service.WithModel([](ServiceModel& m) { return m.magazines.at(SampleData::kMagazineId); });
    }
    void TearDown() override
    {
        KVReplyFiles::ResetForTests();
        ClientLists::ResetForTests();
        AppController::SetPageIdReader(nullptr);
        ProtocolFixture::TearDown();
    }
    std::u16string MagPath()
    {
        char16_t name[kMaxPath] = {};
        char16_t path[kMaxPath] = {};
        KVMagFiles::Name(SampleData::kMagazineId, name);
        EXPECT_TRUE(DataFolders::Instance().BuildPath(KVPath::kBaseProgram, DataFolders::kKindMag, name, path));
        return path;
    }
    // The catalog from the list server, as the list screens rebuild it.
    void FetchCatalog()
    {
        LogIn();
        ASSERT_EQ(Client().Connect(KVCommProtocol::kListServer), 1);
        ASSERT_EQ(Client().SendMagListRequest(1, 1), 1);
        ASSERT_NE(KVCachedLists::LoadCachedList(1, 1), KVCachedLists::kCacheNone);
    }

    MagazineBlobs blobs;
};

Bytes RecordAt(KVFileReader& file, const KVPageEntry* entry)
{
    KVPageRecord record;
    if (!entry || !record.Locate(file, entry->recordOffset))
        return {};
    Bytes bytes(record.size);
    return record.Load(file, bytes.data(), uint32_t(bytes.size())) ? bytes : Bytes{};
}

}  // namespace

TEST_F(ClientFilesReplies, DownloadedMagazineReadsBackPageByPage)
{
    FetchCatalog();
    ASSERT_EQ(Client().FindContentServer(SampleData::kMagazineId), 1);  // from the catalog list
    ASSERT_EQ(Client().Connect(KVCommProtocol::kContentServer), 1);
    ASSERT_EQ(Client().SendOpenMagazineRequest(SampleData::kMagazineId, 0, 1), 1);

    KVReplyFiles& files = KVReplyFiles::Instance();
    ASSERT_EQ(files.OpenMagFile(SampleData::kMagazineId), 1);
    ASSERT_EQ(files.WriteMagHeader(), 1);
    ASSERT_EQ(Client().SendMagHeaderRequest(SampleData::kMagazineId), 1);
    ASSERT_EQ(Client().SendMagInfoRequest(SampleData::kMagazineId), 1);
    const uint16_t cover[] = {1};
    ASSERT_EQ(Client().SendCoverRequest(SampleData::kMagazineId, 1, cover), 1);
    EXPECT_EQ(dir.Read("save/cover/9001.cov"), blobs.pages[0]);
    EXPECT_EQ(dir.Read("save/cover/9001.jpg"), SampleData::Jpeg());
    ASSERT_EQ(files.AppendCover(SampleData::kMagazineId), 1);
    EXPECT_FALSE(dir.Exists("save/cover/9001.cov"));
    const uint16_t second[] = {2};
    ASSERT_EQ(Client().SendPagesRequest(SampleData::kMagazineId, 1, second), 1);
    service.SetHook(0x8207, [&](const RequestRecord&, ServiceModel&) {
        return Replies{{0x8206, RB::PagesById(SampleData::kMagazineId, {&blobs.pages[2]})}};
    });
    const uint16_t third[] = {3};
    ASSERT_EQ(Client().SendPagesRequest(SampleData::kMagazineId, 1, third), 1);
    files.CloseMagFile();

    KVFileReader file;
    ASSERT_TRUE(file.Open(MagPath().c_str(), KVFile::kOpenExistingRead, KVFile::kShareReadWrite));
    KVMagHeader header;
    ASSERT_EQ(header.Read(file), 1);
    EXPECT_EQ(header.magazineId, SampleData::kMagazineId);
    EXPECT_EQ(header.tableOffset, 56u);
    EXPECT_EQ(header.designWidth, 240);
    CVOString title;
    header.ReadText(file, 0, &title);
    EXPECT_TRUE(WStrEqual(title.GetBuffer(), u"样例杂志"));
    header.ReadText(file, 2, &title);
    EXPECT_TRUE(WStrEqual(title.GetBuffer(), u"样例"));
    KVPageTable table;
    table.Read(file, header);
    ASSERT_EQ(table.GetCount(), 3);
    EXPECT_EQ(table.GetPresentCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(RecordAt(file, table.GetEntry(i)), blobs.pages[size_t(i)]) << "page " << i;
    file.Close();

    // The cover taken from the file is the picture the cover reply brought.
    std::filesystem::remove(dir.Path() / "save/cover/9001.jpg");
    ASSERT_EQ(KVReplyFiles::ExtractCover(SampleData::kMagazineId), 1);
    EXPECT_EQ(dir.Read("save/cover/9001.jpg"), SampleData::Jpeg());
}

TEST_F(ClientFilesReplies, ResumedFileTakesLaterPagesBehindWhatItHolds)
{
    // The writer keeps the file's size and table in memory while it writes: reopened, it must
    // take them from the file, so that a later page neither lands on an earlier one nor is lost.
    ASSERT_GE(blobs.pages.size(), 3u);
    {
        KVMagFileWriter first;
        ASSERT_TRUE(first.OpenMagFile(MagPath().c_str()));
        ASSERT_TRUE(first.WriteMagHeader());
        ASSERT_TRUE(first.WriteHeaderReply(blobs.header.data(), uint32_t(blobs.header.size())));
        ASSERT_TRUE(first.AppendInfo(SampleData::kMagazineId, blobs.info.data(), uint32_t(blobs.info.size())));
        ASSERT_TRUE(first.AppendPageByNumber(1, blobs.pages[0].data(), uint32_t(blobs.pages[0].size())));
        EXPECT_EQ(first.GetPageOffset(1), KVMagFormat::kPageMissing);
        first.CloseMagFile();
    }
    KVFile probe;
    ASSERT_TRUE(probe.Open(MagPath().c_str(), KVFile::kOpenExistingRead, KVFile::kShareReadWrite));
    const uint32_t held = probe.GetSize();
    probe.Close();
    KVMagFileWriter writer;
    ASSERT_TRUE(writer.OpenMagFile(MagPath().c_str()));
    EXPECT_EQ(writer.GetPageCount(), blobs.PageCount());
    EXPECT_LT(writer.GetPageOffset(0), held);
    EXPECT_EQ(writer.GetPageOffset(2), KVMagFormat::kPageMissing);
    ASSERT_TRUE(writer.AppendPageById(blobs.pages[2].data(), uint32_t(blobs.pages[2].size())));  // by its page id
    EXPECT_EQ(writer.GetPageOffset(2), held);
    ASSERT_TRUE(writer.AppendPageByNumber(2, blobs.pages[1].data(), uint32_t(blobs.pages[1].size())));
    EXPECT_EQ(writer.GetPageOffset(1), held + blobs.pages[2].size());
    EXPECT_FALSE(writer.AppendPageByNumber(uint16_t(blobs.PageCount() + 1), blobs.pages[1].data(), 40));
    writer.CloseMagFile();

    KVFileReader file;
    ASSERT_TRUE(file.Open(MagPath().c_str(), KVFile::kOpenExistingRead, KVFile::kShareReadWrite));
    KVMagHeader header;
    ASSERT_EQ(header.Read(file), 1);
    KVPageTable table;
    table.Read(file, header);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(RecordAt(file, table.GetEntry(i)), blobs.pages[size_t(i)]) << "page " << i;
}

TEST_F(ClientFilesReplies, ListPicturesAndPricesLandInTheirFiles)
{
    FetchCatalog();
    EXPECT_EQ(dir.Read("save/list/maglist_p1.dat").at(2), 1);  // list kind as received
    ASSERT_EQ(ClientLists::Catalog().GetCount(), 1);
    EXPECT_EQ(CatalogRecord::From(ClientLists::Catalog().GetAt(0))->titleId, SampleData::kTitleId);

    const uint32_t ids[] = {SampleData::kTitleId};
    dir.Write("save/pic/501.jpg", {7});
    ASSERT_EQ(Client().SendPicturesRequest(1, ids), 1);
    EXPECT_EQ(dir.Read("save/pic/501.jpg"), Bytes{7});  // kept
    std::filesystem::remove(dir.Path() / "save/pic/501.jpg");
    ASSERT_EQ(Client().SendPicturesRequest(1, ids), 1);
    EXPECT_EQ(dir.Read("save/pic/501.jpg"), SampleData::Jpeg());

    // A charged price, so that its first word lands as sent.
    service.WithModel([](ServiceModel& m) { return m.prices[SampleData::kMagazineId].a = Money(2, 50); });
    const uint32_t magazines[] = {SampleData::kMagazineId};
    ASSERT_EQ(Client().SendPriceRequest(0, 1, magazines), 1);
    ASSERT_NE(KVReplyFiles::FindPriceRecord(SampleData::kMagazineId), nullptr);
    EXPECT_EQ(KVReplyFiles::FindPriceRecord(SampleData::kMagazineId)->value4, Money(2, 50));

    ASSERT_EQ(Client().SendCategoryRequest(2), 1);
    ASSERT_NE(KVCachedLists::LoadCachedList(4, 2), KVCachedLists::kCacheNone);
    EXPECT_EQ(ClientLists::Categories().GetCount(), 1);
    ASSERT_EQ(Client().SendListByIdRequest(SampleData::kListId, 1), 1);
    EXPECT_TRUE(dir.Exists("save/list/7.dat"));
}

TEST_F(ClientFilesReplies, CoverRuleIsTheSameOnTheWireAndInTheFile)
{
    // A cover whose block length is not followed by "BLAC" at 17, or runs past the record, is
    // refused by the reply and by the extraction alike.
    Bytes record = blobs.pages[0];
    uint32_t length = 0;
    ASSERT_EQ(KVCoverRecord::LocatePicture(record.data(), uint32_t(record.size()), &length), 1);
    EXPECT_EQ(length, SampleData::Jpeg().size());
    EXPECT_TRUE(std::equal(SampleData::Jpeg().begin(), SampleData::Jpeg().end(), record.begin() + 29));
    struct Case {
        size_t at;
        uint8_t value;
    } damages[] = {{17, 'X'}, {21, 4}, {24, 0x7F}};
    FetchCatalog();
    OpenSampleMagazine();
    for (const Case& d : damages) {
        Bytes bad = record;
        bad[d.at] = d.value;
        if (d.at == 21)
            bad[22] = bad[23] = bad[24] = 0;  // a block of its u32 alone: no picture
        EXPECT_EQ(KVCoverRecord::LocatePicture(bad.data(), uint32_t(bad.size()), &length), 0) << d.at;
        service.SetHook(0x8217, [&](const RequestRecord&, ServiceModel&) {
            return Replies{{0x8218, RB::Cover(SampleData::kMagazineId, bad)}};
        });
        const uint16_t cover[] = {1};
        EXPECT_EQ(Client().SendCoverRequest(SampleData::kMagazineId, 1, cover), 0) << d.at;
        EXPECT_FALSE(dir.Exists("save/cover/9001.jpg"));

        // The same record as the first page of a magazine file on the device.
        KVMagFileWriter writer;
        ASSERT_TRUE(writer.OpenMagFile(MagPath().c_str()));
        writer.WriteMagHeader();
        ASSERT_TRUE(writer.WriteHeaderReply(blobs.header.data(), uint32_t(blobs.header.size())));
        ASSERT_TRUE(writer.AppendInfo(SampleData::kMagazineId, blobs.info.data(), uint32_t(blobs.info.size())));
        ASSERT_TRUE(writer.AppendPageByNumber(1, bad.data(), uint32_t(bad.size())));
        writer.CloseMagFile();
        EXPECT_EQ(KVReplyFiles::ExtractCover(SampleData::kMagazineId), 0) << d.at;
        EXPECT_FALSE(dir.Exists("save/cover/9001.jpg"));
        ASSERT_TRUE(KVFile::DeleteFile(MagPath().c_str()));
        service.ClearHooks();
    }
}

// A file of eight bytes: 1, the u16 0x1234, the u32 0x12345678 and 9.
class KVFileReaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_dir.Write("f.bin", {1, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 9});
        const std::u16string path = (m_dir.Path() / "f.bin").u16string();
        ASSERT_TRUE(f.Open(path.c_str(), KVFile::kOpenExistingRead, KVFile::kShareRead));
    }

    TempDir m_dir;
    KVFileReader f;
};

TEST_F(KVFileReaderTest, SingleReadsAnswerTheBytesReadAndLeaveTheTargetAloneWhenShort)
{
    uint8_t b = 0;
    uint16_t w = 0;
    uint32_t d = 0;
    EXPECT_EQ(f.ReadByte(&b), 1u);
    EXPECT_EQ(f.ReadWord(&w), 2u);
    EXPECT_EQ(f.ReadDword(&d), 4u);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(d, 0x12345678u);

    // Reads at the position a seek leaves, from each origin; a short read answers what it got.
    const struct {
        const char* name;
        int32_t offset;
        int origin;
        int width;  // 1, 2 or 4
        uint32_t answer;
        uint32_t value;  // the target afterwards (it starts at 0xEEEEEEEE, cut to its width)
    } cases[] = {
        {"byte from the end", -2, KVFile::kSeekEnd, 1, 1, 0x12},
        {"word from the start", 5, KVFile::kSeekBegin, 2, 2, 0x1234},
        {"dword with one byte left", -1, KVFile::kSeekEnd, 4, 1, 0xEEEEEEEE},
        {"word with one byte left", 7, KVFile::kSeekBegin, 2, 1, 0xEEEE},
        {"dword with three left", 5, KVFile::kSeekBegin, 4, 3, 0xEEEEEEEE},
        {"byte at the end", 0, KVFile::kSeekEnd, 1, 0, 0xEE},
        {"word at the end", 0, KVFile::kSeekEnd, 2, 0, 0xEEEE},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(f.Seek(c.offset, c.origin)) << c.name;
        uint8_t b8 = 0xEE;
        uint16_t b16 = 0xEEEE;
        uint32_t b32 = 0xEEEEEEEE;
        const uint32_t got = c.width == 1 ? f.ReadByte(&b8) : c.width == 2 ? f.ReadWord(&b16) : f.ReadDword(&b32);
        EXPECT_EQ(got, c.answer) << c.name;
        EXPECT_EQ(c.width == 1 ? b8 : c.width == 2 ? b16 : b32, c.value) << c.name;
    }
}

// Reads at an offset answer 1 only for a range the file holds whole (an empty one at most at
// its end), and a sequential read goes on where it was.
TEST_F(KVFileReaderTest, ReadsAtAnOffsetTakeOnlyWholeRangesAndKeepThePosition)
{
    uint8_t b = 0;
    ASSERT_EQ(f.ReadByte(&b), 1u);
    const struct {
        uint64_t offset;
        uint32_t n;
        int answer;
    } cases[] = {
        {1, 7, 1}, {7, 1, 1}, {7, 2, 0}, {8, 0, 1}, {9, 0, 0}, {8, 1, 0}, {0x80000000ull, 1, 0},
    };
    for (const auto& c : cases) {
        uint8_t bytes[8] = {};
        EXPECT_EQ(f.ReadAt(c.offset, bytes, c.n), c.answer) << c.offset << "+" << c.n;
    }
    uint8_t tail[7] = {};
    ASSERT_EQ(f.ReadAt(1, tail, 7), 1);
    EXPECT_EQ(tail[0], 0x34);
    EXPECT_EQ(tail[6], 9);
    uint16_t w = 0;
    EXPECT_EQ(f.ReadWord(&w), 2u);
    EXPECT_EQ(w, 0x1234) << "the sequential reads go on after the first byte";
}

// A seek only moves the reader's position: one past the end is taken (the read there then
// gets nothing), one before the start or past the largest file offset is refused and keeps it.
TEST_F(KVFileReaderTest, ReadsLittleEndianAtASeeksPositionAndLeavesTheTargetAlonePastTheEnd)
{
    uint32_t at = 0;
    EXPECT_EQ(f.GetSize(), 8u);
    ASSERT_EQ(f.Seek(3, KVFile::kSeekBegin), 1);
    EXPECT_EQ(f.ReadDword(&at), 4u);
    EXPECT_EQ(at, 0x12345678u);
    ASSERT_EQ(f.Seek(12, KVFile::kSeekBegin), 1);
    EXPECT_EQ(f.ReadDword(&at), 0u);  // past the end
    EXPECT_EQ(at, 0x12345678u);
    EXPECT_EQ(f.Seek(0xFFFFFFFFFFll, KVFile::kSeekBegin), 0);
    EXPECT_EQ(f.Seek(-1, KVFile::kSeekBegin), 0);
    EXPECT_EQ(f.Seek(-13, KVFile::kSeekCurrent), 0);
    ASSERT_EQ(f.Seek(-11, KVFile::kSeekCurrent), 1) << "still at 12";
    uint8_t b = 0;
    EXPECT_EQ(f.ReadByte(&b), 1u);
    EXPECT_EQ(b, 0x34);
}

// A magazine file's bytes held in memory read as the file itself: the same answers to the
// same reads.
TEST_F(KVFileReaderTest, BytesHeldInMemoryReadAsTheFile)
{
    const uint8_t bytes[] = {1, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 9};
    KVMemSource m(bytes, sizeof bytes);
    for (KVFileReader* r : {static_cast<KVFileReader*>(&f), static_cast<KVFileReader*>(&m)}) {
        uint16_t w = 0;
        uint32_t d = 0xEEEEEEEE;
        ASSERT_EQ(r->Seek(-3, KVFile::kSeekEnd), 1);
        EXPECT_EQ(r->ReadWord(&w), 2u);
        EXPECT_EQ(w, 0x1234);
        EXPECT_EQ(r->ReadDword(&d), 1u) << "one byte left";
        EXPECT_EQ(d, 0xEEEEEEEEu);
        uint8_t range[2] = {};
        EXPECT_EQ(r->ReadAt(6, range, 2), 1);
        EXPECT_EQ(r->ReadAt(7, range, 2), 0);
        EXPECT_EQ(r->Holds(8, 0), 1);
        EXPECT_EQ(r->Holds(8, 1), 0);
    }
}
