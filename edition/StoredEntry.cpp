#include "StoredEntry.h"

#include "SourceColumns.h"
#include "Utf8Text.h"
#include "orvessa/text/AnsiCodePage.h"
#include "orvessa/crypto/ContentCipher.h"

#include <optional>

namespace orvessa::edition {

namespace {

// What 内容2 holds for a plain text: its code page 936 bytes, enciphered.
std::optional<std::string> StoredContent(const std::optional<std::string> &plain, const BuildOptions &options)
{
    if (!plain || options.rawContent)
        return plain;
    if (plain->find('\0') != std::string::npos)
        throw EntryRefused(ContentColumn, "holds a NUL character, where deciphering would cut the text");
    const std::optional<std::string> ansi = text::Utf8ToAnsi(*plain);
    if (!ansi)
        throw EntryRefused(ContentColumn, CodePageFault(*plain));
    return crypto::EncipherHexText(*ansi, options.key);
}

} // namespace

jet4::EntryRow StoredRow(const SourceEntry &entry, const BuildOptions &options)
{
    return {entry.number, entry.title, entry.summary, StoredContent(entry.content, options), entry.picture};
}

jet4::EntryRow CheckedRow(const SourceEntry &entry, const BuildOptions &options)
{
    jet4::EntryRow row = StoredRow(entry, options);
    if (const auto fault = jet4::EntryRowFault(row))
        throw EntryRefused(SourceColumnNames.at(fault->column), fault->what);
    return row;
}

} // namespace orvessa::edition
