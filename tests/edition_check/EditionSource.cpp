#include "EditionSource.h"

#include <QFile>

const std::array<QString, 5> EditionColumns = {QStringLiteral("编号"), QStringLiteral("标题"), QStringLiteral("内容1"),
                                               QStringLiteral("内容2"), QStringLiteral("图片")};

namespace {

std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

// nullopt with `error` set when the field holds an escape the format lacks.
std::optional<QString> unescape(std::string_view raw, std::string &error)
{
    std::string plain;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            plain += raw[i];
            continue;
        }
        const char next = i + 1 < raw.size() ? raw[i + 1] : '\0';
        if (next == 't')
            plain += '\t';
        else if (next == 'n')
            plain += '\n';
        else if (next == '\\')
            plain += '\\';
        else {
            error = next ? std::string("unknown escape \\") + next : "a lone \\ at the end";
            return std::nullopt;
        }
        ++i;
    }
    return QString::fromStdString(plain);
}

std::string joined(const std::array<QString, 5> &columns)
{
    QStringList list(columns.begin(), columns.end());
    return list.join(u'\t').toStdString();
}

} // namespace

EditionSource ParseEditionSource(std::string_view text)
{
    EditionSource source;
    std::vector<std::string_view> lines = split(text, '\n');
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    if (lines.empty() || lines[0] != joined(EditionColumns)) {
        source.problems.push_back("line 1: the header must be \"" + joined(EditionColumns) + "\"");
        return source;
    }
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const int lineNumber = int(i) + 1;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (lines[i].find('\r') != std::string_view::npos) {
            source.problems.push_back(where + "a carriage return (the file must end its lines with LF only)");
            continue;
        }
        const std::vector<std::string_view> raw = split(lines[i], '\t');
        if (raw.size() != EditionColumns.size()) {
            source.problems.push_back(where + std::to_string(raw.size()) + " fields, not 5");
            continue;
        }
        SourceEntry entry;
        entry.line = lineNumber;
        bool whole = true;
        for (std::size_t f = 0; f < raw.size(); ++f) {
            if (raw[f] == "\\N")
                continue;
            std::string error;
            entry.fields[f] = unescape(raw[f], error);
            if (!entry.fields[f]) {
                source.problems.push_back(where + EditionColumns[f].toStdString() + ": " + error);
                whole = false;
            }
        }
        if (whole)
            source.entries.push_back(std::move(entry));
    }
    return source;
}

EditionSource ReadEditionSource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, {"cannot read " + path.toStdString() + ": " + file.errorString().toStdString()}};
    const QByteArray bytes = file.readAll();
    return ParseEditionSource(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}
