/*
 * Tests the setup library that unpacks a shipped updater during installation. The library is
 * loaded with dlopen and its four exported hooks are called the way an installer would call them.
 * Install_Exit must decompress the LZMA package over itself, mark it executable and start it once.
 * Every broken or missing package must make it answer 1 while leaving the shipped bytes and no "~"
 * temporary file behind. A recording host then drives setup::RunInstallExit directly to check what
 * is started and which message boxes appear.
 */
#include <dlfcn.h>

#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "ChildProcesses.h"
#include "InstallExtension.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "UpdatePackageBuilder.h"
#include "UpdateWindow.h"

namespace fs = std::filesystem;

namespace {

using InitFn = int (*)(void*, int, int, const char16_t*);
using ExitFn = int (*)(void*, const char16_t*, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t);
using UninstallInitFn = int (*)(void*, const char16_t*);
using UninstallExitFn = int (*)(void*);

// Each byte of the narrow path becomes one char16_t code unit, which gives the UTF-16 folder
// string the hooks take.
std::u16string Wide(const fs::path& path)
{
    const auto text = path.string();
    return std::u16string(text.begin(), text.end());  // test folders are ASCII
}

// Returns the same 80000 bytes on every call: 50000 from the damage helper, then 30000 'u' bytes.
// Tests can therefore compare an unpacked file with a fresh call.
std::vector<uint8_t> Updater()
{
    auto program = updatepkg::damage::Garbage(50000, 3);
    program.insert(program.end(), 30000, 'u');
    return program;
}

// The installer's view: the library loaded by name and its hooks called in order.
class SetupLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Message boxes of the library are the platform's; no test may wait for a person.
        m_backendEnv.emplace("QUILLORA_BACKEND", "headless");
        // RTLD_NOW resolves every symbol at load time, so a library with an unresolved dependency
        // fails here rather than partway through a hook.
        m_library = dlopen(SETUP_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_library, nullptr) << dlerror();
        m_installInit = reinterpret_cast<InitFn>(dlsym(m_library, "Install_Init"));
        m_installExit = reinterpret_cast<ExitFn>(dlsym(m_library, "Install_Exit"));
        m_uninstallInit = reinterpret_cast<UninstallInitFn>(dlsym(m_library, "Uninstall_Init"));
        m_uninstallExit = reinterpret_cast<UninstallExitFn>(dlsym(m_library, "Uninstall_Exit"));
        // A fatal assertion in SetUp skips the test body, so the tests below can call the four
        // pointers without checking them.
        ASSERT_TRUE(m_installInit && m_installExit && m_uninstallInit && m_uninstallExit);
    }
    void TearDown() override
    {
        // After a failed dlopen the handle is still nullptr and there is nothing to close.
        if (m_library)
            dlclose(m_library);
    }

    void ShipUpdater(const std::vector<uint8_t>& shipped)
    {
        m_dir.Write("Renovix.exe", shipped);
        // Replacing the permissions leaves the shipped package with no execute bits. Any exec bit
        // checked later must therefore have been set by the install hook.
        fs::permissions(m_dir.Path() / "Renovix.exe", fs::perms::owner_read | fs::perms::owner_write |
                                                          fs::perms::group_read, fs::perm_options::replace);
    }

    // Passes a null window and zero for the five trailing uint16_t arguments.
    int InstallExit(const std::u16string& folder) { return m_installExit(nullptr, folder.c_str(), 0, 0, 0, 0, 0); }

    TempDir m_dir;
    void* m_library = nullptr;
    // Held in an optional so the variable is set in SetUp and restored when the fixture is
    // destroyed.
    std::optional<ScopedEnv> m_backendEnv;
    InitFn m_installInit = nullptr;
    ExitFn m_installExit = nullptr;
    UninstallInitFn m_uninstallInit = nullptr;
    UninstallExitFn m_uninstallExit = nullptr;
};

