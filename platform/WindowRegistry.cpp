/*
 * Publishes this process's top-level windows to other processes of the same user and carries their
 * commands back in. Register writes one entry file per window, named by process id and window
 * number, and starts a listening thread on a per-process datagram socket. Unregister deletes the
 * entry and stops that thread once the last window is gone. Other processes read the folder
 * through List and Find, check the owner by process id plus start time, and send fixed 28-byte
 * datagrams. Serve turns those into foreground changes or queued messages. m_mutex guards the
 * socket, the thread and the entry list.
 */
#include "WindowRegistry.h"

#include "PlatformPaths.h"
#include "PlatformText.h"
#include "PlatformTicks.h"
#include "WindowTable.h"
#include "MessageQueue.h"
#include "Windowing.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace plat {

namespace {

// Datagram layout is command (4 bytes), window number (4), message (4), wparam (8) and lparam (8),
// so 4+4+4+8+8 = 28. Serve drops a datagram of any other length.
constexpr size_t kCommandSize = 28;

// Writes little-endian whatever the host order, so 0x01020304 becomes the bytes 04 03 02 01.
// GetU32 reads them back from the highest byte down.
void PutU32(unsigned char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// Same little-endian order over eight bytes; wparam and lparam travel this way.
void PutU64(unsigned char* p, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

uint32_t GetU32(const unsigned char* p)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

uint64_t GetU64(const unsigned char* p)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// Fails when the path and its terminating zero would not fit in sun_path, so a long runtime folder
// makes both listening and sending fail.
bool FillAddress(const std::string& path, sockaddr_un* addr)
{
    std::memset(addr, 0, sizeof(*addr));
    addr->sun_family = AF_UNIX;
    if (path.size() >= sizeof(addr->sun_path))
        return false;
    std::memcpy(addr->sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Reads the six lines Register writes, in the same order, and a missing line rejects the file.
// Numbers that do not parse become 0, and a pid of 0 or less rejects the entry.
bool ReadEntry(const std::filesystem::path& file, RemoteWindow* out)
{
    std::ifstream in(file);
    std::string pid, start, number, socketPath, cls, title;
    if (!std::getline(in, pid) || !std::getline(in, start) || !std::getline(in, number) ||
        !std::getline(in, socketPath) || !std::getline(in, cls) || !std::getline(in, title))
        return false;
    char* end = nullptr;
    out->pid = static_cast<int>(std::strtol(pid.c_str(), &end, 10));
    out->startTime = std::strtoull(start.c_str(), nullptr, 10);
    out->number = static_cast<uint32_t>(std::strtoul(number.c_str(), nullptr, 10));
    out->socketPath = socketPath;
    out->className = Utf8ToUtf16(cls);
    out->title = Utf8ToUtf16(title);
    return out->pid > 0;
}

// Titles and class names are single lines in the entry file.
// The process whose id starts a registry file's name ("<pid>.sock", "<pid>-<n>.win.tmp"); 0
// for a name that starts otherwise.
int OwnerOf(const std::string& name)
{
    int pid = 0;
    size_t i = 0;
    for (; i < name.size() && i < 9 && name[i] >= '0' && name[i] <= '9'; ++i)
        pid = pid * 10 + (name[i] - '0');
    // At most nine digits are read, so the value stays within int. "4321.sock" and
    // "4321-8.win.tmp" both give 4321. "abc.sock" (no digit) gives 0, as does a digit run not
    // followed by '.' or '-'.
    return i > 0 && i < name.size() && (name[i] == '.' || name[i] == '-') ? pid : 0;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Line breaks become spaces so that a title cannot add lines and shift the fields ReadEntry
// expects.
std::string OneLine(const std::u16string& text)
{
    std::string s = Utf16ToUtf8(text);
    for (char& c : s)
        if (c == '\n' || c == '\r')
            c = ' ';
    return s;
}

}  // namespace

WindowRegistry& WindowRegistry::Instance()
{
    static WindowRegistry registry;
    return registry;
}

// The listening thread reaches into the window table, so the table is made first: statics
// go in the reverse order of their making, and the registry (with its thread) goes first.
WindowRegistry::WindowRegistry()
{
    WindowTable::Instance();
}

// A process that ends with windows left still takes its thread, socket and entries along.
WindowRegistry::~WindowRegistry()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_listenerPid != 0 && m_listenerPid != getpid()) {
        // A forked child: the thread, the socket file and the entries are the parent's.
        if (m_listener.joinable())
            m_listener.detach();
        return;
    }
    StopListener();
    std::error_code ec;
    // Entries of windows that were never unregistered are removed, so other processes stop listing
    // them.
    for (auto& e : m_entries)
        std::filesystem::remove(e.second, ec);
    m_entries.clear();
}

bool WindowRegistry::IsListening()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_socket >= 0;
}

std::string WindowRegistry::Directory()
{
    return UserRuntimeFolder() + "/windows";
}

uint64_t WindowRegistry::ProcessStartTime(int pid)
{
    // Returns 0 when the process does not exist, cannot be read or has ended; callers treat 0 as
    // gone.
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat))
        return 0;
    // The command name may hold spaces and parentheses: fields start after the last ')'.
    size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    std::string state;
    fields >> state;
    if (state == "Z" || state == "X")
        return 0;  // ended, not yet reaped
    // Field 22 (start time); state was field 3.
    for (int i = 4; i <= 22; ++i)
        if (!(fields >> field))
            return 0;
    // field holds the last token read, which is field 22; a line with fewer fields returned 0 in
    // the loop.
    return std::strtoull(field.c_str(), nullptr, 10);
}

