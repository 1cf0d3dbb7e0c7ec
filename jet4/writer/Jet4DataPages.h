#pragma once
// Rows packed into data pages: a 14-byte header, the slot table growing up
// from it and the rows growing down from the end of the page. The same pages
// hold long-value records ("LVAL" pages) and usage maps (owner page 0).

#include "orvessa/jet4/Jet4PageFile.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orvessa::jet4 {

enum class RecordPageKind { Rows, LongValues };

// The biggest record a data page can hold: everything but the header and one slot.
inline constexpr std::size_t RecordMaxBytes = PageSize - DataPageHeaderSize - 2;

// Fills one page at a time for one owner, writes each page once it is full,
// and remembers which pages it used.
class RecordPageStream {
public:
    // reservedPage: a page allocated earlier, to be filled first.
    RecordPageStream(PageFile &file, std::uint32_t ownerPage, RecordPageKind kind,
                     std::optional<std::uint32_t> reservedPage = std::nullopt);

    // Where the record landed, as a record pointer.
    std::uint32_t place(std::string_view record);
    void flush();
    const std::vector<std::uint32_t> &pages() const { return pages_; }

private:
    bool fits(std::size_t bytes) const;

    PageFile &file_;
    std::uint32_t owner_;
    RecordPageKind kind_;
    std::optional<std::uint32_t> reservedPage_;
    Page page_{};
    std::uint32_t pageNumber_ = 0;
    std::size_t rows_ = 0;
    std::size_t lowestRow_ = PageSize;
    std::vector<std::uint32_t> pages_;
};

} // namespace orvessa::jet4
