// The three updater programs run headless as the phone runs them: a waiting package
// closes the running reader, is applied, and the new reader is started exactly once.
#include <csignal>

#include "UpdaterProcessFixture.h"

namespace fs = std::filesystem;
using namespace updater_test;

namespace {

// The text of the box shown for every bad package, compared as plain bytes with the updater's
// error output.
const char kUnpackFailed[] = "解压数据失败！";

// 40003 bytes ending in a marker, so a copy cut short anywhere fails the comparison.
std::string NewData()
{
    return std::string(40000, 'n') + "end";
}

class EveryBuildTest : public UpdaterProcessTest, public ::testing::WithParamInterface<Build> {
protected:
    // The reader goes under ".\\", the program folder itself, and new.bin under data, a folder the
    // fixture never creates beforehand.
    void PutUpdate()
    {
        updatepkg::UpdatePackageBuilder builder;
        builder.Add(u".\\", u"Quillora.exe", ReaderScript("v2"));
        builder.Add(u"data", u"new.bin", Bytes(NewData()));
        PutPackage(builder);
    }
};

TEST_P(EveryBuildTest, ClosesTheRunningReaderAppliesThePackageAndStartsTheNewReaderOnce)
{
    PutUpdate();
    StartRunningReader();

    const ChildResult run = RunUpdater(GetParam().program);

    EXPECT_TRUE(run.exited) << run.errors;
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(Text("Quillora.exe"), "#!/bin/sh\necho v2 >> \"$QUILLORA_PROGRAM_DIR/reader.log\"\n");
    // The new reader kept the old one's permission bits, so it can run.
    EXPECT_EQ(fs::status(Root() / "Quillora.exe").permissions(), fs::perms::owner_all);
    EXPECT_EQ(Text("data/new.bin"), NewData());
    EXPECT_FALSE(Has("install/update.pkg"));
    EXPECT_FALSE(Has("install/update.pkg~"));
    EXPECT_FALSE(Has("install/qorv_backup")) << "no empty backup folder is left";
    EXPECT_EQ(ReaderStarts(), std::vector<std::string>{"v2"});
    EXPECT_EQ(m_runtime.Read("standin.log"), Bytes("up\nclosing\n"));
    EXPECT_TRUE(MessageBoxes(run).empty()) << run.errors;
}

TEST_P(EveryBuildTest, WithoutAPackageStartsTheReaderAtOnce)
{
    // No package is placed, so the reader started is the fixture's v1 script.
    const ChildResult run = RunUpdater(GetParam().program);

    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(ReaderStarts(), std::vector<std::string>{"v1"});
    EXPECT_TRUE(MessageBoxes(run).empty()) << run.errors;
}

TEST_P(EveryBuildTest, NamesTheReaderThatCannotBeStarted)
{
    // With the reader executable gone, the whole box line, including its title in brackets, must
    // match exactly.
    fs::remove(Root() / "Quillora.exe");
    const ChildResult run = RunUpdater(GetParam().program);
    EXPECT_EQ(MessageBoxes(run), std::vector<std::string>{"[] 启动Quillora.exe失败! (style 16): answer 1"});
}

TEST_P(EveryBuildTest, MissingLogoIsReportedAndTheUpdateGoesOn)
{
    // After the missing-logo box the update still completes, so the reader started is v2.
    fs::remove(Root() / "icon/logo.png");
    PutUpdate();

    const ChildResult run = RunUpdater(GetParam().program);

    EXPECT_EQ(MessageBoxes(run), std::vector<std::string>{"[Error] icon\\logo.jpg no exist (style 64): answer 1"});
    EXPECT_EQ(ReaderStarts(), std::vector<std::string>{"v2"});
}

// Each build's name becomes the test suffix.
INSTANTIATE_TEST_SUITE_P(Builds, EveryBuildTest, ::testing::ValuesIn(AllBuilds()),
                         [](const auto& info) { return info.param.name; });

// A file that cannot be moved aside is offered as abort, retry or ignore.
class BusyFileTest : public UpdaterProcessTest {
protected:
    // Three existing files, one new file in a folder that does not exist yet, and the reader. Both
    // u"" and ".\\" name the program folder.
    BusyFileTest()
    {
        Put("a.txt", Bytes("old a"));
        Put("b.txt", Bytes("old b"));
        Put("c.txt", Bytes("old c"));
        updatepkg::UpdatePackageBuilder builder;
        builder.Add(u"", u"a.txt", Bytes("new a"));
        builder.Add(u"", u"b.txt", Bytes("new b"));
        builder.Add(u"", u"c.txt", Bytes("new c"));
        builder.Add(u"fresh", u"d.txt", Bytes("new d"));
        builder.Add(u".\\", u"Quillora.exe", ReaderScript("v2"));
        PutPackage(builder);
    }

