#pragma once
// The in-memory SQLite database the queries run on: the working table as a
// table of its own name, and LIKE replaced by ours (LikeFunction.h).

#include "SqliteDatabase.h"
#include "WorkingTable.h"
#include "WorkingTableModule.h"

#include <memory>

namespace orvessa::data {

class WorkingDatabase {
public:
    explicit WorkingDatabase(WorkingTable table);
    ~WorkingDatabase();

    const SqliteDatabase &sqlite() const { return sqlite_; }
    WorkingTable &table() { return *table_; }
    const WorkingTable &table() const { return *table_; }
    // How the statement being run reads the table: its row keys.
    TableScans &scans() { return *scans_; }

private:
    // Both before sqlite_: they outlive the database.
    std::unique_ptr<WorkingTable> table_;
    std::unique_ptr<TableScans> scans_;
    SqliteDatabase sqlite_;
};

} // namespace orvessa::data
