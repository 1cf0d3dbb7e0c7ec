#include "Jet4Row.h"

#include "orvessa/jet4/Jet4Text.h"
#include "orvessa/jet4/ByteOrder.h"

#include <bit>
#include <stdexcept>

namespace orvessa::jet4 {

namespace {

std::string LongValueHeader(std::uint32_t lengthAndKind, std::uint32_t pointer)
{
    std::string header;
    AppendU32(header, lengthAndKind);
    AppendU32(header, pointer);
    AppendU32(header, 0);
    static_assert(3 * sizeof(std::uint32_t) == LongValueHeaderSize);
    return header;
}

std::int64_t IntegerOf(const Value &v)
{
    if (const auto *i = std::get_if<std::int64_t>(&v))
        return *i;
    throw std::invalid_argument("column needs a number");
}

std::string FixedBytes(const ColumnSchema &c, const Value &v)
{
    std::string out;
    switch (c.type) {
    case ColumnType::Byte:
        AppendU8(out, static_cast<std::uint8_t>(IntegerOf(v)));
        break;
    case ColumnType::Integer:
        AppendU16(out, static_cast<std::uint16_t>(IntegerOf(v)));
        break;
    case ColumnType::Long:
        AppendU32(out, static_cast<std::uint32_t>(IntegerOf(v)));
        break;
    case ColumnType::DateTime: {
        const auto *d = std::get_if<double>(&v);
        if (!d)
            throw std::invalid_argument("column needs a date");
        const auto bits = std::bit_cast<std::uint64_t>(*d);
        AppendU32(out, static_cast<std::uint32_t>(bits));
        AppendU32(out, static_cast<std::uint32_t>(bits >> 32));
        break;
    }
    default:
        throw std::logic_error("no fixed-length form for this column type");
    }
    return out;
}

const Bytes &BytesOf(const Value &v)
{
    if (const auto *b = std::get_if<Bytes>(&v))
        return *b;
    throw std::invalid_argument("column needs bytes");
}

std::string VariableBytes(const ColumnSchema &c, const Value &v, LongValueStore &store)
{
    if (c.type == ColumnType::Long)
        return FixedBytes(c, v);
    std::string data = StoredBytes(c, v);
    if (!IsLongValue(c.type))
        return data;
    if (data.size() <= LongValueInlineMax)
        return LongValueHeader(LongValueInline | static_cast<std::uint32_t>(data.size()), 0) + data;
    return store.place(c.number, data);
}

} // namespace

std::string StoredBytes(const ColumnSchema &c, const Value &v)
{
    if (c.type == ColumnType::Binary)
        return BytesOf(v);
    const auto *text = std::get_if<std::u16string>(&v);
    if (c.type == ColumnType::Text) {
        if (!text)
            throw std::invalid_argument("column needs text");
        if (text->size() * 2 > c.storedLength)
            throw std::invalid_argument("text longer than its column allows");
        return EncodeJetText(*text, c.compressedUnicode);
    }
    if (!IsLongValue(c.type))
        throw std::logic_error("no variable-length form for this column type");
    if (c.type == ColumnType::Memo && !text)
        throw std::invalid_argument("column needs text");
    std::string data = text ? EncodeJetText(*text, c.compressedUnicode) : BytesOf(v);
    // The length field keeps 24 bits; the top byte says how the value is kept.
    if (data.size() >= (1u << 24))
        throw std::invalid_argument("long value over 16 MB");
    return data;
}

LongValueStore::LongValueStore(PageFile &file, const TableSchema &table)
{
    streams_.reserve(table.columns.size());
    for (std::size_t i = 0; i < table.columns.size(); ++i)
        streams_.emplace_back(file, 0, RecordPageKind::LongValues);
}

std::string LongValueStore::place(std::uint16_t columnNumber, std::string_view data)
{
    RecordPageStream &stream = streams_.at(columnNumber);
    const auto length = static_cast<std::uint32_t>(data.size());
    if (data.size() <= LongValueChunkMax)
        return LongValueHeader(LongValueSingleRecord | length, stream.place(data));

    // A chain of records, each a link to the next and a chunk. Placing the
    // chunks last-first lets every link be known when its record is written.
    const std::size_t chunks = (data.size() + LongValueChunkMax - 1) / LongValueChunkMax;
    std::uint32_t next = 0;
    for (std::size_t k = chunks; k-- > 0;) {
        std::string record;
        AppendU32(record, next);
        record.append(data.substr(k * LongValueChunkMax, LongValueChunkMax));
        next = stream.place(record);
    }
    return LongValueHeader(length, next);
}

void LongValueStore::flush()
{
    for (auto &s : streams_)
        s.flush();
}

const std::vector<std::uint32_t> &LongValueStore::pagesOf(std::uint16_t columnNumber) const
{
    return streams_.at(columnNumber).pages();
}

std::string EncodeRow(const TableSchema &table, const std::vector<Value> &values, LongValueStore &store)
{
    if (values.size() != table.columns.size())
        throw std::logic_error("row with the wrong number of values");
    std::size_t fixedBytes = 0;
    for (const auto &c : table.columns)
        if (c.fixedLength)
            fixedBytes = std::max<std::size_t>(fixedBytes, c.fixedOffset + FixedAreaBytes(c));

    std::string row;
    AppendU16(row, static_cast<std::uint16_t>(table.columns.size()));
    row.resize(2 + fixedBytes, '\0');
    std::string nullMask((table.columns.size() + 7) / 8, '\0');
    std::vector<std::uint16_t> variableOffsets;

    for (const auto &c : table.columns) {
        const Value &v = values[c.number];
        const bool isNull = std::holds_alternative<Null>(v);
        bool maskBit = !isNull;
        if (c.type == ColumnType::Boolean) {
            maskBit = !isNull && IntegerOf(v) != 0;
        } else if (c.fixedLength) {
            if (!isNull) {
                const std::string bytes = FixedBytes(c, v);
                row.replace(2 + c.fixedOffset, bytes.size(), bytes);
            }
        } else {
            variableOffsets.push_back(static_cast<std::uint16_t>(row.size()));
            if (!isNull)
                row += VariableBytes(c, v, store);
        }
        if (maskBit)
            nullMask[c.number / 8] = static_cast<char>(nullMask[c.number / 8] | (1 << (c.number % 8)));
    }

    AppendU16(row, static_cast<std::uint16_t>(row.size()));
    for (auto it = variableOffsets.rbegin(); it != variableOffsets.rend(); ++it)
        AppendU16(row, *it);
    AppendU16(row, static_cast<std::uint16_t>(variableOffsets.size()));
    row += nullMask;
    if (row.size() > RecordMaxBytes)
        throw std::invalid_argument("row does not fit in a page");
    return row;
}

} // namespace orvessa::jet4
