#include "orvessa/jet4/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace orvessa::jet4 {
namespace {

struct DecodeCase {
    const char *name;
    std::string bytes;
    char32_t codePoint;
    std::size_t length;
};

class Utf8Decoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decoding, readsOneCharacterOrSaysTheByteStartsNone)
{
    const DecodeCase &c = GetParam();
    const Utf8Character read = DecodeUtf8(reinterpret_cast<const unsigned char *>(c.bytes.data()), c.bytes.size());
    EXPECT_EQ(read.codePoint, c.codePoint);
    EXPECT_EQ(read.length, c.length);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Utf8Decoding, ::testing::Values(
    DecodeCase{"ascii",                   "A",                 U'A',      1},
    DecodeCase{"asciiBeforeMore",         "Ab",                U'A',      1},
    DecodeCase{"lastOfOneByte",           "\x7F",              0x7F,      1},
    DecodeCase{"firstOfTwoBytes",         "\xC2\x80",          0x80,      2},
    DecodeCase{"lastOfTwoBytes",          "\xDF\xBF",          0x7FF,     2},
    DecodeCase{"firstOfThreeBytes",       "\xE0\xA0\x80",      0x800,     3},
    DecodeCase{"chinese",                 "谷",                U'谷',     3},
    DecodeCase{"lastBeforeSurrogates",    "\xED\x9F\xBF",      0xD7FF,    3},
    DecodeCase{"lastOfThreeBytes",        "\xEF\xBF\xBF",      0xFFFF,    3},
    DecodeCase{"firstOfFourBytes",        "\xF0\x90\x80\x80",  0x10000,   4},
    DecodeCase{"lastCodePoint",           "\xF4\x8F\xBF\xBF",  0x10FFFF,  4},
    DecodeCase{"strayContinuation",       "\x80",              NotUtf8,   1},
    DecodeCase{"overlongTwoBytes",        "\xC0\xAF",          NotUtf8,   1},
    DecodeCase{"overlongC1",              "\xC1\xBF",          NotUtf8,   1},
    DecodeCase{"overlongThreeBytes",      "\xE0\x9F\xBF",      NotUtf8,   1},
    DecodeCase{"surrogate",               "\xED\xA0\x80",      NotUtf8,   1},
    DecodeCase{"overlongFourBytes",       "\xF0\x8F\xBF\xBF",  NotUtf8,   1},
    DecodeCase{"aboveTheLastCodePoint",   "\xF4\x90\x80\x80",  NotUtf8,   1},
    DecodeCase{"leadOfNoLength",          "\xF8\x88\x80\x80",  NotUtf8,   1},
    DecodeCase{"byteFF",                  "\xFF",              NotUtf8,   1},
    DecodeCase{"cutShort",                "\xE8\xB0",          NotUtf8,   1},
    DecodeCase{"continuationMissing",     "\xE3\x41\x82",      NotUtf8,   1},
    // The continuation bytes' own marks count: masked away, these would read as "。".
    DecodeCase{"noContinuationMarks",     "\xE3\xC0\xC2",      NotUtf8,   1}),
    [](const auto &info) { return std::string(info.param.name); });
// clang-format on

TEST(Utf8, everyCodePoint_encodesAndDecodesBack)
{
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        char bytes[4];
        const char *end = EncodeUtf8(cp, bytes);
        const auto length = static_cast<std::size_t>(end - bytes);
        const Utf8Character read = DecodeUtf8(reinterpret_cast<const unsigned char *>(bytes), length);
        ASSERT_EQ(read.codePoint, cp);
        ASSERT_EQ(read.length, length);
    }
}

struct TextCase {
    const char *name;
    std::string text;
    std::u32string characters;
};

class Utf8Text : public ::testing::TestWithParam<TextCase> {};

TEST_P(Utf8Text, givesItsCharacters_eachByteThatStartsNoneAsReplacement)
{
    EXPECT_EQ(Utf8ToUtf32(GetParam().text), GetParam().characters);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Utf8Text, ::testing::Values(
    TextCase{"empty",              "",                        U""},
    TextCase{"mixed",              "合谷 Hégǔ \xF0\x9F\x98\x80", U"合谷 Hégǔ \U0001F600"},
    TextCase{"cutShortAtTheEnd",   "a\xE8\xB0",               U"a\uFFFD\uFFFD"},
    TextCase{"overlong",           "\xC0\x80" "b",            U"\uFFFD\uFFFDb"},
    TextCase{"noContinuationMarks", "\xE3\xC0\xC2",           U"\uFFFD\uFFFD\uFFFD"}),
    [](const auto &info) { return std::string(info.param.name); });
// clang-format on

} // namespace
} // namespace orvessa::jet4
