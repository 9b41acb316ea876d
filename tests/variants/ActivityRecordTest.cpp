// The reduced reader's usage statistics: what a visit writes to "actrec.dat" (durations,
// counts, the entries' layout), how the upload cuts the record into packets, and what is
// left of the record after an upload that succeeded, failed or found it broken, also when
// the viewer records a visit while the upload runs.
#include "ActivityRecord.h"
#include "ActivityUpload.h"
#include "AppController.h"
#include "DataFolders.h"
#include "KVFile.h"
#include "TeaCipher.h"
#include "TempDir.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformPaths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// These identities appear in every record and packet: kUser is set as the logged-in user in SetUp
// and must come back in each packet head, kVersion likewise, and kMagazine fills the magazine
// field of every entry built by Entries.
constexpr uint32_t kUser = 10001;
constexpr uint16_t kVersion = 258;
constexpr uint32_t kMagazine = 5001;

plat::LocalTime At(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute, uint16_t second)
{
    plat::LocalTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return t;
}

// Little-endian read: at[0] is the lowest byte, so the bytes 04 03 02 01 give 0x01020304, as the
// entry-layout test expects for the page.
uint32_t U32(const uint8_t* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

// Two-byte little-endian read, used for the year at entry offset 17 and for the visit's duration
// at offset 30.
uint16_t U16(const uint8_t* at)
{
    return uint16_t(at[0] | at[1] << 8);
}

// n entries of 30 bytes, as the viewer writes its counted events, numbered in byte 4.
Bytes Entries(uint32_t n, uint32_t extra = 0)
{
    // Each entry is 30 + extra bytes with everything else zero. kMagazine fits in bytes 0-1, so
    // U32 at offset 0 still gives it. Byte 26 is the low byte of the extra-data length, so
    // Entries(1, 52) is one 82-byte entry. Byte 4 takes i truncated to 8 bits, which is enough
    // because no test builds more than 100 entries.
    Bytes out;
    for (uint32_t i = 0; i < n; ++i) {
        Bytes e(30 + extra, 0);
        e[0] = uint8_t(kMagazine);
        e[1] = uint8_t(kMagazine >> 8);
        e[4] = uint8_t(i);
        e[26] = uint8_t(extra);
        out.insert(out.end(), e.begin(), e.end());
    }
    return out;
}

class ActivityTest : public ::testing::Test {
protected:
    // The program folder is set first so RecordPath and AsidePath resolve inside the temporary
    // directory. The user id gives a visit someone to belong to. The virtual clock starts every
    // test at 2026-05-14 09:00:00, so Advance(ms) alone decides durations. Recording is switched
    // on last, after the record is reset.
    void SetUp() override
    {
        plat::SetProgramFolder(m_dir.Str());
        AppController::ResetForTests();
        DataFolders::ResetForTests();
        DataFolders::Instance().SetUserId(kUser);
        plat::Clock::UseVirtual(1000, At(2026, 5, 14, 9, 0, 0));
        ActivityRecord::ResetForTests();
        ActivityRecord::SetRecording(1);
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse order, so later tests neither see the virtual clock nor write
        // into this test's folder.
        ActivityRecord::ResetForTests();
        plat::Clock::UseReal();
        DataFolders::ResetForTests();
        AppController::ResetForTests();
        plat::SetProgramFolder("");
    }

    // The path is taken as a function (RecordPath or AsidePath). An empty result comes back both
    // when the path cannot be built and when the file does not exist, so a missing file and an
    // empty file look the same here.
    static Bytes ReadFile(int (*path)(char16_t*))
    {
        char16_t name[kMaxPath] = {};
        if (!path(name))
            return {};
        KVFile file;
        if (!file.Open(name, KVFile::kOpenExistingRead, KVFile::kShareReadWrite))
            return {};
        Bytes out(file.GetSize());
        file.Read(out.data(), uint32_t(out.size()));
        return out;
    }
    static Bytes Record() { return ReadFile(&ActivityRecord::RecordPath); }
    // True only when the path can be built and the file opens for reading; this is how the tests
    // check that an upload deleted a file.
    static bool Exists(int (*path)(char16_t*))
    {
        char16_t name[kMaxPath] = {};
        KVFile file;
        return path(name) && file.Open(name, KVFile::kOpenExistingRead, KVFile::kShareReadWrite);
    }
    // Creates or truncates the record and writes the given bytes. Because the helper returns void,
    // a failed ASSERT here ends only the helper, not the calling test.
    static void WriteRecord(const Bytes& bytes)
    {
        char16_t name[kMaxPath] = {};
        ASSERT_TRUE(ActivityRecord::RecordPath(name));
        KVFile file;
        ASSERT_TRUE(file.Open(name, KVFile::kCreateAlwaysWrite, KVFile::kShareNone));
        ASSERT_EQ(file.Write(bytes.data(), uint32_t(bytes.size())), bytes.size());
    }

    // One visit of 3 seconds with no counted event: the 32 bytes of the visit entry.
    static void Visit()
    {
        // Page 77 is the marker the upload tests look for at offset 4 of the entry that is left
        // afterwards. Advancing 3000 ms gives exactly the 3 seconds needed for the visit to be
        // written.
        ActivityRecord& r = ActivityRecord::Instance();
        r.Begin(kMagazine, 77, 2, 0, 0);
        plat::Clock::Advance(3000);
        r.Flush();
    }

    TempDir m_dir;
};

// ---- the recorder ----------------------------------------------------------------------

struct VisitCase {
    // A case with bytes 0 means Flush writes nothing and must answer 0; otherwise it answers 1 and
    // the record holds the visit entry plus one 30-byte entry per event whose count is nonzero.
    const char* name;
    plat::LocalTime start;
    plat::LocalTime end;
    std::vector<uint32_t> events;  // counted in this order
    uint32_t bytes;                // the record's size afterwards
    uint16_t duration;             // stored in the visit entry (when written)
};

class ActivityVisitTest : public ActivityTest, public ::testing::WithParamInterface<VisitCase> {};

TEST_P(ActivityVisitTest, WritesTheVisitAndEachUsedEvent)
{
    // The start time is set before Begin because the visit is stamped at its start. The end time
    // is set just before Flush, which measures the duration between the two.
    const VisitCase& c = GetParam();
    plat::Clock::SetLocalTime(c.start);
    ActivityRecord& r = ActivityRecord::Instance();
    ASSERT_EQ(r.Begin(kMagazine, 77, 2, 0, 0), 1);
    for (uint32_t e : c.events)
        EXPECT_EQ(r.CountEvent(e), 1);
    plat::Clock::SetLocalTime(c.end);
    EXPECT_EQ(r.Flush(), c.bytes ? 1 : 0);
    const Bytes record = Record();
    ASSERT_EQ(record.size(), c.bytes);
    if (c.bytes) {
        // Byte 25 is the entry's index. The visit's index is 1, and it always precedes the event
        // entries, which sit at offset 32 onwards.
        EXPECT_EQ(record[25], 1) << "the visit comes first";
        EXPECT_EQ(U16(record.data() + 30), c.duration);
    }
    // The visit is over: nothing more is counted or written.
    EXPECT_EQ(r.CountEvent(2), 0);
    EXPECT_EQ(r.Flush(), 0);
    EXPECT_EQ(Record().size(), c.bytes);
}

const std::vector<uint32_t> kNone;
// Three distinct events, with event 2 counted twice, make three event entries of 30 bytes each: 32
// + 90 bytes in all.
const std::vector<uint32_t> kSome{2, 4, 2, 6};
std::vector<uint32_t> Wrapped()
{
    // The case expects 32 + 30 bytes: event 3's count has wrapped to 0 and it writes no entry, so
    // only event 7's entry is added.
    std::vector<uint32_t> events(256, 3);  // the 256th count leaves the count at 0
    events.push_back(7);
    return events;
}

// Worked durations: 23:59:58 to 00:00:03 across the year is 5 seconds. From the leap day
// 2024-02-29 23:59:50 to 03-01 00:00:10 is 20. 18:12:18 is 65538 seconds, which stores as 65535,
// as does a two-year visit. An end before the start writes nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, ActivityVisitTest,
    ::testing::Values(
        VisitCase{"TwoSecondsWriteNothing", At(2026, 5, 14, 9, 0, 0), At(2026, 5, 14, 9, 0, 2), kSome, 0, 0},
        VisitCase{"ThreeSecondsWriteTheVisit", At(2026, 5, 14, 9, 0, 0), At(2026, 5, 14, 9, 0, 3), kNone, 32, 3},
        VisitCase{"ThreeSecondsWithThreeEvents", At(2026, 5, 14, 9, 0, 0), At(2026, 5, 14, 9, 0, 3), kSome,
                  32 + 3 * 30, 3},
        VisitCase{"CountWrapsAt256", At(2026, 5, 14, 9, 0, 0), At(2026, 5, 14, 9, 1, 0), Wrapped(), 32 + 30, 60},
        VisitCase{"AcrossTheYear", At(2025, 12, 31, 23, 59, 58), At(2026, 1, 1, 0, 0, 3), kNone, 32, 5},
        VisitCase{"OutOfALeapDay", At(2024, 2, 29, 23, 59, 50), At(2024, 3, 1, 0, 0, 10), kNone, 32, 20},
        VisitCase{"AcrossMonthEnd", At(2026, 4, 30, 23, 59, 0), At(2026, 5, 1, 0, 1, 0), kNone, 32, 120},
        VisitCase{"LongVisitKeepsTheLongestDuration", At(2026, 5, 14, 0, 0, 0), At(2026, 5, 14, 18, 12, 18), kNone,
                  32, 65535},
        VisitCase{"YearsLongVisitKeepsTheLongestDuration", At(2024, 5, 14, 0, 0, 0), At(2026, 5, 14, 0, 0, 0),
                  kNone, 32, 65535},
        VisitCase{"ClockSetBackWritesNothing", At(2026, 5, 14, 9, 0, 0), At(2026, 5, 14, 8, 0, 0), kSome, 0, 0},
        VisitCase{"ClockSetBackAYearWritesNothing", At(2026, 1, 1, 0, 0, 5), At(2025, 12, 31, 23, 0, 0), kNone, 0,
                  0}),
    [](const ::testing::TestParamInfo<VisitCase>& info) { return std::string(info.param.name); });

