#include "Jet4Text.h"

#include "ByteOrder.h"
#include "Jet4Format.h"

#include <stdexcept>

namespace jet4 {

namespace {

[[noreturn]] void ThrowBadUtf8() { throw std::invalid_argument("text is not valid UTF-8"); }

char32_t DecodeOne(std::string_view s, std::size_t &i)
{
    const auto lead = static_cast<unsigned char>(s[i++]);
    if (lead < 0x80)
        return lead;
    int extra = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        ThrowBadUtf8();
    }
    if (i + extra > s.size())
        ThrowBadUtf8();
    for (int k = 0; k < extra; ++k) {
        const auto c = static_cast<unsigned char>(s[i++]);
        if ((c & 0xC0) != 0x80)
            ThrowBadUtf8();
        cp = (cp << 6) | (c & 0x3F);
    }
    static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (cp < smallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        ThrowBadUtf8();
    return cp;
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = DecodeOne(utf8, i);
        if (cp < 0x10000) {
            out.push_back(static_cast<char16_t>(cp));
        } else {
            const char32_t v = cp - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        }
    }
    return out;
}

std::optional<std::string> CompressText(std::u16string_view text)
{
    std::string out(reinterpret_cast<const char *>(CompressedTextMarker), 2);
    bool compressed = true;
    for (const char16_t unit : text) {
        if ((unit & 0xFF) == 0)
            return std::nullopt;
        const bool fitsOneByte = unit < 0x100;
        if (fitsOneByte != compressed) {
            out.push_back('\0');
            compressed = fitsOneByte;
        }
        if (compressed)
            AppendU8(out, static_cast<std::uint8_t>(unit));
        else
            AppendU16(out, unit);
    }
    return out;
}

std::string EncodeText(std::u16string_view text, bool allowCompression)
{
    const bool leadingMarker = !text.empty() && text.front() == 0xFEFF;
    if (allowCompression || leadingMarker) {
        auto compressed = CompressText(text);
        if (compressed && (leadingMarker || compressed->size() < text.size() * 2))
            return *std::move(compressed);
        if (leadingMarker)
            throw std::invalid_argument("a text that starts with U+FEFF and holds a unit ending in 0x00 "
                                        "has no stored form");
    }
    std::string out;
    out.reserve(text.size() * 2);
    for (const char16_t unit : text)
        AppendU16(out, unit);
    return out;
}

} // namespace jet4
