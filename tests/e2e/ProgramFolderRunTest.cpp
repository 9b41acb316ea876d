// The built reader and its program folder: one reader per folder however the folder is
// reached, the side files killed readers left removed at the next start (and nothing
// through a link), and a display
// that cannot be opened ending the reader with a message.
#include "ReaderProcess.h"
#include "platform/WindowRegistry.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace e2e;

// The first reader says it runs, then holds on (real time) until the test ends it.
const char kHoldingScript[] = "state ran\nwaitmsg 0x7ff0 60000\nquit\n";
const char kQuickScript[] = "state ran\nquit\n";
// An unprivileged user for the cases that permission bits make: root passes them by.
constexpr uid_t kNobody = 65534;

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool WaitForText(const fs::path& path, const std::string& text, int seconds)
{
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < until) {
        if (ReadText(path).find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Every file of the program folder with its size and write time: what a reader saved.
std::map<std::string, std::string> Snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        struct stat st {};
        if (e.is_regular_file() && stat(e.path().c_str(), &st) == 0)
            files[fs::relative(e.path(), folder).string()] =
                std::to_string(st.st_size) + "@" + std::to_string(st.st_mtim.tv_sec) + "." +
                std::to_string(st.st_mtim.tv_nsec);
    }
    return files;
}

// A process id that no process has now: a child that ended.
int EndedProcessId()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return int(child);
}

// The test's own folders let every user through to the folders inside them.
void OpenTheWayTo(const fs::path& folder)
{
    for (fs::path p = folder; p != p.root_path() && p.string().rfind("/tmp", 0) == 0; p = p.parent_path())
        chmod(p.c_str(), 0711);
}

// Makes the folders, and everything in them, the user's.
::testing::AssertionResult GiveTo(uid_t user, const std::vector<fs::path>& folders)
{
    for (const fs::path& own : folders) {
        if (lchown(own.c_str(), user, user) != 0)
            return ::testing::AssertionFailure() << own;
        for (const auto& e : fs::recursive_directory_iterator(own))
            if (lchown(e.path().c_str(), user, user) != 0)
                return ::testing::AssertionFailure() << e.path();
    }
    return ::testing::AssertionSuccess();
}

// The program and arguments that start the reader as the user, through the system's own tool
// (root, or the user the test runs as: the reader itself).
struct StartAs {
    std::string program;
    std::vector<std::string> arguments;
};

StartAs As(uid_t user)
{
    if (user == geteuid())
        return {QUILLORA_READER, {}};
    return {"/usr/bin/setpriv",
            {"--reuid=" + std::to_string(user), "--regid=" + std::to_string(user), "--clear-groups", "--",
             QUILLORA_READER}};
}

class ProgramFolderRunTest : public ReaderFolderTest {
protected:
    ~ProgramFolderRunTest() override
    {
        if (!m_mounted.empty())
            umount2(m_mounted.c_str(), MNT_DETACH);
    }

    // Settings of a headless reader on program folder `prog` with run-time folder `runtime`.
    std::vector<std::string> Settings(const std::string& script, const fs::path& prog, const fs::path& runtime) const
    {
        std::vector<std::string> settings = HeadlessSettings(script);
        settings[1] = "QUILLORA_PROGRAM_DIR=" + prog.string();
        settings[4] = "XDG_RUNTIME_DIR=" + runtime.string();
        return settings;
    }

    fs::path Output(const std::string& name) const { return m_dir.Path() / name; }

public:
    std::string m_mounted;  // a bind mount the test made, taken away when it ends
};

// How the second reader reaches the program folder of the first, and where it keeps its
// run-time files. `brought` is whether it can see the first reader's window to bring it
// forward; it ends either way. An empty program path: the case cannot be made here.
struct SecondStart {
    const char* name;
    std::function<fs::path(ProgramFolderRunTest&, const fs::path& prog, const fs::path& root)> prog;
    std::function<fs::path(const fs::path& runtime, const fs::path& root)> runtime;
    bool brought;
};

fs::path SameFolder(ProgramFolderRunTest&, const fs::path& prog, const fs::path&)
{
    return prog;
}

fs::path SameRuntime(const fs::path& runtime, const fs::path&)
{
    return runtime;
}

fs::path OtherRuntime(const fs::path&, const fs::path& root)
{
    return root / "rt-other";
}

}  // namespace

