/*
 * Tests the platform file layer (KVFile and the plat:: helpers) against a scratch program folder:
 * each test creates host files through the fixture's directory, then opens, seeks, reads, lists,
 * moves or maps them through program-side paths and checks what comes back. Open modes and share
 * modes are checked from tables whose rows each rebuild the file first, so no row depends on the
 * one before. Some tests script faults (a read-only folder, free space) or change process-wide
 * settings (the close rule, a virtual clock), and those tests set the close rule and the clock
 * back at their end.
 */
#include "FoundationFixture.h"

#include "KVFile.h"
#include "platform/PlatformFileSystem.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Gives one file name three ways: File is the UTF-16 program path that KVFile takes, Host is the
// host path that std::filesystem takes, and Put writes text under "prog/" in m_dir; the tests rely
// on all three naming the same file.
class PlatformFiles : public FoundationTest {
protected:
    std::u16string File(const char* name) { return ProgramPath(name); }
    std::string Host(const char* name) { return ProgramHost() + "/" + name; }
    void Put(const char* name, const std::string& text) { m_dir.WriteText(std::string("prog/") + name, text); }
};

// One row of the open-mode table: the mode, whether f.bin holds "abc" beforehand, the expected
// Open result, whether the file exists afterwards, its size, and whether a one-byte read and a
// one-byte write succeed.
struct OpenCase {
    int mode;
    bool existing;
    bool opens;
    bool existsAfter;
    uint32_t sizeAfter;
    bool reads;
    bool writes;
};

TEST_F(PlatformFiles, OpenModesCreateTruncateAndGrantAccessAsNumbered)
{
    // Read by column: modes 2, 3 and 4 need the file to exist, 5, 6 and 7 create it when missing,
    // and 1 always leaves it empty; 2 and 5 only read, 3, 6 and 1 only write, 4 and 7 do both.
    const OpenCase cases[] = {
        {1, false, true, true, 0, false, true},  {1, true, true, true, 0, false, true},
        {2, false, false, false, 0, false, false}, {2, true, true, true, 3, true, false},
        {3, false, false, false, 0, false, false}, {3, true, true, true, 3, false, true},
        {4, false, false, false, 0, false, false}, {4, true, true, true, 3, true, true},
        {5, false, true, true, 0, false, false},  {5, true, true, true, 3, true, false},
        {6, false, true, true, 0, false, true},   {6, true, true, true, 3, false, true},
        {7, false, true, true, 0, false, true},   {7, true, true, true, 3, true, true},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.existing ? " existing" : " missing"));
        // Removed first so every row starts with no file; existing rows then write the three bytes
        // "abc", which is why sizeAfter is 3 wherever the content is kept.
        std::filesystem::remove(Host("f.bin"));
        if (c.existing)
            Put("f.bin", "abc");
        KVFile file;
        ASSERT_EQ(file.Open(File("f.bin").c_str(), c.mode, KVFile::kShareReadWrite), c.opens ? 1 : 0);
        EXPECT_EQ(m_dir.Exists("prog/f.bin"), c.existsAfter);
        // A refused open is checked only for whether the file exists afterwards.
        if (!c.opens)
            continue;
        EXPECT_EQ(file.GetSize(), c.sizeAfter);
        char buffer[3];
        // The read is tried only when the file has bytes, so the reads column goes unchecked for
        // empty files, such as mode 5 on a missing file.
        if (c.sizeAfter > 0) {
            EXPECT_EQ(file.Read(buffer, 1), c.reads ? 1u : 0u);
        }
        // Back to 0 so the write lands on the first byte whether or not the read moved the
        // position.
        file.Seek(0, KVFile::kSeekBegin);
        EXPECT_EQ(file.Write("z", 1), c.writes ? 1u : 0u);
    }
}

// Modes 8 and 0 and share value 5 refuse the open and create nothing; a folder path or an empty
// path is refused even by mode 7, which would otherwise create the file.
TEST_F(PlatformFiles, OpenFailsForUnknownModesFoldersAndEmptyPaths)
{
    KVFile file;
    EXPECT_EQ(file.Open(File("new.bin").c_str(), 8, 3), 0);
    EXPECT_EQ(file.Open(File("new.bin").c_str(), 0, 3), 0);
    EXPECT_EQ(file.Open(File("new.bin").c_str(), 1, 5), 0);
    EXPECT_FALSE(m_dir.Exists("prog/new.bin"));
    EXPECT_EQ(file.Open(ProgramPath("").c_str(), 2, 3), 0);  // the program folder itself
    EXPECT_EQ(file.Open(u"", 7, 3), 0);
}

