#pragma once
// What the peers should show for rows we wrote: the JSON line mdb-reader's
// dump prints (JSON.stringify's form), and the fields mdbtools prints.

#include "orvessa/jet4/EditionDatabase.h"

#include <filesystem>
#include <string>
#include <vector>

namespace expected {

std::string JsonLine(const orvessa::jet4::EntryRow &row);

// mdbtools shows NULL as empty text.
std::vector<std::string> MdbtoolsFields(const orvessa::jet4::EntryRow &row);

// Writes the rows in order, with a fixed creation date.
void WriteEdition(const std::filesystem::path &db, const std::vector<orvessa::jet4::EntryRow> &rows);

} // namespace expected
