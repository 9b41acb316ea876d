/*
 * Redirects IPv4 destinations and resolves host names from a process-wide table guarded by one
 * mutex. Each entry maps a host (a dotted address or a name) and a port to a dotted address and
 * port. Entries from QUILLORA_ENDPOINTS are read once, on first use, and come before any that
 * Parse or Add append. Map rewrites a destination in place from the first matching entry, and
 * LookupName answers a named host's target. The state also holds a gateway address and a flag that
 * limits allowed addresses to loopback; addresses stay in the network byte order that inet_pton
 * writes.
 */
#include "PlatformEndpoints.h"

#include "PlatformEnv.h"

#include <arpa/inet.h>
#include <mutex>
#include <vector>

namespace plat {

namespace {

struct Entry {
    std::string fromHost;  // dotted address or name
    uint16_t fromPort = 0;
    uint32_t toAddress = 0;
    uint16_t toPort = 0;
};

struct EndpointState {
    std::mutex mutex;
    bool envRead = false;
    std::vector<Entry> entries;
    bool gatewaySet = false;
    uint32_t gateway = 0;
    bool loopbackOnly = false;
};

EndpointState& State()
{
    static EndpointState state;
    return state;
}

const uint32_t kLoopback = htonl(INADDR_LOOPBACK);

bool ParsePort(const std::string& text, uint16_t* port)
{
    // At most five digits keeps the value below 100000, so it cannot overflow before the range
    // check; 0 and anything from 65536 up are refused.
    if (text.empty() || text.size() > 5)
        return false;
    uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + uint32_t(c - '0');
    }
    if (value == 0 || value > 65535)
        return false;
    *port = uint16_t(value);
    return true;
}

bool ParseHostPort(const std::string& text, std::string* host, uint16_t* port)
{
    // The last colon splits host from port, so "mail:25" gives host mail and port 25. A leading
    // colon would mean an empty host and is refused.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    *host = text.substr(0, colon);
    return ParsePort(text.substr(colon + 1), port);
}

bool ParseEntry(const std::string& text, Entry* out)
{
    const size_t eq = text.find('=');
    if (eq == std::string::npos)
        return false;
    std::string toHost;
    return ParseHostPort(text.substr(0, eq), &out->fromHost, &out->fromPort) &&
           ParseHostPort(text.substr(eq + 1), &toHost, &out->toPort) && ParseDotted(toHost, &out->toAddress);
}

bool ParseEntries(const std::string& text, std::vector<Entry>* out)
{
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string item = text.substr(start, end - start);
        if (!item.empty()) {
            Entry entry;
            // One bad item fails the whole text. Callers parse into a local vector and discard it,
            // so nothing is added.
            if (!ParseEntry(item, &entry))
                return false;
            out->push_back(entry);
        }
        start = end + 1;
    }
    return true;
}

// Called with the lock held: the environment is read once, on first use.
void ReadEnvironment(EndpointState& s)
{
    if (s.envRead)
        return;
    s.envRead = true;
    std::string text;
    if (ReadEnvSetting("QUILLORA_ENDPOINTS", &text)) {
        std::vector<Entry> entries;
        // A malformed variable adds no entries at all.
        if (ParseEntries(text, &entries))
            s.entries.insert(s.entries.end(), entries.begin(), entries.end());
    }
    // This step is skipped when SetGateway already ran, so an explicit gateway is not overwritten
    // by the environment. An absent or unparsable variable gives loopback.
    if (!s.gatewaySet) {
        std::string gateway;
        uint32_t address = 0;
        s.gateway = ReadEnvSetting("QUILLORA_GATEWAY", &gateway) && ParseDotted(gateway, &address) ? address
                                                                                                 : kLoopback;
        s.gatewaySet = true;
    }
}

bool MatchesHost(const Entry& e, uint32_t address)
{
    uint32_t from = 0;
    return ParseDotted(e.fromHost, &from) && from == address;
}

}  // namespace

bool ParseDotted(const std::string& text, uint32_t* address)
{
    in_addr parsed{};
    if (text.empty() || inet_pton(AF_INET, text.c_str(), &parsed) != 1)
        return false;
    *address = parsed.s_addr;
    return true;
}

std::string FormatDotted(uint32_t address)
{
    in_addr a{};
    a.s_addr = address;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}

bool Endpoints::Parse(const std::string& text)
{
    std::vector<Entry> entries;
    if (!ParseEntries(text, &entries))
        return false;
    EndpointState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    ReadEnvironment(s);
    s.entries.insert(s.entries.end(), entries.begin(), entries.end());
    return true;
}

bool Endpoints::Add(const std::string& fromHost, uint16_t fromPort, const std::string& toHost, uint16_t toPort)
{
    Entry entry{fromHost, fromPort, 0, toPort};
    if (fromHost.empty() || !ParseDotted(toHost, &entry.toAddress))
        return false;
    EndpointState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    ReadEnvironment(s);
    s.entries.push_back(entry);
    return true;
}

void Endpoints::Clear()
{
    EndpointState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Marks the environment as read so it is never consulted later: the table stays empty and the
    // gateway stays loopback until entries or a gateway are set.
    s.envRead = true;
    s.entries.clear();
    s.gatewaySet = true;
    s.gateway = kLoopback;
}

void Endpoints::Reset()
{
    EndpointState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The next use reads the environment again; loopbackOnly is left as it is.
    s.envRead = false;
    s.entries.clear();
    s.gatewaySet = false;
}

void Endpoints::Map(uint32_t* address, uint16_t* port)
{
    EndpointState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    ReadEnvironment(s);
    for (const Entry& e : s.entries) {
        if (e.fromPort != *port)
            continue;
        uint32_t named = 0;
        const bool byName = !ParseDotted(e.fromHost, &named) && e.toAddress == *address;
        if (MatchesHost(e, *address) || byName) {
            *address = e.toAddress;
            *port = e.toPort;
            return;
        }
    }
}

bool Endpoints::LookupName(const std::string& name, uint32_t* address)
{
    EndpointState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    ReadEnvironment(s);
    for (const Entry& e : s.entries) {
        // The comparison is exact and case-sensitive, and the first matching entry wins; an entry
        // with a dotted source also matches when that same text is passed.
        if (e.fromHost == name) {
            *address = e.toAddress;
            return true;
        }
    }
    return false;
}

uint32_t Endpoints::GatewayAddress()
{
    EndpointState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    ReadEnvironment(s);
    return s.gateway;
}

void Endpoints::SetGateway(const std::string& dotted)
{
    uint32_t address = kLoopback;
    // ParseDotted writes only on success, so an unparsable text leaves the gateway at loopback.
    ParseDotted(dotted, &address);
    EndpointState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.gatewaySet = true;
    s.gateway = address;
}

void Endpoints::RestrictToLoopback(bool on)
{
    EndpointState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.loopbackOnly = on;
}

bool Endpoints::LookupsRestricted()
{
    EndpointState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.loopbackOnly;
}

bool Endpoints::IsAllowed(uint32_t address)
{
    // 127.0.0.0/8: the first octet is the lowest byte of a network-order address.
    return !LookupsRestricted() || (address & 0xFF) == 127;
}

}  // namespace plat
