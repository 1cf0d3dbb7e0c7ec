#pragma once
// The rows of the catalog MSysObjects: the containers, system tables and
// documents an empty Access 2000 database lists, and the user table.

#include "Jet4Row.h"

#include <cstdint>
#include <vector>

namespace orvessa::jet4 {

struct CatalogPages {
    std::uint32_t catalog;       // MSysObjects
    std::uint32_t accessControl; // MSysACEs
    std::uint32_t queries;       // MSysQueries
    std::uint32_t relationships; // MSysRelationships
    std::uint32_t accessObjects; // MSysAccessObjects
    std::uint32_t userTable;     // data
};

// In the column order of CatalogTableSchema().
std::vector<std::vector<Value>> CatalogRows(const CatalogPages &pages, std::u16string_view userTableName, double date);

// A property blob ("MR2") holding one text property of the object itself.
Bytes TextPropertyBlob(std::u16string_view name, std::u16string_view value);

} // namespace orvessa::jet4
