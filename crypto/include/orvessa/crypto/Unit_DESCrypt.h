#pragma once
// The content cipher of the editions' stored text: hexadecimal DES-ECB with an
// 8-byte key folded from the key text. DES is kept only because the editions'
// stored format uses it; it protects nothing by today's measure.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

using DesBlock = std::array<std::uint8_t, 8>;
using DesKey = std::array<std::uint8_t, 8>;

// The sixteen 48-bit subkeys, in the order the block transform applies them.
// Each holds its eight 6-bit groups one per byte, the group for S1 in the most
// significant byte, so a round looks them up without shifting.
struct DesKeySchedule {
    std::array<std::uint64_t, 16> subkeys{};
};

// Adds the key text's byte at 1-based position i to byte (i mod 8).
std::array<std::uint8_t, 8> FoldKey(std::string_view key);

// The two orders of the key schedule, as DesSetKey's direction: decryption
// order (K16 first) and encryption order (K1 first). Any value other than
// DesDecryptionOrder gives encryption order.
inline constexpr std::uint8_t DesDecryptionOrder = 0;
inline constexpr std::uint8_t DesEncryptionOrder = 1;

DesKeySchedule DesSetKey(const DesKey &key, std::uint8_t direction);

// One DES block transform with the schedule's subkeys in their stored order.
void DesDecryptBlock(const DesKeySchedule &schedule, const DesBlock &input, DesBlock &output);

// Hex text -> DES-ECB decryption with the folded key -> bytes up to the first 0.
// Every failure (empty text, a non-hex character anywhere) gives "".
std::string DecryptHexText(std::string_view content, std::string_view key);
