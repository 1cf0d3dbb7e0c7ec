// The content text rules: hexadecimal pairs, zero padding, the cut at the
// first zero byte, and every failure giving the empty string.

#include "DesTestSupport.h"
#include "orvessa/crypto/ContentCipher.h"

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/des.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace {

constexpr std::string_view Key = "725";

std::string Encipher(std::string_view plain, std::string_view key, bool upper = true)
{
    std::string hex = orvessa::crypto::EncipherHexText(plain, key);
    if (!upper)
        std::transform(hex.begin(), hex.end(), hex.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return hex;
}

// What one block deciphers to, up to its first zero byte.
std::string DecipherBlock(std::string_view hex16)
{
    const DesKeySchedule schedule = DesSetKey(FoldKey(Key), DesDecryptionOrder);
    DesBlock out{};
    DesDecryptBlock(schedule, BlockFromHex(hex16), out);
    const std::string bytes(out.begin(), out.end());
    return bytes.substr(0, bytes.find('\0'));
}

TEST(FoldKey, addsEachByteAtPositionModEight)
{
    struct Case {
        std::string_view key;
        std::array<std::uint8_t, 8> folded;
    };
    const Case cases[] = {
        {"", {0, 0, 0, 0, 0, 0, 0, 0}},
        {"725", {0, '7', '2', '5', 0, 0, 0, 0}},
        {"12345678", {'8', '1', '2', '3', '4', '5', '6', '7'}},
        {"123456789", {'8', '1' + '9', '2', '3', '4', '5', '6', '7'}},
        {"\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x02", {0xFF, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FoldKey(c.key), c.folded) << "key of " << c.key.size() << " bytes";
}

TEST(DecryptHexText, roundTripsEncipheredText_inBothCases)
{
    const std::string plain = "\xBA\xCF\xB9\xC8 LI4<br>text of some length, more than one block";
    EXPECT_EQ(DecryptHexText(Encipher(plain, Key), Key), plain);
    EXPECT_EQ(DecryptHexText(Encipher(plain, Key, false), Key), plain);
}

TEST(DecryptHexText, failuresGiveTheEmptyString)
{
    const std::string sound = Encipher("sixteen bytes!!!", Key);
    std::string badAtStart = sound, badInMiddle = sound, badAtEnd = sound;
    badAtStart[0] = 'g';
    badInMiddle[17] = ' ';
    badAtEnd.back() = 'x';
    const std::string cases[] = {"",
                                 badAtStart,
                                 badInMiddle,
                                 badAtEnd,
                                 "0x1234",
                                 "-1",
                                 sound + "+",
                                 sound + std::string(1, '\0'),
                                 "\xEF\xBC\x90\xEF\xBC\x91"};
    for (const std::string &content : cases)
        EXPECT_EQ(DecryptHexText(content, Key), "") << '"' << content << '"';
}

TEST(DecryptHexText, sixteenDigitsMakeOneBlock_eighteenMakeTwo)
{
    const std::string block = Encipher("ABCDEFGH", Key);
    ASSERT_EQ(block.size(), 16u);
    EXPECT_EQ(DecryptHexText(block, Key), "ABCDEFGH");

    // The ninth byte is a block of its own, filled up with seven zero bytes.
    const std::string nine = block + "A7";
    EXPECT_EQ(DecryptHexText(nine, Key), "ABCDEFGH" + DecipherBlock("A700000000000000"));
}

TEST(DecryptHexText, lastSingleDigitOfOddText_isOneByteOfItsValue)
{
    const std::string block = Encipher("ABCDEFGH", Key);
    EXPECT_EQ(DecryptHexText(block + "C", Key), "ABCDEFGH" + DecipherBlock("0C00000000000000"));
    EXPECT_EQ(DecryptHexText(block + "c", Key), DecryptHexText(block + "0C", Key));
}

TEST(DecryptHexText, cutsAtTheFirstZeroByte)
{
    EXPECT_EQ(DecryptHexText(Encipher(std::string("\0rest", 5), Key), Key), "");
    EXPECT_EQ(DecryptHexText(Encipher(std::string("first\0second block", 18), Key), Key), "first");
    // Without a zero byte every block gives all its eight bytes.
    const std::string full = "0123456789abcdef";
    EXPECT_EQ(DecryptHexText(Encipher(full, Key), Key), full);
}

TEST(DecryptHexText, agreesWithOpenSslDecryptingTheSameHex)
{
    std::mt19937_64 random(99);
    for (int i = 0; i < 300; ++i) {
        std::string key(random() % 12, '\0');
        for (char &c : key)
            c = static_cast<char>(random());
        std::string cipher(8 * (1 + random() % 20), '\0');
        for (char &c : cipher)
            c = static_cast<char>(random());

        DES_cblock opensslKey;
        const auto folded = FoldKey(key);
        std::copy(folded.begin(), folded.end(), opensslKey);
        DES_key_schedule schedule;
        DES_set_key_unchecked(&opensslKey, &schedule);
        std::string expected(cipher.size(), '\0');
        for (std::size_t at = 0; at < cipher.size(); at += 8)
            DES_ecb_encrypt(reinterpret_cast<const_DES_cblock *>(cipher.data() + at),
                            reinterpret_cast<DES_cblock *>(expected.data() + at), &schedule, DES_DECRYPT);
        expected = expected.substr(0, expected.find('\0'));

        ASSERT_EQ(DecryptHexText(ToHex(cipher, (i % 2) == 0), key), expected) << "case " << i;
    }
}

} // namespace
