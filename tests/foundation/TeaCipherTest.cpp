/*
 * Tests the block cipher and the chained mode built on it. TeaFeedbackEncrypt pads the text and
 * enciphers it in 8-byte blocks. Each block's input is the plain block XORed with the previous
 * cipher block, and its output is XORed with the previous block's input. TeaFeedbackDecrypt undoes
 * this and refuses texts whose padding does not check out. The block calls take a power-of-two
 * round count: 5 gives the vectors' 32 rounds, and the chained mode uses 4.
 */
#include "TeaCipher.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One key, one plain block and the cipher block expected for them.
struct BlockVector {
    uint8_t key[16];
    uint8_t plain[8];
    uint8_t cipher[8];
};

// Published reference vectors of the 32-round cipher (words little-endian).
const BlockVector kReferenceVectors[] = {
    {{0}, {0}, {0x0a, 0x3a, 0xea, 0x41, 0x40, 0xa9, 0xba, 0x94}},
    {{0x2b, 0x02, 0x05, 0x68, 0x06, 0x14, 0x49, 0x76, 0x77, 0x5d, 0x0e, 0x26, 0x6c, 0x28, 0x78, 0x43},
     {0x74, 0x65, 0x73, 0x74, 0x20, 0x6d, 0x65, 0x2e},
     {0x77, 0x5d, 0x2a, 0x6a, 0xf6, 0xce, 0x92, 0x09}},
};

// The one key used by every chained test. The raw helpers below must use the same key to match the
// cipher.
const uint8_t kKey[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

std::vector<uint8_t> Encrypt(const std::vector<uint8_t>& plain)
{
    // TeaPaddedLength gives the size the padded text needs, and the length reported back must
    // equal it.
    std::vector<uint8_t> out(TeaPaddedLength(uint32_t(plain.size())));
    uint32_t n = 0;
    EXPECT_EQ(TeaFeedbackEncrypt(plain.data(), uint32_t(plain.size()), kKey, out.data(), &n), 1);
    EXPECT_EQ(n, out.size());
    return out;
}

// Undoes only the feedback chaining and the block cipher, keeping the padding visible.
std::vector<uint8_t> DecryptRaw(const std::vector<uint8_t>& cipher)
{
    std::vector<uint8_t> plain(cipher.size());
    // prevC holds the previous cipher block and prevX the previous block input, both zero before
    // the first block. Each block strips prevX, deciphers, then strips prevC.
    uint8_t prevC[8] = {0}, prevX[8] = {0};
    for (size_t off = 0; off < cipher.size(); off += 8) {
        uint8_t t[8], x[8];
        for (int i = 0; i < 8; ++i)
            t[i] = cipher[off + i] ^ prevX[i];
        TeaDecryptBlock(t, kKey, x, 4);
        for (int i = 0; i < 8; ++i) {
            plain[off + i] = x[i] ^ prevC[i];
            prevC[i] = cipher[off + i];
            prevX[i] = x[i];
        }
    }
    return plain;
}

// Enciphers an already padded text as it stands, so that tests can build texts whose
// padding is wrong.
std::vector<uint8_t> EncryptRaw(const std::vector<uint8_t>& padded)
{
    std::vector<uint8_t> cipher(padded.size());
    // This mirrors DecryptRaw step for step. The input is XORed with prevC before enciphering, and
    // the output with prevX after.
    uint8_t prevC[8] = {0}, prevX[8] = {0};
    for (size_t off = 0; off < padded.size(); off += 8) {
        uint8_t x[8], t[8];
        for (int i = 0; i < 8; ++i)
            x[i] = padded[off + i] ^ prevC[i];
        TeaEncryptBlock(x, kKey, t, 4);
        for (int i = 0; i < 8; ++i) {
            cipher[off + i] = t[i] ^ prevX[i];
            prevC[i] = cipher[off + i];
            prevX[i] = x[i];
        }
    }
    return cipher;
}

}  // namespace

TEST(TeaCipher, BlockCipherMatchesPublishedVectors)
{
    for (const auto& v : kReferenceVectors) {
        uint8_t out[8], back[8];
        // Exponent 5 means 2^5 = 32 rounds, the count the vectors were made with.
        TeaEncryptBlock(v.plain, v.key, out, 5);
        EXPECT_EQ(std::vector<uint8_t>(out, out + 8), std::vector<uint8_t>(v.cipher, v.cipher + 8));
        TeaDecryptBlock(v.cipher, v.key, back, 5);
        EXPECT_EQ(std::vector<uint8_t>(back, back + 8), std::vector<uint8_t>(v.plain, v.plain + 8));
    }
}

TEST(TeaCipher, ExponentOf32OrMoreMeansNoRounds)
{
    const uint8_t block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    uint8_t out[8];
    TeaEncryptBlock(block, kKey, out, 32);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 8), std::vector<uint8_t>(block, block + 8));
}

