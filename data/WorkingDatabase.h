#pragma once
// The private in-memory SQLite database the queries run on: the working
// table as a table of its own name, and LIKE replaced by ours
// (LikeFunction.h). Statements on it go through SqliteStatement.

#include "WorkingTable.h"
#include "WorkingTableModule.h"

#include <memory>

struct sqlite3;

namespace orvessa::data {

class WorkingDatabase {
public:
    explicit WorkingDatabase(WorkingTable table);
    ~WorkingDatabase();
    WorkingDatabase(const WorkingDatabase &) = delete;
    WorkingDatabase &operator=(const WorkingDatabase &) = delete;

    sqlite3 *sqlite() const { return db_; }
    WorkingTable &table() { return *table_; }
    const WorkingTable &table() const { return *table_; }
    // How the statement being run reads the table: its row keys.
    TableScans &scans() { return *scans_; }

private:
    // Both outlive the SQLite connection, which reads them until it closes.
    std::unique_ptr<WorkingTable> table_;
    std::unique_ptr<TableScans> scans_;
    sqlite3 *db_ = nullptr;
};

} // namespace orvessa::data
