#pragma once
// A connection to the working Jet 4 database: the table `data` read once with
// libmdb into an in-memory SQLite copy, which every query of the program runs on.

#include <memory>
#include <stdexcept>
#include <string>

namespace orvessa::data {

// Every failure of the data layer: missing file, not a Jet 4 file, damaged file,
// no table `data`, bad query text, an operation on a closed query.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Query;

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<path>;Persist Security Info=False".
    // Accepted only while closed; the connection opens at a query's first open.
    void setConnectionString(std::string text);
    const std::string &connectionString() const;

    bool connected() const;
    // Opens the file named by the connection string if not yet open.
    void open();
    // Closes every query on this connection and releases the file.
    void close();

private:
    friend class Query;
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace orvessa::data
