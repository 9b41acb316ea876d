/*
 * Tests the magazine file writer, its cover extraction and file naming, and the record files
 * behind the download and price lists, all on files in a temporary program folder. The fixture
 * points the program folder at that directory, so the device paths PathOf builds land under it,
 * and Host names the same files for std::filesystem checks. Writer tests keep one call order:
 * OpenMagFile, WriteMagHeader, WriteHeaderReply, then AppendInfo, AppendCover or page appends, and
 * CloseMagFile. Their inputs come from one parsed magazine through Sample, HeaderReply, Record and
 * Info, and ReadBack checks the written file against it.
 */
#include "ClientRecordFile.h"
#include "DataFolders.h"
#include "KVFile.h"
#include "KVMagFileWriter.h"

#include <fstream>
#include "KVPath.h"
#include "LoadListRecord.h"
#include "MagBuilder.h"
#include "MagDescription.h"
#include "MagReadBack.h"
#include "PriceRecord.h"
#include "StringHelpers.h"
#include "TempDir.h"
#include "platform/PlatformFileFaults.h"
#include "platform/PlatformPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <new>

using namespace mag;

namespace {

class ClientFiles : public ::testing::Test {
protected:
    // The program folder is set before DataFolders is reset, so each test's folders are resolved
    // under its own temporary directory; TearDown clears both again.
    void SetUp() override
    {
        plat::SetProgramFolder(m_dir.Str());
        DataFolders::ResetForTests();
    }
    void TearDown() override
    {
        DataFolders::ResetForTests();
        plat::SetProgramFolder("");
    }
    // Device path of a file of the given folder kind, built by the same BuildPath the client uses;
    // a failed build is reported as a test failure and the buffer's contents are returned as they
    // stand.
    std::u16string PathOf(int kind, const char16_t* name)
    {
        char16_t out[kMaxPath] = {};
        EXPECT_TRUE(DataFolders::Instance().BuildPath(KVPath::kBaseProgram, kind, name, out));
        return out;
    }
    // Host path of the same file, e.g. Host("save/mag/m.hmag") for PathOf(kKindMag, u"m.hmag"), as
    // the tests assume.
    std::string Host(const std::string& relative) const { return m_dir.Str() + "/" + relative; }

    TempDir m_dir;
};

// Magazine 42 with pages 100 to 102: the first has an 8x8 JPEG background and serves as the cover
// record, the second a text run, the third an empty area; the three texts are what Info sends.
Magazine Sample()
{
    Magazine m;
    std::string error;
    EXPECT_TRUE(ParseDescription("magazine id=42\n"
                                 "page id=100 background=jpeg:8x8\narea rect=1,1,9,9\n"
                                 "page id=101\narea rect=1,1,9,9\ntext rect=1,1,9,9\nrun text=\"one\"\n"
                                 "page id=102\narea rect=1,1,9,9\nempty rect=1,1,2,2\n",
                                 &m, &error))
        << error;
    m.texts = {u"Title", u"Second", u"Third"};
    return m;
}

// The header reply as the server sends it: from the page count on, with record offsets of
// its own (which the writer replaces).
Bytes HeaderReply(const Built& b)
{
    // Bytes 20 to 83 of the built file: 36 bytes from the page count on, then three 9-byte table
    // entries, 63 bytes in all. Entry i starts at 36 + 9 * i, and its first four bytes, the record
    // offset, are overwritten with 0x11 so only offsets the writer sets itself can be right.
    Bytes reply(b.bytes.begin() + 20, b.bytes.begin() + 56 + 9 * 3);
    for (int i = 0; i < 3; ++i)
        std::memset(&reply[36 + 9 * i], 0x11, 4);
    // The last byte of the second entry is set to 1, which the writer counts as one flagged entry
    // (GetFlaggedCount() is 1 below).
    reply[36 + 9 * 1 + 8] = 1;
    return reply;
}

Bytes Record(const Magazine& m, int page)
{
    return BuildRecord(m, m.pages[page]).bytes;
}

// Each text as a little-endian u16 count of units, its high byte written as 0, followed by the
// units low byte first; "Title" becomes 5, 0, 'T', 0 and so on, 12 bytes.
Bytes Info(const Magazine& m)
{
    Bytes info;
    for (const auto& t : m.texts) {
        info.push_back(uint8_t(t.size()));
        info.push_back(0);
        for (char16_t c : t) {
            info.push_back(uint8_t(c));
            info.push_back(uint8_t(c >> 8));
        }
    }
    return info;
}

}  // namespace

