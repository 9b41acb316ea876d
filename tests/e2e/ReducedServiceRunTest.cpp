// The reduced reader as a program: at start it hangs up a WAP dial-up link and opens the
// Internet network (the platform's recorded calls show it), and the first list after its
// login queues the service's suggestions in "LoadList.dat", each in a file of its own.
#include "HomeRunFixture.h"

#include "platform/PlatformText.h"

#include <algorithm>
#include <set>

namespace e2e {

namespace {

const std::string kInternetEntry = "GPRS\u8FDE\u63A5\u4E92\u8054\u7F51";
const std::string kWapEntry = "\u79FB\u52A8\u68A6\u7F51(GPRS)";
constexpr size_t kRecordSize = 336;
constexpr size_t kStateOffset = 203;

class ReducedReaderRun : public HomeRunFixture {
protected:
    fs::path CallLog() const { return m_dir.Path() / "connection.log"; }
    void UseConnections(const std::string& entries)
    {
        m_extraSettings = {"QUILLORA_CONNECTION=" + entries, "QUILLORA_CONNECTION_LOG=" + CallLog().string()};
    }
    // (magazine id, download state) of every record of the user's "LoadList.dat".
    std::vector<std::pair<uint32_t, uint8_t>> DownloadRecords()
    {
        std::vector<std::pair<uint32_t, uint8_t>> out;
        for (const auto& e : fs::recursive_directory_iterator(m_prog)) {
            if (e.path().filename() != "LoadList.dat")
                continue;
            const std::string bytes = ReadAll(e.path());
            for (size_t at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize) {
                const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
                out.emplace_back(uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24), p[kStateOffset]);
            }
        }
        return out;
    }
};

}  // namespace

TEST_F(ReducedReaderRun, WapLinkIsHungUpAndTheInternetOpened)
{
    StartDouble();
    UseConnections(kWapEntry + "," + kInternetEntry);
    const ReaderRun run = RunReader("waitmsg 0x3003 30000;quit", 20, QUILLORA_READER_REDUCED);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(ReadAll(CallLog()), "list 2\nhangup " + kWapEntry + " ok\nopen internet ok\n");
    // The login found the service by its name: this build reads no "ipconfig.ini".
    EXPECT_EQ(Count(ReadAll(m_dir.Path() / "requests.log"), "0x8003 login"), 0) << "the log is written at stop";
    StopDouble();
    EXPECT_EQ(Count(ReadAll(m_dir.Path() / "requests.log"), "0x8003 login"), 1);
}

TEST_F(ReducedReaderRun, InternetLinkFirstIsLeftAlone)
{
    UseConnections(kInternetEntry + "," + kWapEntry);
    const ReaderRun run = RunReader("quit", 20, QUILLORA_READER_REDUCED);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(ReadAll(CallLog()), "list 2\n");
}

TEST_F(ReducedReaderRun, PocketPcReaderKeepsItsConnectionTypeChoice)
{
    UseConnections(kWapEntry);
    const ReaderRun run = RunReader("quit", 20);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(ReadAll(CallLog()), "") << "it reads the active entry's name and hangs nothing up";
}

TEST_F(ReducedReaderRun, FirstListQueuesTheSuggestedMagazines)
{
    StartDouble({"--suggest", "5001,5002"});
    UseConnections(kInternetEntry);
    // Tab 1's list; the queued magazines start downloading in the background after it.
    const ReaderRun run =
        RunReader("key press Right;" + kTab1Ready + ";waitmsg 0x3007 30000;quit", 40, QUILLORA_READER_REDUCED);
    EXPECT_EQ(run.status, 0) << run.errors;
    // The queue runs in the background, and the one it starts is moved to the front, so
    // the order on disk depends on how far it got before the quit.
    auto records = DownloadRecords();
    std::sort(records.begin(), records.end());
    const std::vector<std::pair<uint32_t, uint8_t>> expected{{5001, 2}, {5002, 2}};
    EXPECT_EQ(records, expected);
    StopDouble();
    EXPECT_EQ(Count(ReadAll(m_dir.Path() / "requests.log"), "0x8101 magazine list kind=0 variant=3"), 1)
        << ReadAll(m_dir.Path() / "requests.log");
}

// The magazine files the reader keeps: (id in the header, id of the page record the first
// table entry points at) of each.
std::set<std::pair<uint32_t, uint32_t>> StoredMagazines(const fs::path& folder)
{
    std::set<std::pair<uint32_t, uint32_t>> out;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (e.path().extension() != ".hmag")
            continue;
        const std::string bytes = ReadAll(e.path());
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
        auto u32 = [&](size_t at) {
            return at + 4 <= bytes.size()
                       ? uint32_t(p[at] | p[at + 1] << 8 | p[at + 2] << 16 | uint32_t(p[at + 3]) << 24)
                       : 0u;
        };
        out.emplace(u32(4), u32(u32(56) + 8));
    }
    return out;
}

// Two suggested editions of one issue, neither made for this screen: the name rule gives both
// one file name. Both download in the background, each into a file of its own, and each opens
// from the download board on its own pages (the covers are pages 100 and 300).
TEST_F(ReducedReaderRun, TwoSuggestedEditionsOfOneIssueEachKeepAFileOfTheirOwn)
{
    const std::string samples = QUILLORA_SAMPLE_MAGAZINES;
    StartDouble({"--magazine", "5003=" + samples + "/autumn.hmag", "--suggest", "5001,5003", "--paid", "5003"});
    UseConnections(kInternetEntry);
    const ReaderRun fetch = RunReader("key press Right;" + kTab1Ready +
                                          ";waitmsg 0x300B 30000;waitmsg 0x300B 30000;quit",
                                      60, QUILLORA_READER_REDUCED);
    ASSERT_EQ(fetch.status, 0) << fetch.errors;
    EXPECT_EQ(fetch.errors.find("not seen"), std::string::npos) << "both downloads complete: " << fetch.errors;
    const std::set<std::pair<uint32_t, uint32_t>> expected{{5001, 100}, {5003, 300}};
    EXPECT_EQ(StoredMagazines(m_prog), expected);

    // The board's third page lists what came in the background, one magazine a page: Right
    // goes to the list, Down to the next row, Enter to the read button, Enter opens.
    std::set<std::pair<uint32_t, uint32_t>> opened;
    for (const std::string row : {"", "key press Down;"}) {
        const ReaderRun open = RunReader("waitmsg 0x3003 30000;wait 100;key press Down;key press Down;key press Down;"
                                         "wait 10;key press Right;" + row + "key press Enter;key press Enter;"
                                         "wait 300;state opened;frame opened;quit",
                                         30, QUILLORA_READER_REDUCED);
        ASSERT_EQ(open.status, 0) << open.errors;
        const std::string state = open.states.at("opened");
        EXPECT_EQ(Field(state, "screen"), "viewer") << state;
        // A field the line lacks counts as 0 (not built as "0" + field: -Wrestrict in GCC 12).
        const auto number = [&state](const char* key) {
            const std::string value = Field(state, key);
            return value.empty() ? 0ul : std::stoul(value);
        };
        opened.emplace(number("magazine"), number("pageid"));
    }
    EXPECT_EQ(opened, expected);
}

}  // namespace e2e
