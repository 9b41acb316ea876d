#include "PlatformDevice.h"

#include "PlatformEnv.h"
#include "PlatformText.h"

#include <mutex>
#include <optional>
#include <random>
#include <sys/random.h>

namespace plat {

namespace {

struct DeviceState {
    std::mutex mutex;
    std::optional<std::u16string> imei;
    std::optional<std::u16string> connection;
    bool internetOpens = true;
    bool wapOpens = true;
    std::vector<Network> opened;
};

DeviceState& State()
{
    static DeviceState state;
    return state;
}

// A scripted value when a test set one, else the environment's (empty = none).
std::u16string ScriptedOrEnv(const std::optional<std::u16string>& scripted, const char* variable)
{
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
    if (text.empty() || !out || text.size() + 1 > capacity)
        return false;
    text.copy(out, text.size());
    out[text.size()] = 0;
    return true;
}

}  // namespace

bool Device::NewGuid(uint8_t out[16])
{
    size_t got = 0;
    while (got < 16) {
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
    return CopyOut(ScriptedOrEnv(s.connection, "QUILLORA_CONNECTION"), out, capacity);
}

bool Device::OpenNetwork(Network network)
{
    DeviceState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.opened.push_back(network);
    return network == Network::Internet ? s.internetOpens : s.wapOpens;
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
    s.connection = name;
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

void Device::Reset()
{
    DeviceState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.imei.reset();
    s.connection.reset();
    s.internetOpens = true;
    s.wapOpens = true;
    s.opened.clear();
}

}  // namespace plat
