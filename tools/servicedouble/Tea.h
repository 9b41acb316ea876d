// The double's own TEA block cipher and the service's feedback mode with its
// padding. Written apart from the reader's cipher on purpose: a fault in one
// must not be hidden by the same fault in the other.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace servicedouble {

using TeaKey = std::array<uint32_t, 4>;
using Bytes = std::vector<uint8_t>;

class Tea {
public:
    static constexpr uint32_t kDelta = 0x9E3779B9u;
    static constexpr int kServiceRounds = 16;

    // One block as two words (y, z); rounds counted as such, not as an exponent.
    static void EncryptWords(uint32_t& y, uint32_t& z, const TeaKey& key, int rounds);
    static void DecryptWords(uint32_t& y, uint32_t& z, const TeaKey& key, int rounds);

    // 16 key bytes as four little-endian words.
    static TeaKey KeyFromBytes(const uint8_t* bytes16);

    // Pads and enciphers a plain body (at least one byte) the way the client must.
    static Bytes FeedbackEncrypt(const Bytes& plain, const TeaKey& key, int rounds = kServiceRounds);

    // The two halves of FeedbackEncrypt, apart so that tests can encipher bad padding.
    static Bytes Pad(const Bytes& plain);
    static Bytes EncryptPadded(const Bytes& padded, const TeaKey& key, int rounds = kServiceRounds);

    // Deciphers and checks the padding strictly: the 0xA8|pad mark, pad + 2
    // filler bytes 0xAD and 7 trailing zeros. On refusal 'why' says what was wrong.
    static bool FeedbackDecrypt(const Bytes& cipher, const TeaKey& key, Bytes& plain, std::string& why,
                                int rounds = kServiceRounds);

private:
    static void CipherBlock(const uint8_t* in, uint8_t* out, const TeaKey& key, int rounds, bool encrypt);
};

} // namespace servicedouble