// Durations count the real calendar: each year with its own length.
TEST(ActivitySeconds, CountTheRealLengthOfEachYear)
{
    // These cases pin the Gregorian rules: 2100 is not a leap year because it is a century not
    // divisible by 400, while 2000 is. A reversed or equal pair yields 0, not a wrapped unsigned
    // value.
    struct Case {
        DateStamp from, to;
        uint32_t seconds;
    };
    const Case cases[] = {
        {{2025, 1, 1, 0, 0, 0}, {2026, 1, 1, 0, 0, 0}, 365 * 86400},
        {{2024, 1, 1, 0, 0, 0}, {2025, 1, 1, 0, 0, 0}, 366 * 86400},
        {{2024, 2, 28, 0, 0, 0}, {2024, 3, 1, 0, 0, 0}, 2 * 86400},
        {{2023, 2, 28, 0, 0, 0}, {2023, 3, 1, 0, 0, 0}, 86400},
        {{2100, 2, 28, 0, 0, 0}, {2100, 3, 1, 0, 0, 0}, 86400},
        {{2000, 2, 28, 0, 0, 0}, {2000, 3, 1, 0, 0, 0}, 2 * 86400},
        {{2025, 12, 31, 23, 59, 58}, {2026, 1, 1, 0, 0, 3}, 5},
        {{2026, 1, 1, 0, 0, 3}, {2025, 12, 31, 23, 59, 58}, 0},
        {{2026, 5, 14, 9, 0, 0}, {2026, 5, 14, 9, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from.year) + "-" + std::to_string(c.from.month) + " to " +
                     std::to_string(c.to.year) + "-" + std::to_string(c.to.month));
        EXPECT_EQ(ActivityRecord::SecondsBetween(c.from, c.to), c.seconds);
    }
}

