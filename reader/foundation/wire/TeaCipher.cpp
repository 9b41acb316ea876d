/*
 * Enciphers 8-byte blocks with a 16-byte key, using 16 rounds in the feedback functions. The
 * blocks are chained: each plain block is XORed with the previous cipher block before enciphering,
 * and the result is XORed with the previous pre-cipher block after. Before enciphering, the text
 * is framed: a mark byte holding the pad count, then pad plus two filler bytes, the text, and
 * seven zero bytes, for a multiple of 8. Deciphering reverses the chain, checks the seven zeros
 * and strips the frame.
 */
#include "TeaCipher.h"

#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kDelta = 0x9E3779B9u;
constexpr uint32_t kHeadBytes = 3;   // mark byte and the two filler bytes every text has
constexpr uint32_t kTailZeros = 7;
constexpr uint32_t kOverhead = kHeadBytes + kTailZeros;

uint32_t LoadLe32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void StoreLe32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

uint32_t Rounds(uint32_t exponent)
{
    // Rounds(4) is 16; an exponent of 32 or more gives 0 rounds, since the shift would overflow.
    return exponent >= 32 ? 0 : (1u << exponent);
}

void Xor8(const uint8_t* a, const uint8_t* b, uint8_t* out)
{
    for (int i = 0; i < 8; ++i)
        out[i] = a[i] ^ b[i];
}

}  // namespace

void TeaEncryptBlock(const uint8_t block[8], const uint8_t key[16], uint8_t out[8], uint32_t roundsExponent)
{
    uint32_t y = LoadLe32(block), z = LoadLe32(block + 4);
    const uint32_t k0 = LoadLe32(key), k1 = LoadLe32(key + 4), k2 = LoadLe32(key + 8), k3 = LoadLe32(key + 12);
    uint32_t sum = 0;
    for (uint32_t n = Rounds(roundsExponent); n > 0; --n) {
        sum += kDelta;
        y += ((z << 4) + k0) ^ (z + sum) ^ ((z >> 5) + k1);
        z += ((y << 4) + k2) ^ (y + sum) ^ ((y >> 5) + k3);
    }
    StoreLe32(out, y);
    StoreLe32(out + 4, z);
}

void TeaDecryptBlock(const uint8_t block[8], const uint8_t key[16], uint8_t out[8], uint32_t roundsExponent)
{
    uint32_t y = LoadLe32(block), z = LoadLe32(block + 4);
    const uint32_t k0 = LoadLe32(key), k1 = LoadLe32(key + 4), k2 = LoadLe32(key + 8), k3 = LoadLe32(key + 12);
    const uint32_t rounds = Rounds(roundsExponent);
    // Deciphering starts sum at its value after the last enciphering round and steps it back, so
    // the rounds run in reverse.
    uint32_t sum = kDelta * rounds;
    for (uint32_t n = rounds; n > 0; --n) {
        z -= ((y << 4) + k2) ^ (y + sum) ^ ((y >> 5) + k3);
        y -= ((z << 4) + k0) ^ (z + sum) ^ ((z >> 5) + k1);
        sum -= kDelta;
    }
    StoreLe32(out, y);
    StoreLe32(out + 4, z);
}

uint32_t TeaPaddedLength(uint32_t length)
{
    // Pads the frame to a multiple of 8: for 5 bytes, 5 + 10 = 15 leaves 7, so pad is 1 and the
    // length 16; for 6 bytes, 16 already fits, so pad is 0.
    const uint32_t pad = (8 - (length + kOverhead) % 8) % 8;
    return length + pad + kOverhead;
}

int TeaFeedbackEncrypt(const uint8_t* plain, uint32_t length, const uint8_t key[16], uint8_t* out,
                       uint32_t* outLength)
{
    if (length < 1 || !plain || !out)
        return 0;
    const uint32_t total = TeaPaddedLength(length);
    const uint32_t pad = total - length - kOverhead;

    std::vector<uint8_t> padded(total, 0);
    // pad is 0 to 7 and sits in the low three bits of the mark byte, where deciphering reads it
    // back with & 7.
    padded[0] = uint8_t(0xA8 | pad);
    std::memset(&padded[1], 0xAD, pad + 2);
    std::memcpy(&padded[pad + kHeadBytes], plain, length);

    uint8_t prevCipher[8] = {0}, prevX[8] = {0}, x[8], t[8];
    for (uint32_t off = 0; off < total; off += 8) {
        Xor8(&padded[off], prevCipher, x);
        TeaEncryptBlock(x, key, t, 4);
        Xor8(t, prevX, out + off);
        std::memcpy(prevCipher, out + off, 8);
        std::memcpy(prevX, x, 8);
    }
    if (outLength)
        *outLength = total;
    return 1;
}

int TeaFeedbackDecrypt(const uint8_t* cipher, uint32_t length, const uint8_t key[16], uint8_t* out,
                       uint32_t* outLength)
{
    if (length < 8 || length % 8 != 0 || !cipher || !out)
        return 0;
    std::vector<uint8_t> plain(length);
    uint8_t prevCipher[8] = {0}, prevX[8] = {0}, x[8], t[8];
    for (uint32_t off = 0; off < length; off += 8) {
        Xor8(cipher + off, prevX, t);
        TeaDecryptBlock(t, key, x, 4);
        Xor8(x, prevCipher, &plain[off]);
        std::memcpy(prevCipher, cipher + off, 8);
        std::memcpy(prevX, x, 8);
    }
    // Every frame ends in seven zero bytes, so any other tail means a wrong key or a damaged text.
    for (uint32_t i = length - kTailZeros; i < length; ++i)
        if (plain[i] != 0)
            return 0;
    const uint32_t pad = plain[0] & 7;
    // A text shorter than its own padding has no plain part.
    if (length < pad + kOverhead)
        return 0;
    const uint32_t plainLength = length - pad - kOverhead;
    std::memcpy(out, &plain[pad + kHeadBytes], plainLength);
    if (outLength)
        *outLength = plainLength;
    return 1;
}
