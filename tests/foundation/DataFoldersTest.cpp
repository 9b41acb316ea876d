/*
 * Tests the path builder, file opening and purging, the removal of save leftovers, and the login,
 * private and main settings records. Each test runs against a fixture with a scratch folder tree
 * (m_dir), a program folder and an optional card folder. DataFolders::BuildPath takes the card
 * base only when the card passes its write and free-space tests; otherwise it falls back to the
 * program folder and rewrites the stored storage choice. Purge tests set file dates and today's
 * date through plat. Record tests write or read raw bytes, check fields at fixed offsets, and
 * reset the singletons between a save and a load.
 */
#include "FoundationFixture.h"

#include "KVFile.h"
#include "RecordFile.h"
#include "SharedByte.h"
#include "platform/PlatformFileSystem.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

class DataFoldersPaths : public FoundationTest {
protected:
    // Fills the buffer with a non-zero pattern first, so a BuildPath that left it unterminated
    // would show up as garbage instead of passing as an empty string. The u16string stops at the
    // first zero unit.
    std::u16string Build(int base, int kind, const char16_t* file)
    {
        char16_t out[kMaxPath];
        std::memset(out, 0xAB, sizeof(out));
        DataFolders::Instance().BuildPath(base, kind, file, out);
        return out;
    }
    // Read back after each build, because a failing card check rewrites this choice to the program
    // folder.
    uint8_t StorageChoice() { return AppController::Instance().GetSettings().storageChoice; }
};

