#include "ExpectedRows.h"

#include <cstdio>

namespace expected {

namespace {

void AppendJsonString(std::string &out, const std::optional<std::string> &value)
{
    if (!value) {
        out += "null";
        return;
    }
    out += '"';
    for (const char c : *value) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

} // namespace

std::string JsonLine(const orvessa::jet4::EntryRow &row)
{
    std::string line(1, '[');
    line += std::to_string(row.number);
    for (const auto *field : {&row.title, &row.summary, &row.content, &row.picture}) {
        line += ',';
        AppendJsonString(line, *field);
    }
    return line + "]";
}

std::vector<std::string> MdbtoolsFields(const orvessa::jet4::EntryRow &row)
{
    return {std::to_string(row.number), row.title.value_or(""), row.summary.value_or(""), row.content.value_or(""),
            row.picture.value_or("")};
}

void WriteEdition(const std::filesystem::path &db, const std::vector<orvessa::jet4::EntryRow> &rows)
{
    constexpr double aDayIn2026 = 46006.5;
    orvessa::jet4::EditionDatabaseWriter writer(db, aDayIn2026);
    for (const auto &row : rows)
        writer.append(row);
    writer.commit();
}

} // namespace expected
