#include "data/JetText.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvessa::data {
namespace {

std::string decode(const std::vector<unsigned char> &bytes)
{
    std::vector<char> buffer;
    return std::string(jetTextToUtf8(bytes.data(), bytes.size(), buffer));
}

TEST(JetText, utf16_becomesUtf8)
{
    EXPECT_EQ(decode({0x08, 0x54, 0x37, 0x8C, 0x20, 0x00, 0x48, 0x00, 0xE9, 0x00}), "合谷 Hé");
    EXPECT_EQ(decode({}), "");
}

TEST(JetText, compressedForm_switchesAtZeroBytes)
{
    // "Ab" in one byte each, then 合 in two, then "c" in one again.
    EXPECT_EQ(decode({0xFF, 0xFE, 'A', 'b', 0x00, 0x08, 0x54, 0x00, 'c'}), "Ab合c");
}

TEST(JetText, compressedForm_longRunsWithLatin1)
{
    std::vector<unsigned char> bytes = {0xFF, 0xFE};
    const std::string run = "E02A0A96B4218B58";  // hexadecimal content, as stored
    bytes.insert(bytes.end(), run.begin(), run.end());
    bytes.insert(bytes.end(), {0xE9, 'g', 'u', 0x00, 0x08, 0x54, 0x00, 'x'});
    EXPECT_EQ(decode(bytes), run + "égu合x");
}

TEST(JetText, surrogatePairs_becomeOneCharacter)
{
    EXPECT_EQ(decode({0x3D, 0xD8, 0x00, 0xDE}), "\xF0\x9F\x98\x80");
    EXPECT_EQ(decode({0x3D, 0xD8, 'a', 0x00}), "\xEF\xBF\xBD" "a");  // lone high surrogate
    EXPECT_EQ(decode({0x00, 0xDE}), "\xEF\xBF\xBD");                // lone low surrogate
}

TEST(JetText, buffer_isReusedForTheNextValue)
{
    std::vector<char> buffer;
    const std::vector<unsigned char> longer(400, 0x61);  // 200 × U+6161
    EXPECT_EQ(jetTextToUtf8(longer.data(), longer.size(), buffer).size(), 600u);
    const std::vector<unsigned char> shorter = {0xFF, 0xFE, 'x', 'y'};
    EXPECT_EQ(jetTextToUtf8(shorter.data(), shorter.size(), buffer), "xy");
}

TEST(JetText, oddTrailingByte_isIgnored)
{
    EXPECT_EQ(decode({'a', 0x00, 'b'}), "a");
}

} // namespace
} // namespace orvessa::data
