// The page table of a magazine reply, walked once for both its readers: the protocol, which
// takes only a whole table and counts its flagged pages, and the file writer, which writes the
// entries the reply holds whole.
#include "ClientFilesFixture.h"

#include "DataFolders.h"
#include "KVCommProtocol.h"
#include "KVMagFileWriter.h"
#include "KVMagFormat.h"
#include "KVReplyStore.h"
#include "ReplyPageTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kHead = KVMagFormat::kReplyTableOffset;
constexpr uint32_t kEntry = KVMagFormat::kPageEntrySize;

// A reply table stating `stated` pages and holding `held` whole entries (and `extra` bytes of
// a cut one); entry i has the record offset 100 + i, page id 500 + i and flag flags[i].
Bytes Table(uint16_t stated, uint32_t held, const std::vector<uint8_t>& flags = {}, uint32_t extra = 0)
{
    Bytes b(kHead + held * kEntry + extra, 0x11);
    b[0] = uint8_t(stated);
    b[1] = uint8_t(stated >> 8);
    for (uint32_t i = 0; i < held; ++i) {
        uint8_t* e = b.data() + kHead + i * kEntry;
        for (int k = 0; k < 4; ++k) {
            e[k] = uint8_t((100 + i) >> (8 * k));
            e[4 + k] = uint8_t((500 + i) >> (8 * k));
        }
        e[8] = i < flags.size() ? flags[i] : 2;
    }
    return b;
}

uint32_t U32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

TEST(ReplyPageTable, CountsTheEntriesHeldWholeUpToTheStatedCount)
{
    struct Case {
        Bytes table;
        uint32_t whole;
    } cases[] = {
        {Table(3, 3), 3},
        {Table(3, 5), 3},        // more bytes than the count states: the count holds
        {Table(3, 2, {}, 8), 2}, // the third entry is cut
        {Table(0, 2), 0},
        {Bytes(kHead - 1, 0x05), 0},  // shorter than its header
        {Table(0xFFFF, 1), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplyPageTable::WholeEntries(c.table.data(), uint32_t(c.table.size())), c.whole)
            << "size " << c.table.size();
    EXPECT_EQ(ReplyPageTable::WholeEntries(nullptr, 100), 0u);
}

TEST(ReplyPageTable, MarksEveryPageAbsentKeepsIdsAndCountsTheFlagged)
{
    Bytes t = Table(4, 4, {1, 2, 1, 0});
    const Bytes before = t;
    std::vector<uint32_t> ids;
    EXPECT_EQ(ReplyPageTable::MarkAbsent(t.data(), 3, &ids), 2u);
    EXPECT_EQ(ids, (std::vector<uint32_t>{500, 501, 502}));
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(U32(t.data() + kHead + i * kEntry), KVMagFormat::kPageMissing);
    // Only the entries named change, and only in their record offsets.
    EXPECT_EQ(U32(t.data() + kHead + 3 * kEntry), 103u);
    for (size_t at = 0; at < t.size(); ++at) {
        const bool offsetMarked = at >= kHead && at < kHead + 3 * kEntry && (at - kHead) % kEntry < 4;
        EXPECT_EQ(t[at], offsetMarked ? 0xFF : before[at]) << at;
    }
    EXPECT_EQ(ReplyPageTable::MarkAbsent(t.data(), 0, &ids), 0u);
    EXPECT_TRUE(ids.empty());
}

// Keeps the one table the protocol hands on.
struct TableStore : KVReplyStore {
    Bytes table;
    int SaveListReply(int, int, const uint8_t*, uint32_t) override { return 1; }
    int SaveListByIdReply(uint16_t, const uint8_t*, uint32_t) override { return 1; }
    int SavePicture(uint32_t, const uint8_t*, uint32_t) override { return 1; }
    int SaveCover(uint32_t, const uint8_t*, uint32_t, const uint8_t*, uint32_t) override { return 1; }
    int AddPriceRecord(const PriceFields&) override { return 1; }
    int WriteMagTable(const uint8_t* b, uint32_t n) override
    {
        table.assign(b, b + n);
        return 1;
    }
    int AppendMagInfo(uint32_t, const uint8_t*, uint32_t) override { return 1; }
    int AppendPageByNumber(uint16_t, const uint8_t*, uint32_t) override { return 1; }
    int AppendPageById(const uint8_t*, uint32_t) override { return 1; }
    int FindContentServer(uint32_t, uint32_t*) override { return 0; }
};

class ReplyTableReaders : public ClientFilesFixture {
protected:
    void TearDown() override
    {
        KVCommProtocol::ResetForTests();
        ClientFilesFixture::TearDown();
    }

    // The protocol reads the header reply: status 0, a u32 and a u16, then the table.
    static int ProtocolTakes(const Bytes& table)
    {
        Bytes body(7, 0);
        body.insert(body.end(), table.begin(), table.end());
        return KVCommProtocol::Instance().ReadMagHeaderReply(body.data(), uint32_t(body.size()));
    }

    // What the writer put at offset 20 of a new file for that reply.
    Bytes Written(const Bytes& reply, KVMagFileWriter& writer)
    {
        const std::u16string path = PathOf(DataFolders::kKindMag, u"t.hmag");
        EXPECT_TRUE(writer.OpenMagFile(path.c_str()));
        EXPECT_TRUE(writer.WriteMagHeader());
        EXPECT_TRUE(writer.WriteHeaderReply(reply.data(), uint32_t(reply.size())));
        writer.CloseMagFile();
        std::ifstream in(dir.Path() / "save" / "mag" / "t.hmag", std::ios::binary);
        const Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return file.size() > KVMagFormat::kOffPageCount ? Bytes(file.begin() + KVMagFormat::kOffPageCount, file.end())
                                                         : Bytes{};
    }
};

TEST_F(ReplyTableReaders, ProtocolAndWriterAgreeOnAWholeTable)
{
    const Bytes reply = Table(5, 5, {1, 1, 2, 1, 0});
    TableStore store;
    KVCommProtocol& protocol = KVCommProtocol::Instance();
    protocol.SetReplyStore(&store);
    ASSERT_EQ(ProtocolTakes(reply), 1);

    KVMagFileWriter writer;
    const Bytes written = Written(reply, writer);
    EXPECT_EQ(protocol.GetPageCount(), 5);
    EXPECT_EQ(writer.GetPageCount(), 5);
    EXPECT_EQ(protocol.GetFlaggedPageCount(), 3);
    EXPECT_EQ(writer.GetFlaggedCount(), 3);
    EXPECT_EQ(store.table, written) << "the store gets the table as the file holds it";
}

// A cut reply: the protocol refuses it, the writer (called directly) writes what is whole.
TEST_F(ReplyTableReaders, ACutTableIsRefusedByTheProtocolAndCutByTheWriter)
{
    const Bytes reply = Table(4, 2, {1, 1}, 5);
    TableStore store;
    KVCommProtocol& protocol = KVCommProtocol::Instance();
    protocol.SetReplyStore(&store);
    EXPECT_EQ(ProtocolTakes(reply), 0);
    EXPECT_TRUE(store.table.empty());

    KVMagFileWriter writer;
    const Bytes written = Written(reply, writer);
    EXPECT_EQ(writer.GetPageCount(), 2);
    EXPECT_EQ(writer.GetFlaggedCount(), 2);
    ASSERT_EQ(written.size(), kHead + 2 * kEntry);
    EXPECT_EQ(U32(written.data() + kHead + kEntry), KVMagFormat::kPageMissing);
    EXPECT_EQ(U32(written.data() + kHead + kEntry + 4), 501u);
}

}  // namespace