// Each kind maps to a fixed subfolder. Kinds 7 to 9 sit under the user id (42 here), and kind 13
// and the unknown kind 99 give the program folder itself. Building a path also creates its folder,
// which the second check confirms.
TEST_F(DataFoldersPaths, EveryKindBuildsItsFolderUnderTheProgramFolder)
{
    DataFolders::Instance().SetUserId(42);
    const struct {
        int kind;
        const char* folder;
    } cases[] = {
        {0, "login"},     {1, "icon"},      {2, "install"},    {3, "save/cover"}, {4, "save/list"},
        {5, "save/pic"},  {6, "save/mag"},  {7, "42/mag"},     {8, "42/system"},  {9, "42/coll"},
        {10, "system"},   {11, "temp"},     {12, "rss"},       {13, ""},          {99, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // An empty folder gets no separator, so kind 13 gives "f.dat" directly under the program
        // folder.
        std::string folder = std::string(c.folder).empty() ? "" : std::string(c.folder) + "/";
        EXPECT_EQ(Build(KVPath::kBaseProgram, c.kind, u"f.dat"), ProgramPath(folder + "f.dat"));
        EXPECT_TRUE(std::filesystem::is_directory(ProgramHost() + "/" + folder));
    }
}

// Kinds 7, 8 and 9 need a user id. With none set, BuildPath answers 0 and clears the output
// instead of leaving "stale" in it.
TEST_F(DataFoldersPaths, UserKindsWithoutAUserGiveAnEmptyPath)
{
    for (int kind : {7, 8, 9}) {
        char16_t out[kMaxPath] = u"stale";
        EXPECT_EQ(DataFolders::Instance().BuildPath(1, kind, u"f.dat", out), 0);
        EXPECT_EQ(out[0], 0);
    }
    // A fresh fixture holds no user id and no password.
    EXPECT_EQ(DataFolders::Instance().GetUserId(), 0u);
    EXPECT_EQ(DataFolders::Instance().GetPassword(), nullptr);
}

// A 300-unit name cannot fit kMaxPath, so both BuildPath and KVFile::Open refuse it whole and
// leave an empty path, never a shortened one.
TEST_F(DataFoldersPaths, PathsThatDoNotFitAreRefusedWhole)
{
    std::u16string longName(300, u'a');
    char16_t out[kMaxPath] = u"stale";
    EXPECT_EQ(DataFolders::Instance().BuildPath(1, 1, longName.c_str(), out), 0);
    EXPECT_EQ(out[0], 0);
    KVFile file;
    std::u16string tooLong = ProgramPath("") + longName;
    EXPECT_EQ(file.Open(tooLong.c_str(), 1, 3), 0);
    EXPECT_EQ(file.GetPath()[0], 0);
}

// Free space of exactly kMinCardFree passes, so the card path is returned and its folder created.
// The write test leaves no probe file t.t behind, and the stored choice stays on the card.
TEST_F(DataFoldersPaths, CardThatPassesItsTestsHoldsTheFiles)
{
    InsertCard();
    plat::FileFaults::ScriptFreeSpace(CardHost(), KVPath::kMinCardFree);
    AppController::Instance().GetSettings().storageChoice = Settings::kStorageCard;
    EXPECT_EQ(Build(KVPath::kBaseCard, 6, u"1.hmag"), u"\\sdcard\\Quillora\\save\\mag\\1.hmag");
    EXPECT_TRUE(std::filesystem::is_directory(CardHost() + "/Quillora/save/mag"));
    EXPECT_FALSE(std::filesystem::exists(CardHost() + "/Quillora/t.t"));
    EXPECT_EQ(Build(KVPath::kBaseCard, 13, u"x"), u"\\sdcard\\Quillora\\x");
    EXPECT_EQ(StorageChoice(), Settings::kStorageCard);
}

// A read-only card, or one byte below kMinCardFree, falls back to the program folder and switches
// the stored choice. When the free space cannot be read at all, the card is still used.
TEST_F(DataFoldersPaths, CardThatFailsAnyTestFallsBackToTheProgramFolder)
{
    const struct {
        const char* name;
        bool readOnly;
        bool freeSpaceFails;
        uint64_t free;
        bool usesCard;
    } cases[] = {
        {"write test fails", true, false, 1ull << 40, false},
        {"too little free space", false, false, KVPath::kMinCardFree - 1, false},
        {"free space unknown", false, true, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's scripted faults, card and settings before the next one is set
        // up.
        ResetAll();
        InsertCard();
        if (c.readOnly)
            plat::FileFaults::ScriptReadOnly(CardHost());
        if (c.freeSpaceFails)
            plat::FileFaults::ScriptFreeSpaceFailure(CardHost());
        else
            plat::FileFaults::ScriptFreeSpace(CardHost(), c.free);
        AppController::Instance().GetSettings().storageChoice = Settings::kStorageCard;
        std::u16string path = Build(KVPath::kBaseCard, 3, u"c.png");
        EXPECT_EQ(path, c.usesCard ? u"\\sdcard\\Quillora\\save\\cover\\c.png" : ProgramPath("save/cover/c.png"));
        EXPECT_EQ(StorageChoice(), c.usesCard ? Settings::kStorageCard : Settings::kStorageProgram);
    }
}

// With no card inserted, a card-based path comes out under the program folder and the choice
// becomes program.
TEST_F(DataFoldersPaths, NoCardMeansTheProgramFolder)
{
    EXPECT_EQ(Build(KVPath::kBaseCard, 12, u"r.xml"), ProgramPath("rss/r.xml"));
    EXPECT_EQ(StorageChoice(), Settings::kStorageProgram);
}

// KVFile::Open with an unknown mode (9) closes the file already open, answers 0 and creates
// nothing. A null path also answers 0 but keeps the open file. A second handle can then open
// a.bin, and closing the already closed handle still answers 1.
TEST_F(DataFoldersPaths, OpenWithUnknownModeClosesButTouchesNothing)
{
    m_dir.WriteText("prog/a.bin", "a");
    KVFile file;
    ASSERT_EQ(file.Open(ProgramPath("a.bin").c_str(), 2, 4), 1);
    EXPECT_EQ(file.Open(nullptr, 2, 3), 0);
    EXPECT_EQ(file.IsOpen(), 1);  // a NULL path keeps the open file
    EXPECT_EQ(file.Open(ProgramPath("b.bin").c_str(), 9, 3), 0);
    EXPECT_EQ(file.IsOpen(), 0);
    EXPECT_FALSE(m_dir.Exists("prog/b.bin"));
    KVFile other;  // the first handle's exclusive open is gone
    EXPECT_EQ(other.Open(ProgramPath("a.bin").c_str(), 4, 3), 1);
    EXPECT_EQ(file.Close(), 1);
}

class FilePurge : public FoundationTest {
protected:
    // Days from 25 up are dated in May and earlier days in June, so writing on day 30 and setting
    // today to 3 puts the file in the month before.
    void Write(const std::string& relative, uint16_t day)
    {
        m_dir.WriteText("prog/" + relative, "x");
        ASSERT_TRUE(plat::SetLastWriteTime(ProgramPath(relative).c_str(), Day(2007, day >= 25 ? 5 : 6, day)));
    }
    // Fixes the virtual clock on the given day of June 2007, the month Write uses for days below
    // 25.
    void Today(uint16_t day) { plat::Clock::UseVirtual(0, Day(2007, 6, day, 9)); }
};

// Age is today's day of the month minus the written day, with the month ignored. A file goes once
// its age reaches the limit, and a limit of 0 counts as 1. For example, day 1 to day 21 is age 20,
// which is enough for 20 days, while day 30 to day 3 is age -27 and stays.
TEST_F(FilePurge, AgeCountsByDayOfTheMonthOnly)
{
    const struct {
        uint16_t written, today;
        uint32_t days;
        bool deleted;
    } cases[] = {
        {30, 3, 20, false},  // age -27: next month does not count
        {1, 21, 20, true},   // age 20
        {1, 20, 20, false},  // age 19
        {5, 5, 0, false},    // 0 days counts as 1: same day stays
        {4, 5, 0, true},
        {4, 5, 1, true},
        {4, 5, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.written << " -> " << c.today << " days " << c.days);
        Write("f.bin", c.written);
        Today(c.today);
        // Answers 1 only when the file was deleted. A missing file answers 0.
        EXPECT_EQ(KVFile::DeleteIfOlderThan(ProgramPath("f.bin").c_str(), c.days), c.deleted ? 1 : 0);
        EXPECT_EQ(m_dir.Exists("prog/f.bin"), !c.deleted);
    }
    EXPECT_EQ(KVFile::DeleteIfOlderThan(ProgramPath("missing").c_str(), 1), 0);
}

// old.xml (age 8) and sub/old.xml (age 9) exceed the 3-day limit, and the emptied sub folder goes
// with them. young.xml (age 1) keeps rss alive, so PurgeFolder answers 0.
TEST_F(FilePurge, FolderWithYoungFilesIsKeptAndAnswersZero)
{
    Write("rss/old.xml", 2);
    Write("rss/young.xml", 9);
    Write("rss/sub/old.xml", 1);
    Today(10);
    EXPECT_EQ(KVFile::PurgeFolder(ProgramPath("rss").c_str(), 3), 0);
    EXPECT_TRUE(m_dir.Exists("prog/rss/young.xml"));
    EXPECT_FALSE(m_dir.Exists("prog/rss/old.xml"));
    EXPECT_FALSE(m_dir.Exists("prog/rss/sub"));
}

// With 0 days every file goes, even those written today, unlike DeleteIfOlderThan where 0 counts
// as 1. The emptied folder is removed and the call answers 1, and it answers 1 again once the
// folder is already gone.
TEST_F(FilePurge, ZeroDaysEmptiesAndRemovesTheFolder)
{
    Write("temp/a", 9);
    Write("temp/deep/b", 9);
    Today(9);
    EXPECT_EQ(KVFile::PurgeFolder(ProgramPath("temp").c_str(), 0), 1);
    EXPECT_FALSE(m_dir.Exists("prog/temp"));
    EXPECT_EQ(KVFile::PurgeFolder(ProgramPath("temp").c_str(), 0), 1);  // nothing there
}

// A process number that no process has now: a child that ended.
std::string EndedProcess()
{
    // The child exits at once and waitpid reaps it, so its number belongs to no running process
    // when it is returned.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return std::to_string(child);
}

// A reader killed half way through a save leaves "<record>.<process>.new" beside the record;
// the reader that holds the folder next removes those of processes that no longer run, of
// the records it keeps, in every folder inside, and nothing else: a person's files of the
// same shape stay.
TEST_F(FilePurge, LeftoversOfEndedProcessesSavesAreRemovedAndNothingElse)
{
    // own is this test process, running is its parent (alive for the whole test), and dead is the
    // reaped child.
    const std::string own = std::to_string(getpid()), dead = EndedProcess();
    const std::string running = std::to_string(getppid());
    const struct {
        std::string name;
        bool removed;
    } cases[] = {
        {"system/mainini.dat." + dead + ".new", true},
        {"save/mag/LoadList.dat." + dead + ".new", true},
        {"deep/a/b/c/login.dat." + dead + ".new", true},
        {"10001/system/privateini.dat." + dead + ".new", true},
        {"10001/system/actrec.dat." + dead + ".new", true},
        {"10001/system/actrec.up." + dead + ".new", true},
        {"10001/mag/9001.dat." + dead + ".new", true},
        {"10001/mag/9001.ini." + dead + ".new", true},
        {"system/mainini.dat." + own + ".new", false},      // this process's own save
        {"system/mainini.dat." + running + ".new", false},  // a save under way elsewhere
        {"system/mainini.dat.0" + dead + ".new", false},
        {"system/mainini.dat.99999999999.new", false},
        {"system/mainini.dat", false},
        {"system/settings.dat." + dead + ".new", false},  // no record of the reader's
        {"report.2024.new", false},
        {"a.1.new", false},
        {"x.99.new", false},
        {"a9001.ini." + dead + ".new", false},
        {".ini." + dead + ".new", false},
        {"notes.new", false},
        {"a.b.new", false},
        {".12.new", false},
        {"12.new", false},
        {"x.12a.new", false},
        {"x.12.new.bak", false},
        {"x.12.NEW", false},
    };
    for (const auto& c : cases)
        m_dir.WriteText("prog/" + c.name, "x");
    // Exactly the eight cases marked as removed go, and the answer is the number removed. A
    // leading zero, an oversized number, a live process, a name that is not one of the reader's
    // records, or a different suffix or letter case all stay.
    EXPECT_EQ(RecordFile::RemoveLeftovers(Wide(ProgramHost()).c_str()), 8u);
    for (const auto& c : cases)
        EXPECT_EQ(m_dir.Exists("prog/" + c.name), !c.removed) << c.name;
    // A folder that does not exist, or an empty path, removes nothing and answers 0.
    EXPECT_EQ(RecordFile::RemoveLeftovers(Wide(ProgramHost() + "/missing").c_str()), 0u);
    EXPECT_EQ(RecordFile::RemoveLeftovers(u""), 0u);
}

// Links in the program folder to folders and files elsewhere: the start's clean-up and the
// cache purge neither enter a linked folder nor remove a link or what it points to, however
// the names look; what lies in the folders themselves is handled as ever.
class LinkedFolders : public FilePurge {
protected:
    // Puts a person's files in a folder beside the program folder and links three program-folder
    // places to it. It also plants a link to victim that is named like a leftover of the ended
    // process.
    void SetUp() override
    {
        FilePurge::SetUp();
        m_dead = EndedProcess();
        for (const std::string& name : OutsideFiles())
            m_dir.WriteText("outside/" + name, "a person's");
        std::filesystem::create_directories(Host("save"));
        std::filesystem::create_directories(Host("system"));
        std::filesystem::create_directories(Host("rss"));
        for (const char* link : {"ext", "save/linked", "rss/ext"})
            std::filesystem::create_directory_symlink(Outside(), Host(link));
        std::filesystem::create_symlink(Outside() / "victim", Host("system/mainini.dat." + m_dead + ".new"));
    }
    // A person's files, named like the files a save leaves.
    std::vector<std::string> OutsideFiles() const
    {
        // Includes names shaped like leftovers of the same ended process, and old.xml, which the
        // purge test dates old enough to go if it were reached.
        return {"report.2024.new", "a.1.new", "deeper/x.99.new", "login.dat." + m_dead + ".new",
                "deeper/mainini.dat." + m_dead + ".new", "old.xml", "victim"};
    }
    std::filesystem::path Outside() const { return m_dir.Path() / "outside"; }
    std::filesystem::path Host(const std::string& relative) const { return ProgramHost() + "/" + relative; }
    // Everything under the outside folder still there, and every link in the program folder.
    void ExpectAllLeftAlone() const
    {
        for (const std::string& name : OutsideFiles())
            EXPECT_TRUE(m_dir.Exists("outside/" + name)) << name;
        for (const std::string& link :
             std::vector<std::string>{"ext", "save/linked", "rss/ext", "system/mainini.dat." + m_dead + ".new"})
            EXPECT_TRUE(std::filesystem::is_symlink(Host(link))) << link;
    }
    // The ended process number, shared by the outside files' names and the planted link's name.
    std::string m_dead;
};

TEST_F(LinkedFolders, TheStartsCleanUpGoesNoFurtherThanALink)
{
    // The only real leftover in the tree, so the expected count is 1.
    m_dir.WriteText("prog/login/login.dat." + m_dead + ".new", "left");
    EXPECT_EQ(RecordFile::RemoveLeftovers(Wide(ProgramHost()).c_str()), 1u);
    EXPECT_FALSE(m_dir.Exists("prog/login/login.dat." + m_dead + ".new"));
    ExpectAllLeftAlone();
}

TEST_F(LinkedFolders, APurgeGoesNoFurtherThanALinkAndKeepsItsFolder)
{
    // Through rss/ext this file would be 19 days old on day 20. It stays only because the purge
    // does not enter the link, while own.xml (also 19 days) goes.
    ASSERT_TRUE(plat::SetLastWriteTime(Wide((Outside() / "old.xml").string()).c_str(), Day(2007, 6, 1)));
    Write("rss/own.xml", 1);
    Today(20);
    // rss still holds its link after the purge, so it is not emptied and the answer is 0. The same
    // holds for save and its linked entry.
    EXPECT_EQ(KVFile::PurgeFolder(ProgramPath("rss").c_str(), 10), 0);
    EXPECT_FALSE(m_dir.Exists("prog/rss/own.xml"));
    EXPECT_EQ(KVFile::PurgeFolder(ProgramPath("save").c_str(), 0), 0);
    // A folder that is itself a link.
    EXPECT_EQ(KVFile::PurgeFolder(ProgramPath("ext").c_str(), 0), 0);
    ExpectAllLeftAlone();
}

class LoginAndPrivate : public FoundationTest {
protected:
    // Drops the DataFolders singleton's state so the next Instance reads the files afresh.
    void Reload() { DataFolders::ResetForTests(); }
};

// The saved record is exactly kSize bytes. The id is little-endian at 0, the name's UTF-16 units
// start at 4 (0x4E is the low byte of its first unit), the password at 132 is not in plain text,
// and its enciphered length is at 164. After a reload, loading restores the id, name and plain
// password, and sets the user folder name to the id in decimal.
TEST_F(LoginAndPrivate, LoginRecordRoundTripsWithAnEncipheredPassword)
{
    DataFolders& folders = DataFolders::Instance();
    folders.SetUserId(1234567);
    folders.SetUserName(u"\u674E\u56DB");
    folders.SetPassword("secret99");
    ASSERT_EQ(folders.SaveLogin(), 1);
    std::vector<unsigned char> bytes = m_dir.Read("prog/login/login.dat");
    ASSERT_EQ(bytes.size(), LoginRecord::kSize);
    EXPECT_EQ(bytes[0], 0x87);  // 1234567 = 0x0012D687, little-endian
    EXPECT_EQ(bytes[4], 0x4E);
    EXPECT_EQ(std::string(bytes.begin() + 132, bytes.begin() + 140).find("secret"), std::string::npos);
    EXPECT_EQ(bytes[164], 24);  // 8 bytes enciphered with their padding

    Reload();
    LoginRecord loaded;
    ASSERT_EQ(DataFolders::Instance().LoadLogin(&loaded), 1);
    EXPECT_EQ(loaded.userId, 1234567u);
    EXPECT_EQ(std::u16string(loaded.userName), u"\u674E\u56DB");
    EXPECT_STREQ(reinterpret_cast<const char*>(loaded.password), "secret99");
    EXPECT_STREQ(DataFolders::Instance().GetPassword(), "secret99");
    EXPECT_EQ(std::u16string(DataFolders::Instance().GetUserFolderName()), u"1234567");
}

// A login file of any other size still loads (answers 1) but gives a zeroed record, which
// overwrites the caller's id of 5 and leaves no user folder name.
TEST_F(LoginAndPrivate, LoginFileOfAnotherSizeCountsAsAnEmptyRecord)
{
    m_dir.WriteText("prog/login/login.dat", std::string(100, 'z'));
    LoginRecord loaded;
    loaded.userId = 5;
    ASSERT_EQ(DataFolders::Instance().LoadLogin(&loaded), 1);
    EXPECT_EQ(loaded.userId, 0u);
    EXPECT_EQ(loaded.password[0], 0);
    EXPECT_EQ(DataFolders::Instance().GetUserFolderName()[0], 0);
}

// With no file, LoadLogin answers 0 and leaves the caller's record as it was. With no user,
// SaveLogin answers 0 and writes nothing.
TEST_F(LoginAndPrivate, MissingLoginChangesNothing)
{
    LoginRecord loaded;
    loaded.userId = 5;
    EXPECT_EQ(DataFolders::Instance().LoadLogin(&loaded), 0);
    EXPECT_EQ(loaded.userId, 5u);
    EXPECT_EQ(DataFolders::Instance().SaveLogin(), 0);  // no record to save
    EXPECT_FALSE(m_dir.Exists("prog/login/login.dat"));
}

TEST_F(LoginAndPrivate, PasswordsTooLongForTheRecordAreNotSaved)
{
    DataFolders& folders = DataFolders::Instance();
    folders.SetUserId(7);
    folders.SetPassword("0123456789012345678901");  // 22 bytes: the longest that fits
    EXPECT_EQ(folders.SaveLogin(), 1);
    // 23 bytes do not fit, so this save answers 0 and leaves the 22-byte password from the
    // previous save on disk, as the reload shows.
    folders.SetPassword("01234567890123456789012");
    EXPECT_EQ(folders.SaveLogin(), 0);
    Reload();
    LoginRecord loaded;
    ASSERT_EQ(DataFolders::Instance().LoadLogin(&loaded), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(loaded.password), "0123456789012345678901");
}

// A stored length of 400, beyond the password field, still loads the rest of the record (id 9) but
// gives an empty password.
TEST_F(LoginAndPrivate, CorruptPasswordLengthLeavesThePasswordEmpty)
{
    LoginRecord record;
    record.userId = 9;
    std::memset(record.password, 'p', sizeof(record.password));
    record.passwordLength = 400;
    uint8_t bytes[LoginRecord::kSize];
    record.Write(bytes);
    m_dir.Write("prog/login/login.dat", std::vector<unsigned char>(bytes, bytes + sizeof(bytes)));
    LoginRecord loaded;
    ASSERT_EQ(DataFolders::Instance().LoadLogin(&loaded), 1);
    EXPECT_EQ(loaded.userId, 9u);
    EXPECT_EQ(loaded.password[0], 0);
}

// Without a user the settings are defaults with autoDownload and autoLogin at 1, and saving
// answers 0. A file of the wrong size gives all zeros. A save writes exactly kSize bytes, with
// lastMagazineId little-endian at 20, lastPageIndex at 24 (513 is 0x0201, so 1 then 2) and
// autoLogin at 28.
TEST_F(LoginAndPrivate, PrivateSettingsDefaultsWrongSizeAndRoundTrip)
{
    // No user yet: defaults, and nowhere to save them.
    PrivateSettings* settings = DataFolders::Instance().GetPrivateSettings();
    EXPECT_EQ(settings->autoDownload, 1);
    EXPECT_EQ(settings->autoLogin, 1u);
    EXPECT_EQ(DataFolders::Instance().SavePrivateSettings(), 0);

    Reload();
    DataFolders::Instance().SetUserId(77);
    m_dir.WriteText("prog/77/system/privateini.dat", std::string(40, '\x01'));
    settings = DataFolders::Instance().GetPrivateSettings();
    EXPECT_EQ(settings->autoDownload, 0);  // there but not a record: all zero
    EXPECT_EQ(settings->autoLogin, 0u);

    settings->viewMode = 1;
    settings->lastMagazineId = 0x01020304;
    settings->lastPageIndex = 513;
    settings->autoLogin = 1;
    ASSERT_EQ(DataFolders::Instance().SavePrivateSettings(), 1);
    std::vector<unsigned char> bytes = m_dir.Read("prog/77/system/privateini.dat");
    ASSERT_EQ(bytes.size(), PrivateSettings::kSize);  // the longer leftover is replaced
    EXPECT_EQ(bytes[20], 0x04);
    EXPECT_EQ(bytes[24], 0x01);
    EXPECT_EQ(bytes[25], 0x02);
    EXPECT_EQ(bytes[28], 1);

    Reload();
    DataFolders::Instance().SetUserId(77);
    settings = DataFolders::Instance().GetPrivateSettings();
    EXPECT_EQ(settings->viewMode, 1);
    EXPECT_EQ(settings->lastMagazineId, 0x01020304u);
    EXPECT_EQ(settings->lastPageIndex, 513);
}

// The worker changes the user (and with it the private settings read from that user's file)
// while the window's thread changes, saves and copies the record: each step whole, no race
// (checked by the race checker's build).
TEST_F(LoginAndPrivate, PrivateSettingsStayWholeWhileTheOtherThreadChangesTheUser)
{
    // Each user's file is filled entirely with one byte value, 1 for user 77 and 2 for user 78, so
    // any byte of a copy tells which user's record it came from.
    m_dir.WriteText("prog/77/system/privateini.dat", std::string(PrivateSettings::kSize, '\x01'));
    m_dir.WriteText("prog/78/system/privateini.dat", std::string(PrivateSettings::kSize, '\x02'));
    DataFolders& folders = DataFolders::Instance();
    folders.SetUserId(77);
    folders.GetPrivateSettings();
    // Switches between users 77 and 78 so that each switch reloads the private settings while the
    // main thread changes and copies them.
    std::thread worker([&folders] {
        for (int i = 0; i < 50; ++i)
            folders.SetUserId(i % 2 ? 77 : 78);
    });
    for (int i = 0; i < 50; ++i) {
        folders.ChangePrivateSettings([i](PrivateSettings& settings) { settings.viewMode = uint8_t(i); });
        PrivateSettings copy;
        folders.CopyPrivateSettings(&copy);
        // One user's record throughout: the text byte is that user's fill.
        EXPECT_TRUE(copy.accountText[0] == 1 || copy.accountText[0] == 2);
    }
    worker.join();
}

class SettingsRecord : public FoundationTest {};

// A 40-byte file fills the fields it covers, with clientWord at offset 8 and deviceId from offset
// 14. A 57-byte file is longer than the record and is ignored, so the fields stay 0.
TEST_F(SettingsRecord, ShortFileFillsWhatItHasAndLongFileIsIgnored)
{
    std::vector<unsigned char> bytes(40, 0);
    bytes[8] = 3;
    bytes[14] = 'A';
    m_dir.Write("prog/system/mainini.dat", bytes);
    EXPECT_EQ(AppController::Instance().GetSettings().clientWord, 3);
    EXPECT_EQ(AppController::Instance().GetSettings().deviceId[0], 'A');

    // Drops the loaded settings so the next GetSettings reads the rewritten file.
    AppController::ResetForTests();
    bytes.resize(57, 9);
    m_dir.Write("prog/system/mainini.dat", bytes);
    EXPECT_EQ(AppController::Instance().GetSettings().clientWord, 0);
    EXPECT_EQ(AppController::Instance().GetSettings().connectionType, 0);
}

// The record is saved by one thread while the other stores a field of it (checked by the
// race checker's build).
TEST_F(SettingsRecord, SavingWhileTheOtherThreadStoresAFieldReadsItWhole)
{
    Settings& settings = AppController::Instance().GetSettings();
    std::thread worker([&settings] {
        for (uint32_t i = 1; i <= 200; ++i) {
            // Adding 0x01010101 raises each of the counter's four bytes by one while no byte
            // wraps, so a torn read would show different values at offsets 4 to 7.
            AddShared(settings.trafficCounter, uint32_t(0x01010101));
            StoreShared(settings.onlineState, uint8_t(i % 2 ? Settings::kOnlineLoggedIn : Settings::kOnlineOffline));
        }
    });
    for (int i = 0; i < 200; ++i) {
        uint8_t bytes[Settings::kSize] = {};
        settings.Write(bytes);
        // Never torn: the four bytes of the counter move together.
        EXPECT_TRUE(bytes[4] == bytes[5] && bytes[5] == bytes[6] && bytes[6] == bytes[7]);
    }
    worker.join();
}

// The 80-byte file is replaced by exactly kSize bytes. updatePackageSize is little-endian at 0,
// installedVersion at 10 (258 is 0x0102, so 2 then 1), and deviceId starts at 14. From 46 come
// connectionType, storageChoice, screenClass, loginMonth, updateReady, onlineState and
// connectionPreference, then spare, whose third byte lands at 55. A reset reads every field back.
TEST_F(SettingsRecord, SaveWritesEveryFieldAtItsOffset)
{
    m_dir.Write("prog/system/mainini.dat", std::vector<unsigned char>(80, 7));  // replaced whole
    Settings& s = AppController::Instance().GetSettings();
    s.updatePackageSize = 0x11223344;
    s.trafficCounter = 5;
    s.clientWord = 1;
    s.installedVersion = 258;
    s.newestVersion = 259;
    std::strcpy(s.deviceId, "356938035643809");
    s.connectionType = 2;
    s.storageChoice = 2;
    s.screenClass = 4;
    s.loginMonth = 12;
    s.updateReady = 1;
    s.onlineState = 3;
    s.connectionPreference = 11;
    s.spare[2] = 0x5A;
    ASSERT_EQ(AppController::Instance().SaveSettings(), 1);
    std::vector<unsigned char> b = m_dir.Read("prog/system/mainini.dat");
    ASSERT_EQ(b.size(), Settings::kSize);
    EXPECT_EQ(b[0], 0x44);
    EXPECT_EQ(b[3], 0x11);
    EXPECT_EQ(b[10], 2);  // 258
    EXPECT_EQ(b[11], 1);
    EXPECT_EQ(b[14], '3');
    const unsigned char tail[] = {2, 2, 4, 12, 1, 3, 11, 0, 0, 0x5A};
    EXPECT_TRUE(std::equal(std::begin(tail), std::end(tail), b.begin() + 46));

    AppController::ResetForTests();
    Settings& again = AppController::Instance().GetSettings();
    EXPECT_EQ(again.newestVersion, 259);
    EXPECT_STREQ(again.deviceId, "356938035643809");
    EXPECT_EQ(again.connectionPreference, 11);
    EXPECT_EQ(again.spare[2], 0x5A);
}

}  // namespace
