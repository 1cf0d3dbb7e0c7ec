#pragma once
// The shipped edition as built, against its source, by readers we did not
// write: the database through mdbtools, the pictures through Qt's image
// readers. (The source's own rules are orvessa-edition check's.) Every fault
// is reported, each naming its entry.

#include "orvessa/edition/EditionSource.h"

#include <QString>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orvessa::edition {

struct EditionEntries {
    std::vector<SourceEntry> entries;
    std::vector<std::string> problems; // a fault of form ends the reading
};

// The source as the edition tool reads it.
EditionEntries ReadEditionEntries(const std::filesystem::path &source);

// The database's rows of `data` as mdb-export gives them (NULL as empty
// text), each against its source entry; 内容2 deciphered with `key`.
std::vector<std::string> CheckBuiltRows(const std::vector<SourceEntry> &entries,
                                        const std::vector<std::vector<std::string>> &rows, std::string_view key);

// Every entry's picture in `imagesDir` decodes, and the pictures show both
// formats, JPEG and GIF, as the program must.
std::vector<std::string> CheckBuiltPictures(const std::vector<SourceEntry> &entries, const QString &imagesDir);

} // namespace orvessa::edition
