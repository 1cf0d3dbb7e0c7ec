#pragma once
// An entry of the source as the build stores it: the row of `data`, with its
// 内容2 in code page 936, enciphered. The build and the check refuse what the
// table cannot hold by this one definition, so that a source the check passes
// builds.

#include "orvessa/edition/EditionBuild.h"
#include "orvessa/jet4/EditionDatabase.h"
#include "orvessa/edition/EditionSource.h"

#include <stdexcept>
#include <string>

namespace orvessa::edition {

class EntryRefused : public std::invalid_argument {
public:
    EntryRefused(const char *field, const std::string &what)
        : std::invalid_argument(std::string("field ") + field + ": " + what)
        , field(field)
        , problem(what)
    {}

    const char *field; // one of SourceColumns.h's names
    std::string problem;
};

// Throws EntryRefused for a 内容2 that cannot be enciphered.
jet4::EntryRow StoredRow(const SourceEntry &entry, const BuildOptions &options);

// StoredRow, and EntryRefused too for any value the table cannot hold.
jet4::EntryRow CheckedRow(const SourceEntry &entry, const BuildOptions &options);

} // namespace orvessa::edition
