#include "Jet4TableDefinition.h"

#include "orvessa/jet4/ByteOrder.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>

namespace orvessa::jet4 {

namespace {

// Each fixed-size part is checked against the format's size for it.
std::string Sized(std::string part, std::size_t size)
{
    if (part.size() != size)
        throw std::logic_error("a definition part of the wrong size");
    return part;
}

std::u16string CaseFolded(std::u16string name)
{
    for (auto &c : name)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return name;
}

void AppendName(std::string &out, const std::u16string &name)
{
    AppendU16(out, static_cast<std::uint16_t>(name.size() * 2));
    for (const char16_t c : name)
        AppendU16(out, c);
}

std::string ColumnDescriptor(const ColumnSchema &c, std::uint16_t sortOrder)
{
    std::uint8_t flags = ColumnUpdatable;
    if (c.fixedLength)
        flags |= ColumnFixedLength;
    if (c.autoNumber)
        flags |= ColumnAutoNumber;
    if (c.systemMarker)
        flags |= ColumnSystemMarker;
    if (c.accountMarker)
        flags |= ColumnAccountMarker;
    std::string d;
    AppendU8(d, static_cast<std::uint8_t>(c.type));
    AppendU32(d, TableMagic);
    AppendU16(d, c.number);
    AppendU16(d, c.fixedLength ? 0 : c.variableIndex);
    AppendU16(d, c.number);
    AppendU16(d, sortOrder);
    AppendU16(d, 0);
    AppendU8(d, flags);
    AppendU8(d, c.compressedUnicode ? ColumnCompressedUnicode : 0);
    AppendU32(d, 0);
    AppendU16(d, c.fixedLength ? c.fixedOffset : 0);
    AppendU16(d, c.storedLength);
    return Sized(std::move(d), ColumnDescriptorSize);
}

std::string RealIndexDescriptor(const IndexSchema &index, const IndexPlacement &placement)
{
    if (index.columns.size() > IndexMaxColumns)
        throw std::logic_error("index over too many columns");
    std::string d;
    AppendU32(d, IndexMagic);
    for (std::size_t i = 0; i < IndexMaxColumns; ++i) {
        const bool used = i < index.columns.size();
        AppendU16(d, used ? index.columns[i] : 0xFFFF);
        AppendU8(d, used ? 1 : 0); // 1: ascending
    }
    AppendU32(d, placement.usageMap);
    AppendU32(d, placement.rootPage);
    AppendU32(d, 0);
    AppendU8(d, index.flags);
    d.append(5, '\0');
    return Sized(std::move(d), RealIndexDescriptorSize);
}

std::string LogicalIndexDescriptor(const IndexSchema &index, std::uint32_t number)
{
    std::string d;
    AppendU32(d, TableMagic);
    AppendU32(d, number);
    AppendU32(d, number); // the real index it uses
    AppendU8(d, 0);       // no related table
    AppendU32(d, 0xFFFFFFFF);
    AppendU32(d, 0);
    // Cascade bytes as Access writes them on an index without a relationship.
    AppendU8(d, 0x04);
    AppendU8(d, 0x04);
    AppendU8(d, index.primaryKey ? 1 : 0);
    AppendU32(d, 0);
    return Sized(std::move(d), LogicalIndexDescriptorSize);
}

} // namespace

Page EncodeTableDefinition(const TableSchema &table, const TablePlacement &placement, std::uint16_t sortOrder)
{
    if (placement.indexes.size() != table.indexes.size())
        throw std::logic_error("index placements do not match the schema");
    std::string d(TableDefinitionHeaderSize, '\0');
    auto head = std::span(reinterpret_cast<std::uint8_t *>(d.data()), d.size());
    PutU8(head, 0, static_cast<std::uint8_t>(PageType::TableDefinition));
    PutU8(head, 1, 0x01);
    PutU32(head, 0x0C, TableMagic);
    PutU32(head, 0x10, placement.rowCount);
    PutU32(head, 0x14, static_cast<std::uint32_t>(placement.lastAutoNumber));
    PutU8(head, 0x18, 0x01);
    PutU8(head, 0x28, table.system ? TableTypeSystem : TableTypeUser);
    PutU16(head, 0x29, static_cast<std::uint16_t>(table.columns.size()));
    PutU16(head, 0x2B, static_cast<std::uint16_t>(table.variableColumnCount()));
    PutU16(head, 0x2D, static_cast<std::uint16_t>(table.columns.size()));
    PutU32(head, 0x2F, static_cast<std::uint32_t>(table.indexes.size()));
    PutU32(head, 0x33, static_cast<std::uint32_t>(table.indexes.size()));
    PutU32(head, 0x37, placement.usedPagesMap);
    PutU32(head, 0x3B, placement.freeSpaceMap);

    for (const auto &p : placement.indexes) {
        std::string stat;
        AppendU32(stat, 0);
        AppendU32(stat, p.entryCount);
        AppendU32(stat, 0);
        d += Sized(std::move(stat), RealIndexStatSize);
    }
    for (const auto &c : table.columns)
        d += ColumnDescriptor(c, sortOrder);
    for (const auto &c : table.columns)
        AppendName(d, c.name);
    for (std::size_t i = 0; i < table.indexes.size(); ++i)
        d += RealIndexDescriptor(table.indexes[i], placement.indexes[i]);
    // Access lists the indexes by name; each keeps its number.
    std::vector<std::uint32_t> byName(table.indexes.size());
    std::iota(byName.begin(), byName.end(), 0u);
    std::sort(byName.begin(), byName.end(), [&](std::uint32_t a, std::uint32_t b) {
        return CaseFolded(table.indexes[a].name) < CaseFolded(table.indexes[b].name);
    });
    for (const auto i : byName)
        d += LogicalIndexDescriptor(table.indexes[i], i);
    for (const auto i : byName)
        AppendName(d, table.indexes[i].name);
    for (const auto &lv : placement.longValues) {
        AppendU16(d, lv.column);
        AppendU32(d, lv.usedPagesMap);
        AppendU32(d, lv.freeSpaceMap);
    }
    AppendU16(d, 0xFFFF);

    // The free-space count leaves room for the 8-byte header of a continuation page.
    if (d.size() + 8 > PageSize)
        throw std::logic_error("table definition larger than one page");
    Page page{};
    std::copy(d.begin(), d.end(), page.begin());
    PutU16(page, 2, static_cast<std::uint16_t>(PageSize - d.size() - 8));
    PutU32(page, 8, static_cast<std::uint32_t>(d.size()));
    return page;
}

} // namespace orvessa::jet4
