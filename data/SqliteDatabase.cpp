#include "data/SqliteDatabase.h"

#include "data/Connection.h"

#include <sqlite3.h>

namespace orvessa::data {
namespace {

Error badQuery(const std::string &detail)
{
    return Error(Error::Kind::BadQuery, "查询语句有误：" + detail);
}

bool onlyBlanks(std::string_view text)
{
    return text.find_first_not_of(" \t\r\n;") == std::string_view::npos;
}

} // namespace

SqliteDatabase::SqliteDatabase()
{
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        sqlite3_close(db_);
        throw std::bad_alloc();
    }
    // Query texts reach nothing but the working copy: no other files.
    sqlite3_limit(db_, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

SqliteDatabase::~SqliteDatabase() { sqlite3_close_v2(db_); }

void SqliteDatabase::execute(const std::string &sql)
{
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw badQuery(lastError());
}

std::string SqliteDatabase::lastError() const { return sqlite3_errmsg(db_); }

SqliteStatement::SqliteStatement(const SqliteDatabase &db, std::string_view text) : db_(db)
{
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(db.handle(), text.data(), static_cast<int>(text.size()), &stmt_, &tail)
        != SQLITE_OK)
        throw badQuery(db.lastError());
    if (!stmt_)
        throw badQuery("查询文本是空的");
    if (!onlyBlanks(text.substr(static_cast<std::size_t>(tail - text.data())))) {
        sqlite3_finalize(stmt_);
        throw badQuery("只能有一条语句");
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

int SqliteStatement::parameterCount() const { return sqlite3_bind_parameter_count(stmt_); }

void SqliteStatement::bindText(int index, std::string_view value)
{
    if (sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8)
        != SQLITE_OK)
        throw badQuery(db_.lastError());
}

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw badQuery(db_.lastError());
}

} // namespace orvessa::data
