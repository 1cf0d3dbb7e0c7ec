#pragma once
// Synthetic entries of realistic size for benchmarks and large fixtures:
// titles like the shipped ones, 内容1 a few hundred characters, 内容2 a
// few KB of plain text in the shipped layout. The same number always gives
// the same entry.

#include "orvessa/edition/EditionSource.h"

#include <cstdint>

namespace orvessa::edition {

SourceEntry SyntheticEntry(std::int32_t number);

} // namespace orvessa::edition
