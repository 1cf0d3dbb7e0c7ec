#include "orvessa/jet4/EditionDatabase.h"

#include "Jet4Catalog.h"
#include "Jet4Header.h"
#include "Jet4Row.h"
#include "Jet4Table.h"
#include "Jet4TableDefinition.h"
#include "orvessa/jet4/Jet4Text.h"
#include "Jet4UsageMap.h"

#include <vector>

namespace orvessa::jet4 {

namespace {

// Page numbers fixed for every edition: header, global usage map, then one
// definition page per table, the catalog's at page 2.
constexpr std::uint32_t HeaderPage = 0;
constexpr std::uint32_t GlobalUsageMapPage = 1;
constexpr CatalogPages DefinitionPages{CatalogDefinitionPage, 3, 4, 5, 6, 7};
constexpr std::uint32_t ReservedPages = 8;

Value TextOrNull(const std::optional<std::string> &utf8)
{
    if (!utf8)
        return Null{};
    return Utf8ToUtf16(*utf8);
}

} // namespace

std::optional<RowFault> EntryRowFault(const EntryRow &row)
{
    const std::optional<std::string> *texts[] = {nullptr, &row.title, &row.summary, &row.content, &row.picture};
    const TableSchema schema = EntryTableSchema();
    for (const ColumnSchema &column : schema.columns) {
        const std::optional<std::string> *text = texts[column.number];
        if (!text || !*text)
            continue;
        try {
            StoredBytes(column, TextOrNull(*text));
        } catch (const std::invalid_argument &e) {
            return RowFault{column.number, e.what()};
        }
    }
    return std::nullopt;
}

double JetDateFromUnixSeconds(std::int64_t seconds)
{
    constexpr double unixEpochInJetDays = 25569.0; // 1970-01-01 counted from 1899-12-30
    return unixEpochInJetDays + static_cast<double>(seconds) / 86400.0;
}

EditionDatabaseWriter::EditionDatabaseWriter(const std::filesystem::path &target, double creationDate)
    : creationDate_(creationDate)
    , file_(std::make_unique<PageFile>(target))
{
    file_->allocate(ReservedPages);
    catalog_ = std::make_unique<TableWriter>(*file_, CatalogTableSchema(), DefinitionPages.catalog);
    const TableSchema entrySchema = EntryTableSchema();
    for (const auto &row : CatalogRows(DefinitionPages, entrySchema.name, creationDate_))
        catalog_->append(row);
    catalog_->flush();
    entries_ = std::make_unique<TableWriter>(*file_, entrySchema, DefinitionPages.userTable);
}

EditionDatabaseWriter::~EditionDatabaseWriter() = default;

void EditionDatabaseWriter::append(const EntryRow &row)
{
    entries_->append({std::int64_t{row.number}, TextOrNull(row.title), TextOrNull(row.summary), TextOrNull(row.content),
                      TextOrNull(row.picture)});
}

void EditionDatabaseWriter::commit()
{
    entries_->flush();
    TableWriter accessControl(*file_, AccessControlTableSchema(), DefinitionPages.accessControl);
    TableWriter queries(*file_, QueryTableSchema(), DefinitionPages.queries);
    TableWriter relationships(*file_, RelationshipTableSchema(), DefinitionPages.relationships);
    TableWriter accessObjects(*file_, AccessObjectTableSchema(), DefinitionPages.accessObjects);
    TableWriter *tables[] = {catalog_.get(), &accessControl, &queries, &relationships, &accessObjects, entries_.get()};

    // Usage maps are rows of their own pages (owner 0); every map is placed
    // before any definition is written, since the definitions point to them.
    RecordPageStream maps(*file_, 0, RecordPageKind::Rows);
    const auto placeMap = [&](const std::vector<std::uint32_t> &pages) {
        return maps.place(EncodeUsageMap(*file_, pages));
    };
    std::vector<TablePlacement> placements;
    for (TableWriter *table : tables) {
        TablePlacement p;
        p.rowCount = table->rowCount();
        p.lastAutoNumber = table->lastAutoNumber();
        p.usedPagesMap = placeMap(table->dataPages());
        p.freeSpaceMap = placeMap({});
        for (std::size_t i = 0; i < table->schema().indexes.size(); ++i) {
            const auto written = WriteIndexPages(*file_, table->definitionPage(), table->takeIndexEntries(i));
            p.indexes.push_back({written.rootPage, placeMap(written.pages), table->rowCount()});
        }
        for (const auto &c : table->schema().columns)
            if (IsLongValue(c.type))
                p.longValues.push_back({c.number, placeMap(table->longValuePages(c.number)), placeMap({})});
        placements.push_back(std::move(p));
    }
    maps.flush();

    for (std::size_t i = 0; i < std::size(tables); ++i)
        file_->write(tables[i]->definitionPage(),
                     EncodeTableDefinition(tables[i]->schema(), placements[i], SortOrderChinesePrc));
    // Page 1 holds the map of free pages, made after the last allocation, and
    // an empty map, as Access keeps them.
    RecordPageStream globalMaps(*file_, GlobalUsageMapPage, RecordPageKind::Rows, GlobalUsageMapPage);
    globalMaps.place(EncodeFreePageMap(*file_));
    globalMaps.place(EncodeUsageMap(*file_, {}));
    globalMaps.flush();
    file_->write(HeaderPage, EncodeHeaderPage(CodePageChinesePrc, SortOrderChinesePrc, creationDate_));
    file_->commit();
}

} // namespace orvessa::jet4