TEST_F(ActivityTest, EntriesCarryPageGoodsStampCountAndIndex)
{
    ActivityRecord& r = ActivityRecord::Instance();
    // The distinct byte patterns make any shift in the layout visible. Offsets are 0 magazine, 4
    // page, 8 the third argument, 9 and 13 the two four-byte values, 17 the year, 19 month, 20
    // day, 21 hour, 22 minute, 23 second, 24 count, 25 index, 26 extra length, 30 extra data.
    ASSERT_EQ(r.Begin(kMagazine, 0x01020304, 2, 0xA0A1A2A3, 0xB0B1B2B3), 1);
    plat::Clock::Advance(4000);
    r.CountEvent(4);
    plat::Clock::Advance(1000);
    r.CountEvent(4);
    plat::Clock::Advance(2000);
    ASSERT_EQ(r.Flush(), 1);
    const Bytes f = Record();
    ASSERT_EQ(f.size(), 62u);
    for (size_t at : {size_t(0), size_t(32)}) {
        SCOPED_TRACE(at);
        EXPECT_EQ(U32(&f[at]), kMagazine);
        EXPECT_EQ(U32(&f[at + 4]), 0x01020304u);
        EXPECT_EQ(f[at + 8], 2);
        EXPECT_EQ(U32(&f[at + 9]), 0xA0A1A2A3u);
        EXPECT_EQ(U32(&f[at + 13]), 0xB0B1B2B3u);
        EXPECT_EQ(U16(&f[at + 17]), 2026);
        EXPECT_EQ(f[at + 18 + 1], 5);
        EXPECT_EQ(f[at + 18 + 2], 14);
        EXPECT_EQ(f[at + 18 + 3], 9);
    }
    // The visit: stamped at its start, count 1, index 1, two bytes of duration.
    EXPECT_EQ(f[22], 0);
    EXPECT_EQ(f[23], 0);
    EXPECT_EQ(f[24], 1);
    EXPECT_EQ(f[25], 1);
    EXPECT_EQ(U32(&f[26]), 2u);
    EXPECT_EQ(U16(&f[30]), 7);
    // The event: stamped at its first count, counted twice, no extra data.
    EXPECT_EQ(f[32 + 22], 0);
    EXPECT_EQ(f[32 + 23], 4);
    EXPECT_EQ(f[32 + 24], 2);
    EXPECT_EQ(f[32 + 25], 4);
    EXPECT_EQ(U32(&f[32 + 26]), 0u);
}