// With the first handle still open, the second opens only when the first's share value covers the
// second's access and the second's share value covers the first's; modes 2 and 3 read and write
// respectively, mode 4 does both, and mode 1 writes.
struct ShareCase {
    int firstMode, firstShare, secondMode, secondShare;
    bool secondOpens;
};

TEST_F(PlatformFiles, ShareModesOfOpenHandlesDecideSecondOpens)
{
    const ShareCase cases[] = {
        {2, 1, 2, 1, true},   // readers sharing reading
        {2, 1, 4, 1, false},  // a writer where only reading is shared
        {2, 3, 4, 3, true},
        {4, 3, 2, 1, false},  // the second would not let the first write
        {2, 4, 2, 3, false},  // no sharing at all
        {3, 2, 3, 2, true},   // writers sharing writing
        {3, 2, 2, 3, false},  // a reader where only writing is shared
        {2, 1, 1, 3, false},  // create-always would empty a shared-for-reading file
    };
    for (const ShareCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.firstMode << "/" << c.firstShare << " then " << c.secondMode << "/"
                                        << c.secondShare);
        // Rewritten each row because the reopen at the end of a row with mode 1 empties the file.
        Put("s.bin", "keep");
        KVFile first, second;
        ASSERT_EQ(first.Open(File("s.bin").c_str(), c.firstMode, c.firstShare), 1);
        EXPECT_EQ(second.Open(File("s.bin").c_str(), c.secondMode, c.secondShare), c.secondOpens ? 1 : 0);
        second.Close();
        first.Close();
        if (!c.secondOpens) {
            // 4 is the length of "keep", so nothing was truncated.
            EXPECT_EQ(m_dir.Read("prog/s.bin").size(), 4u);  // a refused open empties nothing
        }
        // After both handles close, the second's mode and share open alone, which shows that a
        // refusal came from the first handle and not from the mode itself.
        KVFile again;
        EXPECT_EQ(again.Open(File("s.bin").c_str(), c.secondMode, c.secondShare), 1);
    }
}

// An open handle blocks delete and move; a move onto an existing name fails instead of replacing
// it.
TEST_F(PlatformFiles, OpenFilesCannotBeDeletedOrMoved)
{
    Put("a.bin", "x");
    KVFile file;
    ASSERT_EQ(file.Open(File("a.bin").c_str(), 2, 3), 1);
    EXPECT_EQ(KVFile::DeleteFile(File("a.bin").c_str()), 0);
    EXPECT_EQ(KVFile::MoveFile(File("a.bin").c_str(), File("b.bin").c_str()), 0);
    file.Close();
    Put("c.bin", "y");
    EXPECT_EQ(KVFile::MoveFile(File("a.bin").c_str(), File("c.bin").c_str()), 0);  // target exists
    EXPECT_EQ(KVFile::MoveFile(File("a.bin").c_str(), File("b.bin").c_str()), 1);
    EXPECT_EQ(KVFile::DeleteFile(File("b.bin").c_str()), 1);
    // 0 because b.bin is already gone.
    EXPECT_EQ(KVFile::DeleteFile(File("b.bin").c_str()), 0);
}

// Seek answers 1 on success and Read advances the position by what it read.
TEST_F(PlatformFiles, SeekOriginsCountFromBeginEndAndCurrent)
{
    Put("seek.bin", "0123456789");
    KVFile file;
    ASSERT_EQ(file.Open(File("seek.bin").c_str(), 2, 1), 1);
    char c = 0;
    EXPECT_EQ(file.Seek(3, KVFile::kSeekBegin), 1);
    file.Read(&c, 1);
    EXPECT_EQ(c, '3');
    EXPECT_EQ(file.Seek(-2, KVFile::kSeekEnd), 1);
    file.Read(&c, 1);
    EXPECT_EQ(c, '8');
    // Trace: reading at 3 leaves the position at 4; -2 from the end of 10 gives 8, and the read
    // leaves 9; -5 from 9 gives 4, and the read leaves 5.
    EXPECT_EQ(file.Seek(-5, KVFile::kSeekCurrent), 1);
    file.Read(&c, 1);
    EXPECT_EQ(c, '4');
    EXPECT_EQ(file.GetPosition(), 5u);
    // Origin 3 is none of the named origins, and a seek before the start fails; neither moves the
    // position off 5.
    EXPECT_EQ(file.Seek(0, 3), 0);
    EXPECT_EQ(file.Seek(-1, KVFile::kSeekBegin), 0);
    EXPECT_EQ(file.GetPosition(), 5u);
    // A KVFile that was never opened answers 0 to Seek, GetSize and Read.
    KVFile closed;
    EXPECT_EQ(closed.Seek(0, KVFile::kSeekBegin), 0);
    EXPECT_EQ(closed.GetSize(), 0u);
    EXPECT_EQ(closed.Read(&c, 1), 0u);
}

