// The built Pocket PC reader, run headless in a temporary program folder: first screen,
// single instance, and the purge-and-quit message sent from outside.
#include "ReaderProcess.h"
#include "SameImage.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "platform/ImageCodec.h"
#include "platform/PlatformClock.h"
#include "platform/WindowRegistry.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace e2e;

const std::u16string kReaderName = u"羽阅";
constexpr uint32_t kPurgeAndQuit = 0x6000;
constexpr uint32_t kInputPanel = 0x5005;
constexpr int64_t kDayMs = 86400000;

int64_t HostSeconds(int year, int month, int day)
{
    plat::LocalTime t;
    t.year = uint16_t(year);
    t.month = uint16_t(month);
    t.day = uint16_t(day);
    t.hour = 12;
    int64_t seconds = 0;
    EXPECT_TRUE(plat::HostFromLocalTime(t, &seconds));
    return seconds;
}

void WriteWithTime(const fs::path& file, int64_t seconds)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
    const timespec times[2] = {{time_t(seconds), 0}, {time_t(seconds), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

class ReaderRunTest : public ReaderFolderTest {
protected:
    bool PostToReader(uint32_t msg)
    {
        plat::RemoteWindow reader;
        return plat::WindowRegistry::Instance().Find(&kReaderName, &kReaderName, &reader) &&
               plat::WindowRegistry::Instance().Post(reader, msg, 0, 0);
    }

    // This process looks in the same registry as the readers it starts.
    const ScopedEnv m_runtimeEnv{"XDG_RUNTIME_DIR", m_runtime.string()};
};

TEST_F(ReaderRunTest, SplashSecondStartAndPurgeOnRequest)
{
    // The reader's clock starts at the real time and the script moves it on to noon of a
    // 25th; cache files are dated in that month, so their ages by day are known.
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    int year = local.tm_year + 1900, month = local.tm_mon + 1;
    int64_t target = HostSeconds(year, month, 25);
    if (target < int64_t(now) + 3600) {
        month = month == 12 ? 1 : month + 1;
        year += month == 1 ? 1 : 0;
        target = HostSeconds(year, month, 25);
    }
    const int64_t waitMs = (target - int64_t(now)) * 1000;
    // The first frame is the quick registration page, painted as it was created (the splash
    // it covers is checked in process). Back goes to the registration page, whose stopped
    // busy indicator leaves no timer to step through the long wait.
    const std::string script = "frame first\nwaitmsg 6 60000\nframe forward\nkey press f2\n"
                               "waitmsg 0x5005 60000\nframe account\n"
                               "wait " + std::to_string(waitMs / 2) + "\nwait " + std::to_string(waitMs - waitMs / 2) +
                               "\nframe aged\n";
    WriteWithTime(m_prog / "rss" / "old.xml", HostSeconds(year, month, 12));
    WriteWithTime(m_prog / "rss" / "new.xml", HostSeconds(year, month, 20));
    WriteWithTime(m_prog / "save" / "cover" / "kept.jpg", HostSeconds(year, month, 12));
    WriteWithTime(m_prog / "save" / "cover" / "old.jpg", HostSeconds(year, month, 3));
    WriteWithTime(m_prog / "save" / "pic" / "old.jpg", HostSeconds(year, month, 3));
    WriteWithTime(m_prog / "save" / "mag" / "9001.hmag", HostSeconds(year, month, 3));

    ReaderProcess first(HeadlessSettings(script));
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(WaitForFile(m_frames / "first.png", 30));
    plat::Surface logo;
    ASSERT_TRUE(plat::ImageCodec::DecodeFile((m_prog / "icon" / "logo.png").string(), &logo));
    const plat::Surface firstFrame = Frame("first");
    EXPECT_FALSE(SameImage(firstFrame, logo));
    EXPECT_EQ(firstFrame.ColorAt(2, 100), (plat::Color{204, 236, 251}));

    ReaderProcess second(HeadlessSettings(""));
    ASSERT_TRUE(second.Started());
    EXPECT_EQ(second.Wait(30), 0);
    // The first reader dumps this only once it was brought forward (or after a minute).
    EXPECT_TRUE(WaitForFile(m_frames / "forward.png", 20));

    ASSERT_TRUE(PostToReader(kInputPanel));  // redraws the whole screen: the first screen shows
    ASSERT_TRUE(WaitForFile(m_frames / "account.png", 20));
    const plat::Surface account = Frame("account");
    EXPECT_FALSE(SameImage(account, logo));
    EXPECT_EQ(account.ColorAt(2, 100), (plat::Color{204, 236, 251}));

    ASSERT_TRUE(WaitForFile(m_frames / "aged.png", 20));
    ASSERT_TRUE(PostToReader(kPurgeAndQuit));
    EXPECT_EQ(first.Wait(30), 0);
    EXPECT_FALSE(fs::exists(m_prog / "rss" / "old.xml"));
    EXPECT_TRUE(fs::exists(m_prog / "rss" / "new.xml"));
    EXPECT_TRUE(fs::exists(m_prog / "save" / "cover" / "kept.jpg"));
    EXPECT_FALSE(fs::exists(m_prog / "save" / "cover" / "old.jpg"));
    EXPECT_FALSE(fs::exists(m_prog / "save" / "pic"));
    EXPECT_TRUE(fs::exists(m_prog / "save" / "mag" / "9001.hmag"));
}

// Readers started and closed all at once: the later ones bring the first forward while it
// may be ending. Every one ends cleanly and none leaves its registry files behind.
TEST_F(ReaderRunTest, ManyReadersStartingAndQuittingTogether)
{
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<ReaderProcess>> readers;
        for (int i = 0; i < 8; ++i) {
            readers.push_back(std::make_unique<ReaderProcess>(HeadlessSettings("wait 50\nquit\n")));
            ASSERT_TRUE(readers.back()->Started());
        }
        for (auto& reader : readers)
            EXPECT_EQ(reader->Wait(30), 0) << "round " << round;
    }
    std::vector<std::string> left;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(m_runtime / "quillora" / "windows", ec))
        left.push_back(entry.path().filename().string());
    EXPECT_TRUE(left.empty()) << left.size() << " files left, the first " << left.front();
}

