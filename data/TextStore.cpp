#include "data/TextStore.h"

#include "data/TextFold.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

namespace orvessa::data {
namespace {

constexpr std::size_t kChunkSize = std::size_t{1} << 20;
// Each stored text is preceded by its id, so an address maps back in one step.
constexpr std::size_t kHeader = sizeof(TextStore::Id);

} // namespace

TextStore::Id TextStore::add(std::string_view text) { return store(text, true); }

TextStore::Id TextStore::addBytes(std::string_view bytes) { return store(bytes, false); }

TextStore::Id TextStore::store(std::string_view bytes, bool fold)
{
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max() - kHeader - 1
        || records_.size() >= std::numeric_limits<Id>::max())
        throw std::length_error("text value too long for the working copy");
    const Id id = static_cast<Id>(records_.size());
    char *at = allocate(kHeader + bytes.size() + 1);
    std::memcpy(at, &id, kHeader);
    char *text = at + kHeader;
    std::memcpy(text, bytes.data(), bytes.size());
    text[bytes.size()] = '\0';

    Record record{text, static_cast<std::uint32_t>(bytes.size()),
                  static_cast<std::uint32_t>(bytes.size()), text,
                  std::memchr(text, 0, bytes.size()) != nullptr};
    if (fold) {
        thread_local std::string scratch;
        scratch.clear();
        appendFolded(bytes, scratch);
        if (scratch != bytes) {
            char *folded = allocate(scratch.size() + 1);
            std::memcpy(folded, scratch.data(), scratch.size());
            folded[scratch.size()] = '\0';
            record.folded = folded;
            record.foldedSize = static_cast<std::uint32_t>(scratch.size());
        }
    }
    records_.push_back(record);
    return id;
}

char *TextStore::allocate(std::size_t size)
{
    // Keep ids aligned for the header read.
    size = (size + alignof(Id) - 1) / alignof(Id) * alignof(Id);
    if (chunks_.empty() || chunks_.back().capacity - chunks_.back().used < size) {
        const std::size_t capacity = std::max(kChunkSize, size);
        chunks_.push_back({std::make_unique<char[]>(capacity), capacity, 0});
        const char *begin = chunks_.back().bytes.get();
        const std::pair range{begin, begin + capacity};
        chunkRanges_.insert(std::upper_bound(chunkRanges_.begin(), chunkRanges_.end(), range),
                            range);
    }
    Chunk &chunk = chunks_.back();
    char *at = chunk.bytes.get() + chunk.used;
    chunk.used += size;
    return at;
}

std::optional<TextStore::Id> TextStore::find(const char *address) const
{
    const std::less<const char *> before;
    // The last chunk starting at or before the address.
    auto range = std::upper_bound(
        chunkRanges_.begin(), chunkRanges_.end(), address,
        [&](const char *a, const auto &r) { return before(a, r.first); });
    if (range == chunkRanges_.begin())
        return std::nullopt;
    --range;
    if (!before(address, range->second) || address - range->first < static_cast<std::ptrdiff_t>(kHeader))
        return std::nullopt;
    Id id;
    std::memcpy(&id, address - kHeader, kHeader);
    if (id >= records_.size() || records_[id].text != address)
        return std::nullopt;
    return id;
}

} // namespace orvessa::data
