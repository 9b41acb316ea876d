// The reason of the last network failure, written by the worker and read by the screens.
#pragma once

#include <cstdint>

void SetLastErrorCode(uint32_t code);
uint32_t GetLastErrorCode();

// The network's failures the screens tell apart.
constexpr uint32_t kErrorConnecting = 240;  // a connection is being made, nothing reached
constexpr uint32_t kErrorTimeOut = 241;     // a wait ran out, or the server's status is unknown
constexpr uint32_t kErrorBadAddress = 242;  // no usable server address or port
// The server's refusals of a login, passed on as its status: 4 and 5 say the stored name
// or password is wrong, 6 that the account is refused.
constexpr uint32_t kErrorWrongLogin = 4;
constexpr uint32_t kErrorWrongLoginToo = 5;
constexpr uint32_t kErrorAccountRefused = 6;
constexpr bool IsWrongLogin(uint32_t error) { return error == kErrorWrongLogin || error == kErrorWrongLoginToo; }
constexpr bool IsLoginRefusal(uint32_t error) { return IsWrongLogin(error) || error == kErrorAccountRefused; }
// A failing status the server answered with (not the link's failure): it will answer the same
// again, so asking again is no use.
constexpr bool IsServerRefusal(uint32_t error) { return (error >= 2 && error <= 9) || error == 16; }
// The device's storage refused what arrived: no room left, or a folder that cannot be
// written. Told apart from the network's failures so that the screens can say which.
constexpr uint32_t kErrorStorageFull = 243;
constexpr uint32_t kErrorStorageLocked = 244;
// The tip (by number) that tells the user of a storage error; 0 for any other error.
int StorageErrorTip(uint32_t error);
// The screen text (by number) of the account screen's box when the login failed so.
int LoginFailureText(uint32_t error);
// The storage error behind this thread's last refused file change, 0 when there was none.
uint32_t StorageErrorOfLastFileChange();
