/*
 * Turns the platform's IMEI into the ASCII device id by keeping each unit's low byte.
 */
#include "DeviceId.h"

#include "platform/PlatformDevice.h"

#include <cstring>

namespace {

const char kTestDeviceId[] = "huookqgpmeexng7870";

}  // namespace

int GetImei(char16_t* out)
{
    return plat::Device::ReadImei(out, kImeiUnits) ? 1 : 0;
}

int ReadDeviceId(char* out)
{
    char16_t imei[kImeiUnits];
    if (!GetImei(imei))
        return 0;
    char id[kDeviceIdBytes] = {};
    // Stops at the first zero unit or after 32 bytes; a 32-unit IMEI leaves no terminator.
    for (uint32_t i = 0; i < kDeviceIdBytes && imei[i]; ++i)
        id[i] = static_cast<char>(imei[i] & 0xFF);
    if (std::strcmp(id, "000") == 0) {
        std::memset(id, 0, sizeof(id));
        std::memcpy(id, kTestDeviceId, sizeof(kTestDeviceId));
    }
    std::memcpy(out, id, kDeviceIdBytes);
    return 1;
}
