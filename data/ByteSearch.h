#pragma once
// Finding a run of bytes in a longer one: the LIKE comparison's inner loop.
// glibc's memmem where there is one, a portable search elsewhere.

#include <cstddef>
#include <optional>
#include <string_view>

namespace orvessa::data {

// Where `needle` first starts in `haystack` at or after `from`.
std::optional<std::size_t> FindBytes(std::string_view haystack, std::size_t from, std::string_view needle);

} // namespace orvessa::data
