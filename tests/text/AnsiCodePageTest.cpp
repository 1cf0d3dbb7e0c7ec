#include "orvessa/text/AnsiCodePage.h"

#include <gtest/gtest.h>

namespace orvessa::text {

namespace {

TEST(AnsiCodePage, chineseTextAndPinyin_roundTrip)
{
    const std::string text = "合谷 Hégǔ【主治】头痛，目赤肿痛～①";
    const auto ansi = Utf8ToAnsi(text);
    ASSERT_TRUE(ansi.has_value());
    EXPECT_EQ(ansi->substr(0, 4), "\xBA\xCF\xB9\xC8"); // 合谷 in code page 936
    EXPECT_EQ(AnsiToUtf8(*ansi), text);
}

TEST(AnsiCodePage, charactersOutsideTheCodePage_areRefused)
{
    for (const char *text : {"\xF0\x9F\x98\x80", "\xF0\xA0\x80\x80", "ok \xE0\xB8\x81", "\xFF broken utf-8"})
        EXPECT_FALSE(Utf8ToAnsi(text).has_value()) << text;
}

TEST(AnsiCodePage, bytesThatAreNoCharacter_becomeReplacementCharacters)
{
    EXPECT_EQ(AnsiToUtf8("ab\xFF"
                         "cd"),
              "ab\xEF\xBF\xBD"
              "cd");
    EXPECT_EQ(AnsiToUtf8("\xBA\xCF\xB9"), "合\xEF\xBF\xBD");
    EXPECT_EQ(AnsiToUtf8(""), "");
}

} // namespace

} // namespace orvessa::text
