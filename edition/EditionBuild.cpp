#include "orvessa/edition/EditionBuild.h"

#include "Jet4Header.h"
#include "SyntheticEdition.h"
#include "orvessa/crypto/AnsiCodePage.h"
#include "orvessa/crypto/ContentCipher.h"
#include "orvessa/edition/EditionDatabase.h"
#include "orvessa/edition/EditionSource.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <stdexcept>

namespace orvessa::edition {

namespace {

// What 内容2 holds for a plain text: its code page 936 bytes, enciphered.
// nullopt reports the reason through `fail`.
std::optional<std::string> StoredContent(const std::optional<std::string> &plain, const BuildOptions &options,
                                         const std::function<void(const std::string &)> &fail)
{
    if (!plain || options.rawContent)
        return plain;
    if (plain->find('\0') != std::string::npos)
        fail("holds a NUL character, where deciphering would cut the text");
    const std::optional<std::string> ansi = crypto::Utf8ToAnsi(*plain);
    if (!ansi)
        fail("holds text that code page 936 (GBK) cannot represent");
    return crypto::EncipherHexText(*ansi, options.key);
}

jet4::EntryRow RowOf(SourceEntry entry, std::optional<std::string> content)
{
    return {entry.number, std::move(entry.title), std::move(entry.summary), std::move(content),
            std::move(entry.picture)};
}

} // namespace

void BuildEdition(const std::filesystem::path &source, const std::filesystem::path &out, const BuildOptions &options)
{
    // Renaming the new database over its own source would lose the source.
    std::error_code ignored;
    if (std::filesystem::equivalent(source, out, ignored))
        throw std::runtime_error(out.string() + ": the output would replace the edition source itself");
    EditionSourceReader reader(source);
    jet4::EditionDatabaseWriter writer(out, options.creationDate);
    while (auto entry = reader.next()) {
        const std::size_t line = entry->line;
        auto content =
            StoredContent(entry->content, options, [&](const std::string &what) { reader.fail(line, "内容2", what); });
        try {
            writer.append(RowOf(*std::move(entry), std::move(content)));
        } catch (const std::invalid_argument &e) {
            reader.fail(line, nullptr, e.what());
        }
    }
    writer.commit();
}

void BuildSyntheticEdition(std::size_t entries, const std::filesystem::path &out, const BuildOptions &options)
{
    jet4::EditionDatabaseWriter writer(out, options.creationDate);
    for (std::size_t i = 1; i <= entries; ++i) {
        SourceEntry entry = SyntheticEntry(static_cast<std::int32_t>(i));
        auto content =
            StoredContent(entry.content, options, [](const std::string &what) { throw std::logic_error(what); });
        writer.append(RowOf(std::move(entry), std::move(content)));
    }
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
