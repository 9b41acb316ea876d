#include "PlatformTestFixture.h"

#include "platform/WindowRegistry.h"

#include "ScopedEnv.h"
#include "TempDir.h"

#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <memory>
#include <set>
#include <thread>

using namespace plat;

// Runs in a child process started by the tests below: one window, a message loop
// that answers the activate message by writing a file and ends on close.
namespace {

Result ChildProc(Handle w, uint32_t msg, WParam wp, LParam lp)
{
    if (msg == MsgActivate) {
        std::ofstream(std::string(std::getenv("QUILLORA_TEST_ACTIVATED"))) << "1";
        return 0;
    }
    if (msg == MsgDestroy) {
        PostQuitMessage(3);
        return 0;
    }
    return DefWindowProc(w, msg, wp, lp);
}

[[noreturn]] void RunChildWindow()
{
    // Real time here: the parent waits on this process in real time.
    UseRealTicks();
    RegisterWindowClass(u"ReaderClass", ChildProc);
    CreateWindow(u"ReaderClass", u"阅读器", StyleVisible);
    std::ofstream(std::string(std::getenv("QUILLORA_TEST_READY"))) << "1";
    Message m;
    while (GetMessage(&m))
        DispatchMessage(m);
    _exit(int(m.wparam));
}

bool WaitForFile(const std::string& path, int ms)
{
    for (int waited = 0; waited < ms; waited += 10) {
        if (std::ifstream(path))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

class PlatformRegistry : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        m_env.emplace_back(std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", m_dir.Str()));
        m_env.emplace_back(std::make_unique<ScopedEnv>("QUILLORA_TEST_READY", m_dir.Str() + "/ready"));
        m_env.emplace_back(std::make_unique<ScopedEnv>("QUILLORA_TEST_ACTIVATED", m_dir.Str() + "/activated"));
    }
    void TearDown() override
    {
        if (m_child > 0) {
            kill(m_child, SIGKILL);
            waitpid(m_child, nullptr, 0);
        }
        m_env.clear();
        PlatformTest::TearDown();
    }

    // A fresh process that runs RunChildWindow (exec, so no thread of ours is copied half-way).
    void StartChild()
    {
        m_child = fork();
        ASSERT_GE(m_child, 0);
        if (m_child == 0) {
            setenv("QUILLORA_TEST_CHILD_WINDOW", "1", 1);
            freopen("/dev/null", "w", stdout);
            execl("/proc/self/exe", "child", "--gtest_filter=PlatformRegistryChild.Window", nullptr);
            _exit(126);
        }
        ASSERT_TRUE(WaitForFile(m_dir.Str() + "/ready", 10000));
    }

    // Reaps the child in the background so that its end is visible to the registry.
    int ReapChild()
    {
        int status = 0;
        waitpid(m_child, &status, 0);
        m_child = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    TempDir m_dir;
    std::vector<std::unique_ptr<ScopedEnv>> m_env;  // put back in TearDown
    pid_t m_child = -1;
};

}  // namespace

TEST(PlatformRegistryChild, Window)
{
    if (!std::getenv("QUILLORA_TEST_CHILD_WINDOW"))
        GTEST_SKIP() << "only runs as the child of the registry tests";
    SelectBackend("headless");
    RunChildWindow();
}

TEST_F(PlatformRegistry, SecondProcessFindsTheWindowAndBringsItForward)
{
    StartChild();
    std::u16string cls = u"ReaderClass", title = u"阅读器", other = u"其他";
    Handle found = FindWindow(&cls, &title);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(FindWindow(&cls, &other), nullptr);
    EXPECT_EQ(FindWindow(nullptr, &title), found);
    EXPECT_FALSE(IsWindow(found));  // not one of ours
    EXPECT_TRUE(SetForegroundWindow(found));
    EXPECT_TRUE(WaitForFile(m_dir.Str() + "/activated", 5000));
}

TEST_F(PlatformRegistry, CloseAndWaitEndsTheOwningProcess)
{
    StartChild();
    std::u16string title = u"阅读器";
    Handle found = FindWindow(nullptr, &title);
    ASSERT_NE(found, nullptr);
    const std::string socket = WindowRegistry::Directory() + "/" + std::to_string(m_child) + ".sock";
    EXPECT_TRUE(std::filesystem::exists(socket));
    int code = -1;
    std::thread reaper([&] { code = ReapChild(); });
    EXPECT_TRUE(CloseWindowAndWait(found, 10000));
    reaper.join();
    EXPECT_EQ(code, 3);
    EXPECT_EQ(FindWindow(nullptr, &title), nullptr);
    // Its socket went with its last window.
    EXPECT_FALSE(std::filesystem::exists(socket));
}

// The listening thread and its socket live exactly as long as this process has a window.
TEST_F(PlatformRegistry, ListenerEndsWithTheLastWindow)
{
    const std::string socket = WindowRegistry::Directory() + "/" + std::to_string(getpid()) + ".sock";
    Handle first = MakeWindow(u"ReaderClass", u"阅读器");
    Handle second = MakeWindow(u"ReaderClass", u"二");
    EXPECT_TRUE(WindowRegistry::Instance().IsListening());
    EXPECT_TRUE(std::filesystem::exists(socket));
    DestroyWindow(first);
    EXPECT_TRUE(WindowRegistry::Instance().IsListening());
    DestroyWindow(second);
    EXPECT_FALSE(WindowRegistry::Instance().IsListening());
    EXPECT_FALSE(std::filesystem::exists(socket));
    std::error_code ec;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(WindowRegistry::Directory(), ec), {}), 0);
    // A new window listens again.
    Handle again = MakeWindow(u"ReaderClass", u"阅读器");
    EXPECT_TRUE(std::filesystem::exists(socket));
    DestroyWindow(again);
    EXPECT_FALSE(std::filesystem::exists(socket));
}

