#include "orvessa/data/Query.h"

#include "AsciiCase.h"
#include "ConnectionState.h"
#include "SqliteStatement.h"
#include "orvessa/data/Connection.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <map>

namespace orvessa::data {
namespace {

// One field of one result row: a number, a text of the working copy (no
// copy for the common case), or bytes the result holds itself.
struct ResultCell {
    enum class Kind : std::uint8_t { Null, Integer, Stored, Owned };
    Kind kind = Kind::Null;
    std::int64_t value = 0; // the integer, the text's id in the working copy, or an index in `owned`
};

// What the result's fields are, found before any row is fetched.
struct ResultColumns {
    std::vector<std::string> names;
    std::vector<int> baseColumns; // by field: the working table's column it shows, or -1
    // Whether each result row can stand for one row of the working table:
    // one plain SELECT that reads nothing but the working table and calls
    // no function but LIKE (aggregates, window functions and subqueries
    // combine or reorder rows). The scan itself rules out the rest.
    bool rowsKeyed = false;
};

// A result row's key when it may stand for several rows of the table, or for
// none; and when it was appended and has no row in the table yet.
constexpr long UnkeyedRow = -1;
constexpr long NewRow = -2;

[[noreturn]] void closedError(const char *operation)
{
    throw Error(Error::Kind::QueryClosed, std::string("查询没有打开，不能") + operation + "。");
}

void BindParameters(SqliteStatement &statement, const std::map<int, std::string> &parameters)
{
    const int parameterCount = statement.parameterCount();
    for (const auto &[index, value] : parameters) {
        if (index >= parameterCount)
            throw Error(Error::Kind::BadQuery, "查询语句有误：没有第 " + std::to_string(index + 1) + " 个参数。");
        statement.bindText(index + 1, value);
    }
    for (int index = 0; index < parameterCount; ++index) {
        if (!parameters.count(index))
            throw Error(Error::Kind::BadQuery, "查询语句有误：第 " + std::to_string(index + 1) + " 个参数没有值。");
    }
}

ResultColumns DescribeColumns(const SqliteStatement &statement, const WorkingTable &table)
{
    ResultColumns result;
    const StatementReads &reads = statement.reads();
    result.rowsKeyed = reads.selects == 1
                       && std::all_of(reads.tables.begin(), reads.tables.end(),
                                      [&](const std::string &name) { return name == table.name(); })
                       && std::all_of(reads.functions.begin(), reads.functions.end(),
                                      [](const std::string &name) { return EqualIgnoringAsciiCase(name, "like"); });
    for (int field = 0; field < statement.columnCount(); ++field) {
        result.names.push_back(statement.columnName(field));
        int base = -1;
        if (const auto origin = statement.columnOrigin(field); origin && origin->table == table.name()) {
            const auto &columns = table.columns();
            for (std::size_t c = 0; c < columns.size(); ++c) {
                if (columns[c].name == origin->column)
                    base = static_cast<int>(c);
            }
        }
        result.baseColumns.push_back(base);
    }
    return result;
}

} // namespace

struct Query::State {
    Connection *connection;
    std::vector<std::string> lines;
    std::map<int, std::string> parameters;
    Observer observer;

    bool open = false;
    std::vector<std::string> fieldNames;
    std::vector<int> baseColumns;  // by field: column of the working table, or -1
    std::vector<ResultCell> cells; // row by row
    std::vector<long> rowKeys;     // by row: row of the working table, UnkeyedRow or NewRow
    std::deque<std::string> owned; // bytes of cells that are not the working copy's
    int currentRow = -1;
    bool rowsAddable = false;

    std::size_t rowCount() const { return rowKeys.size(); }

    void requireOpen(const char *operation) const
    {
        if (!open)
            closedError(operation);
    }

    ResultCell own(std::string_view bytes)
    {
        owned.emplace_back(bytes);
        return {ResultCell::Kind::Owned, static_cast<std::int64_t>(owned.size() - 1)};
    }

    const WorkingTable &table() const { return connection->state_->database->table(); }
    WorkingTable &table() { return connection->state_->database->table(); }
    ResultCell &cell(std::size_t row, std::size_t field) { return cells[row * fieldNames.size() + field]; }
    void requireRow(int row) const
    {
        if (row < 0 || row >= static_cast<int>(rowCount()))
            throw Error(Error::Kind::BadQuery, "第 " + std::to_string(row + 1) + " 行不存在。");
    }

