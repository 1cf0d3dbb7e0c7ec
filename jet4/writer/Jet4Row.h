#pragma once
// One row of a table as Jet 4 stores it on a data page, and the long values
// (memo, OLE) that it points to when they do not fit in the row.

#include "Jet4DataPages.h"
#include "Jet4Schema.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace orvessa::jet4 {

struct Null {};
using Bytes = std::string;
// Integers for Boolean, Byte, Integer and Long; double for DateTime;
// UTF-16 text for Text and Memo; bytes for Binary and OLE.
using Value = std::variant<Null, std::int64_t, double, std::u16string, Bytes>;

// Places long values in LVAL pages, one stream per long-value column, so
// that each column's usage map lists the pages that hold its values.
class LongValueStore {
public:
    LongValueStore(PageFile &file, const TableSchema &table);

    // The 12-byte field header for a value that is not stored inline.
    std::string place(std::uint16_t columnNumber, std::string_view data);
    void flush();
    const std::vector<std::uint32_t> &pagesOf(std::uint16_t columnNumber) const;

private:
    std::vector<RecordPageStream> streams_; // by column number
};

// The bytes a value of a variable-length column (but Long) is stored as,
// before a long value's header. Throws std::invalid_argument for a value
// the column cannot hold.
std::string StoredBytes(const ColumnSchema &column, const Value &value);

// The stored bytes of the row; long values too big to stay inline go to `store`.
std::string EncodeRow(const TableSchema &table, const std::vector<Value> &values, LongValueStore &store);

} // namespace orvessa::jet4
