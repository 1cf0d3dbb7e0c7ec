#pragma once
// A Jet 4 database read through libmdb, whose silent NULLs and stderr
// warnings become Error exceptions naming the file. The pages that libmdb
// reads are walked here; the catalog (JetCatalog), the fields of a row
// (JetRowDecoder) and memo values (LongValueReader) each have a file of
// their own.

#include "WorkingTable.h"

#include <memory>
#include <string_view>

namespace orvessa::data {

class HeldFile;

class JetFile {
public:
    // Reads `file`, which must outlive this. Throws Error (NotJet4, Damaged).
    explicit JetFile(const HeldFile &file);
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