// A read at an offset takes what the file holds from there and leaves the position where a
// seek put it.
TEST_F(PlatformFiles, ReadsAtAnOffsetLeaveThePositionAlone)
{
    Put("at.bin", "0123456789");
    KVFile file;
    ASSERT_EQ(file.Open(File("at.bin").c_str(), 2, 1), 1);
    ASSERT_EQ(file.Seek(3, KVFile::kSeekBegin), 1);
    // Reads are clipped at the end of the file: 8 + 5 gives only "89"; an offset at or past the
    // end (10, 12) and a count of 0 give nothing.
    const struct {
        uint32_t offset, n;
        std::string got;
    } cases[] = {
        {6, 3, "678"}, {0, 10, "0123456789"}, {8, 5, "89"}, {10, 1, ""}, {12, 4, ""}, {4, 0, ""},
    };
    for (const auto& c : cases) {
        char buffer[16] = {};
        EXPECT_EQ(file.ReadAt(c.offset, buffer, c.n), c.got.size()) << c.offset << "+" << c.n;
        EXPECT_EQ(std::string(buffer, c.got.size()), c.got) << c.offset << "+" << c.n;
        EXPECT_EQ(file.GetPosition(), 3u) << c.offset << "+" << c.n;
    }
    char c = 0;
    file.Read(&c, 1);
    EXPECT_EQ(c, '3');
    KVFile closed;
    EXPECT_EQ(closed.ReadAt(0, &c, 1), 0u);
}

TEST_F(PlatformFiles, FindListsMatchingEntriesWithFolderFlags)
{
    Put("one.hmag", "1");
    Put("two.txt", "2");
    Put("noext", "3");
    std::filesystem::create_directories(Host("sub"));
    // Collects the name and folder flag of every entry under the program folder that matches the
    // wildcard, sorted so the checks don't depend on enumeration order.
    auto list = [&](const char16_t* wildcard) {
        std::vector<std::pair<std::string, bool>> found;
        plat::FindFiles find;
        plat::FindEntry e;
        std::u16string pattern = ProgramPath("") + wildcard;
        for (bool ok = find.First(pattern.c_str(), &e); ok; ok = find.Next(&e))
            found.emplace_back(Narrow(e.name.c_str()), e.isFolder);
        std::sort(found.begin(), found.end());
        return found;
    };
    using Found = std::vector<std::pair<std::string, bool>>;
    // "*.*" also matches names without a dot (noext) and folders (sub).
    EXPECT_EQ(list(u"*.*"), (Found{{"noext", false}, {"one.hmag", false}, {"sub", true}, {"two.txt", false}}));
    // Matching ignores case: "*.HMAG" finds one.hmag.
    EXPECT_EQ(list(u"*.HMAG"), (Found{{"one.hmag", false}}));
    // '?' matches exactly one character, so only "two" fits "t?o".
    EXPECT_EQ(list(u"t?o.*"), (Found{{"two.txt", false}}));
    plat::FindFiles find;
    plat::FindEntry e;
    // A pattern in a folder that doesn't exist makes First answer false.
    EXPECT_FALSE(find.First((ProgramPath("missing") + u"\\*.*").c_str(), &e));
}

// A link is reported as a link, whatever it points to (a folder, a file, nothing): never as
// a folder to enter, nor with the size of a file elsewhere.
TEST_F(PlatformFiles, FindReportsALinkAsItselfNeverAsWhatItPointsTo)
{
    m_dir.WriteText("elsewhere/big.bin", std::string(4096, 'x'));
    std::filesystem::create_directories(Host("sub"));
    // The targets sit outside the program folder; big.bin's 4096 bytes would show in size if a
    // link were followed.
    std::filesystem::create_directory_symlink(m_dir.Path() / "elsewhere", Host("to-folder"));
    std::filesystem::create_symlink(m_dir.Path() / "elsewhere" / "big.bin", Host("to-file"));
    std::filesystem::create_symlink(m_dir.Path() / "nothing", Host("to-nothing"));
    Put("plain", "abc");
    std::map<std::string, std::tuple<bool, bool, uint64_t>> found;
    plat::FindFiles find;
    plat::FindEntry e;
    for (bool ok = find.First((ProgramPath("") + u"*.*").c_str(), &e); ok; ok = find.Next(&e))
        found[Narrow(e.name.c_str())] = {e.isFolder, e.isLink, e.size};
    using Entry = std::tuple<bool, bool, uint64_t>;
    // The plain file reports its 3 bytes; links report neither isFolder nor a size, whatever they
    // point to.
    EXPECT_EQ(found, (std::map<std::string, Entry>{{"plain", Entry{false, false, 3}},
                                                   {"sub", Entry{true, false, 0}},
                                                   {"to-file", Entry{false, true, 0}},
                                                   {"to-folder", Entry{false, true, 0}},
                                                   {"to-nothing", Entry{false, true, 0}}}));
}

