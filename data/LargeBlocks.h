#pragma once
// Memory for the working copy's texts in large blocks aligned to huge pages,
// with a hint that they be backed by huge pages: a working copy of hundreds
// of megabytes would otherwise spend more time in page faults than in reading
// (with malloc'd chunks alone, opening 10,000 to 100,000 entries took two to
// three times as long; the shipped 375 the same).

#include <cstddef>

namespace orvessa::data {

inline constexpr std::size_t LargeBlockAlignment = std::size_t{2} << 20;
// The usual block; blocks of this size are kept when given back (see .cpp).
inline constexpr std::size_t LargeBlockSize = 2 * LargeBlockAlignment;

// `size` is a multiple of LargeBlockAlignment. The bytes are left
// uninitialised. Throws std::bad_alloc.
char *AllocateLargeBlock(std::size_t size);
void FreeLargeBlock(char *block, std::size_t size);

} // namespace orvessa::data
