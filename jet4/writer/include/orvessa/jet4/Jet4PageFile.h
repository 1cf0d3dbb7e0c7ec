#pragma once
// The output file, page by page. Pages are numbered as they are allocated and
// may be written in any order; the whole file goes to a temporary file of its
// own beside the target and is renamed into place only by Commit, so a failed
// or interrupted run never leaves a half-written database behind nor touches
// whatever lies at the target or at any other name.

#include "orvessa/jet4/Jet4Format.h"

#include <array>
#include <cstdint>
#include <filesystem>

namespace orvessa::jet4 {

using Page = std::array<std::uint8_t, PageSize>;

class PageFile {
public:
    explicit PageFile(std::filesystem::path target);
    ~PageFile();
    PageFile(const PageFile &) = delete;
    PageFile &operator=(const PageFile &) = delete;

    // The first of `count` consecutive new page numbers.
    std::uint32_t allocate(std::uint32_t count = 1);
    void write(std::uint32_t page, const Page &content);
    std::uint32_t pageCount() const { return pageCount_; }

    // Checks that every allocated page was written, then renames into place.
    void commit();

private:
    [[noreturn]] void fail(const char *what) const;

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
    std::uint32_t pageCount_ = 0;
    std::uint32_t highestWritten_ = 0;
    bool committed_ = false;
};

// SIGINT, SIGTERM and SIGHUP remove the temporary file of the page file being
// written, then end the process as the signal would have. For the tool's main.
void RemoveTemporaryFileOnInterrupt();

} // namespace orvessa::jet4
