#pragma once
// A Jet 4 database read through libmdb. The only place that knows libmdb: its
// silent NULLs and stderr warnings become Error exceptions naming the file.

#include "data/WorkingTable.h"

#include <memory>
#include <string>
#include <string_view>

namespace orvessa::data {

class JetFile {
public:
    // Reads the open file `fd` (through descriptors of its own, so `fd` need
    // stay open only while this is made); `path` names it in error texts.
    // Throws Error (NotJet4, Damaged).
    JetFile(std::string path, int fd);
    ~JetFile();
    JetFile(const JetFile &) = delete;
    JetFile &operator=(const JetFile &) = delete;

    // The user table of that name (ASCII letters in any case), whole.
    // Throws Error (NoDataTable, Damaged).
    WorkingTable readTable(std::string_view name);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace orvessa::data
