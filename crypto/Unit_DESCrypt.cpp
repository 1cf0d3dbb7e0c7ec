#include "orvessa/crypto/Unit_DESCrypt.h"

#include "DesTables.h"

#include <bit>
#include <new>

namespace {

using namespace orvessa::crypto::des_tables;

std::uint64_t LoadBigEndian(const std::uint8_t *bytes)
{
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

void StoreBigEndian(std::uint64_t value, std::uint8_t *bytes)
{
    for (int i = 7; i >= 0; --i, value >>= 8)
        bytes[i] = static_cast<std::uint8_t>(value);
}

// Lookup tables that replace the bit-by-bit permutations of the standard.
struct FastTables {
    // A permutation of 64 bits is the OR of what each input byte contributes.
    std::uint64_t initial[8][256];
    std::uint64_t final[8][256];
    // One S-box followed by P, indexed by the raw six input bits.
    std::uint32_t sp[8][64];
};

FastTables BuildFastTables()
{
    FastTables t{};
    for (int position = 0; position < 8; ++position) {
        for (int value = 0; value < 256; ++value) {
            const std::uint64_t input = std::uint64_t(value) << (8 * (7 - position));
            t.initial[position][value] = Permute(input, 64, initialPermutation);
            t.final[position][value] = Permute(input, 64, finalPermutation);
        }
    }
    for (int box = 0; box < 8; ++box) {
        for (int six = 0; six < 64; ++six) {
            const int row = ((six >> 4) & 2) | (six & 1);
            const int column = (six >> 1) & 0xF;
            const std::uint64_t out = std::uint64_t(sBoxes[box][row][column]) << (4 * (7 - box));
            t.sp[box][six] = static_cast<std::uint32_t>(Permute(out, 32, permutation));
        }
    }
    return t;
}

const FastTables &Tables()
{
    static const FastTables tables = BuildFastTables();
    return tables;
}

std::uint64_t PermuteBytes(const std::uint64_t (&table)[8][256], std::uint64_t block)
{
    std::uint64_t out = 0;
    for (int position = 0; position < 8; ++position)
        out |= table[position][(block >> (8 * (7 - position))) & 0xFF];
    return out;
}

// The cipher function f(R, K): E, the subkey, the S-boxes and P in one pass.
// E's eight groups are six-bit windows of R with its ends joined, so they are
// read straight from R rotated by one bit instead of expanding it first.
std::uint32_t Feistel(const FastTables &t, std::uint32_t right, std::uint64_t subkey)
{
    const std::uint32_t rotated = std::rotr(right, 1);
    std::uint32_t out = 0;
    for (int group = 0; group < 7; ++group) {
        const std::uint32_t six = (rotated >> (26 - 4 * group)) & 0x3F;
        out |= t.sp[group][six ^ ((subkey >> (56 - 8 * group)) & 0x3F)];
    }
    const std::uint32_t last = std::rotl(right, 1) & 0x3F;
    return out | t.sp[7][last ^ (subkey & 0x3F)];
}

std::uint64_t CryptBlock(const FastTables &t, const DesKeySchedule &schedule, std::uint64_t block)
{
    const std::uint64_t permuted = PermuteBytes(t.initial, block);
    std::uint32_t left = static_cast<std::uint32_t>(permuted >> 32);
    std::uint32_t right = static_cast<std::uint32_t>(permuted);
    for (std::uint64_t subkey : schedule.subkeys) {
        const std::uint32_t next = left ^ Feistel(t, right, subkey);
        left = right;
        right = next;
    }
    // The last round does not exchange the halves: R16 L16 goes into IP^-1.
    return PermuteBytes(t.final, (std::uint64_t(right) << 32) | left);
}

std::uint32_t RotateLeft28(std::uint32_t half, int count)
{
    return ((half << count) | (half >> (28 - count))) & 0xFFFFFFF;
}

// The value of each hexadecimal digit, or -1.
constexpr std::array<std::int8_t, 256> HexDigits()
{
    std::array<std::int8_t, 256> digits{};
    digits.fill(-1);
    for (int c = '0'; c <= '9'; ++c)
        digits[c] = static_cast<std::int8_t>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c)
        digits[c] = static_cast<std::int8_t>(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c)
        digits[c] = static_cast<std::int8_t>(c - 'A' + 10);
    return digits;
}
constexpr std::array<std::int8_t, 256> hexDigits = HexDigits();

bool AllHexDigits(std::string_view text)
{
    std::int8_t seen = 0;
    for (char c : text)
        seen |= hexDigits[static_cast<std::uint8_t>(c)];
    return seen >= 0;
}

// Reads 16 hex digits as one block.
std::uint64_t ReadFullHexBlock(const char *digits)
{
    std::uint64_t block = 0;
    for (int i = 0; i < 16; ++i)
        block = (block << 4) | std::uint64_t(hexDigits[std::uint8_t(digits[i])]);
    return block;
}

// Reads the bytes of fewer than 16 hex digits (the last may be a single digit)
// as one block, filling what is missing with zero bytes.
std::uint64_t ReadLastHexBlock(std::string_view digits)
{
    std::uint64_t block = 0;
    std::size_t i = 0;
    for (int byte = 0; byte < 8; ++byte) {
        std::uint64_t value = 0;
        if (i + 1 < digits.size())
            value = std::uint64_t(hexDigits[std::uint8_t(digits[i])] << 4 | hexDigits[std::uint8_t(digits[i + 1])]);
        else if (i < digits.size())
            value = std::uint64_t(hexDigits[std::uint8_t(digits[i])]);
        block = (block << 8) | value;
        i += 2;
    }
    return block;
}

// Index of the first zero byte of a block (0 = most significant), or 8.
int FirstZeroByte(std::uint64_t block)
{
    for (int byte = 0; byte < 8; ++byte)
        if (((block >> (8 * (7 - byte))) & 0xFF) == 0)
            return byte;
    return 8;
}

} // namespace