TEST_F(ClientFiles, WrittenMagazineReadsBackWithHeaderInfoCoverAndPages)
{
    const Magazine m = Sample();
    const Built built = Build(m);
    const std::u16string path = PathOf(DataFolders::kKindMag, u"m.hmag");
    const std::u16string cov = PathOf(DataFolders::kKindCover, u"42.cov");
    const Bytes cover = Record(m, 0);
    {
        KVFile f;
        ASSERT_TRUE(f.Open(cov.c_str(), KVFile::kCreateAlwaysWrite, KVFile::kShareReadWrite));
        f.Write(cover.data(), uint32_t(cover.size()));
    }

    KVMagFileWriter w;
    ASSERT_TRUE(w.OpenMagFile(path.c_str()));
    ASSERT_TRUE(w.WriteMagHeader());
    // WriteMagHeader alone leaves only the 20-byte file header.
    EXPECT_EQ(std::filesystem::file_size(Host("save/mag/m.hmag")), 20u);
    const Bytes header = HeaderReply(built);
    ASSERT_TRUE(w.WriteHeaderReply(header.data(), uint32_t(header.size())));
    // Both counts come from the header reply: three table entries, one of them flagged by
    // HeaderReply.
    EXPECT_EQ(w.GetPageCount(), 3);
    EXPECT_EQ(w.GetFlaggedCount(), 1);
    const Bytes info = Info(m);
    ASSERT_TRUE(w.AppendInfo(42, info.data(), uint32_t(info.size())));

    // Before any page arrives every page reads as missing.
    Bytes now = m_dir.Read("save/mag/m.hmag");
    Magazine back;
    std::string problem;
    ASSERT_TRUE(ReadBack(now.data(), now.size(), &back, &problem)) << problem;
    ASSERT_EQ(back.pages.size(), 3u);
    for (const Page& p : back.pages)
        EXPECT_FALSE(p.present);
    EXPECT_EQ(back.texts, m.texts);
    EXPECT_EQ(back.id, 42u);

    // The cover record goes in as the first page and its .cov file is deleted once appended, so
    // the second call finds the page present and still succeeds.
    ASSERT_TRUE(w.AppendCover(cov.c_str()));
    EXPECT_FALSE(std::filesystem::exists(Host("save/cover/42.cov")));
    EXPECT_TRUE(w.AppendCover(cov.c_str()));  // present already: nothing more to do
    const Bytes r3 = Record(m, 2), r2 = Record(m, 1);
    // Page 3 by its number and page 2 by the id inside its record, appended out of order; the
    // table maps each to its place, so ReadBack finds every page equal to the source.
    ASSERT_TRUE(w.AppendPageByNumber(3, r3.data(), uint32_t(r3.size())));
    ASSERT_TRUE(w.AppendPageById(r2.data(), uint32_t(r2.size())));
    w.CloseMagFile();

    now = m_dir.Read("save/mag/m.hmag");
    ASSERT_TRUE(ReadBack(now.data(), now.size(), &back, &problem)) << problem;
    EXPECT_EQ(back.pages, m.pages);
    EXPECT_EQ(back.texts, m.texts);
}

