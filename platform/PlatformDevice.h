// Services of the phone that Linux does not have, with defaults that suit a desktop:
// GUIDs, the IMEI (QUILLORA_IMEI, none = reading fails), the name of the active
// dial-up connection (QUILLORA_CONNECTION, none = no active connection) and opening
// the Internet or WAP network (succeeds unless a test scripts otherwise).
// Tests replace each through the Script calls and go back with Device::Reset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

enum class Network { Internet, Wap };

class Device {
public:
    // A random 128-bit GUID (version 4).
    static bool NewGuid(uint8_t out[16]);
    // The IMEI with its terminator; false when there is none or it does not fit.
    static bool ReadImei(char16_t* out, size_t capacity);
    // The active dial-up connection's entry name; false when none is active or it does not fit.
    static bool GetActiveConnectionName(char16_t* out, size_t capacity);
    // Opens the destination network; answers whether the platform reported success.
    static bool OpenNetwork(Network network);

    // Tests.
    static void ScriptImei(const std::u16string& imei);  // empty = no IMEI
    static void ScriptConnection(const std::u16string& name);  // empty = none active
    static void ScriptNetworkResult(Network network, bool succeeds);
    // The networks opened so far, in order.
    static std::vector<Network> OpenedNetworks();
    static void Reset();
};

}  // namespace plat
