// Counts the heap allocations of a program whose global operator new (every
// form) this file's object replaces with a counting forward to malloc. The
// allocation tests and the benchmarks link it (qd_alloc_counter); a program
// takes it once, and no other object of that program may replace operator new.
//
// Total() counts the allocations of the calling thread; Counted() only those made
// inside a CountedScope on the thread that opened it, so a test harness, the
// setup and other threads do not add to it.
#pragma once

#include <cstdint>

namespace AllocationCounter {
// Called on each counted allocation: a place for a debugger's breakpoint.
[[gnu::noinline]] void OnCountedAllocation();

// Allocations of the calling thread since it started.
uint64_t Total();

// Allocations counted inside a CountedScope since the program started.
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
