#include "WorkingTableModule.h"

#include "WorkingTable.h"
#include "orvessa/data/Connection.h"

#include <sqlite3.h>

#include <memory>
#include <string>

namespace orvessa::data {
namespace {

struct Table : sqlite3_vtab {
    const WorkingTable *rows;
    TableScans *scans;
};

struct Source {
    const WorkingTable *rows;
    TableScans *scans;
};

struct Cursor : sqlite3_vtab_cursor {
    std::size_t row = 0;
};

std::string Quoted(const std::string &identifier)
{
    std::string out = "\"";
    for (const char c : identifier) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + '"';
}

int Connect(sqlite3 *db, void *aux, int, const char *const *, sqlite3_vtab **out, char **error)
{
    const auto &source = *static_cast<const Source *>(aux);
    const WorkingTable *rows = source.rows;
    std::string declaration = "CREATE TABLE x(";
    for (std::size_t i = 0; i < rows->columns().size(); ++i) {
        const WorkingColumn &column = rows->columns()[i];
        declaration += (i ? ", " : "") + Quoted(column.name) + ' ' + column.declaredType;
    }
    declaration += ')';
    if (const int rc = sqlite3_declare_vtab(db, declaration.c_str()); rc != SQLITE_OK) {
        *error = sqlite3_mprintf("%s", sqlite3_errmsg(db));
        return rc;
    }
    sqlite3_vtab_config(db, SQLITE_VTAB_INNOCUOUS);
    auto table = std::make_unique<Table>();
    table->rows = rows;
    table->scans = source.scans;
    *out = table.release();
    return SQLITE_OK;
}

int Disconnect(sqlite3_vtab *table)
{
    delete static_cast<Table *>(table);
    return SQLITE_OK;
}

// Every query reads the rows in order; SQLite applies the WHERE clause itself,
// and sorts, groups or removes duplicates where the statement asks for it.
int BestIndex(sqlite3_vtab *vtab, sqlite3_index_info *info)
{
    auto *table = static_cast<Table *>(vtab);
    if (info->nOrderBy > 0)
        table->scans->orderAsked();
    const auto rows = static_cast<double>(table->rows->rowCount());
    info->estimatedCost = rows + 1;
    info->estimatedRows = static_cast<sqlite3_int64>(rows);
    return SQLITE_OK;
}

int Open(sqlite3_vtab *vtab, sqlite3_vtab_cursor **out)
{
    auto *table = static_cast<Table *>(vtab);
    auto *cursor = new Cursor();
    table->scans->scanOpened(&cursor->row, table->rows->rowCount());
    *out = cursor;
    return SQLITE_OK;
}

int Close(sqlite3_vtab_cursor *cursor)
{
    static_cast<Table *>(cursor->pVtab)->scans->scanClosed(&static_cast<Cursor *>(cursor)->row);
    delete static_cast<Cursor *>(cursor);
    return SQLITE_OK;
}

int Filter(sqlite3_vtab_cursor *cursor, int, const char *, int, sqlite3_value **)
{
    static_cast<Cursor *>(cursor)->row = 0;
    return SQLITE_OK;
}

int Next(sqlite3_vtab_cursor *cursor)
{
    ++static_cast<Cursor *>(cursor)->row;
    return SQLITE_OK;
}

const WorkingTable &RowsOf(sqlite3_vtab_cursor *cursor)
{
    return *static_cast<Table *>(cursor->pVtab)->rows;
}

int Eof(sqlite3_vtab_cursor *cursor)
{
    return static_cast<Cursor *>(cursor)->row >= RowsOf(cursor).rowCount();
}

int Column(sqlite3_vtab_cursor *cursor, sqlite3_context *context, int index)
{
    const WorkingTable &rows = RowsOf(cursor);
    const Cell &cell = rows.cell(static_cast<Cursor *>(cursor)->row, static_cast<std::size_t>(index));
    switch (cell.type) {
    case ValueType::Null:
        sqlite3_result_null(context);
        break;
    case ValueType::Integer:
        sqlite3_result_int64(context, cell.integer);
        break;
    case ValueType::Real:
        sqlite3_result_double(context, cell.real);
        break;
    case ValueType::Text: {
        // The stored bytes in place, not a copy (they never change while the
        // table lives): the LIKE function may recognise them (TextStore).
        const std::string_view text = rows.texts().text(cell.text);
        sqlite3_result_text(context, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        break;
    }
    case ValueType::Blob: {
        const std::string_view bytes = rows.texts().text(cell.text);
        sqlite3_result_blob(context, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
        break;
    }
    }
    return SQLITE_OK;
}

int Rowid(sqlite3_vtab_cursor *cursor, sqlite3_int64 *out)
{
    *out = static_cast<sqlite3_int64>(static_cast<Cursor *>(cursor)->row);
    return SQLITE_OK;
}

sqlite3_module MakeModule()
{
    sqlite3_module module{};
    module.iVersion = 1;
    module.xCreate = Connect;
    module.xConnect = Connect;
    module.xBestIndex = BestIndex;
    module.xDisconnect = Disconnect;
    module.xDestroy = Disconnect;
    module.xOpen = Open;
    module.xClose = Close;
    module.xFilter = Filter;
    module.xNext = Next;
    module.xEof = Eof;
    module.xColumn = Column;
    module.xRowid = Rowid;
    return module;
}

const sqlite3_module Module = MakeModule();
constexpr char ModuleName[] = "orvessa_working_table";

} // namespace

void AddWorkingTable(sqlite3 *db, const WorkingTable &table, TableScans &scans)
{
    char *message = nullptr;
    const std::string create = "CREATE VIRTUAL TABLE " + Quoted(table.name()) + " USING " + ModuleName;
    if (sqlite3_create_module_v2(db, ModuleName, &Module, new Source{&table, &scans},
                                 [](void *source) { delete static_cast<Source *>(source); })
            != SQLITE_OK
        || sqlite3_exec(db, create.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string detail = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw Error(Error::Kind::Damaged, "表“" + table.name() + "”无法载入：" + detail);
    }
}

} // namespace orvessa::data
