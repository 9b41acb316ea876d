// Services of the phone that Linux does not have, with defaults that suit a desktop:
// GUIDs, the IMEI (QUILLORA_IMEI, none = reading fails), the active dial-up
// connections (QUILLORA_CONNECTION, none = no active connection), hanging one up and
// opening the Internet or WAP network (succeeds unless a test scripts otherwise).
// QUILLORA_CONNECTION lists the active entries in the platform's order, separated by
// commas; an entry ending in "!" refuses to be hung up, and an entry that is "!" alone
// makes listing the connections fail. The connection calls (list, hang up, open) are
// recorded in order, and appended as lines to the file QUILLORA_CONNECTION_LOG names.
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
    // The active dial-up entries' names in the platform's order; false when listing fails.
    static bool ListActiveConnections(std::vector<std::u16string>* names);
    // Hangs up the active entry of that name; false when none is active or it refuses.
    static bool HangUpConnection(const std::u16string& name);

    // Tests.
    static void ScriptImei(const std::u16string& imei);  // empty = no IMEI
    static void ScriptConnection(const std::u16string& name);  // empty = none active
    // The QUILLORA_CONNECTION format above.
    static void ScriptConnections(const std::u16string& entries);
    static void ScriptNetworkResult(Network network, bool succeeds);
    // The networks opened so far, in order.
    static std::vector<Network> OpenedNetworks();
    // The connection calls so far, one line each: "list N" or "list failed",
    // "hangup NAME ok|failed", "open internet|wap ok|failed" (names in UTF-8).
    static std::vector<std::string> ConnectionCalls();
    static void Reset();
};

}  // namespace plat