TEST_F(ActivityTest, NextPageEndsTheVisitAndVisitsAppend)
{
    ActivityRecord& r = ActivityRecord::Instance();
    // Before any Begin there is no visit, so counting is refused with 0.
    EXPECT_EQ(r.CountEvent(2), 0) << "no visit yet";
    r.Begin(kMagazine, 1, 2, 0, 0);
    plat::Clock::Advance(5000);
    EXPECT_EQ(r.SessionSeconds(), 5u);
    // Begin while a visit is open writes the previous visit first: visit 1 lasted 5 s and visit 2
    // lasted 3 s, each 32 bytes, giving 64. Visit 3 is still open, so it is not in the file.
    r.Begin(kMagazine, 2, 2, 0, 0);
    plat::Clock::Advance(3000);
    r.Begin(kMagazine, 3, 2, 0, 0);
    const Bytes f = Record();
    ASSERT_EQ(f.size(), 64u);
    EXPECT_EQ(U32(&f[4]), 1u);
    EXPECT_EQ(U32(&f[32 + 4]), 2u);
}

TEST_F(ActivityTest, NothingIsRecordedWhenOffWithoutAUserOrWithoutAMagazine)
{
    ActivityRecord& r = ActivityRecord::Instance();
    // The Pocket PC and Smartphone readers: every call answers 1 and leaves no trace.
    ActivityRecord::SetRecording(0);
    EXPECT_EQ(r.Begin(kMagazine, 1, 2, 0, 0), 1);
    EXPECT_EQ(r.CountEvent(2), 1);
    plat::Clock::Advance(5000);
    EXPECT_EQ(r.Flush(), 1);
    EXPECT_FALSE(Exists(&ActivityRecord::RecordPath));

    // Recording is switched back on before the following checks; otherwise Flush would answer 1
    // and prove nothing.
    ActivityRecord::SetRecording(1);
    // A page of a magazine without an id would make the whole record unusable.
    r.Begin(0, 1, 2, 0, 0);
    plat::Clock::Advance(5000);
    EXPECT_EQ(r.Flush(), 0);
    EXPECT_FALSE(Exists(&ActivityRecord::RecordPath));

    // No user logged in: the visit is dropped.
    r.Begin(kMagazine, 1, 2, 0, 0);
    // Clearing the folders during the open visit removes the user. The Flush then drops the visit
    // and also ends it, which is why the following CountEvent is refused.
    DataFolders::ResetForTests();
    plat::Clock::Advance(5000);
    EXPECT_EQ(r.Flush(), 0);
    EXPECT_EQ(r.CountEvent(2), 0);
}

