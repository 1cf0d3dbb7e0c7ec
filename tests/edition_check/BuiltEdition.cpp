#include "BuiltEdition.h"

#include "orvessa/text/AnsiCodePage.h"
#include "orvessa/crypto/Unit_DESCrypt.h"

#include <QDir>
#include <QImageReader>
#include <array>
#include <set>

namespace orvessa::edition {

namespace {

enum Column { Number, Title, Content1, Content2, Picture };
const std::array<std::string, 5> ColumnNames = {"编号", "标题", "内容1", "内容2", "图片"};

std::string Where(const char *what, std::size_t number, const SourceEntry &entry)
{
    return std::string(what) + " " + std::to_string(number) + " (source line " + std::to_string(entry.line) + "): ";
}

} // namespace

EditionEntries ReadEditionEntries(const std::filesystem::path &source)
{
    EditionEntries read;
    try {
        EditionSourceReader reader(source);
        while (auto entry = reader.next())
            read.entries.push_back(std::move(*entry));
    } catch (const SourceError &e) {
        read.problems.push_back(std::string(e.what()) + " (the entries after it are not checked)");
    }
    return read;
}

std::vector<std::string> CheckBuiltRows(const std::vector<SourceEntry> &entries,
                                        const std::vector<std::vector<std::string>> &rows, std::string_view key)
{
    std::vector<std::string> problems;
    if (rows.size() != entries.size())
        problems.push_back("the database holds " + std::to_string(rows.size()) + " rows, the source "
                           + std::to_string(entries.size()) + " entries");
    for (std::size_t i = 0; i < std::min(rows.size(), entries.size()); ++i) {
        const SourceEntry &entry = entries[i];
        const std::vector<std::string> &row = rows[i];
        const std::string where = Where("row", i + 1, entry);
        if (row.size() != ColumnNames.size()) {
            problems.push_back(where + std::to_string(row.size()) + " columns, not 5");
            continue;
        }
        const std::string deciphered = text::AnsiToUtf8(DecryptHexText(row[Content2], key));
        const std::string expected[] = {std::to_string(entry.number), entry.title.value_or(""),
                                        entry.summary.value_or(""), entry.content.value_or(""),
                                        entry.picture.value_or("")};
        for (const Column column : {Number, Title, Content1, Content2, Picture}) {
            const std::string &found = column == Content2 ? deciphered : row[column];
            if (found != expected[column])
                problems.push_back(where + ColumnNames[column]
                                   + (column == Content2 ? " deciphers to other text than the source's"
                                                         : " differs from the source: \"" + found + "\""));
        }
    }
    return problems;
}

std::vector<std::string> CheckBuiltPictures(const std::vector<SourceEntry> &entries, const QString &imagesDir)
{
    std::vector<std::string> problems;
    std::set<QByteArray> formats;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].picture)
            continue;
        const QString picture = QString::fromStdString(*entries[i].picture);
        QImageReader reader(QDir(imagesDir).filePath(picture));
        const QByteArray format = reader.format(); // from the content, before reading closes the file
        if (reader.read().isNull())
            problems.push_back(Where("entry", i + 1, entries[i]) + "the picture " + picture.toStdString()
                               + " does not decode: " + reader.errorString().toStdString());
        else
            formats.insert(format);
    }
    if (!entries.empty() && (!formats.count("jpeg") || !formats.count("gif")))
        problems.push_back("the pictures must include both formats, JPEG and GIF");
    return problems;
}

} // namespace orvessa::edition
