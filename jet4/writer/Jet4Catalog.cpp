#include "Jet4Catalog.h"

#include "Jet4Schema.h"
#include "orvessa/jet4/ByteOrder.h"

namespace orvessa::jet4 {

namespace {

enum ObjectType : std::int64_t { Table = ObjectTypeTable, DatabaseObject = 2, Container = 3, Document = -32757 };

// Containers and documents have fixed ids; a table's id is its definition page.
constexpr std::int64_t RootContainer = 0x0F000000;
constexpr std::int64_t TablesContainer = 0x0F000001;
constexpr std::int64_t DatabasesContainer = 0x0F000002;
constexpr std::int64_t RelationshipsContainer = 0x0F000003;
constexpr std::int64_t DatabaseObjectId = 0x10000000;
constexpr std::int64_t FirstAccessObject = -0x7FFFFFFF - 1;

// The column Flags is a signed long.
constexpr std::int64_t SystemObjectFlags = static_cast<std::int32_t>(ObjectFlagsSystem);
constexpr std::int64_t HiddenSystemTableFlags = ObjectFlagsHiddenSystem;

// Owners as Access records them: the engine for what it makes itself, the
// default user for the rest.
const Bytes EngineOwner{"\xA7\x31", 2};
const Bytes UserOwner{"\xA6\x33", 2};

std::vector<Value> Row(std::int64_t id, std::int64_t parent, std::u16string name, std::int64_t type, double date,
                       const Bytes &owner, std::int64_t flags, Value properties = Null{})
{
    static const std::size_t columns = CatalogTableSchema().columns.size();
    std::vector<Value> row(columns, Null{});
    row[0] = id;
    row[1] = parent;
    row[2] = std::move(name);
    row[3] = type;
    row[4] = date;
    row[5] = date;
    row[6] = owner;
    row[7] = flags;
    row[14] = std::move(properties); // LvProp
    return row;
}

void AppendUtf16(std::string &out, std::u16string_view text)
{
    for (const char16_t c : text)
        AppendU16(out, c);
}

} // namespace

Bytes TextPropertyBlob(std::u16string_view name, std::u16string_view value)
{
    constexpr std::uint16_t NamePoolChunk = 0x80;
    constexpr std::uint16_t ObjectPropertiesChunk = 0x00;
    constexpr std::uint8_t TextProperty = 0x0A;

    std::string names;
    AppendU16(names, static_cast<std::uint16_t>(name.size() * 2));
    AppendUtf16(names, name);

    std::string properties;
    AppendU32(properties, 6); // the block's own header: length, then an empty object name
    AppendU16(properties, 0);
    const auto valueBytes = static_cast<std::uint16_t>(value.size() * 2);
    AppendU16(properties, static_cast<std::uint16_t>(8 + valueBytes));
    AppendU8(properties, 0); // not a DDL property
    AppendU8(properties, TextProperty);
    AppendU16(properties, 0); // its name: entry 0 of the name pool
    AppendU16(properties, valueBytes);
    AppendUtf16(properties, value);

    Bytes blob("MR2", 4);
    for (const auto &[type, body] : {std::pair{NamePoolChunk, names}, std::pair{ObjectPropertiesChunk, properties}}) {
        AppendU32(blob, static_cast<std::uint32_t>(6 + body.size()));
        AppendU16(blob, type);
        blob += body;
    }
    return blob;
}

std::vector<std::vector<Value>> CatalogRows(const CatalogPages &pages, std::u16string_view userTableName, double date)
{
    std::vector<std::vector<Value>> rows;
    const auto add = [&](auto &&...args) { rows.push_back(Row(std::forward<decltype(args)>(args)...)); };
    add(TablesContainer, RootContainer, u"Tables", Container, date, EngineOwner, SystemObjectFlags);
    add(DatabasesContainer, RootContainer, u"Databases", Container, date, EngineOwner, SystemObjectFlags);
    add(RelationshipsContainer, RootContainer, u"Relationships", Container, date, EngineOwner, SystemObjectFlags);
    // "08.50" is the version Access 2000 gives its own databases.
    add(DatabaseObjectId, DatabasesContainer, u"MSysDb", DatabaseObject, date, UserOwner, SystemObjectFlags,
        TextPropertyBlob(u"AccessVersion", u"08.50"));
    add(std::int64_t{pages.catalog}, TablesContainer, u"MSysObjects", Table, date, EngineOwner, SystemObjectFlags);
    add(std::int64_t{pages.accessControl}, TablesContainer, u"MSysACEs", Table, date, EngineOwner, SystemObjectFlags);
    add(std::int64_t{pages.queries}, TablesContainer, u"MSysQueries", Table, date, EngineOwner, SystemObjectFlags);
    add(std::int64_t{pages.relationships}, TablesContainer, u"MSysRelationships", Table, date, EngineOwner,
        SystemObjectFlags);
    const char16_t *accessContainers[] = {u"DataAccessPages", u"Forms", u"Modules", u"Reports", u"Scripts", u"SysRel"};
    std::int64_t accessId = FirstAccessObject;
    for (const auto *name : accessContainers)
        add(accessId++, RootContainer, name, Container, date, UserOwner, std::int64_t{0});
    // Access adds a document AccessLayout later, with the layout of its own
    // window: not part of a new database.
    for (const auto *name : {u"SummaryInfo", u"UserDefined"})
        add(accessId++, DatabasesContainer, name, Document, date, UserOwner, std::int64_t{0});
    add(std::int64_t{pages.accessObjects}, TablesContainer, u"MSysAccessObjects", Table, date, UserOwner,
        HiddenSystemTableFlags);
    add(std::int64_t{pages.userTable}, TablesContainer, std::u16string(userTableName), Table, date, UserOwner,
        std::int64_t{0});
    return rows;
}

} // namespace orvessa::jet4