TEST_F(SetupLibraryTest, ExportsOnlyTheFourHooks)
{
    // Internal functions, looked up by their mangled names, must not be visible to dlsym.
    EXPECT_EQ(dlsym(m_library, "_ZN5setup14RunInstallExitEPvRKNSt7__cxx1112basic_stringIDsSt11char_traitsIDsESaIDsEEERN7renovix11UpdaterHostE"),
              nullptr);
    EXPECT_EQ(dlsym(m_library, "_ZN7renovix14DecodeLzmaFileERKNSt10filesystem7__cxx114pathES4_PNS_12LzmaProgressE"),
              nullptr);
}

TEST_F(SetupLibraryTest, UnpacksTheUpdaterInPlace)
{
    std::vector<uint8_t> shipped;
    ASSERT_TRUE(updatepkg::CompressLzmaAlone(Updater(), shipped));
    ShipUpdater(shipped);
    const auto folder = Wide(m_dir.Path());

    // Install_Init returns 0 and leaves the package as shipped. The unpacking happens in
    // Install_Exit.
    EXPECT_EQ(m_installInit(nullptr, 1, 0, folder.c_str()), 0);
    EXPECT_EQ(InstallExit(folder), 0);

    // Unpacked in place: the file under the shipped name now holds the original bytes.
    EXPECT_EQ(m_dir.Read("Renovix.exe"), Updater());
    EXPECT_FALSE(m_dir.Exists("Renovix.exe~"));
    const auto perms = fs::status(m_dir.Path() / "Renovix.exe").permissions();
    EXPECT_NE(perms & fs::perms::owner_exec, fs::perms::none);
    EXPECT_NE(perms & fs::perms::group_exec, fs::perms::none);
    // Owner and group get execute rights, but others still do not.
    EXPECT_EQ(perms & fs::perms::others_exec, fs::perms::none);
    EXPECT_EQ(m_uninstallInit(nullptr, folder.c_str()), 0);
    EXPECT_EQ(m_uninstallExit(nullptr), 0);
}

TEST_F(SetupLibraryTest, AcceptsATrailingSeparator)
{
    std::vector<uint8_t> shipped;
    ASSERT_TRUE(updatepkg::CompressLzmaAlone(Updater(), shipped, {1, false}));
    ShipUpdater(shipped);
    // The folder ends in a backslash separator, and the hook must still find the package inside
    // it.
    EXPECT_EQ(InstallExit(Wide(m_dir.Path()) + u"\\"), 0);
    EXPECT_EQ(m_dir.Read("Renovix.exe"), Updater());
}

// With the platform's host the unpacked updater really runs, once, from the install folder.
TEST_F(SetupLibraryTest, StartsTheUnpackedUpdaterOnce)
{
    // Makes the test process adopt orphaned descendants, so WaitForAll can also wait for a child
    // the library started through another process.
    ChildProcesses::BecomeSubreaper();
    const std::string script = "#!/bin/sh\necho started >> \"$(dirname \"$0\")/started.log\"\n";
    std::vector<uint8_t> shipped;
    ASSERT_TRUE(updatepkg::CompressLzmaAlone(std::vector<uint8_t>(script.begin(), script.end()), shipped));
    ShipUpdater(shipped);

    EXPECT_EQ(InstallExit(Wide(m_dir.Path())), 0);
    ChildProcesses::WaitForAll();

    // The script appends one line per run, so exactly one line means it ran exactly once.
    EXPECT_EQ(m_dir.Read("started.log"), std::vector<uint8_t>({'s', 't', 'a', 'r', 't', 'e', 'd', '\n'}));
    EXPECT_FALSE(m_dir.Exists("Renovix.exe~"));
}

struct BrokenCase {
    const char* name;
    std::function<std::vector<uint8_t>(const std::vector<uint8_t>&)> damage;
};

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenUpdaterTest : public SetupLibraryTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenUpdaterTest, UndoesTheInstallationAndLeavesNoTemporaryFile)
{
    std::vector<uint8_t> good;
    ASSERT_TRUE(updatepkg::CompressLzmaAlone(Updater(), good));
    // Each parameter corrupts a valid package in its own way, for example by cutting it to 13
    // bytes or declaring a size of 1000.
    const auto shipped = GetParam().damage(good);
    ShipUpdater(shipped);

    EXPECT_EQ(InstallExit(Wide(m_dir.Path())), 1);

    // A failed unpack leaves the shipped file byte for byte as it was.
    EXPECT_EQ(m_dir.Read("Renovix.exe"), shipped);
    EXPECT_FALSE(m_dir.Exists("Renovix.exe~"));
}

