#pragma once
// Index keys and the B-tree pages of an index: leaf pages list every row's
// key with its record pointer in key order, node pages above them hold the
// last key of each child.

#include "Jet4Row.h"
#include "orvessa/jet4/Jet4PageFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvessa::jet4 {

struct IndexEntry {
    std::string key;
    std::uint32_t record = 0; // record pointer of the row
};

// The key bytes of one ascending column. Text keys are built for the names
// the catalog holds (ASCII letters); other text throws.
void AppendIndexKey(std::string &key, const ColumnSchema &column, const Value &value);

struct WrittenIndex {
    std::uint32_t rootPage = 0;
    std::vector<std::uint32_t> pages;
};

// Sorts the entries and writes the tree; an empty index is one empty leaf.
WrittenIndex WriteIndexPages(PageFile &file, std::uint32_t definitionPage, std::vector<IndexEntry> entries);

} // namespace orvessa::jet4