// Two readers started on one program folder: whichever way the second reaches it, the first
// runs on alone, the second ends without running (and without saving anything), and the
// first still holds every record as it saved it.
TEST_F(ProgramFolderRunTest, TwoReadersOnOneFolderRunAsOneHoweverTheyReachIt)
{
    const SecondStart cases[] = {
        {"another run-time folder", SameFolder, OtherRuntime, false},
        {"a linked path",
         [](ProgramFolderRunTest&, const fs::path& prog, const fs::path& root) {
             fs::create_directory_symlink(prog, root / "linked");
             return root / "linked";
         },
         SameRuntime, true},
        {"a bind mount",
         [](ProgramFolderRunTest& test, const fs::path& prog, const fs::path& root) {
             fs::create_directories(root / "mounted");
             if (mount(prog.c_str(), (root / "mounted").c_str(), nullptr, MS_BIND, nullptr) != 0)
                 return fs::path();
             test.m_mounted = (root / "mounted").string();
             return root / "mounted";
         },
         OtherRuntime, false},
    };
    for (const SecondStart& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = m_dir.Path() / c.name;
        fs::create_directories(root);
        const fs::path firstOut = root / "first", secondOut = root / "second";
        ReaderProcess first(Settings(kHoldingScript, m_prog, m_runtime), {}, QUILLORA_READER, firstOut.string());
        ASSERT_TRUE(first.Started());
        ASSERT_TRUE(WaitForText(firstOut, "state ran:", 30));
        // The settings record the first reader's worker saves as it starts.
        ASSERT_TRUE(WaitForFile(m_prog / "system" / "mainini.dat", 30));
        const fs::path prog = c.prog(*this, m_prog, root);
        if (prog.empty()) {
            std::printf("%s: cannot be made here, not checked\n", c.name);
            continue;
        }
        const auto saved = Snapshot(m_prog);
        ReaderProcess second(Settings(kQuickScript, prog, c.runtime(m_runtime, root)), {}, QUILLORA_READER,
                             secondOut.string());
        ASSERT_TRUE(second.Started());
        EXPECT_EQ(second.Wait(60), 0);
        EXPECT_EQ(ReadText(secondOut).find("state ran:"), std::string::npos) << "the second reader ran";
        const std::string said = ReadText(secondOut.string() + ".err");
        EXPECT_NE(said.find("a reader already runs"), std::string::npos) << said;
        EXPECT_EQ(said.find("brought forward") != std::string::npos, c.brought) << said;
        EXPECT_EQ(Snapshot(m_prog), saved);
        EXPECT_EQ(first.Wait(0), -1) << "the first reader ended";
        first.Stop(30);
        if (!m_mounted.empty()) {
            umount2(m_mounted.c_str(), MNT_DETACH);
            m_mounted.clear();
        }
    }
}

// Where no run-time folder can be made, no reader can register a window for the next one to
// find: the lock on the program folder still keeps the second one out.
TEST_F(ProgramFolderRunTest, ARunTimeFolderThatCannotBeWrittenStillLetsOnlyOneRun)
{
    const fs::path blocked = m_dir.Path() / "rt-file";
    std::ofstream(blocked) << "a file where the run-time folder should be";
    ReaderProcess first(Settings(kHoldingScript, m_prog, blocked), {}, QUILLORA_READER, Output("first").string());
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(WaitForText(Output("first"), "state ran:", 30));
    ReaderProcess second(Settings(kQuickScript, m_prog, blocked), {}, QUILLORA_READER, Output("second").string());
    ASSERT_TRUE(second.Started());
    EXPECT_EQ(second.Wait(60), 0);
    EXPECT_EQ(ReadText(Output("second")).find("state ran:"), std::string::npos);
    EXPECT_EQ(first.Wait(0), -1);
}

