#include "data/Query.h"

#include "data/Connection.h"
#include "data/ConnectionState.h"
#include "data/SqliteDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <map>

namespace orvessa::data {
namespace {

// One field of one result row. The bytes are either the working copy's own
// (no copy for the common case) or the result's.
struct ResultCell {
    const char *data = nullptr;
    std::uint32_t size = 0;
    bool null = true;
};

[[noreturn]] void closedError(const char *operation)
{
    throw Error(Error::Kind::QueryClosed, std::string("查询没有打开，不能") + operation + "。");
}

} // namespace

struct Query::State {
    Connection *connection;
    std::vector<std::string> lines;
    std::map<int, std::string> parameters;
    Observer observer;

    bool open = false;
    std::vector<std::string> fieldNames;
    std::vector<int> baseColumns;   // by field: column of the working table, or -1
    std::vector<ResultCell> cells;  // row by row
    std::vector<long> baseRows;     // by row: row of the working table, or -1
    std::deque<std::string> owned;  // bytes of cells that are not the working copy's
    int currentRow = -1;

    std::size_t rowCount() const { return fieldNames.empty() ? 0 : cells.size() / fieldNames.size(); }

    void requireOpen(const char *operation) const
    {
        if (!open)
            closedError(operation);
    }

    ResultCell own(std::string bytes)
    {
        owned.push_back(std::move(bytes));
        return {owned.back().data(), static_cast<std::uint32_t>(owned.back().size()), false};
    }
};

Query::Query(Connection &connection) : state_(std::make_unique<State>())
{
    state_->connection = &connection;
    connection.state_->queries.push_back(this);
}

Query::~Query()
{
    if (Connection *connection = state_->connection) {
        auto &queries = connection->state_->queries;
        queries.erase(std::remove(queries.begin(), queries.end(), this), queries.end());
    }
}

void Query::detach()
{
    close();
    state_->connection = nullptr;
}

void Query::clearText()
{
    close();
    state_->lines.clear();
    state_->parameters.clear();
}

void Query::addText(std::string_view line)
{
    close();
    state_->lines.emplace_back(line);
}

std::string Query::text() const
{
    std::string joined;
    for (std::size_t i = 0; i < state_->lines.size(); ++i)
        joined += (i ? "\n" : "") + state_->lines[i];
    return joined;
}

void Query::setParameter(int index, std::string value)
{
    if (index < 0)
        throw Error(Error::Kind::BadQuery, "查询语句有误：参数序号不能为负。");
    state_->parameters[index] = std::move(value);
}

void Query::open()
{
    State &s = *state_;
    if (s.open)
        return;
    if (!s.connection)
        throw Error(Error::Kind::QueryClosed, "查询的连接已不存在。");
    s.connection->open();
    WorkingDatabase &database = *s.connection->state_->database;
    const WorkingTable &table = database.table();
    SqliteStatement statement(database.sqlite(), text());
    sqlite3_stmt *stmt = statement.handle();
    const int fields = sqlite3_column_count(stmt);
    if (fields == 0 || !sqlite3_stmt_readonly(stmt))
        throw Error(Error::Kind::BadQuery, "查询语句有误：只能执行返回记录的查询。");
    const int parameterCount = statement.parameterCount();
    for (const auto &[index, value] : s.parameters) {
        if (index >= parameterCount)
            throw Error(Error::Kind::BadQuery, "查询语句有误：没有第 " + std::to_string(index + 1) + " 个参数。");
        statement.bindText(index + 1, value);
    }
    for (int index = 0; index < parameterCount; ++index) {
        if (!s.parameters.count(index))
            throw Error(Error::Kind::BadQuery, "查询语句有误：第 " + std::to_string(index + 1) + " 个参数没有值。");
    }

    std::vector<std::string> names;
    std::vector<int> baseColumns;
    for (int field = 0; field < fields; ++field) {
        names.emplace_back(sqlite3_column_name(stmt, field));
        int base = -1;
        const char *origin = sqlite3_column_origin_name(stmt, field);
        const char *originTable = sqlite3_column_table_name(stmt, field);
        if (origin && originTable && table.name() == originTable) {
            const auto &columns = table.columns();
            for (std::size_t c = 0; c < columns.size(); ++c) {
                if (columns[c].name == origin)
                    base = static_cast<int>(c);
            }
        }
        baseColumns.push_back(base);
    }

    std::vector<ResultCell> cells;
    std::vector<long> baseRows;
    s.owned.clear();
    while (statement.step()) {
        long baseRow = -1;
        for (int field = 0; field < fields; ++field) {
            ResultCell cell;
            const int type = sqlite3_column_type(stmt, field);
            if (type == SQLITE_NULL) {
                cells.push_back(cell);
                continue;
            }
            // Text as a blob: its bytes where they are, the working copy's own
            // for its values (sqlite3_column_text would copy them first).
            const char *bytes = type == SQLITE_BLOB || type == SQLITE_TEXT
                                    ? static_cast<const char *>(sqlite3_column_blob(stmt, field))
                                    : reinterpret_cast<const char *>(sqlite3_column_text(stmt, field));
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt, field));
            const auto stored = bytes ? table.texts().find(bytes) : std::nullopt;
            if (stored) {
                const std::string_view text = table.texts().text(*stored);
                cell = {text.data(), static_cast<std::uint32_t>(text.size()), false};
                if (baseRow < 0)
                    baseRow = static_cast<long>(table.rowOfText(*stored));
            } else {
                cell = s.own(std::string(bytes ? bytes : "", size));
            }
            cells.push_back(cell);
        }
        baseRows.push_back(baseRow);
    }

    s.fieldNames = std::move(names);
    s.baseColumns = std::move(baseColumns);
    s.cells = std::move(cells);
    s.baseRows = std::move(baseRows);
    s.open = true;
    s.currentRow = s.rowCount() ? 0 : -1;
    if (s.observer.opened)
        s.observer.opened();
}

