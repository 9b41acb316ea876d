// Packages that are damaged or try to write outside their place change nothing: the user
// is told the package could not be unpacked and the package is set aside.
#include <gtest/gtest.h>

#include "UpdaterFixture.h"
#include "UpdaterTexts.h"

namespace fs = std::filesystem;
using renovix::UpdateOutcome;
using namespace updater_test;

namespace {

// Gives every hostile case the same starting folder and one set of checks that the update was
// refused without side effects.
class HostilePackageTest : public ProgramFolderTest {
protected:
    HostilePackageTest()
    {
        Put("Quillora.exe", "old reader");
        Put("icon/skin.png", "old skin");
        // The empty "icon/themes" folder is what the ExistingFolder case collides with.
        fs::create_directory(Root() / "icon/themes");
    }

    // Checks that the outcome is kUnpackFailed and the tree matches the earlier snapshot. It also
    // checks that neither the package nor its "~" companion is left behind, that no backup folder
    // was made, and that the window saw exactly one message and then completion.
    void ExpectNothingChanged(const TreeSnapshot& before, const std::vector<uint8_t>& package)
    {
        EXPECT_EQ(Apply(), UpdateOutcome::kUnpackFailed);
        EXPECT_EQ(Snapshot(), before);
        EXPECT_FALSE(Has("install/update.pkg"));
        EXPECT_FALSE(Has("install/update.pkg~"));
        // The package is set aside byte for byte under the ".bad" name, not rewritten.
        EXPECT_EQ(m_dir.Read("install/update.pkg.bad"), package);
        EXPECT_FALSE(Has("install/qorv_backup"));
        EXPECT_EQ(m_window.log, (std::vector<std::string>{"message 16", "complete"}));
        EXPECT_EQ(m_window.messages, std::vector<std::u16string>{renovix::texts::kUnpackFailed});
    }

