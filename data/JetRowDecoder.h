#pragma once
// A Jet 4 row's fields, as libmdb finds them in the row, into the working
// table's values: numbers as numbers, text as UTF-8, dates and currency as
// text, memo and OLE values read whole through the long-value reader.

#include "LibMdb.h"
#include "LongValueReader.h"
#include "WorkingTable.h"

#include <string>

namespace orvessa::data {

// The column as declared to SQLite; empty for a type the reader does not know.
std::string DeclaredTypeOf(const MdbColumn &column);
ValueType ValueTypeOf(int jetType);
bool IsLongValueType(int jetType);

class JetRowDecoder {
public:
    // `path` names the file in error texts.
    JetRowDecoder(MdbHandle *mdb, std::string path, LongValueReader &longValues);

    // Stores one field of the row libmdb cracked from its current page.
    // Throws Error (Damaged).
    void store(WorkingTable &table, std::size_t row, std::size_t column, const MdbColumn &jetColumn,
               const MdbField &field);

private:
    MdbHandle *mdb_;
    std::string path_;
    LongValueReader &longValues_;
};

} // namespace orvessa::data
