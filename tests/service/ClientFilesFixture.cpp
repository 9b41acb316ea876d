/*
 * Sets up and clears the shared state for the service client file tests. The program folder is
 * pointed at a temporary directory, and the singletons named here are reset. The download-list
 * hooks are replaced by lambdas that record posted messages, cancels and the running id in the
 * fixture's static members. SetUp resets everything before it installs the hooks and the signed-in
 * user, so each test starts with empty lists. TearDown resets again and clears the program folder,
 * so no state reaches the next test.
 */
#include "ClientFilesFixture.h"

#include "AppController.h"
#include "ClientLists.h"
#include "DataFolders.h"
#include "KVCachedLists.h"
#include "KVCommProtocol.h"
#include "KVDownloadList.h"
#include "KVPath.h"
#include "KVReplyFiles.h"
#include "platform/PlatformPaths.h"

#include <ctime>
#include <utime.h>

// These are static so that the hook lambdas, which capture nothing, can still reach them.
std::vector<PostedMessage> ClientFilesFixture::posted;
int ClientFilesFixture::cancels = 0;
uint32_t ClientFilesFixture::running = 0;

void ClientFilesFixture::SetUp()
{
    plat::SetProgramFolder(dir.Str());
    AppController::ResetForTests();
    DataFolders::ResetForTests();
    KVCommProtocol::ResetForTests();
    ClientLists::ResetForTests();
    KVReplyFiles::ResetForTests();
    KVDownloadList::ResetForTests();
    // A null source leaves no login stamp installed, so tests that check freshness must install
    // their own.
    KVCachedLists::SetLoginStampSource(nullptr);
    posted.clear();
    cancels = 0;
    running = 0;
    // The second hook records a request with its priority and reports success with 1. The last
    // hook reports a download as running only for the id held in running, which is 0 unless a test
    // sets it.
    KVDownloadList::SetHooks(
        [](uint32_t m, uint32_t a, uint32_t b) { posted.push_back({m, a, b, 0}); },
        [](uint16_t code, uint32_t a, uint32_t b, int priority) {
            posted.push_back({code, a, b, priority});
            return 1;
        },
        [] { ++cancels; }, [](uint32_t id) { return id == running ? 1 : 0; });
    DataFolders::Instance().SetUserId(kUser);
    Settings& s = AppController::Instance().GetSettings();
    s.screenClass = kScreenClass;
    // Being logged in and using program storage are the defaults; a test changes them only when it
    // needs another case.
    s.onlineState = Settings::kOnlineLoggedIn;
    s.storageChoice = Settings::kStorageProgram;
}

void ClientFilesFixture::TearDown()
{
    KVReplyFiles::ResetForTests();
    KVDownloadList::ResetForTests();
    KVCachedLists::SetLoginStampSource(nullptr);
    ClientLists::ResetForTests();
    KVCommProtocol::ResetForTests();
    AppController::SetPageIdReader(nullptr);
    AppController::ResetForTests();
    DataFolders::ResetForTests();
    plat::SetProgramFolder("");
}

std::u16string ClientFilesFixture::PathOf(int folderKind, const std::u16string& name) const
{
    char16_t out[kMaxPath] = {};
    // A failed path build fails the test here, but the function still returns whatever the builder
    // left in the zeroed buffer.
    EXPECT_TRUE(DataFolders::Instance().BuildPath(KVPath::kBaseProgram, folderKind, name.c_str(), out));
    return out;
}

void ClientFilesFixture::StoreList(int kind, int variant, const servicedouble::Bytes& body)
{
    // Inside a void helper, ASSERT_EQ only leaves the helper, so the calling test carries on after
    // a failed save.
    ASSERT_EQ(KVReplyFiles::Instance().SaveListReply(kind, variant, body.data(), uint32_t(body.size())), 1);
}

void ClientFilesFixture::SetFileTime(const std::string& relative, int year, int month, int day, int hour,
                                     int minute) const
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    // With -1, mktime works out daylight saving itself, so the stamp stays the given local time.
    t.tm_isdst = -1;
    const time_t when = std::mktime(&t);
    // The access time and the modification time are both set to the same moment.
    utimbuf times{when, when};
    ASSERT_EQ(utime((dir.Path() / relative).c_str(), &times), 0);
}
