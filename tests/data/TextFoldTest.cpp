#include "TextFold.h"
#include "orvessa/jet4/Utf8.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace orvessa::data {
namespace {

struct FoldCase {
    const char *text;
    const char *expected;
};

class TextFoldCases : public testing::TestWithParam<FoldCase> {};

TEST_P(TextFoldCases, Folded_givesExpected)
{
    EXPECT_EQ(Folded(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, TextFoldCases,
                         testing::Values(FoldCase{"", ""}, FoldCase{"ABC xyz 123", "abc xyz 123"},
                                         FoldCase{"合谷 Hégǔ", "合谷 hegu"}, FoldCase{"lǜ Lǚ LǗ lǘ", "lu lu lu lu"},
                                         FoldCase{"Ａｂ１％＿", "ab1%_"}, FoldCase{"合\u3000谷", "合 谷"},
                                         FoldCase{"e\u0301", "e"},                     // decomposed form
                                         FoldCase{"ẞ Σς ΑΒΓ", "ß σσ αβγ"},             // simple folding: no "ss"
                                         FoldCase{"ДЖ Ǆ", "дж ǆ"}, FoldCase{"Ⱥ", "ⱥ"}, // grows from two bytes to three
                                         FoldCase{"Å", "a"},                           // U+212B ANGSTROM SIGN
                                         FoldCase{"Łódź Ørsted", "lodz orsted"},
                                         FoldCase{"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"}, // Deseret: outside the BMP
                                         FoldCase{"穴位，编号", "穴位,编号"},
                                         FoldCase{"頭痛 魚際 足三裏", "头痛 鱼际 足三里"},
                                         FoldCase{"乾", "干"},               // the first of OpenCC's targets
                                         FoldCase{"薴", "苎"},               // 薴 -> 苧 -> 苎, followed to the end
                                         FoldCase{"合谷 百会", "合谷 百会"}, // no traditional form: unchanged
                                         FoldCase{"䂎", "䂎"},               // its simplified form lies outside the BMP
                                         FoldCase{"𨋢", "䢂"}, // from outside the BMP (U+282E2) to inside (U+4882)
                                         FoldCase{"HÉ頭", "he头"}));

TEST(TextFold, invalidBytes_keptAsTheyStand)
{
    const std::string bad = "A\xFF\xC3\xE4\xBD"; // stray byte, cut sequences
    EXPECT_EQ(Folded(bad), "a\xFF\xC3\xE4\xBD");
    EXPECT_EQ(Folded("\xED\xA0\x80"), "\xED\xA0\x80"); // an encoded surrogate is no character
}

TEST(TextFold, foldingTwice_changesNothing)
{
    std::string all;
    for (char32_t cp = 0x20; cp < 0x3000; ++cp) {
        char bytes[4];
        all.append(bytes, jet4::EncodeUtf8(cp, bytes));
    }
    const std::string once = Folded(all);
    EXPECT_EQ(Folded(once), once);
}

// The code point of one well-formed UTF-8 character.
char32_t decodeUtf8(const std::string &character)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(character[i]); };
    switch (character.size()) {
    case 1:
        return byte(0);
    case 2:
        return (byte(0) & 0x1Fu) << 6 | (byte(1) & 0x3Fu);
    case 3:
        return (byte(0) & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu);
    default:
        return (byte(0) & 0x07u) << 18 | (byte(1) & 0x3Fu) << 12 | (byte(2) & 0x3Fu) << 6 | (byte(3) & 0x3Fu);
    }
}

// OpenCC's own dictionary, as its opencc_dict writes it out: every character
// with a simplified form folds as its first target does, and every other
// Chinese character stays as it is.
TEST(TextFold, traditionalCharacters_foldAsOpenCCsDictionarySays)
{
    const std::string tool = ORVESSA_OPENCC_DICT;
    ASSERT_FALSE(tool.empty()) << "opencc_dict not found: scripts/setup.sh installs Debian's opencc";
    const auto text =
        std::filesystem::temp_directory_path()
        / ("orvessa-TSCharacters-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".txt");
    const std::string command = "\"" + tool + "\" -i \"" ORVESSA_OPENCC_TS_CHARACTERS "\" -o \"" + text.string()
                                + "\" -f ocd2 -t text >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    std::map<char32_t, std::string> firstTarget;
    std::ifstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const auto tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        const std::string source = line.substr(0, tab);
        const std::string target = line.substr(tab + 1, line.find(' ', tab) - tab - 1);
        ASSERT_EQ(Utf8CharLength(source), source.size()) << line;
        firstTarget[decodeUtf8(source)] = target;
    }
    std::filesystem::remove(text);
    ASSERT_GT(firstTarget.size(), 4000u);

    int simplified = 0;
    for (const auto &[source, target] : firstTarget) {
        char bytes[4];
        const std::string character(bytes, jet4::EncodeUtf8(source, bytes));
        // A simplified form outside the Basic Multilingual Plane is not taken.
        if (source < 0x10000 && decodeUtf8(Folded(target)) >= 0x10000) {
            EXPECT_EQ(Folded(character), character);
            continue;
        }
        EXPECT_EQ(Folded(character), Folded(target)) << character << " -> " << target;
        simplified += Folded(character) != character;
    }
    EXPECT_GT(simplified, 3000);

    for (char32_t cp = 0x3400; cp <= 0x9FFF; ++cp) {
        if (firstTarget.count(cp))
            continue;
        char bytes[4];
        const std::string character(bytes, jet4::EncodeUtf8(cp, bytes));
        ASSERT_EQ(Folded(character), character) << "U+" << std::hex << unsigned(cp);
    }
}

TEST(TextFold, Utf8CharLength_countsWholeCharacters)
{
    EXPECT_EQ(Utf8CharLength("a"), 1u);
    EXPECT_EQ(Utf8CharLength("é"), 2u);
    EXPECT_EQ(Utf8CharLength("谷"), 3u);
    EXPECT_EQ(Utf8CharLength("\xF0\x9F\x98\x80"), 4u);
    EXPECT_EQ(Utf8CharLength("\xE8\xB0"), 1u); // cut short
}

} // namespace
} // namespace orvessa::data
