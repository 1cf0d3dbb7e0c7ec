#include "LongValueReader.h"

#include "JetDamage.h"

#include "orvessa/jet4/ByteOrder.h"
#include "orvessa/jet4/Jet4Format.h"

#include <algorithm>
#include <cstring>

namespace orvessa::data {
namespace {

constexpr std::size_t BlockPages = 16;
constexpr std::size_t Blocks = 8;

} // namespace

LongValueReader::LongValueReader(std::string path, std::size_t pageCount, PageReader readPages)
    : path_(std::move(path))
    , pageCount_(pageCount)
    , readPages_(std::move(readPages))
    , blocks_(Blocks)
{}

std::string_view LongValueReader::read(std::span<const unsigned char> field, const std::string &column)
{
    const auto damaged = [&](const char *what) { throwDamaged(path_, "列“" + column + "”的" + what); };
    if (field.empty())
        return {};
    if (field.size() < jet4::LongValueHeaderSize)
        damaged("长值头不完整");
    const std::uint32_t header = jet4::GetU32(field, 0);
    const std::size_t length = header & jet4::LongValueLengthMask;
    const std::uint32_t pointer = jet4::GetU32(field, 4);
    if (length > pageCount_ * jet4::PageSize)
        damaged("长值长度超出文件");
    const auto text = [](std::span<const unsigned char> bytes, std::size_t size) {
        return std::string_view(reinterpret_cast<const char *>(bytes.data()), size);
    };
    if (header & jet4::LongValueInline) {
        if (field.size() - jet4::LongValueHeaderSize != length)
            damaged("长值长度不符");
        return text(field.subspan(jet4::LongValueHeaderSize), length);
    }
    if (header & jet4::LongValueSingleRecord) {
        const auto bytes = record(pointer);
        if (!bytes.data() || bytes.size() < length)
            damaged("长值记录无效");
        return text(bytes, length);
    }
    chain_.clear();
    chain_.reserve(length);
    for (std::uint32_t next = pointer; next != 0;) {
        const auto bytes = record(next);
        // Every link carries at least one byte, so a chain that loops runs
        // past the stated length and stops here.
        if (!bytes.data() || bytes.size() <= 4 || chain_.size() + (bytes.size() - 4) > length)
            damaged("长值链无效");
        next = jet4::GetU32(bytes, 0);
        chain_.append(text(bytes.subspan(4), bytes.size() - 4));
    }
    if (chain_.size() != length)
        damaged("长值长度不符");
    return chain_;
}

std::span<const unsigned char> LongValueReader::record(std::uint32_t pointer)
{
    const std::uint32_t pageNumber = pointer >> 8;
    const std::uint32_t row = pointer & 0xFF;
    if (pageNumber == 0 || pageNumber >= pageCount_)
        return {};
    const unsigned char *bytes = page(pageNumber);
    if (!bytes)
        return {};
    const std::span<const unsigned char> whole(bytes, jet4::PageSize);
    if (whole[0] != static_cast<std::uint8_t>(jet4::PageType::Data)
        || std::memcmp(bytes + jet4::LongValueTagOffset, jet4::LongValueTag, sizeof jet4::LongValueTag) != 0)
        return {};
    const std::uint32_t rows = jet4::GetU16(whole, jet4::DataPageRowCountOffset);
    if (row >= rows || jet4::DataPageRowOffsets + 2 * rows > jet4::PageSize)
        return {};
    const std::uint32_t start = jet4::GetU16(whole, jet4::DataPageRowOffsets + 2 * row);
    if (start & (jet4::RowDeleted | jet4::RowMoved))
        return {};
    // Rows are packed downward from the end of the page: a row ends where
    // the one before it starts.
    const std::uint32_t end =
        row == 0 ? jet4::PageSize : jet4::GetU16(whole, jet4::DataPageRowOffsets + 2 * (row - 1)) & jet4::RowOffsetMask;
    if (start < jet4::DataPageRowOffsets + 2 * rows || start > end || end > jet4::PageSize)
        return {};
    return whole.subspan(start, end - start);
}

const unsigned char *LongValueReader::page(std::size_t number)
{
    const std::size_t first = number / BlockPages * BlockPages;
    Block *block = nullptr;
    for (Block &candidate : blocks_) {
        if (candidate.pages && candidate.first == first) {
            block = &candidate;
            break;
        }
    }
    if (!block) {
        block = &*std::min_element(blocks_.begin(), blocks_.end(),
                                   [](const Block &a, const Block &b) { return a.lastUse < b.lastUse; });
        block->first = first;
        block->pages = std::min(BlockPages, pageCount_ - first);
        if (!block->bytes)
            block->bytes = std::make_unique_for_overwrite<unsigned char[]>(BlockPages * jet4::PageSize);
        if (!readPages_(first, block->pages, block->bytes.get())) {
            block->pages = 0;
            return nullptr;
        }
    }
    block->lastUse = ++uses_;
    return block->bytes.get() + (number - first) * jet4::PageSize;
}

} // namespace orvessa::data
