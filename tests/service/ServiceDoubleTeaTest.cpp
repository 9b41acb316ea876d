// The double's cipher against published TEA vectors and vectors computed with
// a separate implementation, and the strictness of its unpadding.
#include "servicedouble/Tea.h"

#include <gtest/gtest.h>

using servicedouble::Bytes;
using servicedouble::Tea;
using servicedouble::TeaKey;

namespace {

// One single-block case: key, plaintext words y and z, round count, and the expected cipher words
// cy and cz; each case is checked forward and then back to y and z.
struct BlockVector {
    TeaKey key;
    uint32_t y, z;
    int rounds;
    uint32_t cy, cz;
};

// 32 rounds: the reference algorithm's published triples (key and block as
// big-endian words). 16 rounds: computed with an independent implementation.
const BlockVector kBlockVectors[] = {
    {{0, 0, 0, 0}, 0x00000000, 0x00000000, 32, 0x41EA3A0A, 0x94BAA940},
    {{0, 0, 0, 0}, 0x01020304, 0x05060708, 32, 0x6A2F9CF3, 0xFCCF3C55},
    {{0x01234567, 0x12345678, 0x23456789, 0x3456789A}, 0x00000000, 0x00000000, 32, 0x34E943B0, 0x900F5DCB},
    {{0x01234567, 0x12345678, 0x23456789, 0x3456789A}, 0x01020304, 0x05060708, 32, 0x773DC179, 0x878A81C0},
    {{0, 0, 0, 0}, 0x00000000, 0x00000000, 16, 0xA889F798, 0x182D8083},
    {{0x01234567, 0x89ABCDEF, 0xFEDCBA98, 0x76543210}, 0x11111111, 0x22222222, 16, 0x67A41262, 0x75681474},
};

// Returns n bytes counting up from `from`, wrapping modulo 256 through the uint8_t cast; Range(1,
// 16) gives 0x01 through 0x10.
Bytes Range(uint8_t from, size_t n)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = uint8_t(from + i);
    return b;
}

// The key for every feedback-mode case, built from bytes 0x01..0x10; the separately computed
// ciphertext below holds only for exactly these bytes.
const TeaKey kKey = Tea::KeyFromBytes(Range(1, 16).data());

} // namespace

TEST(ServiceDoubleTea, BlockMatchesKnownVectorsBothWays)
{
    for (const BlockVector& v : kBlockVectors) {
        uint32_t y = v.y, z = v.z;
        // Both words are changed in place, so the same y and z then carry the cipher into
        // DecryptWords, which must restore the plaintext.
        Tea::EncryptWords(y, z, v.key, v.rounds);
        EXPECT_EQ(y, v.cy) << v.rounds << " rounds";
        EXPECT_EQ(z, v.cz) << v.rounds << " rounds";
        Tea::DecryptWords(y, z, v.key, v.rounds);
        EXPECT_EQ(y, v.y);
        EXPECT_EQ(z, v.z);
    }
}

TEST(ServiceDoubleTea, FeedbackModeMatchesIndependentComputation)
{
    // A keep-alive body (user id 10001) under key bytes 01..10, computed apart.
    const Bytes expected = {0x1c, 0x92, 0x83, 0x73, 0x8f, 0x75, 0x74, 0x70,
                            0xdf, 0x36, 0x8b, 0x05, 0xf4, 0x0f, 0x2a, 0x69};
    // The four body bytes pad out to two eight-byte blocks, hence sixteen expected bytes.
    EXPECT_EQ(Tea::FeedbackEncrypt({0x11, 0x27, 0x00, 0x00}, kKey), expected);
}

TEST(ServiceDoubleTea, PaddingGivesWholeBlocksAndRoundTrips)
{
    // Each pair is body length and cipher length: the smallest multiple of 8 holding a mark byte,
    // at least two fillers, the body and seven zeros; 14 bytes gives 1+2+14+7 = 24, while 13
    // leaves room for a third filler in the same 24.
    const std::pair<size_t, size_t> lengths[] = {{1, 16}, {4, 16}, {6, 16}, {13, 24}, {14, 24}, {300, 312}};
    for (auto [plainLength, cipherLength] : lengths) {
        const Bytes plain = Range(0x30, plainLength);
        const Bytes cipher = Tea::FeedbackEncrypt(plain, kKey);
        EXPECT_EQ(cipher.size(), cipherLength) << plainLength;
        Bytes back;
        std::string why;
        ASSERT_TRUE(Tea::FeedbackDecrypt(cipher, kKey, back, why)) << why;
        EXPECT_EQ(back, plain);
    }
    // An empty body gives no blocks at all, not a block of padding alone.
    EXPECT_TRUE(Tea::FeedbackEncrypt({}, kKey).empty());
}

TEST(ServiceDoubleTea, DecipherRefusesEveryPaddingFault)
{
    const Bytes good = Tea::Pad({1, 2, 3, 4}); // 0xAA, four 0xAD, body, seven zeros
    struct Case {
        const char* name;
        size_t at;
        uint8_t value;
    };
    // Each case damages one byte of the 16-byte padded buffer: position 0 is the mark, 1 and 4 the
    // first and last filler, 15 the last trailing zero.
    const Case cases[] = {
        {"mark", 0, 0x9A}, {"first filler", 1, 0xAC}, {"last filler", 4, 0x00}, {"trailing zero", 15, 0x01},
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        bad[c.at] = c.value;
        Bytes plain;
        std::string why;
        // The damaged buffer is encrypted as it stands, so only the decrypt side's checks can
        // catch the fault; each refusal must also give a reason.
        EXPECT_FALSE(Tea::FeedbackDecrypt(Tea::EncryptPadded(bad, kKey), kKey, plain, why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
    Bytes plain;
    std::string why;
    // Twelve bytes are not a multiple of the 8-byte block.
    EXPECT_FALSE(Tea::FeedbackDecrypt(Bytes(12, 0), kKey, plain, why)) << "not whole blocks";
    // One block cannot hold the mark, two fillers, a body byte and seven zeros.
    EXPECT_FALSE(Tea::FeedbackDecrypt(Tea::EncryptPadded({0xA8, 0xAD, 0xAD, 0, 0, 0, 0, 0}, kKey), kKey, plain,
                                      why));
    // Under another key the decrypted bytes must fail the padding checks and be refused, not come
    // back as other plaintext.
    EXPECT_FALSE(Tea::FeedbackDecrypt(Tea::FeedbackEncrypt({1, 2, 3}, kKey), Tea::KeyFromBytes(Bytes(16, 9).data()),
                                      plain, why))
        << "wrong key";
}
