#include "Settings.h"

#include "CSendPacket.h"
#include "KVMemReader.h"

void Settings::Read(const uint8_t bytes[kSize])
{
    KVMemReader in(bytes, kSize);
    in.ReadDword(&updatePackageSize);
    in.ReadDword(&trafficCounter);
    in.ReadWord(&clientWord);
    in.ReadWord(&installedVersion);
    in.ReadWord(&newestVersion);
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

void Settings::Write(uint8_t bytes[kSize]) const
{
    CSendPacket out(bytes, kSize);
    out.WriteDword(updatePackageSize);
    out.WriteDword(trafficCounter);
    out.WriteWord(clientWord);
    out.WriteWord(installedVersion);
    out.WriteWord(newestVersion);
    out.WriteBytes(deviceId, kDeviceIdSize);
    out.WriteByte(connectionType);
    out.WriteByte(storageChoice);
    out.WriteByte(screenClass);
    out.WriteByte(loginMonth);
    out.WriteByte(updateReady);
    out.WriteByte(onlineState);
    out.WriteByte(connectionPreference);
    out.WriteBytes(spare, sizeof(spare));
}