namespace dmg = updatepkg::damage;

// The name field of each case also becomes the test's name suffix.
INSTANTIATE_TEST_SUITE_P(
    Damage, BrokenUpdaterTest,
    ::testing::Values(BrokenCase{"Truncated", [](const auto& p) { return dmg::Truncated(p, p.size() - 10); }},
                      BrokenCase{"HeaderOnly", [](const auto& p) { return dmg::Truncated(p, 13); }},
                      BrokenCase{"BadProperties", [](const auto& p) { return dmg::BadProperties(p); }},
                      BrokenCase{"WrongSize", [](const auto& p) { return dmg::DeclaredSize(p, 1000); }},
                      BrokenCase{"Garbage", [](const auto&) { return dmg::Garbage(4000, 1); }}),
    [](const auto& info) { return info.param.name; });

TEST_F(SetupLibraryTest, MissingUpdaterUndoesTheInstallation)
{
    EXPECT_EQ(InstallExit(Wide(m_dir.Path())), 1);
    // An empty folder string and a null folder pointer are refused the same way as a folder with
    // no package.
    EXPECT_EQ(InstallExit(u""), 1);
    EXPECT_EQ(m_installExit(nullptr, nullptr, 0, 0, 0, 0, 0), 1);
    EXPECT_FALSE(m_dir.Exists("Renovix.exe~"));
}

// What the user sees and what is started, through the host the hooks are given.
class RecordingHost : public renovix::UpdaterHost {
public:
    renovix::WindowHandle FindWindowByTitle(const std::u16string&) override { return nullptr; }
    bool DestroyWindow(renovix::WindowHandle) override { return true; }
    std::vector<fs::path> started;
    std::vector<std::pair<std::u16string, std::u16string>> boxes;
    // Records the path and reports failure. The test below shows the installation still counts as
    // done.
    bool StartProgram(const fs::path& program) override
    {
        started.push_back(program);
        return false;
    }
    int ShowMessageBox(renovix::WindowHandle, uint32_t style, const std::u16string& text,
                       const std::u16string& caption) override
    {
        // Every box the hooks show must use the OK style, and it is answered with OK.
        EXPECT_EQ(style, uint32_t(renovix::kStyleOk));
        boxes.emplace_back(text, caption);
        return renovix::kAnswerOk;
    }
};

TEST(InstallExtension, StartsTheUnpackedUpdaterEvenIfTheStartFails)
{
    TempDir dir;
    std::vector<uint8_t> shipped;
    ASSERT_TRUE(updatepkg::CompressLzmaAlone(Updater(), shipped));
    dir.Write("Renovix.exe", shipped);
    RecordingHost host;

    EXPECT_EQ(setup::RunInstallExit(nullptr, Wide(dir.Path()), host), setup::kInstallDone);

    EXPECT_EQ(host.started, std::vector<fs::path>{dir.Path() / "Renovix.exe"});
    EXPECT_TRUE(host.boxes.empty());
}

TEST(InstallExtension, ExplainsAFailedDecodingAndStartsNothing)
{
    TempDir dir;
    dir.Write("Renovix.exe", updatepkg::damage::Garbage(100, 2));
    RecordingHost host;

    // A package that fails to decode undoes the installation, starts nothing and shows exactly one
    // box.
    EXPECT_EQ(setup::RunInstallExit(nullptr, Wide(dir.Path()), host), setup::kInstallUndo);

    EXPECT_TRUE(host.started.empty());
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].first, u"文件解压缩失败！\n请尝试重新安装。");
    EXPECT_EQ(host.boxes[0].second, u"安装");
}

}  // namespace