TEST(TeaCipher, PaddingLayoutForEachLength)
{
    struct Case {
        uint32_t length, pad, total;
    } cases[] = {{14, 0, 24}, {13, 1, 24}, {6, 0, 16}, {4, 2, 16}, {1, 5, 16}, {7, 7, 24}};
    for (const auto& c : cases) {
        std::vector<uint8_t> plain(c.length);
        for (uint32_t i = 0; i < c.length; ++i)
            plain[i] = uint8_t(0x30 + i);
        const auto padded = DecryptRaw(Encrypt(plain));
        ASSERT_EQ(padded.size(), c.total) << "length " << c.length;
        EXPECT_EQ(padded[0], 0xA8 | c.pad);
        for (uint32_t i = 1; i < c.pad + 3; ++i)
            EXPECT_EQ(padded[i], 0xAD) << "length " << c.length << " byte " << i;
        EXPECT_EQ(std::vector<uint8_t>(padded.begin() + c.pad + 3, padded.begin() + c.pad + 3 + c.length), plain);
        for (uint32_t i = c.total - 7; i < c.total; ++i)
            EXPECT_EQ(padded[i], 0);
    }
}

TEST(TeaCipher, RoundTripsEveryLength)
{
    // Lengths 1 to 40 cover every pad count from 0 to 7 several times. back is sized to the
    // cipher, then cut to the reported length.
    for (uint32_t length = 1; length <= 40; ++length) {
        std::vector<uint8_t> plain(length);
        for (uint32_t i = 0; i < length; ++i)
            plain[i] = uint8_t(i * 37 + length);
        const auto cipher = Encrypt(plain);
        std::vector<uint8_t> back(cipher.size());
        uint32_t n = 0;
        ASSERT_EQ(TeaFeedbackDecrypt(cipher.data(), uint32_t(cipher.size()), kKey, back.data(), &n), 1);
        back.resize(n);
        EXPECT_EQ(back, plain);
    }
}

TEST(TeaCipher, RefusesWhatCannotBeAText)
{
    uint8_t out[64] = {0};
    uint32_t n = 0;
    // A zero-length text is refused at once.
    EXPECT_EQ(TeaFeedbackEncrypt(out, 0, kKey, out, &n), 0);

    const auto sound = Encrypt({1, 2, 3, 4});
    // The forged cases below are only meaningful if EncryptRaw enciphers exactly as the cipher
    // does.
    ASSERT_EQ(EncryptRaw(DecryptRaw(sound)), sound) << "the helper enciphers as the cipher does";
    auto damagedTail = sound;
    // The last block's trailing zeros no longer decipher as zeros.
    damagedTail[15] ^= 0x01;
    struct Case {
        const char* what;
        std::vector<uint8_t> cipher;
        uint32_t length;
    } cases[] = {
        {"not a multiple of 8", sound, 15},
        {"empty", sound, 0},
        {"one block, tail not zero", sound, 8},
        {"damaged tail", damagedTail, 16},
        // Sound zeros at the end, but the mark asks for more padding than the text holds:
        // taken as it stands, the plain length would wrap round to about 4 GB.
        {"one block, mark asks for 7 padding bytes", EncryptRaw({0xAF, 0, 0, 0, 0, 0, 0, 0}), 8},
        {"two blocks, mark asks for 7 padding bytes",
         EncryptRaw({0xAF, 0xAD, 0xAD, 0xAD, 0xAD, 0xAD, 0xAD, 0xAD, 0xAD, 0, 0, 0, 0, 0, 0, 0}), 16},
    };
    for (const auto& c : cases) {
        // n is preset to a sentinel so that any write to it by a refused call shows.
        n = 0xDEADBEEF;
        EXPECT_EQ(TeaFeedbackDecrypt(c.cipher.data(), c.length, kKey, out, &n), 0) << c.what;
        EXPECT_EQ(n, 0xDEADBEEFu) << c.what << ": a refused text reports no length";
    }
}

TEST(TeaCipher, DifferentKeysGiveDifferentTexts)
{
    const std::vector<uint8_t> plain = {9, 8, 7, 6, 5, 4, 3, 2, 1};
    const auto a = Encrypt(plain);
    uint8_t otherKey[16] = {0};
    std::vector<uint8_t> b(a.size());
    // Deciphering with a key other than the one used must fail the padding checks rather than
    // report a length.
    uint32_t n;
    TeaFeedbackEncrypt(plain.data(), uint32_t(plain.size()), otherKey, b.data(), &n);
    EXPECT_NE(a, b);
    std::vector<uint8_t> back(a.size());
    EXPECT_EQ(TeaFeedbackDecrypt(a.data(), uint32_t(a.size()), otherKey, back.data(), &n), 0);
}
