#pragma once
// A connection to the working Jet 4 database: the table `data` read once with
// libmdb into an in-memory SQLite copy, which every query of the program runs on.

#include <memory>
#include <stdexcept>
#include <string>

namespace orvessa::data {

// Every failure of the data layer: missing file, not a Jet 4 file, damaged file,
// no table `data`, bad query text, an operation on a closed query. what() is
// the text shown to the user (Chinese, naming the file where there is one);
// kind() lets a caller tell the failures apart without reading it.
class Error : public std::runtime_error {
public:
    enum class Kind {
        BadConnectionString, // malformed, or a provider other than Jet 4
        ConnectionOpen,      // the connection string changed while connected
        MissingFile,
        UnreadableFile, // no permission, a folder, or in use by a writer
        NotJet4,
        Damaged,
        NoDataTable,
        BadQuery, // does not parse, returns no rows, or parameters amiss
        BadValue, // an edit that does not fit its column
        QueryClosed,
        NoCurrentRow, // a field of the current row read on an empty result
    };
    Error(Kind kind, const std::string &message)
        : std::runtime_error(message)
        , kind_(kind)
    {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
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

    // The file at `path` is already open as `descriptor` and locked by the
    // caller (the running copy's hold on its working file): while Data Source
    // names exactly `path`, the connection reads that open file instead of
    // opening the path again. The caller keeps `descriptor` open until it
    // closes the connection; -1 forgets it. The path alone cannot serve: on
    // Windows the holder's handle keeps write access, so a second open of
    // the path would have to share writing, and the connection would then
    // read any file that another program has open for writing too.
    void setOpenFile(std::string path, int descriptor);

    bool connected() const;
    // Opens the file named by the connection string if not yet open.
    void open();
    // Closes every query on this connection and releases the file.
    void close();
    // While connected the file stays open under a shared lock (HeldFile):
    // another copy of the program that asks for an exclusive lock without
    // waiting learns that the file is in use.

private:
    friend class Query;
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace orvessa::data
