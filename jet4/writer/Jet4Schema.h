#pragma once
// What a table is made of: its columns and indexes, in the terms the table
// definition page needs. The system tables an empty Access 2000 database
// holds, and the table `data`, are given here as such schemas.

#include "orvessa/jet4/Jet4Format.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvessa::jet4 {

struct ColumnSchema {
    std::u16string name;
    ColumnType type;
    std::uint16_t storedLength = 0; // bytes; 0 for memo and OLE
    bool fixedLength = false;
    bool autoNumber = false;
    bool compressedUnicode = false;
    bool systemMarker = false;
    bool accountMarker = false;
    // Filled in by LayOutColumns.
    std::uint16_t number = 0;
    std::uint16_t variableIndex = 0;
    std::uint16_t fixedOffset = 0;
};

struct IndexSchema {
    std::u16string name;
    std::vector<std::uint16_t> columns; // column numbers, all ascending
    std::uint8_t flags = IndexModernMarker;
    bool primaryKey = false;
};

struct TableSchema {
    std::u16string name;
    bool system = false;
    std::vector<ColumnSchema> columns;
    std::vector<IndexSchema> indexes;

    std::size_t variableColumnCount() const;
    bool hasLongValueColumns() const;
};

// Numbers the columns in their given order and assigns fixed offsets and
// variable-offset slots.
void LayOutColumns(TableSchema &table);

bool IsLongValue(ColumnType type);

// Bytes a fixed column occupies in the fixed area of a row (a Boolean lives
// in the null mask and occupies none).
std::uint16_t FixedAreaBytes(const ColumnSchema &column);

// The table `data`: 编号, 标题, 内容1, 内容2, 图片 and the index "ID" on 编号.
TableSchema EntryTableSchema();

TableSchema CatalogTableSchema();       // MSysObjects
TableSchema AccessControlTableSchema(); // MSysACEs
TableSchema QueryTableSchema();         // MSysQueries
TableSchema RelationshipTableSchema();  // MSysRelationships
TableSchema AccessObjectTableSchema();  // MSysAccessObjects

} // namespace orvessa::jet4
