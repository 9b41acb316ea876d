/*
 * Implements a block cipher on two 32-bit words with a variable round count, plus a feedback mode
 * over 8-byte blocks. Pad frames the plaintext first: a mark byte, 2 + pad filler bytes, the
 * plaintext, then seven zeros, so that the total is a multiple of 8. Encryption xors each framed
 * block with the previous cipher block, ciphers it, then xors the result with the previous
 * pre-cipher block. Decryption undoes these steps and then checks the framing. Words are loaded
 * and stored little-endian.
 */
#include "Tea.h"

namespace servicedouble {

namespace {

uint32_t LoadLe32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void StoreLe32(uint32_t v, uint8_t* p)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

void XorBlock(const uint8_t* a, const uint8_t* b, uint8_t* out)
{
    for (int i = 0; i < 8; ++i)
        out[i] = a[i] ^ b[i];
}

constexpr size_t kBlock = 8;
constexpr size_t kTrailingZeros = 7;
constexpr uint8_t kPadMark = 0xA8;
constexpr uint8_t kFiller = 0xAD;

} // namespace

// Each round advances sum by kDelta and mixes z into y, then the new y into z; y uses key words 0
// and 1, z uses key words 2 and 3.
void Tea::EncryptWords(uint32_t& y, uint32_t& z, const TeaKey& k, int rounds)
{
    uint32_t sum = 0;
    for (int i = 0; i < rounds; ++i) {
        sum += kDelta;
        y += ((z << 4) + k[0]) ^ (z + sum) ^ ((z >> 5) + k[1]);
        z += ((y << 4) + k[2]) ^ (y + sum) ^ ((y >> 5) + k[3]);
    }
}

void Tea::DecryptWords(uint32_t& y, uint32_t& z, const TeaKey& k, int rounds)
{
    // Starts from the sum that encryption ends on and undoes the rounds in reverse, z before y.
    uint32_t sum = kDelta * uint32_t(rounds);
    for (int i = 0; i < rounds; ++i) {
        z -= ((y << 4) + k[2]) ^ (y + sum) ^ ((y >> 5) + k[3]);
        y -= ((z << 4) + k[0]) ^ (z + sum) ^ ((z >> 5) + k[1]);
        sum -= kDelta;
    }
}

TeaKey Tea::KeyFromBytes(const uint8_t* b)
{
    return {LoadLe32(b), LoadLe32(b + 4), LoadLe32(b + 8), LoadLe32(b + 12)};
}

void Tea::CipherBlock(const uint8_t* in, uint8_t* out, const TeaKey& key, int rounds, bool encrypt)
{
    uint32_t y = LoadLe32(in);
    uint32_t z = LoadLe32(in + 4);
    if (encrypt)
        EncryptWords(y, z, key, rounds);
    else
        DecryptWords(y, z, key, rounds);
    StoreLe32(y, out);
    StoreLe32(z, out + 4);
}

Bytes Tea::Pad(const Bytes& plain)
{
    // pad makes 1 + pad + 2 + size + 7 a multiple of 8: 5 plain bytes give pad 1 and 16 bytes in
    // all, and 6 give pad 0 and also 16.
    const size_t pad = (kBlock - (plain.size() + 10) % kBlock) % kBlock;
    // Sized once, mark and filler written in place: growing a one-byte vector by insert is
    // where this compiler's bounds check sees an access past that first byte.
    Bytes padded(1 + pad + 2, kFiller);
    padded[0] = uint8_t(kPadMark | pad);
    padded.reserve(padded.size() + plain.size() + kTrailingZeros);
    padded.insert(padded.end(), plain.begin(), plain.end());
    padded.insert(padded.end(), kTrailingZeros, 0);
    return padded;
}

Bytes Tea::EncryptPadded(const Bytes& padded, const TeaKey& key, int rounds)
{
    // Rounded down to whole blocks; Pad's output is already a whole number of blocks.
    Bytes out(padded.size() / kBlock * kBlock);
    // Both chains start as zero blocks, so the first block is ciphered without any mixing.
    uint8_t prevCipher[kBlock] = {};
    uint8_t prevX[kBlock] = {};
    for (size_t off = 0; off < out.size(); off += kBlock) {
        uint8_t x[kBlock];
        uint8_t t[kBlock];
        XorBlock(&padded[off], prevCipher, x);
        CipherBlock(x, t, key, rounds, true);
        XorBlock(t, prevX, &out[off]);
        std::copy(x, x + kBlock, prevX);
        std::copy(&out[off], &out[off] + kBlock, prevCipher);
    }
    return out;
}

Bytes Tea::FeedbackEncrypt(const Bytes& plain, const TeaKey& key, int rounds)
{
    // Empty plaintext gives empty ciphertext rather than a padded block, and FeedbackDecrypt
    // rejects empty ciphertext.
    if (plain.empty())
        return {};
    return EncryptPadded(Pad(plain), key, rounds);
}

bool Tea::FeedbackDecrypt(const Bytes& cipher, const TeaKey& key, Bytes& plain, std::string& why, int rounds)
{
    plain.clear();
    if (cipher.empty() || cipher.size() % kBlock != 0) {
        why = "cipher length " + std::to_string(cipher.size()) + " is not a positive multiple of 8";
        return false;
    }
    Bytes padded(cipher.size());
    uint8_t prevCipher[kBlock] = {};
    uint8_t prevX[kBlock] = {};
    for (size_t off = 0; off < cipher.size(); off += kBlock) {
        uint8_t t[kBlock];
        uint8_t x[kBlock];
        // Reverse of the encrypt step: remove the previous pre-cipher block, decipher, then remove
        // the previous cipher block.
        XorBlock(&cipher[off], prevX, t);
        CipherBlock(t, x, key, rounds, false);
        XorBlock(x, prevCipher, &padded[off]);
        std::copy(x, x + kBlock, prevX);
        std::copy(&cipher[off], &cipher[off] + kBlock, prevCipher);
    }

    // The top five bits of byte 0 must hold the mark; a wrong key usually fails here first.
    if ((padded[0] & 0xF8) != kPadMark) {
        why = "first byte is not the padding mark";
        return false;
    }
    const size_t pad = padded[0] & 7;
    // Needs room for the mark, the filler, seven zeros and at least one plain byte; e.g. 16 bytes
    // with pad 7 need 18 and fail.
    if (padded.size() < pad + 10 + 1) {
        why = "no room for a plain body";
        return false;
    }
    // The filler runs from byte 1 through byte pad + 2.
    for (size_t i = 1; i < pad + 3; ++i) {
        if (padded[i] != kFiller) {
            why = "filler byte " + std::to_string(i) + " is not 0xAD";
            return false;
        }
    }
    for (size_t i = padded.size() - kTrailingZeros; i < padded.size(); ++i) {
        if (padded[i] != 0) {
            why = "trailing byte " + std::to_string(i) + " is not zero";
            return false;
        }
    }
    // The plaintext is the bytes between the last filler byte and the trailing zeros.
    plain.assign(padded.begin() + long(pad + 3), padded.end() - long(kTrailingZeros));
    return true;
}

} // namespace servicedouble
