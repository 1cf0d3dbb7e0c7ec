#pragma once
// The two jobs of orvessa-edition: a database from an edition source, and a
// synthetic database of any size.

#include <cstddef>
#include <filesystem>
#include <string>

namespace orvessa::edition {

struct BuildOptions {
    std::string key;         // the content key text
    bool rawContent = false; // store 内容2 as given, not enciphered (for damaged-content fixtures)
    double creationDate = 0; // Jet date for the header and the catalog
};

// Throws SourceError (naming file, line and field) or std::runtime_error;
// either way nothing appears at `out`.
void BuildEdition(const std::filesystem::path &source, const std::filesystem::path &out, const BuildOptions &options);

void BuildSyntheticEdition(std::size_t entries, const std::filesystem::path &out, const BuildOptions &options);

// SOURCE_DATE_EPOCH when set (reproducible builds), otherwise now.
double EditionCreationDate();

} // namespace orvessa::edition
