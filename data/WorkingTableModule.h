#pragma once
// Shows a WorkingTable to SQLite as a read-only table (a virtual table), in
// its row order, and tells the statement being run which row of it the scan
// stands on: the row keys that map a query's result rows back to the table.

#include <cstddef>
#include <optional>

struct sqlite3;

namespace orvessa::data {

class WorkingTable;

// What the statement being prepared and run does with the working table,
// as the virtual table sees it.
class TableScans {
public:
    // Before preparing a statement.
    void reset() { *this = TableScans(); }

    // The row that the current result row was read from, when every result
    // row stands for exactly one row read in place: the statement opened one
    // scan of the table, which is on a row, and asked for no order (no ORDER
    // BY, GROUP BY or DISTINCT over the table's columns). What else it does
    // (subqueries, joins, functions, sorting by expressions) the caller
    // rules out from the statement itself.
    std::optional<std::size_t> currentRow() const
    {
        if (orderAsked_ || scansOpened_ != 1 || !scanRow_ || *scanRow_ >= rowCount_)
            return std::nullopt;
        return *scanRow_;
    }

    // From the virtual table.
    void orderAsked() { orderAsked_ = true; }
    void scanOpened(const std::size_t *row, std::size_t rowCount)
    {
        ++scansOpened_;
        scanRow_ = row;
        rowCount_ = rowCount;
    }
    void scanClosed(const std::size_t *row)
    {
        if (scanRow_ == row)
            scanRow_ = nullptr;
    }

private:
    bool orderAsked_ = false;
    int scansOpened_ = 0;
    const std::size_t *scanRow_ = nullptr; // the open scan's row
    std::size_t rowCount_ = 0;
};

// Creates table.name() in db over `table`, reporting to `scans`; both must
// outlive db. Throws Error (Damaged) when SQLite refuses the table's columns.
void AddWorkingTable(sqlite3 *db, const WorkingTable &table, TableScans &scans);

} // namespace orvessa::data
