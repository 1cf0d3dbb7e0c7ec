#include "orvessa/jet4/Jet4Text.h"

#include "orvessa/jet4/Jet4Format.h"
#include "orvessa/jet4/Utf8.h"

#include <stdexcept>

namespace orvessa::jet4 {

namespace {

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
    std::u16string out;
    out.reserve(utf8.size());
    const auto *at = reinterpret_cast<const unsigned char *>(utf8.data());
    const auto *end = at + utf8.size();
    while (at < end) {
        const Utf8Character c = DecodeUtf8(at, static_cast<std::size_t>(end - at));
        if (c.codePoint == NotUtf8)
            throw std::invalid_argument("text is not valid UTF-8");
        if (c.codePoint < 0x10000) {
            out.push_back(static_cast<char16_t>(c.codePoint));
        } else {
            out.push_back(static_cast<char16_t>(0xD800 + ((c.codePoint - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c.codePoint - 0x10000) & 0x3FF)));
        }
        at += c.length;
    }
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
