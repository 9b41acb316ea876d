// Download benchmark of the worker: a magazine of chosen size fetched page by page from the
// test double over loopback by the reader's worker, service client and magazine-file writer,
// against three baselines in the same run: a raw TCP transfer of the page bytes, the same
// transfer written to a file, and a minimal stop-and-wait client of the same protocol (one
// page per request, each reply read whole and written at its offset). The double and the raw
// sender run in a child process, so the memory and processor time measured here are the
// reader's own; the child reports its own processor time on request.
//
//   worker_bench [PAGES [PAGE_SIZE [RUNS]]]     (default 800 26000 5)
#include "EventCodes.h"
#include "StopAndWaitClient.h"
#include "SyntheticMagazine.h"

#include "AppController.h"
#include "KVCommProtocol.h"
#include "KVCommTransaction.h"
#include "KVServiceFiles.h"
#include "platform/PlatformEndpoints.h"
#include "platform/PlatformPaths.h"

#include "servicedouble/ServiceDouble.h"
#include "servicedouble/SampleData.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The child registers the magazine and its title under these ids, and the reader's download and
// delete requests name the same ones, so the two sides must stay in step.
constexpr uint32_t kMagazineId = 8100;
constexpr uint32_t kTitleId = 810;
// The stop-and-wait client's own user, so that the reader's login never replaces its key.
constexpr uint32_t kClientUser = 20002;

using Clock = std::chrono::steady_clock;

// Wall seconds since start, measured on the steady clock so clock changes do not skew a run.
double Since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// User plus system time of the process or its children, per who. Seconds and microseconds are
// summed apart and then joined, e.g. 1 s 600000 µs user and 0 s 500000 µs system give 1 + 1.1 =
// 2.1.
double CpuSeconds(int who)
{
    rusage u{};
    getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Binds loopback with port 0, left zero by a{}, so the kernel picks a free port, which getsockname
// reads back into *port. A backlog of 1 is enough because the raw transfers connect one at a time.
// Any failing step gives -1.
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

// Repeats short writes until all n bytes are out; an error or a zero-byte write gives false.
bool WriteAll(int fd, const void* data, size_t n)
{
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        const ssize_t k = write(fd, p, n);
        if (k <= 0)
            return false;
        p += k;
        n -= size_t(k);
    }
    return true;
}

// The child: serves the magazine from the double and the same page bytes raw, and answers
// every byte on the control pipe with its processor time, until killed.
[[noreturn]] void RunServers(const workerbench::MagazineShape& shape, int pipeOut, int controlIn)
{
    // The same blobs feed both the double and the raw sender, so every baseline moves the same
    // page bytes.
    const servicedouble::MagazineBlobs blobs = workerbench::MakeMagazine(shape);
    servicedouble::ServiceDouble service;
    servicedouble::Key16 key{};
    // Lists the title under list kind 1, the list the reader later fetches, stores the magazine,
    // and opens a session for the stop-and-wait client's user, whose key goes to the parent.
    service.WithModel([&](servicedouble::ServiceModel& m) {
        m.listsByKind[1].push_back(workerbench::MakeTitle(kTitleId, kMagazineId, u"Bench", u"No. 1", m.contentServerAddress));
        m.magazines[kMagazineId] = blobs;
        key = m.StartSession(kClientUser);
        return 0;
    });
    uint16_t rawPort = 0;
    const int listener = Listen(&rawPort);
    // If either server fails, the child exits without writing its line, so the parent reads an
    // empty line and reports that the servers did not start.
    if (!service.Start() || listener < 0)
        _exit(1);
    servicedouble::EndpointNames names;
    names.loginHostName = KVCommProtocol::kConnectionHost;
    std::string keyHex;
    // Each key byte becomes two lowercase hex digits, e.g. 0x0a gives "0a". The 16 bytes give the
    // 32 characters the parent checks for.
    for (uint8_t b : key) {
        char h[3];
        std::snprintf(h, sizeof h, "%02x", b);
        keyHex += h;
    }
    // The parent splits this line on whitespace into four fields, so the endpoints value arrives
    // whole only as one token.
    const std::string line = std::to_string(rawPort) + " " +
                             std::to_string(service.Port(servicedouble::ServerKind::Content)) + " " + keyHex + " " +
                             service.EndpointsValue(names) + "\n";
    if (!WriteAll(pipeOut, line.data(), line.size()))
        _exit(1);
    // Each byte the parent sends is answered with one line of the child's processor time. When the
    // parent's end closes, read fails and _exit ends the whole child, accept loop included.
    std::thread([controlIn, pipeOut] {
        char c;
        while (read(controlIn, &c, 1) == 1) {
            const std::string cpu = std::to_string(CpuSeconds(RUSAGE_SELF)) + "\n";
            if (!WriteAll(pipeOut, cpu.data(), cpu.size()))
                break;
        }
        _exit(0);
    }).detach();
    // Each connection gets every page in order and is then closed. The close is what ends the
    // receiving loop in RawTransfer.
    for (;;) {
        const int c = accept(listener, nullptr, nullptr);
        if (c < 0)
            continue;
        for (const auto& page : blobs.pages) {
            size_t sent = 0;
            while (sent < page.size()) {
                // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that
                // would end the child.
                const ssize_t k = send(c, page.data() + sent, page.size() - sent, MSG_NOSIGNAL);
                if (k <= 0)
                    break;
                sent += size_t(k);
            }
        }
        close(c);
    }
}

