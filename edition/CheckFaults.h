#pragma once
// The faults the rules find, gathered across the source and its tables.

#include "orvessa/edition/EditionCheck.h"
#include "orvessa/edition/EditionSource.h"

#include <utility>

class FaultList {
public:
    void Add(const std::filesystem::path &file, std::size_t line, std::string field, std::string what)
    {
        faults_.push_back({file, line, std::move(field), std::move(what)});
    }

    std::vector<SourceFault> &All() { return faults_; }

private:
    std::vector<SourceFault> faults_;
};

// The source as read: its entries, and the file every fault about them names.
struct ReadSource {
    std::filesystem::path file;
    std::vector<SourceEntry> entries;
};
