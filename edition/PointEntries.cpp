#include "PointEntries.h"

#include "SideTable.h"
#include "SourceColumns.h"
#include "Utf8Text.h"
#include "orvessa/jet4/Utf8.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>

namespace orvessa::edition {

namespace {

// In their order; the optional ones may be left out.
struct SectionRule {
    std::string_view heading;
    bool optional;
    bool itemised; // its numbered items (①②③…) may each start a line
};

// clang-format off
constexpr std::array<SectionRule, 8> ContentOrder = {{
    {"【穴名】",   false, false},
    {"【经属】",   false, false},
    {"【定位】",   false, false},
    {"【取穴】",   true,  false},
    {"【解剖】",   false, false},
    {"【主治】",   false, true},
    {"【刺灸法】", false, true},
    {"【注意】",   true,  false},
}};
constexpr std::array<SectionRule, 4> SummaryOrder = {{
    {"【主治】", false, false},
    {"【别名】", true,  false},
    {"【拼音】", true,  false},
    {"【编码】", true,  false},
}};
// clang-format on

constexpr std::string_view ListEnd = "。";

constexpr std::u32string_view ToneMarked = U"āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜĀÁǍÀĒÉĚÈĪÍǏÌŌÓǑÒŪÚǓÙǗǙǛ";

bool IsPinyinLetter(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c == U'ü' || c == U'Ü' || c == U'\''
           || ToneMarked.find(c) != std::u32string_view::npos;
}

// The Conception Vessel's and the extra points' pictures are GIF files, all
// others JPEG.
std::string PictureExtension(std::string_view code)
{
    return code.starts_with("CV") || code.starts_with("EX-") ? "gif" : "jpg";
}

bool IsNumberedItem(std::string_view line)
{
    const std::u32string start = jet4::Utf8ToUtf32(line.substr(0, 3));
    return !start.empty() && start[0] >= U'①' && start[0] <= U'⑳';
}

bool IsBlank(std::string_view text)
{
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

struct TitleParts {
    std::string name;
    std::string code;
};

TitleParts CheckTitle(EntryFaults &faults, const std::string &title)
{
    const auto parts = SplitText(title, " ");
    const auto isHan = [](std::string_view text) {
        const std::u32string characters = jet4::Utf8ToUtf32(text);
        return !characters.empty() && std::all_of(characters.begin(), characters.end(), IsHan);
    };
    const auto isPinyin = [](std::string_view text) {
        const std::u32string characters = jet4::Utf8ToUtf32(text);
        return !characters.empty() && std::all_of(characters.begin(), characters.end(), IsPinyinLetter);
    };
    if (parts.size() != 3 || !isHan(parts[0]) || !isPinyin(parts[1]) || !IsPointCode(parts[2])) {
        faults.add(TitleColumn, "\"" + title
                                    + "\" is not \"汉字 pīnyīn CODE\" (Chinese name, pinyin, point code, one blank "
                                      "between)");
        return {};
    }
    const std::u32string pinyin = jet4::Utf8ToUtf32(parts[1]);
    if (std::none_of(pinyin.begin(), pinyin.end(),
                     [](char32_t c) { return ToneMarked.find(c) != std::u32string_view::npos; }))
        faults.add(TitleColumn, "the pinyin of \"" + title + "\" carries no tone mark");
    return {std::string(parts[0]), std::string(parts[2])};
}

template <std::size_t N>
const SectionRule *RuleOf(const std::array<SectionRule, N> &order, std::string_view heading)
{
    const auto rule =
        std::find_if(order.begin(), order.end(), [&](const SectionRule &r) { return r.heading == heading; });
    return rule == order.end() ? nullptr : &*rule;
}

template <std::size_t N>
std::string Listed(const std::array<SectionRule, N> &order)
{
    std::string list;
    for (const SectionRule &rule : order)
        list.append(rule.heading);
    return list;
}

// Each heading known, at most once, in order, not empty; the required ones there.
template <std::size_t N>
void CheckSectionOrder(EntryFaults &faults, const char *field, const std::vector<TextSection> &sections,
                       const std::array<SectionRule, N> &order)
{
    std::map<std::string_view, int> seen;
    const SectionRule *last = nullptr;
    for (const TextSection &section : sections) {
        if (section.heading.empty())
            continue; // text before the first heading, a fault of its own
        const SectionRule *rule = RuleOf(order, section.heading);
        if (!rule) {
            faults.add(field, section.heading + " is none of its sections " + Listed(order));
            continue;
        }
        if (++seen[rule->heading] == 2)
            faults.add(field, section.heading + " stands more than once");
        if (last && rule < last)
            faults.add(field, section.heading + " comes after " + std::string(last->heading));
        if (!last || rule > last)
            last = rule;
        if (IsBlank(section.text()))
            faults.add(field, section.heading + " is empty");
    }
    for (const SectionRule &rule : order)
        if (!rule.optional && !seen.count(rule.heading))
            faults.add(field, "no " + std::string(rule.heading) + " section");
}

void CheckContentLines(EntryFaults &faults, const std::vector<TextSection> &sections)
{
    if (sections.front().heading != ContentOrder.front().heading)
        faults.add(ContentColumn, "does not start with " + std::string(ContentOrder.front().heading));
    for (const TextSection &section : sections) {
        const SectionRule *rule = RuleOf(ContentOrder, section.heading);
        for (std::size_t i = 0; i < section.lines.size(); ++i) {
            const std::string_view line = section.lines[i];
            for (const SectionRule &other : ContentOrder)
                if (line.find(other.heading) != std::string_view::npos)
                    faults.add(ContentColumn, std::string(other.heading) + " does not start a line");
            if (i == 0 || section.heading.empty())
                continue;
            if (!IsNumberedItem(line))
                faults.add(ContentColumn,
                           "the line " + Quoted(line) + " starts with neither a heading nor a numbered item");
            else if (rule && !rule->itemised)
                faults.add(ContentColumn, "a numbered item starts a line in " + section.heading
                                              + "; only 【主治】 and 【刺灸法】 may break their items");
        }
    }
}

void CheckSummaryLists(EntryFaults &faults, const std::vector<TextSection> &sections)
{
    for (const TextSection &section : sections)
        if (section.heading != SummaryOrder.front().heading && RuleOf(SummaryOrder, section.heading)
            && !ListItems(section.text()))
            faults.add(SummaryColumn, section.heading + " " + Quoted(section.text())
                                          + " is not a list with \"，\" between its items and \"。\" at the end");
}

std::string CheckPicture(EntryFaults &faults, const std::string &picture, const TitleParts &title)
{
    const std::size_t dot = picture.rfind('.');
    const std::string code = picture.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : picture.substr(dot + 1);
    if (!IsPointCode(code) || (extension != "jpg" && extension != "gif")) {
        faults.add(PictureColumn, "\"" + picture + "\" is not a point code with .jpg or .gif");
        return title.code;
    }
    if (extension != PictureExtension(code))
        faults.add(PictureColumn, picture + " should be " + code + "." + PictureExtension(code));
    if (!title.code.empty() && title.code != code)
        faults.add(TitleColumn, "ends in " + title.code + ", the picture is " + picture);
    return code;
}

} // namespace

std::string_view CodePrefix(std::string_view code)
{
    return code.substr(0, code.find_last_not_of("0123456789") + 1);
}

bool IsCodePrefix(std::string_view text, bool lowerCase)
{
    const auto isLetters = [&](std::string_view part) {
        return !part.empty() && std::all_of(part.begin(), part.end(), [&](char c) {
            return (c >= 'A' && c <= 'Z') || (lowerCase && c >= 'a' && c <= 'z');
        });
    };
    const std::size_t hyphen = text.find('-');
    return isLetters(text.substr(0, hyphen))
           && (hyphen == std::string_view::npos || isLetters(text.substr(hyphen + 1)));
}

bool IsPointCode(std::string_view text)
{
    const std::string_view prefix = CodePrefix(text);
    if (prefix.size() == text.size() || !IsCodePrefix(prefix, false))
        return false;
    return prefix.starts_with("EX-") ? prefix.size() > 3 : prefix.size() == 2;
}

std::optional<std::vector<std::string_view>> ListItems(std::string_view text)
{
    if (!text.ends_with(ListEnd))
        return std::nullopt;
    text.remove_suffix(ListEnd.size());
    auto items = SplitText(text, "，");
    const bool wellFormed = std::all_of(items.begin(), items.end(), [](std::string_view item) {
        return !item.empty() && item.find(ListEnd) == std::string_view::npos && item.front() != ' '
               && item.back() != ' ';
    });
    return wellFormed ? std::optional(std::move(items)) : std::nullopt;
}

std::vector<PointEntry> CheckPointEntries(const ReadSource &source, FaultList &faults)
{
    std::vector<PointEntry> points;
    std::map<std::string, std::size_t> lineOfName, lineOfCode;
    for (const SourceEntry &entry : source.entries) {
        EntryFaults entryFaults(source, entry, faults);
        PointEntry point{&entry, {}, {}, {}, {}};
        const TitleParts title = entry.title ? CheckTitle(entryFaults, *entry.title) : TitleParts{};
        point.name = title.name;
        point.code = entry.picture ? CheckPicture(entryFaults, *entry.picture, title) : title.code;

        if (entry.summary) {
            point.summary = SummarySections(*entry.summary);
            CheckSectionOrder(entryFaults, SummaryColumn, point.summary, SummaryOrder);
            CheckSummaryLists(entryFaults, point.summary);
        }
        if (!entry.content) {
            entryFaults.add(ContentColumn, "NULL, where every point has its text");
        } else {
            point.content = ContentSections(*entry.content);
            CheckContentLines(entryFaults, point.content);
            CheckSectionOrder(entryFaults, ContentColumn, point.content, ContentOrder);
            const auto nameSection = std::find_if(point.content.begin(), point.content.end(), [](const TextSection &s) {
                return s.heading == ContentOrder.front().heading;
            });
            const std::string named = point.name + "（" + point.code + "）";
            if (!point.name.empty() && !point.code.empty() && nameSection != point.content.end()
                && nameSection->text().find(named) == std::string::npos)
                entryFaults.add(ContentColumn, "【穴名】 " + Quoted(nameSection->text()) + " does not carry " + named
                                                   + ", as the title and the picture name say");
        }

        for (auto [lines, key, what, field] : {std::tuple{&lineOfName, point.name, "name", TitleColumn},
                                               std::tuple{&lineOfCode, point.code, "code", PictureColumn}}) {
            if (key.empty())
                continue;
            const auto [at, fresh] = lines->emplace(key, entry.line);
            if (!fresh)
                entryFaults.add(field, std::string("the ") + what + " " + key + " is line " + std::to_string(at->second)
                                           + "'s too");
        }
        points.push_back(std::move(point));
    }
    return points;
}

void CheckPointsTable(const ReadSource &source, const std::vector<PointEntry> &points,
                      const std::filesystem::path &table, FaultList &faults)
{
    const auto rows = ReadSideTable(table, {"file", "name", "code"}, true, faults);
    if (!rows)
        return;
    std::map<std::string, const SideTableRow *> rowOf;
    for (const SideTableRow &row : rows->rows)
        rowOf.emplace(row.fields[0], &row);
    for (const PointEntry &point : points) {
        const SourceEntry &entry = *point.entry;
        if (!entry.picture)
            continue;
        const auto row = rowOf.find(*entry.picture);
        const std::string tableName = table.filename().string();
        if (row == rowOf.end())
            faults.add(source.file, entry.line, PictureColumn, "no row for " + *entry.picture + " in " + tableName);
        else if (row->second->fields[1] != point.name || row->second->fields[2] != point.code)
            faults.add(source.file, entry.line, PictureColumn,
                       tableName + " draws " + *entry.picture + " as " + Excerpt(row->second->fields[1]) + " "
                           + Excerpt(row->second->fields[2]) + " (line " + std::to_string(row->second->line)
                           + "), the entry is " + point.name + " " + point.code);
    }
}

} // namespace orvessa::edition