// The parent's ends of the two pipes: child lines come in on one, processor-time questions go out
// on the other.
struct Child {
    pid_t pid = -1;
    int in = -1;       // lines from the child
    int control = -1;  // a byte asks for its processor time

    // Reads byte by byte up to a newline, which is dropped. End of file or an error stops it
    // early, so a dead child gives an empty or partial line.
    std::string ReadLine() const
    {
        std::string line;
        char c;
        while (read(in, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }
    // One question, one answer line, so replies never interleave. A failed write gives 0, and so
    // does an empty reply through atof.
    double Cpu() const
    {
        const char ask = 'c';
        if (write(control, &ask, 1) != 1)
            return 0;
        return std::atof(ReadLine().c_str());
    }
};

// Reads the raw page bytes; with a path, writes them to that file as they come.
double RawTransfer(uint16_t port, const std::string& path, uint64_t* bytes)
{
    // The clock starts before connect and the file open, so both are part of the measured time.
    const auto start = Clock::now();
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
        return -1;
    const int out = path.empty() ? -1 : open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
    std::vector<char> buffer(65536);
    *bytes = 0;
    // Receives until the child closes the connection. *bytes counts the whole stream.
    for (ssize_t k; (k = recv(fd, buffer.data(), buffer.size(), 0)) > 0;) {
        if (out >= 0 && !WriteAll(out, buffer.data(), size_t(k)))
            return -1;
        *bytes += uint64_t(k);
    }
    close(fd);
    if (out >= 0 && close(out) != 0)
        return -1;
    // Failures return -1, which main catches through the minimum of each series.
    return Since(start);
}

// The worker's notes, as the window would get them.
class Notes {
public:
    // Only the code is kept. Post is handed to the worker as a plain function, which is why all
    // the state here is static.
    static void Post(uint32_t code, uint32_t, uint32_t)
    {
        std::lock_guard<std::mutex> g(s_lock);
        s_seen.push_back(code);
        s_changed.notify_all();
    }
    static void Clear()
    {
        // Download clears the list first, so a completion left from an earlier run cannot end a
        // later wait.
        std::lock_guard<std::mutex> g(s_lock);
        s_seen.clear();
    }
    // Waits for one of two codes; the one that came, 0 on time-out.
    static uint32_t WaitFor(uint32_t a, uint32_t b, int seconds)
    {
        std::unique_lock<std::mutex> g(s_lock);
        uint32_t found = 0;
        // Codes stay until Clear, so one posted before the wait began still counts. The scan runs
        // in arrival order, so the earliest of a or b wins.
        s_changed.wait_for(g, std::chrono::seconds(seconds), [&] {
            for (uint32_t c : s_seen)
                if (c == a || c == b)
                    return (found = c) != 0;
            return false;
        });
        return found;
    }

private:
    static inline std::mutex s_lock;
    static inline std::condition_variable s_changed;
    static inline std::vector<uint32_t> s_seen;
};

// Resident memory of this process from /proc/self/status, in KB.
long StatusKb(const char* field)
{
    // Returns the number after the field's colon, e.g. "VmRSS:   12345 kB" gives 12345. A later
    // matching line wins, and a missing field gives -1.
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long value = -1;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0 && line[n] == ':')
            value = std::atol(line + n + 1);
    std::fclose(f);
    return value;
}

// Starts a new peak-resident count at the present size; false where the system can't.
bool ResetPeak()
{
    // On Linux, writing "5" to clear_refs sets the peak resident size back to the present size.
    // VmHWM read afterwards then covers only what followed.
    const int fd = open("/proc/self/clear_refs", O_WRONLY);
    const bool ok = fd >= 0 && write(fd, "5", 1) == 1;
    if (fd >= 0)
        close(fd);
    return ok;
}

// Compares the files in 64 KiB chunks. A file that cannot be opened, a length mismatch (chunk
// sizes differ) or any differing byte gives false. Two empty files count as the same.
bool SameFiles(const std::string& a, const std::string& b)
{
    FILE* fa = std::fopen(a.c_str(), "rb");
    FILE* fb = std::fopen(b.c_str(), "rb");
    bool same = fa && fb;
    std::vector<char> ba(1 << 16), bb(1 << 16);
    while (same) {
        const size_t na = std::fread(ba.data(), 1, ba.size(), fa);
        const size_t nb = std::fread(bb.data(), 1, bb.size(), fb);
        same = na == nb && std::memcmp(ba.data(), bb.data(), na) == 0;
        if (na == 0)
            break;
    }
    if (fa)
        std::fclose(fa);
    if (fb)
        std::fclose(fb);
    return same;
}

class Reader {
public:
    // The endpoints string from the child points the service client at the double, kept to
    // loopback. The settings are those the login request needs.
    bool LogIn(const std::string& folder, const std::string& endpoints)
    {
        plat::SetProgramFolder(folder);
        plat::Endpoints::RestrictToLoopback(true);
        if (!plat::Endpoints::Parse(endpoints))
            return false;
        Settings& s = AppController::Instance().GetSettings();
        s.connectionType = Settings::kConnectionInternet;
        s.connectionPreference = KVCommProtocol::kModeDirect;
        s.clientWord = 1;
        s.installedVersion = s.newestVersion = 258;
        s.screenClass = 5;
        s.storageChoice = Settings::kStorageProgram;
        std::strcpy(s.deviceId, "356938035643809");
        KVCommTransaction::SetUiPoster(&Notes::Post);
        KVCommTransaction& worker = KVCommTransaction::Instance();
        KVCommProtocol::Instance().RequestLogin(1, servicedouble::SampleData::kUserId,
                                                servicedouble::SampleData::kPassword, nullptr);
        // Login also waits for the worker to go idle before the list request is posted.
        if (!Notes::WaitFor(notify::kLoggedIn, notify::kError, 60) || !worker.WaitUntilIdle(60000))
            return false;
        // List kind 1 is where the child registered the title. Login counts as good only when a
        // cached copy of that list exists afterwards.
        worker.PostRequest(request::kMagList, 1, 1, 2);
        return worker.WaitUntilIdle(60000) &&
               KVServiceFiles::Instance().LoadCachedList(1, 1) != KVClientFiles::kCacheNone;
    }

