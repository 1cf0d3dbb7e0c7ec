#pragma once
// Usage maps: which pages belong to a table, an index or a long-value column,
// and, on page 1, which pages are free. Small sets are an inline bitmap;
// larger ones name bitmap pages.

#include "orvessa/jet4/Jet4PageFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvessa::jet4 {

// The stored map; writes the bitmap pages a reference map needs.
std::string EncodeUsageMap(PageFile &file, const std::vector<std::uint32_t> &pages);

// The map of free pages: none of the file's pages, and every page from its
// end to the end of the map's range, as Access keeps it. Call it after the
// last allocation; it allocates the bitmap pages it needs itself.
std::string EncodeFreePageMap(PageFile &file);

} // namespace orvessa::jet4
