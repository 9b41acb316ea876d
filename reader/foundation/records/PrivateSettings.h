// The user's own settings, "privateini.dat" in the user's "system" folder (32
// little-endian bytes).
#pragma once

#include <cstdint>

class PrivateSettings {
public:
    static constexpr uint32_t kSize = 32;
    static constexpr uint32_t kAccountTextSize = 16;

    uint8_t viewMode = 0;      // 1 = text view
    uint8_t textSize = 0;      // article text size step
    uint8_t autoDownload = 0;  // 1 on
    char accountText[kAccountTextSize] = {};
    uint8_t spare19 = 0;
    uint32_t lastMagazineId = 0;  // magazine last read in the viewer
    uint16_t lastPageIndex = 0;   // where it was left
    uint8_t spare26[2] = {};
    uint32_t autoLogin = 0;  // 1 on

    void Clear() { *this = PrivateSettings(); }
    // What a user without a file gets: automatic download and login on.
    void SetDefaults();
    void Read(const uint8_t bytes[kSize]);
    void Write(uint8_t bytes[kSize]) const;
};
