#pragma once
// Text as Jet 4 stores it, into UTF-8: UTF-16LE, or after the marker FF FE its
// compressed form, where a 0x00 byte switches between one byte per character
// (characters below U+0100) and two.

#include <cstddef>
#include <string_view>
#include <vector>

namespace orvessa::data {

// Surrogate pairs become one character; a lone surrogate becomes U+FFFD and a
// trailing odd byte is ignored, as a damaged value still reads as text.
// The text is written to `buffer` (grown as needed, so that reading a whole
// table allocates once) and stays valid until the buffer is used again.
std::string_view jetTextToUtf8(const unsigned char *bytes, std::size_t size, std::vector<char> &buffer);

} // namespace orvessa::data
