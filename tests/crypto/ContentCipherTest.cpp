// Enciphering content: the inverse of DecryptHexText, checked against OpenSSL.

#include "orvessa/crypto/ContentCipher.h"
#include "orvessa/crypto/Unit_DESCrypt.h"

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/des.h>

#include <gtest/gtest.h>

#include <random>

namespace orvessa::crypto {

namespace {

std::string EncipherWithOpenSsl(std::string plain, std::string_view key)
{
    const auto folded = FoldKey(key);
    DES_cblock opensslKey;
    std::copy(folded.begin(), folded.end(), opensslKey);
    DES_key_schedule schedule;
    DES_set_key_unchecked(&opensslKey, &schedule);
    plain.resize((plain.size() + 7) / 8 * 8, '\0');
    std::string hex;
    for (std::size_t at = 0; at < plain.size(); at += 8) {
        DES_cblock out;
        DES_ecb_encrypt(reinterpret_cast<const_DES_cblock *>(plain.data() + at), &out, &schedule, DES_ENCRYPT);
        for (const unsigned char b : out) {
            char pair[3];
            std::snprintf(pair, sizeof pair, "%02X", b);
            hex += pair;
        }
    }
    return hex;
}

TEST(EncipherHexText, agreesWithOpenSsl_onRandomTextsAndKeys)
{
    std::mt19937 random(936);
    for (int round = 0; round < 200; ++round) {
        std::string plain(random() % 40, '\0'), key(random() % 12, '\0');
        for (auto *s : {&plain, &key})
            for (auto &c : *s)
                c = static_cast<char>(1 + random() % 255); // no zero byte: deciphering stops at one
        SCOPED_TRACE(round);
        const std::string hex = EncipherHexText(plain, key);
        EXPECT_EQ(hex, EncipherWithOpenSsl(plain, key));
        EXPECT_EQ(DecryptHexText(hex, key), plain);
    }
}

TEST(EncipherHexText, fillsTheLastBlockWithZeros)
{
    EXPECT_EQ(EncipherHexText("", "725"), "");
    EXPECT_EQ(EncipherHexText("12345678", "725").size(), 16u);
    EXPECT_EQ(EncipherHexText("123456789", "725").size(), 32u);
    EXPECT_EQ(EncipherHexText("1", "725"), EncipherHexText(std::string("1\0\0\0\0\0\0\0", 8), "725"));
}

} // namespace

} // namespace orvessa::crypto
