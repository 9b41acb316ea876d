/*
 * Converts the Settings record to and from its 56-byte form in declaration order. Read fills the
 * fields by plain stores, while Write takes each single-value field through LoadShared; the two
 * methods must list the same fields in the same order.
 */
#include "Settings.h"

#include "CSendPacket.h"
#include "KVMemReader.h"
#include "SharedByte.h"

void Settings::Read(const uint8_t bytes[kSize])
{
    KVMemReader in(bytes, kSize);
    in.ReadDword(&updatePackageSize);
    in.ReadDword(&trafficCounter);
    in.ReadWord(&clientWord);
    in.ReadWord(&installedVersion);
    in.ReadWord(&newestVersion);
    // deviceId takes bytes 14 to 45; the seven single-byte fields follow at 46 to 52, and spare
    // fills 53 to 55 to make 56.
    in.ReadBytes(deviceId, kDeviceIdSize);
    in.ReadByte(&connectionType);
    in.ReadByte(&storageChoice);
    in.ReadByte(&screenClass);
    in.ReadByte(&loginMonth);
    in.ReadByte(&updateReady);
    in.ReadByte(&onlineState);
    in.ReadByte(&connectionPreference);
    in.ReadBytes(spare, sizeof(spare));
}

// Either thread saves the record while the other may change a field of it.
void Settings::Write(uint8_t bytes[kSize]) const
{
    CSendPacket out(bytes, kSize);
    out.WriteDword(LoadShared(updatePackageSize));
    out.WriteDword(LoadShared(trafficCounter));
    out.WriteWord(LoadShared(clientWord));
    out.WriteWord(LoadShared(installedVersion));
    out.WriteWord(LoadShared(newestVersion));
    // The deviceId and spare arrays are copied as plain bytes, not through LoadShared.
    out.WriteBytes(deviceId, kDeviceIdSize);
    out.WriteByte(LoadShared(connectionType));
    out.WriteByte(LoadShared(storageChoice));
    out.WriteByte(LoadShared(screenClass));
    out.WriteByte(LoadShared(loginMonth));
    out.WriteByte(LoadShared(updateReady));
    out.WriteByte(LoadShared(onlineState));
    out.WriteByte(LoadShared(connectionPreference));
    out.WriteBytes(spare, sizeof(spare));
}
