// Download benchmark of the worker: a magazine of about 20 MB fetched page by page from the
// test double over loopback, against a raw TCP transfer of the same bytes in the same run.
// The double and the raw sender run in a child process, so the peak memory reported is
// the reader's own. Prints both times, their ratio and the reader's peak resident size.
#include "SyntheticMagazine.h"

#include "AppController.h"
#include "DataFolders.h"
#include "KVCommProtocol.h"
#include "KVCommTransaction.h"
#include "KVServiceFiles.h"
#include "NoteRecorder.h"
#include "TempDir.h"
#include "WorkerCodes.h"
#include "platform/PlatformEndpoints.h"
#include "platform/PlatformPaths.h"

#include "servicedouble/SampleData.h"
#include "servicedouble/ServiceDouble.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kMagazineId = 8100;
constexpr uint32_t kTitleId = 810;

workerbench::MagazineShape Shape()
{
    workerbench::MagazineShape shape;
    shape.pageCount = 800;
    shape.pageSize = 26000;  // 800 x 26000 bytes: about 20 MB of pages
    return shape;
}

int Listen(uint16_t* port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 1) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) != 0)
        return -1;
    *port = ntohs(a.sin_port);
    return fd;
}

// The child: serves the magazine from the double and the same bytes raw, until killed.
[[noreturn]] void RunServers(int pipeOut)
{
    const servicedouble::MagazineBlobs blobs = workerbench::MakeMagazine(Shape());
    servicedouble::ServiceDouble service;
    service.WithModel([&](servicedouble::ServiceModel& m) {
        m.listsByKind[1].push_back(workerbench::MakeTitle(kTitleId, kMagazineId, u"Bench", u"No. 1", m.contentServerAddress));
        m.magazines[kMagazineId] = blobs;
        return 0;
    });
    uint16_t rawPort = 0;
    const int listener = Listen(&rawPort);
    if (!service.Start() || listener < 0)
        _exit(1);
    servicedouble::EndpointNames names;
    names.loginHostName = KVCommProtocol::kConnectionHost;
    const std::string line = std::to_string(rawPort) + " " + service.EndpointsValue(names) + "\n";
    if (write(pipeOut, line.data(), line.size()) != ssize_t(line.size()))
        _exit(1);
    for (;;) {
        const int c = accept(listener, nullptr, nullptr);
        if (c < 0)
            continue;
        for (const auto& page : blobs.pages) {
            size_t sent = 0;
            while (sent < page.size()) {
                const ssize_t k = send(c, page.data() + sent, page.size() - sent, MSG_NOSIGNAL);
                if (k <= 0)
                    break;
                sent += size_t(k);
            }
        }
        close(c);
    }
}

double RawTransferSeconds(uint16_t port, uint64_t* bytes)
{
    const auto start = std::chrono::steady_clock::now();
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
        return -1;
    std::vector<char> buffer(65536);
    *bytes = 0;
    for (ssize_t k; (k = recv(fd, buffer.data(), buffer.size(), 0)) > 0;)
        *bytes += uint64_t(k);
    close(fd);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool WaitNote(uint32_t code)
{
    return NoteRecorder::Get().WaitFor(code, 600000);
}

double ReaderDownloadSeconds(const std::string& endpoints, uint64_t* fileBytes)
{
    TempDir dir;
    plat::SetProgramFolder(dir.Str());
    plat::Endpoints::RestrictToLoopback(true);
    if (!plat::Endpoints::Parse(endpoints))
        return -1;
    Settings& s = AppController::Instance().GetSettings();
    s.connectionType = Settings::kConnectionInternet;
    s.connectionPreference = KVCommProtocol::kModeDirect;
    s.clientWord = 1;
    s.installedVersion = s.newestVersion = 258;
    s.screenClass = 5;
    s.storageChoice = Settings::kStorageProgram;
    std::strcpy(s.deviceId, "356938035643809");
    KVCommTransaction::SetUiPoster(&NoteRecorder::Post);
    KVCommTransaction& worker = KVCommTransaction::Instance();
    KVCommProtocol::Instance().RequestLogin(1, servicedouble::SampleData::kUserId,
                                            servicedouble::SampleData::kPassword, nullptr);
    if (!WaitNote(notify::kLoggedIn) || !worker.WaitUntilIdle(60000))
        return -1;
    worker.PostRequest(request::kMagList, 1, 1, 2);
    if (!worker.WaitUntilIdle(60000) || KVServiceFiles::Instance().LoadCachedList(1, 1) == KVClientFiles::kCacheNone)
        return -1;
    const auto start = std::chrono::steady_clock::now();
    worker.PostRequest(request::kReadingDownload, kMagazineId, kTitleId, 2);
    if (!WaitNote(notify::kReadingComplete))
        return -1;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    worker.WaitUntilIdle(60000);
    *fileBytes = dir.Exists("save/mag/BenchNo. 1.hmag") ? dir.Read("save/mag/BenchNo. 1.hmag").size() : 0;
    KVCommTransaction::ResetForTests();
    plat::SetProgramFolder("");
    return seconds;
}

}  // namespace

int main()
{
    int fds[2];
    if (pipe(fds) != 0)
        return 1;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        RunServers(fds[1]);
    }
    close(fds[1]);
    std::string line;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        line += c;
    const size_t space = line.find(' ');
    if (space == std::string::npos) {
        kill(child, SIGKILL);
        std::fprintf(stderr, "the servers did not start\n");
        return 1;
    }
    const uint16_t rawPort = uint16_t(std::stoi(line.substr(0, space)));
    const std::string endpoints = line.substr(space + 1);

    uint64_t rawBytes = 0;
    uint64_t fileBytes = 0;
    // The raw transfer takes milliseconds: the median of five runs steadies it.
    std::vector<double> raws;
    for (int i = 0; i < 5; ++i)
        raws.push_back(RawTransferSeconds(rawPort, &rawBytes));
    std::sort(raws.begin(), raws.end());
    const double raw = raws[2];
    const double reader = ReaderDownloadSeconds(endpoints, &fileBytes);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    if (raw <= 0 || reader <= 0) {
        std::fprintf(stderr, "the benchmark failed (raw %.3f s, reader %.3f s)\n", raw, reader);
        return 1;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("magazine pages: %llu bytes; magazine file written: %llu bytes\n",
                static_cast<unsigned long long>(rawBytes), static_cast<unsigned long long>(fileBytes));
    std::printf("raw TCP transfer: %.4f s (median of 5)\n", raw);
    std::printf("reader download:  %.3f s\n", reader);
    std::printf("ratio reader/raw: %.1f\n", reader / raw);
    std::printf("reader peak resident memory: %ld KB\n", usage.ru_maxrss);
    return 0;
}
