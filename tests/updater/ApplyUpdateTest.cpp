/*
 * Tests applying an update package to a program folder. Each test lays out old files and a package
 * through the fixture, runs Apply, and checks the folder's files, permissions, package and backup
 * folder, and the phases, messages and progress the scripted window recorded. Failures are
 * injected through m_files.fail, a predicate on an operation name and a path. The answers queued
 * on m_window decide whether a failed step is retried, ignored or ends in restoring the folder.
 * Parameterised suites cover the move answers and failures half way; single tests cover links,
 * leftovers from killed runs and a window that waits on the worker.
 */
#include <gtest/gtest.h>

#include "platform/PlatformText.h"
#include "UpdaterFixture.h"
#include "UpdaterTexts.h"

namespace fs = std::filesystem;
using renovix::UpdateOutcome;
using namespace updater_test;

namespace {

// Two different modes, so the tests can tell that each replaced file kept its own permissions
// instead of both taking one shared default.
constexpr fs::perms kExec = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec;
constexpr fs::perms kPrivate = fs::perms::owner_read | fs::perms::owner_write;

// The window's text starts with the path converted from UTF-8 to UTF-16, followed by the message,
// for example Root()/icon/skin.png then kUpdateFailed.
std::u16string Message(const fs::path& path, const char16_t* text)
{
    return plat::Utf8ToUtf16(path.string()) + text;
}

class ApplyUpdateTest : public ProgramFolderTest {
protected:
    // Three old files, a package replacing two of them and adding one in a new folder.
    void PutThreeFilePackage()
    {
        // readme.txt is not in the package, so it must come through byte for byte; the other two
        // start with different modes.
        Put("Quillora.exe", "old reader", kExec);
        Put("icon/skin.png", "old skin", kPrivate);
        Put("readme.txt", "untouched");
        updatepkg::UpdatePackageBuilder builder;
        // The folders use backslashes, ".\\" for the root and "data\\sub" for a folder that does
        // not exist yet; ExpectNewFiles finds the results at the matching slash paths.
        builder.Add(u".\\", u"Quillora.exe", Bytes("new reader, longer than before"));
        builder.Add(u"icon", u"skin.png", Bytes("new skin"));
        builder.Add(u"data\\sub", u"extra.dat", Bytes("brand new"));
        PutPackage(builder);
    }

    void ExpectNewFiles()
    {
        EXPECT_EQ(Text("Quillora.exe"), "new reader, longer than before");
        EXPECT_EQ(Text("icon/skin.png"), "new skin");
        EXPECT_EQ(Text("data/sub/extra.dat"), "brand new");
        EXPECT_EQ(Text("readme.txt"), "untouched");
    }

