// The built Pocket PC reader, run headless in a temporary program folder: first screen,
// single instance, and the purge-and-quit message sent from outside.
#include "ScopedEnv.h"
#include "TempDir.h"
#include "platform/ImageCodec.h"
#include "platform/PlatformClock.h"
#include "platform/WindowRegistry.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::u16string kReaderName = u"羽阅";
constexpr uint32_t kPurgeAndQuit = 0x6000;
constexpr uint32_t kInputPanel = 0x5005;
constexpr int64_t kDayMs = 86400000;

// A reader process with its own environment; killed if the test leaves it running.
class ReaderProcess {
public:
    ReaderProcess(const std::vector<std::string>& settings, const std::vector<std::string>& arguments = {})
    {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "QUILLORA_", 9) != 0 && std::strncmp(*e, "XDG_RUNTIME_DIR=", 16) != 0)
                env.push_back(*e);
        env.insert(env.end(), settings.begin(), settings.end());
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = QUILLORA_READER;
        std::vector<std::string> args{program};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
            m_pid = -1;
    }
    ~ReaderProcess()
    {
        if (m_pid > 0 && !m_done) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    bool Started() const { return m_pid > 0; }
    // The exit code, or -1 when it did not end within the time.
    int Wait(int seconds)
    {
        const auto until = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < until) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_done = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

private:
    pid_t m_pid = -1;
    bool m_done = false;
};

bool WaitForFile(const fs::path& file, int seconds)
{
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < until) {
        // Frames are written whole before the next step; a size above zero is enough.
        std::error_code ec;
        if (fs::exists(file, ec) && fs::file_size(file, ec) > 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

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

bool SameImage(const plat::Surface& a, const plat::Surface& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int32_t y = 0; y < a.Height(); ++y)
        if (std::memcmp(a.Row(y), b.Row(y), size_t(a.Width()) * 4) != 0)
            return false;
    return true;
}

class ReaderRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_prog = m_dir.Path() / "prog";
        m_frames = m_dir.Path() / "frames";
        m_runtime = m_dir.Path() / "rt";
        fs::create_directories(m_prog);
        fs::create_directories(m_runtime);
        fs::copy(QUILLORA_ICON_DATA_DIR, m_prog / "icon", fs::copy_options::recursive);
        // This process looks in the same registry as the readers it starts.
        m_runtimeEnv.emplace("XDG_RUNTIME_DIR", m_runtime.string());
    }

    std::vector<std::string> Settings(const std::string& script) const
    {
        return {"QUILLORA_BACKEND=headless", "QUILLORA_PROGRAM_DIR=" + m_prog.string(),
                "QUILLORA_FRAMES=" + m_frames.string(), "QUILLORA_SCRIPT=" + script,
                "XDG_RUNTIME_DIR=" + m_runtime.string()};
    }

    bool PostToReader(uint32_t msg)
    {
        plat::RemoteWindow reader;
        return plat::WindowRegistry::Instance().Find(&kReaderName, &kReaderName, &reader) &&
               plat::WindowRegistry::Instance().Post(reader, msg, 0, 0);
    }

    plat::Surface Frame(const std::string& name)
    {
        plat::Surface s;
        EXPECT_TRUE(plat::ImageCodec::DecodeFile((m_frames / (name + ".png")).string(), &s)) << name;
        return s;
    }

    TempDir m_dir;
    fs::path m_prog, m_frames, m_runtime;
    std::optional<ScopedEnv> m_runtimeEnv;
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

    ReaderProcess first(Settings(script));
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(WaitForFile(m_frames / "first.png", 30));
    plat::Surface logo;
    ASSERT_TRUE(plat::ImageCodec::DecodeFile((m_prog / "icon" / "logo.png").string(), &logo));
    const plat::Surface firstFrame = Frame("first");
    EXPECT_FALSE(SameImage(firstFrame, logo));
    EXPECT_EQ(firstFrame.ColorAt(2, 100), (plat::Color{204, 236, 251}));

    ReaderProcess second(Settings(""));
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

TEST_F(ReaderRunTest, CloseFromTheScriptEndsWithCodeZero)
{
    ReaderProcess reader(Settings("frame start\nquit\n"));
    ASSERT_TRUE(reader.Started());
    EXPECT_EQ(reader.Wait(30), 0);
    EXPECT_TRUE(fs::exists(m_frames / "start.png"));
}

TEST_F(ReaderRunTest, MagazineOnTheCommandLineOpensInTheViewer)
{
    // The sample's first page is a picture; the right key turns to the catalog, page 1, whose
    // number the viewer draws in magenta at the top right.
    const std::string sample = std::string(QUILLORA_SAMPLE_MAGAZINES) + "/spring.hmag";
    ReaderProcess reader(Settings("wait 500\nframe first\nkey press right\nwait 500\nframe second\nquit\n"),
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
