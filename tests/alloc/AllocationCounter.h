// Counts the heap allocations of the allocation tests' program: its global
// operator new is replaced by a counting forward to malloc. Counting is on only
// inside a CountedScope, so the test harness and the setup do not add to it.
#pragma once

#include <cstdint>

namespace AllocationCounter {
// Called on each counted allocation: a place for a debugger's breakpoint.
[[gnu::noinline]] void OnCountedAllocation();

// Allocations counted since the program started.
uint64_t Counted();

// Counts the allocations of its own thread while it lives. With QD_ALLOC_ABORT set in the environment, the
// first allocation counted aborts the program, so a debugger shows where it came from.
class CountedScope {
  public:
    CountedScope();
    ~CountedScope();
    CountedScope(const CountedScope&) = delete;
    CountedScope& operator=(const CountedScope&) = delete;
};
}  // namespace AllocationCounter
