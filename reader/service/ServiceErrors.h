// Last-error numbers of the service client, read by the screens.
#pragma once

#include <cstdint>

constexpr uint32_t kErrorConnecting = 240;  // a connection is being made, nothing reached
constexpr uint32_t kErrorTimeOut = 241;     // a wait ran out, or the server's status is unknown
constexpr uint32_t kErrorBadAddress = 242;  // no usable server address or port