    long postNewRow(std::size_t row);
    void tableRowRemoved(long key);

    void fetchRows(SqliteStatement &statement, const ResultColumns &columns, TableScans &scans);
};

// Each row is mapped to the working table's row that the scan stands on as
// SQLite hands it over, and only while every field read from the table
// agrees with that row; a text it shows unchanged is taken from the
// working copy rather than copied.
void Query::State::fetchRows(SqliteStatement &statement, const ResultColumns &columns, TableScans &scans)
{
    const WorkingTable &base = table();
    const std::size_t fields = columns.names.size();
    while (statement.step()) {
        std::optional<std::size_t> key;
        if (columns.rowsKeyed && !statement.sorted())
            key = scans.currentRow();
        for (std::size_t field = 0; field < fields; ++field) {
            const int f = static_cast<int>(field);
            const ValueType type = statement.type(f);
            const int column = columns.baseColumns[field];
            const Cell *stored = key && column >= 0 ? &base.cell(*key, static_cast<std::size_t>(column)) : nullptr;
            if (stored && stored->type != type)
                key.reset();
            switch (type) {
            case ValueType::Null:
                cells.emplace_back();
                break;
            case ValueType::Integer:
                cells.push_back({ResultCell::Kind::Integer, statement.integer(f)});
                if (stored && stored->integer != cells.back().value)
                    key.reset();
                break;
            case ValueType::Real:
                cells.push_back(own(statement.bytes(f)));
                break;
            case ValueType::Text:
            case ValueType::Blob:
                // The stored text itself: its bytes need not be read.
                if (key && stored && base.texts().text(stored->text).size() == statement.size(f)) {
                    cells.push_back({ResultCell::Kind::Stored, stored->text});
                } else {
                    if (stored)
                        key.reset();
                    cells.push_back(own(statement.bytes(f)));
                }
                break;
            }
        }
        rowKeys.push_back(key ? static_cast<long>(*key) : -1);
    }
}

// The appended row's row in the working copy, numbered; the result shows the
// numbers as the table holds them.
long Query::State::postNewRow(std::size_t row)
{
    WorkingTable &base = table();
    const std::size_t key = base.addRow();
    for (std::size_t column = 0; column < base.columns().size(); ++column) {
        if (base.columns()[column].autoNumber)
            base.setInteger(key, column, base.nextAutoNumber(column));
    }
    for (std::size_t field = 0; field < fieldNames.size(); ++field) {
        const int column = baseColumns[field];
        if (column >= 0 && base.cell(key, static_cast<std::size_t>(column)).type == ValueType::Integer)
            cell(row, field) = {ResultCell::Kind::Integer, base.cell(key, static_cast<std::size_t>(column)).integer};
    }
    rowKeys[row] = static_cast<long>(key);
    return rowKeys[row];
}

// A row that stood for the removed one stands for none now.
void Query::State::tableRowRemoved(long key)
{
    for (long &rowKey : rowKeys) {
        if (rowKey == key)
            rowKey = UnkeyedRow;
        else if (rowKey > key)
            --rowKey;
    }
}

Query::Query(Connection &connection)
    : state_(std::make_unique<State>())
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
    database.scans().reset();
    SqliteStatement statement(database.sqlite(), text());
    if (statement.columnCount() == 0 || !statement.readOnly())
        throw Error(Error::Kind::BadQuery, "查询语句有误：只能执行返回记录的查询。");
    BindParameters(statement, s.parameters);
    ResultColumns columns = DescribeColumns(statement, database.table());

    s.cells.clear();
    s.rowKeys.clear();
    s.owned.clear();
    try {
        s.fetchRows(statement, columns, database.scans());
    } catch (...) {
        s.cells.clear();
        s.rowKeys.clear();
        s.owned.clear();
        throw;
    }
    s.rowsAddable = columns.rowsKeyed && std::find(s.rowKeys.begin(), s.rowKeys.end(), UnkeyedRow) == s.rowKeys.end();
    s.fieldNames = std::move(columns.names);
    s.baseColumns = std::move(columns.baseColumns);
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
    s.rowKeys.clear();
    s.owned.clear();
    s.currentRow = -1;
    if (s.observer.closed)
        s.observer.closed();
}

