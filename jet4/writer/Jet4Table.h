#pragma once
// Streams one table's rows into data pages and its long values into LVAL
// pages, and keeps what the table definition needs afterwards: the pages
// used, the row count, the last AutoNumber and every index's entries.

#include "Jet4Index.h"
#include "Jet4Row.h"

#include <cstdint>
#include <vector>

namespace orvessa::jet4 {

class TableWriter {
public:
    TableWriter(PageFile &file, TableSchema schema, std::uint32_t definitionPage);

    void append(const std::vector<Value> &row);
    // Writes the pages still being filled.
    void flush();

    const TableSchema &schema() const { return schema_; }
    std::uint32_t definitionPage() const { return definitionPage_; }
    std::uint32_t rowCount() const { return rowCount_; }
    std::int32_t lastAutoNumber() const { return lastAutoNumber_; }
    const std::vector<std::uint32_t> &dataPages() const { return rows_.pages(); }
    const std::vector<std::uint32_t> &longValuePages(std::uint16_t column) const { return longValues_.pagesOf(column); }
    std::vector<IndexEntry> takeIndexEntries(std::size_t index) { return std::move(indexEntries_.at(index)); }

private:
    TableSchema schema_;
    std::uint32_t definitionPage_;
    RecordPageStream rows_;
    LongValueStore longValues_;
    std::vector<std::vector<IndexEntry>> indexEntries_;
    std::uint32_t rowCount_ = 0;
    std::int32_t lastAutoNumber_ = 0;
};

} // namespace orvessa::jet4
