#include "Jet4Index.h"

#include "orvessa/jet4/ByteOrder.h"

#include <algorithm>
#include <stdexcept>

namespace orvessa::jet4 {

namespace {

// Sort codes of the letters, case folded, as Access 2000 writes them into its
// text indexes (v, w, x and z never appear in a catalog name: left out
// rather than guessed).
std::uint8_t LetterSortCode(char16_t c)
{
    static constexpr std::uint8_t codes[26] = {0x4A, 0x4C, 0x4D, 0x4F, 0x51, 0x53, 0x55, 0x57, 0x59,
                                               0x5B, 0x5C, 0x5E, 0x60, 0x62, 0x64, 0x66, 0x68, 0x69,
                                               0x6B, 0x6D, 0x6F, 0,    0,    0,    0x76, 0};
    std::uint8_t code = 0;
    if (c >= u'a' && c <= u'z')
        code = codes[c - u'a'];
    else if (c >= u'A' && c <= u'Z')
        code = codes[c - u'A'];
    if (code == 0)
        throw std::invalid_argument("no index key for this character in a catalog name");
    return code;
}

// Entries start after the page header and the bitmap that marks where each
// entry ends.
constexpr std::size_t EntrySpace = PageSize - IndexPageEntryStart;

struct IndexPage {
    PageType type;
    std::vector<std::string> entries;
    std::uint32_t number = 0;
};

constexpr std::size_t ChildPageBytes = 4;

// What the parent keeps for a page: the key and row pointer of its last leaf
// entry, which a node entry carries before its child's page number.
std::string LastKeyWithPointer(const IndexPage &page)
{
    const std::string &last = page.entries.back();
    return page.type == PageType::IndexLeaf ? last : last.substr(0, last.size() - ChildPageBytes);
}

std::string PointerBytes(std::uint32_t record)
{
    std::string out;
    AppendU32BigEndian(out, record); // three bytes of page, one of slot
    return out;
}

Page BuildIndexPage(const IndexPage &p, std::uint32_t definitionPage, std::uint32_t previous, std::uint32_t next)
{
    Page page{};
    PutU8(page, 0, static_cast<std::uint8_t>(p.type));
    PutU8(page, 1, 0x01);
    PutU32(page, 4, definitionPage);
    PutU32(page, 8, previous);
    PutU32(page, 12, next);
    // The u32 at 16 and the shared-prefix length at 20 stay 0: entries are whole.
    std::size_t at = IndexPageEntryStart;
    for (const auto &e : p.entries) {
        std::copy(e.begin(), e.end(), page.begin() + static_cast<std::ptrdiff_t>(at));
        at += e.size();
        const std::size_t bit = at - IndexPageEntryStart;
        page[IndexPageBitmapOffset + bit / 8] |= static_cast<std::uint8_t>(1u << (bit % 8));
    }
    PutU16(page, 2, static_cast<std::uint16_t>(PageSize - at));
    return page;
}

// Splits one level's entries into pages, in order.
std::vector<IndexPage> FillLevel(PageType type, std::vector<std::string> entries)
{
    std::vector<IndexPage> pages;
    std::size_t used = EntrySpace;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].size() > EntrySpace)
            throw std::invalid_argument("index key too long");
        if (pages.empty() || used + entries[i].size() > EntrySpace) {
            pages.push_back({type, {}, 0});
            used = 0;
        }
        used += entries[i].size();
        pages.back().entries.push_back(std::move(entries[i]));
    }
    if (pages.empty())
        pages.push_back({type, {}, 0});
    return pages;
}

} // namespace

void AppendIndexKey(std::string &key, const ColumnSchema &column, const Value &value)
{
    // Our indexed columns never hold NULL; the key form of NULL is left unwritten.
    if (std::holds_alternative<Null>(value))
        throw std::logic_error("no index key for NULL");
    AppendU8(key, IndexKeyAscending);
    switch (column.type) {
    case ColumnType::Long:
        // Big-endian with the sign bit flipped, so that bytes sort as numbers.
        AppendU32BigEndian(key, static_cast<std::uint32_t>(std::get<std::int64_t>(value)) ^ 0x80000000u);
        return;
    case ColumnType::Integer: {
        const auto v = static_cast<std::uint16_t>(std::get<std::int64_t>(value) ^ 0x8000);
        AppendU8(key, static_cast<std::uint8_t>(v >> 8));
        AppendU8(key, static_cast<std::uint8_t>(v));
        return;
    }
    case ColumnType::Byte:
        AppendU8(key, static_cast<std::uint8_t>(std::get<std::int64_t>(value)));
        return;
    case ColumnType::Text:
        for (const char16_t c : std::get<std::u16string>(value))
            AppendU8(key, LetterSortCode(c));
        // End of the text, then end of the (empty) extra information.
        AppendU8(key, 0x01);
        AppendU8(key, 0x00);
        return;
    default:
        throw std::logic_error("no index key for this column type");
    }
}

WrittenIndex WriteIndexPages(PageFile &file, std::uint32_t definitionPage, std::vector<IndexEntry> entries)
{
    // Keys compare as unsigned bytes; equal keys keep the order of their rows.
    std::sort(entries.begin(), entries.end(), [](const IndexEntry &a, const IndexEntry &b) {
        const auto byteLess = [](char x, char y) {
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
        };
        if (a.key != b.key)
            return std::lexicographical_compare(a.key.begin(), a.key.end(), b.key.begin(), b.key.end(), byteLess);
        return a.record < b.record;
    });

    std::vector<std::string> level;
    level.reserve(entries.size());
    for (const auto &e : entries)
        level.push_back(e.key + PointerBytes(e.record));
    entries = {};
    WrittenIndex written;
    PageType type = PageType::IndexLeaf;
    for (;;) {
        std::vector<IndexPage> pages = FillLevel(type, std::move(level));
        const std::uint32_t first = file.allocate(static_cast<std::uint32_t>(pages.size()));
        for (std::size_t i = 0; i < pages.size(); ++i) {
            pages[i].number = first + static_cast<std::uint32_t>(i);
            written.pages.push_back(pages[i].number);
        }
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const std::uint32_t previous = i > 0 ? pages[i - 1].number : 0;
            const std::uint32_t next = i + 1 < pages.size() ? pages[i + 1].number : 0;
            file.write(pages[i].number, BuildIndexPage(pages[i], definitionPage, previous, next));
        }
        if (pages.size() == 1) {
            written.rootPage = pages.front().number;
            return written;
        }
        // The parent level: for each child its last key and pointer, then the child's page.
        level.clear();
        for (const auto &p : pages) {
            std::string entry = LastKeyWithPointer(p);
            AppendU32BigEndian(entry, p.number);
            level.push_back(std::move(entry));
        }
        type = PageType::IndexNode;
    }
}

} // namespace orvessa::jet4
