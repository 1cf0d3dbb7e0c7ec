#pragma once
// Finding a run of bytes in a longer one: the LIKE comparison's inner loop.
// glibc's memmem where there is one, a portable search elsewhere. Not
// std::string_view::find, which stops at every byte equal to the needle's
// first, and in Chinese text that first byte, a UTF-8 lead byte, starts many
// other characters: over 50,000 entries it searched about 6% slower.

#include <cstddef>
#include <optional>
#include <string_view>

namespace orvessa::data {

// Where `needle` first starts in `haystack` at or after `from`.
std::optional<std::size_t> FindBytes(std::string_view haystack, std::size_t from, std::string_view needle);

} // namespace orvessa::data