// Eight readers started at the same moment on one program folder: exactly one runs (it holds
// on for a while, so that readers running beside it would show), the others bring it forward
// and end, and the lock and registry files go with the readers.
TEST_F(ReaderRunTest, EightReadersStartedTogetherOnOneFolderRunAsOne)
{
    constexpr int kRounds = 3;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::unique_ptr<ReaderProcess>> readers;
        std::vector<fs::path> outputs;
        for (int i = 0; i < 8; ++i) {
            outputs.push_back(m_dir.Path() / ("out-" + std::to_string(round) + "-" + std::to_string(i)));
            readers.push_back(std::make_unique<ReaderProcess>(
                HeadlessSettings("state ran\nwaitmsg 0x7ff0 1500\nquit\n"), std::vector<std::string>{},
                QUILLORA_READER, outputs.back().string()));
            ASSERT_TRUE(readers.back()->Started());
        }
        for (auto& reader : readers)
            EXPECT_EQ(reader->Wait(30), 0) << "round " << round;
        int ran = 0;
        for (const fs::path& output : outputs) {
            std::ifstream in(output);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            ran += text.find("state ran:") != std::string::npos;
        }
        EXPECT_EQ(ran, 1) << "readers that ran together in round " << round;
    }
    std::vector<std::string> left;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(m_runtime / "quillora", ec))
        if (entry.is_regular_file() || entry.is_socket())
            left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{});
}

TEST_F(ReaderRunTest, CloseFromTheScriptEndsWithCodeZero)
{
    ReaderProcess reader(HeadlessSettings("frame start\nquit\n"));
    ASSERT_TRUE(reader.Started());
    EXPECT_EQ(reader.Wait(30), 0);
    EXPECT_TRUE(fs::exists(m_frames / "start.png"));
}

TEST_F(ReaderRunTest, MagazineOnTheCommandLineOpensInTheViewer)
{
    // The sample's first page is a picture; the right key turns to the catalog, page 1, whose
    // number the viewer draws in magenta at the top right.
    const std::string sample = std::string(QUILLORA_SAMPLE_MAGAZINES) + "/spring.hmag";
    ReaderProcess reader(HeadlessSettings("wait 500\nframe first\nkey press right\nwait 500\nframe second\nquit\n"),
                         {sample});
    ASSERT_TRUE(reader.Started());
    EXPECT_EQ(reader.Wait(60), 0);
    const plat::Surface first = Frame("first");
    const plat::Surface second = Frame("second");
    ASSERT_EQ(first.Width(), 240);
    EXPECT_FALSE(SameImage(first, second));
    auto magenta = [](const plat::Surface& s) {
        int n = 0;
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 180; x < 240; ++x)
                n += s.ColorAt(x, y) == plat::Color{255, 0, 255};
        return n;
    };
    EXPECT_EQ(magenta(first), 0);  // page 0 carries no number
    EXPECT_GT(magenta(second), 0);
    // Not the account screen's frame colour: the viewer covers the whole screen.
    EXPECT_NE(second.ColorAt(2, 100), (plat::Color{204, 236, 251}));
}

}  // namespace