// The start time tells the same process from a later one that reuses the id. For example, an entry
// recorded with start 5000 counts as dead once the id belongs to a process started at 7200.
bool WindowRegistry::IsProcessAlive(int pid, uint64_t startTime)
{
    if (pid <= 0)
        return false;
    uint64_t now = ProcessStartTime(pid);
    return now != 0 && now == startTime;
}

std::string WindowRegistry::EntryPath(const std::string& dir, Handle window) const
{
    // Gives "<dir>/<pid>-<number>.win": pid 4321 with window number 8 gives ".../4321-8.win". The
    // name ignores class and title, so registering the same window again overwrites the same file.
    return dir + "/" + std::to_string(getpid()) + "-" + std::to_string(WindowTable::ToNumber(window)) + ".win";
}

bool WindowRegistry::StartListener()
{
    // Already listening: every window of the process shares one socket and one thread. Called with
    // m_mutex held.
    if (m_socket >= 0)
        return true;
    std::string path = Directory() + "/" + std::to_string(getpid()) + ".sock";
    sockaddr_un addr;
    if (!FillAddress(path, &addr))
        return false;
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A socket file left by an earlier process with the same id would make bind fail, so it is
    // removed first.
    unlink(path.c_str());
    int wake[2];
    // The pipe is the thread's stop signal. On failure nothing is kept and m_socket stays -1.
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || pipe2(wake, O_CLOEXEC) != 0) {
        close(fd);
        unlink(path.c_str());
        return false;
    }
    m_socket = fd;
    m_wake[0] = wake[0];
    m_wake[1] = wake[1];
    m_socketPath = path;
    // Recorded so that the destructor of a forked child leaves the parent's thread and files
    // alone.
    m_listenerPid = getpid();
    m_listener = std::thread(Serve, fd, wake[0]);
    return true;
}

