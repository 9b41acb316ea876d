/*
 * Runs each feeds test against a temporary program folder and resets the app singletons before and
 * after it. Notifications that KVWebFetch posts to the UI are captured in a mutex-guarded list.
 * Helpers convert between host paths (UTF-8, forward slashes) and program paths (UTF-16,
 * backslashes). WebFetchTest adds a loopback service double, shortened socket waits and a fetch
 * mode taken from the test parameter, and TearDown undoes these before the base teardown.
 */
#include "FeedsFixture.h"

#include "AppController.h"
#include "DataFolders.h"
#include "EventCodes.h"
#include "KVCommProtocol.h"
#include "KVCachedLists.h"
#include "KVWebCache.h"
#include "KVWebFetch.h"
#include "platform/PlatformEndpoints.h"
#include "platform/PlatformPaths.h"
#include "platform/PlatformSocket.h"
#include "platform/PlatformText.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

namespace {

std::mutex g_lock;
// Always accessed under g_lock; Notifications hands out copies, so callers compare without holding
// it.
std::vector<Notification> g_notes;

void RecordNotification(uint32_t message, uint32_t wParam, uint32_t lParam)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_notes.push_back({message, wParam, lParam});
}

} // namespace

// The program folder is set before the resets, and the list is cleared before the poster is
// installed, so no stale note is seen.
void FeedsTest::SetUp()
{
    plat::SetProgramFolder(dir.Str());
    AppController::ResetForTests();
    DataFolders::ResetForTests();
    KVCommProtocol::ResetForTests();
    KVWebFetch::ResetForTests();
    KVCachedLists::SetLoginStampSource(nullptr);
    {
        std::lock_guard<std::mutex> guard(g_lock);
        g_notes.clear();
    }
    KVWebFetch::SetUiPoster(&RecordNotification);
}

void FeedsTest::TearDown()
{
    // The poster is detached first so nothing is appended after the test ends; the program folder
    // is cleared last.
    KVWebFetch::SetUiPoster(nullptr);
    KVWebFetch::ResetForTests();
    KVCachedLists::SetLoginStampSource(nullptr);
    KVCommProtocol::ResetForTests();
    AppController::ResetForTests();
    DataFolders::ResetForTests();
    plat::SetProgramFolder("");
}

std::string FeedsTest::ReadText(const std::string& relative) const
{
    const auto bytes = dir.Read(relative);
    return std::string(bytes.begin(), bytes.end());
}

// For example "rss/qorv.xml" becomes the UTF-16 host path of that file with every '/' turned into
// '\'.
std::u16string FeedsTest::ProgramPath(const std::string& relative) const
{
    std::u16string wide;
    plat::Utf8ToUtf16(HostPath(relative), &wide);
    std::replace(wide.begin(), wide.end(), u'/', u'\\');
    return wide;
}

// Inverse of ProgramPath: UTF-16 to UTF-8, backslashes back to '/'.
std::string FeedsTest::HostOf(const char16_t* path)
{
    std::string host;
    plat::Utf16ToUtf8(path, &host);
    std::replace(host.begin(), host.end(), '\\', '/');
    return host;
}

std::vector<std::string> FeedsTest::AllFiles() const
{
    std::vector<std::string> files;
    // Paths are made relative to the temporary folder and sorted, so comparisons do not depend on
    // iteration order.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path()))
        if (entry.is_regular_file())
            files.push_back(std::filesystem::relative(entry.path(), dir.Path()).string());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<Notification> FeedsTest::Notifications()
{
    std::lock_guard<std::mutex> guard(g_lock);
    return g_notes;
}

void WebFetchTest::SetUp()
{
    FeedsTest::SetUp();
    // Endpoints are cleared and limited to loopback before the service starts, so every request
    // reaches the local double.
    plat::Endpoints::Clear();
    plat::Endpoints::RestrictToLoopback(true);
    // 48 s become 480 ms, 10 s become 100 ms.
    plat::Socket::SetWaitScale(1, 100);
    ASSERT_TRUE(service.Start());
    servicedouble::EndpointNames names;
    // A gateway address of its own, so that a head naming the web server's address in
    // "Host:" cannot pass for one naming the gateway.
    names.gatewayHost = "127.0.0.9";
    plat::Endpoints::SetGateway(names.gatewayHost);
    names.loginHostName = KVCommProtocol::kConnectionHost;
    names.rssHostName = KVCommProtocol::kRssHost;
    // Endpoints are parsed from the value the double produces for these names.
    ASSERT_TRUE(plat::Endpoints::Parse(service.EndpointsValue(names)));
    // The parameter selects the mode; FetchModeName names 1 "Gateway" and anything else "Direct".
    KVCommProtocol::Instance().SetMode(GetParam());
}

void WebFetchTest::TearDown()
{
    KVWebFetch::ResetForTests();
    service.Stop();
    plat::Endpoints::Clear();
    plat::Socket::SetWaitScale(1, 1);
    FeedsTest::TearDown();
}

void WebFetchTest::FetchOk(const char* text, int kind, int tag)
{
    // The count taken before the call makes sure this fetch adds exactly one notification.
    const size_t before = Notifications().size();
    ASSERT_EQ(KVWebFetch::FetchWebContent(text, kind, tag), 1) << text;
    const auto notes = Notifications();
    ASSERT_EQ(notes.size(), before + 1);
    EXPECT_EQ(notes.back(), (Notification{notify::kWebContentReady, uint32_t(kind), uint32_t(tag)}));
}

void WebFetchTest::FetchFails(const char* text, int kind, uint32_t error)
{
    const size_t before = Notifications().size();
    // The tag is always 7 here, since a failure notification does not carry it.
    ASSERT_EQ(KVWebFetch::FetchWebContent(text, kind, 7), 0) << text;
    const auto notes = Notifications();
    ASSERT_EQ(notes.size(), before + 1);
    // Whichever of the two web requests was posted, the failure names 0x4018, with error 0
    // (or the storage's error) and the fetch's kind, so that only the screen that asked for
    // it takes it.
    EXPECT_EQ(notes.back(), (Notification{notify::kError, uint32_t(kind) << 16 | error, request::kWebContentQuiet}));
}

std::string WebFetchTest::GatewayHost()
{
    // The gateway address in dotted form plus ":80".
    return plat::FormatDotted(plat::Endpoints::GatewayAddress()) + ":80";
}

std::string FetchModeName(const ::testing::TestParamInfo<uint8_t>& info)
{
    return info.param == 1 ? "Gateway" : "Direct";
}
