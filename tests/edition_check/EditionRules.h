#pragma once
// What the shipped edition must be, checked entry by entry. Every fault is
// reported, each naming its entry, so that one run shows all there is to mend.

#include "orvessa/edition/EditionSource.h"
#include "orvessa/pictures/PointTable.h"

#include <QString>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct EditionEntries {
    std::vector<SourceEntry> entries;
    std::vector<std::string> problems; // a fault of form ends the reading
};

// The source as the edition tool reads it.
EditionEntries ReadEditionEntries(const std::filesystem::path &source);

struct EditionExpectations {
    int entryCount = 0;
    std::vector<PointRow> points; // points.tsv: where each picture comes from
    QString imagesDir;            // the pictures as built
};

// Empty when the entries meet every rule; otherwise one text per fault.
std::vector<std::string> CheckEdition(const std::vector<SourceEntry> &entries, const EditionExpectations &expected);

// The built database's rows of `data` as mdb-export gives them (NULL as empty
// text), each against its source entry; 内容2 deciphered with `key`.
std::vector<std::string> CheckBuiltRows(const std::vector<SourceEntry> &entries,
                                        const std::vector<std::vector<std::string>> &rows, std::string_view key);
