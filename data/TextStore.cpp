#include "TextStore.h"

#include "LargeBlocks.h"
#include "TextFold.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <stdexcept>

namespace orvessa::data {
namespace {

// The first chunks are ordinary memory, each twice the size of the one
// before, so that a small table, the catalog above all, takes only what it
// needs; from LargeBlockSize on they are large blocks.
constexpr std::size_t FirstChunkSize = std::size_t{64} << 10;
// Each stored text is preceded by its id, so an address maps back in one step.
constexpr std::size_t Header = sizeof(TextStore::Id);

std::size_t Aligned(std::size_t size)
{
    return (size + alignof(TextStore::Id) - 1) & ~(alignof(TextStore::Id) - 1);
}

} // namespace

void TextStore::FreeChunk::operator()(char *p) const
{
    if (size < LargeBlockSize)
        std::free(p);
    else
        FreeLargeBlock(p, size);
}

TextStore::Id TextStore::add(std::string_view bytes)
{
    return addWritten(bytes.size(), [&](char *out) {
        std::memcpy(out, bytes.data(), bytes.size());
        return bytes.size();
    });
}

TextStore::Id TextStore::addWritten(std::size_t maxSize, const std::function<std::size_t(char *)> &write)
{
    if (maxSize > std::numeric_limits<std::uint32_t>::max() / 2 || records_.size() >= std::numeric_limits<Id>::max())
        throw std::length_error("text value too long for the working copy");
    const Id id = static_cast<Id>(records_.size());
    const std::size_t room = Header + maxSize + 1;
    char *at = allocate(room);
    std::memcpy(at, &id, Header);
    char *text = at + Header;
    const std::size_t size = write(text);
    text[size] = '\0';
    shrinkLast(at, room, Header + size + 1);
    records_.push_back({text, static_cast<std::uint32_t>(size), 0, nullptr});
    return id;
}

std::string_view TextStore::folded(Id id)
{
    Record &record = records_[id];
    if (!record.folded) {
        const std::size_t room = MaxFoldedSize(record.size) + 1;
        char *out = allocate(room);
        const std::size_t size = FoldInto({record.text, record.size}, out);
        if (size == record.size && std::memcmp(out, record.text, size) == 0) {
            shrinkLast(out, room, 0);
            record.folded = record.text;
        } else {
            out[size] = '\0';
            shrinkLast(out, room, size + 1);
            record.folded = out;
        }
        record.foldedSize = static_cast<std::uint32_t>(size);
    }
    return {record.folded, record.foldedSize};
}

char *TextStore::allocate(std::size_t size)
{
    size = Aligned(size);
    if (chunks_.empty() || chunks_.back().capacity - chunks_.back().used < size) {
        const std::size_t next =
            chunks_.empty() ? FirstChunkSize : std::min(2 * chunks_.back().capacity, LargeBlockSize);
        std::size_t capacity = std::max(next, size);
        // Left uninitialised: every byte handed out is written before use.
        char *bytes = nullptr;
        if (capacity < LargeBlockSize) {
            bytes = static_cast<char *>(std::malloc(capacity));
            if (!bytes)
                throw std::bad_alloc();
        } else {
            capacity = (capacity + LargeBlockAlignment - 1) / LargeBlockAlignment * LargeBlockAlignment;
            bytes = AllocateLargeBlock(capacity);
        }
        chunks_.push_back({std::unique_ptr<char, FreeChunk>(bytes, FreeChunk{capacity}), capacity, 0});
        const char *begin = chunks_.back().bytes.get();
        const std::pair range{begin, begin + capacity};
        chunkRanges_.insert(
            std::upper_bound(chunkRanges_.begin(), chunkRanges_.end(), range,
                             [](const auto &a, const auto &b) { return std::less<const char *>()(a.first, b.first); }),
            range);
    }
    Chunk &chunk = chunks_.back();
    char *at = chunk.bytes.get() + chunk.used;
    chunk.used += size;
    return at;
}

void TextStore::shrinkLast(char *allocation, std::size_t allocated, std::size_t used)
{
    Chunk &chunk = chunks_.back();
    if (allocation + Aligned(allocated) == chunk.bytes.get() + chunk.used)
        chunk.used -= Aligned(allocated) - Aligned(used);
}

std::optional<std::string_view> TextStore::foldedAt(std::string_view value)
{
    const char *address = value.data();
    // The values of one row lie a few ids apart (one per text column).
    constexpr Id LookAhead = 8;
    std::optional<Id> id;
    for (Id next = lastFound_ + 1; next <= lastFound_ + LookAhead && next < records_.size(); ++next) {
        if (records_[next].text == address) {
            id = next;
            break;
        }
    }
    if (!id)
        id = find(address);
    // The same bytes only: a value that starts where a stored text starts
    // but is shorter or longer is some other text.
    if (!id || records_[*id].size != value.size())
        return std::nullopt;
    lastFound_ = *id;
    return folded(*id);
}

std::optional<TextStore::Id> TextStore::find(const char *address) const
{
    const std::less<const char *> before;
    // The last chunk starting at or before the address.
    auto range = std::upper_bound(chunkRanges_.begin(), chunkRanges_.end(), address,
                                  [&](const char *a, const auto &r) { return before(a, r.first); });
    if (range == chunkRanges_.begin())
        return std::nullopt;
    --range;
    if (!before(address, range->second) || address - range->first < static_cast<std::ptrdiff_t>(Header))
        return std::nullopt;
    Id id;
    std::memcpy(&id, address - Header, Header);
    if (id >= records_.size() || records_[id].text != address)
        return std::nullopt;
    return id;
}

} // namespace orvessa::data