// ---- packets ---------------------------------------------------------------------------

struct SentPacket {
    uint32_t user = 0;
    uint16_t version = 0;
    uint8_t count = 0;
    Bytes entries;
};

class PacketLog {
public:
    // The returned sender captures this, so the PacketLog must outlive every call to it. failAt is
    // the zero-based call that answers 0 and records nothing; -1 never matches. during runs before
    // every call, including the failing one.
    ActivityUpload::PacketSender Sender(int failAt = -1, std::function<void()> during = {})
    {
        return [this, failAt, during](const uint8_t* data, uint32_t length) {
            if (during)
                during();
            if (int(calls++) == failAt)
                return 0;
            EXPECT_LE(TeaPaddedLength(length), 2048u) << "enciphered, the packet fits the packet buffer";
            // Packet layout as parsed here: user at 0 (4 bytes), version at 4 (2 bytes), entry
            // count at 6, and the entries from byte 7 to the end.
            SentPacket p;
            p.user = U32(data);
            p.version = U16(data + 4);
            p.count = data[6];
            p.entries.assign(data + 7, data + length);
            packets.push_back(p);
            return 1;
        };
    }
    std::vector<uint32_t> Counts() const
    {
        std::vector<uint32_t> out;
        for (const SentPacket& p : packets)
            out.push_back(p.count);
        return out;
    }
    // Concatenates the entry bytes of all packets, so a test can compare them byte for byte with
    // the record that was sent.
    Bytes Joined() const
    {
        Bytes out;
        for (const SentPacket& p : packets)
            out.insert(out.end(), p.entries.begin(), p.entries.end());
        return out;
    }

    uint32_t calls = 0;
    std::vector<SentPacket> packets;
};

