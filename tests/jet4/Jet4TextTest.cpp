// Jet 4 text read as the data layer reads it and written as the edition
// writer writes it.

#include "orvessa/jet4/Jet4Text.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace orvessa::jet4 {
namespace {

std::string Decoded(const std::vector<unsigned char> &bytes)
{
    std::string text(MaxUtf8Size(bytes.size()), '\0');
    text.resize(JetTextToUtf8(bytes.data(), bytes.size(), text.data()));
    return text;
}

TEST(JetText, utf16_becomesUtf8)
{
    EXPECT_EQ(Decoded({0x08, 0x54, 0x37, 0x8C, 0x20, 0x00, 0x48, 0x00, 0xE9, 0x00}), "合谷 Hé");
    EXPECT_EQ(Decoded({}), "");
}

TEST(JetText, compressedForm_switchesAtZeroBytes)
{
    // "Ab" in one byte each, then 合 in two, then "c" in one again.
    EXPECT_EQ(Decoded({0xFF, 0xFE, 'A', 'b', 0x00, 0x08, 0x54, 0x00, 'c'}), "Ab合c");
}

TEST(JetText, compressedForm_longRunsWithLatin1)
{
    std::vector<unsigned char> bytes = {0xFF, 0xFE};
    const std::string run = "E02A0A96B4218B58"; // hexadecimal content, as stored
    bytes.insert(bytes.end(), run.begin(), run.end());
    bytes.insert(bytes.end(), {0xE9, 'g', 'u', 0x00, 0x08, 0x54, 0x00, 'x'});
    EXPECT_EQ(Decoded(bytes), run + "égu合x");
}

TEST(JetText, surrogatePairs_becomeOneCharacter)
{
    EXPECT_EQ(Decoded({0x3D, 0xD8, 0x00, 0xDE}), "\xF0\x9F\x98\x80");
    EXPECT_EQ(Decoded({0x3D, 0xD8, 'a', 0x00}), "\xEF\xBF\xBD"
                                                "a"); // lone high surrogate
    EXPECT_EQ(Decoded({0x00, 0xDE}), "\xEF\xBF\xBD"); // lone low surrogate
}

// The text is written straight into the working copy's store, into room of
// MaxUtf8Size bytes: the forms that grow the most stay within it.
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
        const std::size_t room = MaxUtf8Size(bytes.size());
        std::string out(room + 16, '#');
        const std::size_t written = JetTextToUtf8(bytes.data(), bytes.size(), out.data());
        EXPECT_LE(written, room);
        EXPECT_EQ(out.substr(room), std::string(16, '#'));
        EXPECT_EQ(written, Decoded(bytes).size());
    }
    EXPECT_EQ(Decoded(compressedHigh).size(), 600u);
    EXPECT_EQ(Decoded(loneSurrogates).size(), 450u);
}

TEST(JetText, oddTrailingByte_isIgnored)
{
    EXPECT_EQ(Decoded({'a', 0x00, 'b'}), "a");
}

struct RoundTrip {
    const char *what;
    const char *text;
    bool allowCompression;
    bool compressed; // whether the stored form starts with FF FE
};

// clang-format off
const RoundTrip RoundTrips[] = {
    {"empty",                                      "",                         false, false},
    {"ASCII, compression not allowed",             "E02A0A96B4218B58",         false, false},
    {"ASCII, compression allowed",                 "E02A0A96B4218B58",         true,  true},
    {"Latin-1 and CJK, switching modes",           "Ab合c égu合x",             true,  true},
    {"CJK alone: the plain form is shorter",       "合谷穴",                   true,  false},
    {"a unit ending in 0x00 has no compressed form", "Ā (U+0100)",             true,  false},
    {"a leading U+FEFF needs the compressed form", "\xEF\xBB\xBF" "ab",         false, true},
    {"a surrogate pair",                           "\xF0\x9F\x98\x80 x",       true,  false},
};
// clang-format on

TEST(Jet4Text, writtenText_readsBackAsItWas)
{
    for (const RoundTrip &c : RoundTrips) {
        SCOPED_TRACE(c.what);
        const std::string stored = EncodeJetText(Utf8ToUtf16(c.text), c.allowCompression);
        const bool marked = stored.size() >= 2 && stored[0] == '\xFF' && stored[1] == '\xFE';
        EXPECT_EQ(marked, c.compressed);
        std::vector<unsigned char> bytes(stored.begin(), stored.end());
        EXPECT_EQ(Decoded(bytes), c.text);
    }
}

TEST(Jet4Text, compressedForm_switchesModesAtZeroBytes)
{
    const std::string stored = EncodeJetText(Utf8ToUtf16("Abcd合efgh"), true);
    EXPECT_EQ(stored, std::string("\xFF\xFE"
                                  "Abcd\0\x08\x54\0efgh",
                                  14));
}

TEST(Jet4Text, leadingMarkerWithoutACompressedForm_isRefused)
{
    EXPECT_THROW(EncodeJetText(Utf8ToUtf16("\xEF\xBB\xBF\xC4\x80"), true), std::invalid_argument);
}

TEST(Jet4Text, badUtf8_isRefused)
{
    for (const char *bad : {"\x80", "\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xF8\x88\x80\x80\x80"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Utf8ToUtf16(bad), std::invalid_argument);
    }
}

} // namespace
} // namespace orvessa::jet4
