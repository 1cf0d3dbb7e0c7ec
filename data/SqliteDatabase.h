#pragma once
// Short-lived RAII wrappers over SQLite: the window never sees a handle.
// SqliteStatement is owned by its caller; the sqlite3 connection in
// SqliteDatabase is shared by every statement on it and must outlive them.

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace orvessa::data {

class SqliteDatabase {
public:
    SqliteDatabase();  // a private in-memory database
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    sqlite3 *handle() const { return db_; }
    // Runs statements that return nothing; throws Error (BadQuery).
    void execute(const std::string &sql);
    std::string lastError() const;

private:
    sqlite3 *db_ = nullptr;
};

class SqliteStatement {
public:
    // Throws Error (BadQuery) when the text does not parse or holds more than
    // one statement.
    SqliteStatement(const SqliteDatabase &db, std::string_view text);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    sqlite3_stmt *handle() const { return stmt_; }
    int parameterCount() const;
    void bindText(int index, std::string_view value);  // index from 1
    bool step();  // true while a row is there; throws Error (BadQuery)

private:
    const SqliteDatabase &db_;
    sqlite3_stmt *stmt_ = nullptr;
};

} // namespace orvessa::data