    void ExpectRefused(const updatepkg::UpdatePackageBuilder& builder)
    {
        // The snapshot is taken before the package is placed, so it records only the program files
        // as they stood.
        const auto before = Snapshot();
        std::vector<uint8_t> package;
        ASSERT_TRUE(builder.BuildPackage(package, {1, true}));
        PutPackage(package);
        ExpectNothingChanged(before, package);
    }
};

// The name field serves as both the printed parameter and the generated test name, so it must stay
// a valid test-name identifier.
struct NameCase {
    const char* name;
    std::u16string folder;
    std::u16string file;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class HostileNameTest : public HostilePackageTest, public ::testing::WithParamInterface<NameCase> {};

// The hostile entry comes second, so a first, harmless entry shows that nothing is
// replaced before the whole package has been checked.
TEST_P(HostileNameTest, RefusesThePackage)
{
    updatepkg::UpdatePackageBuilder builder;
    builder.Add(u"", u"Quillora.exe", Bytes("new reader"));
    // The second argument is the folder and the third the file name; the cases below vary one of
    // them.
    builder.Add(GetParam().folder, GetParam().file, Bytes("payload"));
    ExpectRefused(builder);
}

// Each case breaks one rule on entry paths. The broken rules are: leaving the program folder
// (absolute, drive, parent), a malformed name (empty, ".", "..", separator, colon, NUL, lone
// surrogate), two entries meeting at one path, a clash with an existing folder or file, and
// writing over the updater's own package, unpacked package or backups.
INSTANTIATE_TEST_SUITE_P(
    Names, HostileNameTest,
    ::testing::Values(NameCase{"AbsoluteBackslash", u"\\tmp", u"x"}, NameCase{"AbsoluteSlash", u"/tmp", u"x"},
                      NameCase{"ParentFolder", u"..", u"x"}, NameCase{"ParentInside", u"icon\\..\\..", u"x"},
                      NameCase{"ParentSlash", u"icon/../../etc", u"x"}, NameCase{"Drive", u"C:\\temp", u"x"},
                      NameCase{"DriveRelative", u"C:temp", u"x"}, NameCase{"ColonInName", u"", u"a:b"},
                      NameCase{"ParentAsName", u"icon", u".."}, NameCase{"DotAsName", u"icon", u"."},
                      NameCase{"EmptyName", u"icon", u""}, NameCase{"SeparatorInName", u"", u"icon\\x"},
                      NameCase{"SlashInName", u"", u"../x"}, NameCase{"NulInName", u"", std::u16string(u"a\0b", 3)},
                      NameCase{"NulInFolder", std::u16string(u"ic\0on", 5), u"x"},
                      NameCase{"LoneHighSurrogate", u"", u"a\xD800"}, NameCase{"LoneLowSurrogate", u"\xDC00", u"x"},
                      NameCase{"Duplicate", u"", u"Quillora.exe"}, NameCase{"DuplicateSpelledOtherwise", u".\\.\\", u"Quillora.exe"},
                      NameCase{"ExistingFolder", u"icon", u"themes"},
                      NameCase{"ThePackage", u"install", u"update.pkg"},
                      NameCase{"TheUnpackedPackage", u"install", u"update.pkg~"},
                      NameCase{"IntoTheBackups", u"install\\qorv_backup", u"Quillora.exe"},
                      NameCase{"FileAsFolder", u"Quillora.exe", u"x"}),
    [](const auto& info) { return info.param.name; });

// "data\\x" makes "data" a folder, and the second entry then asks for "data" as a file.
TEST_F(HostilePackageTest, RefusesAFileThatIsAlsoAFolderOfAnotherEntry)
{
    updatepkg::UpdatePackageBuilder builder;
    builder.Add(u"data", u"x", Bytes("a"));
    builder.Add(u"", u"data", Bytes("b"));
    ExpectRefused(builder);
}

TEST_F(HostilePackageTest, RefusesAFolderThatIsALinkOutOfTheProgramFolder)
{
    TempDir outside;
    // A path through "plugins" would land outside the program folder, and "sub" does not exist
    // yet, so it would have to be created there.
    fs::create_directory_symlink(outside.Path(), Root() / "plugins");
    updatepkg::UpdatePackageBuilder builder;
    builder.Add(u"plugins\\sub", u"evil.so", Bytes("payload"));
    ExpectRefused(builder);
    // The outside folder stays empty, so not even the missing "sub" folder was created through the
    // link.
    EXPECT_TRUE(fs::is_empty(outside.Path()));
}

// declaredCount replaces the real entry count of two, and cutFromEnd is the number of bytes taken
// off the end of the container before it is compressed.
struct ContainerCase {
    const char* name;
    uint16_t declaredCount;
    size_t cutFromEnd;
};

void PrintTo(const ContainerCase& c, std::ostream* os) { *os << c.name; }

class DamagedContainerTest : public HostilePackageTest, public ::testing::WithParamInterface<ContainerCase> {};

TEST_P(DamagedContainerTest, RefusesThePackage)
{
    updatepkg::UpdatePackageBuilder builder;
    builder.Add(u"", u"Quillora.exe", Bytes("new reader"));
    builder.Add(u"icon", u"skin.png", Bytes("new skin"));
    builder.SetDeclaredCount(GetParam().declaredCount);
    auto container = builder.BuildContainer();
    // The cut is capped to leave at least 3 bytes, so HeaderOnlyHalf's 1000 shrinks the container
    // to 3 bytes rather than underflowing the size.
    container.resize(container.size() - std::min(GetParam().cutFromEnd, container.size() - 3));
    const auto before = Snapshot();
    std::vector<uint8_t> package;
    ASSERT_TRUE(updatepkg::CompressLzmaAlone(container, package, {1, true}));
    PutPackage(package);
    ExpectNothingChanged(before, package);
}

// 8 is the length of "new skin", the last entry's data. So 8 + 2 cuts two bytes beyond that data
// and 8 + 4 + 3 cuts seven bytes beyond it.
INSTANTIATE_TEST_SUITE_P(Containers, DamagedContainerTest,
                         ::testing::Values(ContainerCase{"MoreFilesThanThere", 3, 0},
                                           ContainerCase{"DataCutShort", 2, 1},
                                           ContainerCase{"SizeFieldCutShort", 2, 8 + 2},
                                           ContainerCase{"NameCutShort", 2, 8 + 4 + 3},
                                           ContainerCase{"HeaderOnlyHalf", 2, 1000}),
                         [](const auto& info) { return info.param.name; });

// Every way the compressed layer can be damaged.
struct LzmaCase {
    const char* name;
    // Takes a well-formed package and returns a damaged copy; some cases ignore it and return
    // bytes of their own.
    std::function<std::vector<uint8_t>(const std::vector<uint8_t>&)> damage;
};

void PrintTo(const LzmaCase& c, std::ostream* os) { *os << c.name; }

class DamagedLzmaTest : public HostilePackageTest, public ::testing::WithParamInterface<LzmaCase> {};

TEST_P(DamagedLzmaTest, RefusesThePackage)
{
    updatepkg::UpdatePackageBuilder builder;
    builder.Add(u"", u"Quillora.exe", std::vector<uint8_t>(20000, 'q'));
    builder.Add(u"icon", u"skin.png", updatepkg::damage::Garbage(30000, 7));
    std::vector<uint8_t> good;
    ASSERT_TRUE(builder.BuildPackage(good, {1, true}));
    const auto package = GetParam().damage(good);
    const auto before = Snapshot();
    PutPackage(package);
    ExpectNothingChanged(before, package);
}

namespace dmg = updatepkg::damage;

// An LZMA-alone header is 5 property bytes followed by an 8-byte size. So 5 leaves properties
// only, 12 cuts the size short by one byte and 13 leaves a header with no stream.
INSTANTIATE_TEST_SUITE_P(
    Streams, DamagedLzmaTest,
    ::testing::Values(
        LzmaCase{"Empty", [](const auto&) { return std::vector<uint8_t>(); }},
        LzmaCase{"PropertiesOnly", [](const auto& p) { return dmg::Truncated(p, 5); }},
        LzmaCase{"HeaderCutShort", [](const auto& p) { return dmg::Truncated(p, 12); }},
        LzmaCase{"HeaderOnly", [](const auto& p) { return dmg::Truncated(p, 13); }},
        LzmaCase{"StreamCutInHalf", [](const auto& p) { return dmg::Truncated(p, p.size() / 2); }},
        LzmaCase{"LastByteMissing", [](const auto& p) { return dmg::Truncated(p, p.size() - 1); }},
        LzmaCase{"BadProperties", [](const auto& p) { return dmg::BadProperties(p); }},
        LzmaCase{"SizeTooLarge", [](const auto& p) { return dmg::DeclaredSize(p, 60000); }},
        LzmaCase{"SizeTooSmall", [](const auto& p) { return dmg::DeclaredSize(p, 100); }},
        LzmaCase{"HugeDictionary", [](const auto& p) { auto q = p; q[4] = 0xFF; return q; }},
        LzmaCase{"FlippedStreamByte", [](const auto& p) { return dmg::FlippedByte(p, p.size() / 3); }},
        LzmaCase{"TrailingBytes", [](const auto& p) { auto q = p; q.push_back(0); return q; }},
        LzmaCase{"Garbage", [](const auto&) { return dmg::Garbage(5000, 99); }}),
    [](const auto& info) { return info.param.name; });

TEST_F(HostilePackageTest, RefusesAPackageThatIsAFolder)
{
    const auto before = Snapshot();
    // A folder stands where the package file is expected, so opening it as a package fails before
    // anything is unpacked.
    fs::create_directory(m_job.PackagePath());
    EXPECT_EQ(Apply(), UpdateOutcome::kUnpackFailed);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(Has("install/update.pkg~"));
}

}  // namespace
