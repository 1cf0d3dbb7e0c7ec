#pragma once
// The text values of the working copy, each with its folded form made once,
// the first time LIKE compares it (columns never searched are never folded).
// Stored bytes never move or change while the store lives (an edit stores a
// new text), so SQLite is handed them in place, and the LIKE function may
// look up the value it is given by its address: when that is a stored
// text's, with the same length, the bytes are that text's and its folded
// form serves. This only saves folding at every row: a value not found is
// folded on the spot, with the same result.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace orvessa::data {

class TextStore {
public:
    using Id = std::uint32_t;

    // Stores a copy of `bytes`, NUL-terminated.
    Id add(std::string_view bytes);
    // Stores the text that `write` writes into room for `maxSize` bytes and
    // counts: straight into the store, with no copy on the way.
    Id addWritten(std::size_t maxSize, const std::function<std::size_t(char *out)> &write);

    std::string_view text(Id id) const { return {records_[id].text, records_[id].size}; }

    // The folded form of `value` when its bytes are a stored text in place.
    // A search asks for its values in row order, so the next value is looked
    // for just after the last one found: the records are read in sequence and
    // the text's own memory is not touched at all.
    std::optional<std::string_view> foldedAt(std::string_view value);

private:
    struct Record {
        const char *text;
        std::uint32_t size;
        std::uint32_t foldedSize;
        const char *folded; // null until first folded; `text` when folding changes nothing
    };
    struct FreeChunk {
        std::size_t size;
        void operator()(char *p) const;
    };
    struct Chunk {
        std::unique_ptr<char, FreeChunk> bytes;
        std::size_t capacity;
        std::size_t used;
    };

    // The id whose stored text starts exactly at `address`, if any.
    std::optional<Id> find(const char *address) const;
    std::string_view folded(Id id); // folds the text at its first use
    char *allocate(std::size_t size);
    // Hands back the unused end of the latest allocation.
    void shrinkLast(char *allocation, std::size_t allocated, std::size_t used);

    std::vector<Chunk> chunks_;                                      // in allocation order
    std::vector<std::pair<const char *, const char *>> chunkRanges_; // sorted by address
    std::vector<Record> records_;
    Id lastFound_ = 0; // where foldedAt looks first
};

} // namespace orvessa::data
