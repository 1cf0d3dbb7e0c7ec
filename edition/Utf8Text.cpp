#include "Utf8Text.h"

#include "orvessa/jet4/Utf8.h"
#include "orvessa/text/AnsiCodePage.h"

#include <cstdio>

namespace orvessa::edition {

namespace {

std::string Utf8Of(char32_t c)
{
    char bytes[4];
    return std::string(bytes, jet4::EncodeUtf8(c, bytes));
}

} // namespace

bool IsHan(char32_t c)
{
    // The unified ideographs, extension A, the compatibility ideographs and
    // the supplementary planes' extensions.
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF)
           || (c >= 0x20000 && c <= 0x3134F);
}

std::optional<char32_t> FirstOutsideCodePage(std::string_view text)
{
    if (orvessa::text::Utf8ToAnsi(text))
        return std::nullopt;
    for (const char32_t c : jet4::Utf8ToUtf32(text))
        if (!orvessa::text::Utf8ToAnsi(Utf8Of(c)))
            return c;
    return std::nullopt;
}

std::string CodePageFault(std::string_view text)
{
    if (const auto outside = FirstOutsideCodePage(text))
        return "holds \"" + Utf8Of(*outside) + "\" (" + CodePointName(*outside) + "), which code page 936 lacks";
    return "holds text that code page 936 (GBK) cannot represent";
}

std::string Excerpt(std::string_view text)
{
    constexpr std::size_t longest = 120;
    if (text.size() <= longest)
        return std::string(text);
    std::size_t cut = longest - 20;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut)) + "…";
}

std::string Quoted(std::string_view text)
{
    return std::string(1, '"').append(Excerpt(text)).append(1, '"');
}

std::string CodePointName(char32_t c)
{
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

std::vector<std::string_view> SplitText(std::string_view text, std::string_view separator)
{
    std::vector<std::string_view> pieces;
    for (;;) {
        const auto at = text.find(separator);
        pieces.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return pieces;
        text.remove_prefix(at + separator.size());
    }
}

} // namespace orvessa::edition