void WindowRegistry::StopListener()
{
    if (m_socket < 0)
        return;
    const char stop = 1;
    // The byte must get through before the join, or the thread would stay in poll forever; EINTR
    // retries the write.
    while (write(m_wake[1], &stop, 1) < 0 && errno == EINTR) {
    }
    if (m_listener.joinable())
        m_listener.join();
    // The descriptors are closed only after the join, so the thread never polls a closed or reused
    // descriptor.
    close(m_socket);
    close(m_wake[0]);
    close(m_wake[1]);
    unlink(m_socketPath.c_str());
    m_socket = -1;
    m_wake[0] = m_wake[1] = -1;
    m_listenerPid = 0;
    m_socketPath.clear();
}

void WindowRegistry::Serve(int fd, int wake)
{
    unsigned char buf[64];
    for (;;) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
        // Blocks without a timeout; only the wake pipe or an error ends the loop.
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Any event on the pipe, including its write end closing, ends the thread before a pending
        // datagram is read.
        if (fds[1].revents)
            return;
        if (!(fds[0].revents & POLLIN))
            continue;
        // MSG_DONTWAIT keeps a spurious readiness from blocking the thread in recv, where the wake
        // pipe could no longer reach it.
        ssize_t n = recv(fd, buf, sizeof(buf), MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (n < 0)
            return;
        if (static_cast<size_t>(n) != kCommandSize)
            continue;  // not one of ours
        uint32_t command = GetU32(buf);
        // The number is what ToNumber gave the sender's entry, with the low two bits clear, so it
        // maps back to the handle Create returned.
        Handle window = WindowTable::ToHandle(GetU32(buf + 4));
        // Only windows that still exist answer.
        if (!WindowTable::Instance().Exists(window))
            continue;
        if (command == CommandForeground) {
            WindowTable::Instance().SetForeground(window);
        } else if (command == CommandPost) {
            // Straight to the window's queue: the handle is one of this process's windows.
            auto queue = WindowTable::Instance().QueueOf(window);
            // A window destroyed between the check and here has no queue, and the message is
            // dropped. wparam and lparam are cast back from their 64-bit fields.
            if (queue)
                queue->Post(Message{window, GetU32(buf + 8), static_cast<WParam>(GetU64(buf + 12)),
                                    static_cast<LParam>(GetU64(buf + 20)), 0});
        }
    }
}

void WindowRegistry::Register(Handle window, const std::u16string& className, const std::u16string& title)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string dir = Directory();
    std::error_code ec;
    // Creation errors are ignored here; a missing folder makes bind or the temp file fail below.
    // The folder is set to owner-only 0700 on every call.
    std::filesystem::create_directories(dir, ec);
    chmod(dir.c_str(), 0700);
    // Without a socket no entry is written, since other processes could not reach the window.
    if (!StartListener())
        return;
    std::string file = EntryPath(dir, window);
    std::string tmp = file + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        // The line order must match ReadEntry: pid, start time, number, socket path, class, title.
        out << getpid() << '\n'
            << ProcessStartTime(getpid()) << '\n'
            << WindowTable::ToNumber(window) << '\n'
            << m_socketPath << '\n'
            << OneLine(className) << '\n'
            << OneLine(title) << '\n';
        // A failed write leaves the temp file behind; RemoveStale deletes such files once their
        // process has ended.
        if (!out)
            return;
    }
    // Readers never see a half-written entry.
    std::filesystem::rename(tmp, file, ec);
    // A window already listed keeps a single record, and its previous file under another name is
    // deleted. Title changes from SetText land here.
    for (auto& e : m_entries)
        if (e.first == window) {
            if (e.second != file)
                std::filesystem::remove(e.second, ec);
            e.second = file;
            return;
        }
    m_entries.emplace_back(window, file);
}

void WindowRegistry::Unregister(Handle window)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An unknown handle is a no-op, so unregistering twice does nothing more.
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (it->first == window) {
            std::error_code ec;
            std::filesystem::remove(it->second, ec);
            m_entries.erase(it);
            // With no window left nothing here answers: the socket goes with the last one.
            if (m_entries.empty())
                StopListener();
            return;
        }
}

