#include "CautionRules.h"

#include "SideTable.h"
#include "SourceColumns.h"
#include "Utf8Text.h"
#include "orvessa/jet4/Utf8.h"

#include <algorithm>
#include <map>
#include <set>

namespace orvessa::edition {

namespace {

constexpr std::string_view CautionHeading = "【注意】";

struct CautionClass {
    std::string key;
    std::string sentence;
    std::set<std::string> members;
};

bool IsKey(std::string_view key)
{
    return !key.empty() && std::all_of(key.begin(), key.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

std::vector<CautionClass> ReadClasses(const SideTable &table, const std::set<std::string> &codes, FaultList &faults)
{
    std::vector<CautionClass> classes;
    std::map<std::string, std::size_t> lineOfKey;
    for (const SideTableRow &row : table.rows) {
        CautionClass caution{row.fields[0], row.fields[1], {}};
        if (!IsKey(caution.key))
            faults.add(table.file, row.line, "class",
                       Quoted(caution.key) + " is not a key of ASCII letters, digits, - and _");
        else if (const auto [at, fresh] = lineOfKey.emplace(caution.key, row.line); !fresh)
            faults.add(table.file, row.line, "class",
                       Excerpt(caution.key) + " is the class of line " + std::to_string(at->second) + " too");
        const std::u32string sentence = jet4::Utf8ToUtf32(caution.sentence);
        if (sentence.size() < 2 || sentence.back() != U'。' || sentence.find(U'。') != sentence.size() - 1)
            faults.add(table.file, row.line, "caution",
                       Quoted(caution.sentence) + " is not one sentence ending in \"。\"");
        for (const std::string_view code : SplitText(row.fields[2], " ")) {
            if (code.empty())
                faults.add(table.file, row.line, "points", "the codes must be separated by single blanks");
            else if (!codes.count(std::string(code)))
                faults.add(table.file, row.line, "points", Excerpt(code) + " is no entry's code");
            else if (!caution.members.emplace(code).second)
                faults.add(table.file, row.line, "points", Excerpt(code) + " is listed twice");
        }
        classes.push_back(std::move(caution));
    }
    return classes;
}

} // namespace

void CheckCautions(const ReadSource &source, const std::vector<PointEntry> &points, const std::filesystem::path &table,
                   FaultList &faults)
{
    const auto rows = ReadSideTable(table, {"class", "caution", "points"}, false, faults);
    if (!rows)
        return;
    std::set<std::string> codes;
    for (const PointEntry &point : points)
        codes.insert(point.code);
    const std::vector<CautionClass> classes = ReadClasses(*rows, codes, faults);

    for (const PointEntry &point : points) {
        if (!point.entry->content || point.code.empty())
            continue;
        const auto fault = [&](std::string what) {
            faults.add(source.file, point.entry->line, ContentColumn, std::move(what));
        };
        std::string expected, keys;
        for (const CautionClass &caution : classes) {
            if (caution.members.count(point.code)) {
                expected += caution.sentence;
                keys += (keys.empty() ? "" : ", ") + caution.key;
            }
        }
        const TextSection &last = point.content.back();
        const auto closing = std::find_if(point.content.begin(), point.content.end(),
                                          [](const TextSection &s) { return s.heading == CautionHeading; });
        if (expected.empty() && closing != point.content.end())
            fault("【注意】 stands in an entry that no caution class of " + table.filename().string() + " holds");
        else if (!expected.empty() && last.heading != CautionHeading)
            fault("no closing 【注意】 section; its classes (" + keys + ") call for " + Quoted(expected));
        else if (!expected.empty() && last.text() != expected)
            fault("【注意】 " + Quoted(last.text()) + " is not its classes' (" + keys + ") " + Quoted(expected));

        for (const CautionClass &caution : classes)
            if (!caution.members.count(point.code) && point.entry->content->find(caution.sentence) != std::string::npos)
                fault("states the caution of the class " + caution.key + ", which does not hold " + point.code);
    }
}

} // namespace orvessa::edition
