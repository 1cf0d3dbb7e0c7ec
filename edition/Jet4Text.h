#pragma once
// Text as Jet 4 stores it: UTF-16LE, or FF FE and the compressed form in which
// units below 0x100 take one byte and a 0x00 byte switches between modes.

#include <string>
#include <string_view>

namespace jet4 {

// Throws std::invalid_argument on bytes that are not UTF-8.
std::u16string Utf8ToUtf16(std::string_view utf8);

// The stored bytes of a text. With allowCompression, the compressed form is
// used where it is shorter (or where it is needed to keep a leading U+FEFF
// from reading as the marker) and every unit can be expressed in it.
std::string EncodeText(std::u16string_view text, bool allowCompression);

} // namespace jet4
