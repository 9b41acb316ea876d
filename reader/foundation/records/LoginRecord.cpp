#include "LoginRecord.h"

#include "CSendPacket.h"
#include "KVMemReader.h"
#include "TeaCipher.h"

#include <cstring>

namespace {

// The key is derived when needed so that it does not lie in the program as one text.
void BuildLoginKey(uint8_t key[16])
{
    static const char kSeed[] = "qlr-acct-store07";
    for (int i = 0; i < 16; ++i)
        key[i] = static_cast<uint8_t>(kSeed[i] ^ (0x5A + 7 * i));
}

// Room for the cipher's output of anything the field could hold, padding included.
constexpr uint32_t kWorkSize = 64;

}  // namespace

void LoginRecord::Read(const uint8_t bytes[kSize])
{
    KVMemReader in(bytes, kSize);
    in.ReadDword(&userId);
    for (uint32_t i = 0; i < kNameUnits; ++i) {
        uint16_t unit;
        in.ReadWord(&unit);
        userName[i] = static_cast<char16_t>(unit);
    }
    in.ReadBytes(password, kPasswordSize);
    in.ReadDword(&passwordLength);
}

void LoginRecord::Write(uint8_t bytes[kSize]) const
{
    CSendPacket out(bytes, kSize);
    out.WriteDword(userId);
    for (uint32_t i = 0; i < kNameUnits; ++i)
        out.WriteWord(static_cast<uint16_t>(userName[i]));
    out.WriteBytes(password, kPasswordSize);
    out.WriteDword(passwordLength);
}

int LoginRecord::EncipherPassword()
{
    uint32_t plainLength = static_cast<uint32_t>(strnlen(reinterpret_cast<const char*>(password), kPasswordSize));
    uint8_t key[16];
    uint8_t work[kWorkSize];
    uint32_t length = 0;
    if (plainLength == 0) {
        // No password to keep: the record is stored without one.
        passwordLength = 0;
        return 1;
    }
    BuildLoginKey(key);
    if (TeaPaddedLength(plainLength) > kPasswordSize ||
        !TeaFeedbackEncrypt(password, plainLength, key, work, &length) || length > kPasswordSize)
        return 0;
    std::memset(password, 0, kPasswordSize);
    std::memcpy(password, work, length);
    passwordLength = length;
    return 1;
}

int LoginRecord::DecipherPassword()
{
    uint8_t key[16];
    uint8_t work[kWorkSize];
    uint32_t length = 0;
    BuildLoginKey(key);
    bool ok = passwordLength > 0 && passwordLength <= kPasswordSize &&
              TeaFeedbackDecrypt(password, passwordLength, key, work, &length) && length < kPasswordSize;
    std::memset(password, 0, kPasswordSize);
    if (!ok)
        return 0;
    std::memcpy(password, work, length);
    return 1;
}
