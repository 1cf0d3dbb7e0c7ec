#pragma once
// Writes an edition: a Jet 4 database holding the system tables of an empty
// Access 2000 database and the table `data`, with its rows streamed to disk
// as they are appended.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace orvessa::jet4 {

class PageFile;
class TableWriter;

// One row of `data`; texts are UTF-8, nullopt is NULL.
struct EntryRow {
    std::int32_t number = 0;
    std::optional<std::string> title;
    std::optional<std::string> summary; // 内容1
    std::optional<std::string> content; // 内容2, stored as given
    std::optional<std::string> picture;
};

// A value of a row that `data` cannot hold: its column's number (0 编号,
// 1 标题, 2 内容1, 3 内容2, 4 图片) and why.
struct RowFault {
    std::size_t column;
    std::string what;
};

// What append refuses in `row`, found without writing; nullopt when it takes
// the row. For a check of a whole source before anything is written.
std::optional<RowFault> EntryRowFault(const EntryRow &row);

// Jet's date form of a time given in seconds since 1970-01-01 UTC: days
// since 1899-12-30.
double JetDateFromUnixSeconds(std::int64_t seconds);

class EditionDatabaseWriter {
public:
    // creationDate in Jet's form (days since 1899-12-30); it goes into the
    // header and the catalog.
    EditionDatabaseWriter(const std::filesystem::path &target, double creationDate);
    ~EditionDatabaseWriter();

    // Rows keep the order in which they are appended. Throws
    // std::invalid_argument for a value the table cannot hold.
    void append(const EntryRow &row);

    // Finishes the file and renames it into place. Without Commit nothing
    // appears at the target.
    void commit();

private:
    double creationDate_;
    std::unique_ptr<PageFile> file_;
    std::unique_ptr<TableWriter> catalog_;
    std::unique_ptr<TableWriter> entries_;
};

} // namespace orvessa::jet4