bool Query::isOpen() const
{
    return state_->open;
}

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
    if (row < 0 || row >= static_cast<int>(s.rowCount()) || field < 0 || field >= static_cast<int>(s.fieldNames.size()))
        throw Error(Error::Kind::BadQuery,
                    "第 " + std::to_string(row + 1) + " 行第 " + std::to_string(field + 1) + " 个字段不存在。");
    const ResultCell &cell =
        s.cells[static_cast<std::size_t>(row) * s.fieldNames.size() + static_cast<std::size_t>(field)];
    switch (cell.kind) {
    case ResultCell::Kind::Null:
        return std::nullopt;
    case ResultCell::Kind::Integer:
        return std::to_string(cell.value);
    case ResultCell::Kind::Stored:
        return std::string(s.table().texts().text(static_cast<TextStore::Id>(cell.value)));
    case ResultCell::Kind::Owned:
        break;
    }
    return s.owned[static_cast<std::size_t>(cell.value)];
}

void Query::setValue(int row, int field, std::optional<std::string> newValue)
{
    State &s = *state_;
    value(row, field); // checks that the query is open and the cell exists
    const int column = s.baseColumns[static_cast<std::size_t>(field)];
    long key = s.rowKeys[static_cast<std::size_t>(row)];
    if (column < 0 || key == UnkeyedRow)
        throw Error(Error::Kind::BadValue, "字段“" + s.fieldNames[static_cast<std::size_t>(field)] + "”不能修改。");
    const bool posting = key == NewRow;
    if (posting)
        key = s.postNewRow(static_cast<std::size_t>(row));
    WorkingTable &table = s.table();
    const auto r = static_cast<std::size_t>(key);
    const auto c = static_cast<std::size_t>(column);
    ResultCell &cell = s.cells[static_cast<std::size_t>(row) * s.fieldNames.size() + static_cast<std::size_t>(field)];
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
        cell = {ResultCell::Kind::Integer, number};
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
        cell = {ResultCell::Kind::Stored, table.cell(r, c).text};
    }
    if (!s.observer.valueChanged)
        return;
    // A row that joins the working copy has its numbers too.
    for (int shown = 0; shown < fieldCount(); ++shown) {
        if (shown == field || posting)
            s.observer.valueChanged(row, shown);
    }
}

int Query::appendRow()
{
    State &s = *state_;
    s.requireOpen("添加记录");
    if (!canAppendRow())
        throw Error(Error::Kind::BadValue, "这个查询的结果不能添加记录。");
    s.cells.resize(s.cells.size() + s.fieldNames.size());
    s.rowKeys.push_back(NewRow);
    return static_cast<int>(s.rowCount()) - 1;
}

bool Query::canAppendRow() const
{
    return state_->open && state_->rowsAddable;
}

bool Query::canDeleteRow(int row) const
{
    const State &s = *state_;
    return s.open && row >= 0 && row < static_cast<int>(s.rowCount())
           && s.rowKeys[static_cast<std::size_t>(row)] != UnkeyedRow;
}

bool Query::isNewRow(int row) const
{
    state_->requireOpen("读取记录");
    state_->requireRow(row);
    return state_->rowKeys[static_cast<std::size_t>(row)] == NewRow;
}

void Query::deleteRow(int row)
{
    State &s = *state_;
    s.requireOpen("删除记录");
    s.requireRow(row);
    if (!canDeleteRow(row))
        throw Error(Error::Kind::BadValue, "这条记录不能删除。");
    const long key = s.rowKeys[static_cast<std::size_t>(row)];
    if (key >= 0) {
        s.table().removeRow(static_cast<std::size_t>(key));
        for (Query *query : s.connection->state_->queries)
            query->state_->tableRowRemoved(key);
    }
    const auto first =
        s.cells.begin() + static_cast<std::ptrdiff_t>(row) * static_cast<std::ptrdiff_t>(s.fieldNames.size());
    s.cells.erase(first, first + static_cast<std::ptrdiff_t>(s.fieldNames.size()));
    s.rowKeys.erase(s.rowKeys.begin() + row);
    if (s.currentRow > row || s.currentRow >= static_cast<int>(s.rowCount()))
        --s.currentRow;
}

void Query::setObserver(Observer observer)
{
    state_->observer = std::move(observer);
}

} // namespace orvessa::data
