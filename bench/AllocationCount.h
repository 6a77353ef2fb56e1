// Counts the heap allocations of the benchmark program (operator new of every
// form), so that a benchmark can report how many its measured loop made.
#pragma once

#include <cstdint>

namespace AllocationCount {
// Allocations of the calling thread since it started.
uint64_t Total();
}  // namespace AllocationCount
