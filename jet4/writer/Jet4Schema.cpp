#include "Jet4Schema.h"

#include <algorithm>

namespace orvessa::jet4 {

namespace {

ColumnSchema Fixed(std::u16string name, ColumnType type, std::uint16_t bytes)
{
    return {.name = std::move(name), .type = type, .storedLength = bytes, .fixedLength = true};
}

ColumnSchema Variable(std::u16string name, ColumnType type, std::uint16_t bytes = 0)
{
    return {.name = std::move(name), .type = type, .storedLength = bytes};
}

ColumnSchema Account(std::u16string name)
{
    ColumnSchema c = Variable(std::move(name), ColumnType::Binary, 510);
    c.accountMarker = true;
    return c;
}

ColumnSchema Text(std::u16string name, std::uint16_t characters)
{
    return Variable(std::move(name), ColumnType::Text, characters * 2);
}

// Access marks the columns of the tables it keeps for itself.
TableSchema SystemTable(std::u16string name, std::vector<ColumnSchema> columns, std::vector<IndexSchema> indexes)
{
    for (auto &c : columns)
        c.systemMarker = true;
    TableSchema table{std::move(name), true, std::move(columns), std::move(indexes)};
    LayOutColumns(table);
    return table;
}

} // namespace

bool IsLongValue(ColumnType type)
{
    return type == ColumnType::Memo || type == ColumnType::Ole;
}

std::uint16_t FixedAreaBytes(const ColumnSchema &column)
{
    return column.type == ColumnType::Boolean ? 0 : column.storedLength;
}

std::size_t TableSchema::variableColumnCount() const
{
    return static_cast<std::size_t>(
        std::count_if(columns.begin(), columns.end(), [](const ColumnSchema &c) { return !c.fixedLength; }));
}

bool TableSchema::hasLongValueColumns() const
{
    return std::any_of(columns.begin(), columns.end(), [](const ColumnSchema &c) { return IsLongValue(c.type); });
}

void LayOutColumns(TableSchema &table)
{
    std::uint16_t number = 0, variableIndex = 0, fixedOffset = 0;
    for (auto &c : table.columns) {
        c.number = number++;
        if (c.fixedLength) {
            // A Boolean lives in the null mask: Access gives it offset 0.
            c.fixedOffset = FixedAreaBytes(c) == 0 ? 0 : fixedOffset;
            fixedOffset = static_cast<std::uint16_t>(fixedOffset + FixedAreaBytes(c));
        } else {
            c.variableIndex = variableIndex++;
        }
    }
}

TableSchema EntryTableSchema()
{
    ColumnSchema number = Fixed(u"编号", ColumnType::Long, 4);
    number.autoNumber = true;
    std::vector<ColumnSchema> columns{number, Text(u"标题", 50), Variable(u"内容1", ColumnType::Memo),
                                      Variable(u"内容2", ColumnType::Memo), Text(u"图片", 50)};
    for (auto &c : columns)
        c.compressedUnicode = c.type == ColumnType::Text || c.type == ColumnType::Memo;
    // Neither unique nor primary key: Access's default index on a number field.
    TableSchema table{u"data", false, std::move(columns), {{u"ID", {0}, IndexModernMarker, false}}};
    LayOutColumns(table);
    return table;
}

TableSchema CatalogTableSchema()
{
    return SystemTable(u"MSysObjects",
                       {Fixed(u"Id", ColumnType::Long, 4), Fixed(u"ParentId", ColumnType::Long, 4), Text(u"Name", 255),
                        Fixed(u"Type", ColumnType::Integer, 2), Fixed(u"DateCreate", ColumnType::DateTime, 8),
                        Fixed(u"DateUpdate", ColumnType::DateTime, 8), Account(u"Owner"),
                        Fixed(u"Flags", ColumnType::Long, 4), Variable(u"Database", ColumnType::Memo),
                        Variable(u"Connect", ColumnType::Memo), Text(u"ForeignName", 255),
                        Variable(u"RmtInfoShort", ColumnType::Binary, 510), Variable(u"RmtInfoLong", ColumnType::Ole),
                        Variable(u"Lv", ColumnType::Ole), Variable(u"LvProp", ColumnType::Ole),
                        Variable(u"LvModule", ColumnType::Ole), Variable(u"LvExtra", ColumnType::Ole)},
                       {{u"ParentIdName", {1, 2}, IndexModernMarker | IndexUnique, false},
                        {u"Id", {0}, IndexModernMarker | IndexUnique, true}});
}

TableSchema AccessControlTableSchema()
{
    return SystemTable(u"MSysACEs",
                       {Fixed(u"ObjectId", ColumnType::Long, 4), Account(u"SID"), Fixed(u"ACM", ColumnType::Long, 4),
                        Fixed(u"FInheritable", ColumnType::Boolean, 1)},
                       {{u"ObjectId", {0}, IndexModernMarker | IndexRequired, false}});
}

TableSchema QueryTableSchema()
{
    return SystemTable(u"MSysQueries",
                       {Fixed(u"ObjectId", ColumnType::Long, 4), Fixed(u"Attribute", ColumnType::Byte, 1),
                        Variable(u"Order", ColumnType::Binary, 510), Text(u"Name1", 255), Text(u"Name2", 255),
                        Variable(u"Expression", ColumnType::Memo), Fixed(u"Flag", ColumnType::Integer, 2),
                        Fixed(u"LvExtra", ColumnType::Long, 4)},
                       {{u"ObjectIdAttribute", {0, 1, 2}, IndexModernMarker | IndexUnique, true}});
}

TableSchema RelationshipTableSchema()
{
    return SystemTable(u"MSysRelationships",
                       {Text(u"szRelationship", 255), Fixed(u"grbit", ColumnType::Long, 4),
                        Fixed(u"ccolumn", ColumnType::Long, 4), Fixed(u"icolumn", ColumnType::Long, 4),
                        Text(u"szObject", 255), Text(u"szColumn", 255), Text(u"szReferencedObject", 255),
                        Text(u"szReferencedColumn", 255)},
                       {{u"szRelationship", {0}, IndexModernMarker | IndexIgnoreNulls, false},
                        {u"szObject", {4}, IndexModernMarker | IndexIgnoreNulls, false},
                        {u"szReferencedObject", {6}, IndexModernMarker | IndexIgnoreNulls, false}});
}

TableSchema AccessObjectTableSchema()
{
    // Access keeps this one as a user table flagged system in the catalog, its
    // ID column stored as a variable-length field.
    TableSchema table{u"MSysAccessObjects",
                      false,
                      {Fixed(u"Data", ColumnType::ProjectData, 3992), Variable(u"ID", ColumnType::Long, 4)},
                      {{u"AOIndex", {1}, IndexModernMarker | IndexUnique | IndexRequired, true}}};
    LayOutColumns(table);
    return table;
}

} // namespace orvessa::jet4
