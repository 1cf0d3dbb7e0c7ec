#include "JetRowDecoder.h"

#include "JetDamage.h"
#include "orvessa/jet4/Jet4Text.h"

#include "orvessa/jet4/ByteOrder.h"

#include <cstdint>
#include <ctime>
#include <span>

namespace orvessa::data {
namespace {

// Bytes a fixed-length value of this type needs in the row.
std::size_t FixedWidth(int jetType)
{
    switch (jetType) {
    case MDB_BYTE:
        return 1;
    case MDB_INT:
        return 2;
    case MDB_LONGINT:
    case MDB_COMPLEX:
    case MDB_FLOAT:
        return 4;
    case MDB_DOUBLE:
    case MDB_MONEY:
    case MDB_DATETIME:
        return 8;
    case MDB_REPID:
        return 16;
    case MDB_NUMERIC:
        return 17;
    default:
        return 0;
    }
}

} // namespace

std::string DeclaredTypeOf(const MdbColumn &column)
{
    switch (column.col_type) {
    case MDB_BOOL:
        return "BOOLEAN";
    case MDB_BYTE:
        return "BYTE";
    case MDB_INT:
        return "SMALLINT";
    case MDB_LONGINT:
        return "INTEGER";
    case MDB_COMPLEX:
        return "INTEGER";
    case MDB_MONEY:
        return "CURRENCY";
    case MDB_FLOAT:
        return "REAL";
    case MDB_DOUBLE:
        return "DOUBLE";
    case MDB_DATETIME:
        return "DATETIME";
    case MDB_BINARY:
        return "BINARY(" + std::to_string(column.col_size) + ")";
    case MDB_TEXT:
        return "TEXT(" + std::to_string(column.col_size / 2) + ")";
    case MDB_OLE:
        return "OLE";
    case MDB_MEMO:
        return "MEMO";
    case MDB_REPID:
        return "GUID";
    case MDB_NUMERIC:
        return "DECIMAL";
    default:
        return {};
    }
}

ValueType ValueTypeOf(int jetType)
{
    switch (jetType) {
    case MDB_BOOL:
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_COMPLEX:
        return ValueType::Integer;
    case MDB_FLOAT:
    case MDB_DOUBLE:
        return ValueType::Real;
    case MDB_BINARY:
    case MDB_OLE:
        return ValueType::Blob;
    default:
        return ValueType::Text;
    }
}

bool IsLongValueType(int jetType)
{
    return jetType == MDB_MEMO || jetType == MDB_OLE;
}

JetRowDecoder::JetRowDecoder(MdbHandle *mdb, std::string path, LongValueReader &longValues)
    : mdb_(mdb)
    , path_(std::move(path))
    , longValues_(longValues)
{}

void JetRowDecoder::store(WorkingTable &table, std::size_t row, std::size_t column, const MdbColumn &jetColumn,
                          const MdbField &field)
{
    // Booleans live in the null mask itself: a set bit is true.
    if (jetColumn.col_type == MDB_BOOL) {
        table.setInteger(row, column, field.is_null ? 0 : 1);
        return;
    }
    if (field.is_null)
        return;
    const std::span<const unsigned char> bytes(mdb_->pg_buf + field.start, static_cast<std::size_t>(field.siz));
    if (bytes.size() < FixedWidth(jetColumn.col_type))
        throwDamaged(path_, "列“" + std::string(jetColumn.name) + "”的值太短");
    const auto storeText = [&](std::span<const unsigned char> jetText) {
        table.setTextWritten(row, column, jet4::MaxUtf8Size(jetText.size()),
                             [&](char *out) { return jet4::JetTextToUtf8(jetText.data(), jetText.size(), out); });
    };
    switch (jetColumn.col_type) {
    case MDB_BYTE:
        table.setInteger(row, column, bytes[0]);
        break;
    case MDB_INT:
        table.setInteger(row, column, static_cast<std::int16_t>(jet4::GetU16(bytes, 0)));
        break;
    case MDB_LONGINT:
    case MDB_COMPLEX:
        table.setInteger(row, column, static_cast<std::int32_t>(jet4::GetU32(bytes, 0)));
        break;
    case MDB_FLOAT:
        table.setReal(row, column, mdb_get_single(mdb_->pg_buf, field.start));
        break;
    case MDB_DOUBLE:
        table.setReal(row, column, mdb_get_double(mdb_->pg_buf, field.start));
        break;
    case MDB_MONEY:
        table.setText(row, column, libmdb::GString(mdb_money_to_string(mdb_, field.start)).get());
        break;
    case MDB_NUMERIC:
        table.setText(
            row, column,
            libmdb::GString(mdb_numeric_to_string(mdb_, field.start, jetColumn.col_scale, jetColumn.col_prec)).get());
        break;
    case MDB_REPID:
        table.setText(row, column, libmdb::GString(mdb_uuid_to_string(mdb_->pg_buf, field.start)).get());
        break;
    case MDB_DATETIME: {
        struct tm t {};
        mdb_date_to_tm(mdb_get_double(mdb_->pg_buf, field.start), &t);
        char formatted[32];
        std::strftime(formatted, sizeof formatted, "%Y-%m-%d %H:%M:%S", &t);
        table.setText(row, column, formatted);
        break;
    }
    case MDB_BINARY:
        table.setBlob(row, column, {reinterpret_cast<const char *>(bytes.data()), bytes.size()});
        break;
    case MDB_TEXT:
        storeText(bytes);
        break;
    case MDB_MEMO: {
        const std::string_view raw = longValues_.read(bytes, jetColumn.name);
        storeText({reinterpret_cast<const unsigned char *>(raw.data()), raw.size()});
        break;
    }
    case MDB_OLE:
        table.setBlob(row, column, longValues_.read(bytes, jetColumn.name));
        break;
    }
}

} // namespace orvessa::data
