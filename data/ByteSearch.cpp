#include "ByteSearch.h"

#ifdef __GLIBC__
#include <string.h>
#else
#include <algorithm>
#include <functional>
#endif

namespace orvessa::data {

std::optional<std::size_t> FindBytes(std::string_view haystack, std::size_t from, std::string_view needle)
{
    if (from > haystack.size() || haystack.size() - from < needle.size())
        return std::nullopt;
#ifdef __GLIBC__
    const void *hit = memmem(haystack.data() + from, haystack.size() - from, needle.data(), needle.size());
    if (!hit)
        return std::nullopt;
    return static_cast<std::size_t>(static_cast<const char *>(hit) - haystack.data());
#else
    const auto hit = std::search(haystack.begin() + static_cast<std::ptrdiff_t>(from), haystack.end(),
                                 std::boyer_moore_horspool_searcher(needle.begin(), needle.end()));
    if (hit == haystack.end() && !needle.empty())
        return std::nullopt;
    return static_cast<std::size_t>(hit - haystack.begin());
#endif
}

} // namespace orvessa::data