// CreateFolder tells three outcomes apart: the folder was created, already existed, or couldn't be
// made because a file holds the name.
TEST_F(PlatformFiles, FoldersReportExistingDistinctlyAndRefuseRemovalWhileFull)
{
    EXPECT_EQ(KVFile::CreateFolder(File("d").c_str()), KVFile::kFolderCreated);
    EXPECT_EQ(KVFile::CreateFolder(File("d").c_str()), KVFile::kFolderExisted);
    Put("plain", "x");
    EXPECT_EQ(KVFile::CreateFolder(File("plain").c_str()), KVFile::kFolderFailed);
    Put("d/inner", "x");
    // A folder that still holds a file isn't removed; once it is empty, removal answers 1.
    EXPECT_EQ(KVFile::RemoveFolder(File("d").c_str()), 0);
    std::filesystem::remove(Host("d/inner"));
    EXPECT_EQ(KVFile::RemoveFolder(File("d").c_str()), 1);
}

TEST_F(PlatformFiles, ScriptedReadOnlyFolderRefusesEveryChange)
{
    Put("ro/old.bin", "x");
    // From here on, the folder refuses creation (mode 1), read-write opens (mode 4), deletion and
    // new subfolders, but a read-only open (mode 2) still succeeds.
    plat::FileFaults::ScriptReadOnly(Host("ro"));
    KVFile file;
    EXPECT_EQ(file.Open(File("ro/new.bin").c_str(), 1, 3), 0);
    EXPECT_EQ(file.Open(File("ro/old.bin").c_str(), 4, 3), 0);
    EXPECT_EQ(KVFile::DeleteFile(File("ro/old.bin").c_str()), 0);
    EXPECT_EQ(KVFile::CreateFolder(File("ro/sub").c_str()), KVFile::kFolderFailed);
    EXPECT_EQ(file.Open(File("ro/old.bin").c_str(), 2, 3), 1);
}

TEST_F(PlatformFiles, ScriptedFreeSpaceTakesTheClosestFolder)
{
    std::filesystem::create_directories(Host("a/b"));
    plat::FileFaults::ScriptFreeSpace(Host("a"), 1000);
    plat::FileFaults::ScriptFreeSpaceFailure(Host("a/b"));
    uint64_t bytes = 0;
    EXPECT_TRUE(plat::GetFreeSpace(File("a").c_str(), &bytes));
    EXPECT_EQ(bytes, 1000u);
    // a/b lies inside a, yet its own scripted failure wins over a's 1000 bytes: the script closest
    // to the path decides.
    EXPECT_FALSE(plat::GetFreeSpace(File("a/b").c_str(), &bytes));
    EXPECT_TRUE(plat::GetFreeSpace(ProgramPath("").c_str(), &bytes));  // the real volume
}

TEST_F(PlatformFiles, CardPathsMapOntoTheCardFolder)
{
    std::string host;
    // With no card inserted, the card prefix is not special, and backslashes simply become
    // slashes.
    ASSERT_TRUE(plat::MapPath(u"\\sdcard\\Quillora\\x", &host));
    EXPECT_EQ(host, "/sdcard/Quillora/x");  // no card: a plain path
    InsertCard();
    char16_t name[64];
    ASSERT_TRUE(plat::GetFirstCardName(name, 64));
    EXPECT_EQ(std::u16string(name), u"sdcard");
    ASSERT_TRUE(plat::MapPath(u"\\sdcard\\Quillora\\x", &host));
    EXPECT_EQ(host, CardHost() + "/Quillora/x");
    // The prefix must match a whole name: "sdcardx" is not the card.
    ASSERT_TRUE(plat::MapPath(u"\\sdcardx\\y", &host));
    EXPECT_EQ(host, "/sdcardx/y");
    ASSERT_TRUE(plat::MapPath(ProgramPath("icon\\a.png").c_str(), &host));
    EXPECT_EQ(host, ProgramHost() + "/icon/a.png");
    // A lone high surrogate can't be converted, so MapPath answers false.
    EXPECT_FALSE(plat::MapPath(u"\\bad\xD800", &host));
}

