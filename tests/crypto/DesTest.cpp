// The block cipher against the published answers, a plain bit-by-bit DES
// built from the standard's tables, and OpenSSL.

#include "DesKnownAnswers.h"
#include "DesTables.h"
#include "DesTestSupport.h"

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/des.h>

#include <gtest/gtest.h>

namespace {

using namespace des_known_answers;

// Runs one vector through Crypt both ways, since a table or subkey order fault can show in only
// one direction. The label in what names the failing vector, which matters because the callers
// loop over many.
void ExpectBothDirections(const DesKey &key, const DesBlock &plain, const DesBlock &cipher, std::string_view what)
{
    EXPECT_EQ(Crypt(key, plain, DesEncryptionOrder), cipher) << what << ": encrypt";
    EXPECT_EQ(Crypt(key, cipher, DesDecryptionOrder), plain) << what << ": decrypt";
}

TEST(DesKnownAnswers, variablePlaintext_bothDirections)
{
    // Each key byte is 0x01, where the only set bit is the parity bit that DES ignores, so the
    // effective key is all zeros.
    const DesKey key = BlockFromHex("0101010101010101");
    for (std::size_t bit = 0; bit < variablePlaintext.size(); ++bit) {
        DesBlock plain{};
        // Bits count from the most significant end: bit 10 sets 0x20 in byte 1, as 10 / 8 is 1 and
        // 0x80 >> 2 is 0x20.
        plain[bit / 8] = static_cast<std::uint8_t>(0x80 >> (bit % 8));
        ExpectBothDirections(key, plain, BlockFromHex(variablePlaintext[bit]),
                             "plaintext bit " + std::to_string(bit + 1));
    }
}

TEST(DesKnownAnswers, variableKey_bothDirections)
{
    for (std::size_t i = 0; i < variableKey.size(); ++i) {
        DesKey key = BlockFromHex("0101010101010101");
        // Only seven bits of a key byte count, so the index steps by seven and skips the parity
        // bit. For i = 8 this sets 0x40 in byte 1. The table may hold at most 56 rows, or key[i /
        // 7] would run past the key.
        key[i / 7] = static_cast<std::uint8_t>(key[i / 7] | (0x80 >> (i % 7)));
        ExpectBothDirections(key, DesBlock{}, BlockFromHex(variableKey[i]), "key bit " + std::to_string(i + 1));
    }
}

TEST(DesKnownAnswers, permutationAndSubstitutionTables_bothDirections)
{
    for (const KeyPlainCipher &row : permutationOperation)
        ExpectBothDirections(BlockFromHex(row.key), BlockFromHex(row.plain), BlockFromHex(row.cipher), row.key);
    for (const KeyPlainCipher &row : substitutionTable)
        ExpectBothDirections(BlockFromHex(row.key), BlockFromHex(row.plain), BlockFromHex(row.cipher), row.key);
}

// DES straight from the standard's text, one bit at a time.
std::uint64_t PlainDes(std::uint64_t key, std::uint64_t block, bool decrypt)
{
    using namespace orvessa::crypto::des_tables;
    const std::uint64_t cd = Permute(key, 64, permutedChoice1);
    // The 56 permuted bits split into two 28-bit halves, which rotate separately.
    std::uint64_t c = cd >> 28, d = cd & 0xFFFFFFF;
    std::uint64_t subkeys[16];
    for (int round = 0; round < 16; ++round) {
        // The rotations add up from round to round, so the subkeys have to be built in ascending
        // order even when decrypting.
        for (int shift = 0; shift < keyRotations[round]; ++shift) {
            // A 28-bit rotation inside a 64-bit word: the top bit comes back at the bottom, and
            // the mask drops the copy that moved up to bit 28.
            c = ((c << 1) | (c >> 27)) & 0xFFFFFFF;
            d = ((d << 1) | (d >> 27)) & 0xFFFFFFF;
        }
        subkeys[round] = Permute((c << 28) | d, 56, permutedChoice2);
    }
    const std::uint64_t ip = Permute(block, 64, initialPermutation);
    std::uint64_t left = ip >> 32, right = ip & 0xFFFFFFFF;
    for (int round = 0; round < 16; ++round) {
        // Decryption is the same sixteen rounds with the subkeys taken from last to first.
        const std::uint64_t mixed = Permute(right, 32, expansion) ^ subkeys[decrypt ? 15 - round : round];
        std::uint64_t substituted = 0;
        for (int box = 0; box < 8; ++box) {
            // The 48 mixed bits are cut into groups of six from the top: box 0 shifts by 42, box 7
            // by 0.
            const unsigned six = (mixed >> (42 - 6 * box)) & 0x3F;
            // The outer two bits choose the row and the middle four the column. For 100111 that is
            // row 3, column 3.
            substituted = (substituted << 4) | sBoxes[box][((six >> 4) & 2) | (six & 1)][(six >> 1) & 0xF];
        }
        const std::uint64_t next = left ^ Permute(substituted, 32, permutation);
        left = right;
        right = next;
    }
    // The right half goes in front, which undoes the swap made at the end of the last round.
    return Permute((right << 32) | left, 64, finalPermutation);
}

// The first byte ends up highest, the bit numbering that PlainDes and the standard's tables
// expect.
std::uint64_t ToWord(const DesBlock &block)
{
    std::uint64_t word = 0;
    for (auto byte : block)
        word = (word << 8) | byte;
    return word;
}

TEST(DesBlock, fastTables_matchPlainBitByBitDes)
{
    std::mt19937_64 random(7);
    for (int i = 0; i < 2000; ++i) {
        const DesKey key = RandomBlock(random);
        const DesBlock block = RandomBlock(random);
        // Decryption is compared on random blocks directly, not just as the inverse of encryption,
        // so two faults that cancel out are still found.
        for (std::uint8_t direction : {DesDecryptionOrder, DesEncryptionOrder})
            ASSERT_EQ(ToWord(Crypt(key, block, direction)),
                      PlainDes(ToWord(key), ToWord(block), direction == DesDecryptionOrder))
                << "case " << i;
    }
}

TEST(DesBlock, anyNonZeroDirection_givesEncryptionOrder)
{
    const DesKey key = BlockFromHex("133457799BBCDFF1");
    const DesBlock plain = BlockFromHex("0123456789ABCDEF");
    // The int{} gives the list a single element type, without which it would not compile. Each
    // value still fits the byte it is cast to.
    for (int direction : {int{DesEncryptionOrder}, 2, 0x80, 0xFF})
        EXPECT_EQ(Crypt(key, plain, static_cast<std::uint8_t>(direction)), BlockFromHex("85E813540F0AB405"));
}

TEST(DesBlock, parityBits_doNotChangeTheResult)
{
    std::mt19937_64 random(11);
    for (int i = 0; i < 200; ++i) {
        const DesKey key = RandomBlock(random);
        // Only the lowest bit of a byte may differ between the two keys, and which bytes change is
        // random.
        DesKey flipped = key;
        for (std::size_t b = 0; b < flipped.size(); ++b)
            if ((random() & 1) != 0)
                flipped[b] ^= 1;
        const DesBlock block = RandomBlock(random);
        EXPECT_EQ(Crypt(key, block, DesDecryptionOrder), Crypt(flipped, block, DesDecryptionOrder));
    }
}

TEST(DesBlock, agreesWithOpenSsl_onRandomKeysAndBlocks)
{
    std::mt19937_64 random(2024);
    for (int i = 0; i < 4000; ++i) {
        const DesKey key = RandomBlock(random);
        const DesBlock block = RandomBlock(random);
        DES_cblock opensslKey;
        std::copy(key.begin(), key.end(), opensslKey);
        DES_key_schedule schedule;
        // The unchecked call is needed because random keys seldom have odd parity, which the
        // checked one would refuse. One schedule serves both directions, as OpenSSL takes the
        // direction with each block.
        DES_set_key_unchecked(&opensslKey, &schedule);
        DES_cblock in, expected;
        std::copy(block.begin(), block.end(), in);
        for (std::uint8_t direction : {DesDecryptionOrder, DesEncryptionOrder}) {
            DES_ecb_encrypt(&in, &expected, &schedule, direction == DesEncryptionOrder ? DES_ENCRYPT : DES_DECRYPT);
            const DesBlock ours = Crypt(key, block, direction);
            ASSERT_TRUE(std::equal(ours.begin(), ours.end(), expected))
                << "case " << i << " direction " << int(direction);
        }
    }
}

} // namespace
