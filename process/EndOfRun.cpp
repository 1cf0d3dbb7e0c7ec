#include "EndOfRun.h"

#include <array>
#include <cstddef>
#include <cstdlib>
#include <utility>

namespace orvessa::process {

namespace {

struct Removal {
    const void *owner = nullptr;
    std::function<void()> remove;
};

// Made before the exit handler is registered, so it is destroyed after the
// handler has run.
std::array<Removal, 3> &Removals()
{
    static std::array<Removal, 3> removals;
    return removals;
}

void RemoveAll()
{
    for (Removal &removal : Removals()) {
        if (removal.remove)
            removal.remove();
        removal = {};
    }
}

} // namespace

void RemoveAtEndOfRun(EndOfRunStep step, const void *owner, std::function<void()> remove)
{
    Removal &removal = Removals()[static_cast<std::size_t>(step)];
    static const bool registered = std::atexit(RemoveAll) == 0;
    static_cast<void>(registered);
    removal = {owner, std::move(remove)};
}

void NothingToRemoveAtEndOfRun(EndOfRunStep step, const void *owner)
{
    Removal &removal = Removals()[static_cast<std::size_t>(step)];
    if (removal.owner == owner)
        removal = {};
}

} // namespace orvessa::process
