#pragma once
// Text as Jet 4 stores it, both ways: UTF-16LE, or after the marker FF FE its
// compressed form, where units below 0x100 take one byte and a 0x00 byte
// switches between one byte per character and two.

#include <cstddef>
#include <string>
#include <string_view>

namespace orvessa::jet4 {

// The most bytes of UTF-8 that `size` bytes of Jet text become: a byte of the
// compressed form at most two, a UTF-16 unit (two bytes) at most three.
constexpr std::size_t MaxUtf8Size(std::size_t size)
{
    return 2 * size + 3;
}

// Writes the text to `out`, which has room for MaxUtf8Size(size) bytes, and
// returns how many bytes it wrote. Surrogate pairs become one character; a
// lone surrogate becomes U+FFFD and a trailing odd byte is ignored, as a
// damaged value still reads as text.
std::size_t JetTextToUtf8(const unsigned char *bytes, std::size_t size, char *out);

// Throws std::invalid_argument on bytes that are not UTF-8.
std::u16string Utf8ToUtf16(std::string_view utf8);

// The stored bytes of a text. With allowCompression, the compressed form is
// used where it is shorter (or where it is needed to keep a leading U+FEFF
// from reading as the marker) and every unit can be expressed in it.
std::string EncodeJetText(std::u16string_view text, bool allowCompression);

} // namespace orvessa::jet4