TEST_F(ClientFiles, WriterRefusesPageNumbersOutsideTheTableAndUnknownIds)
{
    const Magazine m = Sample();
    const Built built = Build(m);
    KVMagFileWriter w;
    ASSERT_TRUE(w.OpenMagFile(PathOf(DataFolders::kKindMag, u"x.hmag").c_str()));
    w.WriteMagHeader();
    const Bytes header = HeaderReply(built);
    ASSERT_TRUE(w.WriteHeaderReply(header.data(), uint32_t(header.size())));
    const uint64_t before = std::filesystem::file_size(Host("save/mag/x.hmag"));
    Bytes r = Record(m, 1);
    // Page numbers start at 1 and the table holds three, so 0, 4 and 0xFFFF are all refused.
    EXPECT_FALSE(w.AppendPageByNumber(0, r.data(), uint32_t(r.size())));
    EXPECT_FALSE(w.AppendPageByNumber(4, r.data(), uint32_t(r.size())));
    EXPECT_FALSE(w.AppendPageByNumber(0xFFFF, r.data(), uint32_t(r.size())));
    // Byte 8 is the first byte of the record's page id, the same bytes 8 to 11 the lookalike test
    // copies.
    r[8] = 0x77;  // a page id the table does not have
    EXPECT_FALSE(w.AppendPageById(r.data(), uint32_t(r.size())));
    // A record of 262145 bytes, one more than 256 KiB.
    const Bytes big(262145, 0);
    EXPECT_FALSE(w.AppendPageByNumber(1, big.data(), uint32_t(big.size())));
    EXPECT_FALSE(w.AppendCover(PathOf(DataFolders::kKindCover, u"none.cov").c_str()));
    // The length word promises 5 units but only one follows.
    const Bytes shortInfo = {5, 0, 'a', 0};
    EXPECT_FALSE(w.AppendInfo(42, shortInfo.data(), uint32_t(shortInfo.size())));
    w.CloseMagFile();
    // None of the refused calls leaves a byte behind.
    EXPECT_EQ(std::filesystem::file_size(Host("save/mag/x.hmag")), before);
}

TEST_F(ClientFiles, WriterTakesNoPageByIdBeforeItsTableIsKnown)
{
    const Magazine m = Sample();
    const Bytes r = Record(m, 1);
    // A file whose bytes after the header happen to hold the page's id where a table entry's
    // id would stand: without a header reply there is no table to enter the page in.
    Bytes lookalike(20 + 9 * 4, 0);
    // A 20-byte zero header followed by four 9-byte slots, with the page id at offset 4 of the
    // first slot, where an entry's id stands.
    for (int i = 0; i < 4; ++i)
        lookalike[20 + 4 + i] = r[8 + i];
    std::filesystem::create_directories(Host("save/mag"));
    {
        std::ofstream out(Host("save/mag/y.hmag"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(lookalike.data()), std::streamsize(lookalike.size()));
    }
    KVMagFileWriter w;
    ASSERT_TRUE(w.OpenMagFile(PathOf(DataFolders::kKindMag, u"y.hmag").c_str()));
    EXPECT_FALSE(w.AppendPageById(r.data(), uint32_t(r.size())));
    w.CloseMagFile();
    // The lookalike is neither treated as a table nor extended.
    EXPECT_EQ(std::filesystem::file_size(Host("save/mag/y.hmag")), lookalike.size());
}

TEST_F(ClientFiles, PageCutByAFullMediumIsTakenBackAndTheNextGoesInItsPlace)
{
    const Magazine m = Sample();
    const Built built = Build(m);
    KVMagFileWriter w;
    ASSERT_TRUE(w.OpenMagFile(PathOf(DataFolders::kKindMag, u"f.hmag").c_str()));
    ASSERT_TRUE(w.WriteMagHeader());
    const Bytes header = HeaderReply(built);
    ASSERT_TRUE(w.WriteHeaderReply(header.data(), uint32_t(header.size())));
    const Bytes r2 = Record(m, 1), r3 = Record(m, 2);
    ASSERT_TRUE(w.AppendPageByNumber(2, r2.data(), uint32_t(r2.size())));
    const uint64_t whole = std::filesystem::file_size(Host("save/mag/f.hmag"));

    // Its destructor resets the scripted faults even when an ASSERT leaves the test early, so
    // later tests write to a medium with room.
    struct RoomBack {
        ~RoomBack() { plat::FileFaults::Reset(); }
    } roomBack;
    // The medium takes half of the record and is full from then on.
    plat::FileFaults::ScriptFull(Host("save/mag"), r3.size() / 2);
    // Cut half way, then refused outright while the medium stays full: neither leaves a byte.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(w.AppendPageByNumber(3, r3.data(), uint32_t(r3.size())));
        EXPECT_EQ(std::filesystem::file_size(Host("save/mag/f.hmag")), whole) << attempt;
    }
    // Page number 3 is table index 2; it stays at 0xFFFFFFFF, the offset of a missing page, after
    // both failures.
    EXPECT_EQ(w.GetPageOffset(2), 0xFFFFFFFFu);

    plat::FileFaults::Reset();
    ASSERT_TRUE(w.AppendPageByNumber(3, r3.data(), uint32_t(r3.size())));
    // With room again, the page goes where the cut one began, at the old end of the file.
    EXPECT_EQ(w.GetPageOffset(2), whole);
    w.CloseMagFile();
    EXPECT_EQ(std::filesystem::file_size(Host("save/mag/f.hmag")), whole + r3.size());
}

