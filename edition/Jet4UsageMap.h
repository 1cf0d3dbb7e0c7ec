#pragma once
// Usage maps: which pages belong to a table, an index or a long-value column.
// Small sets are an inline bitmap; larger ones name bitmap pages.

#include "Jet4PageFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace jet4 {

// The stored map; writes the bitmap pages a reference map needs.
std::string EncodeUsageMap(PageFile &file, const std::vector<std::uint32_t> &pages);

} // namespace jet4
