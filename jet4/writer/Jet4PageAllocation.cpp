// Page numbers, handed out the same way whichever system the file is written on.

#include "orvessa/jet4/Jet4PageFile.h"

#include <stdexcept>

namespace orvessa::jet4 {

std::uint32_t PageFile::allocate(std::uint32_t count)
{
    // Jet 4 files end at 2 GB (the page number of a record pointer has 23 bits to spare).
    if (std::uint64_t{pageCount_} + count > (std::uint64_t{1} << 31) / PageSize)
        throw std::runtime_error(target_.string() + ": the database would exceed the 2 GB a Jet 4 file can hold");
    const std::uint32_t first = pageCount_;
    pageCount_ += count;
    return first;
}

} // namespace orvessa::jet4
