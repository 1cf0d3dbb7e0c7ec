#pragma once
// The text values of the working copy, each with its folded form made once
// when it is stored. Addresses never change while the store lives, so SQLite
// is handed the stored bytes themselves, and the LIKE function can tell from
// the address it gets back which stored value it compares (and so use its
// folded form instead of folding it at every row).

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace orvessa::data {

class TextStore {
public:
    using Id = std::uint32_t;

    // Stores a copy of `text`, NUL-terminated, and its folded form.
    Id add(std::string_view text);
    // Stores bytes that are never compared as text (no folded form).
    Id addBytes(std::string_view bytes);

    std::string_view text(Id id) const { return {records_[id].text, records_[id].size}; }
    std::string_view folded(Id id) const { return {records_[id].folded, records_[id].foldedSize}; }
    bool containsNul(Id id) const { return records_[id].containsNul; }

    // The id whose stored text starts exactly at `address`, if any.
    std::optional<Id> find(const char *address) const;

private:
    struct Record {
        const char *text;
        std::uint32_t size;
        std::uint32_t foldedSize;
        const char *folded;
        bool containsNul;
    };
    struct Chunk {
        std::unique_ptr<char[]> bytes;
        std::size_t capacity;
        std::size_t used;
    };

    Id store(std::string_view bytes, bool fold);
    char *allocate(std::size_t size);

    std::vector<Chunk> chunks_;  // in allocation order
    std::vector<std::pair<const char *, const char *>> chunkRanges_;  // sorted by address
    std::vector<Record> records_;
};

} // namespace orvessa::data
