#pragma once
// What the copies say to each other: one line each way.

#include <cstddef>

namespace orvessa::app {

inline constexpr char ShowRequest[] = "show\n";
inline constexpr char ShownAnswer[] = "shown\n";

// A request must be whole within this time, and no more than this many are
// held at once: connections that never send can neither pile up nor use up
// the program's descriptors.
inline constexpr int RequestTimeoutMs = 2000;
inline constexpr std::size_t MostHeldRequests = 8;

} // namespace orvessa::app
