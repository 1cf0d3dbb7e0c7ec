#pragma once
// What the rules need to know of UTF-8 text (its characters are decoded by
// orvessa/jet4/Utf8.h): which of them are Chinese or lack a form in the
// content's code page, and how a fault quotes the text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvessa::edition {

bool IsHan(char32_t character);

// The first character of `text` that code page 936 lacks; nullopt when none.
std::optional<char32_t> FirstOutsideCodePage(std::string_view text);

// "holds "한" (U+D55C), which code page 936 lacks", for a text that code
// page 936 cannot represent.
std::string CodePageFault(std::string_view text);

// The text as a fault quotes it: whole when short, else its start and "…",
// so that a field of any length makes a line of a few words.
std::string Excerpt(std::string_view text);
// The excerpt between double quotes.
std::string Quoted(std::string_view text);

// "U+D55C"
std::string CodePointName(char32_t character);

// The pieces between the separators; an empty text gives one empty piece.
std::vector<std::string_view> SplitText(std::string_view text, std::string_view separator);

} // namespace orvessa::edition
