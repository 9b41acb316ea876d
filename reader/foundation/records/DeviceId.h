// The device's identity as the service knows it: the IMEI, kept as ASCII in the
// settings record.
#pragma once

#include <cstdint>

constexpr uint32_t kImeiUnits = 32;
constexpr uint32_t kDeviceIdBytes = 32;

// Reads the IMEI with its terminator into out (kImeiUnits units); 1 read, 0 not.
int GetImei(char16_t* out);
// Writes the device id (ASCII, zero-terminated when shorter than kDeviceIdBytes) into
// out; 1 when the IMEI was read, 0 otherwise with out unchanged. An emulator's IMEI
// "000" becomes the fixed test id.
int ReadDeviceId(char* out);
