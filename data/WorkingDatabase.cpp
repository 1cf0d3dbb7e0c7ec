#include "WorkingDatabase.h"

#include "LikeFunction.h"

#include <sqlite3.h>

#include <new>

namespace orvessa::data {

WorkingDatabase::WorkingDatabase(WorkingTable table)
    : table_(std::make_unique<WorkingTable>(std::move(table)))
    , scans_(std::make_unique<TableScans>())
{
    // One thread uses a connection: SQLite need not lock it on every call.
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        sqlite3_close(db_);
        throw std::bad_alloc();
    }
    // Query texts reach nothing but the working copy: no other files.
    sqlite3_limit(db_, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    try {
        RegisterLike(db_, table_->texts());
        AddWorkingTable(db_, *table_, *scans_);
    } catch (...) {
        sqlite3_close_v2(db_);
        throw;
    }
}

WorkingDatabase::~WorkingDatabase()
{
    sqlite3_close_v2(db_);
}

} // namespace orvessa::data
