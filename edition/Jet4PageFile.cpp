#include "Jet4PageFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace jet4 {

PageFile::PageFile(std::filesystem::path target) : target_(std::move(target))
{
    temporary_ = target_;
    temporary_ += ".part";
    out_.open(temporary_, std::ios::binary | std::ios::trunc);
    if (!out_)
        Fail("cannot create");
}

PageFile::~PageFile()
{
    if (!committed_) {
        out_.close();
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
    }
}

void PageFile::Fail(const char *what) const
{
    const int err = errno;
    throw std::runtime_error(target_.string() + ": " + what + " " + temporary_.filename().string() +
                             (err ? std::string(": ") + std::strerror(err) : ""));
}

std::uint32_t PageFile::Allocate(std::uint32_t count)
{
    // Jet 4 files end at 2 GB (the page number of a record pointer has 23 bits to spare).
    if (std::uint64_t{pageCount_} + count > (std::uint64_t{1} << 31) / PageSize)
        throw std::runtime_error(target_.string() + ": the database would exceed the 2 GB a Jet 4 file can hold");
    const std::uint32_t first = pageCount_;
    pageCount_ += count;
    return first;
}

void PageFile::Write(std::uint32_t page, const Page &content)
{
    if (page >= pageCount_)
        throw std::logic_error("write to a page that was never allocated");
    out_.seekp(static_cast<std::streamoff>(page) * static_cast<std::streamoff>(PageSize));
    out_.write(reinterpret_cast<const char *>(content.data()), static_cast<std::streamsize>(content.size()));
    if (!out_)
        Fail("cannot write");
    highestWritten_ = std::max(highestWritten_, page + 1);
}

void PageFile::Commit()
{
    if (highestWritten_ != pageCount_)
        throw std::logic_error("the last allocated page was never written");
    out_.close();
    if (!out_)
        Fail("cannot finish writing");
    std::error_code ec;
    std::filesystem::rename(temporary_, target_, ec);
    if (ec)
        throw std::runtime_error(target_.string() + ": cannot put the database in place: " + ec.message());
    committed_ = true;
}

} // namespace jet4