TEST_F(PlatformRegistry, EntriesOfDeadProcessesAreIgnoredAndRemoved)
{
    StartChild();
    kill(m_child, SIGKILL);
    ReapChild();
    std::u16string title = u"阅读器";
    EXPECT_EQ(FindWindow(nullptr, &title), nullptr);
    // A process that is gone needs no waiting.
    RemoteWindow gone;
    gone.pid = 0x3FFFFFF0;
    EXPECT_TRUE(WindowRegistry::Instance().CloseAndWait(gone, 0));
}

TEST_F(PlatformRegistry, OwnWindowsAreFoundLocallyNotThroughTheRegistry)
{
    Handle w = MakeWindow(u"ReaderClass", u"阅读器");
    EXPECT_TRUE(WindowRegistry::Instance().List().empty());
    std::u16string title = u"阅读器";
    EXPECT_EQ(FindWindow(nullptr, &title), w);
}

// A process killed with its window open leaves its entry and its socket, and one killed while
// registering a half-written entry; the next start removes those, and nothing of a process
// that still runs.
TEST_F(PlatformRegistry, WhatKilledProcessesLeftIsRemovedAndNothingOfTheLiving)
{
    StartChild();
    const int dead = m_child;
    kill(m_child, SIGKILL);
    ReapChild();
    namespace fs = std::filesystem;
    const fs::path dir = WindowRegistry::Directory();
    std::ofstream(dir / (std::to_string(dead) + "-8.win.tmp")) << "half";
    std::ofstream(dir / "1.sock") << "";  // process 1 runs
    std::ofstream(dir / "1-4.win.tmp") << "";
    std::ofstream(dir / "notes.txt") << "";
    Handle own = MakeWindow(u"ReaderClass", u"阅读器");
    auto listing = [&] {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            names.insert(e.path().filename().string());
        return names;
    };
    const std::set<std::string> before = listing();
    EXPECT_TRUE(before.count(std::to_string(dead) + ".sock"));
    EXPECT_EQ(before.size(), 8u) << "the killed child's entry and socket, the planted files, our own two";
    WindowRegistry::Instance().RemoveStale();
    std::set<std::string> kept = listing();
    const std::string self = std::to_string(getpid());
    EXPECT_EQ(kept, (std::set<std::string>{"1.sock", "1-4.win.tmp", "notes.txt", self + ".sock",
                                          self + "-" + std::to_string(WindowTable::ToNumber(own)) + ".win"}));
    DestroyWindow(own);
}
