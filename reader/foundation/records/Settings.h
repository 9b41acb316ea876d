// The reader's settings record, kept in "mainini.dat" in the program's "system"
// folder as 56 little-endian bytes.
#pragma once

#include <cstdint>

class Settings {
public:
    static constexpr uint32_t kSize = 56;
    static constexpr uint32_t kDeviceIdSize = 32;

    enum ConnectionType : uint8_t {
        kConnectionUnset = 0,
        kConnectionWap = 1,
        kConnectionInternet = 2,
        kConnectionEntrySb = 4,
        kConnectionEntryFi = 6,
    };
    enum StorageChoice : uint8_t { kStorageProgram = 1, kStorageCard = 2 };
    enum OnlineState : uint8_t { kOnlineStart = 0, kOnlineLoggedIn = 1, kOnlineOffline = 3 };

    uint32_t updatePackageSize = 0;  // announced by the login reply
    uint32_t trafficCounter = 0;     // bytes sent and received
    uint16_t clientWord = 0;
    uint16_t installedVersion = 0;
    uint16_t newestVersion = 0;
    char deviceId[kDeviceIdSize] = {};  // ASCII, zero-terminated when shorter
    uint8_t connectionType = 0;
    uint8_t storageChoice = 0;
    uint8_t screenClass = 0;
    uint8_t loginMonth = 0;
    uint8_t updateReady = 0;
    uint8_t onlineState = 0;
    uint8_t connectionPreference = 0;
    uint8_t spare[3] = {};  // kept as read

    void Clear() { *this = Settings(); }
    // Takes the fields from kSize bytes.
    void Read(const uint8_t bytes[kSize]);
    // Writes the fields into kSize bytes.
    void Write(uint8_t bytes[kSize]) const;
};
