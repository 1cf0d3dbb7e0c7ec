#include "JetText.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvessa::data {
namespace {

std::string decode(const std::vector<unsigned char> &bytes)
{
    std::string text(maxUtf8Size(bytes.size()), '\0');
    text.resize(jetTextToUtf8(bytes.data(), bytes.size(), text.data()));
    return text;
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
    const std::string run = "E02A0A96B4218B58"; // hexadecimal content, as stored
    bytes.insert(bytes.end(), run.begin(), run.end());
    bytes.insert(bytes.end(), {0xE9, 'g', 'u', 0x00, 0x08, 0x54, 0x00, 'x'});
    EXPECT_EQ(decode(bytes), run + "égu合x");
}

TEST(JetText, surrogatePairs_becomeOneCharacter)
{
    EXPECT_EQ(decode({0x3D, 0xD8, 0x00, 0xDE}), "\xF0\x9F\x98\x80");
    EXPECT_EQ(decode({0x3D, 0xD8, 'a', 0x00}), "\xEF\xBF\xBD"
                                               "a"); // lone high surrogate
    EXPECT_EQ(decode({0x00, 0xDE}), "\xEF\xBF\xBD"); // lone low surrogate
}

// The text is written straight into the working copy's store, into room of
// maxUtf8Size bytes: the forms that grow the most stay within it.
TEST(JetText, growingForms_stayWithinTheRoomGiven)
{
    std::vector<unsigned char> compressedHigh = {0xFF, 0xFE};
    compressedHigh.insert(compressedHigh.end(), 300, 0xE9); // é: one byte to two
    std::vector<unsigned char> loneSurrogates;
    for (int i = 0; i < 150; ++i)
        loneSurrogates.insert(loneSurrogates.end(), {0x00, 0xDC}); // two bytes to three
    std::vector<unsigned char> danglingHigh = {0x3D, 0xD8};
    const std::vector<unsigned char> cjk(400, 0x61); // 200 × U+6161, two bytes to three
    for (const auto &bytes : {compressedHigh, loneSurrogates, danglingHigh, cjk}) {
        const std::size_t room = maxUtf8Size(bytes.size());
        std::string out(room + 16, '#');
        const std::size_t written = jetTextToUtf8(bytes.data(), bytes.size(), out.data());
        EXPECT_LE(written, room);
        EXPECT_EQ(out.substr(room), std::string(16, '#'));
        EXPECT_EQ(written, decode(bytes).size());
    }
    EXPECT_EQ(decode(compressedHigh).size(), 600u);
    EXPECT_EQ(decode(loneSurrogates).size(), 450u);
}

TEST(JetText, oddTrailingByte_isIgnored)
{
    EXPECT_EQ(decode({'a', 0x00, 'b'}), "a");
}

} // namespace
} // namespace orvessa::data
