#include "orvessa/edition/EditionBuild.h"

#include "StoredEntry.h"
#include "SyntheticEdition.h"
#include "orvessa/edition/EditionSource.h"
#include "orvessa/jet4/EditionDatabase.h"

#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace orvessa::edition {

void BuildEdition(const std::filesystem::path &source, const std::filesystem::path &out, const BuildOptions &options)
{
    // Renaming the new database over its own source would lose the source.
    std::error_code ignored;
    if (std::filesystem::equivalent(source, out, ignored))
        throw std::runtime_error(out.string() + ": the output would replace the edition source itself");
    EditionSourceReader reader(source);
    jet4::EditionDatabaseWriter writer(out, options.creationDate);
    while (const auto entry = reader.next()) {
        try {
            writer.append(CheckedRow(*entry, options));
        } catch (const EntryRefused &refused) {
            reader.fail(entry->line, refused.field, refused.problem);
        }
    }
    writer.commit();
}

void BuildSyntheticEdition(std::size_t entries, const std::filesystem::path &out, const BuildOptions &options)
{
    jet4::EditionDatabaseWriter writer(out, options.creationDate);
    for (std::size_t i = 1; i <= entries; ++i)
        writer.append(StoredRow(SyntheticEntry(static_cast<std::int32_t>(i)), options));
    writer.commit();
}

double EditionCreationDate()
{
    if (const char *epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch)
        return jet4::JetDateFromUnixSeconds(std::strtoll(epoch, nullptr, 10));
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return jet4::JetDateFromUnixSeconds(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

} // namespace orvessa::edition
