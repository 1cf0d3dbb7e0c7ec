#pragma once
// An entry's texts read as sections, each led by a heading in 【】: 内容2
// line by line (a section runs from its heading to the next line that starts
// with one), 内容1 as sections that follow one another directly.

#include <string>
#include <string_view>
#include <vector>

namespace orvessa::edition {

// Every line of 内容2 but the last ends so: the tag the view removes, then
// the line break that stays.
inline constexpr std::string_view LineBreak = "<br>\r\n";

struct TextSection {
    std::string heading;                 // "【主治】"; empty for text before the first heading
    std::vector<std::string_view> lines; // the rest of the heading's line, then the lines up to the next heading

    std::string text() const; // the lines joined by LineBreak
};

std::vector<TextSection> ContentSections(std::string_view content);
std::vector<TextSection> SummarySections(std::string_view summary);

// The heading the text starts with, "【…】"; empty when it starts with none.
std::string_view LeadingHeading(std::string_view text);

} // namespace orvessa::edition
