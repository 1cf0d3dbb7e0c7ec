#include "JetCatalog.h"

#include "AsciiCase.h"
#include "JetDamage.h"

#include "orvessa/jet4/Jet4Format.h"

namespace orvessa::data {

CatalogTable FindUserTable(const WorkingTable &catalog, std::string_view name, const std::string &path)
{
    const auto columnOf = [&](std::string_view wanted, ValueType type) {
        const auto &columns = catalog.columns();
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (EqualIgnoringAsciiCase(columns[i].name, wanted) && columns[i].type == type)
                return i;
        }
        throwDamaged(path, "目录缺少列“" + std::string(wanted) + "”");
    };
    const std::size_t idColumn = columnOf("Id", ValueType::Integer);
    const std::size_t nameColumn = columnOf("Name", ValueType::Text);
    const std::size_t typeColumn = columnOf("Type", ValueType::Integer);
    const std::size_t flagsColumn = columnOf("Flags", ValueType::Integer);
    constexpr std::uint32_t SystemFlags = jet4::ObjectFlagsSystem | jet4::ObjectFlagsHiddenSystem;
    for (std::size_t row = 0; row < catalog.rowCount(); ++row) {
        const Cell &nameCell = catalog.cell(row, nameColumn);
        const Cell &type = catalog.cell(row, typeColumn);
        const Cell &flags = catalog.cell(row, flagsColumn);
        const Cell &id = catalog.cell(row, idColumn);
        if (nameCell.type != ValueType::Text || type.type != ValueType::Integer || id.type != ValueType::Integer
            || (type.integer & 0x7F) != jet4::ObjectTypeTable
            || (flags.type == ValueType::Integer && (static_cast<std::uint32_t>(flags.integer) & SystemFlags)))
            continue; // not a user table
        const std::string_view tableName = catalog.texts().text(nameCell.text);
        if (EqualIgnoringAsciiCase(tableName, name))
            return {std::string(tableName),
                    static_cast<std::uint32_t>(id.integer & 0x00FFFFFF)}; // page in the low 24 bits
    }
    throw Error(Error::Kind::NoDataTable, "数据库“" + path + "”中没有表“" + std::string(name) + "”。");
}

} // namespace orvessa::data
