#include "data/LargeBlocks.h"

#include <cstdint>
#include <new>

#ifdef _WIN32
#include <malloc.h>
#else
#include <sys/mman.h>
#endif

namespace orvessa::data {

#ifdef _WIN32

char *allocateLargeBlock(std::size_t size)
{
    // Large pages on Windows need a privilege the program does not ask for.
    auto *block = static_cast<char *>(_aligned_malloc(size, kLargeBlockAlignment));
    if (!block)
        throw std::bad_alloc();
    return block;
}

void freeLargeBlock(char *block, std::size_t) { _aligned_free(block); }

#else

// Straight from the system and back to it, so that every open costs the same
// per byte, whatever an allocator would have kept from the last one.
char *allocateLargeBlock(std::size_t size)
{
    const std::size_t mapped = size + kLargeBlockAlignment;
    void *at = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED)
        throw std::bad_alloc();
    // Keep the aligned middle of the mapping, give back both ends.
    const auto start = reinterpret_cast<std::uintptr_t>(at);
    const auto aligned = (start + kLargeBlockAlignment - 1) / kLargeBlockAlignment * kLargeBlockAlignment;
    if (aligned > start)
        ::munmap(at, aligned - start);
    if (const std::size_t tail = start + mapped - (aligned + size))
        ::munmap(reinterpret_cast<void *>(aligned + size), tail);
    auto *block = reinterpret_cast<char *>(aligned);
#ifdef MADV_HUGEPAGE
    ::madvise(block, size, MADV_HUGEPAGE);  // a hint; without it pages are small
#endif
    return block;
}

void freeLargeBlock(char *block, std::size_t size) { ::munmap(block, size); }

#endif

} // namespace orvessa::data