TEST_F(PlatformFiles, FileTimesComeBackAsLocalTime)
{
    Put("t.bin", "x");
    // The time is set and read back as the same date fields.
    ASSERT_TRUE(plat::SetLastWriteTime(File("t.bin").c_str(), Day(2007, 3, 30, 8)));
    KVFile file;
    ASSERT_EQ(file.Open(File("t.bin").c_str(), 2, 3), 1);
    DateStamp stamp;
    ASSERT_EQ(file.GetTime(&stamp, KVFile::kTimeLastWrite), 1);
    EXPECT_EQ(stamp.year, 2007);
    EXPECT_EQ(stamp.month, 3);
    EXPECT_EQ(stamp.day, 30);
    EXPECT_EQ(stamp.hour, 8);
    EXPECT_EQ(file.GetTime(&stamp, KVFile::kTimeCreation), 1);

    // A time that cannot be read leaves no stale date behind.
    file.Close();
    EXPECT_EQ(file.GetTime(&stamp, KVFile::kTimeLastWrite), 0);
    EXPECT_EQ(stamp.year, 0);
    EXPECT_EQ(stamp.month, 0);
    EXPECT_EQ(stamp.day, 0);
    EXPECT_EQ(stamp.hour, 0);
}

// The value Close answers comes from a process-wide rule: kCloseAlwaysAnswers1 answers 1 even with
// nothing open, and kCloseReportsFailure answers 0 when there is no handle to close.
TEST_F(PlatformFiles, CloseAnswersByTheBuildsRule)
{
    struct Case {
        int rule;
        int closingOpen;
        int closingNothing;
    };
    Put("c.bin", "x");
    for (const Case& c : {Case{KVFile::kCloseAlwaysAnswers1, 1, 1}, Case{KVFile::kCloseReportsFailure, 1, 0}}) {
        SCOPED_TRACE(c.rule);
        KVFile::SetCloseRule(c.rule);
        KVFile file;
        EXPECT_EQ(file.Close(), c.closingNothing) << "never opened";
        ASSERT_EQ(file.Open(File("c.bin").c_str(), 2, 3), 1);
        EXPECT_EQ(file.Close(), c.closingOpen);
        EXPECT_EQ(file.IsOpen(), 0);
        EXPECT_EQ(file.Close(), c.closingNothing) << "closed already";
    }
    // SetCloseRule is static, so the rule outlives this test and is set back here.
    KVFile::SetCloseRule(KVFile::kCloseAlwaysAnswers1);
}

TEST(PlatformClock, VirtualClockAdvancesTicksAndRollsTheDateOver)
{
    plat::LocalTime start;
    start.year = 2008;
    start.month = 2;
    start.day = 28;
    start.hour = 23;
    start.minute = 59;
    start.second = 59;
    start.milliseconds = 500;
    plat::Clock::UseVirtual(1000, start);
    // Trace: starting from 2008-02-28 23:59:59.500, adding a day gives 02-29 23:59:59.500, since
    // 2008 is a leap year; the extra 600 ms give 03-01 00:00:00.100. Ticks start at the given
    // 1000.
    plat::Clock::Advance(86400000 + 600);  // a day and a bit: past the leap day
    EXPECT_EQ(plat::Clock::TickCount(), 1000u + 86400000u + 600u);
    plat::LocalTime now = plat::Clock::Now();
    EXPECT_EQ(now.year, 2008);
    EXPECT_EQ(now.month, 3);
    EXPECT_EQ(now.day, 1);
    EXPECT_EQ(now.hour, 0);
    EXPECT_EQ(now.milliseconds, 100);
    EXPECT_EQ(now.dayOfWeek, 6);  // a Saturday
    // Setting the local time moves the date back but leaves the tick count as it was.
    plat::Clock::SetLocalTime(start);
    EXPECT_EQ(plat::Clock::Now().day, 28);
    EXPECT_EQ(plat::Clock::TickCount(), 1000u + 86400000u + 600u);
    plat::Clock::UseReal();
    EXPECT_FALSE(plat::Clock::IsVirtual());
}

}  // namespace
