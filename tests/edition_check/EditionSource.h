#pragma once
// The edition's source text, edition/source/edition.tsv: UTF-8, the header
// line 编号 标题 内容1 内容2 图片, then one entry a line, five TAB-separated
// fields, with the escapes \t, \n and \\ and a whole field \N for NULL.

#include <QString>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SourceEntry {
    int line = 0; // in the file, counted from 1
    std::array<std::optional<QString>, 5> fields; // nullopt: NULL
};

struct EditionSource {
    std::vector<SourceEntry> entries;
    std::vector<std::string> problems; // lines that are no entry, each named
};

// Never stops at a faulty line: it is reported and left out.
EditionSource ParseEditionSource(std::string_view text);

// A missing file is one problem.
EditionSource ReadEditionSource(const QString &path);

extern const std::array<QString, 5> EditionColumns;
