// Counts the heap allocations of the whole benchmark process.
#pragma once

#include <cstdint>

namespace zembrix::bench {

// Allocations made so far; always 0 where they cannot be counted (sanitizer builds keep their
// own allocator, and only glibc lets malloc be wrapped).
std::int64_t Allocations();
bool CountsAllocations();

}  // namespace zembrix::bench
