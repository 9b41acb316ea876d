// The remembered account, "login.dat" (168 little-endian bytes). The password is
// plain ASCII in memory and enciphered in the file.
#pragma once

#include <cstdint>

class LoginRecord {
public:
    static constexpr uint32_t kSize = 168;
    static constexpr uint32_t kNameUnits = 64;
    static constexpr uint32_t kPasswordSize = 32;

    uint32_t userId = 0;
    char16_t userName[kNameUnits] = {};
    uint8_t password[kPasswordSize] = {};
    uint32_t passwordLength = 0;  // bytes of the enciphered password in the file

    void Clear() { *this = LoginRecord(); }
    void Read(const uint8_t bytes[kSize]);
    void Write(uint8_t bytes[kSize]) const;

    // Enciphers the ASCII password in place (field and length; an empty password
    // stays empty with length 0); 0 when its enciphered form would not fit the field.
    int EncipherPassword();
    // Deciphers the field in place into zero-terminated ASCII; a length the field
    // cannot hold or a cipher that does not check out leaves the password empty.
    int DecipherPassword();
};