TEST_F(ClientFiles, CoverIsExtractedOnlyWhenItIsThere)
{
    Magazine m = Sample();
    // A cover record holding a JPEG length at 21 and the picture from 29.
    Bytes cover = Record(m, 0);
    const Built built = Build(m);
    const std::u16string mag = PathOf(DataFolders::kKindMag, u"c.hmag");
    const std::u16string jpg = PathOf(DataFolders::kKindCover, u"42.jpg");
    m_dir.Write("save/mag/c.hmag", built.bytes);
    // The block length at 21 counts the u32 at 25 and the picture from 29.
    const uint32_t blockLength = cover[21] | cover[22] << 8 | cover[23] << 16 | uint32_t(cover[24]) << 24;
    ASSERT_EQ(blockLength - 4, m.pages[0].background.size());
    ASSERT_TRUE(KVMagFileWriter::ExtractCover(42, mag.c_str(), jpg.c_str()));
    EXPECT_EQ(m_dir.Read("save/cover/42.jpg"), m.pages[0].background);
    // A second extraction succeeds on the picture already there.
    EXPECT_TRUE(KVMagFileWriter::ExtractCover(42, mag.c_str(), jpg.c_str()));  // kept

    std::filesystem::remove(Host("save/cover/42.jpg"));
    // The file holds magazine 42, so id 43 is refused.
    EXPECT_FALSE(KVMagFileWriter::ExtractCover(43, mag.c_str(), jpg.c_str()));
    Built missing = built;
    // An offset of 0xFFFFFFFF marks the cover page as missing.
    missing.Break("table[0].offset", 0xFFFFFFFF);
    m_dir.Write("save/mag/c.hmag", missing.bytes);
    EXPECT_FALSE(KVMagFileWriter::ExtractCover(42, mag.c_str(), jpg.c_str()));
    Built lying = built;
    lying.Break("page[0].background.length", 0x7FFFFFFF);  // bytes 21-24 of the record
    m_dir.Write("save/mag/c.hmag", lying.bytes);
    // A length running past the record is refused like a missing page, and no refusal writes the
    // picture.
    EXPECT_FALSE(KVMagFileWriter::ExtractCover(42, mag.c_str(), jpg.c_str()));
    EXPECT_FALSE(std::filesystem::exists(Host("save/cover/42.jpg")));
}

