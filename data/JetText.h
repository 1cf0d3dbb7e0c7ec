#pragma once
// Text as Jet 4 stores it, into UTF-8: UTF-16LE, or after the marker FF FE its
// compressed form, where a 0x00 byte switches between one byte per character
// (characters below U+0100) and two.

#include <cstddef>

namespace orvessa::data {

// The most bytes of UTF-8 that `size` bytes of Jet text become: a byte of the
// compressed form at most two, a UTF-16 unit (two bytes) at most three.
constexpr std::size_t maxUtf8Size(std::size_t size)
{
    return 2 * size + 3;
}

// Writes the text to `out`, which has room for maxUtf8Size(size) bytes, and
// returns how many bytes it wrote. Surrogate pairs become one character; a
// lone surrogate becomes U+FFFD and a trailing odd byte is ignored, as a
// damaged value still reads as text.
std::size_t jetTextToUtf8(const unsigned char *bytes, std::size_t size, char *out);

} // namespace orvessa::data
