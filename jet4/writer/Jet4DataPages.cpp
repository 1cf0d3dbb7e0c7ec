#include "Jet4DataPages.h"

#include "orvessa/jet4/ByteOrder.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace orvessa::jet4 {

RecordPageStream::RecordPageStream(PageFile &file, std::uint32_t ownerPage, RecordPageKind kind,
                                   std::optional<std::uint32_t> reservedPage)
    : file_(file)
    , owner_(ownerPage)
    , kind_(kind)
    , reservedPage_(reservedPage)
{}

bool RecordPageStream::fits(std::size_t bytes) const
{
    const std::size_t slotsEnd = DataPageHeaderSize + 2 * (rows_ + 1);
    return rows_ < DataPageMaxRows && slotsEnd + bytes <= lowestRow_;
}

std::uint32_t RecordPageStream::place(std::string_view record)
{
    if (record.size() > RecordMaxBytes)
        throw std::logic_error("a record larger than a page");
    if (rows_ > 0 && !fits(record.size()))
        flush();
    if (rows_ == 0) {
        pageNumber_ = reservedPage_ ? *std::exchange(reservedPage_, std::nullopt) : file_.allocate();
        pages_.push_back(pageNumber_);
    }
    lowestRow_ -= record.size();
    std::copy(record.begin(), record.end(), page_.begin() + static_cast<std::ptrdiff_t>(lowestRow_));
    PutU16(page_, DataPageHeaderSize + 2 * rows_, static_cast<std::uint16_t>(lowestRow_));
    return RecordPointer(pageNumber_, static_cast<std::uint8_t>(rows_++));
}

void RecordPageStream::flush()
{
    if (rows_ == 0)
        return;
    PutU8(page_, 0, static_cast<std::uint8_t>(PageType::Data));
    PutU8(page_, 1, 0x01);
    PutU16(page_, 2, static_cast<std::uint16_t>(lowestRow_ - DataPageHeaderSize - 2 * rows_));
    if (kind_ == RecordPageKind::LongValues)
        std::copy(std::begin(LongValueTag), std::end(LongValueTag), page_.begin() + 4);
    else
        PutU32(page_, 4, owner_);
    PutU16(page_, DataPageRowCountOffset, static_cast<std::uint16_t>(rows_));
    file_.write(pageNumber_, page_);
    page_.fill(0);
    rows_ = 0;
    lowestRow_ = PageSize;
}

} // namespace orvessa::jet4
