#pragma once
// Shows a WorkingTable to SQLite as a read-only table (a virtual table), in
// its row order. Text is handed over as the stored bytes themselves, so that
// LIKE and the query's result recognise the working copy's own values.

struct sqlite3;

namespace orvessa::data {

class WorkingTable;

// Creates table.name() in db over `table`, which must outlive db.
// Throws Error (Damaged) when SQLite refuses the table's columns.
void addWorkingTable(sqlite3 *db, const WorkingTable &table);

} // namespace orvessa::data
