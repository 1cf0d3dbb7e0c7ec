#include "Jet4UsageMap.h"

#include "orvessa/jet4/ByteOrder.h"

#include <algorithm>

namespace orvessa::jet4 {

namespace {

void SetBit(std::uint8_t *bitmap, std::uint32_t bit)
{
    bitmap[bit / 8] |= static_cast<std::uint8_t>(1u << (bit % 8));
}

std::string InlineMap(std::uint32_t start, const std::vector<std::uint8_t> &bitmap)
{
    std::string map;
    AppendU8(map, UsageMapInline);
    AppendU32(map, start);
    map.append(bitmap.begin(), bitmap.end());
    return map;
}

// Writes the bitmap pages at the given numbers (0: a stretch with no page
// set, not written) and returns the reference map naming them.
std::string ReferenceMap(PageFile &file, std::vector<Page> &bitmaps, const std::vector<std::uint32_t> &numbers)
{
    std::string map;
    AppendU8(map, UsageMapReference);
    for (std::size_t m = 0; m < bitmaps.size(); ++m) {
        if (numbers[m] != 0) {
            PutU8(bitmaps[m], 0, static_cast<std::uint8_t>(PageType::UsageBitmap));
            PutU8(bitmaps[m], 1, 0x01);
            file.write(numbers[m], bitmaps[m]);
        }
        AppendU32(map, numbers[m]);
    }
    return map;
}

} // namespace

std::string EncodeUsageMap(PageFile &file, const std::vector<std::uint32_t> &pages)
{
    constexpr std::uint32_t inlineSpan = UsageMapInlineBytes * 8;
    const auto [low, high] = pages.empty() ? std::pair<std::uint32_t, std::uint32_t>{0, 0}
                                           : std::pair{*std::min_element(pages.begin(), pages.end()),
                                                       *std::max_element(pages.begin(), pages.end())};
    const std::uint32_t start = low - low % 8;
    if (high - start < inlineSpan) {
        std::vector<std::uint8_t> bitmap(UsageMapInlineBytes, 0);
        for (const auto p : pages)
            SetBit(bitmap.data(), p - start);
        return InlineMap(start, bitmap);
    }

    const std::uint32_t mapPages = high / UsageBitmapPagesPerMap + 1;
    std::vector<Page> bitmaps(mapPages);
    std::vector<std::uint32_t> numbers(mapPages, 0);
    for (const auto p : pages) {
        const std::uint32_t m = p / UsageBitmapPagesPerMap;
        if (numbers[m] == 0)
            numbers[m] = file.allocate();
        SetBit(bitmaps[m].data() + 4, p % UsageBitmapPagesPerMap);
    }
    return ReferenceMap(file, bitmaps, numbers);
}

std::string EncodeFreePageMap(PageFile &file)
{
    // Access sizes the inline bitmap in steps of 32 bytes, 64 at least. It
    // has to share page 1 with a second map of UsageMapInlineBytes.
    constexpr std::uint32_t step = 32;
    constexpr std::uint32_t inlineMaxBytes = 3968;
    const std::uint32_t pageCount = file.pageCount();
    const std::uint32_t bytes =
        std::max<std::uint32_t>(UsageMapInlineBytes, (pageCount + 8 * step - 1) / (8 * step) * step);
    if (bytes <= inlineMaxBytes) {
        std::vector<std::uint8_t> bitmap(bytes, 0);
        for (std::uint32_t p = pageCount; p < bytes * 8; ++p)
            SetBit(bitmap.data(), p);
        return InlineMap(0, bitmap);
    }

    // The bitmap pages are pages of the file too: enough of them to cover
    // the file including themselves.
    constexpr auto perMap = static_cast<std::uint32_t>(UsageBitmapPagesPerMap);
    std::uint32_t mapPages = 1;
    while (pageCount + mapPages > mapPages * perMap)
        ++mapPages;
    const std::uint32_t first = file.allocate(mapPages);
    const std::uint32_t end = file.pageCount();
    std::vector<Page> bitmaps(mapPages);
    std::vector<std::uint32_t> numbers(mapPages);
    for (std::uint32_t m = 0; m < mapPages; ++m) {
        numbers[m] = first + m;
        for (std::uint32_t p = std::max(end, m * perMap); p < (m + 1) * perMap; ++p)
            SetBit(bitmaps[m].data() + 4, p % perMap);
    }
    return ReferenceMap(file, bitmaps, numbers);
}

} // namespace orvessa::jet4