std::array<std::uint8_t, 8> FoldKey(std::string_view key)
{
    std::array<std::uint8_t, 8> folded{};
    for (std::size_t i = 1; i <= key.size(); ++i)
        folded[i % 8] = static_cast<std::uint8_t>(folded[i % 8] + static_cast<std::uint8_t>(key[i - 1]));
    return folded;
}

DesKeySchedule DesSetKey(const DesKey &key, std::uint8_t direction)
{
    const std::uint64_t cd = Permute(LoadBigEndian(key.data()), 64, permutedChoice1);
    std::uint32_t c = static_cast<std::uint32_t>(cd >> 28);
    std::uint32_t d = static_cast<std::uint32_t>(cd & 0xFFFFFFF);
    DesKeySchedule schedule;
    for (int round = 0; round < 16; ++round) {
        c = RotateLeft28(c, keyRotations[round]);
        d = RotateLeft28(d, keyRotations[round]);
        const std::uint64_t subkey = Permute((std::uint64_t(c) << 28) | d, 56, permutedChoice2);
        std::uint64_t packed = 0;
        for (int group = 0; group < 8; ++group)
            packed |= ((subkey >> (42 - 6 * group)) & 0x3F) << (56 - 8 * group);
        // Decryption runs the same rounds with K16 first and K1 last.
        schedule.subkeys[direction == DesDecryptionOrder ? 15 - round : round] = packed;
    }
    return schedule;
}

void DesDecryptBlock(const DesKeySchedule &schedule, const DesBlock &input, DesBlock &output)
{
    StoreBigEndian(CryptBlock(Tables(), schedule, LoadBigEndian(input.data())), output.data());
}

std::string DecryptHexText(std::string_view content, std::string_view key)
{
    // An empty text is read as one empty pair, which is no number.
    if (content.empty() || !AllHexDigits(content))
        return {};
    try {
        const DesKeySchedule schedule = DesSetKey(FoldKey(key), DesDecryptionOrder);
        const FastTables &tables = Tables();
        std::string plain;
        plain.reserve((content.size() + 1) / 2);
        for (std::size_t at = 0; at < content.size(); at += 16) {
            const std::uint64_t cipher = at + 16 <= content.size() ? ReadFullHexBlock(content.data() + at)
                                                                   : ReadLastHexBlock(content.substr(at));
            const std::uint64_t block = CryptBlock(tables, schedule, cipher);
            std::uint8_t bytes[8];
            StoreBigEndian(block, bytes);
            const int kept = FirstZeroByte(block);
            plain.append(reinterpret_cast<const char *>(bytes), static_cast<std::size_t>(kept));
            if (kept < 8)
                break;
        }
        return plain;
    } catch (const std::bad_alloc &) {
        return {};
    }
}
