#include "PeerReaders.h"

#include <glib.h>
#include <mdbtools.h>

#include <array>
#include <cstdio>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace peers {

namespace {

std::vector<std::string> Split(const std::string &text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

CommandResult RunChecked(const std::string &commandLine)
{
    CommandResult r = Run(commandLine);
    if (r.exitCode != 0)
        throw std::runtime_error("failed (" + std::to_string(r.exitCode) + "): " + commandLine);
    return r;
}

struct LibmdbDatabase {
    explicit LibmdbDatabase(const std::filesystem::path &db)
    {
        // The program's own settings must not steer the peer.
        g_unsetenv("MDBICONV");
        g_unsetenv("MDBOPTS");
        handle = mdb_open(db.c_str(), MDB_NOFLAGS);
        if (!handle)
            throw std::runtime_error("libmdb cannot open " + db.string());
    }
    ~LibmdbDatabase()
    {
        if (table)
            mdb_free_tabledef(table);
        mdb_close(handle);
    }
    MdbTableDef *OpenEntries(std::size_t bindSize)
    {
        mdb_set_bind_size(handle, bindSize);
        mdb_read_catalog(handle, MDB_ANY);
        table = mdb_read_table_by_name(handle, const_cast<gchar *>("data"), MDB_TABLE);
        if (!table)
            throw std::runtime_error("libmdb finds no table data");
        mdb_read_columns(table);
        mdb_read_indices(table);
        return table;
    }
    MdbHandle *handle = nullptr;
    MdbTableDef *table = nullptr;
};

// Enough for a million characters of text as UTF-8.
constexpr std::size_t LargeBindSize = 8u << 20;

} // namespace

std::string Quoted(const std::string &text)
{
    std::string q = "'";
    for (const char c : text)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

CommandResult Run(const std::string &commandLine)
{
    CommandResult r;
    std::unique_ptr<FILE, int (*)(FILE *)> pipe(popen(commandLine.c_str(), "r"), pclose);
    if (!pipe)
        throw std::runtime_error("cannot run: " + commandLine);
    std::array<char, 65536> buffer;
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe.get()))
        r.output.append(buffer.data(), n);
    const int status = pclose(pipe.release());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::vector<std::string> TablesByMdbTables(const std::filesystem::path &db)
{
    return Split(RunChecked("mdb-tables -S -1 " + Quoted(db)).output, '\n');
}

std::string SchemaByMdbSchema(const std::filesystem::path &db)
{
    return RunChecked("mdb-schema --indexes " + Quoted(db) + " postgres").output;
}

std::vector<std::vector<std::string>> RowsByMdbExport(const std::filesystem::path &db, const std::string &table)
{
    // Separators that no test value holds, so that no quoting is needed.
    const std::string out = RunChecked("mdb-export -H -Q -b hex -d \"$(printf '\\037')\" -R \"$(printf '\\036')\" "
                                       + Quoted(db) + " " + Quoted(table))
                                .output;
    std::vector<std::vector<std::string>> rows;
    for (const auto &line : Split(out, '\x1e')) {
        auto fields = Split(line, '\x1f');
        if (!line.empty() && line.back() == '\x1f')
            fields.emplace_back();
        rows.push_back(std::move(fields));
    }
    return rows;
}

std::vector<std::string> LinesByMdbReader(const std::filesystem::path &db, const std::string &table)
{
    return Split(
        RunChecked("node " + Quoted(ORVESSA_DUMP_TABLE_SCRIPT) + " " + Quoted(db) + " " + Quoted(table)).output, '\n');
}

std::vector<std::vector<std::string>> EntriesByLibmdb(const std::filesystem::path &db)
{
    LibmdbDatabase mdb(db);
    MdbTableDef *table = mdb.OpenEntries(LargeBindSize);
    std::vector<std::string> buffers(table->num_cols, std::string(LargeBindSize, '\0'));
    std::vector<int> lengths(table->num_cols);
    for (unsigned i = 0; i < table->num_cols; ++i)
        mdb_bind_column(table, static_cast<int>(i + 1), buffers[i].data(), &lengths[i]);
    mdb_rewind_table(table);
    std::vector<std::vector<std::string>> rows;
    while (mdb_fetch_row(table)) {
        std::vector<std::string> row;
        for (unsigned i = 0; i < table->num_cols; ++i)
            row.emplace_back(buffers[i].c_str());
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::int32_t> NumbersInIndexOrderByLibmdb(const std::filesystem::path &db)
{
    LibmdbDatabase mdb(db);
    MdbTableDef *table = mdb.OpenEntries(MDB_BIND_SIZE);
    if (table->num_idxs != 1)
        throw std::runtime_error("expected one index on data");
    auto *index = static_cast<MdbIndex *>(g_ptr_array_index(table->indices, 0));
    std::string number(MDB_BIND_SIZE, '\0');
    mdb_bind_column(table, 1, number.data(), nullptr);

    // The walk uses one page buffer, reading a row another: collect the
    // record pointers first.
    std::vector<std::pair<guint32, guint16>> records;
    MdbIndexChain chain{};
    guint32 page = 0;
    guint16 row = 0;
    while (mdb_index_find_next(mdb.handle, index, &chain, &page, &row))
        records.emplace_back(page, row);

    std::vector<std::int32_t> numbers;
    for (const auto &[p, r] : records) {
        mdb_read_pg(mdb.handle, p);
        table->cur_phys_pg = p;
        if (!mdb_read_row(table, r))
            throw std::runtime_error("libmdb cannot read a row the index points to");
        numbers.push_back(std::stoi(number.c_str()));
    }
    return numbers;
}

HeaderLocale HeaderLocaleByLibmdb(const std::filesystem::path &db)
{
    LibmdbDatabase mdb(db);
    return {mdb.handle->f->lang_id, mdb.handle->f->code_page};
}

} // namespace peers
