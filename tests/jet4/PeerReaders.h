#pragma once
// The readers we did not write, run on a database file: mdbtools' commands,
// libmdb itself (for what the commands cannot show) and the npm package
// mdb-reader (through tests/js/dump-table.mjs).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace peers {

struct CommandResult {
    int exitCode = -1;
    std::string output; // stdout
};

// Runs a shell command line; stderr is left to the test log.
CommandResult Run(const std::string &commandLine);

// Single-quoted for the shell.
std::string Quoted(const std::string &text);

// mdb-tables -S -1: every table name, system tables included.
std::vector<std::string> TablesByMdbTables(const std::filesystem::path &db);

// mdb-schema with the indexes, in the postgres dialect (the one that prints them).
std::string SchemaByMdbSchema(const std::filesystem::path &db);

// mdb-export of a table without a header: one vector of fields per row.
// mdbtools shows NULL as empty text and caps each value at 200,000 bytes;
// binary values come as hexadecimal digits.
std::vector<std::vector<std::string>> RowsByMdbExport(const std::filesystem::path &db, const std::string &table);

// mdb-reader: the columns as one JSON line, then one JSON array per row.
std::vector<std::string> LinesByMdbReader(const std::filesystem::path &db, const std::string &table);

// libmdb read with a bind size above the longest value: every field of
// every row of `data` as UTF-8, NULL as empty text.
std::vector<std::vector<std::string>> EntriesByLibmdb(const std::filesystem::path &db);

// libmdb's walk of the index "ID" of `data`: 编号 of the rows in index order.
std::vector<std::int32_t> NumbersInIndexOrderByLibmdb(const std::filesystem::path &db);

struct HeaderLocale {
    int languageId = 0;
    int codePage = 0;
};
HeaderLocale HeaderLocaleByLibmdb(const std::filesystem::path &db);

} // namespace peers