// A program folder one may enter and write but not list (mode 0300): the first reader holds
// it by the lock file inside, the second ends as for any held folder, and two readers never
// write one download list. Run as an unprivileged user where the test runs as root, whom
// permission bits do not stop.
TEST_F(ProgramFolderRunTest, AFolderThatCannotBeListedStillLetsOnlyOneRun)
{
    const bool root = geteuid() == 0;
    // The second reader cannot see the first one's window: only the lock keeps it out.
    const fs::path otherRuntime = m_dir.Path() / "rt-other";
    fs::create_directories(otherRuntime);
    if (root) {
        OpenTheWayTo(m_dir.Path());
        ASSERT_TRUE(GiveTo(kNobody, {m_prog, m_runtime, otherRuntime}));
    }
    chmod(m_prog.c_str(), 0300);
    const StartAs as = As(root ? kNobody : geteuid());
    const std::string& program = as.program;
    const std::vector<std::string>& arguments = as.arguments;
    ReaderProcess first(Settings(kHoldingScript, m_prog, m_runtime), arguments, program, Output("first").string());
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(WaitForText(Output("first"), "state ran:", 30)) << ReadText(Output("first").string() + ".err");
    ReaderProcess second(Settings(kQuickScript, m_prog, otherRuntime), arguments, program, Output("second").string());
    ASSERT_TRUE(second.Started());
    EXPECT_EQ(second.Wait(60), 0);
    EXPECT_EQ(ReadText(Output("second")).find("state ran:"), std::string::npos) << "the second reader ran";
    const std::string said = ReadText(Output("second").string() + ".err");
    EXPECT_NE(said.find("a reader already runs"), std::string::npos) << said;
    EXPECT_EQ(first.Wait(0), -1) << "the first reader ended";
    first.Stop(30);
    chmod(m_prog.c_str(), 0700);
}

// Two real readers on one folder that each may do different things with: of one user with
// the folder's mode changed between the starts, of two users, of root and a user. The second
// is kept out while the first runs (it cannot see the first one's window: only the lock
// keeps it out), and no second reader ever writes the folder's records.
TEST_F(ProgramFolderRunTest, ReadersThatMayDoDifferentThingsWithTheFolderStillLetOnlyOneRun)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root: the readers run as other users, which only root can start";
    constexpr uid_t kOther = 65533;  // another unprivileged user
    const struct {
        const char* name;
        uid_t first;
        mode_t firstMode;
        uid_t second;
        mode_t secondMode;
    } cases[] = {
        {"one user, the folder made unlistable between the starts", kNobody, 0755, kNobody, 0333},
        {"two users on a folder both may write but not list", kNobody, 0333, kOther, 0333},
        {"root, then the owner of a folder it may not list", 0, 0300, kNobody, 0300},
    };
    OpenTheWayTo(m_dir.Path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = m_dir.Path() / c.name;
        const ReaderFolders folders(root);
        const fs::path secondRuntime = root / "rt-second";
        fs::create_directories(secondRuntime);
        chmod(root.c_str(), 0711);
        ASSERT_TRUE(GiveTo(kNobody, {folders.prog}));
        ASSERT_TRUE(GiveTo(c.first, {folders.runtime}));
        ASSERT_TRUE(GiveTo(c.second, {secondRuntime}));
        chmod(folders.prog.c_str(), c.firstMode);
        const StartAs first = As(c.first), second = As(c.second);
        ReaderProcess one(Settings(kHoldingScript, folders.prog, folders.runtime), first.arguments, first.program,
                          (root / "first").string());
        ASSERT_TRUE(one.Started());
        ASSERT_TRUE(WaitForText(root / "first", "state ran:", 30)) << ReadText(root / "first.err");
        chmod(folders.prog.c_str(), c.secondMode);
        ReaderProcess two(Settings(kQuickScript, folders.prog, secondRuntime), second.arguments, second.program,
                          (root / "second").string());
        ASSERT_TRUE(two.Started());
        EXPECT_EQ(two.Wait(60), 0);
        EXPECT_EQ(ReadText(root / "second").find("state ran:"), std::string::npos) << "the second reader ran";
        const std::string said = ReadText(root / "second.err");
        EXPECT_NE(said.find("a reader already runs"), std::string::npos) << said;
        EXPECT_EQ(said.find("runs without keeping"), std::string::npos) << said;
        EXPECT_EQ(one.Wait(0), -1) << "the first reader ended";
        one.Stop(30);
        chmod(folders.prog.c_str(), 0755);
    }
}

