#pragma once
// Streams one table's rows into data pages and its long values into LVAL
// pages, and keeps what the table definition needs afterwards: the pages
// used, the row count, the last AutoNumber and every index's entries.

#include "Jet4Index.h"
#include "Jet4Row.h"

#include <cstdint>
#include <vector>

namespace jet4 {

class TableWriter {
public:
    TableWriter(PageFile &file, TableSchema schema, std::uint32_t definitionPage);

    void Append(const std::vector<Value> &row);
    // Writes the pages still being filled.
    void Flush();

    const TableSchema &Schema() const { return schema_; }
    std::uint32_t DefinitionPage() const { return definitionPage_; }
    std::uint32_t RowCount() const { return rowCount_; }
    std::int32_t LastAutoNumber() const { return lastAutoNumber_; }
    const std::vector<std::uint32_t> &DataPages() const { return rows_.Pages(); }
    const std::vector<std::uint32_t> &LongValuePages(std::uint16_t column) const { return longValues_.PagesOf(column); }
    std::vector<IndexEntry> TakeIndexEntries(std::size_t index) { return std::move(indexEntries_.at(index)); }

private:
    TableSchema schema_;
    std::uint32_t definitionPage_;
    RecordPageStream rows_;
    LongValueStore longValues_;
    std::vector<std::vector<IndexEntry>> indexEntries_;
    std::uint32_t rowCount_ = 0;
    std::int32_t lastAutoNumber_ = 0;
};

} // namespace jet4
