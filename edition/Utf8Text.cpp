#include "Utf8Text.h"

#include "orvessa/text/AnsiCodePage.h"

#include <cstdio>

namespace orvessa::edition {

std::u32string DecodeUtf8(std::string_view text)
{
    std::u32string characters;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80         ? 1
                                   : lead >> 5 == 0x6  ? 2
                                   : lead >> 4 == 0xE  ? 3
                                   : lead >> 3 == 0x1E ? 4
                                                       : 0;
        if (length == 0 || i + length > text.size()) {
            characters.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        characters.push_back(c);
        i += length;
    }
    return characters;
}

std::string EncodeUtf8(char32_t c)
{
    std::string bytes;
    if (c < 0x80) {
        bytes.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        bytes.push_back(static_cast<char>(0xC0 | (c >> 6)));
        bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        bytes.push_back(static_cast<char>(0xE0 | (c >> 12)));
        bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        bytes.push_back(static_cast<char>(0xF0 | (c >> 18)));
        bytes.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    return bytes;
}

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
    for (const char32_t c : DecodeUtf8(text))
        if (!orvessa::text::Utf8ToAnsi(EncodeUtf8(c)))
            return c;
    return std::nullopt;
}

std::string CodePageFault(std::string_view text)
{
    if (const auto outside = FirstOutsideCodePage(text))
        return "holds \"" + EncodeUtf8(*outside) + "\" (" + CodePointName(*outside) + "), which code page 936 lacks";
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
