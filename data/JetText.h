#pragma once
// Text as Jet 4 stores it, into UTF-8: UTF-16LE, or after the marker FF FE its
// compressed form, where a 0x00 byte switches between one byte per character
// (characters below U+0100) and two.

#include <cstddef>
#include <string>

namespace orvessa::data {

// Surrogate pairs become one character; a lone surrogate becomes U+FFFD and a
// trailing odd byte is ignored, as a damaged value still reads as text.
std::string jetTextToUtf8(const unsigned char *bytes, std::size_t size);

} // namespace orvessa::data