// Readers killed half way through a save leave "<record>.<process>.new" files, and readers
// killed with their window open leave registry entries and sockets. The next reader to start
// on the folder removes them, and leaves alone what belongs to a process that runs.
TEST_F(ProgramFolderRunTest, AStartRemovesTheSideFilesNoRunningProcessOwns)
{
    const std::string dead = std::to_string(EndedProcessId());
    const std::string living = std::to_string(getpid());  // this test process runs
    const fs::path windows = m_runtime / "quillora" / "windows";
    fs::create_directories(windows);
    fs::create_directories(m_prog / "system");
    fs::create_directories(m_prog / "save" / "mag");
    fs::create_directories(m_prog / "login");
    const struct {
        fs::path file;
        bool removed;
    } cases[] = {
        {m_prog / "system" / ("mainini.dat." + dead + ".new"), true},
        {m_prog / "save" / "mag" / ("LoadList.dat." + dead + ".new"), true},
        {m_prog / "login" / ("login.dat." + dead + ".new"), true},
        {m_prog / ("PriceList.dat." + dead + ".new"), false},  // no record of the reader's
        {m_prog / "system" / "notes.new", false},
        {windows / (dead + ".sock"), true},
        {windows / (dead + "-4.win.tmp"), true},
        {windows / (living + ".sock"), false},
        {windows / (living + "-4.win.tmp"), false},
    };
    for (const auto& c : cases)
        std::ofstream(c.file) << "left";
    ReaderProcess reader(Settings(kQuickScript, m_prog, m_runtime), {}, QUILLORA_READER, Output("out").string());
    ASSERT_TRUE(reader.Started());
    EXPECT_EQ(reader.Wait(30), 0);
    EXPECT_NE(ReadText(Output("out")).find("state ran:"), std::string::npos);
    for (const auto& c : cases)
        EXPECT_EQ(fs::exists(c.file), !c.removed) << c.file;
}

// Links in the program folder to a person's folders and files elsewhere, named like the files
// a save leaves: a start of the reader removes its own leftovers in the folder and leaves
// everything behind a link, and the links themselves, alone.
TEST_F(ProgramFolderRunTest, AStartLeavesWhatLiesBehindALinkAlone)
{
    const std::string dead = std::to_string(EndedProcessId());
    const fs::path outside = m_dir.Path() / "outside", outside2 = m_dir.Path() / "outside2";
    const std::vector<fs::path> persons = {
        outside / "report.2024.new", outside / "a.1.new", outside / "deeper" / "x.99.new",
        outside / ("login.dat." + dead + ".new"), outside2 / ("mainini.dat." + dead + ".new"), outside2 / "victim",
    };
    for (const fs::path& file : persons) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "a person's";
    }
    fs::create_directories(m_prog / "save");
    fs::create_directories(m_prog / "system");
    fs::create_directories(m_prog / "login");
    const std::vector<fs::path> links = {m_prog / "ext", m_prog / "save" / "linked",
                                         m_prog / "system" / ("mainini.dat." + dead + ".new")};
    fs::create_directory_symlink(outside, links[0]);
    fs::create_directory_symlink(outside2, links[1]);
    fs::create_symlink(outside2 / "victim", links[2]);
    const fs::path own = m_prog / "login" / ("login.dat." + dead + ".new");
    std::ofstream(own) << "left";
    ReaderProcess reader(Settings(kQuickScript, m_prog, m_runtime), {}, QUILLORA_READER, Output("out").string());
    ASSERT_TRUE(reader.Started());
    EXPECT_EQ(reader.Wait(30), 0);
    EXPECT_NE(ReadText(Output("out")).find("state ran:"), std::string::npos);
    EXPECT_FALSE(fs::exists(own)) << "the reader's own leftover stayed";
    for (const fs::path& file : persons)
        EXPECT_EQ(ReadText(file), "a person's") << file;
    for (const fs::path& link : links)
        EXPECT_TRUE(fs::is_symlink(link)) << link;
}

// A display that is named but cannot be opened: the reader says so and ends, instead of
// running on without a window that anyone could see or close.
TEST_F(ProgramFolderRunTest, ADisplayThatCannotBeOpenedEndsTheReaderWithAMessage)
{
    std::vector<std::string> settings = Settings("", m_prog, m_runtime);
    settings.erase(settings.begin());  // the backend follows the display
    settings.push_back("DISPLAY=:4095");
    settings.push_back("WAYLAND_DISPLAY=");
    // The video library keeps what it made while it looked for a display.
    settings.push_back("ASAN_OPTIONS=detect_leaks=0");
    ReaderProcess reader(settings, {}, QUILLORA_READER, Output("out").string());
    ASSERT_TRUE(reader.Started());
    EXPECT_EQ(reader.Wait(30), 0);
    const std::string said = ReadText(Output("out").string() + ".err");
    EXPECT_NE(said.find("the display :4095 cannot be opened"), std::string::npos) << said;
    EXPECT_NE(said.find("QUILLORA_BACKEND=headless"), std::string::npos) << said;
    // No window was left for the next reader to find.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(m_runtime / "quillora" / "windows", ec))
        ADD_FAILURE() << "left in the registry: " << e.path().filename();
}
