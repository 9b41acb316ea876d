// Record files under stress: a reader killed at any moment of its saves leaves every record
// whole (the old one or the new one), an unchanged record is not rewritten, and the catalog
// rebuilt by the worker never pulls a record from under the screens' readers.
#include "ClientFilesFixture.h"

#include "AppController.h"
#include "CatalogRecord.h"
#include "ClientLists.h"
#include "DataFolders.h"
#include "KVCachedLists.h"
#include "KVCommProtocol.h"
#include "KVDownloadList.h"
#include "KVMagFiles.h"
#include "KVReplyFiles.h"
#include "LoadListRecord.h"
#include "PageStateRecord.h"
#include "RecordFile.h"
#include "StringHelpers.h"

#include "platform/PlatformPaths.h"
#include "servicedouble/ReplyBuilder.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace servicedouble;

namespace {

constexpr uint32_t kMagazine = 9001;

// The records a reader keeps, relative to the program folder.
const char* const kRecords[] = {
    "system/mainini.dat", "10001/system/privateini.dat", "login/login.dat",
    "10001/mag/9001.ini", "10001/system/LoadList.dat",
};

// Every record set to one of two versions of different sizes (so that a cut file shows)
// and saved through the reader's own save functions. Answers how many saves failed.
int SaveVersion(int v)
{
    int failed = 0;
    AppController& app = AppController::Instance();
    app.GetSettings().loginMonth = uint8_t(v ? 11 : 3);
    app.GetSettings().connectionPreference = uint8_t(v);
    failed += !app.SaveSettings();

    DataFolders& folders = DataFolders::Instance();
    folders.GetPrivateSettings()->textSize = uint8_t(v ? 4 : 1);
    failed += !folders.SavePrivateSettings();
    folders.SetPassword(v ? "a-long-password" : "pw");
    folders.SetUserName(v ? u"Someone with a long name" : u"Al");
    failed += !folders.SaveLogin();

    PageStateRecord pages;
    pages.magazineId = kMagazine;
    pages.entries.resize(v ? 400 : 3);
    for (size_t i = 0; i < pages.entries.size(); ++i)
        pages.entries[i].key = uint32_t(i * 7 + v);
    failed += !app.SavePageState(kMagazine, &pages, 0);

    {
        std::lock_guard<std::recursive_mutex> lock(KVDownloadList::Lock());
        ClientLists::Downloads().RemoveAll();
        for (uint32_t i = 0; i < (v ? 40u : 2u); ++i) {
            auto* r = new (std::malloc(sizeof(LoadListRecord))) LoadListRecord();
            r->magazineId = 7000 + i;
            r->lastPage = uint16_t(v);
            WStrCopy(r->title, u"Title");
            ClientLists::Downloads().Append(r);
        }
    }
    failed += !KVDownloadList::Save();
    return failed;
}

ino_t InodeOf(const std::filesystem::path& file)
{
    struct stat st {};
    return stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Files beside the records (a save's new content not yet renamed into place).
std::vector<std::string> SideFilesIn(const std::filesystem::path& root)
{
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root, ec))
        if (e.path().extension() == ".new")
            found.push_back(e.path().filename().string());
    return found;
}

class RecordSaveTest : public ClientFilesFixture {
protected:
    void SetUp() override
    {
        ClientFilesFixture::SetUp();
        DataFolders::Instance().SetUserName(u"Al");
        DataFolders::Instance().SetPassword("pw");
    }

    // Both versions of every record, as the saves write them.
    void KeepVersions(std::map<std::string, Bytes> (&versions)[2])
    {
        for (int v : {1, 0}) {
            SaveVersion(v);
            for (const char* name : kRecords) {
                ASSERT_TRUE(dir.Exists(name)) << name;
                versions[v][name] = dir.Read(name);
            }
        }
        for (const char* name : kRecords)
            ASSERT_NE(versions[0][name], versions[1][name]) << name;
    }
};

}  // namespace

TEST_F(RecordSaveTest, EveryRecordIsWholeAfterAKillAtAnyMomentOfItsSaves)
{
    std::map<std::string, Bytes> versions[2];
    KeepVersions(versions);

    std::mt19937 random(20240611);
    int cutShort = 0;
    for (int round = 0; round < 40; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int v = 1;; v ^= 1)
                SaveVersion(v);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500 + random() % 8000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        for (const char* name : kRecords) {
            const Bytes held = dir.Read(name);
            const bool whole = held == versions[0][name] || held == versions[1][name];
            EXPECT_TRUE(whole) << name << " holds " << held.size() << " bytes after round " << round;
            cutShort += whole ? 0 : 1;
        }
        if (cutShort)
            break;
    }
    // The next start removes whatever the killed saves left beside the records, all of it.
    char16_t folder[512] = {};
    ASSERT_GT(plat::GetProgramFolder(folder, 512), 0u);
    RecordFile::RemoveLeftovers(folder);
    EXPECT_EQ(SideFilesIn(dir.Path()), std::vector<std::string>{});
    // The next start reads the downloads it had, whichever save was the last.
    ClientLists::Downloads().RemoveAll();
    ASSERT_EQ(KVDownloadList::Load(), 1);
    EXPECT_TRUE(ClientLists::Downloads().GetCount() == 2 || ClientLists::Downloads().GetCount() == 40);
}