    // QUILLORA_MSGBOX holds the comma-separated answers. With QUILLORA_UPDATER_BUSY set to
    // "b.txt:1", the first attempt on b.txt fails and the retry succeeds, as
    // RetryMovesItOnTheSecondTry checks.
    ChildResult RunWith(const std::string& answers, const std::string& busy)
    {
        return RunUpdater(RENOVIX_POCKETPC, {{"QUILLORA_MSGBOX", answers}, {"QUILLORA_UPDATER_BUSY", busy}});
    }

    // The expected line for a busy file: full path, failure text, style 34 and the answer code.
    // The tests read retry as 4, ignore as 5 and abort as 3.
    static std::string BusyBox(const fs::path& file, int answer)
    {
        return "[Renovix] " + file.string() + "更新失败！ (style 34): answer " + std::to_string(answer);
    }
};

TEST_F(BusyFileTest, RetryMovesItOnTheSecondTry)
{
    const ChildResult run = RunWith("retry", "b.txt:1");

    EXPECT_EQ(MessageBoxes(run), std::vector<std::string>{BusyBox(Root() / "b.txt", 4)});
    // Concatenating the texts lets one comparison show every file's final content, including the
    // new folder's file.
    EXPECT_EQ(Text("a.txt") + Text("b.txt") + Text("c.txt") + Text("fresh/d.txt"), "new anew bnew cnew d");
    EXPECT_FALSE(Has("install/update.pkg"));
    EXPECT_EQ(ReaderStarts(), std::vector<std::string>{"v2"});
}

TEST_F(BusyFileTest, IgnoreKeepsThatFileOldAndReplacesTheOthers)
{
    // Five busy attempts outlast the single ignore answer, so b.txt is skipped while the other
    // files and the reader still update.
    const ChildResult run = RunWith("ignore", "b.txt:5");

    EXPECT_EQ(MessageBoxes(run), std::vector<std::string>{BusyBox(Root() / "b.txt", 5)});
    EXPECT_EQ(Text("a.txt") + Text("b.txt") + Text("c.txt"), "new aold bnew c");
    EXPECT_EQ(ReaderStarts(), std::vector<std::string>{"v2"});
}

// Abort at the third file: the tree is back byte for byte, the package stays for the
// next run, and the old reader is started.
TEST_F(BusyFileTest, AbortRestoresTheTreeByteForByte)
{
    // Taken before the run and without the install folder, so the package and backup do not affect
    // the comparison.
    const auto before = Snapshot();

    // c.txt stays busy past the retry, so the second box gets abort. By then the earlier files
    // have been replaced and must be put back.
    const ChildResult run = RunWith("retry,abort", "c.txt:5");

    EXPECT_EQ(MessageBoxes(run),
              (std::vector<std::string>{BusyBox(Root() / "c.txt", 4), BusyBox(Root() / "c.txt", 3)}));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(Has("install/update.pkg"));
    // Both absent and present paths are checked, so the package must end under its own name, not
    // as update.pkg~.
    EXPECT_FALSE(Has("install/update.pkg~"));
    EXPECT_EQ(ReaderStarts(), std::vector<std::string>{"v1"});
}

// An answer that is neither retry nor ignore aborts as well.
TEST_F(BusyFileTest, AnyOtherAnswerAborts)
{
    const auto before = Snapshot();
    // The run's result is not inspected; only the tree and the kept package are.
    RunWith("ok", "a.txt:5");
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(Has("install/update.pkg"));
}

// A package that is damaged or names a place outside the program folder changes nothing:
// the user is told it could not be unpacked, it is set aside, and the old reader starts.
struct BadPackage {
    // Printed and used as the test suffix.
    const char* name;
    // Given the folder that encloses the program folder, so that a package aiming outside
    // aims where the test can look.
    std::function<std::vector<uint8_t>(const fs::path& enclosing)> make;
};

void PrintTo(const BadPackage& c, std::ostream* os)
{
    *os << c.name;
}

// Every case keeps the v2 reader entry. A run that applied any part of the package would therefore
// show v2 in ReaderStarts.
std::vector<uint8_t> Package(std::u16string folder, std::u16string name)
{
    updatepkg::UpdatePackageBuilder builder;
    builder.Add(u"", u"Quillora.exe", UpdaterProcessTest::ReaderScript("v2"));
    builder.Add(std::move(folder), std::move(name), Bytes("evil"));
    std::vector<uint8_t> package;
    builder.BuildPackage(package, {1, true});
    return package;
}

// "\\tmp\\x" for /tmp/x: how a package would name a host folder.
std::u16string WindowsPath(const fs::path& path)
{
    // Each byte is widened through unsigned char, so bytes of 0x80 and above do not sign-extend. A
    // non-ASCII UTF-8 path becomes one code unit per byte.
    std::u16string out;
    for (char c : path.string())
        out.push_back(c == '/' ? u'\\' : char16_t(static_cast<unsigned char>(c)));
    return out;
}

// The valid package that the damage cases alter.
std::vector<uint8_t> Good()
{
    return Package(u"data", u"x.bin");
}

class BadPackageTest : public UpdaterProcessTest, public ::testing::WithParamInterface<BadPackage> {};

TEST_P(BadPackageTest, ChangesNothing)
{
    // data/x.bin exists beforehand, so a package that changed it would differ from the snapshot.
    Put("data/x.bin", Bytes("old"));
    const auto before = Snapshot();
    // The program folder sits one level below its TempDir, so its parent is the enclosing folder
    // that Beside inspects.
    const auto package = GetParam().make(Root().parent_path());
    PutPackage(package);

    const ChildResult run = RunUpdater(RENOVIX_POCKETPC);

    // Exactly one box, whatever the kind of damage.
    EXPECT_EQ(MessageBoxes(run), std::vector<std::string>{std::string("[Renovix] ") + kUnpackFailed + " (style 16): answer 1"});
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(Has("install/update.pkg"));
    EXPECT_FALSE(Has("install/update.pkg~"));
    // The package is moved aside byte for byte instead of being deleted.
    EXPECT_EQ(m_dir.Read("install/update.pkg.bad"), package);
    // Beside lists anything next to the program folder; a package that wrote outside it would
    // appear here.
    EXPECT_EQ(m_dir.Beside(), std::vector<std::string>{}) << "written outside the program folder";
    EXPECT_EQ(ReaderStarts(), std::vector<std::string>{"v1"});
}

namespace dmg = updatepkg::damage;

// NulInName keeps its NUL because the length of 10 is given explicitly. LoneSurrogate has 0xD800
// with no following low surrogate. RepeatedEntry repeats the reader that Package already adds.
// Truncated drops the last 4 bytes, HeaderOnly keeps only the first 13 bytes, and TrailingBytes
// appends one byte to a valid package.
INSTANTIATE_TEST_SUITE_P(
    Packages, BadPackageTest,
    ::testing::Values(
        BadPackage{"ParentFolder", [](const fs::path&) { return Package(u"..", u"evil.txt"); }},
        BadPackage{"AbsoluteFolder", [](const fs::path& enclosing) { return Package(WindowsPath(enclosing), u"evil.txt"); }},
        BadPackage{"DrivePrefix", [](const fs::path&) { return Package(u"C:\\data", u"evil.txt"); }},
        BadPackage{"NulInName", [](const fs::path&) { return Package(u"data", std::u16string(u"x.bin\0.txt", 10)); }},
        BadPackage{"LoneSurrogate", [](const fs::path&) { return Package(u"data", u"\xD800x"); }},
        BadPackage{"RepeatedEntry", [](const fs::path&) { return Package(u".\\", u"Quillora.exe"); }},
        BadPackage{"Truncated", [](const fs::path&) { return dmg::Truncated(Good(), Good().size() - 4); }},
        BadPackage{"HeaderOnly", [](const fs::path&) { return dmg::Truncated(Good(), 13); }},
        BadPackage{"BadProperties", [](const fs::path&) { return dmg::BadProperties(Good()); }},
        BadPackage{"WrongDeclaredSize", [](const fs::path&) { return dmg::DeclaredSize(Good(), 10); }},
        BadPackage{"FlippedByte", [](const fs::path&) { return dmg::FlippedByte(Good(), Good().size() / 2); }},
        BadPackage{"TrailingBytes", [](const fs::path&) { auto p = Good(); p.push_back(7); return p; }},
        BadPackage{"Garbage", [](const fs::path&) { return dmg::Garbage(3000, 5); }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
