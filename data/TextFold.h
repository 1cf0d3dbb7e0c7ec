#pragma once
// The folded form of text that the LIKE comparison works on: both the pattern's
// literal parts and the values are folded alike, so that case, full-width forms,
// tone marks and traditional characters make no difference ("hegu" finds
// "Hégǔ", "ＡＢ" finds "ab", "魚際" finds "鱼际" and "鱼际" finds "魚際").

#include <string>
#include <string_view>

namespace orvessa::data {

// Appends the folded form of `utf8` to `out`. Bytes that are no part of valid
// UTF-8 are kept as they stand.
void AppendFolded(std::string_view utf8, std::string &out);

std::string Folded(std::string_view utf8);

// The most bytes the folded form of `size` bytes can take: a character never
// grows by more than half its bytes (two bytes to three).
constexpr std::size_t MaxFoldedSize(std::size_t size)
{
    return size + size / 2;
}

// Writes the folded form to `out`, which has room for MaxFoldedSize(size)
// bytes; returns the bytes written.
std::size_t FoldInto(std::string_view utf8, char *out);

// Byte length of the character starting at text[0] (1 for a byte that starts
// no valid UTF-8 sequence); text must not be empty.
std::size_t Utf8CharLength(std::string_view text);

} // namespace orvessa::data