TEST_F(RecordSaveTest, ARecordIsRewrittenOnlyWhenItsContentChanged)
{
    SaveVersion(0);
    std::map<std::string, ino_t> first;
    for (const char* name : kRecords)
        first[name] = InodeOf(dir.Path() / name);
    SaveVersion(0);
    for (const char* name : kRecords)
        EXPECT_EQ(InodeOf(dir.Path() / name), first[name]) << name << " was written again unchanged";
    SaveVersion(1);
    for (const char* name : kRecords)
        EXPECT_NE(InodeOf(dir.Path() / name), first[name]) << name << " was not saved";
    EXPECT_EQ(SideFilesIn(dir.Path()), std::vector<std::string>{});
}

// Two readers on one folder (which the single-instance lock prevents, but a record must not
// depend on it) saving the same records at once: every save lands whole, none fails because
// the other emptied or renamed the file it was writing beside the record.
TEST_F(RecordSaveTest, TwoProcessesSavingTheSameRecordsAtOnceEachLandWhole)
{
    std::map<std::string, Bytes> versions[2];
    KeepVersions(versions);

    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            int failed = 0;
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
            for (int v = w; std::chrono::steady_clock::now() < until; v ^= 1)
                failed += SaveVersion(v);
            _exit(failed > 100 ? 100 : failed);
        }
    }
    int cut = 0;
    for (int look = 0; look < 200; ++look) {
        for (const char* name : kRecords) {
            const Bytes held = dir.Read(name);
            cut += held == versions[0][name] || held == versions[1][name] ? 0 : 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (pid_t writer : writers) {
        int status = 0;
        waitpid(writer, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "saves that failed in one writer";
    }
    EXPECT_EQ(cut, 0) << "looks at a record that was neither version";
    EXPECT_EQ(SideFilesIn(dir.Path()), std::vector<std::string>{});
}

// The worker rebuilds the catalog from list replies while the screens add magazines to the
// downloads and the worker's content connection looks up servers, all from catalog records.
TEST_F(RecordSaveTest, CatalogRebuiltWhileOtherThreadsReadItsRecords)
{
    constexpr uint32_t kServer = Ipv4(10, 1, 2, 3);
    std::vector<TitleEntry> titles;
    for (uint32_t i = 0; i < 12; ++i) {
        TitleEntry t;
        t.title = u"Title";
        t.titleId = 500 + i;
        t.text2 = u"No1";
        t.issues = {{kScreenClass, kMagazine + i, 11, {{kServer, 7}}}};
        titles.push_back(t);
    }
    const Bytes body = ReplyBuilder::MagList(1, 1, titles);
    ASSERT_TRUE(KVCachedLists::ParseCachedBody(KVCachedLists::kShapeList, body.data(), uint32_t(body.size())));

    std::atomic<bool> stop{false};
    std::atomic<int> rebuilds{0};
    std::thread worker([&] {
        while (!stop) {
            KVCachedLists::ParseCachedBody(KVCachedLists::kShapeList, body.data(), uint32_t(body.size()));
            ++rebuilds;
        }
    });
    KVReplyFiles& files = KVReplyFiles::Instance();
    int wrong = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    for (int i = 0; std::chrono::steady_clock::now() < until && (i < 60 || rebuilds < 2000); ++i) {
        const uint32_t id = kMagazine + 11;  // the last title: the longest walk
        uint32_t address = 0;
        wrong += files.FindContentServer(id, &address) == 1 && address == kServer ? 0 : 1;
        char16_t name[kMaxPath] = {};
        wrong += KVMagFiles::Name(id, name, 0) == 1 ? 0 : 1;
        if (i % 8 == 0) {
            wrong += KVDownloadList::AddToDownloadList(id, 1) == 1 ? 0 : 1;
            LoadListRecord listed;
            wrong += KVDownloadList::CopyRecord(id, &listed) && listed.serverAddress == kServer ? 0 : 1;
            KVDownloadList::DeleteMagazine(id);
        }
    }
    stop = true;
    worker.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(rebuilds.load(), 0);
}
