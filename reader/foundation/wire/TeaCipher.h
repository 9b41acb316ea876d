// Block cipher and feedback mode that protect request bodies on the wire and the
// stored password of the login record.
#pragma once

#include <cstdint>

// One 8-byte block; 2^roundsExponent rounds (none for an exponent of 32 or more).
void TeaEncryptBlock(const uint8_t block[8], const uint8_t key[16], uint8_t out[8], uint32_t roundsExponent);
void TeaDecryptBlock(const uint8_t block[8], const uint8_t key[16], uint8_t out[8], uint32_t roundsExponent);

// Length of the enciphered form of a plain text of `length` bytes (padding included).
uint32_t TeaPaddedLength(uint32_t length);

// Pads and enciphers `length` (>= 1) bytes into out, which must hold TeaPaddedLength(length).
// Answers 1 and the enciphered length, 0 for an empty input.
int TeaFeedbackEncrypt(const uint8_t* plain, uint32_t length, const uint8_t key[16], uint8_t* out,
                       uint32_t* outLength);

// Deciphers and unpads; out must hold `length` bytes. Answers 1 and the plain length, or 0 when
// the length is not a positive multiple of 8, the trailing zeros are wrong or the padding claims
// more bytes than there are.
int TeaFeedbackDecrypt(const uint8_t* cipher, uint32_t length, const uint8_t key[16], uint8_t* out,
                       uint32_t* outLength);
