// Per-user registry of top-level windows across processes. Each process keeps
// one file per window in the registry folder and listens on a datagram socket of
// its own, through which other processes post to its windows.
#pragma once

#include "PlatformTypes.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace plat {

struct RemoteWindow {
    int pid = 0;
    uint64_t startTime = 0;  // of the process, to tell a reused process id
    uint32_t number = 0;     // the window's handle number inside its process
    std::string socketPath;
    std::u16string className;
    std::u16string title;
};

class WindowRegistry {
public:
    static WindowRegistry& Instance();

    // $XDG_RUNTIME_DIR/quillora/windows, else /tmp/quillora-<uid>/windows.
    static std::string Directory();

    void Register(Handle window, const std::u16string& className, const std::u16string& title);
    void Unregister(Handle window);

    // Windows of live processes other than this one; stale entries are removed.
    std::vector<RemoteWindow> List();
    // Removes what ended processes left in the registry folder: their entries, the entries
    // they were writing and their sockets.
    void RemoveStale();
    bool Find(const std::u16string* className, const std::u16string* title, RemoteWindow* out);

    // Posts a message to the window in its own process.
    bool Post(const RemoteWindow& target, uint32_t msg, WParam wparam, LParam lparam);
    // The owner makes it the foreground window and it receives the activate message.
    bool BringForward(const RemoteWindow& target);
    // Posts the close message and waits until the owning process has ended.
    bool CloseAndWait(const RemoteWindow& target, uint32_t timeoutMs);

    static bool IsProcessAlive(int pid, uint64_t startTime);
    static uint64_t ProcessStartTime(int pid);

    // True while this process listens for other processes' commands (tests).
    bool IsListening();

private:
    enum Command : uint32_t { CommandPost = 1, CommandForeground = 2 };

    WindowRegistry();
    ~WindowRegistry();

    bool StartListener();
    // Ends and joins the listening thread and removes its socket file; with m_mutex held.
    void StopListener();
    bool SendCommand(const RemoteWindow& target, Command command, uint32_t msg, WParam wparam, LParam lparam);
    static void Serve(int fd, int wake);
    std::string EntryPath(const std::string& dir, Handle window) const;

    std::mutex m_mutex;
    int m_socket = -1;
    int m_wake[2] = {-1, -1};  // a byte written here ends the listening thread
    int m_listenerPid = 0;     // the process that started it (a forked child does not own it)
    std::thread m_listener;
    std::string m_socketPath;
    std::vector<std::pair<Handle, std::string>> m_entries;  // window, entry file
};

}  // namespace plat
