#pragma once
// The catalog of a Jet 4 database, the table MSysObjects: one row per object,
// and for a table its name, type, flags and definition page (in `Id`).

#include "WorkingTable.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orvessa::data {

struct CatalogTable {
    std::string name; // as the catalog spells it
    std::uint32_t definitionPage;
};

// The user table named `name` (ASCII letters in any case) among the
// catalog's rows. Throws Error (Damaged) when the catalog lacks a column it
// needs, (NoDataTable) when there is no such table; `path` names the file.
CatalogTable FindUserTable(const WorkingTable &catalog, std::string_view name, const std::string &path);

} // namespace orvessa::data
