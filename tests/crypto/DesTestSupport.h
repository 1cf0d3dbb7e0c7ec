/*
 * Builds the eight-byte blocks and keys that the cipher tests use, from hex text or a random
 * generator, and runs one block through the cipher.
 */
#pragma once
// Small helpers shared by the cipher tests.

#include "orvessa/crypto/Unit_DESCrypt.h"

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

// Needs sixteen digits: pair i becomes byte i, and anything after the sixteenth is ignored.
inline DesBlock BlockFromHex(std::string_view hex)
{
    DesBlock block{};
    for (std::size_t i = 0; i < 8; ++i)
        block[i] = static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(2 * i, 2)), nullptr, 16));
    return block;
}

inline std::string ToHex(std::string_view bytes, bool upper = true)
{
    static constexpr char lowerDigits[] = "0123456789abcdef";
    static constexpr char upperDigits[] = "0123456789ABCDEF";
    const char *digits = upper ? upperDigits : lowerDigits;
    std::string hex;
    // Reading as unsigned char keeps bytes from 0x80 up from giving a negative index.
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 0xF];
    }
    return hex;
}

// The direction goes into the key schedule, so DesDecryptBlock itself serves for encryption as
// well.
inline DesBlock Crypt(const DesKey &key, const DesBlock &in, std::uint8_t direction)
{
    DesBlock out{};
    DesDecryptBlock(DesSetKey(key, direction), in, out);
    return out;
}

inline DesBlock RandomBlock(std::mt19937_64 &random)
{
    DesBlock block{};
    std::uint64_t value = random();
    // One draw fills the block, lowest byte first.
    for (auto &byte : block) {
        byte = static_cast<std::uint8_t>(value);
        value >>= 8;
    }
    return block;
}
