#pragma once
// What a run has put on disk and must take away when the process ends without
// its window closing (Qt ends it with exit() when the X server goes away):
// the listener's socket, the working file it holds, the private folder it
// made. Each is removed in that order, the folder last, once it is empty.

#include <functional>

namespace orvessa::process {

enum class EndOfRunStep { RemoveSocket, RemoveHeldFile, RemoveMadeFolder };

// Has `remove` run at the end of the run for `step`, on behalf of `owner`,
// in place of what was set for that step before.
void RemoveAtEndOfRun(EndOfRunStep step, const void *owner, std::function<void()> remove);

// Nothing to do for `step` any more, if `owner` is the one that set it.
void NothingToRemoveAtEndOfRun(EndOfRunStep step, const void *owner);

} // namespace orvessa::process