    // Used after success and after restoring alike: neither the package's "~" work copy nor the
    // backup folder may survive a run.
    void ExpectNoWorkFilesLeft()
    {
        EXPECT_FALSE(Has("install/update.pkg~"));
        EXPECT_FALSE(fs::exists(m_job.BackupFolder())) << "the backup folder goes with its backups";
    }
};

TEST_F(ApplyUpdateTest, ReplacesFilesKeepsTheirPermissionsAndDeletesThePackage)
{
    PutThreeFilePackage();
    // Read before Apply, which deletes the package; the last progress report must equal (size,
    // size).
    const auto packageSize = fs::file_size(m_job.PackagePath());

    EXPECT_EQ(Apply(), UpdateOutcome::kApplied);

    ExpectNewFiles();
    EXPECT_EQ(fs::status(Root() / "Quillora.exe").permissions(), kExec);
    EXPECT_EQ(fs::status(Root() / "icon/skin.png").permissions(), kPrivate);
    EXPECT_FALSE(Has("install/update.pkg"));
    ExpectNoWorkFilesLeft();
    // The number in "replacing 3" is the package's entry count, and no question is asked on a
    // clean run.
    EXPECT_EQ(m_window.Phases(), (std::vector<std::string>{"replacing 3", "cleanup", "complete"}));
    EXPECT_TRUE(m_window.messages.empty());
    ASSERT_FALSE(m_window.progress.empty());
    EXPECT_EQ(m_window.progress.back(), std::make_pair(uint64_t(packageSize), uint64_t(packageSize)));
    EXPECT_EQ(m_job.Done(), 3u);
}

TEST_F(ApplyUpdateTest, EmptyPackageOnlyShowsThePhasesAndDeletesThePackage)
{
    Put("Quillora.exe", "old");
    const auto before = Snapshot();
    // A package with no entries still runs every phase, reporting "replacing 0", and Snapshot
    // equality shows no file was touched.
    PutPackage(updatepkg::UpdatePackageBuilder());

    EXPECT_EQ(Apply(), UpdateOutcome::kApplied);

    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(Has("install/update.pkg"));
    EXPECT_EQ(m_window.Phases(), (std::vector<std::string>{"replacing 0", "cleanup", "complete"}));
}

TEST_F(ApplyUpdateTest, EntryWithoutDataRemovesTheFile)
{
    Put("old.dll", "obsolete");
    updatepkg::UpdatePackageBuilder builder;
    // An empty data vector marks the entry as a removal rather than a zero-length file.
    builder.Add(u"", u"old.dll", {});
    PutPackage(builder);

    EXPECT_EQ(Apply(), UpdateOutcome::kApplied);

    EXPECT_FALSE(Has("old.dll"));
    ExpectNoWorkFilesLeft();
}

TEST_F(ApplyUpdateTest, ReplacesALinkWithAFileAndLeavesItsTargetAlone)
{
    TempDir outside;
    outside.WriteText("victim", "outside");
    // The program's file is a link to a file outside the folder; after Apply it must be a plain
    // file and the outside file unchanged.
    fs::create_symlink(outside.Path() / "victim", Root() / "Quillora.exe");
    updatepkg::UpdatePackageBuilder builder;
    builder.Add(u"", u"Quillora.exe", Bytes("new"));
    PutPackage(builder);

    EXPECT_EQ(Apply(), UpdateOutcome::kApplied);

    EXPECT_EQ(Text("Quillora.exe"), "new");
    EXPECT_FALSE(fs::is_symlink(Root() / "Quillora.exe"));
    EXPECT_EQ(outside.Read("victim"), Bytes("outside"));
}

// The answers to "<path>更新失败！" when the second of the three old files cannot be moved aside.
struct MoveAnswerCase {
    const char* name;
    // Answers are taken in order, one for each time the question is shown, so the message count
    // must equal the answer count.
    std::vector<int> answers;
    int failures;  // how often the move fails before it would succeed
    UpdateOutcome outcome;
};

// Lets gtest print each case by its name instead of its bytes.
void PrintTo(const MoveAnswerCase& c, std::ostream* os) { *os << c.name; }

class MoveAnswerTest : public ApplyUpdateTest, public ::testing::WithParamInterface<MoveAnswerCase> {};

TEST_P(MoveAnswerTest, AnswerDecidesWhatHappensToTheFile)
{
    const auto& param = GetParam();
    PutThreeFilePackage();
    const auto before = Snapshot();
    int failures = param.failures;
    // The counter is decremented only when operation, name and folder match. With
    // RetryThenSucceed, failures 2: first move fails (2 to 1), Retry; second fails (1 to 0),
    // Retry; third finds 0 > 0 false and succeeds.
    m_files.fail = [&](const std::string& op, const fs::path& path) {
        return op == "move" && path.filename() == "skin.png" && path.parent_path().filename() == "icon" &&
               failures-- > 0;
    };
    m_window.answers.assign(param.answers.begin(), param.answers.end());

    EXPECT_EQ(Apply(), param.outcome);

    const auto question = Message(Root() / "icon/skin.png", renovix::texts::kUpdateFailed);
    EXPECT_EQ(m_window.messages, std::vector<std::u16string>(param.answers.size(), question));
    // One "message 34" log entry is expected per answer given.
    EXPECT_EQ(std::count(m_window.log.begin(), m_window.log.end(), "message 34"), int(param.answers.size()));
    ExpectNoWorkFilesLeft();
    // An aborting answer must leave the folder as Snapshot recorded it and keep the package for
    // the next run.
    if (param.outcome == UpdateOutcome::kRestored) {
        EXPECT_EQ(Snapshot(), before);
        EXPECT_TRUE(Has("install/update.pkg"));
        EXPECT_EQ(m_window.Phases().back(), "complete");
        EXPECT_NE(std::find(m_window.log.begin(), m_window.log.end(), "restoring"), m_window.log.end());
        return;
    }
    EXPECT_FALSE(Has("install/update.pkg"));
    EXPECT_EQ(Text("Quillora.exe"), "new reader, longer than before");
    EXPECT_EQ(Text("data/sub/extra.dat"), "brand new");
    // Ignore skips the file and keeps the old skin, while retries that end in success write the
    // new one.
    EXPECT_EQ(Text("icon/skin.png"), param.answers.back() == renovix::kAnswerIgnore ? "old skin" : "new skin");
}

// Ok and a closed box (kAnswerNone) both end like Abort, in kRestored. The last argument names
// each case after its name field.
INSTANTIATE_TEST_SUITE_P(
    Answers, MoveAnswerTest,
    ::testing::Values(MoveAnswerCase{"Ignore", {renovix::kAnswerIgnore}, 1, UpdateOutcome::kApplied},
                      MoveAnswerCase{"RetryThenSucceed", {renovix::kAnswerRetry, renovix::kAnswerRetry}, 2,
                                     UpdateOutcome::kApplied},
                      MoveAnswerCase{"Abort", {renovix::kAnswerAbort}, 1, UpdateOutcome::kRestored},
                      MoveAnswerCase{"RetryThenAbort", {renovix::kAnswerRetry, renovix::kAnswerAbort}, 5,
                                     UpdateOutcome::kRestored},
                      MoveAnswerCase{"OkAborts", {renovix::kAnswerOk}, 1, UpdateOutcome::kRestored},
                      MoveAnswerCase{"ClosedBoxAborts", {renovix::kAnswerNone}, 1, UpdateOutcome::kRestored}),
    [](const auto& info) { return info.param.name; });

TEST_F(ApplyUpdateTest, AbortAtTheThirdFilePutsBackTheFirstTwoAndRemovesNewFiles)
{
    Put("a.bin", "old a");
    Put("b.bin", "old b");
    Put("c.bin", "old c");
    const auto before = Snapshot();
    updatepkg::UpdatePackageBuilder builder;
    builder.Add(u"", u"a.bin", Bytes("new a"));
    // The second entry creates fresh/deep, which the restore has to remove along with n.bin.
    builder.Add(u"fresh\\deep", u"n.bin", Bytes("new n"));
    builder.Add(u"", u"c.bin", Bytes("new c"));
    PutPackage(builder);
    // No counter here: every move of c.bin fails, and with no answers queued the question is
    // followed by the restoring phase.
    m_files.fail = [](const std::string& op, const fs::path& path) { return op == "move" && path.filename() == "c.bin"; };

    EXPECT_EQ(Apply(), UpdateOutcome::kRestored);

    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(Has("fresh"));
    EXPECT_TRUE(Has("install/update.pkg"));
    // Every file moved aside was put back, so the backup folder itself is gone.
    EXPECT_FALSE(Has("install/qorv_backup")) << "every backup was put back";
    EXPECT_EQ(m_window.Phases(), (std::vector<std::string>{"replacing 3", "message 34", "restoring", "cleanup", "complete"}));
    EXPECT_EQ(m_job.Total(), 2u);
    EXPECT_EQ(m_job.Done(), 0u);
}

// A failure half way, whatever it is, leaves the program folder as it was.
struct MidwayFailureCase {
    const char* name;
    const char* op;
    const char* file;
    const char* shownPath;  // the path the message starts with, if any
    const char16_t* text;
};

void PrintTo(const MidwayFailureCase& c, std::ostream* os) { *os << c.name; }

class MidwayFailureTest : public ApplyUpdateTest, public ::testing::WithParamInterface<MidwayFailureCase> {};

TEST_P(MidwayFailureTest, RestoresTheTreeByteForByte)
{
    const auto& param = GetParam();
    PutThreeFilePackage();
    const auto before = Snapshot();
    // Only the file name is compared, so "sub" matches creating data/sub and "qorv_backup" matches
    // creating the backup folder.
    m_files.fail = [&](const std::string& op, const fs::path& path) {
        return op == param.op && path.filename() == param.file;
    };

    EXPECT_EQ(Apply(), UpdateOutcome::kRestored);

    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(Has("install/update.pkg"));
    ExpectNoWorkFilesLeft();
    // A case with no shownPath expects the bare text, which is kReadFailed for the folder cases.
    const std::u16string expected = param.shownPath ? Message(Root() / param.shownPath, param.text) : param.text;
    ASSERT_EQ(m_window.messages.size(), 1u);
    EXPECT_EQ(m_window.messages[0], expected);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, MidwayFailureTest,
    ::testing::Values(
        MidwayFailureCase{"TargetFolder", "mkdir", "sub", nullptr, renovix::texts::kReadFailed},
        MidwayFailureCase{"BackupFolder", "mkdir", "qorv_backup", nullptr, renovix::texts::kReadFailed},
        MidwayFailureCase{"WriteOfReplacedFile", "write", "Quillora.exe", "Quillora.exe", renovix::texts::kUpdateFailed},
        MidwayFailureCase{"WriteOfNewFile", "write", "extra.dat", "data/sub/extra.dat", renovix::texts::kUpdateFailed}),
    [](const auto& info) { return info.param.name; });

TEST_F(ApplyUpdateTest, FailedRestoreKeepsTheBackupAndTheNextRunPutsItBack)
{
    PutThreeFilePackage();
    const auto backup = m_job.BackupFolder() / "Quillora.exe";
    m_files.fail = [&](const std::string& op, const fs::path& path) {
        // Writing extra.dat fails, which starts the restore, and moving Quillora.exe's backup back
        // also fails, so the restore cannot complete.
        return (op == "write" && path.filename() == "extra.dat") || (op == "move" && path == backup);
    };

    EXPECT_EQ(Apply(), UpdateOutcome::kRestored);

    // The old file stays in the backup folder, and the path-prefixed kRestoreFailed is the last
    // message shown.
    EXPECT_EQ(Text("install/qorv_backup/Quillora.exe"), "old reader");
    EXPECT_EQ(m_window.messages.back(), Message(Root() / "Quillora.exe", renovix::texts::kRestoreFailed));
    EXPECT_TRUE(Has("install/update.pkg"));

    ScriptedWindow second;
    // A second job with its own window first puts the kept backup back, then applies the package;
    // the kExec check shows the restored file's mode carried over.
    renovix::UpdateJob next(Root());
    next.SetWindow(&second);
    EXPECT_EQ(renovix::ApplyUpdate(next), UpdateOutcome::kApplied);
    ExpectNewFiles();
    EXPECT_EQ(fs::status(Root() / "Quillora.exe").permissions(), kExec);
    ExpectNoWorkFilesLeft();
}

// A run killed after moving files aside leaves the old files only in the backup folder;
// the next run must not delete them.
TEST_F(ApplyUpdateTest, InterruptedRunIsRecoveredBeforeTheNextAttempt)
{
    PutThreeFilePackage();
    fs::create_directories(m_job.BackupFolder() / "icon");
    // Mimics a run killed after moving skin.png aside and writing part of the new one.
    fs::rename(Root() / "icon/skin.png", m_job.BackupFolder() / "icon/skin.png");
    Put("icon/skin.png", "half wri");

    EXPECT_EQ(Apply(), UpdateOutcome::kApplied);

    ExpectNewFiles();
    // kPrivate surviving shows the backup was moved back before the package was applied again.
    EXPECT_EQ(fs::status(Root() / "icon/skin.png").permissions(), kPrivate);
    ExpectNoWorkFilesLeft();
}

TEST_F(ApplyUpdateTest, UnrecoverableLeftoverStopsTheUpdate)
{
    PutThreeFilePackage();
    fs::create_directories(m_job.BackupFolder());
    fs::rename(Root() / "readme.txt", m_job.BackupFolder() / "readme.txt");
    // readme.txt sits only in the backup folder and cannot be moved back, so the run stops before
    // touching any file.
    m_files.fail = [](const std::string& op, const fs::path& path) {
        return op == "move" && path.filename() == "readme.txt";
    };

    EXPECT_EQ(Apply(), UpdateOutcome::kRecoveryFailed);

    EXPECT_EQ(Text("install/qorv_backup/readme.txt"), "untouched");
    EXPECT_EQ(Text("Quillora.exe"), "old reader");
    EXPECT_TRUE(Has("install/update.pkg"));
    // Only the "message 16" question and "complete" are reported; no replacing phase runs.
    EXPECT_EQ(m_window.Phases(), (std::vector<std::string>{"message 16", "complete"}));
}

TEST_F(ApplyUpdateTest, BackupFolderThatIsALinkIsRemovedWithoutTouchingItsTarget)
{
    TempDir outside;
    outside.WriteText("Quillora.exe", "not ours");
    // The backup folder path is a link to an outside folder holding a file of the same name as one
    // the package replaces.
    fs::create_symlink(outside.Path(), m_job.BackupFolder());
    PutThreeFilePackage();

    EXPECT_EQ(Apply(), UpdateOutcome::kApplied);

    ExpectNewFiles();
    EXPECT_EQ(outside.Read("Quillora.exe"), Bytes("not ours"));
    EXPECT_FALSE(fs::is_symlink(m_job.BackupFolder()));
}

TEST_F(ApplyUpdateTest, WindowWaitingForTheWorkerInItsLastMessageIsNotStalled)
{
    PutThreeFilePackage();
    bool finished = false;
    {
        ScriptedWindow window;  // outlives the worker, which still delivers its last message
        renovix::UpdateJob job(Root());
        // This runs while the worker is still delivering its last message, and a zero-timeout wait
        // there must report true.
        window.onComplete = [&] { finished = job.WaitForWorker(0); };
        job.SetWindow(&window);
        ASSERT_TRUE(job.StartWorker());
        EXPECT_TRUE(job.WaitForWorker(60000));
    }
    EXPECT_TRUE(finished);
    ExpectNewFiles();
}

}  // namespace
