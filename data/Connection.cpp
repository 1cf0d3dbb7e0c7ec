#include "orvessa/data/Connection.h"

#include "ConnectionState.h"
#include "ConnectionString.h"
#include "JetFile.h"
#include "orvessa/data/Query.h"

#include <algorithm>

namespace orvessa::data {

namespace {
constexpr char TableName[] = "data";
}

Connection::Connection()
    : state_(std::make_unique<State>())
{}

Connection::~Connection()
{
    close();
    // A query may outlive its connection: it stays closed and cannot open.
    for (Query *query : state_->queries)
        query->detach();
}

void Connection::setConnectionString(std::string text)
{
    if (connected())
        throw Error(Error::Kind::ConnectionOpen, "连接已打开，不能更改连接字符串。");
    state_->connectionString = std::move(text);
}

void Connection::setOpenFile(std::string path, int descriptor)
{
    state_->openFilePath = std::move(path);
    state_->openFileDescriptor = descriptor;
}

const std::string &Connection::connectionString() const
{
    return state_->connectionString;
}

bool Connection::connected() const
{
    return state_->database != nullptr;
}

void Connection::open()
{
    if (connected())
        return;
    if (state_->connectionString.empty())
        throw Error(Error::Kind::BadConnectionString, "连接字符串有误：尚未设置。");
    const std::string path = DataSourceOf(state_->connectionString);
    auto file = state_->openFileDescriptor >= 0 && path == state_->openFilePath
                    ? std::make_unique<HeldFile>(path, state_->openFileDescriptor)
                    : std::make_unique<HeldFile>(path);
    WorkingTable table = JetFile(*file).readTable(TableName);
    try {
        state_->database = std::make_unique<WorkingDatabase>(std::move(table));
    } catch (const Error &e) {
        throw Error(e.kind(), "数据库文件“" + path + "”已损坏：" + e.what());
    }
    state_->file = std::move(file);
}

void Connection::close()
{
    for (Query *query : state_->queries)
        query->close();
    state_->database.reset();
    state_->file.reset();
}

} // namespace orvessa::data
