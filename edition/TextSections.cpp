#include "TextSections.h"

#include "Utf8Text.h"

namespace orvessa::edition {

namespace {

constexpr std::string_view Open = "【";
constexpr std::string_view Close = "】";

} // namespace

std::string TextSection::text() const
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text.append(i ? LineBreak : "").append(lines[i]);
    return text;
}

std::string_view LeadingHeading(std::string_view text)
{
    const auto close = text.find(Close);
    if (!text.starts_with(Open) || close == std::string_view::npos || close == Open.size())
        return {};
    const std::string_view heading = text.substr(0, close + Close.size());
    return heading.substr(Open.size()).find(Open) == std::string_view::npos ? heading : std::string_view{};
}

std::vector<TextSection> ContentSections(std::string_view content)
{
    std::vector<TextSection> sections;
    for (const std::string_view line : SplitText(content, LineBreak)) {
        const std::string_view heading = LeadingHeading(line);
        if (!heading.empty() || sections.empty())
            sections.push_back({std::string(heading), {}});
        sections.back().lines.push_back(line.substr(heading.size()));
    }
    return sections;
}

std::vector<TextSection> SummarySections(std::string_view summary)
{
    std::vector<TextSection> sections;
    while (!summary.empty() || sections.empty()) {
        const std::string_view heading = LeadingHeading(summary);
        summary.remove_prefix(heading.size());
        // Past a 【 that leads no heading, so that the reading moves on.
        const auto next = summary.find(Open, heading.empty() ? 1 : 0);
        sections.push_back({std::string(heading), {summary.substr(0, next)}});
        summary.remove_prefix(next == std::string_view::npos ? summary.size() : next);
    }
    return sections;
}

} // namespace orvessa::edition