TEST(ActivityPackets, EntriesAreCutIntoPacketsOfAtMostFiftyWithTheHead)
{
    struct Case {
        Bytes data;
        std::vector<uint32_t> counts;
    };
    // Entries with the longest extra data: below 1800 bytes one more always goes in (7 of
    // them make 2002 bytes), and no packet grows past what its enciphered form may hold
    // (six long entries and one of 82 bytes make 1799, and a long one more would be 2084).
    Bytes capped = Entries(6, 255);
    const Bytes mid = Entries(1, 52);
    capped.insert(capped.end(), mid.begin(), mid.end());
    const Bytes more = Entries(2, 255);
    capped.insert(capped.end(), more.begin(), more.end());
    // 61 plain entries split as 50 + 11 because of the 50-entry cap. Twenty 285-byte entries split
    // as 7, 7, 6: six entries reach 1710 + 7 bytes, which is below 1800, so a seventh goes in, and
    // seven reach 2002, which closes the packet.
    const Case cases[] = {
        {Entries(100), {50, 50}},
        {Entries(61), {50, 11}},
        {Entries(50), {50}},
        {Entries(1), {1}},
        {Entries(20, 255), {7, 7, 6}},
        {capped, {7, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data.size());
        PacketLog log;
        ASSERT_EQ(ActivityUpload::SendPackets(c.data.data(), uint32_t(c.data.size()), kUser, kVersion, log.Sender()),
                  ActivityUpload::kAllSent);
        EXPECT_EQ(log.Counts(), c.counts);
        EXPECT_EQ(log.Joined(), c.data) << "every entry once, in order";
        for (const SentPacket& p : log.packets) {
            EXPECT_EQ(p.user, kUser);
            EXPECT_EQ(p.version, kVersion);
        }
    }
    // With 30-byte entries, the first packet carries 50 × 30 = 1500 entry bytes and the second 11
    // × 30 = 330.
    PacketLog log;
    const Bytes sixtyOne = Entries(61);
    ActivityUpload::SendPackets(sixtyOne.data(), uint32_t(sixtyOne.size()), kUser, kVersion, log.Sender());
    ASSERT_EQ(log.packets.size(), 2u);
    EXPECT_EQ(log.packets[0].entries.size(), 1500u);
    EXPECT_EQ(log.packets[1].entries.size(), 330u);
}

TEST(ActivityPackets, ABrokenRecordSendsOnlyThePacketsBeforeTheBreak)
{
    // Each copy breaks one rule. noMagazine zeroes the magazine field of entry 39. cut drops the
    // last 5 bytes. tooLong claims 8 extra bytes past the end. oversized claims 256 extra bytes
    // with the bytes present, while 255 is accepted elsewhere.
    Bytes noMagazine = Entries(40);
    std::memset(&noMagazine[30 * 39], 0, 4);
    Bytes cut = Entries(40);
    cut.resize(cut.size() - 5);
    Bytes tooLong = Entries(40);
    tooLong[30 * 39 + 26] = 8;  // claims extra data past the end
    Bytes oversized = Entries(3, 0);
    oversized[26] = 0;
    oversized[27] = 1;  // 256 bytes of extra data
    oversized.resize(oversized.size() + 256);
    for (const Bytes* data : {&noMagazine, &cut, &tooLong, &oversized}) {
        PacketLog log;
        EXPECT_EQ(ActivityUpload::SendPackets(data->data(), uint32_t(data->size()), kUser, kVersion, log.Sender()),
                  ActivityUpload::kInvalid);
        // No send happens at all, so the whole packet is checked before its first byte goes out.
        EXPECT_EQ(log.calls, 0u) << "the break lies in the first packet";
    }
    // A break in the second packet: the first has gone out whole, the entries of the
    // second before the break do not.
    for (const uint32_t broken : {50u, 55u, 60u}) {
        SCOPED_TRACE(broken);
        Bytes data = Entries(61);
        std::memset(&data[30 * broken], 0, 4);
        PacketLog log;
        EXPECT_EQ(ActivityUpload::SendPackets(data.data(), uint32_t(data.size()), kUser, kVersion, log.Sender()),
                  ActivityUpload::kInvalid);
        EXPECT_EQ(log.Counts(), std::vector<uint32_t>{50});
        EXPECT_EQ(log.Joined(), Bytes(data.begin(), data.begin() + 30 * 50));
    }
}

// ---- the record around an upload -------------------------------------------------------

TEST_F(ActivityTest, SuccessDeletesTheRecordFailureKeepsItWhole)
{
    const Bytes sixtyOne = Entries(61);
    WriteRecord(sixtyOne);
    PacketLog failing;
    // Sender(1) lets call 0 succeed and fails call 1. The upload answers 0, yet the record must
    // still hold all 61 entries, including the 50 already sent.
    EXPECT_EQ(ActivityUpload::UploadFile(kUser, kVersion, failing.Sender(1)), 0);
    EXPECT_EQ(failing.Counts(), std::vector<uint32_t>{50});
    EXPECT_EQ(Record(), sixtyOne) << "the whole record stays after the first packet went out";
    EXPECT_FALSE(Exists(&ActivityRecord::AsidePath));

    // The next upload sends the first packet again.
    PacketLog log;
    // A full retry starts again from entry 0; success answers 1 and removes both the record and
    // the aside copy.
    EXPECT_EQ(ActivityUpload::UploadFile(kUser, kVersion, log.Sender()), 1);
    EXPECT_EQ(log.Counts(), (std::vector<uint32_t>{50, 11}));
    EXPECT_FALSE(Exists(&ActivityRecord::RecordPath));
    EXPECT_FALSE(Exists(&ActivityRecord::AsidePath));
}

TEST_F(ActivityTest, ShortRecordIsKeptAndBrokenRecordIsDeleted)
{
    // A record this short is left for later and sends nothing: log.calls is still 0 after both
    // uploads, as checked below.
    const Bytes short_ = Entries(34);  // 1020 bytes
    WriteRecord(short_);
    PacketLog log;
    EXPECT_EQ(ActivityUpload::UploadFile(kUser, kVersion, log.Sender()), 0);
    EXPECT_EQ(Record(), short_);

    Bytes broken = Entries(40);
    // Zeroing the magazine field of entry 20 breaks the first packet. The file is deleted without
    // any packet going out.
    std::memset(&broken[30 * 20], 0, 4);
    WriteRecord(broken);
    EXPECT_EQ(ActivityUpload::UploadFile(kUser, kVersion, log.Sender()), 0);
    EXPECT_EQ(log.calls, 0u);
    EXPECT_FALSE(Exists(&ActivityRecord::RecordPath));
    EXPECT_FALSE(Exists(&ActivityRecord::AsidePath));

    // Broken past the first packet: that packet has gone out, and the file goes all the same.
    broken = Entries(61);
    std::memset(&broken[30 * 55], 0, 4);
    WriteRecord(broken);
    PacketLog partly;
    EXPECT_EQ(ActivityUpload::UploadFile(kUser, kVersion, partly.Sender()), 0);
    EXPECT_EQ(partly.Counts(), std::vector<uint32_t>{50});
    EXPECT_FALSE(Exists(&ActivityRecord::RecordPath));
    EXPECT_FALSE(Exists(&ActivityRecord::AsidePath));
}

TEST_F(ActivityTest, AVisitRecordedDuringTheUploadIsKept)
{
    const Bytes sixtyOne = Entries(61);
    // Succeeds: only the new visit is left.
    WriteRecord(sixtyOne);
    PacketLog log;
    bool visited = false;
    // visitOnce records one 3-second visit (page 77) just before the first packet is sent, that
    // is, while the upload is running.
    auto visitOnce = [&] {
        if (!visited)
            Visit();
        visited = true;
    };
    EXPECT_EQ(ActivityUpload::UploadFile(kUser, kVersion, log.Sender(-1, visitOnce)), 1);
    // The packets carry exactly the old 61 entries; the visit written during the upload is not
    // among them and is all that remains afterwards.
    EXPECT_EQ(log.Joined(), sixtyOne);
    Bytes after = Record();
    ASSERT_EQ(after.size(), 32u);
    EXPECT_EQ(U32(&after[4]), 77u);

    // Fails: the old record goes back in front of the new visit.
    WriteRecord(sixtyOne);
    // The flag is reset so the failing upload also records one visit during its run.
    visited = false;
    PacketLog failing;
    EXPECT_EQ(ActivityUpload::UploadFile(kUser, kVersion, failing.Sender(1, visitOnce)), 0);
    after = Record();
    ASSERT_EQ(after.size(), sixtyOne.size() + 32);
    // After the failure the old record comes first and the new visit follows it at offset 1830,
    // with nothing left at the aside path.
    EXPECT_TRUE(std::equal(sixtyOne.begin(), sixtyOne.end(), after.begin()));
    EXPECT_EQ(U32(&after[sixtyOne.size() + 4]), 77u);
    EXPECT_FALSE(Exists(&ActivityRecord::AsidePath));
}

TEST_F(ActivityTest, ACopyLeftAsideByAnEndedRunGoesFirst)
{
    // A reader that ended during an upload left the copy aside; visits went on meanwhile.
    const Bytes older = Entries(30);
    char16_t aside[kMaxPath] = {}, record[kMaxPath] = {};
    ASSERT_TRUE(ActivityRecord::AsidePath(aside));
    ASSERT_TRUE(ActivityRecord::RecordPath(record));
    WriteRecord(older);
    ASSERT_TRUE(KVFile::MoveFile(record, aside));
    Bytes newer = Entries(10);
    // Changing entry 0's byte 4 to 0xEE tells the newer entries apart from the older ones in the
    // joined output.
    newer[4] = 0xEE;
    WriteRecord(newer);
    // PendingBytes counts both files: 30 × 30 + 10 × 30 = 1200.
    EXPECT_EQ(ActivityRecord::PendingBytes(), 1200u);

    PacketLog log;
    EXPECT_EQ(ActivityUpload::UploadFile(kUser, kVersion, log.Sender()), 1);
    Bytes both = older;
    both.insert(both.end(), newer.begin(), newer.end());
    // The aside copy's entries are sent before the current record's, so the older visits keep
    // their place in front.
    EXPECT_EQ(log.Joined(), both);
    EXPECT_EQ(ActivityRecord::PendingBytes(), 0u);
}

}  // namespace
