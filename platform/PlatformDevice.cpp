/*
 * Stands in for phone services with one mutex-guarded state that every call shares. Script calls
 * from tests set values; where none is set, the IMEI and the connection list come from environment
 * variables. The IMEI is read from the environment on each call. The connection list is parsed
 * once and then changed by hang-ups. Opens, listings and hang-ups are recorded in memory and may
 * also be appended to a log file. Reset drops all scripted and cached values, so the next call
 * goes back to the environment.
 */
#include "PlatformDevice.h"

#include "PlatformEnv.h"
#include "PlatformText.h"

#include <cstdio>
#include <mutex>
#include <optional>
#include <random>
#include <sys/random.h>

namespace plat {

namespace {

struct ActiveEntry {
    std::u16string name;
    bool refusesHangUp = false;
};

struct ActiveConnections {
    bool listingFails = false;
    std::vector<ActiveEntry> entries;
};

struct DeviceState {
    std::mutex mutex;
    std::optional<std::u16string> imei;
    // Read from the environment on first use; hang-ups change it from then on.
    std::optional<ActiveConnections> connections;
    bool internetOpens = true;
    bool wapOpens = true;
    std::vector<Network> opened;
    std::vector<std::string> calls;
};

DeviceState& State()
{
    static DeviceState state;
    return state;
}

// A scripted value when a test set one, else the environment's (empty = none).
std::u16string ScriptedOrEnv(const std::optional<std::u16string>& scripted, const char* variable)
{
    // A scripted empty string still wins over the environment and makes the caller fail, which is
    // how ScriptImei with an empty string means no IMEI.
    if (scripted)
        return *scripted;
    std::string value;
    std::u16string wide;
    if (ReadEnvSetting(variable, &value) && Utf8ToUtf16(value, &wide))
        return wide;
    return std::u16string();
}

bool CopyOut(const std::u16string& text, char16_t* out, size_t capacity)
{
    // The buffer needs room for the terminator too: a 15-character IMEI needs a capacity of at
    // least 16. Empty text or too small a buffer writes nothing.
    if (text.empty() || !out || text.size() + 1 > capacity)
        return false;
    text.copy(out, text.size());
    out[text.size()] = 0;
    return true;
}

// "NAME,NAME!,..." (see the header); an empty text lists nothing.
ActiveConnections ParseConnections(const std::u16string& text)
{
    ActiveConnections out;
    size_t start = 0;
    // Worked: "A,B!,!" gives entry A, entry B that refuses hang-up, and listingFails. The loop
    // runs while start <= size, so a trailing empty piece is visited and skipped. Empty text never
    // enters the loop.
    while (!text.empty() && start <= text.size()) {
        size_t comma = text.find(u',', start);
        if (comma == std::u16string::npos)
            comma = text.size();
        std::u16string entry = text.substr(start, comma - start);
        if (entry == u"!") {
            out.listingFails = true;
        } else if (!entry.empty()) {
            ActiveEntry e;
            e.refusesHangUp = entry.back() == u'!';
            if (e.refusesHangUp)
                entry.pop_back();
            e.name = entry;
            if (!e.name.empty())
                out.entries.push_back(e);
        }
        start = comma + 1;
    }
    return out;
}

ActiveConnections& Connections(DeviceState& s)
{
    // The list is parsed only on first use; later changes to the variable are ignored until Reset
    // clears the cache.
    if (!s.connections)
        s.connections = ParseConnections(ScriptedOrEnv(std::nullopt, "QUILLORA_CONNECTION"));
    return *s.connections;
}

// Kept in memory for tests, and appended to the log file when one is named, so a test
// of a whole program can see which calls it made.
void RecordCall(DeviceState& s, const std::string& line)
{
    // The line is kept in memory even when no log file is named or it cannot be opened. The file
    // is opened and closed for each line, under the state mutex, so lines keep call order.
    s.calls.push_back(line);
    std::string path;
    if (!ReadEnvSetting("QUILLORA_CONNECTION_LOG", &path))
        return;
    if (FILE* f = std::fopen(path.c_str(), "a")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

std::string Utf8(const std::u16string& text)
{
    return Utf16ToUtf8(std::u16string_view(text));
}

}  // namespace

bool Device::NewGuid(uint8_t out[16])
{
    size_t got = 0;
    while (got < 16) {
        // Loops because getrandom may return fewer bytes than asked. An error or a zero return
        // ends the loop, and std::random_device fills whatever is left.
        ssize_t n = getrandom(out + got, 16 - got, 0);
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    if (got < 16) {
        std::random_device rd;
        for (size_t i = got; i < 16; ++i)
            out[i] = static_cast<uint8_t>(rd());
    }
    // Sets the version nibble to 4 and the two variant bits to binary 10, as a version 4 UUID
    // requires; every path answers true.
    out[6] = static_cast<uint8_t>((out[6] & 0x0F) | 0x40);
    out[8] = static_cast<uint8_t>((out[8] & 0x3F) | 0x80);
    return true;
}

bool Device::ReadImei(char16_t* out, size_t capacity)
{
    DeviceState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return CopyOut(ScriptedOrEnv(s.imei, "QUILLORA_IMEI"), out, capacity);
}

bool Device::GetActiveConnectionName(char16_t* out, size_t capacity)
{
    DeviceState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    const ActiveConnections& c = Connections(s);
    if (c.listingFails || c.entries.empty())
        return false;
    // The first entry in platform order counts as the active one; a scripted listing failure hides
    // it as well.
    return CopyOut(c.entries.front().name, out, capacity);
}

bool Device::OpenNetwork(Network network)
{
    DeviceState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The network is recorded before the result is known, so failed opens also appear in
    // OpenedNetworks.
    s.opened.push_back(network);
    const bool opens = network == Network::Internet ? s.internetOpens : s.wapOpens;
    RecordCall(s, std::string("open ") + (network == Network::Internet ? "internet" : "wap") +
                      (opens ? " ok" : " failed"));
    return opens;
}

bool Device::ListActiveConnections(std::vector<std::u16string>* names)
{
    DeviceState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    const ActiveConnections& c = Connections(s);
    // A null output vector is reported and logged the same way as a listing failure.
    if (c.listingFails || !names) {
        RecordCall(s, "list failed");
        return false;
    }
    names->clear();
    for (const ActiveEntry& e : c.entries)
        names->push_back(e.name);
    RecordCall(s, "list " + std::to_string(names->size()));
    return true;
}

bool Device::HangUpConnection(const std::u16string& name)
{
    DeviceState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::vector<ActiveEntry>& entries = Connections(s).entries;
    bool done = false;
    // Only the first entry with exactly this name is examined; if it refuses, the loop stops
    // without trying later entries of the same name. Breaking right after erase keeps the
    // invalidated iterator from being used.
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->name != name)
            continue;
        if (!it->refusesHangUp) {
            entries.erase(it);
            done = true;
        }
        break;
    }
    RecordCall(s, "hangup " + Utf8(name) + (done ? " ok" : " failed"));
    return done;
}

void Device::ScriptImei(const std::u16string& imei)
{
    DeviceState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.imei = imei;
}

void Device::ScriptConnection(const std::u16string& name)
{
    DeviceState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Replaces the whole list with at most one entry, which accepts hang-up, and clears any
    // scripted listing failure.
    s.connections = ActiveConnections{};
    if (!name.empty())
        s.connections->entries.push_back(ActiveEntry{name, false});
}

void Device::ScriptConnections(const std::u16string& entries)
{
    DeviceState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.connections = ParseConnections(entries);
}

void Device::ScriptNetworkResult(Network network, bool succeeds)
{
    DeviceState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    (network == Network::Internet ? s.internetOpens : s.wapOpens) = succeeds;
}

std::vector<Network> Device::OpenedNetworks()
{
    DeviceState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.opened;
}

std::vector<std::string> Device::ConnectionCalls()
{
    DeviceState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.calls;
}

void Device::Reset()
{
    DeviceState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.imei.reset();
    // With both optionals unset, the next IMEI read and the next connection call go back to the
    // environment.
    s.connections.reset();
    s.internetOpens = true;
    s.wapOpens = true;
    s.opened.clear();
    s.calls.clear();
}

}  // namespace plat
