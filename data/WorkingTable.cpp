#include "WorkingTable.h"

namespace orvessa::data {

WorkingTable::WorkingTable(std::string name, std::vector<WorkingColumn> columns)
    : name_(std::move(name))
    , columns_(std::move(columns))
{}

std::size_t WorkingTable::addRow()
{
    const std::size_t row = rowCount();
    cells_.resize(cells_.size() + columns_.size());
    return row;
}

void WorkingTable::setNull(std::size_t row, std::size_t column)
{
    at(row, column) = Cell();
}

void WorkingTable::setInteger(std::size_t row, std::size_t column, std::int64_t value)
{
    Cell &cell = at(row, column);
    cell.type = ValueType::Integer;
    cell.integer = value;
}

void WorkingTable::setReal(std::size_t row, std::size_t column, double value)
{
    Cell &cell = at(row, column);
    cell.type = ValueType::Real;
    cell.real = value;
}

void WorkingTable::setText(std::size_t row, std::size_t column, std::string_view value)
{
    setStored(row, column, ValueType::Text, texts_.add(value));
}

void WorkingTable::setTextWritten(std::size_t row, std::size_t column, std::size_t maxSize,
                                  const std::function<std::size_t(char *out)> &write)
{
    setStored(row, column, ValueType::Text, texts_.addWritten(maxSize, write));
}

void WorkingTable::setBlob(std::size_t row, std::size_t column, std::string_view value)
{
    setStored(row, column, ValueType::Blob, texts_.add(value));
}

void WorkingTable::setStored(std::size_t row, std::size_t column, ValueType type, TextStore::Id id)
{
    Cell &cell = at(row, column);
    cell.type = type;
    cell.text = id;
}

} // namespace orvessa::data