std::vector<RemoteWindow> WindowRegistry::List()
{
    std::vector<RemoteWindow> out;
    std::error_code ec;
    // A missing or unreadable folder gives an empty list, and iteration stops at the first error.
    std::filesystem::directory_iterator it(Directory(), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const auto& path = it->path();
        // Temp files end in ".tmp" and are skipped, so half-written entries are never read.
        if (path.extension() != ".win")
            continue;
        RemoteWindow w;
        if (!ReadEntry(path, &w))
            continue;
        // This process's own windows are left out; WindowTable answers for them.
        if (w.pid == getpid())
            continue;
        // Entries of ended processes, or of a process that reused the id, are deleted as they are
        // found.
        if (!IsProcessAlive(w.pid, w.startTime)) {
            std::error_code rm;
            std::filesystem::remove(path, rm);
            continue;
        }
        out.push_back(w);
    }
    return out;
}

void WindowRegistry::RemoveStale()
{
    // Listing first deletes the stale .win entries; the loop below handles the files List never
    // looks at.
    List();
    std::error_code ec;
    std::filesystem::directory_iterator it(Directory(), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!EndsWith(name, ".sock") && !EndsWith(name, ".win.tmp"))
            continue;
        const int pid = OwnerOf(name);
        // Socket and temp names carry no start time, so only a process id with no live /proc entry
        // counts as ended. A reused id keeps those files.
        if (pid <= 0 || pid == getpid() || ProcessStartTime(pid) != 0)
            continue;
        std::error_code rm;
        std::filesystem::remove(it->path(), rm);
    }
}

bool WindowRegistry::Find(const std::u16string* className, const std::u16string* title, RemoteWindow* out)
{
    // The first match in directory order wins; a null filter matches any value.
    for (auto& w : List())
        if ((!className || w.className == *className) && (!title || w.title == *title)) {
            if (out)
                *out = w;
            return true;
        }
    return false;
}

bool WindowRegistry::SendCommand(const RemoteWindow& target, Command command, uint32_t msg, WParam wparam,
                                 LParam lparam)
{
    // Fails early for a dead or replaced target, so a new process with the same id never receives
    // the command.
    if (!IsProcessAlive(target.pid, target.startTime))
        return false;
    sockaddr_un addr;
    if (!FillAddress(target.socketPath, &addr))
        return false;
    unsigned char buf[kCommandSize];
    PutU32(buf, command);
    PutU32(buf + 4, target.number);
    PutU32(buf + 8, msg);
    PutU64(buf + 12, static_cast<uint64_t>(wparam));
    PutU64(buf + 20, static_cast<uint64_t>(lparam));
    // Uses a fresh unbound socket per call and expects no reply. True means the whole datagram was
    // sent, not that the window exists, since Serve drops commands for missing windows.
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    ssize_t n = sendto(fd, buf, sizeof(buf), 0, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    close(fd);
    return n == static_cast<ssize_t>(sizeof(buf));
}

bool WindowRegistry::Post(const RemoteWindow& target, uint32_t msg, WParam wparam, LParam lparam)
{
    return SendCommand(target, CommandPost, msg, wparam, lparam);
}

bool WindowRegistry::BringForward(const RemoteWindow& target)
{
    return SendCommand(target, CommandForeground, 0, 0, 0);
}

bool WindowRegistry::CloseAndWait(const RemoteWindow& target, uint32_t timeoutMs)
{
    if (!IsProcessAlive(target.pid, target.startTime))
        return true;
    // When posting fails the process may have just ended, which still counts as closed.
    if (!Post(target, MsgClose, 0, 0))
        return !IsProcessAlive(target.pid, target.startTime);
    // Real time: another process does not follow our virtual clock.
    for (uint32_t waited = 0;; waited += 10) {
        if (!IsProcessAlive(target.pid, target.startTime))
            return true;
        if (waited >= timeoutMs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace plat