    // One whole download from an empty start; its seconds, or -1.
    double Download()
    {
        KVCommTransaction& worker = KVCommTransaction::Instance();
        Notes::Clear();
        const auto start = Clock::now();
        worker.PostRequest(request::kReadingDownload, kMagazineId, kTitleId, 2);
        // Only the completion notice counts. A stop or a 600-second time-out gives -1.
        if (Notes::WaitFor(notify::kReadingComplete, notify::kReadingStopped, 600) != notify::kReadingComplete)
            return -1;
        // Time is taken at the notice. Waiting for the worker to go idle comes after it, so it
        // stays out of the measurement.
        const double seconds = Since(start);
        worker.WaitUntilIdle(60000);
        return seconds;
    }

    void Forget()
    {
        // Deleting the magazine and waiting for idle makes the next run download from empty again.
        KVCommTransaction::Instance().DeleteMagazine(kMagazineId);
        KVCommTransaction::Instance().WaitUntilIdle(60000);
    }

    void Stop()
    {
        // Resets the worker and clears the program folder before main removes the temporary
        // folder.
        KVCommTransaction::ResetForTests();
        plat::SetProgramFolder("");
    }
};

struct Series {
    std::vector<double> values;
    void Add(double v) { values.push_back(v); }
    // Nearest rank in a sorted copy: index = round(q·(n−1)). For 5 values and q = 0.5, 2.5
    // truncates to 2, the middle value. For 4 values it gives index 2, the upper middle. An empty
    // series gives 0.
    double At(double q) const
    {
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[size_t(q * double(v.size() - 1) + 0.5)];
    }
    double Min() const { return At(0); }
    double Median() const { return At(0.5); }
    double Max() const { return At(1); }
};

void PrintRow(const char* name, const Series& s, const Series* cpu = nullptr, const Series* doubleCpu = nullptr)
{
    // Seconds are printed as milliseconds. The processor-time columns show only medians.
    std::printf("%-28s %9.1f %9.1f %9.1f", name, s.Min() * 1e3, s.Median() * 1e3, s.Max() * 1e3);
    if (cpu)
        std::printf(" %10.1f", cpu->Median() * 1e3);
    if (doubleCpu)
        std::printf(" %10.1f", doubleCpu->Median() * 1e3);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv)
{
    workerbench::MagazineShape shape;
    // A negative argument wraps to a large unsigned value and is caught by the range check below.
    shape.pageCount = argc > 1 ? uint32_t(std::atol(argv[1])) : 800;
    shape.pageSize = argc > 2 ? uint32_t(std::atol(argv[2])) : 26000;
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    // A page travels in one reply of at most 256000 bytes; the file holds at most 1000 pages.
    if (shape.pageCount < 1 || shape.pageCount > 1000 || shape.pageSize < 40 || shape.pageSize > 255000) {
        std::fprintf(stderr, "usage: worker_bench [PAGES (1-1000) [PAGE_SIZE (40-255000) [RUNS]]]\n");
        return 2;
    }

    // lines carries the child's output to the parent; control carries questions the other way.
    // Each side closes the ends it does not use, so a closed pipe ends the reader on the other
    // side.
    int lines[2], control[2];
    if (pipe(lines) != 0 || pipe(control) != 0)
        return 1;
    Child child;
    child.pid = fork();
    // RunServers never returns, so the child never reaches the benchmark code.
    if (child.pid == 0) {
        close(lines[0]);
        close(control[1]);
        RunServers(shape, lines[1], control[0]);
    }
    close(lines[1]);
    close(control[0]);
    child.in = lines[0];
    child.control = control[1];
    // Blocks until the child has both servers up or has exited.
    std::istringstream fields(child.ReadLine());
    std::string rawPort, contentPort, keyHex, endpoints;
    fields >> rawPort >> contentPort >> keyHex >> endpoints;
    if (endpoints.empty() || keyHex.size() != 32) {
        kill(child.pid, SIGKILL);
        std::fprintf(stderr, "the servers did not start\n");
        return 1;
    }
    workerbench::StopAndWaitTarget target;
    target.contentPort = uint16_t(std::stoi(contentPort));
    target.userId = kClientUser;
    target.magazineId = kMagazineId;
    // Turns the 32 hex digits back into the 16 key bytes for the stop-and-wait client.
    for (size_t i = 0; i < 16; ++i)
        target.sessionKey[i] = uint8_t(std::stoi(keyHex.substr(2 * i, 2), nullptr, 16));

    char folderTemplate[] = "/tmp/worker_bench.XXXXXX";
    const char* folder = mkdtemp(folderTemplate);
    if (!folder)
        return 1;
    const std::string base = folder;
    // The file name joins the title "Bench" and issue "No. 1" given to MakeTitle in RunServers.
    const std::string readerFile = base + "/save/mag/BenchNo. 1.hmag";
    const std::string clientFile = base + "/stopandwait.hmag";
    const std::string rawFile = base + "/raw.bin";

    Reader reader;
    bool ok = reader.LogIn(base, endpoints);
    Series raw, rawWrite, client, clientCpu, clientDouble, download, readerCpu, readerDouble, peaks;
    bool identical = true;
    uint64_t rawBytes = 0, fileBytes = 0;
    long startRss = StatusKb("VmRSS");
    // Records whether peaks can be reset, which the output notes.
    const bool peakPerRun = ResetPeak();
    // Every timed step starts with nothing of an earlier step left to write back, so that the
    // reader's small saved records (written beside, flushed, renamed) don't pay for the
    // baselines' bytes.
    for (int run = 0; ok && run < runs; ++run) {
        sync();
        // rawBytes is overwritten by each transfer, so the value printed is the last one.
        raw.Add(RawTransfer(uint16_t(std::stoi(rawPort)), "", &rawBytes));
        rawWrite.Add(RawTransfer(uint16_t(std::stoi(rawPort)), rawFile, &rawBytes));
        std::filesystem::remove(rawFile);

        sync();
        // Processor time of both processes is taken around the client download. The child's share
        // covers the double serving it.
        double cpu = CpuSeconds(RUSAGE_SELF), other = child.Cpu();
        auto start = Clock::now();
        ok = workerbench::StopAndWaitDownload(target, clientFile);
        client.Add(Since(start));
        clientCpu.Add(CpuSeconds(RUSAGE_SELF) - cpu);
        clientDouble.Add(child.Cpu() - other);

        sync();
        // The resident size and peak are reset right before the reader's download, so VmHWM
        // afterwards belongs to this download where the reset works.
        startRss = StatusKb("VmRSS");
        ResetPeak();
        cpu = CpuSeconds(RUSAGE_SELF);
        other = child.Cpu();
        // The reader is not run when the client's download failed.
        const double seconds = ok ? reader.Download() : -1;
        readerCpu.Add(CpuSeconds(RUSAGE_SELF) - cpu);
        readerDouble.Add(child.Cpu() - other);
        peaks.Add(double(StatusKb("VmHWM")));
        ok = ok && seconds > 0;
        download.Add(seconds);

        // Once a run fails, identical stays false.
        identical = identical && ok && SameFiles(readerFile, clientFile);
        std::error_code ec;
        fileBytes = std::filesystem::file_size(readerFile, ec);
        std::filesystem::remove(clientFile);
        // Removing the reader's magazine lets each run start from an empty folder.
        reader.Forget();
    }
    // The reader stops before the child is killed and reaped, and the folder is removed last.
    reader.Stop();
    kill(child.pid, SIGKILL);
    waitpid(child.pid, nullptr, 0);
    std::filesystem::remove_all(base);
    // A -1 from any raw transfer makes that series' minimum non-positive.
    if (!ok || raw.Min() <= 0 || rawWrite.Min() <= 0) {
        std::fprintf(stderr, "the benchmark failed\n");
        return 1;
    }

    std::printf("magazine: %u pages of %u bytes (%.1f MB of pages), file %llu bytes; %d runs\n", shape.pageCount,
                shape.pageSize, double(rawBytes) / 1e6, static_cast<unsigned long long>(fileBytes), runs);
    std::printf("%-28s %9s %9s %9s %10s %10s\n", "wall time, ms", "min", "median", "max", "cpu ms", "double cpu");
    PrintRow("raw TCP", raw);
    PrintRow("raw TCP + file write", rawWrite);
    PrintRow("stop-and-wait client", client, &clientCpu, &clientDouble);
    PrintRow("reader download", download, &readerCpu, &readerDouble);
    std::printf("files of reader and stop-and-wait client byte-identical: %s\n", identical ? "yes" : "NO");
    std::printf("reader peak resident memory during the download: %.0f KB (%ld KB before it)%s\n", peaks.Max(),
                startRss, peakPerRun ? "" : " [peak since start: no reset]");
    // A value above 1 means the reader took longer than the stop-and-wait client.
    std::printf("ratio reader / stop-and-wait client (medians): %.2f\n", download.Median() / client.Median());
    // Files that differ make the run fail even when every timing succeeded.
    return identical ? 0 : 1;
}