void Query::close()
{
    State &s = *state_;
    if (!s.open)
        return;
    s.open = false;
    s.fieldNames.clear();
    s.baseColumns.clear();
    s.cells.clear();
    s.baseRows.clear();
    s.owned.clear();
    s.currentRow = -1;
    if (s.observer.closed)
        s.observer.closed();
}

bool Query::isOpen() const { return state_->open; }

int Query::recordCount() const
{
    state_->requireOpen("读取记录数");
    return static_cast<int>(state_->rowCount());
}

bool Query::eof() const
{
    state_->requireOpen("判断是否到达末尾");
    return state_->rowCount() == 0;
}

int Query::fieldCount() const
{
    state_->requireOpen("读取字段数");
    return static_cast<int>(state_->fieldNames.size());
}

std::string Query::fieldName(int field) const
{
    state_->requireOpen("读取字段名");
    if (field < 0 || field >= fieldCount())
        throw Error(Error::Kind::BadQuery, "没有第 " + std::to_string(field + 1) + " 个字段。");
    return state_->fieldNames[static_cast<std::size_t>(field)];
}

int Query::currentRow() const
{
    state_->requireOpen("读取当前行");
    return state_->currentRow;
}

void Query::setCurrentRow(int row)
{
    State &s = *state_;
    s.requireOpen("移动当前行");
    if (s.rowCount() == 0)
        return;
    const int clamped = std::clamp(row, 0, static_cast<int>(s.rowCount()) - 1);
    if (clamped == s.currentRow)
        return;
    s.currentRow = clamped;
    if (s.observer.currentRowChanged)
        s.observer.currentRowChanged(clamped);
}

void Query::moveBy(int rows)
{
    state_->requireOpen("移动当前行");
    // Wider than int so that a large step cannot overflow before clamping.
    const long long target = static_cast<long long>(state_->currentRow) + rows;
    setCurrentRow(static_cast<int>(std::clamp<long long>(target, 0, std::max<long long>(recordCount() - 1, 0))));
}

std::string Query::fieldAsText(int field) const
{
    state_->requireOpen("读取字段");
    if (state_->currentRow < 0)
        throw Error(Error::Kind::NoCurrentRow, "结果是空的，没有当前行。");
    return value(state_->currentRow, field).value_or(std::string());
}

std::optional<std::string> Query::value(int row, int field) const
{
    const State &s = *state_;
    s.requireOpen("读取字段");
    if (row < 0 || row >= static_cast<int>(s.rowCount()) || field < 0
        || field >= static_cast<int>(s.fieldNames.size()))
        throw Error(Error::Kind::BadQuery, "第 " + std::to_string(row + 1) + " 行第 "
                                               + std::to_string(field + 1) + " 个字段不存在。");
    const ResultCell &cell = s.cells[static_cast<std::size_t>(row) * s.fieldNames.size()
                                     + static_cast<std::size_t>(field)];
    if (cell.null)
        return std::nullopt;
    return std::string(cell.data, cell.size);
}

void Query::setValue(int row, int field, std::optional<std::string> newValue)
{
    State &s = *state_;
    value(row, field);  // checks that the query is open and the cell exists
    const int column = s.baseColumns[static_cast<std::size_t>(field)];
    const long baseRow = s.baseRows[static_cast<std::size_t>(row)];
    if (column < 0 || baseRow < 0)
        throw Error(Error::Kind::BadValue, "字段“" + s.fieldNames[static_cast<std::size_t>(field)]
                                               + "”不能修改。");
    WorkingTable &table = s.connection->state_->database->table();
    const auto r = static_cast<std::size_t>(baseRow);
    const auto c = static_cast<std::size_t>(column);
    ResultCell &cell = s.cells[static_cast<std::size_t>(row) * s.fieldNames.size()
                               + static_cast<std::size_t>(field)];
    const WorkingColumn &target = table.columns()[c];
    if (!newValue) {
        table.setNull(r, c);
        cell = ResultCell();
    } else if (target.type == ValueType::Integer) {
        std::int64_t number = 0;
        const char *end = newValue->data() + newValue->size();
        const auto [ptr, ec] = std::from_chars(newValue->data(), end, number);
        if (ec != std::errc() || ptr != end)
            throw Error(Error::Kind::BadValue, "“" + *newValue + "”不是“" + target.name + "”可用的整数。");
        table.setInteger(r, c, number);
        cell = s.own(std::to_string(number));
    } else if (target.type == ValueType::Real) {
        char *end = nullptr;
        const double number = std::strtod(newValue->c_str(), &end);
        if (newValue->empty() || end != newValue->c_str() + newValue->size() || !std::isfinite(number))
            throw Error(Error::Kind::BadValue, "“" + *newValue + "”不是“" + target.name + "”可用的数。");
        table.setReal(r, c, number);
        cell = s.own(*newValue);
    } else {
        if (target.type == ValueType::Blob)
            table.setBlob(r, c, *newValue);
        else
            table.setText(r, c, *newValue);
        const std::string_view stored = table.texts().text(table.cell(r, c).text);
        cell = {stored.data(), static_cast<std::uint32_t>(stored.size()), false};
    }
    if (s.observer.valueChanged)
        s.observer.valueChanged(row, field);
}

void Query::setObserver(Observer observer) { state_->observer = std::move(observer); }

} // namespace orvessa::data