TEST_F(ClientFiles, HostileTitlesNeverLeaveTheMagazineFolder)
{
    struct Case {
        const char16_t* title;
        const char16_t* issue;
        int other;
        const char16_t* name;
    } cases[] = {
        {u"Spring", u"No1", 0, u"SpringNo1.hmag"},
        {u"Spring", u"No1", 1, u"SpringNo1L.hmag"},
        {u"..\\..\\evil", u"", 0, u".._.._evil.hmag"},
        {u"a/b:c*d?", u"<x>|\"", 0, u"a_b_c_d__x___.hmag"},
        {u"..", u"", 0, u"untitle.hmag"},
        {u"", nullptr, 0, u"untitle.hmag"},
    };
    for (const Case& c : cases) {
        char16_t name[KVMagFileWriter::kNameUnits];
        KVMagFileWriter::MagFileName(c.title, c.issue, c.other, name);
        EXPECT_TRUE(WStrEqual(name, c.name));
    }
    // A 200-unit title is cut to kNameUnits - 1 units, yet the name still ends in the issue suffix
    // "L.hmag".
    std::u16string longTitle(200, u'x');
    char16_t name[KVMagFileWriter::kNameUnits];
    KVMagFileWriter::MagFileName(longTitle.c_str(), u"y", 1, name);
    EXPECT_EQ(WStrLen(name), KVMagFileWriter::kNameUnits - 1);
    EXPECT_EQ(std::u16string(name).substr(WStrLen(name) - 6), u"L.hmag");

    // The replaced name opens as one file inside save/mag.
    KVMagFileWriter::MagFileName(u"..\\..\\evil", u"", 0, name);
    KVMagFileWriter w;
    ASSERT_TRUE(w.OpenMagFile(PathOf(DataFolders::kKindMag, name).c_str()));
    w.CloseMagFile();
    EXPECT_TRUE(std::filesystem::exists(Host("save/mag/.._.._evil.hmag")));
}

TEST_F(ClientFiles, LoadListRecordsRoundTripThroughTheFile)
{
    LockedPtrList list;
    // Allocated with malloc and constructed in place, as the list's other records in these tests
    // are.
    auto* r = static_cast<LoadListRecord*>(std::malloc(sizeof(LoadListRecord)));
    new (r) LoadListRecord();
    r->magazineId = 7;
    r->titleId = 8;
    WStrCopy(r->title, u"Title");
    r->bookmarkCount = 2;
    WStrCopy(r->bookmarkNames[1], u"mark");
    r->bookmarkPages[1] = 12;
    r->downloadState = 2;
    list.Append(r);
    const std::u16string path = PathOf(DataFolders::kKindSystem, u"LoadList.dat");
    ASSERT_TRUE(ClientRecordFile::Save(path.c_str(), list, ClientRecordFile::kLoadList));
    // One record of the load list takes 336 bytes in the file.
    EXPECT_EQ(std::filesystem::file_size(Host("system/LoadList.dat")), 336u);

    LockedPtrList back;
    ASSERT_TRUE(ClientRecordFile::Load(path.c_str(), back, ClientRecordFile::kLoadList));
    ASSERT_EQ(back.GetCount(), 1);
    const auto* b = static_cast<const LoadListRecord*>(back.GetAt(0));
    EXPECT_EQ(b->magazineId, 7u);
    EXPECT_TRUE(WStrEqual(b->title, u"Title"));
    EXPECT_TRUE(WStrEqual(b->bookmarkNames[1], u"mark"));
    EXPECT_EQ(b->bookmarkPages[1], 12);
    EXPECT_EQ(b->downloadState, 2);
    list.RemoveAll();
    back.RemoveAll();
}

// Why a download stopped is kept in the byte after the bookmark count, which lists of
// earlier versions hold as 0: such a record reads as running, and the rest stays where it was.
TEST(LoadListRecordTest, StopReasonSitsInTheByteAfterTheBookmarkCount)
{
    LoadListRecord r;
    r.bookmarkCount = 1;
    r.stopReason = 4;
    r.bookmarkPages[0] = 0x1234;
    uint8_t bytes[LoadListRecord::kSize] = {};
    r.Write(bytes);
    EXPECT_EQ(bytes[206], 1);
    EXPECT_EQ(bytes[207], 4);
    // bookmarkPages[0] is written little-endian, so its low byte 0x34 comes first at 328.
    EXPECT_EQ(bytes[328], 0x34);
    LoadListRecord back;
    back.Read(bytes);
    EXPECT_EQ(back.stopReason, 4);
    bytes[207] = 0;  // as earlier versions wrote it
    back.Read(bytes);
    EXPECT_EQ(back.stopReason, 0);
    EXPECT_EQ(back.bookmarkCount, 1);
    EXPECT_EQ(back.bookmarkPages[0], 0x1234);
}

