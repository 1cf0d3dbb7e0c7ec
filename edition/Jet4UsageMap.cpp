#include "Jet4UsageMap.h"

#include "ByteOrder.h"

#include <algorithm>

namespace jet4 {

namespace {

void SetBit(std::uint8_t *bitmap, std::uint32_t bit) { bitmap[bit / 8] |= static_cast<std::uint8_t>(1u << (bit % 8)); }

} // namespace

std::string EncodeUsageMap(PageFile &file, const std::vector<std::uint32_t> &pages)
{
    constexpr std::uint32_t inlineSpan = UsageMapInlineBytes * 8;
    const auto [low, high] = pages.empty() ? std::pair<std::uint32_t, std::uint32_t>{0, 0}
                                           : std::pair{*std::min_element(pages.begin(), pages.end()),
                                                       *std::max_element(pages.begin(), pages.end())};
    const std::uint32_t start = low - low % 8;
    std::string map;
    if (high - start < inlineSpan) {
        std::uint8_t bitmap[UsageMapInlineBytes] = {};
        for (const auto p : pages)
            SetBit(bitmap, p - start);
        AppendU8(map, UsageMapInline);
        AppendU32(map, start);
        map.append(reinterpret_cast<const char *>(bitmap), sizeof bitmap);
        return map;
    }

    const std::uint32_t mapPages = high / UsageBitmapPagesPerMap + 1;
    std::vector<Page> bitmaps(mapPages);
    std::vector<bool> used(mapPages, false);
    for (const auto p : pages) {
        const std::uint32_t m = p / UsageBitmapPagesPerMap;
        used[m] = true;
        SetBit(bitmaps[m].data() + 4, p % UsageBitmapPagesPerMap);
    }
    AppendU8(map, UsageMapReference);
    for (std::uint32_t m = 0; m < mapPages; ++m) {
        std::uint32_t number = 0;
        if (used[m]) {
            number = file.Allocate();
            PutU8(bitmaps[m], 0, static_cast<std::uint8_t>(PageType::UsageBitmap));
            PutU8(bitmaps[m], 1, 0x01);
            file.Write(number, bitmaps[m]);
        }
        AppendU32(map, number);
    }
    return map;
}

} // namespace jet4
