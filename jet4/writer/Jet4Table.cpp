#include "Jet4Table.h"

#include <stdexcept>

namespace orvessa::jet4 {

TableWriter::TableWriter(PageFile &file, TableSchema schema, std::uint32_t definitionPage)
    : schema_(std::move(schema))
    , definitionPage_(definitionPage)
    , rows_(file, definitionPage, RecordPageKind::Rows)
    , longValues_(file, schema_)
    , indexEntries_(schema_.indexes.size())
{}

void TableWriter::append(const std::vector<Value> &row)
{
    const std::uint32_t record = rows_.place(EncodeRow(schema_, row, longValues_));
    for (std::size_t i = 0; i < schema_.indexes.size(); ++i) {
        IndexEntry entry{{}, record};
        for (const auto column : schema_.indexes[i].columns)
            AppendIndexKey(entry.key, schema_.columns.at(column), row.at(column));
        indexEntries_[i].push_back(std::move(entry));
    }
    for (const auto &c : schema_.columns)
        if (c.autoNumber)
            if (const auto *n = std::get_if<std::int64_t>(&row[c.number]); n && *n > lastAutoNumber_)
                lastAutoNumber_ = static_cast<std::int32_t>(*n);
    ++rowCount_;
}

void TableWriter::flush()
{
    rows_.flush();
    longValues_.flush();
}

} // namespace orvessa::jet4
