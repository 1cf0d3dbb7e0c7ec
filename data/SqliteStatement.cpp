#include "SqliteStatement.h"

#include "orvessa/data/Connection.h"

#include <sqlite3.h>

#include <algorithm>
#include <new>
#include <string>

namespace orvessa::data {
namespace {

Error BadQuery(const std::string &detail)
{
    return Error(Error::Kind::BadQuery, "查询语句有误：" + detail);
}

bool OnlyBlanks(std::string_view text)
{
    return text.find_first_not_of(" \t\r\n;") == std::string_view::npos;
}

void AddOnce(std::vector<std::string> &names, const char *name)
{
    if (name && std::find(names.begin(), names.end(), name) == names.end())
        names.emplace_back(name);
}

// Notes what the statement being prepared reads; refuses nothing.
int NoteReads(void *reads, int action, const char *first, const char *second, const char *, const char *)
{
    auto &noted = *static_cast<StatementReads *>(reads);
    switch (action) {
    case SQLITE_SELECT:
        ++noted.selects;
        break;
    case SQLITE_READ:
        AddOnce(noted.tables, first);
        break;
    case SQLITE_FUNCTION:
        AddOnce(noted.functions, second);
        break;
    default:
        break;
    }
    return SQLITE_OK;
}

} // namespace

SqliteStatement::SqliteStatement(sqlite3 *db, std::string_view text)
    : db_(db)
{
    const char *tail = nullptr;
    sqlite3_set_authorizer(db, NoteReads, &reads_);
    const int rc = sqlite3_prepare_v2(db, text.data(), static_cast<int>(text.size()), &stmt_, &tail);
    sqlite3_set_authorizer(db, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw BadQuery(sqlite3_errmsg(db));
    if (!stmt_)
        throw BadQuery("查询文本是空的");
    if (!OnlyBlanks(text.substr(static_cast<std::size_t>(tail - text.data())))) {
        sqlite3_finalize(stmt_);
        throw BadQuery("只能有一条语句");
    }
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(stmt_);
}

bool SqliteStatement::readOnly() const
{
    return sqlite3_stmt_readonly(stmt_) != 0;
}

int SqliteStatement::parameterCount() const
{
    return sqlite3_bind_parameter_count(stmt_);
}

void SqliteStatement::bindText(int index, std::string_view value)
{
    if (sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
        throw BadQuery(sqlite3_errmsg(db_));
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(stmt_);
}

std::string SqliteStatement::columnName(int column) const
{
    const char *name = sqlite3_column_name(stmt_, column);
    if (!name)
        throw std::bad_alloc();
    return name;
}

std::string SqliteStatement::declaredType(int column) const
{
    const char *type = sqlite3_column_decltype(stmt_, column);
    return type ? type : "";
}

std::optional<ColumnOrigin> SqliteStatement::columnOrigin(int column) const
{
    const char *table = sqlite3_column_table_name(stmt_, column);
    const char *origin = sqlite3_column_origin_name(stmt_, column);
    if (!table || !origin)
        return std::nullopt;
    return ColumnOrigin{table, origin};
}

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw BadQuery(sqlite3_errmsg(db_));
}

bool SqliteStatement::sorted() const
{
    return sqlite3_stmt_status(stmt_, SQLITE_STMTSTATUS_SORT, 0) != 0;
}

ValueType SqliteStatement::type(int column) const
{
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER:
        return ValueType::Integer;
    case SQLITE_FLOAT:
        return ValueType::Real;
    case SQLITE_TEXT:
        return ValueType::Text;
    case SQLITE_BLOB:
        return ValueType::Blob;
    default:
        return ValueType::Null;
    }
}

std::int64_t SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

std::string_view SqliteStatement::bytes(int column) const
{
    const int kind = sqlite3_column_type(stmt_, column);
    const void *data = kind == SQLITE_TEXT || kind == SQLITE_BLOB ? sqlite3_column_blob(stmt_, column)
                                                                  : sqlite3_column_text(stmt_, column);
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column));
    return {data ? static_cast<const char *>(data) : "", size};
}

std::size_t SqliteStatement::size(int column) const
{
    return static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column));
}

} // namespace orvessa::data
