#include "TextFold.h"

#include "FoldTable.h"
#include "orvessa/jet4/Utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

namespace orvessa::data {
namespace {

// In the Basic Multilingual Plane table, the mark of a dropped code point;
// U+FFFF itself, a noncharacter, folds to itself and is told apart by value.
constexpr std::uint16_t DroppedInTable = 0xFFFF;

// One load per character for the Basic Multilingual Plane, where nearly all
// text lives; the few supplementary mappings are looked up in the sorted pairs.
struct FoldLookup {
    std::array<std::uint16_t, 0x10000> bmp;
    // One bit per code point of the plane: whether it folds to something else.
    // Eight kilobytes stay in the first-level cache where the table would not,
    // and nearly every Chinese character of a text is one that stays.
    std::array<std::uint64_t, 0x10000 / 64> changes;

    FoldLookup()
    {
        for (std::uint32_t cp = 0; cp < 0x10000; ++cp)
            bmp[cp] = static_cast<std::uint16_t>(cp);
        changes.fill(0);
        for (std::size_t i = 0; i < FoldPairCount && FoldPairs[i].from < 0x10000; ++i) {
            const FoldPair pair = FoldPairs[i];
            bmp[pair.from] = pair.to == Dropped ? DroppedInTable : static_cast<std::uint16_t>(pair.to);
            changes[pair.from / 64] |= std::uint64_t{1} << (pair.from % 64);
        }
    }

    bool folds(std::uint32_t cp) const { return changes[cp / 64] >> (cp % 64) & 1; }

    std::uint32_t fold(std::uint32_t cp) const
    {
        if (cp < 0x10000) {
            const std::uint16_t mapped = bmp[cp];
            return mapped == DroppedInTable && cp != 0xFFFF ? Dropped : mapped;
        }
        const FoldPair *end = FoldPairs + FoldPairCount;
        const FoldPair *found =
            std::lower_bound(FoldPairs, end, cp, [](const FoldPair &p, std::uint32_t v) { return p.from < v; });
        return found != end && found->from == cp ? found->to : cp;
    }
};

const FoldLookup &Lookup()
{
    static const auto table = std::make_unique<FoldLookup>();
    return *table;
}

struct AsciiFold {
    std::array<char, 128> map;
    constexpr AsciiFold()
        : map()
    {
        for (int c = 0; c < 128; ++c)
            map[c] = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    }
};
constexpr AsciiFold Ascii;

} // namespace

std::size_t FoldInto(std::string_view utf8, char *out)
{
    const FoldLookup &table = Lookup();
    char *write = out;
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const auto *end = p + utf8.size();
    while (p < end) {
        if (*p < 0x80) {
            *write++ = Ascii.map[*p++];
            continue;
        }
        // E1 to EC: three-byte sequences without the special ranges of E0 and ED,
        // where the Chinese characters lie. Nothing in them is dropped (the
        // dropped marks take two bytes), so the table's value is the folded
        // character itself.
        if (*p >= 0xE1 && *p <= 0xEC && end - p >= 3 && jet4::IsUtf8Continuation(p[1])
            && jet4::IsUtf8Continuation(p[2])) {
            const std::uint32_t cp = (*p & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
            if (table.folds(cp))
                write = jet4::EncodeUtf8(table.bmp[cp], write);
            else
                write = std::copy(p, p + 3, write);
            p += 3;
            continue;
        }
        const jet4::Utf8Character d = jet4::DecodeUtf8(p, static_cast<std::size_t>(end - p));
        if (d.codePoint == jet4::NotUtf8) {
            *write++ = static_cast<char>(*p);
        } else {
            const std::uint32_t mapped = table.fold(d.codePoint);
            if (mapped == d.codePoint) {
                write = std::copy(p, p + d.length, write);
            } else if (mapped != Dropped) {
                write = jet4::EncodeUtf8(mapped, write);
            }
        }
        p += d.length;
    }
    return static_cast<std::size_t>(write - out);
}

void AppendFolded(std::string_view utf8, std::string &out)
{
    const std::size_t start = out.size();
    out.resize(start + MaxFoldedSize(utf8.size()));
    out.resize(start + FoldInto(utf8, out.data() + start));
}

std::string Folded(std::string_view utf8)
{
    std::string out;
    AppendFolded(utf8, out);
    return out;
}

std::size_t Utf8CharLength(std::string_view text)
{
    return jet4::DecodeUtf8(reinterpret_cast<const unsigned char *>(text.data()), text.size()).length;
}

} // namespace orvessa::data
