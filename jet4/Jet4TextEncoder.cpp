#include "orvessa/jet4/Jet4Text.h"

#include "orvessa/jet4/Jet4Format.h"

#include <stdexcept>

namespace orvessa::jet4 {

namespace {

[[noreturn]] void ThrowBadUtf8()
{
    throw std::invalid_argument("text is not valid UTF-8");
}

// The size of the compressed form, or 0 when the text cannot take it: in
// the uncompressed mode a unit whose low byte is 0 would read as a switch.
std::size_t CompressedSize(std::u16string_view text)
{
    std::size_t size = sizeof CompressedTextMarker;
    bool compressed = true;
    for (const char16_t unit : text) {
        if ((unit & 0xFF) == 0)
            return 0;
        const bool fitsOneByte = unit < 0x100;
        size += (fitsOneByte != compressed) + (fitsOneByte ? 1 : 2);
        compressed = fitsOneByte;
    }
    return size;
}

std::string Compress(std::u16string_view text, std::size_t size)
{
    std::string out(size, '\0');
    char *at = out.data();
    *at++ = static_cast<char>(CompressedTextMarker[0]);
    *at++ = static_cast<char>(CompressedTextMarker[1]);
    bool compressed = true;
    for (const char16_t unit : text) {
        const bool fitsOneByte = unit < 0x100;
        if (fitsOneByte != compressed) {
            *at++ = '\0';
            compressed = fitsOneByte;
        }
        *at++ = static_cast<char>(unit);
        if (!compressed)
            *at++ = static_cast<char>(unit >> 8);
    }
    return out;
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view utf8)
{
    static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    std::u16string out(utf8.size(), u'\0');
    char16_t *to = out.data();
    const auto *in = reinterpret_cast<const unsigned char *>(utf8.data());
    const auto *end = in + utf8.size();
    while (in < end) {
        const unsigned char lead = *in++;
        if (lead < 0x80) {
            *to++ = lead;
            continue;
        }
        const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
        if (extra < 0 || lead >= 0xF8 || end - in < extra)
            ThrowBadUtf8();
        char32_t cp = lead & (0x3F >> extra);
        for (int k = 0; k < extra; ++k) {
            if ((*in & 0xC0) != 0x80)
                ThrowBadUtf8();
            cp = (cp << 6) | (*in++ & 0x3F);
        }
        if (cp < smallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            ThrowBadUtf8();
        if (cp < 0x10000) {
            *to++ = static_cast<char16_t>(cp);
        } else {
            *to++ = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            *to++ = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    return out;
}

std::string EncodeJetText(std::u16string_view text, bool allowCompression)
{
    const bool leadingMarker = !text.empty() && text.front() == 0xFEFF;
    if (allowCompression || leadingMarker) {
        const std::size_t size = CompressedSize(text);
        if (size != 0 && (leadingMarker || size < text.size() * 2))
            return Compress(text, size);
        if (leadingMarker)
            throw std::invalid_argument("a text that starts with U+FEFF and holds a unit ending in 0x00 "
                                        "has no stored form");
    }
    std::string out(text.size() * 2, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        out[2 * i] = static_cast<char>(text[i]);
        out[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    return out;
}

} // namespace orvessa::jet4
