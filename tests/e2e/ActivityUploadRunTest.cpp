// The built reduced reader keeps usage statistics: a content page shown longer than two
// seconds is added to "actrec.dat", and once the record holds more than 1024 bytes the
// worker's idle step uploads it to the double in packets of at most 50 entries and deletes it.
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
    const ReaderRun run = RunReader("waitmsg 0x3003 8000;key press Right;wait 300;key press Right;wait 3200;"
                                    "key press Right;wait 300;state turned;key press F2;waitmsg 0x3017 8000;wait 1000;"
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

}  // namespace
