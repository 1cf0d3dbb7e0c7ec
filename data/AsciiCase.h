#pragma once
// Names compared as Jet and SQL compare them: ASCII letters in any case,
// every other byte as it stands.

#include <algorithm>
#include <string_view>

namespace orvessa::data {

inline bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace orvessa::data
