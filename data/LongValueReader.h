#pragma once
// Memo and OLE values as a Jet 4 row refers to them: a 12-byte header, then
// the bytes inline, in one long-value record, or in a chain of records on
// long-value ("LVAL") pages. Read here rather than through libmdb's binding,
// which cuts values at the bind size without a word.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvessa::data {

class LongValueReader {
public:
    // Reads `count` whole pages from page `first` into `out`; false when
    // they cannot all be read.
    using PageReader = std::function<bool(std::size_t first, std::size_t count, unsigned char *out)>;

    // `path` names the file in error texts.
    LongValueReader(std::string path, std::size_t pageCount, PageReader readPages);

    // The bytes of the value whose row field is `field`, valid until the
    // next call. Throws Error (Damaged) naming `column`.
    std::string_view read(std::span<const unsigned char> field, const std::string &column);

private:
    // One long-value record: its bytes, within the page they are on; empty
    // with a null data() when the pointer leads nowhere valid.
    std::span<const unsigned char> record(std::uint32_t pointer);
    const unsigned char *page(std::size_t number);

    // Pages are read in aligned blocks, a few kept at once: the values of
    // each memo column lie on pages of their own that mostly follow one
    // another, the columns' pages interleaved, so each column's reading
    // moves through blocks near the others'.
    struct Block {
        std::size_t first = 0;
        std::size_t pages = 0; // 0: empty
        std::uint64_t lastUse = 0;
        // Left uninitialised: pages are read into it whole before any use.
        std::unique_ptr<unsigned char[]> bytes;
    };

    std::string path_;
    std::size_t pageCount_;
    PageReader readPages_;
    std::vector<Block> blocks_;
    std::uint64_t uses_ = 0;
    std::string chain_; // a chained value, put together
};

} // namespace orvessa::data
