#pragma once
// The table definition page: counts, the record pointers of the usage maps,
// then the column descriptors, column names, index descriptors and index
// names, and the usage maps of each long-value column.

#include "Jet4Schema.h"
#include "orvessa/jet4/Jet4PageFile.h"

#include <cstdint>
#include <vector>

namespace orvessa::jet4 {

struct IndexPlacement {
    std::uint32_t rootPage = 0;
    std::uint32_t usageMap = 0; // record pointer
    std::uint32_t entryCount = 0;
};

struct LongValueColumnPlacement {
    std::uint16_t column = 0;
    std::uint32_t usedPagesMap = 0;
    std::uint32_t freeSpaceMap = 0;
};

struct TablePlacement {
    std::uint32_t rowCount = 0;
    std::int32_t lastAutoNumber = 0;
    std::uint32_t usedPagesMap = 0;
    std::uint32_t freeSpaceMap = 0;
    std::vector<IndexPlacement> indexes;              // one per index of the schema
    std::vector<LongValueColumnPlacement> longValues; // one per memo or OLE column
};

// Throws if the definition does not fit in one page.
Page EncodeTableDefinition(const TableSchema &table, const TablePlacement &placement, std::uint16_t sortOrder);

} // namespace orvessa::jet4
