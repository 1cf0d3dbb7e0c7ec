#pragma once
// A short-lived RAII wrapper over one SQLite statement: no sqlite3_stmt
// leaves this file. The connection it is prepared on (WorkingDatabase)
// must outlive it.

#include "ValueType.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace orvessa::data {

// What a statement reads, as SQLite reports it while preparing it.
struct StatementReads {
    int selects = 0;                    // SELECTs, subqueries and compound parts included
    std::vector<std::string> tables;    // every table a column is read from, once each
    std::vector<std::string> functions; // every function called, once each
};

// The table and column a result column is read from, unchanged.
struct ColumnOrigin {
    std::string table;
    std::string column;
};

class SqliteStatement {
public:
    // Throws Error (BadQuery) when the text does not parse or holds more than
    // one statement.
    SqliteStatement(sqlite3 *db, std::string_view text);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    const StatementReads &reads() const { return reads_; }
    bool readOnly() const;

    int parameterCount() const;
    void bindText(int index, std::string_view value); // index from 1

    int columnCount() const;
    std::string columnName(int column) const;
    std::string declaredType(int column) const; // "" for an expression
    std::optional<ColumnOrigin> columnOrigin(int column) const;

    // True while a row is there; throws Error (BadQuery).
    bool step();
    // Whether the rows so far went through a sort (ORDER BY, GROUP BY).
    bool sorted() const;

    // The current row's values, column from 0.
    ValueType type(int column) const;
    std::int64_t integer(int column) const;
    // Text and blobs: the bytes where SQLite keeps them, valid until the
    // next step (text is not copied to add a terminator). Numbers: their
    // text form.
    std::string_view bytes(int column) const;
    // The size in bytes of a text or blob, which is not read for it.
    std::size_t size(int column) const;

private:
    sqlite3 *db_;
    sqlite3_stmt *stmt_ = nullptr;
    StatementReads reads_;
};

} // namespace orvessa::data