TEST(ClientRecordFileTest, ListContainsIdLooksAtTheFirstWordOfEachRecord)
{
    LockedPtrList downloads, prices;
    for (uint32_t id : {7u, 9u}) {
        auto* r = new (std::malloc(sizeof(LoadListRecord))) LoadListRecord();
        r->magazineId = id;
        r->titleId = id + 100;  // the second word is not the id
        downloads.Append(r);
        auto* p = new (std::malloc(sizeof(PriceRecord))) PriceRecord();
        p->magazineId = id * 2;
        prices.Append(p);
    }
    LockedPtrList empty;
    const struct {
        LockedPtrList* list;
        uint32_t id;
        int kind;
        int expected;
    } cases[] = {
        {&downloads, 7, ClientRecordFile::kLoadList, 1},
        {&downloads, 9, ClientRecordFile::kLoadList, 1},
        {&downloads, 8, ClientRecordFile::kLoadList, 0},
        {&downloads, 107, ClientRecordFile::kLoadList, 0},
        {&downloads, 7, 3, 0},
        {&prices, 18, ClientRecordFile::kPriceList, 1},
        {&prices, 9, ClientRecordFile::kPriceList, 0},
        {&empty, 0, ClientRecordFile::kLoadList, 0},
        {&empty, 7, ClientRecordFile::kPriceList, 0},
    };
    // Only the first u32 of each record is compared: 107, a record's second word, is not found;
    // kind 3 finds nothing; an empty list finds nothing, not even id 0; price ids are 14 and 18.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(ClientRecordFile::ListContainsId(*cases[i].list, cases[i].id, cases[i].kind), cases[i].expected)
            << "case " << i;
    downloads.RemoveAll();
    prices.RemoveAll();
}

TEST_F(ClientFiles, RecordFilesOfWrongSizeLeaveTheListAlone)
{
    struct Case {
        int kind;
        size_t size;
        bool loads;
    } cases[] = {{ClientRecordFile::kLoadList, 337, false}, {ClientRecordFile::kLoadList, 0, false},
                 {ClientRecordFile::kLoadList, 672, true},  {ClientRecordFile::kPriceList, 27, false},
                 {ClientRecordFile::kPriceList, 56, true},  {ClientRecordFile::kPriceList, 29, false}};
    // Only a size that is a whole number of records loads: 672 is two 336-byte load records and 56
    // two price records, while 337, 0, 27 and 29 are refused.
    for (const Case& c : cases) {
        LockedPtrList list;
        // A single 336-byte entry already in the list, so a refused load shows as a count still at
        // 1.
        list.Append(std::calloc(1, 336));
        m_dir.Write("system/f.dat", Bytes(c.size, 0xAB));
        const std::u16string path = PathOf(DataFolders::kKindSystem, u"f.dat");
        EXPECT_EQ(ClientRecordFile::Load(path.c_str(), list, c.kind), c.loads ? 1 : 0) << c.size;
        EXPECT_EQ(list.GetCount(), c.loads ? c.size / ClientRecordFile::RecordSize(c.kind) : 1u) << c.size;
        list.RemoveAll();
    }
    LockedPtrList list;
    list.Append(std::calloc(1, 336));
    // A missing file makes Load fail and empties the list, unlike a file of the wrong size.
    EXPECT_FALSE(ClientRecordFile::Load(PathOf(DataFolders::kKindSystem, u"none.dat").c_str(), list, 1));
    EXPECT_EQ(list.GetCount(), 0);  // a missing file empties the list
}

TEST_F(ClientFiles, PriceRecordKeepsItsFieldOrder)
{
    PriceRecord p;
    p.magazineId = 1;
    p.value4 = 2;
    p.value12 = 3;
    p.value14 = 4;
    p.value24 = 5;
    uint8_t bytes[PriceRecord::kSize];
    // Each value lands at the byte its name gives: 3 at 12, 4 at 14 with 15 still 0, and 5 at 24.
    p.Write(bytes);
    EXPECT_EQ(bytes[12], 3);
    EXPECT_EQ(bytes[14], 4);
    EXPECT_EQ(bytes[15], 0);
    EXPECT_EQ(bytes[24], 5);
    PriceRecord q;
    q.Read(bytes);
    EXPECT_EQ(q.value24, 5u);
    EXPECT_EQ(q.value4, 2u);
}
