#pragma once
// The folding of single code points behind the LIKE comparison (generated
// into FoldTable.cpp by generate_fold_table.py).

#include <cstddef>
#include <cstdint>

namespace orvessa::data {

// A code point that folding removes (a combining mark).
inline constexpr std::uint32_t Dropped = 0xFFFFFFFF;

struct FoldPair {
    std::uint32_t from;
    std::uint32_t to;
};

// Sorted by `from`; code points not listed fold to themselves.
extern const FoldPair FoldPairs[];
extern const std::size_t FoldPairCount;

} // namespace orvessa::data
