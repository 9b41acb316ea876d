// The built reduced reader keeps usage statistics: a content page shown longer than two
// seconds is added to "actrec.dat" when it is left, the viewer closes or the reader ends, and
// once the record holds more than 1024 bytes the worker's idle step uploads it to the double
// in packets of at most 50 entries and deletes it.
#include "ActivityRecord.h"
#include "AppController.h"
#include "DataFolders.h"
#include "HomeRunFixture.h"
#include "KVFile.h"
#include "platform/PlatformPaths.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

using namespace e2e;

constexpr uint32_t kUserId = 10001;
constexpr uint32_t kSampleId = 5001;  // spring.hmag
const std::vector<uint8_t> kNoRecord;

class ActivityUploadRunTest : public HomeRunFixture {
protected:
    // The record of the sample user, through the reader's own paths: written with bytes,
    // or read (empty when there is none).
    std::vector<uint8_t> Record(const std::vector<uint8_t>* write = nullptr)
    {
        plat::SetProgramFolder(m_prog.string());
        DataFolders::Instance().SetUserId(kUserId);
        std::vector<uint8_t> bytes;
        char16_t path[kMaxPath] = {};
        KVFile file;
        if (ActivityRecord::RecordPath(path)) {
            if (write) {
                if (file.Open(path, KVFile::kCreateAlwaysWrite, KVFile::kShareNone))
                    file.Write(write->data(), uint32_t(write->size()));
            } else if (file.Open(path, KVFile::kOpenExistingRead, KVFile::kShareReadWrite)) {
                bytes.resize(file.GetSize());
                file.Read(bytes.data(), uint32_t(bytes.size()));
            }
        }
        file.Close();
        DataFolders::ResetForTests();
        AppController::ResetForTests();
        plat::SetProgramFolder("");
        return bytes;
    }
};

// 34 earlier events of the sample (1020 bytes, not yet enough for an upload) and a page shown
// for three seconds: the visit passes 1024 bytes, and the request of the home screen the
// viewer goes back to (the account data) leaves the worker idle with the record to upload.
TEST_F(ActivityUploadRunTest, AVisitPastTheLimitIsUploadedAndTheRecordDeleted)
{
    std::vector<uint8_t> seed;
    for (int i = 0; i < 34; ++i) {
        std::vector<uint8_t> e(30, 0);
        e[0] = uint8_t(kSampleId);
        e[1] = uint8_t(kSampleId >> 8);
        e[25] = 2;
        seed.insert(seed.end(), e.begin(), e.end());
    }
    Record(&seed);
    ASSERT_EQ(Record().size(), 1020u);

    StartDouble();
    const std::string sample = std::string(QUILLORA_SAMPLE_MAGAZINES) + "/spring.hmag";
    // The viewer opens on the cover; Right goes to the catalog, then to the content pages 2 and 3.
    const ReaderRun run = RunReader("waitmsg 0x3003 30000;key press Right;wait 300;key press Right;wait 3200;"
                                    "key press Right;wait 300;state turned;key press F2;waitmsg 0x3017 30000;wait 1000;"
                                    "state home;quit",
                                    30, QUILLORA_READER_REDUCED, {sample});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(Field(run.states.at("turned"), "screen"), "viewer");
    EXPECT_EQ(Field(run.states.at("home"), "screen"), "main");

    EXPECT_TRUE(Record().empty()) << "the uploaded record is deleted";
    const std::string log = RequestLog();
    const std::regex packet("0x8105 activity upload count=([0-9]+) entries=([0-9]+)\n");
    int packets = 0, entries = 0;
    for (std::sregex_iterator m(log.begin(), log.end(), packet), end; m != end; ++m) {
        ++packets;
        const int count = std::stoi((*m)[1]);
        EXPECT_EQ(count, std::stoi((*m)[2])) << "the head counts the entries the packet holds";
        EXPECT_LE(count, 50);
        entries += count;
    }
    EXPECT_EQ(packets, 1) << log;
    // The seeded events, the visit, and maybe events of the page.
    EXPECT_GE(entries, 35) << log;
    EXPECT_EQ(Count(log, "0x8105 activity upload"), packets) << "no packet refused: " << log;
}


// The visits of a record: (page id, duration in seconds) of every visit entry, walked as the
// upload walks the file.
std::vector<std::pair<uint32_t, uint32_t>> Visits(const std::vector<uint8_t>& bytes)
{
    std::vector<std::pair<uint32_t, uint32_t>> visits;
    auto u32 = [&](size_t at) {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
               uint32_t(bytes[at + 3]) << 24;
    };
    for (size_t at = 0; at + 30 <= bytes.size();) {
        const uint32_t extra = u32(at + 26);
        if (bytes[at + 25] == 1 && extra == 2 && at + 32 <= bytes.size())
            visits.emplace_back(u32(at + 4), uint32_t(bytes[at + 30] | bytes[at + 31] << 8));
        at += 30 + extra;
    }
    return visits;
}

// Page 2 of the sample is read for 11 seconds of the virtual clock; then the reader leaves it
// in one of three ways and stays 120 seconds more. Only the reading counts.
TEST_F(ActivityUploadRunTest, AVisitEndsWhenThePageIsLeftTheViewerClosesOrTheReaderEnds)
{
    struct Case {
        const char* how;
        std::string steps;
        const char* key;  // what the state line says after it, when it is asked
        const char* value;
    };
    const Case cases[] = {
        {"closing the viewer", "key press F2;wait 300;state after;wait 120000;", "screen", "main"},
        {"turning back to the catalog", "key press Left;wait 300;state after;wait 120000;", "page", "1"},
        {"ending the reader", "", nullptr, nullptr},
    };
    const std::string sample = std::string(QUILLORA_SAMPLE_MAGAZINES) + "/spring.hmag";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Record(&kNoRecord);
        StartDouble();
        const ReaderRun run = RunReader("waitmsg 0x3003 30000;key press Right;wait 300;key press Right;wait 300;"
                                        "state reading;wait 11000;" + c.steps + "quit",
                                        30, QUILLORA_READER_REDUCED, {sample});
        StopDouble();
        ASSERT_EQ(run.status, 0) << run.errors;
        ExpectFields(run.states.at("reading"), {{"screen", "viewer"}, {"page", "2"}, {"pageid", "102"}});
        if (c.key) {
            EXPECT_EQ(Field(run.states.at("after"), c.key), c.value) << run.states.at("after");
        }
        const auto visits = Visits(Record());
        ASSERT_EQ(visits.size(), 1u) << "page 2 alone: the cover's 300 ms leave no visit";
        EXPECT_EQ(visits[0].first, 102u);
        // The stamps count whole seconds of the clock: 11 s of reading span 11 or 12 of them.
        EXPECT_GE(visits[0].second, 11u);
        EXPECT_LE(visits[0].second, 12u);
    }
}

}  // namespace
