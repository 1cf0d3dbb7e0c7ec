#include "LargeBlocks.h"

#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#ifdef _WIN32
#include <malloc.h>
#else
#include <sys/mman.h>
#endif

namespace orvessa::data {
namespace {

#ifdef _WIN32

char *SystemBlock(std::size_t size)
{
    // Large pages on Windows need a privilege the program does not ask for.
    auto *block = static_cast<char *>(_aligned_malloc(size, LargeBlockAlignment));
    if (!block)
        throw std::bad_alloc();
    return block;
}

void ReleaseSystemBlock(char *block, std::size_t)
{
    _aligned_free(block);
}

#else

char *SystemBlock(std::size_t size)
{
    const std::size_t mapped = size + LargeBlockAlignment;
    void *at = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED)
        throw std::bad_alloc();
    // Keep the aligned middle of the mapping, give back both ends.
    const auto start = reinterpret_cast<std::uintptr_t>(at);
    const auto aligned = (start + LargeBlockAlignment - 1) / LargeBlockAlignment * LargeBlockAlignment;
    if (aligned > start)
        ::munmap(at, aligned - start);
    if (const std::size_t tail = start + mapped - (aligned + size))
        ::munmap(reinterpret_cast<void *>(aligned + size), tail);
    auto *block = reinterpret_cast<char *>(aligned);
#ifdef MADV_HUGEPAGE
    ::madvise(block, size, MADV_HUGEPAGE); // a hint; without it pages are small
#endif
    return block;
}

void ReleaseSystemBlock(char *block, std::size_t size)
{
    ::munmap(block, size);
}

#endif

// Usual blocks given back are kept for the next working copy rather than
// returned to the system: the system clears every fresh page, which is much
// of what opening a large edition costs, and a connection opened again
// needs as many blocks as before. So every open after the first in a process
// costs the same per entry, whatever the edition's size.
struct KeptBlocks {
    std::mutex mutex;
    std::vector<char *> blocks;
};

KeptBlocks &ProcessKeptBlocks()
{
    static KeptBlocks kept;
    return kept;
}

} // namespace

char *AllocateLargeBlock(std::size_t size)
{
    if (size == LargeBlockSize) {
        KeptBlocks &kept = ProcessKeptBlocks();
        const std::lock_guard lock(kept.mutex);
        if (!kept.blocks.empty()) {
            char *block = kept.blocks.back();
            kept.blocks.pop_back();
            return block;
        }
    }
    return SystemBlock(size);
}

void FreeLargeBlock(char *block, std::size_t size)
{
    if (size == LargeBlockSize) {
        KeptBlocks &kept = ProcessKeptBlocks();
        const std::lock_guard lock(kept.mutex);
        try {
            kept.blocks.push_back(block);
            return;
        } catch (const std::bad_alloc &) {
            // No room to keep it: give it back instead.
        }
    }
    ReleaseSystemBlock(block, size);
}

} // namespace orvessa::data
